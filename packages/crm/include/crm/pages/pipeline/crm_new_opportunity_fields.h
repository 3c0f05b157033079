#pragma once

#include <functional>
#include <optional>
#include <variant>

#include <QDate>
#include <QList>
#include <QString>

#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"

// How the new-opportunity sheet holds, checks and sends the custom fields of
// a pipeline, apart from its widgets.
namespace crm {

// An entered value: a text for the typed kinds, a flag for "boolean", a day
// for "date" and "datetime", the picked option codes for "select" and
// "multiselect"; nothing when none was entered.
using CrmFieldInput = std::variant<std::monostate, QString, bool, QDate, QList<QString>>;

// True for the kinds typed in: all but "boolean", "date", "datetime",
// "select", "multiselect", "formula", "user", "relation" and "file".
bool crmIsTypedField(const crm_domain::CrmCustomFieldEntity& field);
// A typed field's default as text (a text or a number); none otherwise.
std::optional<QString> crmFieldDefaultText(const crm_domain::CrmCustomFieldEntity& field);
// None, a blank text or no codes.
bool crmFieldInputIsEmpty(const CrmFieldInput& input);

// The groups of the fields, once each (the first met stands for its id), by
// their order; fields without a group give none.
QList<crm_domain::CrmCustomFieldGroupEntity> crmFieldGroups(const QList<crm_domain::CrmCustomFieldEntity>& fields);

// What the fields send, in field order ("formula" never): a trimmed text, a
// flag as "true" or "false", a "date" day as yyyy-MM-dd, a "datetime" day as
// the UTC moment of its local midnight, one {"code"} per picked option.
QList<crm_domain::CrmCustomFieldValue> crmCustomValues(
    const QList<crm_domain::CrmCustomFieldEntity>& fields,
    const std::function<CrmFieldInput(const crm_domain::CrmCustomFieldEntity&)>& valueOf);

// The required fields that send nothing. "formula" is computed, and "user",
// "relation" and "file" cannot be entered here: the service judges those.
QList<crm_domain::CrmCustomFieldEntity> crmMissingRequired(const QList<crm_domain::CrmCustomFieldEntity>& fields,
                                                           const QList<crm_domain::CrmCustomFieldValue>& values);

// The two capital Latin letters a record's generated name starts with: the
// first two of the record name, "OP" when it has fewer.
QString crmRecordPrefix(const QString& recordName);

// Which of the fields without a group the General tab shows: all of up to
// six; of more, the first four and the required others unless all are asked
// for, with a button that counts the rest.
struct CrmFieldCollapse {
    QList<int> shown;  // indexes into the list given
    bool button = false;
    QString buttonText;  // "Show more (N)" or "Show less"
};
CrmFieldCollapse crmCollapseUngrouped(const QList<crm_domain::CrmCustomFieldEntity>& ungrouped, bool showAll);

}  // namespace crm
