/*
 * Gives the profile, address and attachment models a readable text form and a hash. Both go
 * through the fields by hand, and a model inside another contributes through its own toString or
 * qHash. A new field therefore has to be added here as well. The hash may use only fields that
 * equality compares, since equal models must hash alike.
 */
#include "shared/framework/view_models.h"

#include <QHashFunctions>
#include <QStringList>

namespace shared {

namespace {

// "Name(a: 1, b: x)" from name/value pairs in field order.
QString recordText(const char* name, std::initializer_list<std::pair<const char*, QString>> fields) {
    // Joining the parts afterwards avoids a trailing comma; no fields at all gives "Name()".
    QStringList parts;
    for (const auto& [field, value] : fields) parts << QLatin1String(field) + QStringLiteral(": ") + value;
    return QLatin1String(name) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

// Writes "null" for a missing number, so it can be told apart from a real 0.
QString text(const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

}  // namespace

QString AttachmentModel::toString() const {
    return recordText(
        "AttachmentModel",
        {{"photoId", QString::number(photoId)}, {"file", file}, {"uploadUrl", uploadUrl}, {"fileName", fileName}});
}

QString CurrentUserModel::toString() const {
    // The text holds the user's names, e-mail and phone in clear, so whatever prints it prints
    // those too.
    return recordText("CurrentUserModel", {{"userId", QString::number(userId)},
                                           {"ssoId", ssoId},
                                           {"firstName", firstName},
                                           {"lastName", lastName},
                                           {"email", email},
                                           {"phone", phone},
                                           {"photo", photo.toString()},
                                           {"logoUrl", logoUrl},
                                           {"jobTitle", jobTitle}});
}

QString AddressViewModel::toString() const {
    return recordText("AddressViewModel", {{"id", text(id)},
                                           {"street", street},
                                           {"city", city},
                                           {"state", state},
                                           {"postalCode", postalCode},
                                           {"country", country}});
}

QString UpdateProfileModel::toString() const {
    // The address appears nested, as in "address: AddressViewModel(id: null, street: ...)".
    return recordText("UpdateProfileModel", {{"userId", QString::number(userId)},
                                             {"firstName", firstName},
                                             {"lastName", lastName},
                                             {"phone", phone},
                                             {"photoId", text(photoId)},
                                             {"jobTitle", jobTitle},
                                             {"organization", organization},
                                             {"website", website},
                                             {"linkedin", linkedin},
                                             {"birthday", birthday},
                                             {"address", address.toString()}});
}

size_t qHash(const AttachmentModel& m, size_t seed) {
    return qHashMulti(seed, m.photoId, m.file, m.uploadUrl, m.fileName);
}
size_t qHash(const CurrentUserModel& m, size_t seed) {
    // The photo is reduced to one number by its own qHash and then mixed in like a plain field.
    return qHashMulti(seed, m.userId, m.ssoId, m.firstName, m.lastName, m.email, m.phone, qHash(m.photo), m.logoUrl,
                      m.jobTitle);
}
size_t qHash(const AddressViewModel& m, size_t seed) {
    // The has_value flag goes in beside the stand-by -1, so a missing id and an id of -1 feed
    // different input to the hash.
    return qHashMulti(seed, m.id.value_or(-1), m.id.has_value(), m.street, m.city, m.state, m.postalCode, m.country);
}
size_t qHash(const UpdateProfileModel& m, size_t seed) {
    // photoId is mixed in as a value and a flag for the same reason as the address id, and the
    // order of the fields affects the result.
    return qHashMulti(seed, m.userId, m.firstName, m.lastName, m.phone, m.photoId.value_or(-1), m.photoId.has_value(),
                      m.jobTitle, m.organization, m.website, m.linkedin, m.birthday, qHash(m.address));
}

}  // namespace shared
