#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// A CRM task as the CRM screens use it. These are the CRM's own types, not
// those of the task or HR packages of the same names.
namespace crm_domain {

struct TaskTypeEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> iconName;
    std::optional<QString> iconColor;

    bool operator==(const TaskTypeEntity&) const = default;
    QString toString() const;
};

// A status or a priority.
struct TaskLabelEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> code;
    std::optional<QString> color;

    bool operator==(const TaskLabelEntity&) const = default;
    QString toString() const;
};

struct TaskPersonEntity {
    QString id;
    QString name;  // may be empty
    std::optional<QString> email;
    std::optional<QString> photoUrl;

    bool operator==(const TaskPersonEntity&) const = default;
    QString toString() const;
};

// A linked lead or company, or the pipeline or stage of the task.
struct TaskLinkEntity {
    qint64 id = 0;
    QString name;

    bool operator==(const TaskLinkEntity&) const = default;
    QString toString() const;
};

struct TaskOpportunityEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> value;     // the amount as the service writes it
    std::optional<QString> currency;  // the currency's symbol

    bool operator==(const TaskOpportunityEntity&) const = default;
    QString toString() const;
};

struct TaskContactEntity {
    qint64 id = 0;
    QString name;  // may be empty
    std::optional<QString> email;
    std::optional<QString> jobTitle;

    bool operator==(const TaskContactEntity&) const = default;
    QString toString() const;
};

struct TaskChecklistItemEntity {
    qint64 id = 0;
    QString name;
    bool isCompleted = false;

    bool operator==(const TaskChecklistItemEntity&) const = default;
    QString toString() const;
};

// Status and priority are both labels; the four linked records sit side by
// side, and which one to show is the screens' choice.
struct TaskEntity {
    qint64 id = 0;
    QString title;
    std::optional<QString> description;
    std::optional<QString> comment;
    std::optional<QString> completionResult;  // trimmed, none when blank
    std::optional<common::DateTime> startDate;
    std::optional<common::DateTime> deadline;
    std::optional<common::DateTime> completedAt;
    std::optional<TaskTypeEntity> type;
    std::optional<TaskLabelEntity> status;
    std::optional<TaskLabelEntity> priority;
    std::optional<TaskPersonEntity> owner;
    std::optional<TaskPersonEntity> createdBy;
    std::optional<TaskPersonEntity> modifiedBy;
    std::optional<TaskLinkEntity> lead;
    std::optional<TaskOpportunityEntity> opportunity;
    std::optional<TaskContactEntity> contact;
    std::optional<TaskLinkEntity> company;
    std::optional<TaskLinkEntity> pipeline;
    std::optional<TaskLinkEntity> stage;
    QList<TaskChecklistItemEntity> checklist;
    qint64 checklistDone = 0;
    qint64 checklistTotal = 0;
    qint64 attachmentsCount = 0;
    qint64 commentsCount = 0;
    bool isReminder = false;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;

    bool operator==(const TaskEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TaskTypeEntity& record, size_t seed = 0);
size_t qHash(const TaskLabelEntity& record, size_t seed = 0);
size_t qHash(const TaskPersonEntity& record, size_t seed = 0);
size_t qHash(const TaskLinkEntity& record, size_t seed = 0);
size_t qHash(const TaskOpportunityEntity& record, size_t seed = 0);
size_t qHash(const TaskContactEntity& record, size_t seed = 0);
size_t qHash(const TaskChecklistItemEntity& record, size_t seed = 0);
size_t qHash(const TaskEntity& record, size_t seed = 0);

}  // namespace crm_domain
