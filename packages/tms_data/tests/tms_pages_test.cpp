/*
 * Checks that the project, user and task lists treat the count, next and results of an answer
 * alike. Each page kind pairs a path with a function that calls its repository and flattens the
 * outcome into one common summary, so both tests can run a single table of replies against each
 * kind. A new fixture serves each reading, so no reply or recorded request carries over.
 */
#include <gtest/gtest.h>

#include "tms_fixture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using namespace tms_domain;

namespace {

// What the three page kinds share, read through each one's repository.
struct PageSummary {
    bool ok = false;
    bool otherFailure = false;
    // Starts at -1 so that a failed reading cannot pass for an empty page, whose count is 0.
    qint64 count = -1;
    bool hasMore = false;
    QList<qint64> ids;
};

// The page types name their lists differently, so the caller passes a pointer to the list member.
// A failed result returns early, before right() is touched.
template <class Page, class Items>
PageSummary summarise(const common::Result<Page>& result, Items Page::*items) {
    PageSummary out;
    out.ok = result.isRight();
    if (!out.ok) {
        // The template keyword is needed because the type of left() depends on Page; without it
        // the "<" would be parsed as a comparison.
        out.otherFailure = result.left()->template is<common::OtherFailure>();
        return out;
    }
    out.count = result.right().count;
    out.hasMore = result.right().hasMore;
    for (const auto& item : result.right().*items) out.ids << item.id;
    return out;
}

struct PageKind {
    const char* name;
    QString path;
    std::function<PageSummary(TmsFixture&)> read;
};

const QList<PageKind> kPageKinds = {
    {"projects", "/tms/projects/projects/",
     [](TmsFixture& f) { return summarise(await(f.projects->getProjects(1)), &ProjectsPageEntity::projects); }},
    {"users", "/tms/users/users/",
     [](TmsFixture& f) { return summarise(await(f.users->getUsers(1, "")), &UsersPageEntity::users); }},
    {"tasks", "/tms/tasks/tasks/",
     [](TmsFixture& f) { return summarise(await(f.tasks->getTasks(1, 5)), &TasksPageEntity::tasks); }},
};

// The reply has to be registered before the read, and the summary is returned by value, so nothing
// refers to the fixture once it is gone.
PageSummary readPage(const PageKind& kind, const FakeReply& reply) {
    TmsFixture f;
    f.server.on("GET", kind.path, reply);
    return kind.read(f);
}

}  // namespace

TEST(TmsPages, CountNextAndResultsAreReadTheSameWayForEveryPage) {
    // Only a null or missing "next" means the last page; a present value says more, even false or
    // 0. A missing count gives 0, missing or null results give an empty list, and an id of 2.9 is
    // cut to 2.
    const struct {
        const char* name;
        FakeReply reply;
        bool ok;
        qint64 count;
        bool hasMore;
        QList<qint64> ids;
    } cases[] = {
        {"a full page",
         FakeReply::json(200, {{"count", 9}, {"next", "p2"}, {"results", {{{"id", 1}}, {{"id", 2.9}}}}}),
         true,
         9,
         true,
         {1, 2}},
        {"next null and a count",
         FakeReply::json(200, {{"count", 3}, {"next", nullptr}, {"results", {{{"id", 4}}}}}),
         true,
         3,
         false,
         {4}},
        {"no count, no next, no results", FakeReply::json(200, Json::object()), true, 0, false, {}},
        {"next false still says more",
         FakeReply::json(200, {{"next", false}, {"results", nullptr}}),
         true,
         0,
         true,
         {}},
        {"next 0 still says more", FakeReply::json(200, {{"next", 0}}), true, 0, true, {}},
    };
    for (const auto& kind : kPageKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            const PageSummary page = readPage(kind, c.reply);
            ASSERT_TRUE(page.ok);
            EXPECT_EQ(page.count, c.count);
            EXPECT_EQ(page.hasMore, c.hasMore);
            EXPECT_EQ(page.ids, c.ids);
        }
    }
}

TEST(TmsPages, OneUnreadableRecordOrAnswerFailsTheWholePage) {
    // The replies all have status 200, so the failure has to come from reading the body. In the
    // first case the good record with id 1 is lost together with its neighbour: a page is never
    // returned in part.
    const struct {
        const char* name;
        FakeReply reply;
    } cases[] = {
        {"a record without id", FakeReply::json(200, {{"results", {{{"id", 1}}, {{"name", "no id"}}}}})},
        {"an id that is text", FakeReply::json(200, {{"results", {{{"id", "1"}}}}})},
        {"a record that is no object", FakeReply::json(200, {{"results", {1}}})},
        {"results that are no list", FakeReply::json(200, {{"results", {{"id", 1}}}})},
        {"a list for an answer", FakeReply::json(200, Json::array())},
        {"an empty body", FakeReply::empty(200)},
        {"a text body", FakeReply::text(200, "ok")},
    };
    for (const auto& kind : kPageKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            const PageSummary page = readPage(kind, c.reply);
            EXPECT_FALSE(page.ok);
            EXPECT_TRUE(page.otherFailure);
        }
    }
}
