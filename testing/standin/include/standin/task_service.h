#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include "common/json.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's task service (the paths under "tms/"): projects of each
// organisation (pages, create), the organisation's users (pages, trimmed
// search), the tasks of a project (pages, PATCH of status, priority and
// assignees), the task statuses over three pages with their positions out of
// order, and the caller's task summary computed from the tasks. Its users
// are the stand-in's users, under the same ids. StandinServices checks the
// bearer and the "tms" application token before a request gets here.
class TaskService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // `webBase` starts the "web_url" of projects and tasks.
    explicit TaskService(QString webBase);

    // Three project lists of `organizationId` (named and hex colours, icons)
    // with about sixty tasks over every due period (overdue, today at 00:00
    // and at 14:30, tomorrow, later, none), every priority and status, some
    // done, one blocked, assigned to `users`; days counted from `today`.
    void addSampleData(qint64 organizationId, const QList<User>& users, QDate today);

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller, const QList<User>& users);

    // The server's "today"; tests move it.
    void setToday(QDate today) { m_today = today; }

private:
    struct Status {
        qint64 id;
        QString name;
        QString stateGroup;
        QString color;
        qint64 position;
        bool isClosed;
        bool isDefault;
    };
    struct Project {
        qint64 id = 0;
        qint64 organizationId = 0;
        QString name;
        QString key;
        QString description;
        QString visibility;
        qint64 ownerId = 0;
        std::optional<QDate> startDate;
        std::optional<QDate> dueDate;
        std::optional<qint64> hoursBudgetMinutes;
        QString color;      // a colour name, or a "#RRGGBB" text
        QString iconName;   // "folder" when none was chosen
        QString iconColor;  // "#RRGGBB", or empty
    };
    struct Task {
        qint64 id = 0;
        qint64 projectId = 0;
        int number = 0;  // within its project, for the key
        QString subject;
        qint64 statusId = 0;
        QString priority;
        QList<qint64> assigneeIds;
        qint64 authorId = 0;
        qint64 modifierId = 0;
        std::optional<QDate> dueDate;
        std::optional<QTime> dueTime;  // a due moment of the day, local
        bool blocked = false;
        std::optional<QDateTime> completed;
        QDateTime created;
        QDateTime modified;
    };

    testing_support::FakeReply projects(const testing_support::RecordedRequest& request, const Caller& caller,
                                        const QList<User>& users);
    testing_support::FakeReply createProject(const testing_support::RecordedRequest& request, const Caller& caller,
                                             const QList<User>& users);
    testing_support::FakeReply usersPage(const testing_support::RecordedRequest& request, const Caller& caller,
                                         const QList<User>& users) const;
    testing_support::FakeReply tasks(const testing_support::RecordedRequest& request, const Caller& caller,
                                     const QList<User>& users) const;
    testing_support::FakeReply updateTask(const QString& idText, const testing_support::RecordedRequest& request,
                                          const Caller& caller, const QList<User>& users);
    testing_support::FakeReply statuses(const testing_support::RecordedRequest& request) const;
    testing_support::FakeReply summary(const Caller& caller) const;

    common::Json projectJson(const Project& project, const QList<User>& users) const;
    common::Json taskJson(const Task& task, const QList<User>& users) const;
    common::Json statusJson(const Status& status) const;
    const Status* status(qint64 id) const;
    const Project* project(qint64 id, const Caller& caller) const;
    bool isDone(const Task& task) const;
    Task& addTask(qint64 projectId, QString subject, qint64 statusId, QString priority, QList<qint64> assignees,
                  std::optional<int> dueInDays);

    QString m_webBase;
    QDate m_today = QDate::currentDate();
    QList<Status> m_statuses;
    QList<Project> m_projects;
    QList<Task> m_tasks;
};

}  // namespace standin
