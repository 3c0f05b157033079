/*
 * Describes the fields of each office record once, in a fieldsOf overload that passes names and
 * values to a generic sink. The record_form macros at the end and the space's qHash build text
 * forms and hashes from those lists, so both follow the same field order. Equality of the lobby is
 * written by hand and has to be kept in step with its list.
 */
#include "office_domain/entities/office_lobby_entity.h"

#include <algorithm>

#include "common/record_form.h"

namespace office_domain {

// The strings are the labels printed by toString(), and the order of the calls is the order
// printed, so renaming or moving a line changes the text form.
template <class Out>
void fieldsOf(const OfficePersonEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("photo", r.photo);
    out.field("idle", r.idle);
}

template <class Out>
void fieldsOf(const OfficeRoomEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("kind", r.kind);
    out.field("capacity", r.capacity);
    out.field("present", r.present);
    out.field("liveSince", r.liveSince);
    out.field("speakerId", r.speakerId);
    out.field("raisedHandIds", r.raisedHandIds);
}

template <class Out>
void fieldsOf(const OfficeDeskEntity& r, Out& out) {
    out.field("person", r.person);
    out.field("live", r.live);
}

template <class Out>
void fieldsOf(const OfficeFloorEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("desks", r.desks);
}

template <class Out>
void fieldsOf(const OfficeEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
    out.field("status", r.status);
    out.field("mine", r.mine);
    out.field("occupant", r.occupant);
    out.field("visitor", r.visitor);
    out.field("knocker", r.knocker);
    out.field("where", r.where);
}

template <class Out>
void fieldsOf(const OfficeSpaceEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
}

// A space has no hash of its own: the lobby folds in its fields.
size_t qHash(const OfficeSpaceEntity& r, size_t seed) { return common::record_form::recordHash(r, seed); }

// Equal lobbies must hash equally, so a field listed here has to be compared in operator== as
// well.
template <class Out>
void fieldsOf(const OfficeLobbyEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("officeId", r.officeId);
    out.field("officeName", r.officeName);
    out.field("spaces", r.spaces);
    out.field("name", r.name);
    out.field("rooms", r.rooms);
    out.field("offices", r.offices);
    out.field("floors", r.floors);
}

int OfficeFloorEntity::liveRooms() const {
    return int(std::count_if(desks.begin(), desks.end(), [](const OfficeDeskEntity& d) { return d.live; }));
}

// An idle owner still counts, since only the presence of a person is checked.
int OfficeFloorEntity::online() const {
    return int(
        std::count_if(desks.begin(), desks.end(), [](const OfficeDeskEntity& d) { return d.person.has_value(); }));
}

bool OfficeLobbyEntity::operator==(const OfficeLobbyEntity& o) const {
    // Spaces have no operator==, so the lists are compared field by field. The overload taking
    // both end iterators returns false when the lengths differ instead of reading past the shorter
    // list. Order matters: [A, B] is not equal to [B, A].
    const auto sameSpaces = std::equal(
        spaces.begin(), spaces.end(), o.spaces.begin(), o.spaces.end(),
        [](const OfficeSpaceEntity& a, const OfficeSpaceEntity& b) { return a.id == b.id && a.name == b.name; });
    return id == o.id && officeId == o.officeId && officeName == o.officeName && sameSpaces && name == o.name &&
           rooms == o.rooms && offices == o.offices && floors == o.floors;
}

// The space takes the text-only macro, as its qHash is defined by hand above.
RECORD_TEXT_AND_HASH(OfficePersonEntity)
RECORD_TEXT_AND_HASH(OfficeRoomEntity)
RECORD_TEXT_AND_HASH(OfficeDeskEntity)
RECORD_TEXT_AND_HASH(OfficeFloorEntity)
RECORD_TEXT_AND_HASH(OfficeEntity)
RECORD_TEXT_FORM(OfficeSpaceEntity)
RECORD_TEXT_AND_HASH(OfficeLobbyEntity)

}  // namespace office_domain
