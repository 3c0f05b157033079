/*
 * Builds a contact's full name from a first name and an optional last name, with one helper for
 * both the list item and the detail record.
 */
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/contacts/entities/crm_record_entities.h"

#include <QStringList>

namespace crm_domain {

namespace {
QString fullName(const QString& firstName, const std::optional<QString>& lastName) {
    // Blank parts are skipped so that no stray space is left: "Ana" without a last name gives
    // "Ana". Two blank parts give an empty string.
    QStringList parts;
    for (const QString& part : {firstName, lastName.value_or(QString())})
        if (!part.trimmed().isEmpty()) parts << part;
    return parts.join(u' ').trimmed();
}
}  // namespace

QString CrmContactListItemEntity::name() const { return fullName(firstName, lastName); }

QString CrmContactDetailEntity::name() const { return fullName(firstName, lastName); }

}  // namespace crm_domain
