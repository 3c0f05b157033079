#pragma once

#include <optional>
#include <variant>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "common/shared_list.h"
#include "data/modules/interactions/dto/interaction_api_dto.h"
#include "data/modules/media/dto/attachment_api_dto.h"
#include "data/modules/reminders/dto/reminder_api_dto.h"
#include "data/modules/tags/dto/tag_api_dto.h"

// The relationship service's contact and group records. Numbers are read as
// their integer part; a missing or null key is absent unless required or
// given a default; any other type fails the read (common::TypeError), and
// with it the whole answer.
namespace data {

struct ContactApiDto;

// A group's "contacts", which the service sends as contact records or as
// contact ids; any other value is kept as it came.
struct GroupContactsApiValue {
    std::variant<common::SharedList<ContactApiDto>, QList<qint64>, common::Json> value;

    const common::SharedList<ContactApiDto>* contacts() const { return std::get_if<0>(&value); }
    const QList<qint64>* ids() const { return std::get_if<1>(&value); }

    common::Json toJson() const;
    bool operator==(const GroupContactsApiValue&) const;
    QString toString() const;
};

// A group's "contacts": a list of contact objects gives contacts; a list of
// integers gives ids; a list holding anything else (texts, fractions, nulls,
// objects and ids mixed) gives none; any other value is kept, null as none.
// Never fails.
std::optional<GroupContactsApiValue> dynamicFromJson(const common::Json& value);

struct GroupApiDto {
    std::optional<qint64> id;
    std::optional<qint64> contactsCount;
    std::optional<common::SharedList<GroupApiDto>> subgroups;
    std::optional<GroupContactsApiValue> contacts;
    QString title;  // required
    std::optional<QString> description;
    qint64 parent = 0;              // none: a top-level group
    bool isPublic = false;          // none: private
    std::optional<QString> userId;  // "user"

    static GroupApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const GroupApiDto&) const = default;
    QString toString() const;
};

struct ResponseGroupsApiDto {
    std::optional<qint64> id;
    std::optional<qint64> count;
    std::optional<common::Json> next;  // held as it came, never used
    std::optional<qint64> previous;
    std::optional<QList<GroupApiDto>> results;

    static ResponseGroupsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseGroupsApiDto&) const = default;
    QString toString() const;
};

struct AddressApiDto {
    std::optional<qint64> id;
    QString addressType;  // none: "home"
    QString street;       // required, as are the four below
    QString country;
    QString state;
    QString city;
    QString zipCode;
    std::optional<qint64> contact;

    static AddressApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AddressApiDto&) const = default;
    QString toString() const;
};

struct OpportunityApiDto {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> ownerName;  // "owner"
    std::optional<QString> product;
    std::optional<QString> price;

    static OpportunityApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OpportunityApiDto&) const = default;
    QString toString() const;
};

struct LeadApiDto {
    std::optional<qint64> id;
    std::optional<QString> leadName;    // "name"
    std::optional<QString> ownerName;   // "owner"
    std::optional<qint64> phoneNumber;  // "phone", a number
    std::optional<QList<OpportunityApiDto>> opportunities;

    static LeadApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const LeadApiDto&) const = default;
    QString toString() const;
};

struct ContactApiDto {
    std::optional<qint64> id;
    std::optional<QString> userId;  // "user"
    std::optional<AttachmentApiDto> photo;
    std::optional<QString> familyNotes;
    std::optional<QString> generalNotes;
    std::optional<QString> birthday;
    std::optional<QString> linkedin;
    std::optional<QString> webLink;  // "website"
    std::optional<QString> organization;
    std::optional<QString> jobTitle;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> fullName;
    std::optional<QList<AddressApiDto>> addresses;
    std::optional<QList<ReminderApiDto>> reminders;
    std::optional<QList<InteractionApiDto>> interactions;
    std::optional<QList<TagApiDto>> tags;
    std::optional<QList<GroupApiDto>> groups;
    std::optional<QString> dateAdded;  // "created_at", as text
    std::optional<qint64> crmId;       // "crm_contact_id"
    QList<qint64> leadIds;             // "lead_ids", none: empty
    std::optional<QList<LeadApiDto>> leads;
    QList<qint64> opportunities;  // "opportunity_ids", none: empty
    // "last_synced_at": an ISO-8601 text that must parse.
    std::optional<common::DateTime> lastSync;
    std::optional<qint64> lead;

    static ContactApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ContactApiDto&) const = default;
    QString toString() const;
};

struct SmallContactApiDto {
    std::optional<qint64> id;
    std::optional<QString> phone;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> fullName;

    static SmallContactApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const SmallContactApiDto&) const = default;
    QString toString() const;
};

struct ConnectionApiDto {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> type;
    std::optional<QList<qint64>> links;

    static ConnectionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ConnectionApiDto&) const = default;
    QString toString() const;
};

struct ResponseContactsApiDto {
    std::optional<qint64> id;
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<QList<ContactApiDto>> results;

    static ResponseContactsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseContactsApiDto&) const = default;
    QString toString() const;
};

}  // namespace data
