/*
 * Loads users page by page, filtered by a search text, and keeps the chosen ones in selected.
 * Typing restarts a single-shot timer; when it fires with a text that differs after trimming,
 * load(true) begins again at page 1, while loadMore() fetches the page that follows. The selection
 * is held apart from the rows, so a new search does not change it.
 */
#include "presentation/tasks/assignee_sheet_controller.h"

#include <QSet>

#include "common/detach.h"
#include "common/guard.h"
#include "guarded_call.h"
#include "tms_domain/usecases/get_users_use_case.h"

namespace presentation {

using tms_domain::TmsUserEntity;
using tms_domain::UsersPageEntity;

AssigneeSheetController::AssigneeSheetController(QList<TmsUserEntity> initialAssignees, QObject* parent)
    : BaseGetXController(parent), selected(std::move(initialAssignees)) {
    m_debounce.setSingleShot(true);
    m_debounce.setTimerType(Qt::PreciseTimer);
    m_debounce.setInterval(kDebounce);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        const QString text = m_pendingText.trimmed();
        if (text == m_query) return;
        // load() copies m_query for its request, so the new text must be in place before the call.
        m_query = text;
        common::detach(load(true), QStringLiteral("searching the assignees"));
    });
}

void AssigneeSheetController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(true), QStringLiteral("loading the assignees"));
}

void AssigneeSheetController::onClose() {
    m_debounce.stop();
    BaseGetXController::onClose();
}

QCoro::Task<> AssigneeSheetController::load(bool reset) {
    if (reset) m_nextPage = 1;
    if (!m_nextPage) co_return;
    const int serial = ++m_requestSerial;
    const qint64 page = *m_nextPage;
    isLoading.set(true);
    auto alive = common::guard(this);
    const QString query = m_query;
    const auto result = co_await tasks_detail::guardedCall<UsersPageEntity>([this, page, query] {
        return getUseCase<tms_domain::GetUsersUseCase>()->call({page, query});
    });
    // A newer request settles the rows and the loading flag.
    if (!alive || serial != m_requestSerial) co_return;
    isLoading.set(false);
    // A failure leaves the rows and m_nextPage as they were, so the next loadMore() asks for the
    // same page again.
    if (result.isLeft()) co_return;
    const UsersPageEntity& answer = result.right();
    // After page 1 with more to come this holds 2. With nullopt, loadMore() does nothing until a
    // reset puts it back to 1.
    m_nextPage = answer.hasMore ? std::optional<qint64>(page + 1) : std::nullopt;
    if (reset) {
        users.assignAll(answer.users);
        co_return;
    }
    // Ids already shown, or repeated within the answer, are skipped, so overlapping pages do not
    // add a user twice.
    QSet<qint64> known;
    for (const TmsUserEntity& u : users.value()) known.insert(u.id);
    QList<TmsUserEntity> added;
    for (const TmsUserEntity& u : answer.users) {
        if (known.contains(u.id)) continue;
        known.insert(u.id);
        added << u;
    }
    users.addAll(added);
}

void AssigneeSheetController::loadMore() {
    if (isLoading.value() || !m_nextPage) return;
    common::detach(load(), QStringLiteral("loading more assignees"));
}

void AssigneeSheetController::search(const QString& text) {
    m_pendingText = text;
    m_debounce.start();
}

bool AssigneeSheetController::isSelected(const TmsUserEntity& user) const {
    return std::any_of(selected.value().begin(), selected.value().end(),
                       [&](const TmsUserEntity& u) { return u.id == user.id; });
}

void AssigneeSheetController::toggle(const TmsUserEntity& user) {
    if (isSelected(user))
        selected.removeWhere([&](const TmsUserEntity& u) { return u.id == user.id; });
    else
        selected.add(user);
}

}  // namespace presentation
