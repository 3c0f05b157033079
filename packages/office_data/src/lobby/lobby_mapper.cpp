/*
 * Turns an office's detail, presence and knocks into the lobby of one floor. The constructor
 * indexes the inputs by person and by room; lobby() then picks a floor, builds its shared rooms
 * and private offices from those indexes, and adds a short summary of every floor. The indexes
 * hold pointers into the inputs, so the detail, presence and knocks must outlive the mapper and
 * stay unchanged. While building private offices it also refills the caller's knock map, which
 * links a room to the knock waiting there.
 */
#include "office_data/lobby/lobby_mapper.h"

#include <algorithm>

#include <QSet>

namespace office_data {

using office_domain::OfficeDeskEntity;
using office_domain::OfficeEntity;
using office_domain::OfficeFloorEntity;
using office_domain::OfficeLobbyEntity;
using office_domain::OfficePersonEntity;
using office_domain::OfficeRoomEntity;
using office_domain::OfficeRoomKind;
using office_domain::OfficeStatus;

namespace lobby_mapper_parts {

const QString kPrivateOffice = QStringLiteral("private_office");

bool isPrivateOffice(const OfficeRoomApiDto& room) { return room.roomType == kPrivateOffice; }

// Sorts pointers instead of copying the items, so the result is valid as long as the list it came
// from. A missing position counts as 0, and the stable sort keeps equal positions in their given
// order: positions 2, none, 1 come out as none, 1, 2. An unset list gives an empty result.
template <class T>
QList<const T*> byPosition(const std::optional<QList<T>>& items) {
    QList<const T*> out;
    if (!items) return out;
    out.reserve(items->size());
    for (const T& item : *items) out.append(&item);
    std::stable_sort(out.begin(), out.end(),
                     [](const T* a, const T* b) { return a->position.value_or(0) < b->position.value_or(0); });
    return out;
}

}  // namespace lobby_mapper_parts

QList<const OfficeRoomApiDto*> roomsInOrder(const OfficeFloorApiDto& floor) {
    return lobby_mapper_parts::byPosition(floor.rooms);
}

// The presence object itself is not kept, but its members, occupants, stages and map keys are
// pointed to from the indexes, so a temporary must not be passed.
LobbyMapper::LobbyMapper(KnockMap& knockMap, const QList<OfficeKnockApiDto>& knocks, QString ownSsoId,
                         const OfficeDetailApiDto& detail, const OfficePresenceApiDto& presence)
    : m_knockMap(knockMap), m_knocks(knocks), m_ownSsoId(std::move(ownSsoId)), m_detail(detail) {
    if (presence.members) {
        m_known.reserve(presence.members->size());
        for (const OfficeMemberApiDto& member : *presence.members) m_known[member.ssoId].member = &member;
    }
    if (detail.floors)
        for (const OfficeFloorApiDto& floor : *detail.floors)
            if (floor.rooms)
                for (const OfficeRoomApiDto& room : *floor.rooms) m_rooms.insert(room.id, &room);
    if (presence.occupancy)
        for (const auto& [roomId, list] : presence.occupancy->entries) {
            m_occupancy.insert(roomId, &list);
            // The index operator adds an entry for an occupant who is not among the members, which
            // leaves its member pointer null. Someone seated in two rooms keeps the room the loop
            // reaches last.
            for (const OfficeOccupantApiDto& occupant : list) m_known[occupant.ssoId].seat = &roomId;
        }
    if (presence.stages)
        for (const auto& [roomId, stage] : presence.stages->entries) m_stages.insert(roomId, &stage);
    if (presence.callStartedAt)
        for (const auto& [roomId, start] : presence.callStartedAt->entries) {
            // A start that cannot be parsed is entered without a time, so one bad text does not
            // stop the lobby from being built.
            const auto moment = common::DateTime::tryParse(start);
            m_callStarts.insert(roomId, moment ? std::optional(moment->toLocal()) : std::nullopt);
        }
}

// Returns a pointer into m_known. The methods below look entries up but add none after the
// constructor, so the pointer is not moved by a rehash.
const LobbyMapper::Known* LobbyMapper::known(const QString& ssoId) const {
    const auto found = m_known.constFind(ssoId);
    return found == m_known.constEnd() ? nullptr : &*found;
}

// The own user counts as active whatever the presence says. For others a known level word decides,
// and an unknown or missing one falls back to the online flag: level "busy" with online true gives
// active. Someone without a member record is offline.
LobbyMapper::Level LobbyMapper::level(const QString& ssoId, const Known* k) const {
    if (ssoId == m_ownSsoId) return Level::active;
    const OfficeMemberApiDto* member = k ? k->member : nullptr;
    if (!member) return Level::offline;
    if (member->level == QLatin1String("active")) return Level::active;
    if (member->level == QLatin1String("idle")) return Level::idle;
    if (member->level == QLatin1String("offline")) return Level::offline;
    return member->online.value_or(false) ? Level::active : Level::offline;
}

// Builds the person from the user passed in, or from the member record when none is passed. Only
// the second kind is cached, because a passed user may carry another name or photo than the member
// record.
OfficePersonEntity LobbyMapper::person(const QString& ssoId, const OfficeUserApiDto* user) const {
    const auto found = m_known.find(ssoId);
    Known* k = found == m_known.end() ? nullptr : &*found;
    // A person named by the member record is the same wherever they appear: made once.
    if (!user && k && k->person) return *k->person;
    // Noted before the next line may fill user; tested afterwards, a person made from the member
    // record would never reach the cache.
    const bool fromMember = !user;
    if (!user && k && k->member && k->member->user) user = &*k->member->user;
    const QString name = user ? user->name() : QString();
    std::optional<QString> photo;
    if (user && user->photo) photo = user->photo->url;
    OfficePersonEntity made{ssoId, name.isEmpty() ? QStringLiteral("Someone") : name, std::move(photo),
                            level(ssoId, k) == Level::idle};
    if (fromMember && k) k->person = made;
    return made;
}

// Returns a reference, so a room without occupancy needs a list that outlives the call: the static
// empty one.
const QList<OfficeOccupantApiDto>& LobbyMapper::occupants(const QString& roomId) const {
    static const QList<OfficeOccupantApiDto> none;
    const auto* list = m_occupancy.value(roomId);
    return list ? *list : none;
}

// Says where an absent owner sits. The room may be one the detail does not list, hence
// "Elsewhere". A private office is named by its owner, such as "With Ann", and any other room by
// its own name.
QString LobbyMapper::whereSentence(const QString& roomId) const {
    const OfficeRoomApiDto* room = m_rooms.value(roomId);
    if (!room) return QStringLiteral("Elsewhere");
    if (lobby_mapper_parts::isPrivateOffice(*room)) {
        const QString owner = room->ownerSsoId.value_or(QString());
        if (owner == m_ownSsoId) return QStringLiteral("In your office");
        return QStringLiteral("With ") + person(owner).name;
    }
    if (room->name && !room->name->isEmpty()) return QStringLiteral("In ") + *room->name;
    return QStringLiteral("In a room");
}

// The place is the zero-based index among the sorted floors, so an unnamed floor at place 1
// becomes "Floor 2", unless it is the default floor, which is called "General".
QString LobbyMapper::floorName(const OfficeFloorApiDto& floor, qsizetype place) const {
    const QString name = floor.name.value_or(QString()).trimmed();
    if (!name.isEmpty()) return name;
    if (floor.isDefault.value_or(false)) return QStringLiteral("General");
    return QStringLiteral("Floor ") + QString::number(place + 1);
}

// Lists occupants first, then speakers and listeners not listed yet. With occupants a, a, speakers
// b, a and listener c, present becomes a, a, b, c and the speaker is b. A raised hand is noted
// even for a listener who is already among the occupants.
OfficeRoomEntity LobbyMapper::sharedRoom(const OfficeRoomApiDto& room, OfficeRoomKind kind) const {
    OfficeRoomEntity out;
    out.id = room.id;
    out.name = room.name.value_or(QString());
    out.kind = kind;
    const OfficeStageApiDto* stage = m_stages.value(room.id);
    QSet<QString> listed;
    for (const OfficeOccupantApiDto& occupant : occupants(room.id)) {
        // An occupant listed twice is shown twice, as the server lists them.
        out.present.append(person(occupant.ssoId));
        listed.insert(occupant.ssoId);
    }
    if (stage) {
        QList<QString> onStage = stage->speakers.value_or(QList<QString>());
        if (stage->listeners)
            for (const OfficeStageListenerApiDto& listener : *stage->listeners) {
                onStage.append(listener.ssoId);
                if (listener.handRaisedAt) out.raisedHandIds.append(listener.ssoId);
            }
        for (const QString& ssoId : onStage) {
            if (listed.contains(ssoId)) continue;
            listed.insert(ssoId);
            out.present.append(person(ssoId));
        }
        if (stage->speakers && !stage->speakers->isEmpty()) out.speakerId = stage->speakers->first();
    }
    out.capacity = room.capacity.value_or(kind == OfficeRoomKind::stage ? 24 : 6);
    out.liveSince = callStart(room.id);
    return out;
}

// Not const, because it also records the waiting knock in m_knockMap.
OfficeEntity LobbyMapper::privateOffice(const OfficeRoomApiDto& room) {
    const QString owner = room.ownerSsoId.value_or(QString());
    OfficeEntity out;
    out.id = room.id;
    out.mine = owner == m_ownSsoId;
    const OfficePersonEntity occupant = person(owner);
    out.title = out.mine ? QStringLiteral("Your office") : occupant.name;

    std::optional<OfficePersonEntity> firstVisitor;
    for (const OfficeOccupantApiDto& o : occupants(room.id))
        if (o.ssoId != owner) {
            firstVisitor = person(o.ssoId);
            break;
        }
    const Known* ownerKnown = known(owner);
    const QString* seat = ownerKnown ? ownerKnown->seat : nullptr;
    // The owner may be seated nowhere, which does not count as elsewhere: being away takes a known
    // seat in another room.
    const bool seatedElsewhere = seat && *seat != room.id;

    const OfficeKnockApiDto* waiting = nullptr;
    for (const OfficeKnockApiDto& knock : m_knocks)
        if (knock.roomId == room.id && knock.direction == QLatin1String("incoming") &&
            (!knock.state || *knock.state == QLatin1String("waiting"))) {
            waiting = &knock;
            break;
        }
    if (waiting) m_knockMap.insert(room.id, {waiting->id, room.id});

    if (out.mine) {
        // The order of the tests decides. An owner seated elsewhere is away even if somebody sits
        // in the office.
        if (seatedElsewhere)
            out.status = OfficeStatus::away;
        else if (!firstVisitor)
            out.status = OfficeStatus::mine;
        else
            out.status = OfficeStatus::talking;
    } else {
        const OfficeMemberApiDto* member = ownerKnown ? ownerKnown->member : nullptr;
        // The first test that holds wins, so an idle owner who also has dnd set shows as idle, not
        // focus, and a visitor outranks both.
        if (!online(owner, ownerKnown))
            out.status = OfficeStatus::offline;
        else if (seatedElsewhere)
            out.status = OfficeStatus::away;
        else if (firstVisitor)
            out.status = OfficeStatus::talking;
        else if (level(owner, ownerKnown) == Level::idle)
            out.status = OfficeStatus::idle;
        else if ((member && member->dnd.value_or(false)) || room.doorMode == QLatin1String("dnd"))
            out.status = OfficeStatus::focus;
        else
            out.status = OfficeStatus::inOffice;
    }
    if (out.status != OfficeStatus::offline && out.status != OfficeStatus::away) out.occupant = occupant;
    if (out.status == OfficeStatus::talking) out.visitor = firstVisitor;
    // Away is set only where seatedElsewhere is true, which requires a seat, so the pointer is not
    // null here.
    if (out.status == OfficeStatus::away) out.where = whereSentence(*seat);
    if (out.mine && waiting) {
        const OfficeUserApiDto* knocker = waiting->knocker ? &*waiting->knocker : nullptr;
        // The knocker's name comes from the knock itself when it has one, since that person may be
        // missing from the members.
        out.knocker = person(knocker ? knocker->ssoId.value_or(QString()) : QString(), knocker);
    }
    return out;
}

OfficeFloorEntity LobbyMapper::floorSummary(const OfficeFloorApiDto& floor, qsizetype place) const {
    OfficeFloorEntity out{floor.id, floorName(floor, place), {}};
    for (const OfficeRoomApiDto* room : roomsInOrder(floor)) {
        if (!lobby_mapper_parts::isPrivateOffice(*room)) continue;
        const QString owner = room->ownerSsoId.value_or(QString());
        OfficeDeskEntity desk;
        const Known* k = known(owner);
        if (online(owner, k)) {
            desk.person = person(owner);
            desk.live = k && k->seat && callStart(*k->seat).has_value();
        }
        // A desk is added for an offline owner too, just without a person, so the desks match the
        // floor's private offices in number and order.
        out.desks.append(std::move(desk));
    }
    return out;
}

OfficeLobbyEntity LobbyMapper::lobby(const std::optional<QString>& wantedFloorId) {
    const QList<const OfficeFloorApiDto*> floors = lobby_mapper_parts::byPosition(m_detail.floors);
    OfficeLobbyEntity out;
    out.officeId = m_detail.id;
    out.officeName = m_detail.name.value_or(QString());
    if (floors.isEmpty()) {
        out.id = m_detail.id;
        out.name = out.officeName;
        return out;
    }

    const auto findFloor = [&](auto matches) -> qsizetype {
        for (qsizetype i = 0; i < floors.size(); ++i)
            if (matches(*floors[i])) return i;
        return -1;
    };
    // Tries the wanted floor, then the one with the user's own private office, then the default
    // floor, then the first. A wanted floor that is gone thus falls through to the next choice.
    qsizetype chosen =
        wantedFloorId ? findFloor([&](const OfficeFloorApiDto& f) { return f.id == *wantedFloorId; }) : -1;
    if (chosen < 0)
        chosen = findFloor([&](const OfficeFloorApiDto& f) {
            if (!f.rooms) return false;
            return std::any_of(f.rooms->begin(), f.rooms->end(), [&](const OfficeRoomApiDto& r) {
                return lobby_mapper_parts::isPrivateOffice(r) && r.ownerSsoId && *r.ownerSsoId == m_ownSsoId;
            });
        });
    if (chosen < 0) chosen = findFloor([](const OfficeFloorApiDto& f) { return f.isDefault.value_or(false); });
    if (chosen < 0) chosen = 0;
    const OfficeFloorApiDto& floor = *floors[chosen];

    // Cleared before privateOffice refills it, so knocks of a floor shown earlier do not linger.
    m_knockMap.clear();
    const QList<const OfficeRoomApiDto*> rooms = roomsInOrder(floor);
    for (const OfficeRoomApiDto* room : rooms)
        if (const auto kind = office_domain::officeRoomKindFromValue(room->roomType))
            out.rooms.append(sharedRoom(*room, *kind));
    for (const OfficeRoomApiDto* room : rooms)
        if (lobby_mapper_parts::isPrivateOffice(*room)) out.offices.append(privateOffice(*room));
    out.floors.reserve(floors.size());
    // The index counts sorted floors, as chosen does, so an unnamed floor has the same number in
    // the summary and in the title.
    for (qsizetype i = 0; i < floors.size(); ++i) out.floors.append(floorSummary(*floors[i], i));

    out.id = floor.id;
    out.name = floorName(floor, chosen);
    return out;
}

}  // namespace office_data
