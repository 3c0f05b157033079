#include <gtest/gtest.h>

#include "data/modules/groups/repositories/group_repository_impl.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "store/box.h"
#include "store_fixture.h"

using namespace data;
using namespace domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

Json groupJson(qint64 id, const char* title, Json subgroups = Json::array(), qint64 parent = 0) {
    return Json{{"id", id},
                {"title", title},
                {"parent", parent},
                {"is_public", false},
                {"user", "1"},
                {"contacts", Json::array()},
                {"subgroups", subgroups}};
}

struct GroupsFixture : RelationshipStoreFixture {
    GroupsFixture() {
        repository =
            std::make_shared<GroupRepositoryImpl>(std::make_shared<GroupApiService>(relationshipDio()), groupSource);
        server.on("POST", "/relationship/groups/", FakeReply::json(201, groupJson(40, "New")));
    }
    void answerGroups(Json results) {
        server.on("GET", "/relationship/groups/",
                  FakeReply::json(200, Json{{"count", results.size()}, {"results", results}}));
    }
    QList<qint64> storedIds() {
        QList<qint64> ids;
        for (const GroupBox& g : await(store::Box<GroupBox>(store, groupBoxSchema()).getAll())) ids << g.groupId;
        return ids;
    }
    // Syncs and waits for the stored groups to change.
    void sync(Recorder<GroupList>& groups) {
        const qsizetype before = groups.values.size();
        await(SyncGroupsUseCase(repository).call());
        groups.waitFor(before + 1);
        settle();
    }

    std::shared_ptr<GroupRepositoryImpl> repository;
};

}  // namespace

TEST(RelationshipGroups, NewAndChangedGroupsSendTheirBodies) {
    GroupsFixture f;
    struct Case {
        AddGroupParams params;
        const char* body;
    };
    for (const Case& c :
         QList<Case>{{{0, "Friends", true}, R"({"title":"Friends","description":null,"parent":"","is_public":true})"},
                     {{7, "School", false}, R"({"title":"School","description":null,"parent":7,"is_public":false})"}}) {
        ASSERT_TRUE(await(AddGroupUseCase(f.repository).call(c.params)).isRight());
        EXPECT_EQ(f.server.requests().last().json().dump(), c.body);
    }
    f.server.on("PATCH", "/relationship/groups/40/", FakeReply::json(200, groupJson(40, "Renamed")));
    f.server.on("GET", "/relationship/groups/40/", FakeReply::json(200, groupJson(40, "Renamed")));
    const auto changed = await(EditGroupUseCase(f.repository).call({40, "Renamed", true}));
    ASSERT_TRUE(changed.isRight());
    EXPECT_EQ(changed.right().title, "Renamed");
    const auto patch = f.server.requestsTo("/relationship/groups/40/").first();
    EXPECT_EQ(patch.method, "PATCH");
    EXPECT_EQ(patch.json().dump(), R"({"title":"Renamed","is_public":true})");
}

// A sync replaces the stored groups and sub-groups by those of the answer,
// in one transaction that the group stream sees once; an empty answer keeps
// them; only the first page is read.
TEST(RelationshipGroups, ASyncPrunesWhatTheAnswerNoLongerHolds) {
    GroupsFixture f;
    Recorder<GroupList> groups(StreamGroupsUseCase(f.repository).callStream({QStringLiteral("1")}));
    ASSERT_TRUE(groups.waitFor(1));
    f.answerGroups(Json::array({groupJson(1, "Friends", Json::array({groupJson(2, "School", Json::array(), 1)})),
                                groupJson(3, "Work", Json::array({groupJson(4, "Team", Json::array(), 3)}))}));
    f.sync(groups);
    EXPECT_EQ(f.storedIds(), (QList<qint64>{1, 2, 3, 4}));
    ASSERT_EQ(groups.values.last().size(), 2);  // top-level groups only
    EXPECT_EQ(groups.values.last()[0].subgroups[0].title, "School");
    const qsizetype emissions = groups.values.size();

    // Work's sub-group is gone, and Work itself now only comes as a sub-group.
    f.answerGroups(Json::array({groupJson(1, "Friends", Json::array({groupJson(3, "Work", Json::array(), 1)}))}));
    f.sync(groups);
    EXPECT_EQ(f.storedIds(), (QList<qint64>{1, 3}));
    EXPECT_EQ(groups.values.size(), emissions + 1);  // one transaction, one emission

    f.answerGroups(Json::array());
    await(SyncGroupsUseCase(f.repository).call());
    f.settle();
    EXPECT_EQ(f.storedIds(), (QList<qint64>{1, 3}));

    Json many = Json::array();
    for (int i = 1; i <= 101; ++i) many.push_back(groupJson(100 + i, "g"));
    f.server.on("GET", "/relationship/groups/", [many](const testing_support::RecordedRequest& request) {
        const int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt();
        Json page = Json::array();
        for (int i = 0; i < perPage && i < int(many.size()); ++i) page.push_back(many[i]);
        return FakeReply::json(200, Json{{"count", many.size()}, {"next", 2}, {"results", page}});
    });
    f.sync(groups);
    EXPECT_EQ(f.storedIds().size(), 100);
    EXPECT_FALSE(f.storedIds().contains(201));
    EXPECT_EQ(f.server.requests().last().query.queryItemValue(QStringLiteral("per_page")), "100");
    EXPECT_FALSE(f.server.requests().last().query.hasQueryItem(QStringLiteral("include")));
}

TEST(RelationshipGroups, TheStoreFollowsOnlyWhatTheServiceConfirms) {
    GroupsFixture f;
    Recorder<GroupList> groups(StreamGroupsUseCase(f.repository).callStream({QStringLiteral("1")}));
    ASSERT_TRUE(groups.waitFor(1));
    f.answerGroups(Json::array({groupJson(7, "Friends")}));
    f.sync(groups);

    // A new sub-group is a row of its own: its group lists it after a sync.
    f.server.on("POST", "/relationship/groups/", FakeReply::json(201, groupJson(8, "School", Json::array(), 7)));
    ASSERT_TRUE(await(AddGroupUseCase(f.repository).call({7, "School", false})).isRight());
    f.settle();
    EXPECT_EQ(f.storedIds(), (QList<qint64>{7, 8}));
    EXPECT_TRUE(groups.values.last()[0].subgroups.isEmpty());

    // A failed details answer after an edit keeps the stored title.
    f.server.on("PATCH", "/relationship/groups/7/", FakeReply::json(200, groupJson(7, "Renamed")));
    f.server.on("GET", "/relationship/groups/7/", FakeReply::json(500, Json{{"detail", "down"}}));
    ASSERT_TRUE(await(EditGroupUseCase(f.repository).call({7, "Renamed", false})).isRight());
    testing_support::processEventsUntil([&] { return f.server.requestsTo("/relationship/groups/7/").size() == 2; });
    f.settle();
    EXPECT_EQ(await(store::Box<GroupBox>(f.store, groupBoxSchema()).get(7))->title, "Friends");

    // A failed removal keeps the row and says so; a removal, or one of a
    // group the service no longer has, removes it.
    f.server.on("DELETE", "/relationship/groups/7/", FakeReply::json(500, Json{{"detail", "down"}}));
    const auto failed = await(RemoveGroupUseCase(f.repository).call(7));
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.left()->as<common::ServerFailure>()->statusCode(), 500);
    EXPECT_TRUE(f.storedIds().contains(7));
    f.server.on("DELETE", "/relationship/groups/7/", FakeReply::empty(204));
    EXPECT_TRUE(await(RemoveGroupUseCase(f.repository).call(7)).isRight());
    f.server.on("DELETE", "/relationship/groups/8/", FakeReply::json(404, Json{{"detail", "Not found."}}));
    EXPECT_TRUE(await(RemoveGroupUseCase(f.repository).call(8)).isRight());
    EXPECT_TRUE(f.storedIds().isEmpty());
}

TEST(RelationshipGroups, TheStreamShowsOnlyTheUsersTopLevelGroupsAndLogsCounts) {
    GroupsFixture f;
    GroupEntity mine;
    mine.id = 1;
    mine.userId = QStringLiteral("1");
    mine.title = QStringLiteral("Mine");
    GroupEntity theirs = mine;
    theirs.id = 2;
    theirs.userId = QStringLiteral("2");
    theirs.title = QStringLiteral("Theirs");
    GroupEntity sub = mine;
    sub.id = 3;
    sub.parent = 1;
    testing_support::LogCapture log;
    await(f.groupSource->insertGroups({mine, theirs, sub}));
    Recorder<GroupList> groups(StreamGroupsUseCase(f.repository).callStream({QStringLiteral("1")}));
    ASSERT_TRUE(groups.waitFor(1));
    ASSERT_EQ(groups.values.first().size(), 1);
    EXPECT_EQ(groups.values.first()[0].title, "Mine");
    EXPECT_TRUE(log.contains("get events 1"));
    EXPECT_TRUE(log.contains("insert groups 3"));
    EXPECT_TRUE(log.contains("after insert 3"));
    for (const char* personal : {"Mine", "Theirs"}) EXPECT_FALSE(log.contains(personal));

    f.server.on("GET", "/relationship/groups/", FakeReply::json(400, Json{{"detail", "no"}}));
    log.clear();
    EXPECT_TRUE(await(GetAllGroupsUseCase(f.repository).call()).isLeft());
    EXPECT_EQ(linesStartingWith(log, "get error here ").size(), 1);
    EXPECT_EQ(f.server.requests().last().query.queryItemValue(QStringLiteral("include")), "contacts");
}

// The groups with their contacts: a successful answer is stored, each group
// and sub-group linked to the stored contacts that came with it in the
// answer's order (the contacts themselves stay as the contact list stored
// them; one not stored, or without an id, is left out), so that the store
// gives the tree back; a later sync without contacts keeps the links, and a
// failed answer stores nothing.
TEST(RelationshipGroups, TheGroupsWithTheirContactsAreStoredForTheNextStart) {
    GroupsFixture f;
    const auto person = [](qint64 id, const char* first) {
        return Json{
            {"id", id}, {"first_name", first}, {"last_name", "Lind"}, {"phone", "+4072155500" + std::to_string(id)}};
    };
    Json friends = groupJson(1, "Friends", Json::array({groupJson(2, "School", Json::array(), 1)}));
    friends["contacts"] = Json::array({person(5, "Ana"), person(3, "Bo"), Json{{"first_name", "no id"}}});
    friends["contacts_count"] = 9;
    friends["subgroups"][0]["contacts"] = Json::array({person(3, "Bo"), person(7, "Cy")});
    Json work = groupJson(4, "Work");
    work["contacts"] = Json::array({person(7, "Cy")});
    f.answerGroups(Json::array({friends, work}));

    // The contact list stored Ana and Bo, Ana as it gave her; Cy is not stored.
    const auto storedAs = [](qint64 id, const char* first) {
        ContactEntity c;
        c.id = id;
        c.firstName = QString::fromLatin1(first);
        return c;
    };
    await(f.contactSource->insertContacts({storedAs(5, "Anna"), storedAs(3, "Bo")}));
    f.settle();

    Recorder<GroupList> groups(StreamGroupsUseCase(f.repository).callStream({QStringLiteral("1")}));
    ASSERT_TRUE(groups.waitFor(1));
    const auto answered = await(GetAllGroupsUseCase(f.repository).call());
    ASSERT_TRUE(answered.isRight());
    ASSERT_TRUE(groups.waitFor(2));
    f.settle();

    const auto namesOf = [](const GroupEntity& group) {
        QStringList names;
        for (const ContactEntity& c : group.contacts) names << c.firstName;
        return names.join(u',');
    };
    const auto treeOf = [&](const QList<GroupEntity>& list) {
        QStringList lines;
        for (const GroupEntity& g : list) {
            if (g.parent != 0) continue;
            lines << g.title + u' ' + namesOf(g) + u' ' + QString::number(g.contactsCount.value_or(-1));
            for (const GroupEntity& sub : g.subgroups) lines << QStringLiteral("  ") + sub.title + u' ' + namesOf(sub);
        }
        return lines;
    };
    const QStringList expected{"Friends Anna,Bo 9", "  School Bo", "Work  -1"};
    EXPECT_EQ(treeOf(groups.values.last()), expected);
    EXPECT_EQ(await(store::Box<ContactBox>(f.store, contactBoxSchema()).getAll()).size(), 2);  // nothing written

    // The same answer again changes nothing, and the groups' watchers hear nothing.
    const qsizetype heard = groups.values.size();
    ASSERT_TRUE(await(GetAllGroupsUseCase(f.repository).call()).isRight());
    f.settle();
    EXPECT_EQ(groups.values.size(), heard);

    // A sync without contacts changes the groups' fields and leaves their contacts.
    friends["title"] = "Old friends";
    friends.erase("contacts");
    f.answerGroups(Json::array({friends, work}));
    f.sync(groups);
    EXPECT_EQ(treeOf(groups.values.last()), (QStringList{"Old friends Anna,Bo 9", "  School Bo", "Work  -1"}));

    f.server.on("GET", "/relationship/groups/", FakeReply::json(500, Json{{"detail", "down"}}));
    const qsizetype before = groups.values.size();
    EXPECT_TRUE(await(GetAllGroupsUseCase(f.repository).call()).isLeft());
    f.settle();
    EXPECT_EQ(groups.values.size(), before);
}
