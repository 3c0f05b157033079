#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/stream.h"
#include "networking/controllers/pending_holds.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The filter a contact list is narrowed by.
struct FilterViewItem : shared::BaseViewItem {
    QString text;
};

// The contact search of the main page's search field: a local match over the
// loaded lists with the service's search, one contact per phone. Searches
// overlap freely; only the newest one's answer is shown. Constructing it
// loads nothing.
class SearchContactsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<ContactViewItem> recentContacts;
    shared::Rx<std::optional<FilterViewItem>> searchFilter;
    shared::RxList<ContactViewItem> searchResults;

    // All contacts and the CRM list matched locally, then the service's
    // results; an empty query clears the search.
    QCoro::Task<> searchContacts(QString query);
    // The user's own contacts matched locally, then the service's results.
    QCoro::Task<> searchMyNetworkingContacts(QString query);
    // The CRM list matched locally; no service request.
    QCoro::Task<> searchCrmContacts(QString query);
    // Clears the results and the filter; an answer still under way is dropped.
    void resetFiler();
    void initSearchContacts(const QList<ContactViewItem>& results);
    // Follows the stored recent contacts; a second call replaces the subscription.
    void getRecentContacts();
    // The service's search under "searchContacts"; a failure gives no contacts.
    QCoro::Task<QList<ContactViewItem>> getContactsUseCase(QString query);

    // Whether the contact's first or last name holds the query (ignoring
    // case) or its phone holds it as typed.
    static bool matches(const ContactViewItem& contact, const QString& query);
    // The contacts of `list` matching `query`, in order.
    static QList<ContactViewItem> localMatches(const QList<ContactViewItem>& list, const QString& query);
    // One contact per phone, at the phone's first place, the last one with
    // it; contacts without a phone are dropped.
    static QList<ContactViewItem> removeDuplicates(const QList<ContactViewItem>& list);

    // Back to the constructed state, at sign-out and when the organisation changes.
    void reset();

private:
    // The local matches and, with `remote`, the service's answer, shown
    // unless a newer search started meanwhile.
    QCoro::Task<> search(QList<ContactViewItem> local, QString query, bool remote);

    common::Subscription m_recentSubscription;
    PendingHolds m_holds{*this};  // "searchContacts", held by each service search under way
    quint64 m_generation = 0;     // counts the searches started and the resets
};

}  // namespace networking
