#pragma once

#include <optional>

#include <QHash>
#include <QString>

#include "shared/framework/shared_enums.h"

namespace shared {

// Records that screens of several features exchange. Equal field by field;
// toString() gives "Name(field: value, ...)" in field order.

struct AttachmentModel {
    int photoId = 0;
    QString file;
    QString uploadUrl;
    QString fileName;

    bool operator==(const AttachmentModel&) const = default;
    QString toString() const;
};

struct CurrentUserModel {
    int userId = 0;
    QString ssoId;
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    AttachmentModel photo;
    QString logoUrl;
    QString jobTitle;

    bool operator==(const CurrentUserModel&) const = default;
    QString toString() const;
    // First name, a blank, last name; not trimmed.
    QString fullName() const { return firstName + u' ' + lastName; }
};

struct AddressViewModel {
    std::optional<int> id;
    QString street;
    QString city;
    QString state;
    QString postalCode;
    QString country;

    bool operator==(const AddressViewModel&) const = default;
    QString toString() const;
};

struct UpdateProfileModel {
    int userId = 0;
    QString firstName;
    QString lastName;
    QString phone;
    std::optional<int> photoId;
    QString jobTitle;
    QString organization;
    QString website;
    QString linkedin;
    QString birthday;
    AddressViewModel address;

    bool operator==(const UpdateProfileModel&) const = default;
    QString toString() const;
};

size_t qHash(const AttachmentModel& m, size_t seed = 0);
size_t qHash(const CurrentUserModel& m, size_t seed = 0);
size_t qHash(const AddressViewModel& m, size_t seed = 0);
size_t qHash(const UpdateProfileModel& m, size_t seed = 0);

// The common base of the view-item records that lists show.
struct BaseViewItem {
    virtual ~BaseViewItem() = default;
};

// A parsed deep link or push: created at (epoch ms as text), kind and payload.
template <class T>
struct DeeplinkViewItem : BaseViewItem {
    QString id;
    NotificationType type = NotificationType::contactPayload;
    T payload{};

    DeeplinkViewItem() = default;
    DeeplinkViewItem(QString id_, NotificationType type_, T payload_)
        : id(std::move(id_)), type(type_), payload(std::move(payload_)) {}
};

struct TemplateViewItem : BaseViewItem {
    qint64 id = 0;  // a user's own template has its creation time in epoch milliseconds
    QString titleKey;
    QString subject;
    QString body;
    TemplateType type = TemplateType::custom;

    TemplateViewItem() = default;
    TemplateViewItem(qint64 id_, QString titleKey_, QString subject_, QString body_, TemplateType type_)
        : id(id_), titleKey(std::move(titleKey_)), subject(std::move(subject_)), body(std::move(body_)), type(type_) {}
    // From a stored template: its template-type text picks the kind.
    static TemplateViewItem fromTemplate(qint64 id, QString titleKey, QString subject, QString body,
                                         const QString& templateType) {
        return TemplateViewItem(id, std::move(titleKey), std::move(subject), std::move(body),
                                templateTypeFromWire(templateType));
    }
};

// A picture a screen shows and may change: its address, the attachment's id
// and whether it is a file picked here that is not uploaded yet.
struct PictureViewItem : BaseViewItem {
    QString url;
    std::optional<qint64> id;
    bool isLocal = false;
};

}  // namespace shared
