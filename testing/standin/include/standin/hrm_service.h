#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "common/json.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's HR service (the paths under "hrm/"): recruiting tasks in
// pages of 10 with every filter of the task list, new tasks, candidates in
// the irregular shapes the real service answers with (ids as numbers and
// texts, photo objects, hiring-flow stages out of order, "signed_url" and
// "file" documents), moving an application on to its next stage or refusing
// it, and the four option lists. HR people are the stand-in's users, by their
// SSO ids. StandinServices checks the bearer and the "hrm" application token
// before a request gets here; the sample belongs to one organisation.
class HrmService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // `baseUrl` is the service's own address ("…/hrm/"); the candidates'
    // documents are served under it.
    explicit HrmService(QString baseUrl);

    // 58 tasks of `organizationId` over every status the task list knows
    // (some overdue, three of them since last week, some done, some without
    // a candidate), assigned to and written by the first two of `users`;
    // five candidates: at an early stage (with documents of each kind: a
    // signed address, a file address, none), in the middle, refused, at the
    // last stage (with 25 tasks) and one without an application. Deadlines
    // are counted from `today`.
    void addSampleData(qint64 organizationId, const QList<User>& users, QDate today);

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller, const QList<User>& users);
    // The candidates' sample documents, which need no credentials; none for
    // any other path.
    std::optional<testing_support::FakeReply> open(const QString& path,
                                                   const testing_support::RecordedRequest& request) const;

private:
    struct Option {
        qint64 id = 0;
        QString name;
        QString color;  // empty for none
    };
    struct Task {
        qint64 id = 0;
        QString title;
        QString description;
        QString comment;
        qint64 typeId = 0;
        QString status;
        QString ownerId;      // SSO id
        QString createdById;  // SSO id
        std::optional<qint64> candidateId;
        std::optional<qint64> priorityId;
        std::optional<QDateTime> deadline;
        std::optional<QDateTime> completedAt;
        bool remind = false;
        QDateTime created;
        QDateTime modified;
    };
    struct Candidate {
        qint64 id = 0;
        QString name;
        // The answer as the service words it; its application is changed in
        // place by advance and refuse.
        common::Json body;
    };

    testing_support::FakeReply tasks(const testing_support::RecordedRequest& request, const QList<User>& users) const;
    testing_support::FakeReply createTask(const testing_support::RecordedRequest& request, const Caller& caller,
                                          const QList<User>& users);
    testing_support::FakeReply candidate(const QString& idText) const;
    testing_support::FakeReply advance(const QString& idText);
    testing_support::FakeReply refuse(const QString& idText, const testing_support::RecordedRequest& request);
    testing_support::FakeReply options(const QList<common::Json>& entries,
                                       const testing_support::RecordedRequest& request) const;

    common::Json taskJson(const Task& task, const QList<User>& users) const;
    common::Json personJson(const QString& ssoId, const QList<User>& users) const;
    QList<common::Json> peopleOptions(const QList<User>& users) const;
    static QList<common::Json> optionsOf(const QList<Option>& options);
    const Option* option(const QList<Option>& options, qint64 id) const;
    const Candidate* candidateById(qint64 id) const;
    // The candidate whose latest application has this id.
    Candidate* candidateOfApplication(qint64 applicationId);
    bool isDone(const Task& task) const;

    QString m_baseUrl;
    QString m_fileToken;  // the signature of the documents' signed addresses
    qint64 m_organizationId = 0;
    QList<Option> m_types;
    QList<Option> m_priorities;
    QList<Option> m_reasons;
    QList<Task> m_tasks;
    QList<Candidate> m_candidates;
    qint64 m_nextTaskId = 1;
};

}  // namespace standin
