#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QVariant>

#include "networking/routing/app_popup.h"
#include "shared/framework/view_models.h"

namespace networking {

// A link or push that concerns contacts, as the workspace hands it over: its
// kind and a payload whose form the kind decides. "addContact",
// "syncContact" and "remindContact" carry a list of contact ids (an entry
// may be a null value); "contactPayload" carries a scanned card as a map.
using NetworkingDeepLinkItem = shared::DeeplinkViewItem<QVariant>;

// Imports, opens or prefills the contacts a link names. Holds no state but
// the openers of the two sheets it may show (the app's pop-ups by default).
class NetworkingDeepLinkRouting {
public:
    // Kinds tested one after the other: any other kind does nothing.
    QCoro::Task<> route(NetworkingDeepLinkItem item);

    std::function<void(qint64 contactId, std::optional<qint64> crmId)> openRelationship =
        [](qint64 contactId, std::optional<qint64> crmId) { AppPopup::openRelationshipPopUpWidget(contactId, crmId); };
    std::function<void(AddEditContactOptions)> openAddEditContact = &AppPopup::openAddEditContactWidgetPopUp;

    // The contact ids of a list payload, empty entries kept as none; none
    // when the payload is not a non-empty list of whole numbers.
    static std::optional<QList<std::optional<qint64>>> contactIdsOf(const QVariant& payload);

private:
    void routeContactPayload(const QVariantMap& card);
};

}  // namespace networking
