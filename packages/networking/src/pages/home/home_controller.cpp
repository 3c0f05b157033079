/*
 * Builds the list of sections that the home page shows and the progress cards above it.
 * initItems() waits for the summary statistics, then fills the cards, the reminders header and the
 * categories, and hands over the finished section list last. The reminders header is one shared
 * object, held both in remindersHeader and in items, so a tab index written to it shows through
 * both. Such a change in place needs emitItems() afterwards, because nothing is assigned that
 * could tell the listeners.
 */
#include "networking/pages/home/home_controller.h"

#include "common/guard.h"
#include "networking/controllers/binding/root_binding.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"

namespace networking {

namespace {

// The cards' icons are the design system's, in the mini-app's dark green.
shared::VectorIcon cardIcon(const char* file) {
    return shared::VectorIcon(QStringLiteral("icons/") + QLatin1String(file), QColor(0x05, 0x4C, 0x47), 24);
}

ProgressCardViewItem card(const char* titleKey, qint64 value, std::optional<qint64> change, const char* icon) {
    ProgressCardViewItem item;
    item.titleKey = QString::fromLatin1(titleKey);
    item.value = value;
    item.change = change;
    item.icon = cardIcon(icon);
    return item;
}

std::shared_ptr<SectionHeaderViewItem> header(QString title, HomeSectionType type) {
    auto item = std::make_shared<SectionHeaderViewItem>();
    item->titleKey = std::move(title);
    item->sectionType = type;
    item->hideAddMore = true;
    return item;
}

}  // namespace

HomeController::HomeController(QObject* parent)
    : BaseGetXController(parent), reminderCategories(std::make_shared<ListReminderCategoryViewItem>()) {}

// Only the relationships card carries a change. The others pass nullopt, which is not the same as
// a change of 0.
QList<ProgressCardViewItem> HomeController::cardsOf(const SummaryStatisticsViewItem& summary) {
    return {card("all_relationships", summary.allRelationships, summary.lastWeekRelationships, "people.svg"),
            card("weekly_reminders", summary.activeReminders, std::nullopt, "calendar-2.svg"),
            card("mark_contacted", summary.contactedRelationships, std::nullopt, "profile-tick.svg"),
            card("done_reminders", summary.doneReminders, std::nullopt, "calendar-tick.svg")};
}

ReminderCategoryViewItem HomeController::categoryItem(ReminderCategoryType type) {
    ReminderCategoryViewItem item;
    item.titleKey = titleKey(type);
    return item;
}

QCoro::Task<> HomeController::initItems() {
    // The controller may be destroyed while the coroutine waits for the statistics, so the guard
    // is taken before the wait and tested before any member is touched again.
    auto alive = common::guard(this);
    NomenclatureNetworkingController& nomenclature = nomenclatureController();
    co_await nomenclature.getSummaryStatistic([] {});
    if (!alive) co_return;
    // A failed summary keeps the cards held (none on the first load).
    if (const auto& summary = nomenclature.summaryStatistics.value()) progressCards.assignAll(cardsOf(*summary));

    remindersHeader.set(header(QStringLiteral("your_reminder"), HomeSectionType::reminders));

    QList<ReminderCategoryViewItem> categories;
    for (const ReminderCategoryType type :
         {ReminderCategoryType::missed, ReminderCategoryType::thisWeek, ReminderCategoryType::upcoming})
        categories << categoryItem(type);
    reminderCategories.update([&](auto& item) { item->categories = std::move(categories); });

    QList<HomeItemPtr> sections{std::make_shared<SupportRowViewItem>()};
    if (remindersHeader.value()) sections << remindersHeader.value();
    sections << reminderCategories.value();
    sections << header(shared::plural(QStringLiteral("add_relationships"), 3), HomeSectionType::relationships);
    sections << std::make_shared<ListRelationshipsViewItem>();
    sections << header(QStringLiteral("recent"), HomeSectionType::recent);
    sections << std::make_shared<RecentSectionViewItem>();
    // The list is assigned once, when complete. The page builds its sections from the first
    // non-empty list it gets and does not add any later, so a partial list here would leave
    // sections out for good.
    items.assignAll(std::move(sections));
}

// Starts the reloads and marks the load complete in the same call. HomePage::onRefresh() reads the
// refresh state right after this returns, so onLoadComplete() must not be put off. The summary and
// the section list are not rebuilt, only announced again.
void HomeController::refreshItems() {
    contactsController().getGroups({}, true);
    remindersController().getReminders();
    pageLoader.onLoadComplete(false, false);
    emitItems();
}

void HomeController::changeTabIndex(int index) {
    if (const auto& item = remindersHeader.value()) item->tabIndex = index;
    emitItems();
}

void HomeController::emitItems() {
    remindersHeader.refresh();
    items.refresh();
}

void HomeController::onClose() {
    // The finder keeps its instance: the registry entry is not the owner.
    appUserController();
    shared::Controllers::remove<AppCurrentUserController>({}, true);
    BaseGetXController::onClose();
}

}  // namespace networking
