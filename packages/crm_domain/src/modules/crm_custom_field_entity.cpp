/*
 * Picks the label of a custom field for a language: the language itself, then English, then the
 * first label stored, then a text given by the caller, which for this entity is its code.
 */
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/custom_fields/entities/crm_field_labels.h"

namespace crm_domain {

// Codes must match exactly, so "en-US" does not find "en". If a code occurs twice, the earlier
// label wins, and an empty label still counts as found.
std::optional<QString> fieldLabel(const CrmFieldLabels& labels, const QString& language) {
    for (const auto& [code, text] : labels)
        if (code == language) return text;
    return std::nullopt;
}

QString fieldLabelIn(const CrmFieldLabels& labels, const QString& language, const QString& withoutLabels) {
    if (const auto own = fieldLabel(labels, language)) return *own;
    if (const auto english = fieldLabel(labels, QStringLiteral("en"))) return *english;
    // The labels keep their order, and English is not among them.
    return labels.isEmpty() ? withoutLabels : labels.first().second;
}

std::optional<QString> CrmCustomFieldEntity::label(const QString& language) const {
    return fieldLabel(labels, language);
}

QString CrmCustomFieldEntity::labelIn(const QString& language) const { return fieldLabelIn(labels, language, code); }

}  // namespace crm_domain
