#pragma once

#include <optional>
#include <variant>

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// What the CRM screens send to change an opportunity (and, in the same
// form, a contact, company or lead).
namespace crm_domain {

// One value item of a custom field: {"value": text} for a typed value,
// {"code": option code} for a chosen option; keys in their order.
using CrmCustomFieldValueItem = QList<QPair<QString, QString>>;

// The value of one custom field to save; an empty list clears it.
struct CrmCustomFieldValue {
    qint64 fieldId = 0;
    QList<CrmCustomFieldValueItem> values;

    bool operator==(const CrmCustomFieldValue&) const = default;
};

struct CrmNewOpportunity {
    qint64 pipelineId = 0;
    std::optional<qint64> stageId;
    std::optional<qint64> sourceId;
    QString notes;  // as typed
    std::optional<QDate> closeDate;
    bool isTender = false;
    QList<qint64> tagIds;  // a set, in insertion order
    QList<CrmCustomFieldValue> customFieldValues;
};

// The standard fields changed one at a time, in the service's order.
enum class CrmOpportunityField {
    owner,
    source,
    notes,
    closeDate,
    reason,
    closeComment,
    isTender,
    company,
    contact,
    tags,
    phone
};
QString toString(CrmOpportunityField field);  // "CrmOpportunityField.owner", ...
// The key of the change request: "owner", ..., "close_date", ..., "phone_number".
QString keyOf(CrmOpportunityField field);

// A changed value: none to clear, a text, a day, a whole number, a list of
// ids or a flag.
using CrmChangeValue = std::variant<std::monostate, QString, QDate, qint64, QList<qint64>, bool>;

struct CrmOpportunityChange {
    CrmOpportunityField field = CrmOpportunityField::notes;
    CrmChangeValue value;
};

}  // namespace crm_domain
