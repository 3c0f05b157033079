#include "networking/deeplinking/networking_deep_link_routing.h"

#include <cmath>

#include "common/logger.h"
#include "networking/controllers/app_current_user_controller.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/crm_controller.h"
#include "shared/framework/app_router.h"

namespace networking {

namespace {

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return true;
        default: return false;
    }
}

// A whole number, as a list entry must be.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (!isNumber(value)) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number) return std::nullopt;
    return value.toLongLong();
}

std::optional<QString> optionalText(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    if (!isText(value)) return std::nullopt;
    return value.toString();
}

// The first address of the card, of kind work; an empty one when the card
// has none, or when one of its parts is not a text.
AddressViewItem addressOf(const QVariantMap& card) {
    const QVariantList addresses = card.value(QStringLiteral("addresses")).toList();
    if (card.value(QStringLiteral("addresses")).typeId() != QMetaType::QVariantList || addresses.isEmpty() ||
        addresses.first().typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap first = addresses.first().toMap();
    AddressViewItem address;
    address.addressType = AddressType::work;
    const std::pair<const char*, QString*> parts[] = {
        {"country", &address.country}, {"city", &address.city}, {"street", &address.street}, {"state", &address.state}};
    for (const auto& [key, target] : parts) {
        const QVariant value = first.value(QLatin1String(key));
        if (!value.isValid() || value.isNull()) continue;
        if (!isText(value)) {
            common::consoleLog(QStringLiteral("error on mapping address ") + QLatin1String(key) +
                               QStringLiteral(" is not a text"));
            return {};
        }
        *target = value.toString();
    }
    return address;
}

}  // namespace

std::optional<QList<std::optional<qint64>>> NetworkingDeepLinkRouting::contactIdsOf(const QVariant& payload) {
    if (payload.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList entries = payload.toList();
    if (entries.isEmpty()) return std::nullopt;
    QList<std::optional<qint64>> ids;
    ids.reserve(entries.size());
    for (const QVariant& entry : entries) {
        if (!entry.isValid() || entry.isNull()) {
            ids.append(std::nullopt);
            continue;
        }
        const std::optional<qint64> id = wholeNumber(entry);
        if (!id) return std::nullopt;
        ids.append(id);
    }
    return ids;
}

QCoro::Task<> NetworkingDeepLinkRouting::route(NetworkingDeepLinkItem item) {
    using shared::NotificationType;
    if (item.type == NotificationType::addContact || item.type == NotificationType::syncContact) {
        if (const auto ids = contactIdsOf(item.payload)) {
            QList<qint64> given;
            for (const auto& id : *ids)
                if (id) given.append(*id);
            crmController().getCrmSelectedContacts(std::move(given), [] {});
        }
    }
    if (item.type == NotificationType::remindContact) {
        if (const auto ids = contactIdsOf(item.payload); ids && ids->first())
            openRelationship(*ids->first(), std::nullopt);
    }
    if (item.type == NotificationType::contactPayload && item.payload.typeId() == QMetaType::QVariantMap)
        routeContactPayload(item.payload.toMap());
    co_return;
}

void NetworkingDeepLinkRouting::routeContactPayload(const QVariantMap& card) {
    const QVariant firstName = card.value(QStringLiteral("first_name"));
    const QVariant lastName = card.value(QStringLiteral("last_name"));
    if (!isText(firstName) || !isText(lastName)) return;
    const AddressViewItem address = addressOf(card);

    // The user's own card: only when both phones are known and equal. A card
    // without a phone is never taken for the user's own.
    const QString phone = optionalText(card, "phone").value_or(QString());
    const std::optional<AppUserViewModel>& user = appUserController().user.value();
    const QString ownPhone = user && user->coreUser ? user->coreUser->phone : QString();
    if (!phone.isEmpty() && phone == ownPhone) {
        if (QWidget* context = shared::AppRouter::currentContext())
            shared::AppRouter::showSnackBar(context, QStringLiteral("add_yourself"), true);
        return;
    }

    ContactViewItem contact;
    contact.dateAdded = common::DateTime::now();
    contact.firstName = firstName.toString();
    const QVariant id = card.value(QStringLiteral("id"));
    if (isNumber(id)) contact.id = std::llround(id.toDouble());
    contact.lastName = lastName.toString();
    contact.phone = phone;
    contact.email = optionalText(card, "email");
    contact.companyName = optionalText(card, "organization");
    contact.jobTitle = optionalText(card, "job_title");
    contact.address = address;

    // A known contact has the card's phone; a card without one matches none.
    std::optional<ContactViewItem> known;
    if (!phone.isEmpty()) {
        auto& contacts = contactsController().allContacts;
        const QList<ContactViewItem>& list = contacts.value();
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const ContactViewItem& entry) { return entry.phone == phone; });
        if (found != list.end()) {
            const qsizetype index = found - list.begin();
            if (contact.jobTitle && contact.companyName) {
                // The lists show the card's company and title from now on.
                contacts.update([&](QList<ContactViewItem>& entries) {
                    entries[index].jobTitle = contact.jobTitle;
                    entries[index].companyName = contact.companyName;
                });
            }
            known = contacts.value().at(index);
        }
    }
    if (!appUserController().isCurrentUserLoggedIn()) return;
    if (known && known->id) {
        openRelationship(*known->id, known->crmId);
        return;
    }
    if (known)
        openAddEditContact({.editMode = true});
    else
        openAddEditContact({.contactModel = std::move(contact)});
}

}  // namespace networking
