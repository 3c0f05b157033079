/*
 * Fetches the home summary from the service and keeps per-user onboarding state in the local
 * store. A summary runs from JSON through nested DTOs to nested entities, with absent counters
 * read as 0 and absent blocks left unset. The onboarding part finds a user's row by scanning for
 * the user id as text, as no look-up by user is used. Reading and saving the tutorial state share
 * that scan, so both work on the same row.
 */
#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"
#include "common/repository_guard.h"
#include "data/modules/user_settings/repositories/user_settings_repository_impl.h"

namespace data {

using common::Json;
using domain::OnboardingStateEntity;
using store::Transaction;
namespace json = common::json;

namespace {

// Gives 0 for a counter the service left out, so in the entity a missing count and a real zero
// look alike.
qint64 counter(const Json& j, const char* key) { return json::optInt(j, key).value_or(0); }

}  // namespace

RelationshipSummaryApiDto RelationshipSummaryApiDto::fromJson(const Json& j) {
    json::expectObject(j, "relationships");
    return {counter(j, "all"), counter(j, "every_year"), counter(j, "every_month"), counter(j, "every_week"),
            counter(j, "every_day")};
}

ActivitySummaryOptionApiDto ActivitySummaryOptionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "option");
    // The label may be missing and becomes an empty string in the entity. The value is required,
    // since an option without one has nothing to show and 0 would pass for a measurement.
    return {json::optString(j, "label"), json::requireInt(j, "value")};
}

ActivitySummaryApiDto ActivitySummaryApiDto::fromJson(const Json& j) {
    json::expectObject(j, "activity");
    const Json& data = json::at(j, "data");
    // Unlike the counters, the list has no fallback: an activity without "data" is refused here
    // with a message that names the problem, before the list is parsed.
    if (data.is_null()) throw common::TypeError("type error: an activity has no \"data\"");
    return {counter(j, "completed_this_week"), counter(j, "week_objective"), counter(j, "maxY"),
            json::recordList<ActivitySummaryOptionApiDto>(data, "data")};
}

SummaryApiDto SummaryApiDto::fromJson(const Json& j) {
    json::expectObject(j, "summary");
    // Filled by member name instead of by position, because most of the members are integers and
    // two swapped ones would compile unnoticed.
    SummaryApiDto dto;
    dto.allRelationships = counter(j, "all_relationships");
    dto.lastWeekRelationships = counter(j, "relationships_last_week");
    dto.contactedRelationships = counter(j, "marked_as_contacted");
    dto.activeReminders = counter(j, "active_reminders");
    dto.doneReminders = counter(j, "reminders_done_last_week");
    dto.completedRemindersWeek = counter(j, "sum_reminders_week");
    dto.losingTouchRelationships = counter(j, "losing_touch");
    // These three blocks stay unset when absent, and apiToEntity passes that on, so a missing
    // block can be told from one full of zeros.
    dto.relationships = json::optRecord<RelationshipSummaryApiDto>(j, "relationships");
    dto.reminders = json::optRecord<ActivitySummaryApiDto>(j, "reminders");
    dto.interactions = json::optRecord<ActivitySummaryApiDto>(j, "interactions");
    return dto;
}

template <class Out>
void fieldsOf(const RelationshipSummaryApiDto& r, Out& out) {
    out.field("allRelationships", "all", r.allRelationships);
    // The names in the text form say reminders, while the keys are the bare periods that fromJson
    // reads. Both columns have to be kept in step with it.
    out.field("remindersEveryYear", "every_year", r.remindersEveryYear);
    out.field("remindersEveryMonth", "every_month", r.remindersEveryMonth);
    out.field("remindersEveryWeek", "every_week", r.remindersEveryWeek);
    out.field("remindersEveryDay", "every_day", r.remindersEveryDay);
}

template <class Out>
void fieldsOf(const ActivitySummaryOptionApiDto& r, Out& out) {
    out.field("label", "label", r.label);
    out.field("optionValue", "value", r.optionValue);
}

template <class Out>
void fieldsOf(const ActivitySummaryApiDto& r, Out& out) {
    // The member name also occurs in SummaryApiDto, but with another key: "completed_this_week"
    // here, "sum_reminders_week" there.
    out.field("completedRemindersWeek", "completed_this_week", r.completedRemindersWeek);
    out.field("purposeReminders", "week_objective", r.purposeReminders);
    out.field("maxValue", "maxY", r.maxValue);
    out.field("options", "data", r.options);
}

template <class Out>
void fieldsOf(const SummaryApiDto& r, Out& out) {
    out.field("allRelationships", "all_relationships", r.allRelationships);
    out.field("lastWeekRelationships", "relationships_last_week", r.lastWeekRelationships);
    out.field("contactedRelationships", "marked_as_contacted", r.contactedRelationships);
    out.field("activeReminders", "active_reminders", r.activeReminders);
    out.field("doneReminders", "reminders_done_last_week", r.doneReminders);
    out.field("completedRemindersWeek", "sum_reminders_week", r.completedRemindersWeek);
    out.field("losingTouchRelationships", "losing_touch", r.losingTouchRelationships);
    out.field("relationships", "relationships", r.relationships);
    out.field("reminders", "reminders", r.reminders);
    out.field("interactions", "interactions", r.interactions);
}

RECORD_JSON_AND_TEXT(RelationshipSummaryApiDto)
RECORD_JSON_AND_TEXT(ActivitySummaryOptionApiDto)
RECORD_JSON_AND_TEXT(ActivitySummaryApiDto)
RECORD_JSON_AND_TEXT(SummaryApiDto)

namespace RelationshipSummaryApiToEntity {
domain::RelationshipsSummaryEntity apiToEntity(const RelationshipSummaryApiDto& d) {
    return {d.allRelationships, d.remindersEveryYear, d.remindersEveryMonth, d.remindersEveryWeek, d.remindersEveryDay};
}
}  // namespace RelationshipSummaryApiToEntity

namespace ActivitySummaryOptionApiToEntity {
domain::ActivitySummaryOptionEntity apiToEntity(const ActivitySummaryOptionApiDto& d) {
    return {d.label.value_or(QString()), d.optionValue};
}
}  // namespace ActivitySummaryOptionApiToEntity

namespace ActivitySummaryApiToEntity {
domain::ActivitySummaryEntity apiToEntity(const ActivitySummaryApiDto& d) {
    // The options start empty and are appended in the order of the DTO, so the order of the
    // service's list is kept.
    domain::ActivitySummaryEntity entity{d.completedRemindersWeek, d.purposeReminders, d.maxValue, {}};
    for (const ActivitySummaryOptionApiDto& option : d.options)
        entity.options << ActivitySummaryOptionApiToEntity::apiToEntity(option);
    return entity;
}
}  // namespace ActivitySummaryApiToEntity

namespace SummaryApiToEntity {
domain::SummaryEntity apiToEntity(const SummaryApiDto& d) {
    // Filled by position: the seven counters first, then three empty slots for the nested blocks,
    // which the lines below set when the DTO has them.
    domain::SummaryEntity entity{d.allRelationships,
                                 d.lastWeekRelationships,
                                 d.contactedRelationships,
                                 d.activeReminders,
                                 d.doneReminders,
                                 d.completedRemindersWeek,
                                 d.losingTouchRelationships,
                                 std::nullopt,
                                 std::nullopt,
                                 std::nullopt};
    if (d.relationships) entity.relationships = RelationshipSummaryApiToEntity::apiToEntity(*d.relationships);
    if (d.reminders) entity.reminders = ActivitySummaryApiToEntity::apiToEntity(*d.reminders);
    if (d.interactions) entity.interactions = ActivitySummaryApiToEntity::apiToEntity(*d.interactions);
    return entity;
}
}  // namespace SummaryApiToEntity

namespace OnboardingStateExtension {
OnboardingStateBox entityToBox(const OnboardingStateEntity& s) {
    // Used for a user without a row. An existing row is changed in place by setTutorialPassed
    // instead, and so keeps its own first member rather than this 0.
    return {0, s.userId, s.homePagePassed, s.contactsPagePassed, s.createReminderPassed, s.createContactPassed};
}
}  // namespace OnboardingStateExtension

QCoro::Task<SummaryApiDto> UserSettingApiService::getSummary() {
    auto response = co_await m_client->get(QStringLiteral("statistics/home-summary/"));
    co_return SummaryApiDto::fromJson(response.data);
}

// Answers from the first row of the user in store order. A user without a row gets true, so
// onboarding is shown until a row says otherwise.
QCoro::Task<bool> SettingsLocaleSourceImpl::getOnboarding(QString userId) {
    return m_store->read([userId](Transaction& tx) {
        for (const SettingsBox& row : tx.getAll(settingsBoxSchema()))
            if (row.userId == userId) return row.showOnboarding;
        return true;
    });
}

namespace {

// The first tutorial row of the user, in store order.
std::optional<OnboardingStateBox> tutorialRow(Transaction& tx, const QString& userId) {
    // Each row is a mutable reference into the temporary list that getAll returned, which lives
    // until the loop ends. The match can therefore be moved out without touching the stored row.
    for (OnboardingStateBox& row : tx.getAll(onboardingStateBoxSchema()))
        if (row.userId == userId) return std::move(row);
    return std::nullopt;
}

}  // namespace

QCoro::Task<std::optional<OnboardingStateBox>> SettingsLocaleSourceImpl::getTutorialPassed(qint64 userId) {
    // Rows hold the user id as text, so the number 42 is looked up as "42". A row saved under any
    // other spelling of the id is not found.
    return m_store->read([userId](Transaction& tx) { return tutorialRow(tx, QString::number(userId)); });
}

QCoro::Task<> SettingsLocaleSourceImpl::setTutorialPassed(OnboardingStateEntity state) {
    // The look-up and the write are one transaction: two saves of one user
    // leave one row.
    co_await m_store->write([state = std::move(state)](Transaction& tx) {
        auto row = tutorialRow(tx, state.userId);
        // The first save of a user finds nothing and puts a fresh row. A second save finds that
        // row, takes over the four flags and puts it back.
        if (!row) {
            OnboardingStateBox fresh = OnboardingStateExtension::entityToBox(state);
            tx.put(onboardingStateBoxSchema(), fresh);
            return;
        }
        // Only the flags are copied. The row keeps its user id and its first member, so the put
        // below addresses the row that was found and not a new one.
        row->homePagePassed = state.homePagePassed;
        row->contactsPagePassed = state.contactsPagePassed;
        row->createReminderPassed = state.createReminderPassed;
        row->createContactPassed = state.createContactPassed;
        // The changed row is a copy taken out of the store, so without this put the new flags
        // would be lost.
        tx.put(onboardingStateBoxSchema(), *row);
    });
}

QCoro::Task<common::Result<domain::SummaryEntity>> UserSettingsRepositoryImpl::getSummary() {
    return common::guarded<domain::SummaryEntity>(QString(), [this]() -> QCoro::Task<domain::SummaryEntity> {
        const SummaryApiDto summary = co_await m_api->getSummary();
        co_return SummaryApiToEntity::apiToEntity(summary);
    });
}

// Passes store exceptions on to the caller, unlike getSummary. No row gives nullopt, which leaves
// the caller to decide what a new user sees.
QCoro::Task<std::optional<OnboardingStateEntity>> UserSettingsRepositoryImpl::getTutorialPassed(qint64 userId) {
    const auto row = co_await m_local->getTutorialPassed(userId);
    co_return row ? std::optional<OnboardingStateEntity>(row->getEntity()) : std::nullopt;
}

}  // namespace data
