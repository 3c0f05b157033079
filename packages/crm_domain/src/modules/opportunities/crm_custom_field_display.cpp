/*
 * Labels a displayed custom field in a language, falling back to its id, such as "#42", when it
 * has no labels at all.
 */
#include "crm_domain/modules/custom_fields/entities/crm_field_labels.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"

namespace crm_domain {

QString CrmCustomFieldDisplay::labelIn(const QString& language) const {
    return fieldLabelIn(labels, language, u'#' + QString::number(fieldId));
}

}  // namespace crm_domain
