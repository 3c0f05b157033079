/*
 * Holds the rules for custom fields in the new-opportunity form, as functions that keep no state
 * between calls. Fields are sorted into groups, and long ungrouped lists are shortened. Inputs
 * then pass through crmCustomValues(), which drops empty ones, and crmMissingRequired() compares
 * its result with the required fields.
 */
#include "crm/pages/pipeline/crm_new_opportunity_fields.h"

#include <algorithm>

#include <QDateTime>
#include <QSet>

namespace crm {

using crm_domain::CrmCustomFieldEntity;
using crm_domain::CrmCustomFieldGroupEntity;
using crm_domain::CrmCustomFieldValue;

// The set names the types that are not typed in, so an unknown type counts as a text field.
bool crmIsTypedField(const CrmCustomFieldEntity& field) {
    static const QSet<QString> picked{"boolean", "date", "datetime", "select", "multiselect",
                                      "formula", "user", "relation", "file"};
    return !picked.contains(field.type);
}

std::optional<QString> crmFieldDefaultText(const CrmCustomFieldEntity& field) {
    if (!crmIsTypedField(field)) return std::nullopt;
    const common::Json& value = field.defaultValue;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // Integers are tested first because is_number() accepts them too. The 15-digit format would
    // turn 1234567890123456 into "1.23456789012346e+15".
    if (value.is_number_integer()) return QString::number(value.get<qint64>());
    if (value.is_number()) return QString::number(value.get<double>(), 'g', 15);
    return std::nullopt;
}

// Text made only of spaces is empty, but a bool is not, even when false: "no" is an answer.
bool crmFieldInputIsEmpty(const CrmFieldInput& input) {
    if (std::holds_alternative<std::monostate>(input)) return true;
    if (const auto* text = std::get_if<QString>(&input)) return text->trimmed().isEmpty();
    if (const auto* codes = std::get_if<QList<QString>>(&input)) return codes->isEmpty();
    return false;
}

// Each group appears once, taken from the first field that carries its id. Groups with the same
// order keep the order in which the fields mention them.
QList<CrmCustomFieldGroupEntity> crmFieldGroups(const QList<CrmCustomFieldEntity>& fields) {
    QList<CrmCustomFieldGroupEntity> groups;
    QSet<qint64> seen;
    for (const CrmCustomFieldEntity& field : fields)
        if (field.group && !seen.contains(field.group->id)) {
            seen.insert(field.group->id);
            groups << *field.group;
        }
    std::stable_sort(
        groups.begin(), groups.end(),
        [](const CrmCustomFieldGroupEntity& a, const CrmCustomFieldGroupEntity& b) { return a.order < b.order; });
    return groups;
}

QList<CrmCustomFieldValue> crmCustomValues(const QList<CrmCustomFieldEntity>& fields,
                                           const std::function<CrmFieldInput(const CrmCustomFieldEntity&)>& valueOf) {
    QList<CrmCustomFieldValue> out;
    for (const CrmCustomFieldEntity& field : fields) {
        // Formula fields are skipped before valueOf() is called, so the caller is never asked for
        // one.
        if (field.type == QLatin1String("formula")) continue;
        const CrmFieldInput input = valueOf(field);
        CrmCustomFieldValue value{.fieldId = field.id};
        const auto one = [&](const QString& text) {
            value.values << crm_domain::CrmCustomFieldValueItem{{"value", text}};
        };
        if (const auto* text = std::get_if<QString>(&input)) {
            if (!text->trimmed().isEmpty()) one(text->trimmed());
        } else if (const auto* flag = std::get_if<bool>(&input)) {
            one(*flag ? QStringLiteral("true") : QStringLiteral("false"));
        } else if (const auto* day = std::get_if<QDate>(&input)) {
            // A datetime field takes local midnight converted to UTC: the 10th picked at UTC+1 is
            // sent as the 9th, 23:00. A plain date is sent as picked.
            if (field.type == QLatin1String("datetime"))
                one(QDateTime(*day, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs));
            else
                one(day->toString(QStringLiteral("yyyy-MM-dd")));
        } else if (const auto* codes = std::get_if<QList<QString>>(&input)) {
            for (const QString& code : *codes) value.values << crm_domain::CrmCustomFieldValueItem{{"code", code}};
        }
        // Fields without a value are left out altogether, and crmMissingRequired() relies on that
        // to find them.
        if (!value.values.isEmpty()) out << value;
    }
    return out;
}

QList<CrmCustomFieldEntity> crmMissingRequired(const QList<CrmCustomFieldEntity>& fields,
                                               const QList<CrmCustomFieldValue>& values) {
    // Required fields of these types are not reported as missing, so they do not count against the
    // form.
    static const QSet<QString> notEntered{"formula", "user", "relation", "file"};
    QSet<qint64> sent;
    for (const CrmCustomFieldValue& value : values) sent.insert(value.fieldId);
    QList<CrmCustomFieldEntity> missing;
    for (const CrmCustomFieldEntity& field : fields)
        if (field.isRequired && !notEntered.contains(field.type) && !sent.contains(field.id)) missing << field;
    return missing;
}

// Only the letters A to Z count: "7 Deals" gives "DE", while "7x" has a single letter and falls
// back to "OP".
QString crmRecordPrefix(const QString& recordName) {
    QString letters;
    for (const QChar c : recordName)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) letters += c;
    if (letters.size() < 2) return QStringLiteral("OP");
    return letters.left(2).toUpper();
}

// Up to six fields are all shown, without a button. Beyond that the first four and the required
// ones stay: with nine fields and index 7 required, `shown` holds 0, 1, 2, 3 and 7, and the button
// reads "Show more (4)".
CrmFieldCollapse crmCollapseUngrouped(const QList<CrmCustomFieldEntity>& ungrouped, bool showAll) {
    CrmFieldCollapse out;
    const int count = int(ungrouped.size());
    for (int i = 0; i < count; ++i)
        if (count <= 6 || showAll || i < 4 || ungrouped[i].isRequired) out.shown << i;
    if (count > 6) {
        out.button = true;
        out.buttonText =
            showAll ? QStringLiteral("Show less") : QStringLiteral("Show more (%1)").arg(count - int(out.shown.size()));
    }
    return out;
}

}  // namespace crm
