/*
 * Implements the contact use cases that do more than forward a call: merging server and device
 * contacts, fetching pages, and watching the store. The group and CRM streams start a fetch and a
 * watch together; the fetch writes to the store, and the watch delivers the lists. The sink gets
 * three flags: success, no more pages, and whether the report comes from a fetch rather than from
 * a stored list. A shared flag tells a running fetch that its listener has left.
 */
#include "domain/modules/contacts/usecases/contact_use_cases.h"

#include <cstdio>

#include <QHash>

#include "common/detach.h"
#include "common/logger.h"
#include "common/record_form.h"
#include "domain/core/lazy_stream.h"

namespace domain {

// Server contacts come first and win over device contacts with the same key. Server phones 1, 2, 1
// (A, B, C) and device phones 2, empty, 3, 3 (D, E, F, G) give C, B, E, F. Contacts without a key
// are all kept, since an empty phone says nothing about identity.
QList<ContactEntity> mergeByPhone(const QList<ContactEntity>& server, const QList<ContactEntity>& device,
                                  QString (*deviceKey)(const ContactEntity&)) {
    QList<ContactEntity> merged;
    merged.reserve(server.size() + device.size());
    // Maps a phone to its index in merged. Indexes stay valid because the list is appended to or
    // overwritten in place, and nothing is removed.
    QHash<QString, qsizetype> places;
    places.reserve(server.size() + device.size());
    for (const ContactEntity& contact : server) {
        if (!contact.phone.isEmpty()) {
            const auto it = places.constFind(contact.phone);
            if (it != places.cend()) {
                // A later server contact with the same phone replaces the earlier one but keeps
                // its position.
                merged[*it] = contact;
                continue;
            }
            // The size before the append is the index the contact is about to get, so this has to
            // come before the append below.
            places.insert(contact.phone, merged.size());
        }
        merged << contact;
    }
    for (const ContactEntity& contact : device) {
        // A null deviceKey means the raw phone is compared. Any other key must have the same form
        // as the server's phone, which is used unchanged.
        const QString key = deviceKey ? deviceKey(contact) : contact.phone;
        if (!key.isEmpty()) {
            // The first holder of a key stays, be it a server contact or an earlier device
            // contact.
            if (places.contains(key)) continue;
            places.insert(key, merged.size());
        }
        merged << contact;
    }
    return merged;
}

QCoro::Task<common::Result<ContactList>> GetContactsUseCase::call(GetContactsParams params) {
    auto page = co_await m_repository->getContacts(std::move(params.search));
    // Keeps just the contacts of a successful page; count and nextPage are dropped, and a failure
    // passes through.
    co_return page.map([](const ResponseContactsEntity& p) { return p.contacts; });
}

QCoro::Task<common::Result<ContactEntity>> CreateContactUseCase::call(CreateContactsParams params) {
    using common::record_form::valueText;
    const QString line =
        QStringLiteral("CreateContactUseCase ") + valueText(params.tags) + u' ' + valueText(params.groups);
    std::fprintf(stdout, "%s\n", qPrintable(line));
    // Output to a pipe or file is usually buffered, so the flush brings the line out before the
    // request starts.
    std::fflush(stdout);
    // The address goes beside the body, as PostContactEntity has no member for it.
    auto created = co_await m_repository->createContact(createContactBody(params), params.address);
    co_return created;
}

QCoro::Task<> SyncContactsUseCase::call(SyncContactsParams params) {
    const ContactList stored = co_await m_repository->getDeviceContacts();
    // An explicit force decides alone: true stores even over existing contacts, false does not
    // store even when there are none. Unset, the device contacts are stored just when the store
    // has none.
    const bool store = params.force ? *params.force : stored.isEmpty();
    if (store) co_await m_repository->insertDeviceContactsToDb(std::move(params.deviceContacts));
    // The server page is fetched whatever was decided above, and without a search text. A failed
    // fetch leaves the stored contacts as they are and is not reported.
    const auto page = co_await m_repository->getContacts(std::nullopt);
    // The page is stored without waiting; the store's watches show it.
    if (page.isRight())
        common::detach(m_repository->insertContactsToDb(page.right()), QStringLiteral("store contacts"));
}

common::Stream<MergedContacts> StreamContactsUseCase::callStream() {
    auto repository = m_repository;
    return lazyStream<MergedContacts>([repository](std::function<void(const MergedContacts&)> deliver) {
        // Optional lists tell "not reported yet" from "reported and empty". An empty device list
        // therefore counts, while a missing one holds delivery back.
        struct Latest {
            std::optional<ContactList> server;
            std::optional<ContactList> device;
        };
        auto latest = std::make_shared<Latest>();
        const auto send = [latest, deliver] {
            // Nothing goes out until both sides have reported once. After that a change on either
            // side merges again from the latest pair. The server list is delivered beside the
            // merged one.
            if (latest->server && latest->device)
                deliver({mergeByPhone(*latest->server, *latest->device), *latest->server});
        };
        auto server = std::make_shared<common::Subscription>(
            repository->streamContactsFromDb().listen([latest, send](const ContactList& list) {
                latest->server = list;
                send();
            }));
        auto device = std::make_shared<common::Subscription>(
            repository->streamPhoneContactsFromDb().listen([latest, send](const ContactList& list) {
                latest->device = list;
                send();
            }));
        // The closure owns both subscriptions, so they live as long as the returned one, and
        // cancelling it ends both watches.
        return common::Subscription([server, device] {
            server->cancel();
            device->cancel();
        });
    });
}

namespace {

// Forwards every list of `source` and then reports the fixed flags.
template <class T>
common::Stream<T> reportingEach(common::Stream<T> source, Sink sink, bool noMorePages) {
    return lazyStream<T>([source, sink, noMorePages](std::function<void(const T&)> deliver) {
        // The list is delivered before the flags, so the sink hears of a list the listener already
        // has.
        return source.listen([deliver, sink, noMorePages](const T& list) {
            deliver(list);
            if (sink) sink(true, noMorePages, false);
        });
    });
}

}  // namespace

common::Stream<SmallContactList> StreamRecentContactsUseCase::callStream(Sink sink) {
    return reportingEach(m_repository->streamRecentContacts(), std::move(sink), true);
}

namespace {

// Fetches the page and starts storing it; reports the outcome unless the
// stream was left meanwhile.
QCoro::Task<> fetchGroupPage(std::shared_ptr<ContactRepository> repository, StreamGroupContactsParams params, Sink sink,
                             std::shared_ptr<bool> listened) {
    auto page = co_await repository->getGroupContacts(params.groupId, params.page);
    // Storing starts before the check of listened, so a page that arrives after the listener left
    // is still kept.
    if (page.isRight())
        common::detach(repository->insertGroupContactsToDb(page.right(), params.page, params.groupId),
                       QStringLiteral("store a group's page"));
    if (!*listened || !sink) co_return;
    // Page numbers are compared with count: with a count of 3, page 2 reports more to come and
    // page 3 reports the end. A failure reports the end as well.
    if (page.isRight())
        sink(true, page.right().count <= params.page, true);
    else
        sink(false, true, true);
}

// Fetches the CRM's contacts and replaces the stored ones with them (a
// failure keeps what is stored); reports the outcome unless the stream was
// left meanwhile.
QCoro::Task<> fetchCrmContacts(std::shared_ptr<ContactRepository> repository, Sink sink,
                               std::shared_ptr<bool> listened) {
    auto contacts = co_await repository->getCrmContacts();
    // Awaited, unlike the storing of a group's page, so the report below comes after the
    // replacement is done.
    if (contacts.isRight()) co_await repository->replaceCrmContactsInDb(contacts.right());
    if (!*listened || !sink) co_return;
    sink(contacts.isRight(), false, true);
}

}  // namespace

common::Stream<ContactList> StreamCrmContactsUseCase::callStream(GetCrmContactsParams, Sink sink) {
    auto repository = m_repository;
    return lazyStream<ContactList>([repository, sink](std::function<void(const ContactList&)> deliver) {
        // Shared with the fetch, which may outlive this subscription and reads the flag when its
        // answer is in.
        auto listened = std::make_shared<bool>(true);
        common::detach(fetchCrmContacts(repository, sink, listened), QStringLiteral("fetch the CRM contacts"));
        auto stored = std::make_shared<common::Subscription>(
            reportingEach(repository->streamCrmContacts(), sink, false).listen(deliver));
        // Clearing the flag silences the fetch's report but does not stop the fetch, whose result
        // still reaches the store.
        return common::Subscription([listened, stored] {
            *listened = false;
            stored->cancel();
        });
    });
}

common::Stream<ContactList> StreamGroupContactsUseCase::callStream(StreamGroupContactsParams params, Sink sink) {
    auto repository = m_repository;
    return lazyStream<ContactList>([repository, params, sink](std::function<void(const ContactList&)> deliver) {
        auto listened = std::make_shared<bool>(true);
        common::detach(fetchGroupPage(repository, params, sink, listened), QStringLiteral("fetch a group's page"));
        // The watch uses the same page and group as the fetch, so what the fetch stores under them
        // is what is watched here.
        auto stored = std::make_shared<common::Subscription>(
            repository->streamGroupContactsFromDb(params.page, params.groupId)
                .listen([deliver, sink](const std::optional<ContactList>& list) {
                    // An unset list gives neither a delivery nor flags, while an empty list is
                    // delivered like any other.
                    if (!list) return;
                    common::consoleLog(QStringLiteral("streamGroupContactsFromDb res ") +
                                       QString::number(list->size()));
                    deliver(*list);
                    // The second flag is fixed to false here, because a stored list carries no
                    // page count; that knowledge comes from fetchGroupPage.
                    if (sink) sink(true, false, false);
                }));
        return common::Subscription([listened, stored] {
            *listened = false;
            stored->cancel();
        });
    });
}

}  // namespace domain
