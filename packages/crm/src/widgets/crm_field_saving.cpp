/*
 * Tracks which fields are being saved, along with the values waiting to be confirmed, and turns a
 * failed save into text for the user. A save is bracketed by begin and end under one key, and end
 * clears both the mark and the waiting value. Failure text is searched for in the server's error
 * body, with a fixed message when nothing usable is found.
 */
#include "crm/widgets/crm_field_saving.h"

namespace crm {

namespace {

// A text is a message when it is not blank and, untrimmed, under 200
// characters: longer texts are error pages, not messages.
constexpr qsizetype kMessageLimit = 200;

}  // namespace

CrmFieldKey crmCustomFieldKey(qint64 fieldId) { return QStringLiteral("custom_field.") + QString::number(fieldId); }

// Does nothing for a key already marked, so the set is updated only on a real change.
void CrmFieldSaving::markSaving(const CrmFieldKey& key) {
    if (isSaving(key)) return;
    savingKeys.update([&](QSet<CrmFieldKey>& keys) { keys.insert(key); });
}

void CrmFieldSaving::unmarkSaving(const CrmFieldKey& key) {
    if (!isSaving(key)) return;
    savingKeys.update([&](QSet<CrmFieldKey>& keys) { keys.remove(key); });
}

// Without a pending value, one stored earlier under the same key stays in place until end removes
// it.
void CrmFieldSaving::begin(const CrmFieldKey& key, std::optional<CrmPendingValue> pending) {
    const ChangeSet change(*this);
    markSaving(key);
    if (pending) {
        pendingValues.update([&](QMap<CrmFieldKey, CrmPendingValue>& values) { values.insert(key, *pending); });
    }
}

void CrmFieldSaving::end(const CrmFieldKey& key) {
    unmarkSaving(key);
    if (pendingValues().contains(key)) {
        pendingValues.update([&](QMap<CrmFieldKey, CrmPendingValue>& values) { values.remove(key); });
    }
}

// Takes the first usable message, searching depth first. An object puts its key before the message
// found under it: {"phone": ["Too short"]} gives "phone: Too short", and nested objects chain
// their keys. The keys "detail" and "non_field_errors" name no field, so their message stands
// alone. Numbers, booleans and null give nothing.
std::optional<QString> CrmFieldSaving::messageOf(const common::Json& body) {
    if (body.is_string()) {
        const QString text = QString::fromStdString(body.get<std::string>());
        const QString trimmed = text.trimmed();
        // The length is taken before trimming, so a short message padded with blanks to 200
        // characters is refused too.
        if (trimmed.isEmpty() || text.size() >= kMessageLimit) return std::nullopt;
        return trimmed;
    }
    if (body.is_array()) {
        for (const common::Json& element : body) {
            if (auto message = messageOf(element)) return message;
        }
        return std::nullopt;
    }
    if (body.is_object()) {
        for (auto it = body.begin(); it != body.end(); ++it) {
            std::optional<QString> message = messageOf(it.value());
            if (!message) continue;
            const QString key = QString::fromStdString(it.key());
            if (key == QLatin1String("detail") || key == QLatin1String("non_field_errors")) return message;
            return key + QStringLiteral(": ") + *message;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Gives nothing for a null failure, for one of another kind, and for a server failure without an
// error body.
std::optional<QString> CrmFieldSaving::serverMessage(const common::FailurePtr& failure) {
    const auto* server = failure ? failure->as<common::ServerFailure>() : nullptr;
    if (!server || !server->errorObject()) return std::nullopt;
    return messageOf(*server->errorObject());
}

QString CrmFieldSaving::failureMessage(const common::FailurePtr& failure) {
    return serverMessage(failure).value_or(kCouldNotSave);
}

}  // namespace crm
