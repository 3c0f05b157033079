/*
 * Formats entities as one-line text, with helpers that turn absent values into the word null and
 * flags into true or false.
 */
#include "super_domain/entities/attachment_entity.h"
#include "super_domain/entities/organization_entity.h"

namespace super_domain {

namespace {
QString text(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
QString text(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }
// A plain integer would also choose this overload, because a built-in conversion beats
// constructing an optional: text(qint64(7)) gives "true". That is why a non-optional id has to go
// through QString::number.
QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString AttachmentEntity::toString() const {
    // The arg() overload with several strings fills all places in one pass, so a file name such as
    // "a%4.png" stays as it is. Chained arg() calls would replace the %4 inside it.
    return QStringLiteral("AttachmentEntity(id: %1, fileName: %2, file: %3, uploadUrl: %4)")
        .arg(text(id), fileName, file, text(uploadUrl));
}

QString OrganizationEntity::toString() const {
    return QStringLiteral("OrganizationEntity(id: %1, name: %2, domainName: %3, imageUrl: %4)")
        .arg(QString::number(id), name, domainName, text(imageUrl));
}

QString AuthMethodEntity::toString() const {
    return QStringLiteral("AuthMethodEntity(authName: %1, enabled: %2)").arg(authName, text(enabled));
}

QString CrmIntegrationEntity::toString() const {
    return QStringLiteral("CrmIntegrationEntity(isActive: %1, version: %2, downloadUrl: %3)")
        .arg(text(isActive), text(version), text(downloadUrl));
}

}  // namespace super_domain
