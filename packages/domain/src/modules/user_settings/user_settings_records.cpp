/*
 * Lists the fields of the settings summaries and of the onboarding state for their text and hash.
 * The overloads share one name, and the type of the record picks the list that runs. Each one only
 * reads its record and passes name and value pairs on to the output.
 */
#include "common/record_form.h"
#include "domain/modules/user_settings/entities/user_settings_entities.h"

namespace domain {

template <class Out>
void fieldsOf(const RelationshipsSummaryEntity& r, Out& out) {
    out.field("allRelationships", r.allRelationships);
    out.field("remindersEveryYear", r.remindersEveryYear);
    out.field("remindersEveryMonth", r.remindersEveryMonth);
    out.field("remindersEveryWeek", r.remindersEveryWeek);
    out.field("remindersEveryDay", r.remindersEveryDay);
}

template <class Out>
void fieldsOf(const ActivitySummaryOptionEntity& r, Out& out) {
    // Both parts go out, so two options with the same labelKey but different values still differ
    // in what the output receives.
    out.field("labelKey", r.labelKey);
    out.field("optionValue", r.optionValue);
}

template <class Out>
void fieldsOf(const ActivitySummaryEntity& r, Out& out) {
    out.field("completedRemindersWeek", r.completedRemindersWeek);
    out.field("purposeReminders", r.purposeReminders);
    out.field("maxValue", r.maxValue);
    // The options go out as one field, after the numbers they accompany, not as one field per
    // option.
    out.field("options", r.options);
}

template <class Out>
void fieldsOf(const SummaryEntity& r, Out& out) {
    // Some names, such as allRelationships and completedRemindersWeek, also occur in the lists
    // above; they do not clash, since each call handles one record type.
    out.field("allRelationships", r.allRelationships);
    out.field("lastWeekRelationships", r.lastWeekRelationships);
    out.field("contactedRelationships", r.contactedRelationships);
    out.field("activeReminders", r.activeReminders);
    out.field("doneReminders", r.doneReminders);
    out.field("completedRemindersWeek", r.completedRemindersWeek);
    out.field("losingTouchRelationships", r.losingTouchRelationships);
    out.field("relationships", r.relationships);
    out.field("reminders", r.reminders);
    out.field("interactions", r.interactions);
}

template <class Out>
void fieldsOf(const OnboardingStateEntity& r, Out& out) {
    // The user's id goes out with the flags, so equal progress of two users still gives different
    // fields.
    out.field("userId", r.userId);
    out.field("homePagePassed", r.homePagePassed);
    out.field("contactsPagePassed", r.contactsPagePassed);
    out.field("createReminderPassed", r.createReminderPassed);
    out.field("createContactPassed", r.createContactPassed);
}

// Each entity with a field list above has its line here; a new entity needs both.
RECORD_TEXT_AND_HASH(RelationshipsSummaryEntity)
RECORD_TEXT_AND_HASH(ActivitySummaryOptionEntity)
RECORD_TEXT_AND_HASH(ActivitySummaryEntity)
RECORD_TEXT_AND_HASH(SummaryEntity)
RECORD_TEXT_AND_HASH(OnboardingStateEntity)

}  // namespace domain
