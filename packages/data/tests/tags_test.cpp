/*
 * Runs the tag use cases end to end against the fake service and a real store in a temporary
 * folder, checking the returned result, the request sent and the rows left behind. A reply is
 * registered on the server first, a use case then goes through the repository, and the test reads
 * the store directly to see what was written. In two tests a Recorder listens to the tag stream as
 * well, so a stored change is checked from both sides. Writes and stream deliveries are
 * asynchronous, which is why rows, lists and counts are compared after a wait.
 */
#include <gtest/gtest.h>

#include "data/modules/tags/repositories/tags_repository_impl.h"
#include "domain/modules/tags/usecases/tag_use_cases.h"
#include "store/box.h"
#include "store_fixture.h"

using namespace data;
using namespace domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

struct TagsFixture : RelationshipStoreFixture {
    TagsFixture() {
        // The base fixture is complete before this body runs, so the repository can share its
        // store, and what it writes is visible to rows().
        repository = std::make_shared<TagsRepositoryImpl>(std::make_shared<TagApiService>(relationshipDio()),
                                                          std::make_shared<TagLocalSourceImpl>(store));
    }
    // The count follows the list, so two tags give 2, and next defaults to null. A later call
    // takes over the same route, which lets one test change the service's list between two
    // refreshes.
    void answerTags(Json results, Json next = nullptr) {
        server.on("GET", "/relationship/tags/",
                  FakeReply::json(200, Json{{"count", results.size()}, {"next", next}, {"results", results}}));
    }
    // Reads the box directly, so the repository's own reading cannot mask a wrong write. Without
    // settling first, a write still queued would be missed. Callers index the result and rely on
    // ascending ids.
    QList<TagBox> rows() {
        settle();
        return await(store::Box<TagBox>(store, tagBoxSchema()).getAll());
    }

    std::shared_ptr<TagsRepositoryImpl> repository;
};

Json tag(qint64 id, const char* name) { return Json{{"id", id}, {"name", name}}; }

}  // namespace

TEST(RelationshipTags, TheTagListIsReadFromItsFirstPageOnly) {
    struct Case {
        const char* name;
        Json answer;
        // An empty list and none differ: the first expects success with no tags, the second a
        // failure.
        std::optional<QList<TagEntity>> tags;  // none: OtherFailure
    };
    Json hundredAndOne = Json::array();
    for (int i = 1; i <= 101; ++i) hundredAndOne.push_back(tag(i, "t"));
    // One bad element refuses the whole answer: with tag 1 valid and tag 2 named 5, the result is
    // a failure and not a list of one. An absent results key, by contrast, counts as an empty
    // list.
    const QList<Case> cases = {
        {"names missing or null are empty",
         Json{{"results", {Json{{"id", 1}}, Json{{"id", 2}, {"name", nullptr}}, tag(3, "Family")}}},
         QList<TagEntity>{{1, QString()}, {2, QString()}, {3, QStringLiteral("Family")}}},
        {"no results", Json::object(), QList<TagEntity>{}},
        {"next is an address", Json{{"next", "http://127.0.0.1/tags/?page=2"}, {"results", Json::array()}},
         std::nullopt},
        {"a name of another type", Json{{"results", {tag(1, "ok"), Json{{"id", 2}, {"name", 5}}}}}, std::nullopt},
        {"results is not a list", Json{{"results", {{"id", 1}}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagsFixture f;
        f.server.on("GET", "/relationship/tags/", FakeReply::json(200, c.answer));
        const auto result = await(GetTagsUseCase(f.repository).call());
        EXPECT_EQ(f.server.requests().last().query.queryItemValue(QStringLiteral("per_page")), "100");
        if (!c.tags) {
            ASSERT_TRUE(result.isLeft());
            EXPECT_TRUE(result.left()->is<common::OtherFailure>());
            // A refused answer must leave the store untouched, including the valid tags that came
            // before the bad one.
            EXPECT_TRUE(f.rows().isEmpty());
            continue;
        }
        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right(), *c.tags);
        EXPECT_EQ(f.rows().size(), c.tags->size());
    }
    TagsFixture f;
    // Honours the per_page it is sent: with 100, the loop copies ids 1 to 100 and leaves out 101.
    // The numeric next is accepted, unlike the address above, so a single request shows that the
    // second page is not fetched.
    f.server.on("GET", "/relationship/tags/", [hundredAndOne](const testing_support::RecordedRequest& request) {
        const int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt();
        Json page = Json::array();
        for (int i = 0; i < perPage && i < int(hundredAndOne.size()); ++i) page.push_back(hundredAndOne[i]);
        return FakeReply::json(200, Json{{"count", 101}, {"next", 2}, {"results", page}});
    });
    EXPECT_EQ(await(GetTagsUseCase(f.repository).call()).right().size(), 100);
    EXPECT_EQ(f.server.requests().size(), 1);
}

// The store is a cache the service confirms: a refresh adds and overwrites
// but never prunes; a new tag shows after the next refresh; a rename and a
// removal reach the store once the service has them.
TEST(RelationshipTags, TheStoreFollowsTheServicesAnswers) {
    TagsFixture f;
    Recorder<TagList> stream(StreamTagsUseCase(f.repository).callStream({}));
    // The list stored at the start, still empty, has to arrive before the refresh; otherwise the
    // second value could not be put down to it.
    ASSERT_TRUE(stream.waitFor(1));
    f.answerTags(Json::array({tag(1, "Family"), tag(2, "Work")}));
    ASSERT_TRUE(await(GetTagsUseCase(f.repository).call()).isRight());
    ASSERT_TRUE(stream.waitFor(2));
    EXPECT_EQ(stream.values.last(), (TagList{{1, QStringLiteral("Family")}, {2, QStringLiteral("Work")}}));

    f.server.on("POST", "/relationship/tags/", FakeReply::json(201, tag(3, "Gym")));
    const auto added = await(AddTagUseCase(f.repository).call(QStringLiteral("Gym")));
    ASSERT_TRUE(added.isRight());
    EXPECT_EQ(added.right(), (TagEntity{3, QStringLiteral("Gym")}));
    EXPECT_EQ(f.server.requests().last().json().dump(), R"({"name":"Gym"})");
    // Adding returns the service's tag but writes no row, so Family and Work are still the only
    // two.
    EXPECT_EQ(f.rows().size(), 2);

    // Work went on another device; Gym came.
    f.answerTags(Json::array({tag(1, "Family"), tag(3, "Gym")}));
    ASSERT_TRUE(await(GetTagsUseCase(f.repository).call()).isRight());
    // Ids 1 and 2 were stored and the answer holds 1 and 3, so the union is three rows: Work stays
    // although the service no longer lists it.
    EXPECT_EQ(f.rows().size(), 3);

    f.server.on("PATCH", "/relationship/tags/1/", FakeReply::json(200, tag(1, "Relatives")));
    const auto renamed = await(EditTagUseCase(f.repository).call({QStringLiteral("Relatives"), 1}));
    ASSERT_TRUE(renamed.isRight());
    const auto patch = f.server.requestsTo("/relationship/tags/1/").last();
    EXPECT_EQ(patch.method, "PATCH");
    EXPECT_EQ(patch.json().dump(), R"({"name":"Relatives"})");
    EXPECT_EQ(f.rows().first().title, "Relatives");

    f.server.on("PATCH", "/relationship/tags/2/", FakeReply::json(404, Json{{"detail", "Not found."}}));
    EXPECT_TRUE(await(EditTagUseCase(f.repository).call({QStringLiteral("Office"), 2})).isLeft());
    f.server.on("DELETE", "/relationship/tags/2/", FakeReply::json(500, Json{{"detail", "down"}}));
    const auto failed = await(DeleteTagUseCase(f.repository).call(2));
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.left()->as<common::ServerFailure>()->statusCode(), 500);
    // Checks both refusals at once: the 404 rename did not store Office, and the 500 removal did
    // not delete the row.
    EXPECT_EQ(f.rows()[1], (TagBox{2, QStringLiteral("Work")}));

    f.server.on("DELETE", "/relationship/tags/2/", FakeReply::empty(204));
    EXPECT_TRUE(await(DeleteTagUseCase(f.repository).call(2)).isRight());
    EXPECT_EQ(f.rows(), (QList<TagBox>{{1, QStringLiteral("Relatives")}, {3, QStringLiteral("Gym")}}));
    // Depends on the rows() call just before it, whose settling also delivers the pending watch
    // events.
    EXPECT_EQ(stream.values.last(), (TagList{{1, QStringLiteral("Relatives")}, {3, QStringLiteral("Gym")}}));
}

// Every stored list reaches the stream and the status callback, until the
// listener leaves.
TEST(RelationshipTags, TheStreamReportsEveryStoredListUntilItsListenerLeaves) {
    TagsFixture f;
    // Declared before the recorder because the callback holds a reference to it and must not
    // outlive it.
    int statuses = 0;
    auto recorder = std::make_unique<Recorder<TagList>>(
        StreamTagsUseCase(f.repository).callStream([&](bool success, bool noMorePages, bool answered) {
            EXPECT_TRUE(success && noMorePages && !answered);
            ++statuses;
        }));
    ASSERT_TRUE(recorder->waitFor(1));
    await(f.repository->insertTagToDb({{5, QStringLiteral("A")}}));
    ASSERT_TRUE(recorder->waitFor(2));
    EXPECT_EQ(statuses, 2);
    // Destroying the recorder drops its subscription, which is what ends the listening.
    recorder.reset();
    await(f.repository->insertTagToDb({{6, QStringLiteral("B")}}));
    // Gives a stray delivery time to arrive; without this the count could be compared before the
    // insert was reported.
    f.settle();
    EXPECT_EQ(statuses, 2);
}
