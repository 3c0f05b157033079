/*
 * Holds tasks, their statuses and types, and pages of them as plain values between JSON and the
 * domain entities. A task nests its status, type, project summary and people, reusing the user
 * record and the icon record of projects. The nested records are held by value in std::optional,
 * which needs complete types, so they must stay declared above TaskApiDto.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "tms_data/dto/project_dtos.h"
#include "tms_data/dto/tms_user_dtos.h"

// Wire records of the task service's tasks and statuses, read as
// tms_user_dtos.h says.
namespace tms_data {

struct TaskStatusApiDto {
    qint64 id = 0;  // required
    std::optional<QString> name;
    std::optional<QString> state;
    std::optional<QString> stateGroup;
    std::optional<QString> color;
    std::optional<qint64> position;
    // An optional bool has three states. Used directly as a condition it tells only whether a
    // value is present, so one holding false still passes; read the value itself.
    std::optional<bool> isClosed;
    std::optional<bool> isDefault;

    static TaskStatusApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskStatusApiDto&) const = default;
    QString toString() const;
};

struct TaskTypeApiDto {
    qint64 id = 0;  // required
    std::optional<QString> name;
    std::optional<ProjectIconApiDto> icon;

    static TaskTypeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskTypeApiDto&) const = default;
    QString toString() const;
};

// The short form of a project carried inside a task, separate from ProjectApiDto, so a field added
// to one does not appear in the other.
struct TaskProjectApiDto {
    qint64 id = 0;  // required
    std::optional<QString> key;
    std::optional<QString> name;

    static TaskProjectApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskProjectApiDto&) const = default;
    QString toString() const;
};

struct TaskApiDto {
    qint64 id = 0;  // required
    std::optional<QString> key;
    std::optional<QString> subject;
    std::optional<QString> description;
    std::optional<TaskStatusApiDto> status;
    std::optional<TaskTypeApiDto> type;
    std::optional<QString> priority;
    // An absent list and an empty one stay distinct: a missing key gives no value, while [] gives
    // a list of size 0.
    std::optional<QList<TmsUserApiDto>> assignees;
    std::optional<TmsUserApiDto> author;
    std::optional<TmsUserApiDto> modifier;
    // The project's id alone; projectInfo is a separate key, so either can be present without the
    // other.
    std::optional<qint64> project;
    std::optional<TaskProjectApiDto> projectInfo;
    std::optional<QString> startDate;
    std::optional<QString> dueDate;
    // Text, read independently of the hasCompleted flag, so nothing in this record keeps the two
    // in agreement.
    std::optional<QString> completed;
    std::optional<bool> hasCompleted;
    std::optional<bool> isBlocked;
    std::optional<qint64> subtaskCount;
    std::optional<qint64> subtaskDoneCount;
    std::optional<qint64> commentCount;
    std::optional<qint64> trackedMinutes;
    std::optional<QString> created;
    std::optional<QString> modified;
    std::optional<QString> webUrl;

    static TaskApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskApiDto&) const = default;
    QString toString() const;
};

struct TasksPageApiDto {
    std::optional<qint64> count;
    common::Json next;
    std::optional<QList<TaskApiDto>> results;

    static TasksPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TasksPageApiDto&) const = default;
    QString toString() const;
};

// A page of statuses carries no count.
struct TaskStatusesPageApiDto {
    // With no count to go by, this is the page's only sign of whether more statuses follow.
    common::Json next;
    std::optional<QList<TaskStatusApiDto>> results;

    static TaskStatusesPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TaskStatusesPageApiDto&) const = default;
    QString toString() const;
};

}  // namespace tms_data
