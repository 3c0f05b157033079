#pragma once

#include <optional>

#include <QList>
#include <QSet>

#include "common/json.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"

// The hand reading of custom-field definitions: what cannot be used is
// skipped, nothing throws.
namespace crm_data {

// One definition; none for what is no object, has no whole-number "id", has
// "is_active" false or a "deleted_at".
std::optional<crm_domain::CrmCustomFieldEntity> customFieldOf(const common::Json& item);

// Adds the definitions of a list to `fields` under their ids, the first one
// of an id kept; what is no list adds nothing.
void collectCustomFields(const common::Json& list, QList<crm_domain::CrmCustomFieldEntity>& fields, QSet<qint64>& seen);

// By the group's order (none counts as -1), then the field's own order.
void sortCustomFields(QList<crm_domain::CrmCustomFieldEntity>& fields);

}  // namespace crm_data
