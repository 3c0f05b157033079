/*
 * Tests the actions of the contacts and search controllers against the service, without opening a
 * page. Each test starts the sample user, calls an action and runs the event loop until its
 * callback has come or its pending key has gone. The key is cleared on failure as well as on
 * success, so it marks the end of a call that never calls back, and where two calls share a key it
 * stays until the last has ended. Controllers and service are shared between the tests, so delays
 * are set back to zero and the group and the contact made here are removed again.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "common/detach.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "sample_user.h"
#include "standin/relationship_service.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Gives the first section whose group title matches, or null if there is none, so callers can use
// the result as a yes or no. The walk goes on after a match, and `!found` keeps a later one from
// replacing it.
SectionPtr sectionTitled(const QString& title) {
    SectionPtr found;
    forEachSection(contactsController().groupSections.value(), [&](const SectionPtr& s) {
        if (!found && s->groupTitle == title) found = s;
    });
    return found;
}

// Loads the sections anew and returns once the load has called back. It has to wait here, because
// the callback writes to the local `done`.
void reloadSections() {
    bool done = false;
    contactsController().getGroupContacts(
        std::nullopt, [&] { done = true; }, false);
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
}

// Counts what has been recorded so far, so it needs recording on and is of use mainly as a
// difference between two moments.
qint64 requestsTo(const QString& path) { return Frame::get().services.server().requestsTo(path).size(); }

}  // namespace

// One contact by its id or by its CRM id, silently: an unknown one calls
// nothing back and leaves the pending id cleared.
TEST(RelationshipContactActions, ContactDetailsComeByIdOrCrmIdAndAnUnknownOneCallsNothing) {
    networking_tests::startForTheSampleUser();
    Frame::get().services.server().setRecording(true);
    const qint64 mara = Frame::get().services.relationship().contactIdOfCrm(7001);
    struct Case {
        const char* name;
        qint64 id;
        std::optional<qint64> crmId;
        QString path;
        std::optional<QString> firstName;  // none: no answer
    };
    // The CRM case passes 0 as the id, and the path shows that the CRM id is used in its place.
    // The expected names differ, so an answer left over from the case before would be noticed.
    const Case cases[] = {
        {"by id", mara, std::nullopt, QStringLiteral("/relationship/contacts/%1/").arg(mara), "Mara"},
        {"by CRM id", 0, 7002, QStringLiteral("/relationship/contacts/crm/7002/"), "Tom"},
        {"unknown", 987654, std::nullopt, QStringLiteral("/relationship/contacts/987654/"), std::nullopt},
    };
    ContactsController& contacts = contactsController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the call, because the same path may have been asked for earlier. Exactly
        // one more request is expected, also for the unknown contact.
        const qint64 asked = requestsTo(c.path);
        std::optional<ContactViewItem> got;
        contacts.getContactDetails(
            c.id, [&](const ContactViewItem& item) { got = item; }, c.crmId);
        EXPECT_TRUE(contacts.containPendingKey("getContactDetails"));
        ASSERT_TRUE(processEventsUntil([&] { return !contacts.containPendingKey("getContactDetails"); }));
        // Lets whatever is still queued run after the key has gone, so a missing answer is really
        // missing and not just late.
        testing_support::flushEvents();
        EXPECT_EQ(requestsTo(c.path), asked + 1);
        EXPECT_EQ(got.has_value(), c.firstName.has_value());
        if (got && c.firstName) {
            EXPECT_EQ(got->firstName, *c.firstName);
            ASSERT_TRUE(contacts.selectedContact.value());
            EXPECT_EQ(contacts.selectedContact.value()->firstName, *c.firstName);
        }
    }
}

// A contact's share link is its QR picture from the service; without an id
// it is the signed-in user's own; an unknown contact answers none.
TEST(RelationshipContactActions, TheShareLinkIsTheContactsQrPictureAndAnUnknownContactHasNone) {
    networking_tests::startForTheSampleUser();
    ContactsController& contacts = contactsController();
    const qint64 mara = Frame::get().services.relationship().contactIdOfCrm(7001);
    struct Answer {
        // Tells an answer without a picture from no answer yet: both have an empty `image` and a
        // false `ok`.
        bool called = false;
        std::optional<QByteArray> image;
        bool ok = false;
    };
    const auto ask = [&](std::optional<qint64> id) {
        Answer answer;
        contacts.getContactShareLink(
            [&](std::optional<QByteArray> image, bool ok) {
                answer.called = true;
                answer.image = std::move(image);
                answer.ok = ok;
            },
            id);
        // The callback writes to the local `answer`, so the function must not return before it has
        // run. By then the pending key has to be gone too.
        EXPECT_TRUE(processEventsUntil([&] { return answer.called; }));
        EXPECT_FALSE(contacts.containPendingKey("getSharableLink"));
        return answer;
    };
    const Answer card = ask(mara);
    ASSERT_TRUE(card.ok);
    ASSERT_TRUE(card.image);
    // Bytes that are not a readable picture give a null image. The test checks that it decodes and
    // is square, not what the code says.
    const QImage code = QImage::fromData(*card.image);
    EXPECT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());

    const Answer unknown = ask(987654);
    EXPECT_FALSE(unknown.ok);
    EXPECT_FALSE(unknown.image);

    const Answer own = ask(std::nullopt);
    const auto& user = appUserController().user.value();
    ASSERT_TRUE(user);
    // The expected value comes from the user held in memory. An empty link counts as none, so the
    // answer is then no image and `ok` false.
    EXPECT_EQ(own.image, user->shareLink && !user->shareLink->isEmpty() ? user->shareLink : std::nullopt);
    EXPECT_EQ(own.ok, own.image.has_value());
}

// Ending multi-select unselects every section's group and tells both lists.
TEST(RelationshipContactActions, EndingMultiSelectUnselectsEveryGroup) {
    networking_tests::startForTheSampleUser();
    reloadSections();
    ContactsController& contacts = contactsController();
    int selected = 0;
    for (const SectionPtr& section : contacts.groupSections.value())
        if (section->group) {
            section->group->isSelected = true;
            ++selected;
        }
    // Without a single selected group the check at the end would pass without proving anything.
    ASSERT_GT(selected, 0);
    contacts.groupMultiSelect.set(true);
    int told = 0;
    // Registered after the groups were marked and the mode was switched on, so only the call below
    // is counted. It may tell the list once, however many groups it unselects.
    auto sections = contacts.groupSections.listen([&](const QList<SectionPtr>&) { ++told; });
    contacts.changeGroupMultiSelect();
    EXPECT_FALSE(contacts.groupMultiSelect.value());
    EXPECT_EQ(told, 1);
    for (const SectionPtr& section : contacts.groupSections.value())
        if (section->group) EXPECT_FALSE(section->group->isSelected) << section->title.toStdString();
}

// Removing a group deletes it at the service and reloads the sections
// without it; a group made for the test, so the sample stays as it is.
TEST(RelationshipContactActions, RemovingAGroupDeletesItAndReloadsTheSectionsWithoutIt) {
    networking_tests::startForTheSampleUser();
    ContactsController& contacts = contactsController();
    const auto made =
        await(contacts.getUseCase<domain::AddGroupUseCase>()->call({0, QStringLiteral("Archive 2019"), true}));
    ASSERT_TRUE(made.isRight());
    ASSERT_TRUE(made.right().id);
    const qint64 id = *made.right().id;
    reloadSections();
    ASSERT_TRUE(sectionTitled(QStringLiteral("Archive 2019")));

    contacts.removeGroup(id);
    EXPECT_TRUE(contacts.containPendingKey("removeGroup"));
    // The key going and the section going are waited for together, as the reloaded list need not
    // be there at the moment the key is cleared.
    ASSERT_TRUE(processEventsUntil(
        [&] { return !contacts.containPendingKey("removeGroup") && !sectionTitled(QStringLiteral("Archive 2019")); }));
    // Gone at the service too: a fresh load does not bring it back.
    reloadSections();
    EXPECT_FALSE(sectionTitled(QStringLiteral("Archive 2019")));
    // Another group still being listed shows that the section is missing because it was removed,
    // not because the list came back empty.
    EXPECT_TRUE(sectionTitled(QStringLiteral("Family")));
}

// Deleting a contact made for the test: `onDone` once it is gone, and the
// service no longer knows it; a contact it does not know calls nothing.
TEST(RelationshipContactActions, DeletingAContactCallsBackOnlyWhenItIsGone) {
    networking_tests::startForTheSampleUser();
    ContactsController& contacts = contactsController();
    domain::CreateContactsParams params;
    params.firstName = QStringLiteral("Temporary");
    params.lastName = QStringLiteral("Visitor");
    params.phone = QStringLiteral("+40700000999");
    const auto made = await(contacts.getUseCase<domain::CreateContactUseCase>()->call(params));
    ASSERT_TRUE(made.isRight());
    ASSERT_TRUE(made.right().id);
    const qint64 id = *made.right().id;

    struct Case {
        const char* name;
        qint64 id;
        bool done;
    };
    // The order matters: the first case really deletes the contact, and the second repeats the
    // same id to meet one that is already gone.
    for (const Case& c : {Case{"made for the test", id, true}, Case{"deleted already", id, false},
                          Case{"never known", 987654, false}}) {
        SCOPED_TRACE(c.name);
        int done = 0;
        contacts.deleteContact(c.id, [&] { ++done; });
        EXPECT_TRUE(contacts.containPendingKey("deleteContact"));
        ASSERT_TRUE(processEventsUntil([&] { return !contacts.containPendingKey("deleteContact"); }));
        testing_support::flushEvents();
        // The pending key has gone in all three cases, so only the callback tells a deletion from
        // a failure.
        EXPECT_EQ(done, c.done ? 1 : 0);
    }
    bool found = false;
    contacts.getContactDetails(id, [&](const ContactViewItem&) { found = true; });
    ASSERT_TRUE(processEventsUntil([&] { return !contacts.containPendingKey("getContactDetails"); }));
    EXPECT_FALSE(found);
}

// Overlapping searches share "searchContacts": the quicker one finishing
// leaves the slower one's busy mark in place until it too has answered.
TEST(RelationshipContactActions, AQuickerSearchLeavesTheSlowerOnesBusyMark) {
    networking_tests::startForTheSampleUser();
    Frame& frame = Frame::get();
    SearchContactsController& search = searchContactsController();
    // Only the search for "Jonas" is held back, so the search for "Tom" starts second and still
    // ends first.
    frame.services.relationship().slowSearch(QStringLiteral("Jonas"), std::chrono::milliseconds(800));
    bool slowDone = false;
    bool quickDone = false;
    // The inner lambda captures nothing and takes all it needs as parameters, because a coroutine
    // keeps its parameters but not the lambda object, which is gone after this statement. The
    // query is held by value. `search` and `done` are references, so the test has to wait for both
    // searches before it returns.
    const auto searchFor = [&search](const char* query, bool& done) {
        common::detach(
            [](SearchContactsController& search, QString query, bool& done) -> QCoro::Task<> {
                co_await search.getContactsUseCase(std::move(query));
                done = true;
            }(search, QString::fromLatin1(query), done),
            QStringLiteral("a search"));
    };
    searchFor("Jonas", slowDone);
    searchFor("Tom", quickDone);
    ASSERT_TRUE(processEventsUntil([&] { return quickDone; }));
    EXPECT_FALSE(slowDone);
    EXPECT_TRUE(search.containPendingKey("searchContacts"));
    ASSERT_TRUE(processEventsUntil([&] { return slowDone; }));
    EXPECT_FALSE(search.containPendingKey("searchContacts"));
    // The delay belongs to the service, which outlives this test, and would slow later searches
    // for the same text.
    frame.services.relationship().slowSearch(QStringLiteral("Jonas"), std::chrono::milliseconds(0));
}

// The groups load and the contacts sync share "getContacts": the sync
// ending first leaves the mark of the groups load still under way.
TEST(RelationshipContactActions, ASyncEndingFirstLeavesTheGroupsLoadsBusyMark) {
    networking_tests::startForTheSampleUser();
    Frame& frame = Frame::get();
    ContactsController& contacts = contactsController();
    // A load still running from the start would hold the same key and blur whose mark is being
    // checked below.
    ASSERT_TRUE(processEventsUntil([&] { return !contacts.containPendingKey("getContacts"); }));
    frame.services.relationship().slowGroupLists(std::chrono::milliseconds(800));
    bool groupsDone = false;
    bool synced = false;
    contacts.getGroupContacts(
        std::nullopt, [&] { groupsDone = true; }, false);
    // Started second but not held back, so it ends while the delayed groups load is still running.
    // A key that was simply removed by whichever call ends first would be gone at that point.
    common::detach(contacts.syncContacts(false, {}, [&] { synced = true; }), QStringLiteral("the sync"));
    ASSERT_TRUE(processEventsUntil([&] { return synced; }));
    EXPECT_FALSE(groupsDone);
    EXPECT_TRUE(contacts.containPendingKey("getContacts"));
    ASSERT_TRUE(processEventsUntil([&] { return groupsDone; }));
    // The callback may run before the load has given up its key, so the remaining events are let
    // through before the final check.
    testing_support::flushEvents();
    EXPECT_FALSE(contacts.containPendingKey("getContacts"));
    frame.services.relationship().slowGroupLists(std::chrono::milliseconds(0));
}
