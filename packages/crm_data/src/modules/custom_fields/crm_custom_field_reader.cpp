#include "crm_data/modules/custom_fields/crm_custom_field_reader.h"

#include <algorithm>

#include "crm_data/crm_values.h"

namespace crm_data {

using common::Json;
using crm_domain::CrmCustomFieldEntity;
using crm_domain::CrmCustomFieldGroupEntity;
using crm_domain::CrmCustomFieldOptionEntity;
namespace json = common::json;

namespace {

// A value written as text: a text unchanged, another value in its text
// form; none for null.
std::optional<QString> textOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return valueText(value);
}

// The type: a text unchanged; an object's "value", else "key", else "code".
std::optional<QString> enumOf(const Json& value) {
    if (value.is_string()) return valueText(value);
    if (!value.is_object()) return std::nullopt;
    for (const char* key : {"value", "key", "code"})
        if (auto text = textOf(json::at(value, key))) return text;
    return std::nullopt;
}

// A number as it is; anything else read from its text; 0 when it does not read.
double doubleOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_null()) return 0;
    bool ok = false;
    const double read = trimWhite(valueText(value)).toDouble(&ok);
    return ok ? read : 0;
}

}  // namespace

std::optional<CrmCustomFieldEntity> customFieldOf(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto id = lenientInt(json::at(item, "id"));
    if (!id) return std::nullopt;
    const Json& active = json::at(item, "is_active");
    if (active.is_boolean() && !active.get<bool>()) return std::nullopt;
    if (!json::at(item, "deleted_at").is_null()) return std::nullopt;

    CrmCustomFieldEntity field;
    field.id = *id;
    field.code = textOf(json::at(item, "code")).value_or(QString::number(*id));
    static const struct {
        const char* key;
        QString language;
    } kLabels[] = {{"key_en", QStringLiteral("en")},
                   {"key_ro", QStringLiteral("ro")},
                   {"key_ru", QStringLiteral("ru")},
                   {"key_it", QStringLiteral("it")}};
    for (const auto& [key, language] : kLabels) {
        const auto text = textOf(json::at(item, key));
        if (!text) continue;
        const QStringView trimmed = trimWhite(*text);
        if (!trimmed.isEmpty())
            field.labels.append({language, trimmed.size() == text->size() ? *text : trimmed.toString()});
    }
    if (json::at(item, "formula").is_object())
        field.type = QStringLiteral("formula");
    else
        field.type = enumOf(json::at(item, "type")).value_or(QStringLiteral("text"));
    const Json& group = json::at(item, "group");
    if (group.is_object())
        if (const auto groupId = lenientInt(json::at(group, "id")))
            field.group = CrmCustomFieldGroupEntity{*groupId, textOf(json::at(group, "name")).value_or(QString()),
                                                    doubleOf(json::at(group, "order"))};
    field.order = doubleOf(json::at(item, "order"));
    const Json& required = json::at(item, "is_required");
    field.isRequired = required.is_boolean() && required.get<bool>();
    const Json& options = json::at(item, "options");
    if (options.is_array()) {
        for (const Json& option : options) {
            if (!option.is_object()) continue;
            const Json& archived = json::at(option, "is_archived");
            if (archived.is_boolean() && archived.get<bool>()) continue;
            const auto value = textOf(json::at(option, "value"));
            const auto label = textOf(json::at(option, "label"));
            field.options.append({textOf(json::at(option, "code")).value_or(QString()),
                                  value.value_or(label.value_or(QString())),
                                  label.value_or(value.value_or(QString()))});
        }
    }
    field.defaultValue = json::at(item, "default_value");
    return field;
}

void collectCustomFields(const Json& list, QList<CrmCustomFieldEntity>& fields, QSet<qint64>& seen) {
    if (!list.is_array()) return;
    for (const Json& item : list) {
        auto field = customFieldOf(item);
        if (!field || seen.contains(field->id)) continue;
        seen.insert(field->id);
        fields.append(std::move(*field));
    }
}

void sortCustomFields(QList<CrmCustomFieldEntity>& fields) {
    const auto groupOrder = [](const CrmCustomFieldEntity& f) { return f.group ? f.group->order : -1.0; };
    std::stable_sort(fields.begin(), fields.end(), [&](const CrmCustomFieldEntity& a, const CrmCustomFieldEntity& b) {
        const double ga = groupOrder(a);
        const double gb = groupOrder(b);
        if (ga != gb) return ga < gb;
        return a.order < b.order;
    });
}

}  // namespace crm_data
