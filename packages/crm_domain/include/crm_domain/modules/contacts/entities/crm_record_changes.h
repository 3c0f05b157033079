/*
 * Describes one edit of a contact, company or lead as a pair: the field to change and its new
 * value. The value type is one variant shared by the three records, so the compiler does not tie a
 * field to the alternative it needs; the code that makes a change and the code that reads it have
 * to agree on that.
 */
#pragma once

#include <variant>

#include <QList>
#include <QString>

#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"

// The one-field changes of a contact, company or lead page.
namespace crm_domain {

enum class CrmContactField { responsible, email, landline, jobTitle, linkedin, companies, phones, tags };
enum class CrmCompanyField {
    responsible,
    email,
    website,
    address,
    city,
    country,
    industry,
    size,
    vatCode,
    linkedin,
    notes,
    phones,
    tags
};
enum class CrmLeadField {
    owner,
    status,
    email,
    phone,
    website,
    linkedin,
    city,
    address,
    comment,
    source,
    industry,
    size,
    country,
    company,
    contact,
    tags
};
QString toString(CrmLeadField field);     // "CrmLeadField.owner", ...
QString toString(CrmContactField field);  // "CrmContactField.responsible", ...
QString toString(CrmCompanyField field);  // "CrmCompanyField.responsible", ...

// A changed value: what CrmChangeValue holds, or a whole list of phones.
using CrmRecordChangeValue =
    std::variant<std::monostate, QString, QDate, qint64, QList<qint64>, bool, QList<CrmContactPhoneEntity>>;

struct CrmContactChange {
    CrmContactField field = CrmContactField::email;
    // Starts as std::monostate, the variant's first alternative, so a change made without a value
    // holds none, not an empty text.
    CrmRecordChangeValue value;
};

struct CrmCompanyChange {
    CrmCompanyField field = CrmCompanyField::email;
    CrmRecordChangeValue value;
};

struct CrmLeadChange {
    CrmLeadField field = CrmLeadField::email;
    CrmRecordChangeValue value;
};

}  // namespace crm_domain
