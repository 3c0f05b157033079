/*
 * Converts the call service's JSON to DTOs and back. Each fromJson checks for an object and then
 * reads its fields: optional ones may be missing, while a missing required one throws and aborts
 * the read of the enclosing records too. Nested records and lists go through the same fromJson
 * functions, so one bad participant fails its whole call. In the other direction written() turns
 * none into null, so toJson emits its keys even when the values are absent.
 */
#include "call_data/dto/call_dtos.h"

#include "conversation_data/models/chat_mapping.h"

namespace call_data {

using common::Json;
namespace json = common::json;

namespace {

// The nested record under `key`; none for missing or null.
template <class Dto>
std::optional<Dto> nested(const Json& object, const char* key) {
    const Json& value = json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return Dto::fromJson(value);
}

// The list of records under `key`; none for missing or null. Anything but a
// list, or an item that does not read, fails.
template <class Dto>
std::optional<QList<Dto>> nestedList(const Json& object, const char* key) {
    // A present but empty list stays distinct from a missing one: [] gives an empty QList, null
    // gives none.
    const Json& value = json::at(object, key);
    if (value.is_null()) return std::nullopt;
    // A text such as "waiting": "g1" throws here instead of passing as no list, and the message
    // names the key.
    if (!value.is_array()) throw common::TypeError(std::string("type error: \"") + key + "\" should be a list");
    QList<Dto> out;
    out.reserve(qsizetype(value.size()));
    // No item is skipped: if the second of three fails to read, the exception leaves this function
    // and the first is discarded too.
    for (const Json& item : value) out.append(Dto::fromJson(item));
    return out;
}

// Writes one optional value, with none as JSON null. Lists take the overload below, which overload
// resolution prefers because it is more specialised.
template <class T>
Json written(const std::optional<T>& value) {
    if (!value) return nullptr;
    // Decided at compile time by whether T has a toJson(): a CallUserApiDto writes itself, while a
    // flag, number or text needs a Json conversion for its type.
    if constexpr (requires { value->toJson(); }) {
        return value->toJson();
    } else {
        return Json(*value);
    }
}

template <class Dto>
Json written(const std::optional<QList<Dto>>& values) {
    // None and empty differ in the output as well: none gives null, an empty list gives [].
    if (!values) return nullptr;
    Json out = Json::array();
    for (const Dto& value : *values) {
        // The same choice for the items: participants write themselves, the plain texts of "busy"
        // are pushed as they are.
        if constexpr (requires { value.toJson(); }) {
            out.push_back(value.toJson());
        } else {
            out.push_back(value);
        }
    }
    return out;
}

}  // namespace

CallUserApiDto CallUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "call user");
    // Filled by position, so the values must follow the order in which the header declares the
    // fields. The four names share a type, so swapping two would still compile.
    return {json::optString(j, "sso_id"), json::optString(j, "first_name"), json::optString(j, "last_name"),
            json::optString(j, "display_name"), conversation_data::photoUrlFromJson(json::at(j, "photo"))};
}

// The photo goes out as the stored value under "photo", whatever shape photoUrlFromJson took it
// from, so reading and writing a user may not reproduce the input exactly.
Json CallUserApiDto::toJson() const {
    return Json{{"sso_id", written(ssoId)},
                {"first_name", written(firstName)},
                {"last_name", written(lastName)},
                {"display_name", written(displayName)},
                {"photo", written(photoUrl)}};
}

CallParticipantApiDto CallParticipantApiDto::fromJson(const Json& j) {
    json::expectObject(j, "call participant");
    // A participant without "user" still reads here; the mapping to entities leaves it out later.
    return {nested<CallUserApiDto>(j, "user"), json::optString(j, "state"), json::optString(j, "joined_at"),
            json::optString(j, "left_at")};
}

Json CallParticipantApiDto::toJson() const {
    return Json{{"user", written(user)},
                {"state", written(state)},
                {"joined_at", written(joinedAt)},
                {"left_at", written(leftAt)}};
}

CallMeetingApiDto CallMeetingApiDto::fromJson(const Json& j) {
    json::expectObject(j, "call meeting");
    // A meeting object without an id fails the whole call, whereas a missing "meeting" does not.
    return {json::requireString(j, "id")};
}

Json CallMeetingApiDto::toJson() const { return Json{{"id", id}}; }

CallApiDto CallApiDto::fromJson(const Json& j) {
    json::expectObject(j, "call");
    CallApiDto dto;
    // The only required field of a call: {"id": "c1"} reads, {"status": "active"} throws.
    dto.id = json::requireString(j, "id");
    dto.conversationId = json::optString(j, "conversation_id");
    dto.mode = json::optString(j, "mode");
    dto.status = json::optString(j, "status");
    dto.startedBy = nested<CallUserApiDto>(j, "started_by");
    dto.startedWithVideo = json::optBool(j, "started_with_video");
    dto.participantCount = json::optInt(j, "participant_count");
    dto.createdAt = json::optString(j, "created_at");
    dto.answeredAt = json::optString(j, "answered_at");
    dto.endedAt = json::optString(j, "ended_at");
    dto.participants = nestedList<CallParticipantApiDto>(j, "participants");
    dto.myState = json::optString(j, "my_state");
    dto.mySeconds = json::optInt(j, "my_seconds");
    dto.meeting = nested<CallMeetingApiDto>(j, "meeting");
    return dto;
}

Json CallApiDto::toJson() const {
    return Json{{"id", id},
                {"conversation_id", written(conversationId)},
                {"mode", written(mode)},
                {"status", written(status)},
                {"started_by", written(startedBy)},
                {"started_with_video", written(startedWithVideo)},
                {"participant_count", written(participantCount)},
                {"created_at", written(createdAt)},
                {"answered_at", written(answeredAt)},
                {"ended_at", written(endedAt)},
                {"participants", written(participants)},
                {"my_state", written(myState)},
                {"my_seconds", written(mySeconds)},
                {"meeting", written(meeting)}};
}

CallsPageApiDto CallsPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "calls page");
    // A page without "results" reads as having no list instead of failing, but one unreadable call
    // in the list fails the page.
    return {json::optString(j, "next"), nestedList<CallApiDto>(j, "results")};
}

Json CallsPageApiDto::toJson() const { return Json{{"next", written(next)}, {"results", written(results)}}; }

CallLiveKitApiDto CallLiveKitApiDto::fromJson(const Json& j) {
    json::expectObject(j, "livekit");
    // All three are required: a record with "url" and "token" but no "e2ee_key" throws, so a
    // half-filled session is not returned.
    return {json::requireString(j, "url"), json::requireString(j, "token"), json::requireString(j, "e2ee_key")};
}

Json CallLiveKitApiDto::toJson() const { return Json{{"url", url}, {"token", token}, {"e2ee_key", e2eeKey}}; }

CallSessionApiDto CallSessionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "call session");
    // Both parts must be present, unlike the records read through nested(): an answer holding just
    // "call" fails.
    return {CallApiDto::fromJson(json::requireObject(j, "call")),
            CallLiveKitApiDto::fromJson(json::requireObject(j, "livekit"))};
}

Json CallSessionApiDto::toJson() const { return Json{{"call", callDto.toJson()}, {"livekit", livekit.toJson()}}; }

CallInviteApiDto CallInviteApiDto::fromJson(const Json& j) {
    json::expectObject(j, "call invitation");
    // Just "call" is required; the lists and the conversion flag may be left out.
    return {CallApiDto::fromJson(json::requireObject(j, "call")), json::optStringList(j, "rung"),
            json::optStringList(j, "busy"), json::optStringList(j, "added"), json::optBool(j, "converted_to_group")};
}

Json CallInviteApiDto::toJson() const {
    return Json{{"call", callDto.toJson()},
                {"rung", written(rung)},
                {"busy", written(busy)},
                {"added", written(added)},
                {"converted_to_group", written(convertedToGroup)}};
}

LobbyGuestApiDto LobbyGuestApiDto::fromJson(const Json& j) {
    json::expectObject(j, "lobby guest");
    // The id is what admitting and declining refer to, so one guest without it fails the whole
    // lobby list.
    return {json::requireString(j, "id"), json::optString(j, "name"), json::optString(j, "knocked_at")};
}

Json LobbyGuestApiDto::toJson() const {
    return Json{{"id", id}, {"name", written(name)}, {"knocked_at", written(knockedAt)}};
}

MeetingLobbyApiDto MeetingLobbyApiDto::fromJson(const Json& j) {
    json::expectObject(j, "meeting lobby");
    return {nestedList<LobbyGuestApiDto>(j, "waiting")};
}

Json MeetingLobbyApiDto::toJson() const { return Json{{"waiting", written(waiting)}}; }

}  // namespace call_data
