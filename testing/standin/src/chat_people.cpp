/*
 * Describes people, their presence and their status as JSON, and answers the requests about the
 * caller's own settings and the organization's user list. The state is a set of maps keyed by SSO
 * id. me() writes to them first, then reads the result back through presenceJson() or statusJson()
 * and hands it to tellContacts, so contacts hear what was really stored. The user list works on
 * the users passed in and touches none of these maps.
 */
#include "standin/chat_people.h"

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace chat_wire;

void ChatPeople::addGuest(const QString& ssoId, const QString& firstName, const QString& lastName) {
    // senderJson() reads this list by position: first name, then last name.
    m_guests.insert(ssoId, {firstName, lastName});
}

void ChatPeople::setStatus(const QString& ssoId, const QString& text, const QString& emoji) {
    m_statuses[ssoId] = {text, emoji, std::nullopt};
}

// Tries the agent, then the users, then the added guests, so a user hides a guest with the same
// id. An id found nowhere gets just the id and is_active false, without a name. A guest Ana Li
// gets an email that begins with "ana.li".
Json ChatPeople::senderJson(const QString& ssoId, const QList<User>& users) const {
    if (ssoId == kChatAgentId)
        return Json{{"sso_id", text(kChatAgentId)},
                    {"email", nullptr},
                    {"first_name", "Quorvel"},
                    {"last_name", "Assistant"},
                    {"display_name", text(kChatAgentName)},
                    {"is_active", true},
                    {"photo", nullptr}};
    const User* u = userBySsoId(ssoId, users);
    if (!u && m_guests.contains(ssoId)) {
        const QStringList name = m_guests.value(ssoId);
        return Json{{"sso_id", text(ssoId)},
                    {"email", text(name.join(u'.').toLower() + QStringLiteral("@guests.quorvel.test"))},
                    {"first_name", text(name.value(0))},
                    {"last_name", text(name.value(1))},
                    {"display_name", text(name.join(u' '))},
                    {"is_active", true},
                    {"photo", nullptr}};
    }
    if (!u) return Json{{"sso_id", text(ssoId)}, {"is_active", false}};
    return Json{{"sso_id", text(u->ssoId)},
                {"email", text(u->email)},
                {"first_name", text(u->firstName)},
                {"last_name", text(u->lastName)},
                {"display_name", text(fullName(*u))},
                {"is_active", true},
                {"photo", nullptr}};
}

Json ChatPeople::presenceJson(const QString& ssoId) const {
    // The stored state gives three cases: "active" is online, no entry is "offline", and anything
    // else, which me() limits to "away", is "idle" and not online.
    const QString state = m_activityState.value(ssoId);
    const bool online = state == QLatin1String("active");
    const QString level = online            ? QStringLiteral("active")
                          : state.isEmpty() ? QStringLiteral("offline")
                                            : QStringLiteral("idle");
    return Json{{"online", online},
                {"level", text(level)},
                {"in_call", false},
                {"version", m_presenceVersions.value(ssoId)},
                {"last_seen_at", m_lastActive.contains(ssoId) ? iso(m_lastActive.value(ssoId)) : Json(nullptr)}};
}

Json ChatPeople::statusJson(const QString& ssoId) const {
    const auto it = m_statuses.find(ssoId);
    if (it == m_statuses.end()) return nullptr;
    return Json{{"text", text(it->text)}, {"emoji", text(it->emoji)}, {"expires_at", isoOrNull(it->expiresAt)}};
}

FakeReply ChatPeople::me(const QString& what, const RecordedRequest& request, const RequestFields& body,
                         const ChatCaller& caller, const TellContacts& tellContacts) {
    const QByteArray& m = request.method;
    if (what == QLatin1String("activity") && m == "POST") {
        const QString state = body.text("state", {});
        // A missing client_id is reported under "state" as well.
        if (body.text("client_id", {}).isEmpty() ||
            (state != QLatin1String("active") && state != QLatin1String("away")))
            return fieldError("state", "A client id and the state \"active\" or \"away\" are required.");
        // State, time and version are written before presenceJson() reads them back. The version
        // starts from 1 and rises by one with each accepted post, even when the state is
        // unchanged.
        m_activityState[caller.ssoId] = state;
        m_lastActive[caller.ssoId] = QDateTime::currentDateTimeUtc();
        ++m_presenceVersions[caller.ssoId];
        Json data = presenceJson(caller.ssoId);
        data["sso_id"] = text(caller.ssoId);
        tellContacts("presence.changed", data);
        return FakeReply::empty(204);
    }
    if (what == QLatin1String("preferences")) {
        if (m == "PATCH") {
            // The key must be there, since "" is a valid choice and a missing text cannot stand
            // for it. A GET with nothing stored gives "" too.
            const auto notes = body.text("auto_notes");
            if (!notes || !QStringList{"", "meetings", "all"}.contains(*notes))
                return fieldError("auto_notes", "Must be \"\", \"meetings\" or \"all\".");
            m_autoNotes[caller.ssoId] = *notes;
        } else if (m != "GET") {
            return notFound();
        }
        return FakeReply::json(200, Json{{"auto_notes", text(m_autoNotes.value(caller.ssoId))}});
    }
    if (what == QLatin1String("status")) {
        if (m == "PUT") {
            if (!body.text("text") || !body.text("emoji"))
                return fieldError("text", "A text and an emoji are required; either may be empty.");
            Status status{*body.text("text"), *body.text("emoji"), {}};
            // No expires_at means no end. One that timeOf() cannot read is refused before
            // m_statuses is touched, so the old status stays.
            if (const auto expires = body.text("expires_at")) {
                status.expiresAt = timeOf(*expires);
                if (!status.expiresAt) return fieldError("expires_at", "A date-time is required.");
            }
            m_statuses[caller.ssoId] = status;
        } else if (m == "DELETE") {
            m_statuses.remove(caller.ssoId);
        } else if (m != "GET") {
            return notFound();
        }
        // Read after the change: contacts get the new status from a PUT and null from a DELETE. A
        // GET tells nobody.
        const Json status = statusJson(caller.ssoId);
        if (m != "GET") tellContacts("user.status", Json{{"sso_id", text(caller.ssoId)}, {"status", status}});
        // DELETE has to leave here, because its null status would run into the 404 below.
        if (m == "DELETE") return FakeReply::empty(204);
        // Without a status there is nothing to read.
        if (status.is_null()) return notFound();
        return FakeReply::json(200, Json{{"status", status}});
    }
    return notFound();
}

// No value means that the call is not this route or carries no organization, which leaves it open
// to other handlers. call.user must be set when the call matches.
std::optional<FakeReply> ChatPeople::organizationUsers(const ServiceCall& call) const {
    if (call.request.method != "GET" || call.path != QLatin1String("users/") || call.organizationId == 0)
        return std::nullopt;
    return organizationUsers(call.request, {call.user->id, call.user->ssoId, call.organizationId}, call.users);
}

FakeReply ChatPeople::organizationUsers(const RecordedRequest& request, const ChatCaller& caller,
                                        const QList<User>& users) const {
    // The organization parameter may be left out; if given, it must be the caller's own id written
    // as text.
    const QString organization = RequestFields::query(request, "organization");
    if (!organization.isEmpty() && organization != QString::number(caller.organizationId))
        return fail(403, "You do not belong to this organization.");
    // A blank search is trimmed to nothing and so keeps everybody in the organization.
    const QString search = RequestFields::query(request, "search").trimmed();
    QList<Json> items;
    for (const User& u : users) {
        if (!u.organizations.contains(caller.organizationId)) continue;
        if (!search.isEmpty() && !fullName(u).contains(search, Qt::CaseInsensitive) &&
            !u.email.contains(search, Qt::CaseInsensitive))
            continue;
        items << Json{{"id", u.id},
                      {"last_login", nullptr},
                      {"is_active", u.active},
                      {"date_joined", "2024-01-15T09:00:00.000Z"},
                      {"first_name", text(u.firstName)},
                      {"last_name", text(u.lastName)},
                      {"email", text(u.email)},
                      {"phone", u.phone.isEmpty() ? Json(nullptr) : text(u.phone)},
                      {"position", text(u.position)},
                      {"sso_id", u.ssoId.isEmpty() ? Json(nullptr) : text(u.ssoId)},
                      {"language", "en"},
                      {"archived", u.archived},
                      {"photo", nullptr},
                      {"about_me", nullptr},
                      {"linkedin_url", nullptr},
                      {"birth_date", nullptr},
                      {"settings", Json::object()}};
    }
    bool ok = true;
    const QString pageText = RequestFields::query(request, "page");
    const qint64 page = pageText.isEmpty() ? 1 : pageText.toLongLong(&ok);
    // A missing page means 1, and text that is no number clears ok. With a page size of 2 and five
    // users, page 2 starts at item 2 and names 3 as next, page 3 starts at item 4 and holds the
    // last one, and page 4 starts at 6 and is a 404. Page 1 is valid even with no users.
    const qsizetype first = (page - 1) * m_userPageSize;
    if (!ok || page < 1 || (page > 1 && first >= items.size())) return fail(404, "Invalid page.");
    Json results = Json::array();
    for (qsizetype i = first; i < std::min<qsizetype>(items.size(), first + m_userPageSize); ++i)
        results.push_back(items[i]);
    // count is the number of matches on all pages together, while next and previous are page
    // numbers or null.
    return FakeReply::json(200, Json{{"count", items.size()},
                                     {"next", first + m_userPageSize < items.size() ? Json(page + 1) : Json(nullptr)},
                                     {"previous", page > 1 ? Json(page - 1) : Json(nullptr)},
                                     {"results", results}});
}

}  // namespace standin
