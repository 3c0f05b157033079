/*
 * Loads notifications page by page, keeps them as ready rows and tracks which are unread. load()
 * replaces the list with page one and loadMore() appends the following page; both go through
 * fetch(), which also sets the error flag. Beside the rows stand an index from id to positions and
 * unread counts per application, and these must change together with the rows and the set of read
 * ids. Listeners get a NotificationsChange once the state it tells of is in place, so they can
 * query the controller at once.
 */
#include "presentation/notifications/notifications_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "notifications_domain/usecases/get_notifications_use_case.h"
#include "presentation/calendar/calendar_controller.h"
#include "shared/framework/app_module.h"
#include "shared/framework/main_super_app_controller.h"

namespace presentation {

using notifications_domain::NotificationsPageEntity;

namespace {
// Where a row's unread count is kept: by its application, rows of none last.
size_t countSlot(const std::optional<NotificationApp>& app) { return app ? size_t(*app) : 4; }

QString interfaceLanguage() {
    return shared::Controllers::isRegistered<shared::MainSuperAppController>()
               ? shared::mainSuperAppController().currentLanguage
               : QStringLiteral("en");
}
}  // namespace

void NotificationsController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading the notifications"));
}

QCoro::Task<std::optional<NotificationsPageEntity>> NotificationsController::fetch(qint64 page) {
    const std::optional<QString> ssoId = CalendarController::currentSsoId();
    // Without a signed-in id nothing is asked and hasError keeps its value; the caller sees only
    // that there is no page.
    if (!ssoId) co_return std::nullopt;
    auto alive = common::guard(this);
    auto useCase = getUseCase<notifications_domain::GetNotificationsUseCase>();
    const common::Result<NotificationsPageEntity> result =
        co_await useCase->call(notifications_domain::GetNotificationsParams{.ssoId = *ssoId, .page = page});
    // The controller may be destroyed while the request runs, so no member may be touched before
    // this test.
    if (!alive) co_return std::nullopt;
    hasError.set(result.isLeft());
    if (result.isLeft()) co_return std::nullopt;
    co_return result.right();
}

QList<NotificationViewItem> NotificationsController::rowsOf(
    const QList<notifications_domain::NotificationEntity>& notifications, const QString& language) {
    QList<NotificationViewItem> rows;
    rows.reserve(notifications.size());
    const NotificationRules::Batch batch = NotificationRules::Batch::of(language);
    for (const auto& n : notifications) rows.append(NotificationRules::viewItem(n, batch));
    return rows;
}

QCoro::Task<> NotificationsController::load() {
    // A second call during a running load returns at once without waiting for the first.
    if (isLoading.value()) co_return;
    auto alive = common::guard(this);
    isLoading.set(true);
    const std::optional<NotificationsPageEntity> page = co_await fetch(1);
    if (!alive) co_return;
    // When the fetch fails, the old rows, counts and next page stay as they are.
    if (page) {
        items.assignAll(rowsOf(page->items, interfaceLanguage()));
        nextPage.set(page->nextPage);
        // The read set, index and counts are emptied before indexFrom(), which adds to them and
        // asks isUnread(). Otherwise ids read earlier would hide unread rows and the counts would
        // add up twice.
        readIds.set({});
        m_rowsOf.clear();
        m_unread.fill(0);
        indexFrom(0);
        m_changes.add({.kind = NotificationsChange::Kind::reset});
    }
    isLoading.set(false);
}

// The answer is true if more may follow, false at the end of the list, and empty if the fetch
// failed or the controller is gone. After a failure nextPage is unchanged, so another try asks for
// the same page.
QCoro::Task<std::optional<bool>> NotificationsController::loadMore() {
    if (!nextPage.value()) co_return false;
    if (isLoading.value() || isLoadingMore) co_return true;
    auto alive = common::guard(this);
    isLoadingMore = true;
    const std::optional<NotificationsPageEntity> page = co_await fetch(*nextPage.value());
    if (!alive) co_return std::nullopt;
    isLoadingMore = false;
    if (!page) co_return std::nullopt;
    QList<NotificationViewItem> fresh;
    for (NotificationViewItem& row : rowsOf(page->items, interfaceLanguage()))
        if (!m_rowsOf.contains(row.id)) fresh.append(std::move(row));
    // Taken before the append, as it is the position of the first new row: with 20 rows and 5
    // fresh ones, indexing and the change start at 20.
    const qsizetype from = items.size();
    items.addAll(fresh);
    indexFrom(from);
    nextPage.set(page->nextPage);
    if (!fresh.isEmpty())
        m_changes.add({.kind = NotificationsChange::Kind::appended, .from = from, .count = fresh.size()});
    co_return page->nextPage.has_value();
}

// Must run once for each stretch of new rows, since it adds to the index and counts. The positions
// stay valid because rows are only appended until a reset.
void NotificationsController::indexFrom(qsizetype from) {
    const QList<NotificationViewItem>& rows = items.value();
    for (qsizetype i = from; i < rows.size(); ++i) {
        m_rowsOf[rows.at(i).id].append(i);
        if (isUnread(rows.at(i))) ++m_unread[countSlot(rows.at(i).app)];
    }
}

QList<NotificationViewItem> NotificationsController::itemsFor(std::optional<NotificationApp> app) const {
    if (!app) return items.value();
    QList<NotificationViewItem> out;
    for (const auto& row : items.value())
        if (row.app == app) out.append(row);
    return out;
}

// Without an application the slot for rows of none is included, so counts of 2, 1, 0, 0 and 1 give
// 4 while the four applications show 3.
int NotificationsController::unreadCount(std::optional<NotificationApp> app) const {
    if (app) return m_unread.at(countSlot(app));
    int count = 0;
    for (const int n : m_unread) count += n;
    return count;
}

bool NotificationsController::isUnread(const NotificationViewItem& item) const {
    // The row itself is never altered; a read made here lives in readIds, on top of the flag the
    // row came with.
    return item.unread && !readIds.value().contains(item.id);
}

void NotificationsController::markAsRead(const NotificationViewItem& item) {
    if (!isUnread(item)) return;
    // Every row of the id goes read with it (a page may list one twice).
    for (const qsizetype i : m_rowsOf.value(item.id)) {
        const NotificationViewItem& row = items.at(i);
        if (isUnread(row)) --m_unread[countSlot(row.app)];
    }
    readIds.update([&](QSet<QString>& ids) { ids.insert(item.id); });
    m_changes.add({.kind = NotificationsChange::Kind::read, .id = item.id});
}

void NotificationsController::markAllAsRead() {
    readIds.update([&](QSet<QString>& ids) {
        for (const auto& row : items.value()) ids.insert(row.id);
    });
    m_unread.fill(0);
    // No id is given, because the change concerns all loaded rows.
    m_changes.add({.kind = NotificationsChange::Kind::read});
}

void NotificationsController::toggleCalls(const NotificationViewItem& item) {
    expandedIds.update([&](QSet<QString>& ids) {
        // remove() tells whether the id was there, so one call both closes an open row and detects
        // a closed one.
        if (!ids.remove(item.id)) ids.insert(item.id);
    });
}

QList<NotificationViewItem> NotificationsController::displayOrder(QList<NotificationViewItem> rows) {
    // Relies on the periods being declared from newest to oldest. The stable sort keeps the
    // incoming order within a period.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.period < b.period; });
    return rows;
}

}  // namespace presentation
