#include "data/modules/contacts/mappers/contact_mappers.h"

#include <stdexcept>

#include "common/parser.h"

namespace data {

using domain::ContactEntity;
using domain::GroupEntity;

namespace {

// Each element mapped in order; an empty list when there is none.
template <class Entity, class Dto, class Map>
QList<Entity> mapped(const std::optional<QList<Dto>>& list, Map map) {
    QList<Entity> out;
    if (!list) return out;
    out.reserve(list->size());
    for (const Dto& dto : *list) out << map(dto);
    return out;
}

// A group's plain fields, its contacts and their ids, without sub-groups.
GroupEntity groupWithoutSubgroups(const GroupApiDto& dto) {
    GroupEntity group;
    group.id = dto.id;
    group.userId = dto.userId;
    group.isPublic = dto.isPublic;
    group.contactsCount = dto.contactsCount;
    group.title = dto.title;
    group.description = dto.description;
    group.parent = dto.parent;
    if (dto.contacts) {
        if (const auto* contacts = dto.contacts->contacts()) {
            QList<ContactEntity> entities;
            entities.reserve(contacts->size());
            QList<qint64> ids;
            for (const ContactApiDto& contact : *contacts) {
                entities << ApiContactExtension::apiToEntity(contact);
                if (contact.id) ids << *contact.id;
            }
            group.contacts = std::move(entities);
            group.contactIds = std::move(ids);
        } else if (const auto* ids = dto.contacts->ids()) {
            group.contactIds = *ids;
        }
    }
    return group;
}

}  // namespace

namespace ApiContactExtension {

ContactEntity apiToEntity(const ContactApiDto& dto) {
    ContactEntity c;
    c.id = dto.id;
    c.userId = dto.userId;
    if (dto.photo) c.image = ApiAttachmentExtension::apiToEntity(*dto.photo);
    c.familyNotes = dto.familyNotes;
    c.generalNotes = dto.generalNotes;
    c.birthday = dto.birthday;
    c.linkedin = dto.linkedin;
    c.webLink = dto.webLink;
    c.organization = dto.organization;
    c.jobTitle = dto.jobTitle;
    c.email = dto.email;
    c.phone = dto.phone.value_or(QString());
    c.formattedPhoneNumber = dto.phone;
    c.firstName = dto.firstName.value_or(QString());
    c.lastName = dto.lastName.value_or(QString());
    c.fullName = dto.fullName;
    if (dto.addresses && !dto.addresses->isEmpty())
        c.address = ApiAddressExtension::apiToEntity(dto.addresses->first());
    c.reminders = mapped<domain::ReminderEntity>(
        dto.reminders, [&](const ReminderApiDto& r) { return ApiReminderExtension::apiToEntity(r, dto.crmId); });
    c.interactions = mapped<domain::InteractionEntity>(dto.interactions, &InteractionToEntityExtension::apiToEntity);
    c.tags = mapped<domain::TagEntity>(dto.tags, &ApiTagExtension::apiToEntity);
    c.groups = mapped<GroupEntity>(dto.groups, &ApiGroupExtension::apiToEntity);
    c.dateAdded = common::DateTimeExtension::toDateTime(dto.dateAdded);
    c.crmId = dto.crmId;
    c.leadIds = dto.leadIds;
    c.leads = mapped<domain::LeadEntity>(dto.leads, &MapApiDtoToEntity::toEntity);
    c.lastSync = dto.lastSync;
    c.opportunities = dto.opportunities;
    c.localData = false;
    return c;
}

}  // namespace ApiContactExtension

namespace ApiSmallContactExtension {

domain::SmallContactEntity apiToEntity(const SmallContactApiDto& dto) {
    domain::SmallContactEntity s;
    s.id = dto.id;
    s.phone = dto.phone.value_or(QString());
    s.firstName = dto.firstName.value_or(QString());
    s.lastName = dto.lastName.value_or(QString());
    s.fullName = dto.fullName.value_or(QString());
    s.lastSync = common::DateTime::now();
    return s;
}

}  // namespace ApiSmallContactExtension

namespace ApiAddressExtension {

domain::AddressEntity apiToEntity(const AddressApiDto& dto) {
    return {dto.id, dto.addressType, dto.street, dto.country, dto.state, dto.city, dto.zipCode, dto.contact};
}

}  // namespace ApiAddressExtension

namespace ApiEntityAddressExtension {

AddressApiDto entityToApi(const domain::AddressEntity& e) {
    return {e.id, e.addressType, e.street, e.country, e.state, e.city, e.zipCode, e.contact};
}

}  // namespace ApiEntityAddressExtension

namespace ConnectionEntityFromApi {

domain::ConnectionEntity apiToEntity(const ConnectionApiDto& dto) {
    using domain::ConnectionType;
    domain::ConnectionEntity c;
    c.id = dto.id;
    c.name = dto.name;
    c.phone = dto.phone;
    c.connectinType = ConnectionType::contact;
    for (ConnectionType type : {ConnectionType::lead, ConnectionType::contact, ConnectionType::opportunity})
        if (dto.type == domain::wireText(type)) {
            c.connectinType = type;
            break;
        }
    c.linkIds = dto.links.value_or(QList<qint64>());
    return c;
}

}  // namespace ConnectionEntityFromApi

namespace MapApiDtoToEntity {

domain::LeadEntity toEntity(const LeadApiDto& dto) {
    if (!dto.opportunities) throw std::runtime_error("a lead without its opportunities");
    domain::LeadEntity lead;
    lead.id = dto.id;
    lead.ownerName = dto.ownerName;
    lead.leadName = dto.leadName;
    lead.phoneNumber = dto.phoneNumber ? u'+' + QString::number(*dto.phoneNumber) : QString();
    for (const OpportunityApiDto& o : *dto.opportunities)
        lead.opportunities << domain::OpportunityEntity{o.id, o.name, o.price, o.product,
                                                        o.ownerName.value_or(QString())};
    return lead;
}

}  // namespace MapApiDtoToEntity

namespace ResponseApiContactsExtension {

domain::ResponseContactsEntity apiToEntity(const ResponseContactsApiDto& dto) {
    return {dto.id, mapped<ContactEntity>(dto.results, &ApiContactExtension::apiToEntity), dto.count.value_or(0),
            dto.next};
}

}  // namespace ResponseApiContactsExtension

namespace ApiGroupExtension {

GroupEntity apiToEntity(const GroupApiDto& dto) {
    GroupEntity group = groupWithoutSubgroups(dto);
    if (dto.subgroups) {
        QList<GroupEntity> subgroups;
        subgroups.reserve(dto.subgroups->size());
        for (const GroupApiDto& sub : *dto.subgroups) subgroups << groupWithoutSubgroups(sub);
        group.subgroups = std::move(subgroups);
    }
    return group;
}

}  // namespace ApiGroupExtension

}  // namespace data
