#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the HR service's tasks. Readers are strict: a value of
// another JSON type, a missing required value or a list element that is not
// an object throws common::TypeError, which fails the whole answer. Numbers
// keep their integer part. The writers write the same keys in the same
// order (nested records exactly their own keys).
namespace hrm_data {

struct TaskTypeApiDto {
    qint64 id = 0;  // required
    std::optional<QString> name;

    static TaskTypeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskTypeApiDto&) const = default;
    QString toString() const;
};

// A person: a text id (a numeric one fails), and a photo that the service
// sends as a text or as an object whose "file" is read.
struct TaskOwnerApiDto {
    QString id;  // required
    std::optional<QString> name;
    std::optional<QString> photo;

    static TaskOwnerApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskOwnerApiDto&) const = default;
    QString toString() const;
};

struct TaskCandidateApiDto {
    qint64 id = 0;  // required
    std::optional<QString> name;

    static TaskCandidateApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskCandidateApiDto&) const = default;
    QString toString() const;
};

struct TaskPriorityApiDto {
    qint64 id = 0;  // required
    std::optional<QString> name;
    std::optional<QString> color;

    static TaskPriorityApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskPriorityApiDto&) const = default;
    QString toString() const;
};

struct TaskApiDto {
    qint64 id = 0;  // required
    std::optional<QString> account;
    std::optional<QString> title;
    std::optional<qint64> repeated;
    std::optional<QString> description;
    std::optional<QString> comment;
    std::optional<TaskTypeApiDto> type;
    std::optional<QString> status;
    std::optional<TaskOwnerApiDto> owner;
    std::optional<TaskCandidateApiDto> candidate;
    std::optional<TaskPriorityApiDto> priority;
    std::optional<QString> deadline;
    std::optional<QString> completedAt;
    std::optional<QString> emailRecipient;
    std::optional<qint64> waitingCount;
    std::optional<bool> remind;
    std::optional<qint64> calendarTaskId;
    std::optional<TaskOwnerApiDto> createdBy;
    std::optional<QString> createdAt;
    std::optional<QString> modifiedAt;

    static TaskApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskApiDto&) const = default;
    QString toString() const;
};

// A page of tasks; "next" and "previous" are page numbers (a text fails).
struct TasksPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<TaskApiDto>> results;

    static TasksPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TasksPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const TaskTypeApiDto& record, size_t seed = 0);
size_t qHash(const TaskOwnerApiDto& record, size_t seed = 0);
size_t qHash(const TaskCandidateApiDto& record, size_t seed = 0);
size_t qHash(const TaskPriorityApiDto& record, size_t seed = 0);
size_t qHash(const TaskApiDto& record, size_t seed = 0);
size_t qHash(const TasksPageApiDto& record, size_t seed = 0);

}  // namespace hrm_data
