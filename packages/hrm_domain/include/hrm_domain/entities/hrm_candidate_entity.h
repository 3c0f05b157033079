#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// A candidate as the candidate page shows it, with its latest job
// application. Optional texts are trimmed, and a blank one is absent.
namespace hrm_domain {

// A person named on a candidate: its owner or hiring manager.
struct HrmPersonEntity {
    QString id;    // empty when the service sent none
    QString name;  // never empty
    std::optional<QString> photoUrl;

    bool operator==(const HrmPersonEntity&) const = default;
};

// A coloured label: a candidate's tag or a stage of a hiring flow.
struct HrmLabelEntity {
    qint64 id = 0;
    QString name;                  // never empty
    std::optional<QString> color;  // as the service sends it

    bool operator==(const HrmLabelEntity&) const = default;
};

struct HrmDocumentEntity {
    qint64 id = 0;
    QString name;                // never empty
    std::optional<QString> url;  // none: the file cannot be opened
    std::optional<common::DateTime> createdAt;

    bool operator==(const HrmDocumentEntity&) const = default;
};

// The candidate's latest job application, which advance and refuse act on.
struct HrmApplicationEntity {
    qint64 id = 0;
    QString jobTitle;
    QString status;                // as the service words it
    QList<HrmLabelEntity> stages;  // ascending by the flow's stage order
    std::optional<qint64> currentStageId;
    std::optional<common::DateTime> createdAt;

    // The stage after the first one whose id is currentStageId; none without
    // a current stage, when it matches no stage or when it is the last.
    std::optional<HrmLabelEntity> nextStage() const;

    bool operator==(const HrmApplicationEntity&) const = default;
};

struct HrmCandidateEntity {
    qint64 id = 0;
    QString fullName;  // may be empty
    std::optional<QString> registrationNumber;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> linkedinUrl;
    std::optional<QString> gender;
    std::optional<QString> photoUrl;
    std::optional<QString> position;
    std::optional<common::DateTime> createdAt;
    std::optional<QString> source;
    std::optional<HrmPersonEntity> owner;
    std::optional<HrmPersonEntity> hiringManager;
    QList<HrmLabelEntity> tags;
    QList<HrmDocumentEntity> documents;
    std::optional<HrmApplicationEntity> application;

    bool operator==(const HrmCandidateEntity&) const = default;
};

}  // namespace hrm_domain
