#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"

#include <QStringList>

namespace crm_domain {

QString CrmContactListItemEntity::name() const {
    QStringList parts;
    for (const QString& part : {firstName, lastName.value_or(QString())})
        if (!part.trimmed().isEmpty()) parts << part;
    return parts.join(u' ').trimmed();
}

}  // namespace crm_domain
