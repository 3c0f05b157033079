#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "common/json.h"
#include "standin/standin_services.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's call history on the chat service ("chat/api/calls/"): the
// calls of the caller's organisation that the caller took part in, newest
// first, in pages of 20 whose "next" carries a "cursor" (and "missed=true"
// when the list is filtered to the caller's missed calls). Each call tells
// the caller's own state and seconds. StandinServices checks the bearer and
// the "chat" application token before a request gets here.
class CallService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // Calls of the first two users of `organizationId` in their direct
    // conversation `directId`: outgoing, incoming, missed (audio and video),
    // declined and unanswered ones over the days before `now`; and a live
    // huddle of both in the group conversation `groupId`.
    void addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now, const QString& directId,
                       const QString& groupId);

    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller, const QList<User>& users) const;

private:
    struct Participant {
        qint64 userId = 0;
        QString state;  // "joined", "left", "missed", "declined", "ringing", "busy"
        qint64 seconds = 0;
        std::optional<QDateTime> joinedAt;
        std::optional<QDateTime> leftAt;
    };
    struct Call {
        QString id;
        qint64 organizationId = 0;
        QString conversationId;
        QString mode;    // "ring" or "huddle"
        QString status;  // "ringing", "active", "ended", "missed", "declined"
        qint64 startedBy = 0;
        bool video = false;
        QDateTime created;
        std::optional<QDateTime> answered;
        std::optional<QDateTime> ended;
        QList<Participant> participants;
    };

    testing_support::FakeReply history(const testing_support::RecordedRequest& request, const Caller& caller,
                                       const QList<User>& users) const;
    common::Json callJson(const Call& call, qint64 viewer, const QList<User>& users) const;

    QList<Call> m_calls;  // newest first
};

}  // namespace standin
