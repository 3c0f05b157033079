#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "crm_domain/modules/tasks/entities/task_entity.h"

// A page of CRM tasks and the columns of the CRM's task board.
namespace crm_domain {

struct TasksPageEntity {
    qint64 count = 0;
    std::optional<qint64> next;  // the number of the next page
    std::optional<qint64> previous;
    QList<TaskEntity> tasks;

    bool operator==(const TasksPageEntity&) const = default;
    QString toString() const;
};

struct TaskBoardColumnEntity {
    // The wire key as text ("7" for the number 7); read as an integer, the
    // status a task gets when it moves here.
    QString key;
    QString label;
    std::optional<QString> code;
    std::optional<QString> color;  // never empty
    QList<TaskEntity> tasks;
    bool hasMore = false;

    bool operator==(const TaskBoardColumnEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TasksPageEntity& record, size_t seed = 0);
size_t qHash(const TaskBoardColumnEntity& record, size_t seed = 0);

// A new task. A record page fills in its own record's id and an empty
// title; the new-task sheet takes the four links from there.
struct CrmNewTask {
    QString title;
    std::optional<QString> description;
    std::optional<common::DateTime> deadline;  // local or UTC
    std::optional<QString> owner;              // the responsible user's id
    std::optional<qint64> lead;
    std::optional<qint64> opportunity;
    std::optional<qint64> contact;
    std::optional<qint64> company;
};

}  // namespace crm_domain
