#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "common/detach.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/nomenclature_controller.h"
#include "networking/util/model_mapping.h"
#include "sample_user.h"
#include "standin/relationship_service.h"
#include "testing/await.h"

using namespace networking;
using networking_tests::Frame;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

SectionPtr networkingSection() {
    return sectionByKey(contactsController().groupParents.value(), GroupParentViewItem::kMyNetworking);
}

SectionPtr groupNamed(const QString& title) {
    SectionPtr found;
    forEachSection(contactsController().groupSections.value(), [&](const SectionPtr& s) {
        if (!found && s->groupTitle == title) found = s;
    });
    return found;
}

CTAPtr loadMoreOf(const SectionPtr& section) {
    for (const SectionChild& child : section->children)
        if (const auto* cta = std::get_if<CTAPtr>(&child)) return *cta;
    return nullptr;
}

// The kinds of a section's children in order: 'c' contact, 'm' load-more, 's' section.
QString shapeOf(const SectionPtr& section) {
    QString shape;
    for (const SectionChild& child : section->children)
        shape += std::holds_alternative<ContactViewItem>(child) ? u'c'
                 : std::holds_alternative<CTAPtr>(child)        ? u'm'
                                                                : u's';
    return shape;
}

// Reloads the sections and waits for the service's groups.
void reloadSections(std::optional<GroupViewItem> group = std::nullopt, bool parentExpandable = false) {
    bool done = false;
    contactsController().getGroupContacts(
        group, [&] { done = true; }, parentExpandable);
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
}

// Taps the section's load-more row and waits until it is no longer busy.
void loadMore(const SectionPtr& section) {
    const CTAPtr cta = loadMoreOf(section);
    ASSERT_TRUE(cta);
    contactsController().loadMoreContacts(cta);
    EXPECT_TRUE(cta->isLoading);
    ASSERT_TRUE(processEventsUntil([&] { return !cta->isLoading; }));
}

ContactViewItem contact(const QString& first, const QString& last, const QString& phone,
                        std::optional<qint64> id = std::nullopt) {
    ContactViewItem c;
    c.firstName = first;
    c.lastName = last;
    c.phone = phone;
    c.id = id;
    return c;
}

QStringList namesOf(const QList<ContactViewItem>& list) {
    QStringList names;
    for (const ContactViewItem& c : list) names << c.firstName;
    return names;
}

// A device with an address book and a call log.
class FakeDevice : public DeviceContactsSource {
public:
    QCoro::Task<ContactsPermission> permissionStatus() override { co_return ContactsPermission::granted; }
    QCoro::Task<ContactsPermission> requestPermission() override { co_return ContactsPermission::granted; }
    QCoro::Task<QList<DeviceContactRecord>> readContacts() override { co_return contacts; }
    QCoro::Task<QList<CallLogEntry>> readCallLog() override { co_return calls; }
    QList<DeviceContactRecord> contacts;
    QList<CallLogEntry> calls;
};

DeviceContactRecord deviceContact(const QString& id, const QString& first, QStringList numbers) {
    DeviceContactRecord record;
    record.id = id;
    record.contact.firstName = first;
    for (const QString& n : numbers) record.contact.phones.append({n, std::nullopt, {}});
    return record;
}

// My network as a person reads it: every section at every depth with its
// count and the kinds of its rows, and the contacts' names in order.
QStringList networkOf(const ContactsController& controller) {
    QStringList lines;
    const SectionPtr mine = sectionByKey(controller.groupSections.value(), GroupParentViewItem::kMyNetworking);
    if (!mine) return lines;
    lines << QStringLiteral("my network %1").arg(mine->count);
    forEachSection(mine->children.isEmpty() ? QList<SectionPtr>{} : QList<SectionPtr>{mine}, [&](const SectionPtr& s) {
        if (s == mine) return;
        QStringList names;
        for (const SectionChild& child : s->children)
            if (const auto* c = std::get_if<ContactViewItem>(&child)) names << c->getFullName();
        lines << QStringLiteral("%1 %2 %3: %4").arg(s->groupTitle, shapeOf(s)).arg(s->count).arg(names.join(u','));
    });
    return lines;
}

}  // namespace

// Restarted, the tab shows the network that the service's last answer
// stored before the service answers again (its answer slowed here), the
// same sections with the same first contacts and load-more rows; the answer
// then takes their place. At start the load may run before the relationship
// user is known: the stored groups are that user's, shown once it is.
TEST(RelationshipContacts, RestartedTheSectionsFillFromTheStoreBeforeTheServiceAnswers) {
    networking_tests::startForTheSampleUser();
    Frame& frame = Frame::get();
    networking_tests::loadTheNetwork();  // the stored contacts that the stored groups link to
    reloadSections();
    const QStringList answered = networkOf(contactsController());
    ASSERT_EQ(answered.size(), 1 + 6 + 3);  // my network, six groups, three sub-groups
    // The answer is stored without being waited for.
    QList<domain::GroupEntity> stored;
    const common::Subscription following = frame.locator.get<domain::StreamGroupsUseCase>()
                                               ->callStream({QString::number(currentCoreUserId().value_or(0))})
                                               .listen([&](const domain::GroupList& groups) { stored = groups; });
    ASSERT_TRUE(processEventsUntil([&] {
        return std::any_of(stored.cbegin(), stored.cend(), [](const domain::GroupEntity& g) {
            return g.title == QLatin1String("Close friends") && g.contacts.size() == 5;
        });
    }));

    AppCurrentUserController& user = appUserController();
    const std::optional<AppUserViewModel> signedIn = user.user.value();
    ASSERT_TRUE(signedIn && signedIn->coreUser);
    frame.services.relationship().slowGroupLists(std::chrono::milliseconds(1500));
    for (const bool userKnownLater : {false, true}) {
        SCOPED_TRACE(userKnownLater ? "the user known after the load started" : "the user known first");
        if (userKnownLater) user.user.set(std::nullopt);
        ContactsController restarted;
        bool serviceAnswered = false;
        restarted.getGroupContacts(std::nullopt, [&] { serviceAnswered = true; });
        if (userKnownLater) {
            EXPECT_TRUE(networkOf(restarted).isEmpty());  // no user's groups to show
            user.user.set(signedIn);
        }
        ASSERT_TRUE(processEventsUntil([&] { return networkOf(restarted).size() == answered.size(); }));
        EXPECT_FALSE(serviceAnswered);
        EXPECT_EQ(networkOf(restarted), answered);
        EXPECT_TRUE(restarted.pendingIds.contains(QStringLiteral("getContacts")));
        ASSERT_TRUE(processEventsUntil([&] { return serviceAnswered; }));
        EXPECT_EQ(networkOf(restarted), answered);
        EXPECT_FALSE(restarted.pendingIds.contains(QStringLiteral("getContacts")));
    }

    frame.services.relationship().slowGroupLists(std::chrono::milliseconds(0));
}

// The three fixed sections, the user's six groups inside "MY_NETWORKING "
// with the summed count, a load-more row only past five contacts, and the
// reloaded group opened on request.
TEST(RelationshipContacts, SectionsAreBuiltFromTheServicesGroups) {
    networking_tests::startForTheSampleUser();
    ContactsController& contacts = contactsController();
    EXPECT_EQ(
        RootBinding::registrationOrder(),
        (QStringList{"AppCurrentUserController", "GroupController", "ContactsController", "SearchContactsController",
                     "RemindersController", "NomenclatureNetworkingController", "CrmController"}));
    const QList<SectionPtr> fixed = contacts.groupParents.value();
    ASSERT_EQ(fixed.size(), 3);
    EXPECT_EQ(fixed[0]->groupTitle, "All");
    EXPECT_EQ(fixed[1]->title, "crm");
    EXPECT_EQ(fixed[2]->groupTitle, "MY_NETWORKING ");
    EXPECT_EQ(fixed[2]->group->id, -1);

    reloadSections();
    EXPECT_EQ(contacts.groupSections.value(), fixed);  // the same section objects
    const SectionPtr mine = networkingSection();
    QStringList titles;
    for (const SectionChild& child : mine->children) titles << std::get<SectionPtr>(child)->title;
    EXPECT_EQ(titles,
              (QStringList{"Family", "Close friends", "Studio Nord", "Conference 2024", "Book club", "Mentees"}));
    EXPECT_EQ(mine->count, 5 + 14 + 8 + 3 + 2 + 1 + 6 + 4 + 3);  // groups and sub-groups

    struct Case {
        const char* group;
        const char* shape;
        qint64 count;
    };
    const Case cases[] = {{"Family", "ccccc", 5},           {"Conference 2024", "cccccm", 6},
                          {"Close friends", "cccccms", 14}, {"School friends", "cccccm", 8},
                          {"Studio Nord", "cccss", 3},      {"Clients", "c", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const SectionPtr section = groupNamed(QString::fromLatin1(c.group));
        ASSERT_TRUE(section);
        EXPECT_EQ(shapeOf(section), c.shape);
        EXPECT_EQ(section->count, c.count);
        EXPECT_FALSE(section->isOpen());
        if (const CTAPtr cta = loadMoreOf(section)) EXPECT_EQ(cta->groupId, section->group->id);
    }
    EXPECT_FALSE(groupNamed("Family")->group->isPublic.value_or(true));
    EXPECT_EQ(groupNamed("Studio Nord")->group->subgroups.size(), 2);

    // Reloaded with Close friends named and its block open: it and its
    // sub-group come back open, the others closed.
    reloadSections(groupNamed("Close friends")->group, true);
    EXPECT_TRUE(groupNamed("Close friends")->isOpen());
    EXPECT_TRUE(groupNamed("School friends")->isOpen());
    EXPECT_FALSE(groupNamed("Family")->isOpen());
    reloadSections(groupNamed("Close friends")->group, false);
    EXPECT_FALSE(groupNamed("Close friends")->isOpen());
}

// Pages of five at both depths: a failing page leaves its row ready again, a
// top-level group pages to its end with its sub-group kept last, and a
// sub-group's page lands in the sub-group.
TEST(RelationshipContacts, LoadMorePagesGroupsAndSubGroupsAndSurvivesAFailure) {
    networking_tests::startForTheSampleUser();
    Frame& frame = Frame::get();
    reloadSections();

    const SectionPtr conference = groupNamed("Conference 2024");
    frame.services.relationship().failNextGroupPage(conference->group->id);
    loadMore(conference);
    EXPECT_EQ(shapeOf(conference), "cccccm");  // nothing appended, the row is back
    loadMore(conference);
    EXPECT_EQ(shapeOf(conference), "cccccc");
    EXPECT_EQ(contactsController().groupContactsOffset.value(), 5);

    const SectionPtr friends = groupNamed("Close friends");
    loadMore(friends);
    EXPECT_EQ(shapeOf(friends), "ccccccccccms");
    loadMore(friends);
    EXPECT_EQ(shapeOf(friends), "ccccccccccccccs");
    QSet<qint64> ids;
    for (const SectionChild& child : friends->children)
        if (const auto* c = std::get_if<ContactViewItem>(&child)) ids.insert(c->id.value_or(0));
    EXPECT_EQ(ids.size(), 14);

    const SectionPtr school = groupNamed("School friends");
    loadMore(school);
    EXPECT_EQ(shapeOf(school), "cccccccc");

    // A negative group id does nothing.
    auto none = std::make_shared<CTAItem>();
    none->groupId = -1;
    contactsController().loadMoreContacts(none);
    EXPECT_FALSE(none->isLoading);
}

// A new page supersedes one under way: the older row is not left spinning.
TEST(RelationshipContacts, ASupersededPageClearsItsRow) {
    networking_tests::startForTheSampleUser();
    reloadSections();
    const CTAPtr first = loadMoreOf(groupNamed("Conference 2024"));
    const CTAPtr second = loadMoreOf(groupNamed("Close friends"));
    contactsController().loadMoreContacts(first);
    contactsController().loadMoreContacts(second);
    EXPECT_FALSE(first->isLoading);
    EXPECT_TRUE(second->isLoading);
    ASSERT_TRUE(processEventsUntil([&] { return !second->isLoading; }));
    EXPECT_EQ(shapeOf(groupNamed("Close friends")), "ccccccccccms");
}

// The merged stream fills All and the user's own contacts; the All count follows.
TEST(RelationshipContacts, TheContactsStreamFillsAllAndOwnContacts) {
    networking_tests::startForTheSampleUser();
    ContactsController& contacts = contactsController();
    contacts.getGroups({}, true);
    ASSERT_TRUE(processEventsUntil([&] { return contacts.allContacts.size() >= 60; }));
    EXPECT_EQ(contacts.myNetworkingContacts.size(), 60);
    EXPECT_EQ(contacts.myNetworkingModels.size(), 60);
    // The All count follows the list, whichever comes first.
    EXPECT_EQ(sectionByKey(contacts.groupParents.value(), GroupParentViewItem::kAll)->count,
              contacts.allContacts.size());
}

// The search: local matches ignore case in names but not in phones, the
// service's results follow, one per phone, an empty query clears without a
// request, and an older slow answer never replaces a newer one.
TEST(RelationshipContacts, SearchMatchesDeduplicatesAndTheNewestQueryWins) {
    networking_tests::startForTheSampleUser();
    Frame& frame = Frame::get();
    ContactsController& contacts = contactsController();
    SearchContactsController& search = searchContactsController();
    ASSERT_TRUE(processEventsUntil([&] { return contacts.allContacts.size() >= 60; }));

    struct Match {
        const char* query;
        ContactViewItem contact;
        bool matches;
    };
    const Match matches[] = {{"mara", contact("MARA", "X", ""), true},
                             {"ION", contact("a", "ionescu", ""), true},
                             {"0721", contact("a", "b", "+40721555014"), true},
                             {"+40 721", contact("a", "b", "+40721555014"), false},
                             {"x", contact("a", "b", ""), false}};
    for (const Match& m : matches)
        EXPECT_EQ(SearchContactsController::matches(m.contact, QString::fromLatin1(m.query)), m.matches) << m.query;

    const QList<ContactViewItem> joined{contact("A", "", "+1"), contact("B", "", ""), contact("C", "", "+2"),
                                        contact("D", "", "+1")};
    EXPECT_EQ(namesOf(SearchContactsController::removeDuplicates(joined)), (QStringList{"D", "C"}));

    await(search.searchContacts(QStringLiteral("Jonas")));
    ASSERT_EQ(search.searchResults.size(), 1);
    EXPECT_EQ(search.searchResults.at(0).lastName, "Weber");
    EXPECT_EQ(contacts.headerViewItem.value().actionText, "reset_key");

    frame.services.server().setRecording(true);
    const qsizetype before = frame.services.server().requestsTo("/relationship/contacts/").size();
    await(search.searchContacts(QString()));
    EXPECT_TRUE(search.searchResults.isEmpty());
    EXPECT_FALSE(search.searchFilter.value());
    EXPECT_EQ(frame.services.server().requestsTo("/relationship/contacts/").size(), before);

    // "Jonas" answers late, "Elena" at once: Elena stays.
    frame.services.relationship().slowSearch(QStringLiteral("Jonas"), std::chrono::milliseconds(700));
    bool slowDone = false;
    common::detach(
        [](SearchContactsController& s, bool& done) -> QCoro::Task<> {
            co_await s.searchContacts(QStringLiteral("Jonas"));
            done = true;
        }(search, slowDone),
        QStringLiteral("slow search"));
    await(search.searchContacts(QStringLiteral("Elena")));
    EXPECT_EQ(namesOf(search.searchResults.value()), (QStringList{"Elena"}));
    ASSERT_TRUE(processEventsUntil([&] { return slowDone; }));
    EXPECT_EQ(namesOf(search.searchResults.value()), (QStringList{"Elena"}));
    frame.services.relationship().slowSearch(QStringLiteral("Jonas"), std::chrono::milliseconds(0));
    search.resetFiler();
    frame.services.server().setRecording(false);
}

// CRM contacts match the user's own by the phone in plus form; suggestions
// are the CRM and recently called contacts not yet in the network.
TEST(RelationshipContacts, CrmContactsMatchByPlusFormAndSuggestionsSkipKnownPhones) {
    networking_tests::startForTheSampleUser();
    ContactsController contacts;  // one of the test's own, so its lists are the test's
    contacts.myNetworkingContacts.assignAll(
        {contact("Own", "", "+40721555014", 7), contact("Bare", "", "40755000111", 8)});
    const auto crm = [](const QString& phone, const QString& first) {
        domain::ContactEntity e;
        e.phone = phone;
        e.firstName = first;
        e.crmId = 99;
        return e;
    };
    contacts.matchCrmContactList({crm("40721555014", "Known"), crm("40755000111", "Bare"), crm("", "NoPhone")});
    ASSERT_EQ(contacts.crmContactsList.size(), 3);
    EXPECT_EQ(contacts.crmContactsList.at(0).id, 7);
    EXPECT_EQ(contacts.crmContactsList.at(0).actionType, ContactActionType::details);
    EXPECT_EQ(contacts.crmContactsList.at(0).phone, "+40721555014");
    EXPECT_EQ(contacts.crmContactsList.at(1).actionType, ContactActionType::crm);  // stored without "+": no match
    contacts.matchCrmContactList({});
    EXPECT_EQ(contacts.crmContactsList.size(), 3);  // an empty list keeps the previous

    contacts.recentlyAdded.assignAll(
        {contact("Recent", "", "0744 1"), contact("Empty", "", ""), contact("OwnAgain", "", "40721555014")});
    EXPECT_EQ(namesOf(contacts.getRelationshipSuggestions()), (QStringList{"Bare", "Recent"}));
}

// Names split at single blanks; a picked contact's five phones in order.
TEST(RelationshipContacts, PickedContactsGetTheirNamesAndPhones) {
    struct Name {
        std::optional<QString> text;
        StructuredName name;
    };
    const Name names[] = {{QStringLiteral("Ana Maria Pop"), {"Ana", "Maria"}},
                          {QStringLiteral("Ana"), {"Ana", ""}},
                          {QStringLiteral(""), {"", ""}},
                          {QStringLiteral("Ana  Pop"), {"Ana", ""}},
                          {std::nullopt, {"", ""}}};
    for (const Name& n : names)
        EXPECT_EQ(ContactsController::getName(n.text), n.name) << n.text.value_or("none").toStdString();

    const DeviceContactRecord record = ContactsController::recordOf(
        {QStringLiteral("Ana Pop"), {"4", "5"}, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_EQ(record.displayName, "Ana Pop");
    QStringList phones;
    for (const DevicePhone& p : record.contact.phones) phones << p.number + u':' + p.label;
    EXPECT_EQ(phones, (QStringList{"1:work", "2:mobile", "3:home", "4:mobile", "5:mobile"}));

    // Nothing picked: no sync, no pending id.
    ContactsController contacts;
    await(contacts.addLimitedContacts({}));
    EXPECT_TRUE(contacts.pendingIds.isEmpty());
}

// The recently called: matched by the last seven digits, once each, at most
// thirty, short numbers never; the desktop's own layer reads nothing.
TEST(RelationshipContacts, RecentCallsMatchByTailsUpToThirty) {
    const QList<DeviceContactRecord> book{deviceContact("a", "Ana", {"0721 555 014"}),
                                          deviceContact("b", "Bo", {"123456"}),
                                          deviceContact("c", "Cy", {"+40 (733) 101-202"})};
    const QList<CallLogEntry> calls{{QStringLiteral("+40-733-101-202")},
                                    {QStringLiteral("123456")},
                                    {std::nullopt},
                                    {QStringLiteral("+40 721 555 014")},
                                    {QStringLiteral("0733101202")}};
    QStringList order;
    for (const auto& r : mostRecentContacts(book, calls)) order << r.id;
    EXPECT_EQ(order, (QStringList{"c", "a"}));

    QList<DeviceContactRecord> many;
    QList<CallLogEntry> manyCalls;
    for (int i = 0; i < 40; ++i) {
        const QString number = QStringLiteral("07%1").arg(1000000 + i);
        many << deviceContact(QString::number(i), QStringLiteral("P%1").arg(i), {number});
        manyCalls << CallLogEntry{number};
    }
    EXPECT_EQ(mostRecentContacts(many, manyCalls).size(), 30);

    networking_tests::startForTheSampleUser();
    ContactsController contacts;
    auto device = std::make_shared<FakeDevice>();
    device->contacts = book;
    device->calls = calls;
    contacts.setDeviceContacts(device);
    await(contacts.getMostRecentContacts(book));
    EXPECT_EQ(namesOf(contacts.recentlyAdded.value()), (QStringList{"Cy", "Ana"}));

    DesktopDeviceContacts desktop;
    EXPECT_EQ(await(desktop.permissionStatus()), ContactsPermission::granted);
    EXPECT_TRUE(await(desktop.readContacts()).isEmpty());
    EXPECT_TRUE(await(desktop.readCallLog()).isEmpty());
}

// A contact's chips nested under their groups, against the stored groups.
TEST(RelationshipContacts, GroupChipsNestSubGroupsUnderTheirGroups) {
    networking_tests::startForTheSampleUser();
    GroupController& groups = groupController();
    await(groups.initItem(true));
    ASSERT_TRUE(processEventsUntil([&] { return groups.items.size() == 6; }));
    const auto idOf = [&](const char* title) {
        for (const GroupViewItem& g : groups.items.value())
            if (g.title == QLatin1String(title)) return g.id;
        return qint64(0);
    };
    const qint64 friends = idOf("Close friends");
    const qint64 studio = idOf("Studio Nord");
    const auto chip = [](const char* title, qint64 id, qint64 parent) {
        GroupChipViewItem c;
        c.title = QString::fromLatin1(title);
        c.id = id;
        c.parent = parent;
        return c;
    };
    struct Case {
        const char* name;
        QList<GroupChipViewItem> chips;
        QStringList expected;  // title:sub,sub
    };
    const Case cases[] = {
        {"top-level only", {chip("Family", 1, 0), chip("Mentees", 2, 0)}, {"Family:", "Mentees:"}},
        {"group and its sub-group",
         {chip("Close friends", friends, 0), chip("School friends", 9, friends)},
         {"Close friends:", "Close friends:School friends"}},
        {"two parents A B A",
         {chip("Design team", 10, studio), chip("School friends", 9, friends), chip("Clients", 11, studio)},
         {"Studio Nord:Design team,Clients", "Close friends:School friends"}},
        {"unknown parent", {chip("Family", 1, 0), chip("Lost", 12, 777)}, {"Family:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactViewItem contact;
        contact.groups = c.chips;
        QStringList got;
        bool called = false;
        groups.initGroupViewItem(contact, [&](const QList<GroupChipViewItem>& result) {
            called = true;
            for (const GroupChipViewItem& g : result) {
                QStringList subs;
                for (const SubGroupViewItem& s : g.subgroups) subs << s.title;
                got << g.title + u':' + subs.join(u',');
            }
        });
        EXPECT_TRUE(called);
        EXPECT_EQ(got, c.expected);
    }

    // Before any group was loaded nothing is called back.
    GroupController fresh;
    bool called = false;
    fresh.initGroupViewItem(ContactViewItem{}, [&](const QList<GroupChipViewItem>&) { called = true; });
    EXPECT_FALSE(called);
}

// The tour state: each step sets its own flag; a write before the stored
// state was read keeps every step passed before; a step already held as
// passed is not written again.
TEST(RelationshipContacts, TourStateWritesKeepEveryPassedStep) {
    networking_tests::startForTheSampleUser();
    struct Step {
        OnboardingStateType step;
        OnboardingStateViewModel expected;
    };
    const auto passed = [](bool home, bool contacts, bool reminders, bool addContact) {
        OnboardingStateViewModel s;
        s.userId = QStringLiteral("1");
        s.homePagePassed = home;
        s.contactsPagePassed = contacts;
        s.createReminderPassed = reminders;
        s.createContactPassed = addContact;
        return s;
    };
    OnboardingStateViewModel none;
    none.userId = QStringLiteral("1");
    const Step steps[] = {{OnboardingStateType::home, passed(true, false, false, false)},
                          {OnboardingStateType::contacts, passed(false, true, false, false)},
                          {OnboardingStateType::reminders, passed(false, false, true, false)},
                          {OnboardingStateType::addContact, passed(false, false, false, true)}};
    for (const Step& s : steps)
        EXPECT_EQ(NomenclatureNetworkingController::withPassed(none, s.step), s.expected)
            << textForm(s.step).toStdString();
    // The stored form and back; no user id is stored as the empty text.
    OnboardingStateViewModel anonymous = passed(true, false, true, false);
    anonymous.userId.reset();
    EXPECT_EQ(OnboardingStateModelExtension::modelToEntity(anonymous).userId, "");
    EXPECT_EQ(OnboardingStateEntityExtension::entityToModel(OnboardingStateModelExtension::modelToEntity(anonymous)),
              anonymous);

    NomenclatureNetworkingController first;
    await(first.getTutorialState());
    EXPECT_FALSE(first.onboardingState.value());  // nothing stored for the user yet
    await(first.setTutorialState(OnboardingStateType::home));
    EXPECT_EQ(first.onboardingState.value(), passed(true, false, false, false));

    // A controller that has read nothing yet keeps the stored home step.
    NomenclatureNetworkingController second;
    await(second.setTutorialState(OnboardingStateType::contacts));
    EXPECT_EQ(second.onboardingState.value(), passed(true, true, false, false));

    // Held as passed: not written again, whatever the store holds meanwhile.
    await(Frame::get().locator.get<domain::SetTutorialsPassedUseCase>()->call(
        OnboardingStateModelExtension::modelToEntity(passed(true, false, false, false))));
    await(second.markOnboardingPassed(OnboardingStateType::contacts));
    await(first.getTutorialState());
    EXPECT_EQ(first.onboardingState.value(), passed(true, false, false, false));
    // Not held as passed: written.
    await(first.markOnboardingPassed(OnboardingStateType::contacts));
    EXPECT_EQ(first.onboardingState.value(), passed(true, true, false, false));
}

// A picked photo goes up in two steps: the attachment is made as "image.png"
// whatever the file is called, then the file's bytes go to its upload
// address, and the caller gets the attachment's id. A file that cannot be
// sent shows its failure and reports nothing.
TEST(RelationshipContacts, APickedPhotoIsUploadedAndReportsItsAttachment) {
    networking_tests::startForTheSampleUser();
    Frame& frame = Frame::get();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("holiday portrait.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();

    frame.services.server().setRecording(true);
    NomenclatureNetworkingController controller;
    std::optional<qint64> reported;
    controller.uploadFile(file, [&](qint64 id) { reported = id; });
    EXPECT_TRUE(controller.pendingIds.contains(QStringLiteral("uploadFile")));
    ASSERT_TRUE(processEventsUntil([&] { return reported.has_value(); }));
    EXPECT_GT(*reported, 0);
    EXPECT_EQ(frame.services.relationship().attachmentBytes(*reported), bytes);
    const auto made = frame.services.server().requestsTo("/relationship/attachments/");
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made.last().json().value("file_name", std::string()), "image.png");
    EXPECT_TRUE(processEventsUntil([&] { return controller.pendingIds.isEmpty(); }));

    std::optional<qint64> missing;
    controller.uploadFile(dir.filePath(QStringLiteral("gone.png")), [&](qint64 id) { missing = id; });
    EXPECT_TRUE(processEventsUntil([&] {
        return !controller.pendingIds.contains(QStringLiteral("uploadFile")) && controller.pendingIds.isEmpty();
    }));
    networking_tests::wait(100);
    EXPECT_FALSE(missing.has_value());
}
