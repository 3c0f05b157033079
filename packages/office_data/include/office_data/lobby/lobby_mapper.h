#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "office_data/dto/office_dtos.h"
#include "office_domain/entities/office_lobby_entity.h"

namespace office_data {

// A knock waiting on a room, as the latest lobby build found it.
struct KnockRef {
    QString knockId;
    QString roomId;

    bool operator==(const KnockRef&) const = default;
};

// Room id → the knock waiting on that private office.
using KnockMap = QHash<QString, KnockRef>;

// Turns what the server says about one office (its floors and rooms, who is
// present where, stages, running calls and knocks) into the lobby of one
// floor. It decides the floor shown, the rooms and their order, who is in
// each room, what each private office shows, and each floor's desks; and it
// refills `knockMap` with the knocks waiting on the private offices of the
// floor shown. One mapper serves one build: it keeps references to its
// inputs, which must outlive it. Every look-up by SSO id or room id is a
// hash look-up, so a build is linear in the size of its inputs.
class LobbyMapper {
public:
    LobbyMapper(KnockMap& knockMap, const QList<OfficeKnockApiDto>& knocks, QString ownSsoId,
                const OfficeDetailApiDto& detail, const OfficePresenceApiDto& presence);

    // The lobby of the wanted floor; without it (or when it is gone) the
    // floor of the user's own office, else the default floor, else the first.
    office_domain::OfficeLobbyEntity lobby(const std::optional<QString>& wantedFloorId);

private:
    enum class Level { active, idle, offline };
    // What the presence says of one SSO id, found with one look-up.
    struct Known {
        const OfficeMemberApiDto* member = nullptr;
        const QString* seat = nullptr;                            // the room id where they sit
        std::optional<office_domain::OfficePersonEntity> person;  // made at its first use
    };

    const Known* known(const QString& ssoId) const;
    Level level(const QString& ssoId, const Known* known) const;
    Level level(const QString& ssoId) const { return level(ssoId, known(ssoId)); }
    bool online(const QString& ssoId, const Known* k) const { return level(ssoId, k) != Level::offline; }
    // The person of an SSO id, named by `user` or else by the member's user.
    office_domain::OfficePersonEntity person(const QString& ssoId, const OfficeUserApiDto* user = nullptr) const;
    std::optional<common::DateTime> callStart(const QString& roomId) const { return m_callStarts.value(roomId); }
    const QList<OfficeOccupantApiDto>& occupants(const QString& roomId) const;
    QString whereSentence(const QString& roomId) const;
    QString floorName(const OfficeFloorApiDto& floor, qsizetype place) const;
    office_domain::OfficeRoomEntity sharedRoom(const OfficeRoomApiDto& room, office_domain::OfficeRoomKind kind) const;
    office_domain::OfficeEntity privateOffice(const OfficeRoomApiDto& room);
    office_domain::OfficeFloorEntity floorSummary(const OfficeFloorApiDto& floor, qsizetype place) const;

    KnockMap& m_knockMap;
    const QList<OfficeKnockApiDto>& m_knocks;
    QString m_ownSsoId;
    const OfficeDetailApiDto& m_detail;
    mutable QHash<QString, Known> m_known;  // by SSO id: members and seated people
    QHash<QString, const OfficeRoomApiDto*> m_rooms;
    QHash<QString, const QList<OfficeOccupantApiDto>*> m_occupancy;
    QHash<QString, const OfficeStageApiDto*> m_stages;
    QHash<QString, std::optional<common::DateTime>> m_callStarts;  // read once, in local time
};

// The rooms of a floor by position (absent counts as 0).
QList<const OfficeRoomApiDto*> roomsInOrder(const OfficeFloorApiDto& floor);

}  // namespace office_data
