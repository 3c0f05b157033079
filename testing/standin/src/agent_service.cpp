#include "standin/agent_service.h"

#include <QUrl>
#include <QUuid>

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

Json text(const QString& s) { return s.toStdString(); }
// Writes an empty string as JSON null, so a client sees an absent value and not an empty one.
Json textOrNull(const QString& s) { return s.isEmpty() ? Json(nullptr) : text(s); }

FakeReply fail(int status, const char* detail) { return FakeReply::json(status, Json{{"detail", detail}}); }

// The one segment between `prefix` and `suffix` of `path`, decoded; empty
// when the path has another shape.
QString segmentOf(const QString& path, const QString& prefix, const QString& suffix) {
    // The size test stops the prefix and suffix from sharing a slash. "api/agents/" starts with
    // the 11-character prefix and also ends with "/", but 11 is not more than 11 + 1, so it yields
    // no segment.
    if (!path.startsWith(prefix) || !path.endsWith(suffix) || path.size() <= prefix.size() + suffix.size()) return {};
    const QString segment = path.mid(prefix.size(), path.size() - prefix.size() - suffix.size());
    // The slash is looked for before decoding, so "a/b" is refused as two segments while "a%2Fb"
    // passes and decodes to "a/b".
    return segment.contains(u'/') ? QString() : QUrl::fromPercentEncoding(segment.toUtf8());
}

}  // namespace

AgentService::AgentService(QString voiceBase) : m_voiceBase(std::move(voiceBase)) {}

// Providers and pauses are assigned whole, so a second call replaces them, and the pauses then
// belong to the last organization given.
void AgentService::addSampleData(qint64 organizationId, const QString& pausedBySsoId) {
    addAgent({kFirstAgentId, organizationId, QStringLiteral("Aria"),
              QStringLiteral("Answers questions about deals and tasks, by text or by voice"),
              QStringLiteral("You are Aria, the workspace assistant of Northwind Studio. Keep answers short."),
              QStringLiteral("northlight-large"), QStringLiteral("crm"), 4, true, QStringLiteral("voice")});
    // This agent has voice switched off, so asking for a voice session with it gives the 400
    // answer of voiceSession().
    addAgent({kSecondAgentId, organizationId, QStringLiteral("Ledger"),
              QStringLiteral("Drafts offers and checks invoices"),
              QStringLiteral("You are Ledger. Never send an offer without the user's approval."),
              QStringLiteral("fjord-medium"), QStringLiteral("crm"), 2, false, QStringLiteral("assistant")});
    m_providers = {
        {QStringLiteral("northlight"),
         QStringLiteral("Northlight AI"),
         false,
         true,
         {{QStringLiteral("northlight-large"), QStringLiteral("Northlight Large")},
          {QStringLiteral("northlight-mini"), QStringLiteral("Northlight Mini")}}},
        {QStringLiteral("fjord"),
         QStringLiteral("Fjord Models"),
         true,
         false,
         {{QStringLiteral("fjord-medium"), QStringLiteral("Fjord Medium")}}},
    };
    // The first entry leaves its texts and date empty, which cardPause() writes as null; the
    // second fills them all, with a pause time three hours before the call.
    m_pauses = {
        {101, organizationId, true, false, {}, {}, {}, {}},
        {102, organizationId, true, true, QStringLiteral("manual"), pausedBySsoId,
         QStringLiteral("Handling this client myself this week"), QDateTime::currentDateTimeUtc().addSecs(-3 * 3600)},
    };
}

// Exact paths are tried before the patterns, and that order matters: "api/agents/default/" also
// fits the agent pattern and would be looked up as an agent with the id "default". A known path
// with the wrong method ends in the general 404, not in a 405.
FakeReply AgentService::handle(const QString& path, const RecordedRequest& request, const Caller& caller) {
    const QByteArray& m = request.method;
    if (m == "GET" && path == QLatin1String("api/agents/")) {
        Json list = Json::array();
        for (const Agent& a : m_agents)
            if (a.organizationId == caller.organizationId) list.push_back(agentJson(a));
        return FakeReply::json(200, list);
    }
    if (m == "GET" && path == QLatin1String("api/agents/default/")) {
        // The default is simply the first agent of the caller's organization in list order, so the
        // order of adding decides it.
        for (const Agent& a : m_agents) {
            if (a.organizationId != caller.organizationId) continue;
            return FakeReply::json(200, Json{{"agent", agentJson(a)},
                                             {"source", "workspace"},
                                             {"workspace_agent_id", text(a.id)},
                                             {"personal_agent_id", nullptr}});
        }
        return fail(404, "No default agent.");
    }
    if (m == "GET" && path == QLatin1String("api/providers/")) {
        Json results = Json::array();
        for (const Provider& p : m_providers)
            results.push_back(Json{{"key", text(p.key)},
                                   {"label", text(p.label)},
                                   {"requires_key", p.requiresKey},
                                   {"default", p.isDefault}});
        return FakeReply::json(200, Json{{"results", results}});
    }
    if (m == "POST" && path == QLatin1String("api/voice/sessions/")) return voiceSession(request, caller);
    if (m == "GET" && path == QLatin1String("api/card-pause/")) return cardPause(request, caller);
    if (m == "GET") {
        // An empty key means the path is not a models path, and control goes on to the agent
        // lookup. Once a key is found the answer is settled here, with a 404 for an unknown
        // provider.
        if (const QString key = segmentOf(path, QStringLiteral("api/providers/"), QStringLiteral("/models/"));
            !key.isEmpty()) {
            for (const Provider& p : m_providers) {
                if (p.key != key) continue;
                Json results = Json::array();
                for (const auto& [id, label] : p.models)
                    results.push_back(Json{{"id", text(id)}, {"label", text(label)}});
                return FakeReply::json(200, Json{{"results", results}});
            }
            return fail(404, "Not found.");
        }
        // For any other path segmentOf() gives an empty id, which agent() never matches, so the
        // request falls through to the 404.
        if (const Agent* a = agent(segmentOf(path, QStringLiteral("api/agents/"), QStringLiteral("/")), caller))
            return FakeReply::json(200, agentJson(*a));
    }
    return fail(404, "Not found.");
}

// An agent of another organization gets the same 404 as an unknown one; only an agent the caller
// can see reaches the voice check.
FakeReply AgentService::voiceSession(const RecordedRequest& request, const Caller& caller) {
    const Agent* a = agent(RequestFields(request).text("agent_id", {}), caller);
    if (!a) return fail(404, "No such agent.");
    if (!a->voice)
        return FakeReply::json(
            400, Json{{"code", "voice_agent_required"}, {"detail", "This agent cannot be talked to by voice."}});
    // Counted only after both checks, so refused requests use up no number. The first session of
    // an agent with id "x" gets the room "agent-x-1" and the run "voice-run-1".
    ++m_sessions;
    const QString room = QStringLiteral("agent-%1-%2").arg(a->id).arg(m_sessions);
    // These two values stand when no voice rooms are set: the configured base address and a random
    // token that is not tied to the room.
    QString url = m_voiceBase;
    QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // With voice rooms set, the token and the started agent must get the same room name, or the
    // user and the agent would not meet.
    if (m_voiceRooms) {
        url = m_voiceRooms->url();
        token = m_voiceRooms->tokenFor(QStringLiteral("user-%1").arg(caller.userId), QStringLiteral("You"), room);
        m_voiceRooms->startAgent(room);
    }
    return FakeReply::json(201, Json{{"livekit_url", text(url)},
                                     {"token", text(token)},
                                     {"room", text(room)},
                                     {"run_id", text(QStringLiteral("voice-run-%1").arg(m_sessions))}});
}

FakeReply AgentService::cardPause(const RecordedRequest& request, const Caller& caller) const {
    bool ok = false;
    // A missing parameter reads as an empty string, which fails the conversion just as letters do,
    // so both lead to the 400 below.
    const qint64 opportunity = request.query.queryItemValue(QStringLiteral("opportunity_id")).toLongLong(&ok);
    if (!ok) return FakeReply::json(400, Json{{"opportunity_id", Json::array({"A whole number is required."})}});
    for (const CardPause& p : m_pauses) {
        if (p.opportunityId != opportunity || p.organizationId != caller.organizationId) continue;
        return FakeReply::json(
            200, Json{{"paused", p.paused},
                      {"source", textOrNull(p.source)},
                      {"paused_by_sso_id", textOrNull(p.pausedBySsoId)},
                      {"reason", textOrNull(p.reason)},
                      {"paused_at", p.pausedAt.isValid() ? text(p.pausedAt.toString(Qt::ISODate)) : Json(nullptr)},
                      {"has_agent", p.hasAgent}});
    }
    // An unknown opportunity, or one of another organization, is not an error: it counts as not
    // paused and without an agent, and the other fields are left out.
    return FakeReply::json(200, Json{{"paused", false}, {"has_agent", false}});
}

std::optional<QString> AgentService::agentName(const QString& id, qint64 organizationId) const {
    // The user id 0 is a filler, since agent() reads only the organization of the caller.
    const Agent* a = agent(id, {0, organizationId});
    return a ? std::optional<QString>(a->name) : std::nullopt;
}

// The result points into m_agents, so use it before that list changes. An empty id matches
// nothing, which lets callers pass on a failed path or field lookup unchecked.
const AgentService::Agent* AgentService::agent(const QString& id, const Caller& caller) const {
    for (const Agent& a : m_agents)
        if (!id.isEmpty() && a.id == id && a.organizationId == caller.organizationId) return &a;
    return nullptr;
}

// The one voice flag of the agent feeds both "enabled" and "input_enabled".
Json AgentService::agentJson(const Agent& a) const {
    return Json{{"id", text(a.id)},
                {"name", text(a.name)},
                {"description", textOrNull(a.description)},
                {"system_prompt", textOrNull(a.systemPrompt)},
                {"avatar_url", nullptr},
                {"model", text(a.model)},
                {"application", textOrNull(a.application)},
                {"skill_count", a.skillCount},
                {"settings", {{"voice", {{"enabled", a.voice}, {"autoplay", false}, {"input_enabled", a.voice}}}}},
                {"kind", textOrNull(a.kind)}};
}

}  // namespace standin
