#pragma once

#include "data/modules/contacts/dto/contact_api_dtos.h"
#include "domain/modules/contacts/entities/connection_entity.h"
#include "domain/modules/contacts/entities/contact_entity.h"

// From the service's contact and group records to the contact model, and
// the one way back (an address into a request body). A mapping that cannot
// be made throws, failing the whole answer.
namespace data {

namespace ApiContactExtension {
// Lists the record lacks come out empty, not absent; only the first address
// is kept; a reminder takes the contact's CRM id.
domain::ContactEntity apiToEntity(const ContactApiDto& dto);
}  // namespace ApiContactExtension

namespace ApiSmallContactExtension {
// `lastSync` is now, in local time.
domain::SmallContactEntity apiToEntity(const SmallContactApiDto& dto);
}  // namespace ApiSmallContactExtension

namespace ApiAddressExtension {
domain::AddressEntity apiToEntity(const AddressApiDto& dto);
}

namespace ApiEntityAddressExtension {
AddressApiDto entityToApi(const domain::AddressEntity& entity);
}

namespace ConnectionEntityFromApi {
// A "type" that names no kind, or none, is a contact.
domain::ConnectionEntity apiToEntity(const ConnectionApiDto& dto);
}  // namespace ConnectionEntityFromApi

namespace MapApiDtoToEntity {
// A lead needs its "opportunities": without them it cannot be mapped.
domain::LeadEntity toEntity(const LeadApiDto& dto);
}  // namespace MapApiDtoToEntity

namespace ResponseApiContactsExtension {
domain::ResponseContactsEntity apiToEntity(const ResponseContactsApiDto& dto);
}

namespace ApiGroupExtension {
// Sub-groups lose their own sub-groups.
domain::GroupEntity apiToEntity(const GroupApiDto& dto);
}  // namespace ApiGroupExtension

}  // namespace data
