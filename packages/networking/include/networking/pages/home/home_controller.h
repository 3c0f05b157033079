#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/infinite_page_loader.h"
#include "shared/framework/rx.h"

namespace networking {

using HomeItemPtr = std::shared_ptr<const shared::BaseViewItem>;

// The home tab's state: the progress cards of the summary, the reminders
// header with its selected tab, the three reminder categories and the
// sections in display order. The items stay empty until the first
// `initItems` has heard the summary answer (with or without a result).
class HomeController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit HomeController(QObject* parent = nullptr);

    shared::RxList<ProgressCardViewItem> progressCards;
    shared::InfinitePageLoader pageLoader;
    shared::Rx<std::shared_ptr<ListReminderCategoryViewItem>> reminderCategories;
    shared::RxList<HomeItemPtr> items;
    shared::Rx<std::shared_ptr<SectionHeaderViewItem>> remindersHeader;

    // Loads the summary, then sets the cards (when it answered with one),
    // the reminders header, the categories and the seven sections; a second
    // run replaces all of them.
    QCoro::Task<> initItems();
    // Pull to refresh: contacts, groups and reminders reload in the
    // background, the indicator ends at once and the sections are told again.
    // The summary is not asked again.
    void refreshItems();
    // The reminders header opens tab `index` from now on.
    void changeTabIndex(int index);

    // The four cards of a summary: all relationships (with last week's
    // count), active reminders, contacted relationships, done reminders.
    static QList<ProgressCardViewItem> cardsOf(const SummaryStatisticsViewItem& summary);
    static ReminderCategoryViewItem categoryItem(ReminderCategoryType type);

    // Lets the registry's current-user entry go before the base close.
    void onClose() override;

private:
    void emitItems();
};

}  // namespace networking
