/*
 * Drives the contact repository through its use cases, with a fake server answering the routes and
 * a store behind the contact source. One-off calls return either a value on the right or a
 * failure. Streams show what is stored: a fetch writes its page to the store, and the stream picks
 * it up from there. Paged streams also call back with three flags, so their tests follow the lists
 * and the flags side by side.
 */
#include <gtest/gtest.h>

#include "data/modules/contacts/repositories/contact_repository_impl.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "store/box.h"
#include "store_fixture.h"

using namespace data;
using namespace domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// The pointer is tested before a Json is built from it, because making a string from a null char
// pointer is undefined.
Json contactJson(qint64 id, const char* first, const char* phone) {
    return Json{{"id", id}, {"first_name", first}, {"phone", phone ? Json(phone) : Json(nullptr)}};
}

// The base fixture is built first, so contactSource and server are ready when the constructor body
// uses them. The repository shares that contactSource, so rows a test inserts through it reach the
// repository's streams.
struct ContactsRepositoryFixture : RelationshipStoreFixture {
    ContactsRepositoryFixture() {
        repository = std::make_shared<ContactRepositoryImpl>(std::make_shared<ContactsApiService>(relationshipDio()),
                                                             std::make_shared<CrmContactsApiService>(relationshipDio()),
                                                             contactSource);
    }
    // count equals the number of results, so the answer reads as one complete page.
    void answerContacts(Json results) {
        server.on("GET", "/relationship/contacts/",
                  FakeReply::json(200, Json{{"count", results.size()}, {"results", results}}));
    }
    QStringList names(const QList<ContactEntity>& contacts) {
        QStringList out;
        for (const ContactEntity& c : contacts) out << c.firstName;
        return out;
    }

    std::shared_ptr<ContactRepositoryImpl> repository;
};

// The flags in the order the callbacks pass them. answered is true for a report about the server's
// reply, good or failed, and false for one that follows a stored list. The defaulted comparison is
// what contains and count use on lists of Flags.
struct Flags {
    bool success, noMorePages, answered;
    bool operator==(const Flags&) const = default;
};

}  // namespace

TEST(RelationshipContactRepository, EachCallAsksItsRoute) {
    ContactsRepositoryFixture f;
    f.answerContacts(Json::array({contactJson(1, "Ana", "1")}));
    f.server.on("GET", "/relationship/contacts/5/", FakeReply::json(200, contactJson(5, "Five", nullptr)));
    f.server.on("GET", "/relationship/contacts/crm/9/", FakeReply::json(200, contactJson(6, "Crm", nullptr)));
    f.server.on("GET", "/relationship/contacts/recent/", FakeReply::json(200, Json{{"count", 0}}));

    // The empty text is left out of the request, whose query carries per_page=100 and nothing
    // else.
    const auto listed = await(GetContactsUseCase(f.repository).call({QString()}));
    ASSERT_TRUE(listed.isRight());
    EXPECT_EQ(f.names(listed.right()), QStringList{"Ana"});
    EXPECT_EQ(f.server.requests().last().query.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{{"per_page", "100"}}));

    // With a second id the CRM route is asked and 5 is ignored; without one the contact's own
    // route is used.
    EXPECT_EQ(await(GetContactDetailsUseCase(f.repository).call({5, 9})).right().firstName, "Crm");
    EXPECT_EQ(f.server.requests().last().path, "/relationship/contacts/crm/9/");
    EXPECT_EQ(await(GetContactDetailsUseCase(f.repository).call({5, std::nullopt})).right().firstName, "Five");
    EXPECT_EQ(f.server.requests().last().path, "/relationship/contacts/5/");

    // Setting a route again replaces its answer, so Ana is gone from here on. The reply has a
    // count but no results, which reads as an empty list and not as a failure.
    f.server.on("GET", "/relationship/contacts/", FakeReply::json(200, Json{{"count", 0}}));
    const auto byIds = await(GetContactsIdsUseCase(f.repository).call({{1, 2}}));
    ASSERT_TRUE(byIds.isRight());
    EXPECT_TRUE(byIds.right().isEmpty());

    testing_support::LogCapture log;
    EXPECT_TRUE(await(GetRecentContactsUseCase(f.repository).call({std::nullopt})).right().isEmpty());
    EXPECT_TRUE(log.contains("getRecentContacts success null"));

    // Failures are logged under their labels, never with what was sent.
    f.server.on("PATCH", "/relationship/contacts/5/", FakeReply::json(400, Json{{"phone", {"bad"}}}));
    PostContactEntity change;
    // A text easy to find in the log, sent with the change so that its absence there can be
    // checked.
    change.generalNotes = QStringLiteral("Allergic to cats");
    // Cleared so that the count of one below concerns this call alone.
    log.clear();
    const auto failed = await(UpdateContactUseCase(f.repository).call({5, change, std::nullopt}));
    ASSERT_TRUE(serverFailure(failureOf(failed)));
    EXPECT_EQ(linesStartingWith(log, "updateContact error ").size(), 1);
    EXPECT_FALSE(log.contains("Allergic"));
    f.server.on("GET", "/relationship/contacts/5/connections/", FakeReply::json(200, Json{{"not", "a list"}}));
    log.clear();
    // The reply is a 200 whose body is an object where a list is expected, so it ends as an other
    // failure with a message, unlike the 400 above, which is a server failure.
    EXPECT_TRUE(otherMessage(failureOf(await(GetConnectionsUseCase(f.repository).call({5})))));
    EXPECT_EQ(linesStartingWith(log, "getConnection error on: ").size(), 1);
}

// Server contacts are merged with device contacts by phone; a contact
// without a phone keeps its own place. Nothing comes before both lists.
TEST(RelationshipContactRepository, TheMergedStreamWaitsForBothListsAndKeepsPhonelessContacts) {
    ContactsRepositoryFixture f;
    Recorder<MergedContacts> merged(StreamContactsUseCase(f.repository).callStream());
    ASSERT_TRUE(merged.waitFor(1));
    EXPECT_TRUE(merged.values.first().merged.isEmpty());
    // Later waits count from here, so they do not depend on how many values the empty store
    // produced.
    const qsizetype before = merged.values.size();

    ContactEntity mara;
    mara.id = 1;
    mara.firstName = QStringLiteral("Mara");
    mara.phone = QStringLiteral("0721");
    // sofia starts as a copy of mara, so the phone has to be cleared; marco is copied after that
    // and has none either.
    ContactEntity sofia = mara;
    sofia.id = 2;
    sofia.firstName = QStringLiteral("Sofia");
    sofia.phone.clear();
    ContactEntity marco = sofia;
    marco.id = 3;
    marco.firstName = QStringLiteral("Marco");
    await(f.contactSource->insertContacts({mara, sofia, marco}));
    ASSERT_TRUE(merged.waitFor(before + 1));
    EXPECT_EQ(f.names(merged.values.last().merged), (QStringList{"Mara", "Sofia", "Marco"}));
    EXPECT_EQ(f.names(merged.values.last().server), (QStringList{"Mara", "Sofia", "Marco"}));

    await(store::Box<PhoneContactBox>(f.store, phoneContactBoxSchema())
              .putMany({PhoneContactBox{0, "0721", "+40721", QStringLiteral("Mara phone"), {}, {}},
                        PhoneContactBox{0, "", "", QStringLiteral("Blank"), {}, {}},
                        PhoneContactBox{0, "0744", "", QStringLiteral("Other"), {}, {}}}));
    ASSERT_TRUE(merged.waitFor(before + 2));
    // Three server and three device contacts give five: the device row with phone 0721 gives way
    // to the server's Mara, while Blank has no phone to match and is kept.
    EXPECT_EQ(f.names(merged.values.last().merged), (QStringList{"Mara", "Sofia", "Marco", "Blank", "Other"}));
    // Device contacts show up only in merged; the server list stays at three.
    EXPECT_EQ(merged.values.last().server.size(), 3);

    // Leaving the stream ends its watches.
    merged.subscription.cancel();
    // Taken after the cancel. The insert that follows would have produced a value before, so an
    // unchanged count shows that the watch has ended.
    const qsizetype seen = merged.values.size();
    await(f.contactSource->insertContacts({mara}));
    f.settle();
    EXPECT_EQ(merged.values.size(), seen);
}

TEST(RelationshipContactRepository, ASyncStoresDeviceContactsOnlyWhenAskedOrWhenThereAreNone) {
    struct Case {
        const char* what;
        // Three states: no value stores the device contacts only if there are none yet, false does
        // not store them, and true stores them in any case.
        std::optional<bool> force;
        bool storedBefore;
        qsizetype deviceAfter;
    };
    // In the last row the old contact stays beside the new one, 1 + 1 = 2, so a forced sync adds
    // and does not replace.
    const QList<Case> cases{
        {"absent, none stored: stored", std::nullopt, false, 1},
        {"absent, some stored: not again", std::nullopt, true, 1},
        {"false, none stored: never", false, false, 0},
        {"true, some stored: added", true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each row, so that device contacts stored by one do not count in the
        // next.
        ContactsRepositoryFixture f;
        if (c.storedBefore)
            await(store::Box<PhoneContactBox>(f.store, phoneContactBoxSchema())
                      .put(PhoneContactBox{0, "0700", "", QStringLiteral("Old"), {}, {}}));
        f.answerContacts(Json::array({contactJson(1, "Ana", "+40721555014"), contactJson(2, "Bo", nullptr)}));
        Recorder<QList<ContactEntity>> server(f.contactSource->streamContacts());
        await(SyncContactsUseCase(f.repository)
                  .call({{DeviceContact{QStringLiteral("Mum"), {}, {}, {"0721 555 014"}}}, c.force}));
        // The server's page is stored whatever the device contacts were.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return !server.values.isEmpty() && server.values.last().size() == 2; }));
        // The row that expects 0 can only be judged once pending work is done, since a late write
        // would otherwise go unseen.
        f.settle();
        EXPECT_EQ(await(f.contactSource->getDeviceContacts()).size(), c.deviceAfter);
    }

    ContactsRepositoryFixture f;
    f.server.on("GET", "/relationship/contacts/", FakeReply::json(503, Json::object()));
    // The sync still completes when the server answers 503; it just stores no contact.
    await(SyncContactsUseCase(f.repository).call({{}, std::nullopt}));
    f.settle();
    EXPECT_EQ(await(store::Box<ContactBox>(f.store, contactBoxSchema()).count()), 0);
}

TEST(RelationshipContactRepository, AGroupsPageReportsWhetherMoreFollowAndShowsWhatIsStored) {
    struct Case {
        const char* what;
        FakeReply answer;
        Flags first;
    };
    // Requests start at offset 40: a total of 40 reports no more pages and a total of 41 reports
    // more. A failure also reports no more pages, with success false to tell it from a real end.
    const QList<Case> cases{
        {"the last page",
         FakeReply::json(200, Json{{"count", 40}, {"results", {contactJson(1, "Ana", "1")}}}),
         {true, true, true}},
        {"more follow",
         FakeReply::json(200, Json{{"count", 41}, {"results", {contactJson(1, "Ana", "1")}}}),
         {true, false, true}},
        {"a failure", FakeReply::json(500, Json::object()), {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactsRepositoryFixture f;
        f.server.on("GET", "/relationship/groups/7/contacts/", c.answer);
        // Declared before the recorder because the callback holds a reference to it; locals are
        // destroyed in reverse order, so the list outlives the stream.
        QList<Flags> flags;
        Recorder<ContactList> page(
            StreamGroupContactsUseCase(f.repository).callStream({7, 40}, [&](bool s, bool n, bool a) {
                flags << Flags{s, n, a};
            }));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !flags.isEmpty(); }));
        EXPECT_EQ(flags.first(), c.first);
        EXPECT_EQ(f.server.requests().last().query.queryItemValue(QStringLiteral("offset")), "40");
        f.settle();
        if (c.first.success) {
            ASSERT_TRUE(page.waitFor(1));
            EXPECT_EQ(f.names(page.values.last()), QStringList{"Ana"});
            // After the server's report comes one for the stored list, with answered false. Its
            // noMorePages is false even for the last page, so only the answered report tells
            // whether paging has ended.
            EXPECT_EQ(flags.last(), (Flags{true, false, false}));
        } else {
            EXPECT_TRUE(page.values.isEmpty());  // nothing before a page is stored
        }
    }

    // A failed fetch still shows the page stored by an earlier visit.
    ContactsRepositoryFixture f;
    ContactEntity stored;
    stored.id = 3;
    stored.firstName = QStringLiteral("Earlier");
    // Stored under the same group and offset that the stream asks for below; another offset would
    // show nothing.
    await(f.contactSource->insertResponseContacts({std::nullopt, {stored}, 10, std::nullopt}, 7, 0));
    f.server.on("GET", "/relationship/groups/7/contacts/", FakeReply::json(500, Json::object()));
    testing_support::LogCapture log;
    QList<Flags> flags;
    Recorder<ContactList> page(StreamGroupContactsUseCase(f.repository).callStream({7, 0}, [&](bool s, bool n, bool a) {
        flags << Flags{s, n, a};
    }));
    ASSERT_TRUE(page.waitFor(1));
    EXPECT_EQ(f.names(page.values.first()), QStringList{"Earlier"});
    // Looks for the flags anywhere in the list, because the stored page adds a report of its own
    // and the order of the two is not assumed.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return flags.contains(Flags{false, true, true}); }));
    EXPECT_TRUE(log.contains("streamGroupContactsFromDb res 1"));
    EXPECT_EQ(linesStartingWith(log, "getGroupContacts ").size(), 1);
}

TEST(RelationshipContactRepository, RecentAndCrmStreamsReportAfterEveryList) {
    ContactsRepositoryFixture f;
    QList<Flags> recentFlags;
    QList<Flags> crmFlags;
    Recorder<SmallContactList> recent(StreamRecentContactsUseCase(f.repository).callStream([&](bool s, bool n, bool a) {
        recentFlags << Flags{s, n, a};
    }));
    Recorder<ContactList> crm(StreamCrmContactsUseCase(f.repository).callStream({}, [&](bool s, bool n, bool a) {
        crmFlags << Flags{s, n, a};
    }));
    ASSERT_TRUE(recent.waitFor(1) && crm.waitFor(1));
    EXPECT_EQ(recentFlags, (QList<Flags>{{true, true, false}}));
    // The stored list reports once; the CRM's fetch (unanswered here, so it
    // fails) reports apart, before or after it.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return crmFlags.size() == 2; }));
    EXPECT_EQ(crmFlags.count(Flags{true, false, false}), 1);
    // Here a failed fetch leaves noMorePages false, whereas a failed group page sets it to true.
    EXPECT_EQ(crmFlags.count(Flags{false, false, true}), 1);
    // Writing straight to the small contact box wakes the recent stream without any request. It
    // brings a second list and, with it, a second report.
    await(store::Box<SmallContactBox>(f.store, smallContactBoxSchema())
              .put(SmallContactBox{4, {}, "1", "Ana", "P", "Ana P", common::DateTime::now()}));
    ASSERT_TRUE(recent.waitFor(2));
    EXPECT_EQ(recent.values.last().first().fullName, "Ana P");
    EXPECT_EQ(recentFlags.size(), 2);
    EXPECT_EQ(crm.values.size(), 1);  // its own box did not change
}
