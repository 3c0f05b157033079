#pragma once

#include <memory>
#include <optional>

#include "networking/view_items/form_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

using ProgressItemPtr = std::shared_ptr<const shared::BaseViewItem>;

// The progress page's list, built once from the activity summary that the
// home page loaded: the five recurrence counts (the total first), the
// relationships losing touch, this week's completed reminders, then the
// reminders' and the interactions' week. Nothing without a summary.
class UserProgressController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<ProgressItemPtr> items;

    void initItems();

    QList<OptionProgressViewItem> getRelationshipActivityList() const;
    QList<OptionProgressViewItem> getProgressList() const;
    // The week charts go by their title: "reminders" and "interactions".
    std::optional<ProgressSummaryViewItem> getRemindersProgress() const;
    std::optional<ProgressSummaryViewItem> getInteractionsProgress() const;

private:
    QList<OptionProgressViewItem> optionsOf(std::initializer_list<OptionProgressType> types) const;
    std::optional<ProgressSummaryViewItem> summaryTitled(const QString& titleKey) const;
};

}  // namespace networking
