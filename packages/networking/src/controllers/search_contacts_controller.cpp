/*
 * Finds contacts by joining matches in the lists already loaded with, for two of the three
 * searches, the answer of a use case. The searches choose their candidates and go through search,
 * which removes duplicates and hands the rest to initSearchContacts for display. m_generation is
 * raised by each search and each reset, so an overtaken answer is not shown. Showing results also
 * restarts the stream of recent contacts.
 */
#include "networking/controllers/search_contacts_controller.h"

#include <QHash>

#include "common/guard.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/util/view_item_mapping.h"

namespace networking {

// A match anywhere in a name is enough: "ann" finds Joanna. The phone is compared as written, so
// spaces and signs in it count. An empty query matches every contact.
bool SearchContactsController::matches(const ContactViewItem& contact, const QString& query) {
    // Ignoring case without lower-cased copies: 10,000 contacts are matched in a few milliseconds.
    return contact.firstName.contains(query, Qt::CaseInsensitive) ||
           contact.lastName.contains(query, Qt::CaseInsensitive) ||
           (!contact.phone.isEmpty() && contact.phone.contains(query));
}

QList<ContactViewItem> SearchContactsController::localMatches(const QList<ContactViewItem>& list,
                                                              const QString& query) {
    QList<ContactViewItem> out;
    for (const ContactViewItem& contact : list)
        if (matches(contact, query)) out.append(contact);
    return out;
}

// Contacts count as the same when their phones are equal, and those without a phone are dropped.
// The later one takes the earlier one's place: A (phone 1), B (phone 2) and C (phone 1) give C, B.
QList<ContactViewItem> SearchContactsController::removeDuplicates(const QList<ContactViewItem>& list) {
    QList<ContactViewItem> out;
    // Maps a phone to its index in out; nothing is removed from out, so the indexes stay valid.
    QHash<QString, qsizetype> at;
    for (const ContactViewItem& contact : list) {
        if (contact.phone.isEmpty()) continue;
        const auto place = at.constFind(contact.phone);
        if (place != at.cend()) {
            out[*place] = contact;
            continue;
        }
        at.insert(contact.phone, out.size());
        out.append(contact);
    }
    return out;
}

QCoro::Task<> SearchContactsController::searchContacts(QString query) {
    // Caught here because an empty query would match everyone; the results are cleared instead.
    if (query.isEmpty()) {
        resetFiler();
        co_return;
    }
    const ContactsController& contacts = contactsController();
    // A copy, since the CRM contacts are appended to it. A contact with a phone that is in both
    // lists is merged later by removeDuplicates.
    QList<ContactViewItem> candidates = contacts.allContacts.value();
    candidates.append(contacts.crmContactsList.value());
    co_await search(localMatches(candidates, query), std::move(query), true);
}

QCoro::Task<> SearchContactsController::searchMyNetworkingContacts(QString query) {
    co_await search(localMatches(contactsController().myNetworkingContacts.value(), query), std::move(query), true);
}

// Searches the loaded CRM contacts only; with remote false, search has nothing to wait for.
QCoro::Task<> SearchContactsController::searchCrmContacts(QString query) {
    co_await search(localMatches(contactsController().crmContactsList.value(), query), std::move(query), false);
}

QCoro::Task<> SearchContactsController::search(QList<ContactViewItem> local, QString query, bool remote) {
    auto alive = common::guard(this);
    const quint64 generation = ++m_generation;
    if (remote) {
        const QList<ContactViewItem> found = co_await getContactsUseCase(std::move(query));
        if (!alive) co_return;
        // Appended after the local matches, so for an equal phone the fetched contact replaces the
        // local one.
        local.append(found);
    }
    // A newer search or a reset started meanwhile: its answer is the one shown.
    if (generation != m_generation) co_return;
    initSearchContacts(removeDuplicates(local));
}

// A failure gives an empty list, not an error, so the caller still shows its local matches.
QCoro::Task<QList<ContactViewItem>> SearchContactsController::getContactsUseCase(QString query) {
    auto alive = common::guard(this);
    const QString id = QStringLiteral("searchContacts");
    m_holds.hold(id);
    auto useCase = getUseCase<domain::GetContactsUseCase>();
    const auto result = co_await useCase->call({std::move(query)});
    if (!alive) co_return {};
    m_holds.release(id);
    if (result.isLeft()) co_return {};
    QList<ContactViewItem> items;
    const common::DateTime now = common::DateTime::now();
    for (const auto& contact : result.right()) items.append(ContactEntityExtension::entityToViewItem(contact, {}, now));
    co_return items;
}

void SearchContactsController::resetFiler() {
    // Makes a search that is still waiting outdated, so that it cannot refill the results cleared
    // here.
    ++m_generation;
    searchResults.assignAll({});
    searchFilter.set(std::nullopt);
    searchFilter.refresh();
}

void SearchContactsController::initSearchContacts(const QList<ContactViewItem>& results) {
    searchResults.assignAll(results);
    contactsController().setHeaderViewItem(!results.isEmpty());
    getRecentContacts();
}

void SearchContactsController::getRecentContacts() {
    m_recentSubscription.cancel();
    // Shared with the callback to remember the last list of this subscription. A repeated equal
    // list is skipped, while the first one, even when empty, always passes because nothing is
    // remembered yet.
    auto last = std::make_shared<std::optional<domain::SmallContactList>>();
    m_recentSubscription = getUseCase<domain::StreamRecentContactsUseCase>()->callStream({}).listen(
        [this, last](const domain::SmallContactList& list) {
            if (*last && **last == list) return;
            *last = list;
            QList<ContactViewItem> items;
            const common::DateTime now = common::DateTime::now();
            for (const auto& contact : list) items.append(SmallContactEntityExtension::entityToItem(contact, now));
            recentContacts.assignAll(std::move(items));
        },
        this);
}

void SearchContactsController::reset() {
    // Raised so that a search still waiting for its answer does not fill the lists emptied below.
    ++m_generation;
    m_recentSubscription.cancel();
    recentContacts.clear();
    searchResults.clear();
    searchFilter.set(std::nullopt);
}

}  // namespace networking
