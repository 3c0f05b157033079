/*
 * Turns edited values into the JSON that the change bodies carry. A cleared value becomes an
 * explicit null, so its key can still be sent, whereas lists stay arrays even when empty. A
 * refused phone is reported by a thrown CrmFormatError, so the phone reading belongs inside code
 * that handles it.
 */
#include "crm_data/crm_change_values.h"

#include "crm_data/crm_guard.h"
#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"

namespace crm_data {

using common::Json;

Json changeValueJson(const crm_domain::CrmChangeValue& value) {
    struct Writer {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(const QString& text) const {
            const QString trimmed = text.trimmed();
            // A text of blanks alone counts as cleared: "  Ann " gives "Ann", "   " gives null.
            return trimmed.isEmpty() ? Json(nullptr) : Json(trimmed);
        }
        Json operator()(const QDate& day) const { return CrmOpportunitiesRepositoryImpl::day(day); }
        Json operator()(qint64 number) const { return number; }
        Json operator()(const QList<qint64>& ids) const { return ids; }
        Json operator()(bool flag) const { return flag; }
    };
    // A new alternative of CrmChangeValue needs its own overload in Writer; without one it may
    // convert silently to a neighbour, such as a number to bool.
    return std::visit(Writer{}, value);
}

Json phoneJson(const QString& text) {
    // Left means refused; right holds an optional, and an empty one is sent as null.
    const auto digits = crm_domain::CrmPhoneDigits::of(text);
    if (digits.isLeft()) throw CrmFormatError(crm_domain::CrmPhoneDigits::kMessage.toStdString());
    return digits.right() ? Json(*digits.right()) : Json(nullptr);
}

Json customFieldValuesJson(const QList<crm_domain::CrmCustomFieldValue>& values) {
    Json out = Json::array();
    for (const auto& value : values) {
        Json items = Json::array();
        for (const auto& item : value.values) {
            Json object = Json::object();
            // Should a key come twice in one item, the later text replaces the earlier.
            for (const auto& [key, text] : item) object[key.toStdString()] = text;
            items.push_back(std::move(object));
        }
        out.push_back(Json{{"field_id", value.fieldId}, {"values", std::move(items)}});
    }
    return out;
}

}  // namespace crm_data
