#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "office_data/dto/wire_map.h"

// The office's wire records on the chat service. Every field is optional
// unless marked required: a missing or null key leaves it absent (a list or
// map too: absent, not empty). A required key that is missing, or a value of
// another JSON type anywhere, fails the reading of the whole answer
// (common::TypeError). Integers read any JSON number and keep its integer
// part. `toJson` writes the same keys in order, absent values as null; every
// record compares all its fields and has a text form listing them in order.
namespace office_data {

struct OfficePhotoApiDto {
    std::optional<QString> url;

    static OfficePhotoApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficePhotoApiDto&) const = default;
    QString toString() const;
};

// A user: the answer's user of "api/me/", a member's user, a knocker.
struct OfficeUserApiDto {
    std::optional<QString> ssoId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<OfficePhotoApiDto> photo;

    // The display name trimmed when not blank, else first and last name
    // joined by a blank and trimmed; may be empty.
    QString name() const;

    static OfficeUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeUserApiDto&) const = default;
    QString toString() const;
};

struct OfficeMeApiDto {
    std::optional<OfficeUserApiDto> user;

    static OfficeMeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeMeApiDto&) const = default;
    QString toString() const;
};

// One office of the workspace.
struct OfficeApiDto {
    QString id;  // required
    std::optional<QString> name;
    std::optional<bool> isMain;
    std::optional<qint64> position;

    static OfficeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeApiDto&) const = default;
    QString toString() const;
};

struct OfficeListApiDto {
    std::optional<QList<OfficeApiDto>> results;

    static OfficeListApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeListApiDto&) const = default;
    QString toString() const;
};

struct OfficeRoomApiDto {
    QString id;  // required
    std::optional<QString> name;
    // "reception", "stage", "meeting" or "private_office"
    std::optional<QString> roomType;
    std::optional<QString> ownerSsoId;
    // "dnd": the door of a private office is not to be disturbed
    std::optional<QString> doorMode;
    std::optional<qint64> capacity;
    std::optional<qint64> position;
    std::optional<qint64> layoutCols;
    std::optional<qint64> layoutRows;

    static OfficeRoomApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeRoomApiDto&) const = default;
    QString toString() const;
};

struct OfficeFloorApiDto {
    QString id;  // required
    std::optional<QString> name;
    std::optional<bool> isDefault;
    std::optional<qint64> position;
    std::optional<QList<OfficeRoomApiDto>> rooms;

    static OfficeFloorApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeFloorApiDto&) const = default;
    QString toString() const;
};

// The answer of "api/offices/{id}/".
struct OfficeDetailApiDto {
    QString id;  // required
    std::optional<QString> name;
    std::optional<QList<OfficeFloorApiDto>> floors;

    static OfficeDetailApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeDetailApiDto&) const = default;
    QString toString() const;
};

struct OfficeStatusApiDto {
    std::optional<QString> text;
    std::optional<QString> emoji;

    static OfficeStatusApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeStatusApiDto&) const = default;
    QString toString() const;
};

// The presence of one member of the office.
struct OfficeMemberApiDto {
    QString ssoId;  // required
    std::optional<OfficeUserApiDto> user;
    std::optional<bool> online;
    // "active", "idle" or "offline"
    std::optional<QString> level;
    std::optional<bool> dnd;
    std::optional<OfficeStatusApiDto> status;

    static OfficeMemberApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeMemberApiDto&) const = default;
    QString toString() const;
};

struct OfficeOccupantApiDto {
    QString ssoId;  // required
    std::optional<bool> inCall;

    static OfficeOccupantApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeOccupantApiDto&) const = default;
    QString toString() const;
};

struct OfficeStageListenerApiDto {
    QString ssoId;  // required
    // Present while the listener's hand is raised.
    std::optional<QString> handRaisedAt;

    static OfficeStageListenerApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeStageListenerApiDto&) const = default;
    QString toString() const;
};

struct OfficeStageApiDto {
    std::optional<QList<QString>> speakers;  // SSO ids, the first speaker first
    std::optional<QList<OfficeStageListenerApiDto>> listeners;

    static OfficeStageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeStageApiDto&) const = default;
    QString toString() const;
};

// The answer of "api/offices/{id}/presence/".
struct OfficePresenceApiDto {
    std::optional<QList<OfficeMemberApiDto>> members;
    // Room id → who sits there.
    std::optional<WireMap<QList<OfficeOccupantApiDto>>> occupancy;
    // Room id → its stage.
    std::optional<WireMap<OfficeStageApiDto>> stages;
    // Room id → ISO-8601 start of the call running there.
    std::optional<WireMap<QString>> callStartedAt;

    static OfficePresenceApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficePresenceApiDto&) const = default;
    QString toString() const;
};

struct OfficeKnockApiDto {
    QString id;      // required
    QString roomId;  // required
    std::optional<OfficeUserApiDto> knocker;
    // "waiting", "admitted", "declined", "cancelled" or "expired"
    std::optional<QString> state;
    // "incoming": a knock on one of the user's rooms
    std::optional<QString> direction;

    static OfficeKnockApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeKnockApiDto&) const = default;
    QString toString() const;
};

struct OfficeKnockListApiDto {
    std::optional<QList<OfficeKnockApiDto>> results;

    static OfficeKnockListApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OfficeKnockListApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const OfficePhotoApiDto& record, size_t seed = 0);
size_t qHash(const OfficeUserApiDto& record, size_t seed = 0);
size_t qHash(const OfficeMeApiDto& record, size_t seed = 0);
size_t qHash(const OfficeApiDto& record, size_t seed = 0);
size_t qHash(const OfficeListApiDto& record, size_t seed = 0);
size_t qHash(const OfficeRoomApiDto& record, size_t seed = 0);
size_t qHash(const OfficeFloorApiDto& record, size_t seed = 0);
size_t qHash(const OfficeDetailApiDto& record, size_t seed = 0);
size_t qHash(const OfficeStatusApiDto& record, size_t seed = 0);
size_t qHash(const OfficeMemberApiDto& record, size_t seed = 0);
size_t qHash(const OfficeOccupantApiDto& record, size_t seed = 0);
size_t qHash(const OfficeStageListenerApiDto& record, size_t seed = 0);
size_t qHash(const OfficeStageApiDto& record, size_t seed = 0);
size_t qHash(const OfficePresenceApiDto& record, size_t seed = 0);
size_t qHash(const OfficeKnockApiDto& record, size_t seed = 0);
size_t qHash(const OfficeKnockListApiDto& record, size_t seed = 0);

}  // namespace office_data
