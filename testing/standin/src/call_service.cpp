#include "standin/call_service.h"

#include <algorithm>

#include <QUrlQuery>

#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

constexpr qsizetype kPageSize = 20;

using wire::fail;
using wire::isoTime;
using wire::text;

Json userJson(const User* user) {
    if (!user) return nullptr;
    return Json{{"sso_id", text(user->ssoId)},
                {"first_name", text(user->firstName)},
                {"last_name", text(user->lastName)},
                {"display_name", text(user->firstName + u' ' + user->lastName)},
                {"photo", nullptr}};
}

const User* userById(const QList<User>& users, qint64 id) {
    for (const User& u : users)
        if (u.id == id) return &u;
    return nullptr;
}

}  // namespace

void CallService::addSampleData(qint64 organizationId, const QList<User>& users, const QDateTime& now,
                                const QString& directId, const QString& groupId) {
    QList<const User*> members;
    for (const User& u : users)
        if (u.organizations.contains(organizationId)) members << &u;
    if (members.size() < 2) return;
    const qint64 me = members[0]->id;
    const qint64 other = members[1]->id;

    // Older calls of the direct conversation, six kinds in turn, one every
    // eleven hours; the newest first.
    for (int i = 0; i < 24; ++i) {
        Call call;
        call.id = QStringLiteral("call-%1-%2").arg(organizationId).arg(100 + i);
        call.organizationId = organizationId;
        call.conversationId = directId;
        call.mode = QStringLiteral("ring");
        call.created = now.addSecs(-3600 * (2 + 11 * i));
        const qint64 seconds = 60 * (i + 1) + 17;
        const auto talked = [&](qint64 starter) {
            call.startedBy = starter;
            call.status = QStringLiteral("ended");
            call.answered = call.created.addSecs(6);
            call.ended = call.answered->addSecs(seconds);
            for (qint64 id : {me, other})
                call.participants.append({id, QStringLiteral("left"), seconds, call.answered, call.ended});
        };
        const auto unanswered = [&](qint64 starter, const QString& calleeState) {
            call.startedBy = starter;
            call.status = calleeState == QLatin1String("declined") ? calleeState : QStringLiteral("missed");
            call.ended = call.created.addSecs(30);
            const qint64 callee = starter == me ? other : me;
            call.participants.append({starter, QStringLiteral("left"), 0, call.created, call.ended});
            call.participants.append({callee, calleeState, 0, std::nullopt, std::nullopt});
        };
        switch (i % 6) {
            case 0: talked(me); break;  // outgoing
            case 1:                     // incoming, with video
                call.video = true;
                talked(other);
                break;
            case 2: unanswered(other, QStringLiteral("missed")); break;  // missed audio
            case 3:                                                      // missed video
                call.video = true;
                unanswered(other, QStringLiteral("missed"));
                break;
            case 4: unanswered(other, QStringLiteral("declined")); break;  // declined by me
            case 5: unanswered(me, QStringLiteral("missed")); break;       // nobody answered mine
        }
        m_calls.append(call);
    }

    // The live huddle of the group, newest of all.
    Call huddle;
    huddle.id = QStringLiteral("call-%1-huddle").arg(organizationId);
    huddle.organizationId = organizationId;
    huddle.conversationId = groupId;
    huddle.mode = QStringLiteral("huddle");
    huddle.status = QStringLiteral("active");
    huddle.startedBy = other;
    huddle.created = now.addSecs(-15 * 60);
    huddle.answered = huddle.created.addSecs(20);
    huddle.participants.append({other, QStringLiteral("joined"), 15 * 60, huddle.created, std::nullopt});
    huddle.participants.append({me, QStringLiteral("joined"), 14 * 60 + 40, huddle.answered, std::nullopt});
    m_calls.prepend(huddle);
}

FakeReply CallService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                              const QList<User>& users) const {
    if (path == QLatin1String("api/calls/")) {
        if (request.method != "GET") return fail(405, "Method not allowed.");
        return history(request, caller, users);
    }
    return fail(404, "The stand-in has no such call route yet.");
}

FakeReply CallService::history(const RecordedRequest& request, const Caller& caller, const QList<User>& users) const {
    const QString missedText = request.query.queryItemValue(QStringLiteral("missed"), QUrl::FullyDecoded);
    if (!missedText.isEmpty() && missedText != QLatin1String("true") && missedText != QLatin1String("false"))
        return fail(400, "\"missed\" is true or false.");
    const bool missed = missedText == QLatin1String("true");
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
    qsizetype first = 0;
    if (!cursor.isEmpty()) {
        bool ok = cursor.startsWith(u'o');
        first = ok ? cursor.mid(1).toLongLong(&ok) : 0;
        if (!ok || first < 0) return fail(400, "Invalid cursor.");
    }

    QList<Json> mine;
    for (const Call& call : m_calls) {
        if (call.organizationId != caller.organizationId) continue;
        const auto own = std::find_if(call.participants.begin(), call.participants.end(),
                                      [&](const Participant& p) { return p.userId == caller.userId; });
        if (own == call.participants.end()) continue;
        if (missed && own->state != QLatin1String("missed")) continue;
        mine.append(callJson(call, caller.userId, users));
    }

    Json results = Json::array();
    for (qsizetype i = first; i < std::min(mine.size(), first + kPageSize); ++i) results.push_back(mine[i]);
    Json next = nullptr;
    if (first + kPageSize < mine.size()) {
        QUrlQuery query;
        if (missed) query.addQueryItem(QStringLiteral("missed"), QStringLiteral("true"));
        query.addQueryItem(QStringLiteral("cursor"), QStringLiteral("o%1").arg(first + kPageSize));
        next = text(request.encodedPath + u'?' + query.toString(QUrl::FullyEncoded));
    }
    return FakeReply::json(200, Json{{"next", next}, {"previous", nullptr}, {"results", results}});
}

Json CallService::callJson(const Call& call, qint64 viewer, const QList<User>& users) const {
    Json participants = Json::array();
    std::optional<QString> myState;
    qint64 mySeconds = 0;
    for (const Participant& p : call.participants) {
        participants.push_back(Json{{"user", userJson(userById(users, p.userId))},
                                    {"state", text(p.state)},
                                    {"joined_at", isoTime(p.joinedAt)},
                                    {"left_at", isoTime(p.leftAt)}});
        if (p.userId == viewer) {
            myState = p.state;
            mySeconds = p.seconds;
        }
    }
    return Json{{"id", text(call.id)},
                {"conversation_id", text(call.conversationId)},
                {"mode", text(call.mode)},
                {"status", text(call.status)},
                {"started_by", userJson(userById(users, call.startedBy))},
                {"started_with_video", call.video},
                {"participant_count", call.participants.size()},
                {"created_at", isoTime(call.created)},
                {"answered_at", isoTime(call.answered)},
                {"ended_at", isoTime(call.ended)},
                {"participants", participants},
                {"my_state", myState ? text(*myState) : Json(nullptr)},
                {"my_seconds", mySeconds},
                {"meeting", nullptr}};
}

}  // namespace standin
