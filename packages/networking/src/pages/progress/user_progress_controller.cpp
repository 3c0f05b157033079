/*
 * Turns the user's activity summary into one flat list of progress items and picks parts of it out
 * again for display. The list mixes two kinds of item, options and summaries, and the getters tell
 * them apart by dynamic cast. They search the current list on each call and return copies, so they
 * find nothing until initItems() has filled it.
 */
#include "networking/pages/progress/user_progress_controller.h"

#include <algorithm>

#include "networking/controllers/binding/root_binding.h"

namespace networking {

void UserProgressController::initItems() {
    const std::optional<SummaryActivityViewItem>& activity = nomenclatureController().summaryActivity.value();
    QList<ProgressItemPtr> list;
    // Without relationships the reminders and interactions are left out too. The empty list is
    // still assigned, which clears items from an earlier call.
    if (activity && activity->relationships) {
        for (const OptionProgressViewItem& item : RelationshipsSummaryMapper::toProgressItems(*activity->relationships))
            list << std::make_shared<OptionProgressViewItem>(item);
        OptionProgressViewItem losing;
        losing.value = double(activity->losingTouchRelationships);
        losing.labelKey = QStringLiteral("people_key");
        losing.progressType = OptionProgressType::loosingTouch;
        OptionProgressViewItem weekly;
        weekly.value = double(activity->completedRemindersWeek);
        weekly.labelKey = QStringLiteral("reminders_key");
        weekly.progressType = OptionProgressType::weeklyToDos;
        list << std::make_shared<OptionProgressViewItem>(losing) << std::make_shared<OptionProgressViewItem>(weekly)
             << std::make_shared<ProgressSummaryViewItem>(activity->reminders)
             << std::make_shared<ProgressSummaryViewItem>(activity->interactions);
    }
    items.assignAll(std::move(list));
}

// The result follows the order of the stored list, not the order of the types asked for: losing
// touch comes before the weekly item because initItems() adds it first.
QList<OptionProgressViewItem> UserProgressController::optionsOf(std::initializer_list<OptionProgressType> types) const {
    QList<OptionProgressViewItem> out;
    for (const ProgressItemPtr& item : items.value())
        if (const auto* option = dynamic_cast<const OptionProgressViewItem*>(item.get()))
            if (std::find(types.begin(), types.end(), option->progressType) != types.end()) out << *option;
    return out;
}

QList<OptionProgressViewItem> UserProgressController::getRelationshipActivityList() const {
    return optionsOf({OptionProgressType::recurrence});
}

QList<OptionProgressViewItem> UserProgressController::getProgressList() const {
    return optionsOf({OptionProgressType::loosingTouch, OptionProgressType::weeklyToDos});
}

// Returns the first summary whose key matches exactly, or nullopt when there is none, so the keys
// passed in below must equal those the activity's summaries carry.
std::optional<ProgressSummaryViewItem> UserProgressController::summaryTitled(const QString& titleKey) const {
    for (const ProgressItemPtr& item : items.value())
        if (const auto* summary = dynamic_cast<const ProgressSummaryViewItem*>(item.get()))
            if (summary->titleKey == titleKey) return *summary;
    return std::nullopt;
}

std::optional<ProgressSummaryViewItem> UserProgressController::getRemindersProgress() const {
    return summaryTitled(QStringLiteral("reminders"));
}

std::optional<ProgressSummaryViewItem> UserProgressController::getInteractionsProgress() const {
    return summaryTitled(QStringLiteral("interactions"));
}

}  // namespace networking
