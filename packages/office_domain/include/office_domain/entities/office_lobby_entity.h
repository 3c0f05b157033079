#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "office_domain/entities/office_enums.h"

// The virtual office as the office page shows it: one floor of one office.
// Every record here is a value: equal when every field is equal (lists
// element by element, in order), with a hash that agrees and a text form
// "Name(field: value, ...)" listing the fields in declaration order.
namespace office_domain {

// One person as the office shows them.
struct OfficePersonEntity {
    QString id;    // SSO id
    QString name;  // "Someone" when no name is known
    std::optional<QString> photo;
    bool idle = false;

    bool operator==(const OfficePersonEntity&) const = default;
    QString toString() const;
};

// One shared room (reception, stage, meeting room) of the floor shown.
struct OfficeRoomEntity {
    QString id;
    QString name;
    OfficeRoomKind kind = OfficeRoomKind::meeting;
    qint64 capacity = 0;
    // Occupants first, then stage speakers and listeners not already listed.
    QList<OfficePersonEntity> present;
    // Start of the call running in the room, in local time.
    std::optional<common::DateTime> liveSince;
    std::optional<QString> speakerId;
    QList<QString> raisedHandIds;

    bool operator==(const OfficeRoomEntity&) const = default;
    QString toString() const;
};

// The summary of one private office in the floor list.
struct OfficeDeskEntity {
    // The owner while online; none while offline.
    std::optional<OfficePersonEntity> person;
    // The owner is online and sits in a room whose call runs.
    bool live = false;

    bool operator==(const OfficeDeskEntity&) const = default;
    QString toString() const;
};

// One floor in the floor list.
struct OfficeFloorEntity {
    QString id;
    QString name;
    QList<OfficeDeskEntity> desks;

    // Desks whose owner sits in a running call (two owners in one call count twice).
    int liveRooms() const;
    // Desks whose owner is online.
    int online() const;

    bool operator==(const OfficeFloorEntity&) const = default;
    QString toString() const;
};

// One private office of the floor shown.
struct OfficeEntity {
    QString id;     // the room id that knocks and joins use
    QString title;  // "Your office", else the owner's name
    OfficeStatus status = OfficeStatus::offline;
    bool mine = false;
    std::optional<OfficePersonEntity> occupant;
    std::optional<OfficePersonEntity> visitor;
    std::optional<OfficePersonEntity> knocker;
    std::optional<QString> where;

    bool operator==(const OfficeEntity&) const = default;
    QString toString() const;
};

// One office of the workspace in the space switcher. A plain value without
// equality of its own: callers compare ids. A lobby compares its spaces by
// their fields.
struct OfficeSpaceEntity {
    QString id;
    QString name;  // trimmed; "Office" when the office has none

    QString toString() const;
};

// One floor of one office.
struct OfficeLobbyEntity {
    QString id;  // the floor shown; the office id when the office has no floors
    QString officeId;
    QString officeName;
    QList<OfficeSpaceEntity> spaces;
    QString name;
    QList<OfficeRoomEntity> rooms;
    QList<OfficeEntity> offices;
    QList<OfficeFloorEntity> floors;

    bool operator==(const OfficeLobbyEntity& other) const;
    QString toString() const;
};

size_t qHash(const OfficePersonEntity& record, size_t seed = 0);
size_t qHash(const OfficeRoomEntity& record, size_t seed = 0);
size_t qHash(const OfficeDeskEntity& record, size_t seed = 0);
size_t qHash(const OfficeFloorEntity& record, size_t seed = 0);
size_t qHash(const OfficeEntity& record, size_t seed = 0);
size_t qHash(const OfficeLobbyEntity& record, size_t seed = 0);

}  // namespace office_domain
