/*
 * Holds plain value records for the statistics and the guided tours, with nothing but data,
 * comparison, text and hash. SummaryEntity is the outer record and may contain the relationship
 * and activity parts, which in turn own their values. The counters start at zero and the tour
 * flags at false, so a fresh record is already valid.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace domain {

struct RelationshipsSummaryEntity {
    qint64 allRelationships = 0;
    qint64 remindersEveryYear = 0;
    qint64 remindersEveryMonth = 0;
    qint64 remindersEveryWeek = 0;
    qint64 remindersEveryDay = 0;

    bool operator==(const RelationshipsSummaryEntity&) const = default;
    QString toString() const;
};

struct ActivitySummaryOptionEntity {
    QString labelKey;  // empty when the service gives none
    qint64 optionValue = 0;

    bool operator==(const ActivitySummaryOptionEntity&) const = default;
    QString toString() const;
};

// One shape serves both the reminders and the interactions part of SummaryEntity. The order of the
// options counts in a comparison.
struct ActivitySummaryEntity {
    qint64 completedRemindersWeek = 0;
    qint64 purposeReminders = 0;
    qint64 maxValue = 0;
    QList<ActivitySummaryOptionEntity> options;

    bool operator==(const ActivitySummaryEntity&) const = default;
    QString toString() const;
};

// The statistics of the home and progress screens, counted by the service.
struct SummaryEntity {
    qint64 allRelationships = 0;
    qint64 lastWeekRelationships = 0;
    qint64 contactedRelationships = 0;
    qint64 activeReminders = 0;
    qint64 doneReminders = 0;
    qint64 completedRemindersWeek = 0;
    qint64 losingTouchRelationships = 0;
    // An unset part is not the same as one full of zeros: two summaries that differ just in this
    // compare as unequal.
    std::optional<RelationshipsSummaryEntity> relationships;
    std::optional<ActivitySummaryEntity> reminders;
    std::optional<ActivitySummaryEntity> interactions;

    bool operator==(const SummaryEntity&) const = default;
    QString toString() const;
};

// Which guided tours one user has finished.
struct OnboardingStateEntity {
    // Text here, while UserSettingsRepository::getTutorialPassed takes the id as an integer.
    QString userId;  // the user's id in decimal; empty when there is none
    bool homePagePassed = false;
    bool contactsPagePassed = false;
    bool createReminderPassed = false;
    bool createContactPassed = false;

    bool operator==(const OnboardingStateEntity&) const = default;
    QString toString() const;
};

// Equal records must give equal hashes, or lookups in QHash and QSet fail. A member added to a
// record joins operator== by itself, so its hash has to stay in agreement.
size_t qHash(const RelationshipsSummaryEntity& record, size_t seed = 0);
size_t qHash(const ActivitySummaryOptionEntity& record, size_t seed = 0);
size_t qHash(const ActivitySummaryEntity& record, size_t seed = 0);
size_t qHash(const SummaryEntity& record, size_t seed = 0);
size_t qHash(const OnboardingStateEntity& record, size_t seed = 0);

}  // namespace domain
