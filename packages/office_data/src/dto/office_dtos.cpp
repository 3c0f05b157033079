/*
 * Reads the office service's JSON into typed records and lists the fields of those records for the
 * shared macros that write them back. A fromJson first checks that the value is an object, then
 * reads it key by key; nested records go through their own fromJson, so an office detail pulls in
 * floors and those pull in rooms. The fieldsOf templates pair a C++ member with its wire key. A
 * field is therefore named in two places here, and both must change together.
 */
#include "office_data/dto/office_dtos.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace office_data {

using common::Json;
namespace json = common::json;

namespace office_dtos_parts {

// Reads one value of a string map. A number, a null or an object throws TypeError with the field
// name in the message; the check comes before get_ref, which would otherwise raise the JSON
// library's own error.
QString textValue(const Json& value, const char* what) {
    if (!value.is_string()) throw common::TypeError(std::string("a value of \"") + what + "\" is not a text");
    return common::toQString(value.get_ref<const std::string&>());
}

}  // namespace office_dtos_parts

// Takes the trimmed display name if anything is left of it, else joins first and last name. With
// display name "  ", first name "Ann" and no last name, the join gives "Ann " and the final trim
// leaves "Ann". With all three missing the result is empty, and toEntity and LobbyMapper::person
// put "Someone" in its place.
QString OfficeUserApiDto::name() const {
    const QString display = displayName.value_or(QString()).trimmed();
    if (!display.isEmpty()) return display;
    return (firstName.value_or(QString()) + u' ' + lastName.value_or(QString())).trimmed();
}

// As in the other readers here, the values in the braces fill the members by position, so they
// must follow the order of the struct's declaration. Swapping two of the same type still compiles
// and mixes up the data.
OfficePhotoApiDto OfficePhotoApiDto::fromJson(const Json& j) {
    json::expectObject(j, "photo");
    return {json::optString(j, "url")};
}

// The sso_id is optional here, unlike in members and occupants. A user without one can still give
// a name, and the callers decide what the gap means: toEntity leaves the knocker out, loadLobby
// keeps an empty own id.
OfficeUserApiDto OfficeUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "user");
    return {json::optString(j, "sso_id"), json::optString(j, "first_name"), json::optString(j, "last_name"),
            json::optString(j, "display_name"), json::optRecord<OfficePhotoApiDto>(j, "photo")};
}

OfficeMeApiDto OfficeMeApiDto::fromJson(const Json& j) {
    json::expectObject(j, "me");
    return {json::optRecord<OfficeUserApiDto>(j, "user")};
}

// The id is the one required value. A missing is_main counts as false and a missing position as 0
// when the repository picks and sorts the offices.
OfficeApiDto OfficeApiDto::fromJson(const Json& j) {
    json::expectObject(j, "office");
    return {json::requireString(j, "id"), json::optString(j, "name"), json::optBool(j, "is_main"),
            json::optInt(j, "position")};
}

OfficeListApiDto OfficeListApiDto::fromJson(const Json& j) {
    json::expectObject(j, "office list");
    return {json::optRecordList<OfficeApiDto>(j, "results")};
}

// Private offices and shared rooms use the same record, so all but the id may be absent.
// LobbyMapper fills the gaps: a missing position sorts as 0, and a missing capacity becomes 24 for
// a stage and 6 for the other shared rooms.
OfficeRoomApiDto OfficeRoomApiDto::fromJson(const Json& j) {
    json::expectObject(j, "room");
    return {json::requireString(j, "id"),       json::optString(j, "name"),      json::optString(j, "room_type"),
            json::optString(j, "owner_sso_id"), json::optString(j, "door_mode"), json::optInt(j, "capacity"),
            json::optInt(j, "position"),        json::optInt(j, "layout_cols"),  json::optInt(j, "layout_rows")};
}

OfficeFloorApiDto OfficeFloorApiDto::fromJson(const Json& j) {
    json::expectObject(j, "floor");
    return {json::requireString(j, "id"), json::optString(j, "name"), json::optBool(j, "is_default"),
            json::optInt(j, "position"), json::optRecordList<OfficeRoomApiDto>(j, "rooms")};
}

OfficeDetailApiDto OfficeDetailApiDto::fromJson(const Json& j) {
    json::expectObject(j, "office detail");
    return {json::requireString(j, "id"), json::optString(j, "name"),
            json::optRecordList<OfficeFloorApiDto>(j, "floors")};
}

OfficeStatusApiDto OfficeStatusApiDto::fromJson(const Json& j) {
    json::expectObject(j, "status");
    return {json::optString(j, "text"), json::optString(j, "emoji")};
}

// The sso_id is required because LobbyMapper indexes members by it. The level and online values
// overlap: a level the mapper knows wins, and online decides otherwise.
OfficeMemberApiDto OfficeMemberApiDto::fromJson(const Json& j) {
    json::expectObject(j, "member");
    return {json::requireString(j, "sso_id"), json::optRecord<OfficeUserApiDto>(j, "user"),
            json::optBool(j, "online"),       json::optString(j, "level"),
            json::optBool(j, "dnd"),          json::optRecord<OfficeStatusApiDto>(j, "status")};
}

OfficeOccupantApiDto OfficeOccupantApiDto::fromJson(const Json& j) {
    json::expectObject(j, "occupant");
    return {json::requireString(j, "sso_id"), json::optBool(j, "in_call")};
}

// The hand_raised_at value stays a text; the mapper asks whether it is there, not what time it
// holds.
OfficeStageListenerApiDto OfficeStageListenerApiDto::fromJson(const Json& j) {
    json::expectObject(j, "stage listener");
    return {json::requireString(j, "sso_id"), json::optString(j, "hand_raised_at")};
}

OfficeStageApiDto OfficeStageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "stage");
    return {json::optStringList(j, "speakers"), json::optRecordList<OfficeStageListenerApiDto>(j, "listeners")};
}

// The occupancy, stages and call_started_at objects are maps keyed by room id, so each gets a
// reader for its values. An occupancy value is itself a list, hence recordList on v instead of a
// lookup by key. Start times stay texts here and are parsed by the mapper, so a malformed date
// does not make the whole presence unreadable.
OfficePresenceApiDto OfficePresenceApiDto::fromJson(const Json& j) {
    json::expectObject(j, "presence");
    return {json::optRecordList<OfficeMemberApiDto>(j, "members"),
            WireMap<QList<OfficeOccupantApiDto>>::read(
                j, "occupancy", [](const Json& v) { return json::recordList<OfficeOccupantApiDto>(v, "occupancy"); }),
            WireMap<OfficeStageApiDto>::read(j, "stages", [](const Json& v) { return OfficeStageApiDto::fromJson(v); }),
            WireMap<QString>::read(j, "call_started_at",
                                   [](const Json& v) { return office_dtos_parts::textValue(v, "call_started_at"); })};
}

// Both ids are required, because admitting, declining or cancelling a knock needs the pair.
// parseKnockEvent uses this reader too, for knocks that arrive as events.
OfficeKnockApiDto OfficeKnockApiDto::fromJson(const Json& j) {
    json::expectObject(j, "knock");
    return {json::requireString(j, "id"), json::requireString(j, "room_id"),
            json::optRecord<OfficeUserApiDto>(j, "knocker"), json::optString(j, "state"),
            json::optString(j, "direction")};
}

OfficeKnockListApiDto OfficeKnockListApiDto::fromJson(const Json& j) {
    json::expectObject(j, "knock list");
    return {json::optRecordList<OfficeKnockApiDto>(j, "results")};
}

// Out is a visitor that receives the member's name, its wire key and its value. The key must equal
// the one fromJson reads, or a written record would not read back the same. A field left out here
// is missing from everything the macros below derive from these lists.
template <class Out>
void fieldsOf(const OfficePhotoApiDto& r, Out& out) {
    out.field("url", "url", r.url);
}

template <class Out>
void fieldsOf(const OfficeUserApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("displayName", "display_name", r.displayName);
    out.field("photo", "photo", r.photo);
}

template <class Out>
void fieldsOf(const OfficeMeApiDto& r, Out& out) {
    out.field("user", "user", r.user);
}

template <class Out>
void fieldsOf(const OfficeApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("isMain", "is_main", r.isMain);
    out.field("position", "position", r.position);
}

template <class Out>
void fieldsOf(const OfficeListApiDto& r, Out& out) {
    out.field("results", "results", r.results);
}

template <class Out>
void fieldsOf(const OfficeRoomApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("roomType", "room_type", r.roomType);
    out.field("ownerSsoId", "owner_sso_id", r.ownerSsoId);
    out.field("doorMode", "door_mode", r.doorMode);
    out.field("capacity", "capacity", r.capacity);
    out.field("position", "position", r.position);
    out.field("layoutCols", "layout_cols", r.layoutCols);
    out.field("layoutRows", "layout_rows", r.layoutRows);
}

template <class Out>
void fieldsOf(const OfficeFloorApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("isDefault", "is_default", r.isDefault);
    out.field("position", "position", r.position);
    out.field("rooms", "rooms", r.rooms);
}

template <class Out>
void fieldsOf(const OfficeDetailApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("floors", "floors", r.floors);
}

template <class Out>
void fieldsOf(const OfficeStatusApiDto& r, Out& out) {
    out.field("text", "text", r.text);
    out.field("emoji", "emoji", r.emoji);
}

template <class Out>
void fieldsOf(const OfficeMemberApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("user", "user", r.user);
    out.field("online", "online", r.online);
    out.field("level", "level", r.level);
    out.field("dnd", "dnd", r.dnd);
    out.field("status", "status", r.status);
}

template <class Out>
void fieldsOf(const OfficeOccupantApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("inCall", "in_call", r.inCall);
}

template <class Out>
void fieldsOf(const OfficeStageListenerApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("handRaisedAt", "hand_raised_at", r.handRaisedAt);
}

template <class Out>
void fieldsOf(const OfficeStageApiDto& r, Out& out) {
    out.field("speakers", "speakers", r.speakers);
    out.field("listeners", "listeners", r.listeners);
}

template <class Out>
void fieldsOf(const OfficePresenceApiDto& r, Out& out) {
    out.field("members", "members", r.members);
    out.field("occupancy", "occupancy", r.occupancy);
    out.field("stages", "stages", r.stages);
    out.field("callStartedAt", "call_started_at", r.callStartedAt);
}

template <class Out>
void fieldsOf(const OfficeKnockApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("roomId", "room_id", r.roomId);
    out.field("knocker", "knocker", r.knocker);
    out.field("state", "state", r.state);
    out.field("direction", "direction", r.direction);
}

template <class Out>
void fieldsOf(const OfficeKnockListApiDto& r, Out& out) {
    out.field("results", "results", r.results);
}

// Writers, text forms and hashes, from the field lists above.
#define OFFICE_WIRE_RECORD(Record) \
    RECORD_JSON_WRITER(Record)     \
    RECORD_TEXT_AND_HASH(Record)

// A new record needs its fieldsOf and a line here. That holds for nested records too, since the
// outer one hands them over whole as field values.
OFFICE_WIRE_RECORD(OfficePhotoApiDto)
OFFICE_WIRE_RECORD(OfficeUserApiDto)
OFFICE_WIRE_RECORD(OfficeMeApiDto)
OFFICE_WIRE_RECORD(OfficeApiDto)
OFFICE_WIRE_RECORD(OfficeListApiDto)
OFFICE_WIRE_RECORD(OfficeRoomApiDto)
OFFICE_WIRE_RECORD(OfficeFloorApiDto)
OFFICE_WIRE_RECORD(OfficeDetailApiDto)
OFFICE_WIRE_RECORD(OfficeStatusApiDto)
OFFICE_WIRE_RECORD(OfficeMemberApiDto)
OFFICE_WIRE_RECORD(OfficeOccupantApiDto)
OFFICE_WIRE_RECORD(OfficeStageListenerApiDto)
OFFICE_WIRE_RECORD(OfficeStageApiDto)
OFFICE_WIRE_RECORD(OfficePresenceApiDto)
OFFICE_WIRE_RECORD(OfficeKnockApiDto)
OFFICE_WIRE_RECORD(OfficeKnockListApiDto)

}  // namespace office_data
