#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// The recruiting tasks of the HR service. They are the HR module's own
// records, apart from the task service's and the CRM's tasks of the same names.
namespace hrm_domain {

struct TaskTypeEntity {
    qint64 id = 0;
    QString name;  // empty when the service sent none

    bool operator==(const TaskTypeEntity&) const = default;
    QString toString() const;
};

// A person of the HR service: the task's assignee or its author.
struct TaskOwnerEntity {
    QString id;  // the person's id in the HR service
    QString name;
    std::optional<QString> photo;  // photo address

    bool operator==(const TaskOwnerEntity&) const = default;
    QString toString() const;
};

struct TaskCandidateEntity {
    qint64 id = 0;
    QString name;

    bool operator==(const TaskCandidateEntity&) const = default;
    QString toString() const;
};

struct TaskPriorityEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> color;

    bool operator==(const TaskPriorityEntity&) const = default;
    QString toString() const;
};

// One recruiting task. Texts the service leaves out are empty; date-times
// are local.
struct TaskEntity {
    qint64 id = 0;
    QString title;
    std::optional<QString> description;
    std::optional<QString> comment;
    QString status;  // as the service words it
    std::optional<TaskTypeEntity> type;
    std::optional<TaskOwnerEntity> owner;  // the assignee
    std::optional<TaskOwnerEntity> createdBy;
    std::optional<TaskCandidateEntity> candidate;
    std::optional<TaskPriorityEntity> priority;
    std::optional<common::DateTime> deadline;
    std::optional<common::DateTime> completedAt;
    bool remind = false;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;

    bool operator==(const TaskEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TaskTypeEntity& record, size_t seed = 0);
size_t qHash(const TaskOwnerEntity& record, size_t seed = 0);
size_t qHash(const TaskCandidateEntity& record, size_t seed = 0);
size_t qHash(const TaskPriorityEntity& record, size_t seed = 0);
size_t qHash(const TaskEntity& record, size_t seed = 0);

}  // namespace hrm_domain
