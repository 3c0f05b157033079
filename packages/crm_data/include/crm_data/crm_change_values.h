#pragma once

#include <QList>

#include "common/json.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"

// The written forms of the CRM's changes, shared by the opportunities and
// the contacts, companies and leads.
namespace crm_data {

// A changed value as the service reads it: a day as "yyyy-MM-dd", a text
// trimmed (null when blank), everything else as it is.
common::Json changeValueJson(const crm_domain::CrmChangeValue& value);

// A phone as its digits (CrmPhoneDigits), null for a text without any;
// throws CrmFormatError with CrmPhoneDigits' message for a refused one.
common::Json phoneJson(const QString& text);

// [{"field_id": …, "values": [{…}, …]}, …], in the given order.
common::Json customFieldValuesJson(const QList<crm_domain::CrmCustomFieldValue>& values);

}  // namespace crm_data
