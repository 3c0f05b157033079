// The chat queries against a fake chat service on 127.0.0.1, with the chat
// cache in a temporary folder.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "chat_client_fixture.h"
#include "chat_clients_fixture.h"
#include "conversation_data/models/box/conversation_boxes.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "store/store_error.h"
#include "testing/bad_answers.h"
#include "testing/log_capture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::processEventsUntil;
using testing_support::RecordedRequest;
using namespace conversation_domain;
using namespace conversation_data;

namespace {

const QString kList = ChatClientFixture::chat("api/conversations/");

Json conversationJson(const std::string& id, const std::string& name = "Design") {
    return Json{{"id", id}, {"kind", "group"}, {"name", name}, {"member_count", 2}};
}

// The seq names the message: 7 gives the id "m7" and the body "says 7". No conversation id is
// included, and the pins test relies on that.
Json messageJson(qint64 seq) {
    return Json{
        {"id", "m" + std::to_string(seq)}, {"seq", seq}, {"kind", "text"}, {"body", "says " + std::to_string(seq)}};
}

// Keeps the order of the ids and always names a next cursor, "p2".
Json pageOf(std::initializer_list<std::string> ids) {
    Json results = Json::array();
    for (const auto& id : ids) results.push_back(conversationJson(id));
    return Json{{"results", results}, {"next_cursor", "p2"}};
}

// The cache files its rows under a scope, the SHA-256 of the chat application's token in
// lower-case hex, so two organisations do not share rows. The tests work it out on their own here,
// so a change of the rule in the repository makes them fail.
QString scopeOf(const QString& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The rows of one box, as stored.
template <class Box>
QList<Box> rowsOf(ChatClientFixture& f, const store::EntitySchema<Box>& schema) {
    // Waiting for the read before returning also keeps schema valid, as the lambda holds only a
    // reference to it.
    return await(f.cache->read([&schema](store::Transaction& tx) {
        return tx.find(schema);  // in the order they were written
    }));
}

template <class Box>
QStringList idsOf(const QList<Box>& rows) {
    QStringList ids;
    for (const Box& row : rows) ids << row.conversationId;
    return ids;
}

// Hands out a shared pointer to the interface, so whoever gets it keeps the repository alive as
// well. The test that lets go of the repository does not use this for that reason.
std::shared_ptr<ConversationRepository> repositoryOf(ChatClientFixture& f) { return f.repository; }

// Counts without looking at the scope, so it also finds rows written under a wrong one.
qint64 allRows(ChatClientFixture& f) {
    return rowsOf(f, conversationBoxSchema()).size() + rowsOf(f, conversationDetailBoxSchema()).size() +
           rowsOf(f, messageBoxSchema()).size();
}

// A local source whose writes fail as a broken disk would.
class BrokenConversations : public ConversationsLocalSource {
public:
    QCoro::Task<> setConversations(QString, QString, QList<ConversationText>) override { return fail(); }
    QCoro::Task<> setConversationDetail(QString, QString, QString) override { return fail(); }
    QCoro::Task<> setConversationDetails(QString, QList<ConversationText>) override { return fail(); }
    QCoro::Task<> updateConversation(QString, QString, QString) override { return fail(); }
    // Reads and clear still work and find nothing, so only the writes can cause a failure.
    QCoro::Task<QStringList> getConversations(QString, QString) override { co_return QStringList(); }
    common::Stream<QString> watchConversationDetail(QString, QString) override { return {}; }
    QCoro::Task<> clear() override { co_return; }

private:
    // The co_return after the throw is never reached, but it makes this a coroutine: the error is
    // kept in the task and thrown where the task is awaited, not at the call.
    static QCoro::Task<> fail() {
        throw store::StoreError(QStringLiteral("disk I/O error"));
        co_return;
    }
};

class BrokenMessages : public MessagesLocalSource {
public:
    QCoro::Task<> setMessages(QString, QString, QStringList) override {
        throw store::StoreError(QStringLiteral("disk I/O error"));
        co_return;
    }
    QCoro::Task<QStringList> getMessages(QString, QString) override { co_return QStringList(); }
    QCoro::Task<> clear() override { co_return; }
};

// The list, conversation "c1" and its messages, each answered 300 ms after it is asked.
void answerLater(ChatClientFixture& f) {
    // Long enough for a test to see all three requests arrive and then change the session or drop
    // the repository before an answer is back.
    const auto later = std::chrono::milliseconds(300);
    f.server.on("GET", kList, FakeReply::json(200, pageOf({"c1", "c2"})).after(later));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/"),
                FakeReply::json(200, conversationJson("c1")).after(later));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/messages/"),
                FakeReply::json(200, Json{{"results", Json::array({messageJson(1)})}}).after(later));
}

}  // namespace

TEST(ConversationQueries, AListRequestCarriesItsValuesAndOnlyAFirstPageOfOneListIsCached) {
    const struct {
        const char* name;
        GetConversationsUseCaseParams params;
        // agents = true also sends support=true, and limit=50 is sent although no case names a
        // limit.
        const char* query;
        // The key of the cached list, or none when the page must not be cached as a list. A list
        // is cached only without a cursor, without a search left after trimming, without meeting =
        // true and with at most one kind; no kind is filed as "all" and one kind under its own
        // name. Leaving meetings out still counts as the all tab, although meeting=false is sent.
        std::optional<QString> cachedAs;
    } cases[] = {
        {"the all tab", {.agents = true}, "agents=true&support=true&limit=50", "all"},
        {"a tab of one kind", {.kinds = {ConversationKind::group}}, "kind=group&limit=50", "group"},
        {"two kinds", {.kinds = {ConversationKind::dm, ConversationKind::group}}, "kind=dm&kind=group&limit=50", {}},
        {"the meetings", {.meeting = true}, "meeting=true&limit=50", {}},
        {"meetings left out",
         {.meeting = false, .agents = true},
         "meeting=false&agents=true&support=true&limit=50",
         "all"},
        {"a blank search", {.search = " \t ", .agents = true}, "agents=true&support=true&limit=50", "all"},
        {"a search", {.search = "  lee ", .agents = true}, "q=lee&agents=true&support=true&limit=50", {}},
        {"a second page", {.agents = true, .cursor = "p2"}, "agents=true&support=true&limit=50&cursor=p2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        f.server.on("GET", kList, FakeReply::json(200, pageOf({"c2", "c1"})));

        const auto page = await(GetConversationsUseCase(repositoryOf(f)).call(c.params));

        ASSERT_TRUE(page.isRight()) << failureOf(page);
        EXPECT_EQ(page.right().nextCursor, "p2");
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(f.server.requests()[0].query.toString(QUrl::FullyDecoded), QString::fromLatin1(c.query));
        const auto lists = rowsOf(f, conversationBoxSchema());
        if (c.cachedAs) {
            EXPECT_EQ(idsOf(lists), (QStringList{"c2", "c1"}));
            for (const auto& row : lists) EXPECT_EQ(row.listKey, *c.cachedAs);
            // Positions count from 0 in the server's order, so the second of two rows has 1.
            EXPECT_EQ(lists.last().position, 1);
        } else {
            EXPECT_TRUE(lists.isEmpty());
        }
        // Every page writes the details of its conversations.
        const auto details = rowsOf(f, conversationDetailBoxSchema());
        QStringList detailIds = idsOf(details);
        // Sorted because the order in which the details are written is not part of the rule.
        detailIds.sort();
        EXPECT_EQ(detailIds, (QStringList{"c1", "c2"}));
        for (const auto& row : details) EXPECT_EQ(row.scope, scopeOf("app-chat"));
    }
}

TEST(ConversationQueries, TheCachedListIsTheWriterTextOfThePageInTheServersOrder) {
    ChatClientFixture f;
    // The first answer fills the cache; the second has null in place of a list and counts as an
    // empty page.
    f.server.onSequence(
        "GET", kList,
        {FakeReply::json(200, pageOf({"c3", "c1", "c2"})), FakeReply::json(200, Json{{"results", nullptr}})});
    GetConversationsUseCase fetch(repositoryOf(f));
    GetCachedConversationsUseCase cached(repositoryOf(f));

    const auto fetched = await(fetch.call({.agents = true}));
    ASSERT_TRUE(fetched.isRight());
    // No kind reads the "all" list the fetch has just written. The same conversations are groups,
    // but the "group" list is a separate one that no fetch has filled.
    EXPECT_EQ(await(cached.call({})), fetched.right().conversations);
    EXPECT_TRUE(await(cached.call({ConversationKind::group})).isEmpty());
    const auto rows = rowsOf(f, conversationBoxSchema());
    ASSERT_EQ(rows.size(), 3);
    // The row holds the text our writer makes from the DTO, not the text the server sent, so a key
    // the DTO does not carry is gone from it.
    EXPECT_EQ(rows[0].json,
              QString::fromStdString(ConversationApiDto::fromJson(conversationJson("c3")).toJson().dump()));

    // An empty first page leaves an empty cached list.
    ASSERT_TRUE(await(fetch.call({.agents = true})).isRight());
    EXPECT_TRUE(await(cached.call({})).isEmpty());
}

TEST(ConversationQueries, OneConversationRefreshesItsListRowsAndItsWatchedDetail) {
    ChatClientFixture f;
    f.server.on("GET", kList, FakeReply::json(200, pageOf({"c1", "c2"})));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c2/"),
                FakeReply::json(200, conversationJson("c2", "Renamed")));
    // This page also writes the detail of c2, which is what the watch reports first.
    ASSERT_TRUE(await(GetConversationsUseCase(repositoryOf(f)).call({.agents = true})).isRight());
    QList<QString> seen;
    auto watching = WatchConversationUseCase(repositoryOf(f)).call("c2").listen([&](const ConversationEntity& c) {
        seen << c.title;
    });
    // The first value must be in before the fetch starts; otherwise the watch might see only
    // "Renamed".
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 1; }));

    const auto one = await(GetConversationUseCase(repositoryOf(f)).call({"c2"}));

    ASSERT_TRUE(one.isRight());
    EXPECT_EQ(one.right().title, "Renamed");
    const auto cached = await(GetCachedConversationsUseCase(repositoryOf(f)).call({}));
    ASSERT_EQ(cached.size(), 2);
    // The refreshed c2 keeps its place in the list, second after c1, and equals the fetched entity
    // in full.
    EXPECT_EQ(cached[1], one.right());
    EXPECT_TRUE(processEventsUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QList<QString>{"Design", "Renamed"}));
}

TEST(ConversationQueries, TheNewestMessagesAreCachedBySeqWhileTheAnswerKeepsTheServersOrder) {
    ChatClientFixture f;
    const QString path = ChatClientFixture::chat("api/conversations/c1/messages/");
    // Neither rising nor falling, so the test can tell the server's order from the order by seq:
    // the answer keeps 7, 5, 6 and the cache holds 0, 5, 6, 7.
    Json newest = Json::array({messageJson(7), messageJson(5), messageJson(6)});
    newest.push_back(Json{{"id", "m-noseq"}, {"kind", "text"}});  // no seq counts as 0
    f.server.onSequence("GET", path,
                        {FakeReply::json(200, Json{{"results", newest}, {"has_more", true}}),
                         FakeReply::json(200, Json{{"results", Json::array({messageJson(2)})}}),
                         FakeReply::json(200, Json{{"results", Json::array()}})});
    GetMessagesUseCase fetch(repositoryOf(f));
    GetCachedMessagesUseCase cached(repositoryOf(f));
    // Hides the template of the same name, which reads conversationId from rows; here the ids of
    // the messages are wanted.
    auto idsOf = [](const QList<MessageEntity>& messages) {
        QStringList ids;
        for (const auto& m : messages) ids << m.id;
        return ids;
    };

    const auto page = await(fetch.call({.conversationId = "c1"}));
    ASSERT_TRUE(page.isRight());
    EXPECT_EQ(idsOf(page.right().messages), (QStringList{"m7", "m5", "m6", "m-noseq"}));
    EXPECT_EQ(idsOf(await(cached.call({"c1"}))), (QStringList{"m-noseq", "m5", "m6", "m7"}));
    EXPECT_EQ(await(cached.call({"c1"})).last(), page.right().messages.first());

    // An older page leaves the cache alone; an empty newest page empties it.
    ASSERT_TRUE(await(fetch.call({.conversationId = "c1", .beforeSeq = 5})).isRight());
    EXPECT_EQ(idsOf(await(cached.call({"c1"}))), (QStringList{"m-noseq", "m5", "m6", "m7"}));
    ASSERT_TRUE(await(fetch.call({.conversationId = "c1"})).isRight());
    EXPECT_TRUE(await(cached.call({"c1"})).isEmpty());

    const auto requests = f.server.requestsTo(path);
    // Only the three fetches reached the server; the cached reads asked it for nothing.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].query.toString(), "limit=50");
    EXPECT_EQ(requests[1].query.toString(), "limit=50&before_seq=5");
}

TEST(ConversationQueries, OneUnreadableCachedTextEmptiesTheWholeCachedList) {
    // Three ways to be unreadable: no JSON, JSON that is not an object, and an object whose id has
    // the wrong type.
    const char* const broken[] = {"not JSON", "[1, 2]", R"({"id": 5})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        ChatClientFixture f;
        const QString scope = scopeOf("app-chat");
        const QString good = QString::fromStdString(conversationJson("c1").dump());
        // A readable text goes first each time, so an empty result shows that the whole list is
        // given up and not just the bad entry.
        await(f.conversationsLocal->setConversations(scope, "all", {{"c1", good}, {"c2", text}}));
        await(f.messagesLocal->setMessages(scope, "c1", {QString::fromStdString(messageJson(1).dump()), text}));
        await(f.conversationsLocal->setConversationDetail(scope, "c1", text));
        testing_support::LogCapture log;

        EXPECT_TRUE(await(GetCachedConversationsUseCase(repositoryOf(f)).call({})).isEmpty());
        EXPECT_TRUE(await(GetCachedMessagesUseCase(repositoryOf(f)).call({"c1"})).isEmpty());
        EXPECT_TRUE(log.contains("cached conversations parse failed: "));
        EXPECT_TRUE(log.contains("cached messages parse failed: "));

        // The watch skips the unreadable text and goes on.
        QList<QString> seen;
        auto watching =
            f.repository->watchConversation("c1").listen([&](const ConversationEntity& c) { seen << c.title; });
        // The watch began with the unreadable detail and reported nothing; the stream has to
        // survive that to deliver this good one.
        await(f.conversationsLocal->setConversationDetail(scope, "c1", good));
        ASSERT_TRUE(processEventsUntil([&] { return !seen.isEmpty(); }));
        EXPECT_EQ(seen, QList<QString>{"Design"});
        EXPECT_TRUE(log.contains("cached conversation parse failed: "));
    }
}

TEST(ConversationQueries, WithoutAChatApplicationEverythingWorksAndNothingIsCached) {
    ChatClientFixture f;
    const QString formerScope = scopeOf("app-chat");
    await(f.conversationsLocal->setConversations(formerScope, "all",
                                                 {{"c1", QString::fromStdString(conversationJson("c1").dump())}}));
    // Without a chat application there is no token to build a scope from. The row written above
    // belongs to the former session and has to stay untouched and unseen.
    f.locator.get<common::AuthSession>()->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
    f.server.on("GET", kList, FakeReply::json(200, pageOf({"c1"})));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/"), FakeReply::json(200, conversationJson("c1")));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/messages/"),
                FakeReply::json(200, Json{{"results", Json::array({messageJson(1)})}}));
    // Counted with the old row in place, so an unchanged number shows that the three fetches added
    // and removed nothing.
    const qint64 before = allRows(f);

    EXPECT_TRUE(await(GetConversationsUseCase(repositoryOf(f)).call({.agents = true})).isRight());
    EXPECT_TRUE(await(GetConversationUseCase(repositoryOf(f)).call({"c1"})).isRight());
    EXPECT_TRUE(await(GetMessagesUseCase(repositoryOf(f)).call({.conversationId = "c1"})).isRight());

    EXPECT_EQ(allRows(f), before);
    // Empty although a row for c1 is stored: the read does not fall back to another scope.
    EXPECT_TRUE(await(GetCachedConversationsUseCase(repositoryOf(f)).call({})).isEmpty());
    EXPECT_TRUE(await(GetCachedMessagesUseCase(repositoryOf(f)).call({"c1"})).isEmpty());
    // The watch has no source: it ends at once without a value.
    const auto watch = WatchConversationUseCase(repositoryOf(f)).call("c1");
    EXPECT_FALSE(watch.isValid());
    EXPECT_FALSE(watch.listen([](const ConversationEntity&) { ADD_FAILURE(); }).isActive());
}

// A fetch still running at sign-out (or at a change of organisation) writes
// nothing when its answer comes, under neither scope.
TEST(ConversationQueries, AnAnswerAfterTheSessionChangedLeavesNoRowBehind) {
    const struct {
        const char* name;
        QList<common::App> apps;
    } sessions[] = {
        {"signed out", {}},
        {"another organisation", {{QStringLiteral("chat"), QStringLiteral("app-chat-2")}}},
    };
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.name);
        ChatClientFixture f;
        answerLater(f);
        auto repository = repositoryOf(f);
        // The tasks are not awaited yet: they start at the call and run up to their requests, so
        // the session can change in the middle.
        auto list = GetConversationsUseCase(repository).call({.agents = true});
        auto one = GetConversationUseCase(repository).call({"c1"});
        auto messages = GetMessagesUseCase(repository).call({.conversationId = "c1"});
        // All three must have reached the server first, otherwise a request could start in the new
        // session and the test would prove nothing.
        ASSERT_TRUE(processEventsUntil([&] { return f.server.requests().size() == 3; }));
        testing_support::LogCapture log;

        // The session changes before the cache is cleared, so an answer arriving between the two
        // is refused already. In the other order it could be written after the clearing and stay.
        f.locator.get<common::AuthSession>()->setApps(session.apps);
        await(ClearCachedConversationsUseCase(repository).call());

        // The caller still gets the fetched value; only the cache write is given up. A task can
        // only be moved, hence std::move.
        EXPECT_TRUE(await(std::move(list)).isRight());
        EXPECT_TRUE(await(std::move(one)).isRight());
        EXPECT_TRUE(await(std::move(messages)).isRight());
        EXPECT_EQ(allRows(f), 0);
        EXPECT_TRUE(log.contains("the session changed during the request"));
    }
}

// Signing out lets go of the repository while its requests are out: their
// answers still land in the cache of the session that asked, through what
// each request took along, never through the repository.
TEST(ConversationQueries, AnAnswerAfterTheRepositoryIsGoneIsStillCached) {
    ChatClientFixture f;
    answerLater(f);
    // Called on the repository itself and not through a use case, which would hold a shared
    // pointer and keep it alive past the reset.
    auto list = f.repository->getConversations(std::nullopt, false, {}, 20, std::nullopt, std::nullopt);
    auto one = f.repository->getConversation(QStringLiteral("c1"));
    auto messages = f.repository->getMessages(QStringLiteral("c1"), std::nullopt, 20);
    ASSERT_TRUE(processEventsUntil([&] { return f.server.requests().size() == 3; }));
    std::weak_ptr<ConversationRepository> gone = f.repository;
    f.repository.reset();
    // Proves that none of the running requests holds the repository; without this the rest would
    // show nothing.
    ASSERT_TRUE(gone.expired());

    EXPECT_TRUE(await(std::move(list)).isRight());
    EXPECT_TRUE(await(std::move(one)).isRight());
    EXPECT_TRUE(await(std::move(messages)).isRight());
    EXPECT_EQ(idsOf(rowsOf(f, conversationBoxSchema())), QStringList({"c1", "c2"}));
    EXPECT_EQ(rowsOf(f, messageBoxSchema()).size(), 1);
}

// Answers the chat service should never send (a body nested 100,000 deep,
// one longer than an answer may be) come back as failures of the list, the
// conversation, its messages and its members, and nothing of them is cached.
TEST(ConversationQueries, AnswersTheServiceShouldNeverSendAreFailuresAndNothingIsCached) {
    for (const auto& bad : testing_support::badAnswers()) {
        SCOPED_TRACE(bad.name);
        ChatClientFixture f;
        // One reply for every path, so each of the four reads meets it. It is captured by
        // reference, which holds because the server is gone before the loop moves on.
        f.server.setFallback([&](const testing_support::RecordedRequest&) { return bad.reply; });
        // The result types differ from read to read, so this is a generic lambda, and the calls on
        // the dependent type need the template keyword. The expected status code -1 is no HTTP
        // status: the failure lies in reading the answer.
        const auto failed = [](const auto& result) {
            return result.isLeft() && result.left()->template is<common::ServerFailure>() &&
                   result.left()->template as<common::ServerFailure>()->statusCode() == -1;
        };
        EXPECT_TRUE(
            failed(await(f.repository->getConversations(std::nullopt, false, {}, 20, std::nullopt, std::nullopt))));
        EXPECT_TRUE(failed(await(f.repository->getConversation(QStringLiteral("c1")))));
        EXPECT_TRUE(failed(await(f.repository->getMessages(QStringLiteral("c1"), std::nullopt, 20))));
        EXPECT_TRUE(failed(await(f.repository->getMembers(QStringLiteral("c1")))));
        EXPECT_TRUE(rowsOf(f, conversationBoxSchema()).isEmpty());
        EXPECT_TRUE(rowsOf(f, messageBoxSchema()).isEmpty());
    }
}

TEST(ConversationQueries, ACacheWriteThatFailsIsLoggedAndTheFetchedValueAnswered) {
    ChatClientFixture f;
    f.server.on("GET", kList, FakeReply::json(200, pageOf({"c1"})));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/"), FakeReply::json(200, conversationJson("c1")));
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/messages/"),
                FakeReply::json(200, Json{{"results", Json::array({messageJson(1)})}}));
    // The session is the fixture's own: without a chat application no write would be tried, and
    // there would be no error to log.
    auto repository = std::make_shared<ConversationRepositoryImpl>(
        f.api, nullptr, nullptr, f.preferences, std::make_shared<BrokenConversations>(),
        std::make_shared<BrokenMessages>(), f.locator.get<common::AuthSession>());
    testing_support::LogCapture log;

    // Each fetch tries its cache writes, but their errors stay inside: the caller gets the same
    // kind of answer as with a working cache.
    const auto list = await(GetConversationsUseCase(repository).call({.agents = true}));
    const auto one = await(GetConversationUseCase(repository).call({"c1"}));
    const auto messages = await(GetMessagesUseCase(repository).call({.conversationId = "c1"}));

    ASSERT_TRUE(list.isRight()) << failureOf(list);
    EXPECT_EQ(list.right().conversations.size(), 1);
    ASSERT_TRUE(one.isRight()) << failureOf(one);
    EXPECT_EQ(one.right().id, "c1");
    ASSERT_TRUE(messages.isRight()) << failureOf(messages);
    EXPECT_EQ(messages.right().messages.size(), 1);
    // The list and its details, the list rows and the detail, the messages.
    EXPECT_EQ(log.lines().filter("chat cache write error disk I/O error").size(), 5);
}

TEST(ConversationQueries, MembersFollowTheirPagesUpToTwentyRequests) {
    // A member comes in two shapes: with the person under user, or flat with the same fields
    // beside the role. Both must give the sso_id.
    const Json ana = Json{{"user", {{"sso_id", "sso-1"}, {"email", "ana@x.test"}}}, {"role", "admin"}};
    const Json flat = Json{{"sso_id", "sso-2"}, {"email", "lee@x.test"}, {"role", "member"}};
    const struct {
        const char* name;
        std::function<Json(int page)> answer;  // the page-th answer, from 0
        int requests;
        QStringList members;
        // Read only where a second request is expected, so the cases with one page leave it empty.
        const char* secondQuery = "";
    } cases[] = {
        {"a bare list is one page",
         [&](int) {
             return Json::array({ana, flat});
         },
         1,
         {"sso-1", "sso-2"}},
        {"pages until an empty cursor",
         [&](int page) {
             // Page 0 gives ana and the cursor "n1"; page 1 gives flat and an empty cursor, which
             // ends the paging like the null in the next case.
             return Json{{"results", Json::array({page == 0 ? ana : flat})}, {"next_cursor", page == 0 ? "n1" : ""}};
         },
         2,
         {"sso-1", "sso-2"},
         "cursor=n1"},
        {"no results and no cursor",
         [](int) {
             // Null stands for no members and no further page; neither is a wrong shape.
             return Json{{"results", nullptr}, {"next_cursor", nullptr}};
         },
         1,
         {}},
        {"a cursor every time",
         [&](int) {
             // This server never stops offering a next page. The limit ends the reading after 20
             // requests, and what was read so far comes back as a success: the same member 20
             // times, as duplicates are not removed.
             return Json{{"results", Json::array({flat})}, {"next_cursor", "more"}};
         },
         20, QStringList(20, "sso-2"), "cursor=more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        int served = 0;
        // served is the page number handed to the case and, after the call, the number of
        // requests.
        f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/members/"),
                    [&](const RecordedRequest&) { return FakeReply::json(200, c.answer(served++)); });

        const auto members = await(GetConversationMembersUseCase(repositoryOf(f)).call({"c1"}));

        ASSERT_TRUE(members.isRight()) << failureOf(members);
        QStringList ids;
        for (const auto& m : members.right()) ids << m.ssoId;
        EXPECT_EQ(ids, c.members);
        EXPECT_EQ(served, c.requests);
        // The first request carries no query at all, not even a limit, unlike the list and the
        // messages.
        EXPECT_TRUE(f.server.requests()[0].query.isEmpty());
        if (c.requests > 1) EXPECT_EQ(f.server.requests()[1].query.toString(), QString::fromLatin1(c.secondQuery));
    }
    // A flat member is its own user.
    ChatClientFixture f;
    f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/members/"),
                FakeReply::json(200, Json::array({flat})));
    const auto members = await(GetConversationMembersUseCase(repositoryOf(f)).call({"c1"}));
    ASSERT_TRUE(members.isRight());
    EXPECT_EQ(members.right()[0].email, "lee@x.test");
    EXPECT_EQ(members.right()[0].role, "member");
}

TEST(ConversationQueries, MembersOfAnUnexpectedShapeFail) {
    // Each answer is a 200 with valid JSON but a wrong type: a text for the page, a text for the
    // list, a number for a member, a number for the cursor. One wrong member fails the whole read,
    // where the pins further down would skip it.
    const Json bad[] = {Json("members"), Json{{"results", "all"}}, Json::array({1}),
                        Json{{"results", Json::array()}, {"next_cursor", 5}}};
    for (const Json& answer : bad) {
        SCOPED_TRACE(answer.dump());
        ChatClientFixture f;
        f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/members/"), FakeReply::json(200, answer));
        const auto members = await(GetConversationMembersUseCase(repositoryOf(f)).call({"c1"}));
        ASSERT_TRUE(members.isLeft());
        // The answer was read as JSON and only its shape is refused, so this is an OtherFailure
        // and not the ServerFailure of the bad answers above.
        EXPECT_TRUE(members.left()->is<common::OtherFailure>());
    }
}

TEST(ConversationQueries, MyStatusIsTheStatusInForceOrNothing) {
    // The use case takes no time, so the status is judged by the real clock and the expiry is set
    // relative to it: an hour ahead and a minute behind leave room for a slow run.
    const std::string future = common::DateTime::now().addSeconds(3600).toUtc().toIso8601String().toStdString();
    const std::string past = common::DateTime::now().addSeconds(-60).toUtc().toIso8601String().toStdString();
    const Json focusing = Json{{"text", "Focusing"}, {"emoji", "🎧"}, {"expires_at", future}};
    // A 404 means that no status is set and is a success without a value, while the 500 after the
    // loop stays a failure. A text without an emoji is enough for a status; blanks without an
    // emoji are not.
    const struct {
        const char* name;
        FakeReply reply;
        std::optional<QString> text;  // none: no status
    } cases[] = {
        {"wrapped", FakeReply::json(200, Json{{"status", focusing}}), "Focusing"},
        {"bare", FakeReply::json(200, focusing), "Focusing"},
        {"no expiry", FakeReply::json(200, Json{{"status", {{"text", "Away"}, {"emoji", ""}}}}), "Away"},
        {"expired",
         FakeReply::json(200, Json{{"status", {{"text", "Old"}, {"emoji", "x"}, {"expires_at", past}}}}),
         {}},
        {"without emoji and text", FakeReply::json(200, Json{{"status", {{"text", " "}, {"emoji", ""}}}}), {}},
        {"no object", FakeReply::json(200, Json::array({focusing})), {}},
        {"null status", FakeReply::json(200, Json{{"status", nullptr}}), {}},
        {"not found", FakeReply::json(404, Json{{"detail", "Not found."}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        f.server.on("GET", ChatClientFixture::chat("api/me/status/"), c.reply);
        const auto status = await(GetMyStatusUseCase(repositoryOf(f)).call());
        ASSERT_TRUE(status.isRight()) << failureOf(status);
        EXPECT_EQ(status.right() ? std::optional<QString>(status.right()->text) : std::nullopt, c.text);
    }
    ChatClientFixture f;
    f.server.on("GET", ChatClientFixture::chat("api/me/status/"), FakeReply::json(500, Json{{"detail", "down"}}));
    EXPECT_EQ(failureOf(await(GetMyStatusUseCase(repositoryOf(f)).call())), R"(ServerFailure 500 {detail: down})");
}

// An answer that names no known mode is read as never and not as a failure, so automatic notes
// stay off in doubt. The value has to be the text itself: true is not taken for all, and a bare
// list holding "all" is not searched for it.
TEST(ConversationQueries, AutomaticNotesAreNeverUnlessTheAnswerNamesAMode) {
    const struct {
        Json answer;
        AutoNotesMode mode;
    } cases[] = {
        {Json{{"auto_notes", "all"}}, AutoNotesMode::all},
        {Json{{"auto_notes", "meetings"}}, AutoNotesMode::meetings},
        {Json{{"auto_notes", true}}, AutoNotesMode::never},
        {Json{{"auto_notes", "weekly"}}, AutoNotesMode::never},
        {Json{{"auto_notes", nullptr}}, AutoNotesMode::never},
        {Json{{"theme", "dark"}}, AutoNotesMode::never},
        {Json::array({"all"}), AutoNotesMode::never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        ChatClientFixture f;
        f.server.on("GET", ChatClientFixture::chat("api/me/preferences/"), FakeReply::json(200, c.answer));
        const auto mode = await(GetAutoNotesUseCase(repositoryOf(f)).call());
        ASSERT_TRUE(mode.isRight());
        EXPECT_EQ(mode.right(), c.mode);
    }
}

// Entries that are no objects are dropped one by one: from message 3, the number 7, the text "x"
// and message 4, the ids m3 and m4 remain, in order. An answer without a list gives no pins and is
// still a success.
TEST(ConversationQueries, PinsAreTheMessageObjectsOfTheAnswersList) {
    const struct {
        const char* name;
        Json answer;
        QStringList ids;
    } cases[] = {
        {"under results", Json{{"results", Json::array({messageJson(3), 7, "x", messageJson(4)})}}, {"m3", "m4"}},
        {"a bare list", Json::array({messageJson(5)}), {"m5"}},
        {"an object without results", Json{{"count", 2}}, {}},
        {"results that are no list", Json{{"results", "m3"}}, {}},
        {"a text", Json("pins"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        f.server.on("GET", ChatClientFixture::chat("api/conversations/c1/pins/"), FakeReply::json(200, c.answer));
        const auto pins = await(GetPinnedMessagesUseCase(repositoryOf(f)).call("c1"));
        ASSERT_TRUE(pins.isRight()) << failureOf(pins);
        QStringList ids;
        for (const auto& m : pins.right()) {
            ids << m.id;
            // messageJson sends no conversation id, so this one was filled in from the request.
            EXPECT_EQ(m.conversationId, "c1");
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(ConversationQueries, OtherReadsSendTheirValuesAndCacheNothing) {
    using Repository = std::shared_ptr<ConversationRepository>;
    const struct {
        const char* name;
        // The reads return different types; reduced to success or not, they fit in one table.
        std::function<bool(Repository)> call;
        const char* path;
        const char* query;
        Json answer;
    } cases[] = {
        {"agent conversations", [](Repository r) { return await(GetAgentConversationsUseCase(r).call({})).isRight(); },
         "api/conversations/agent/", "limit=20", pageOf({"c1"})},
        {"agent conversations of an agent",
         [](Repository r) {
             return await(GetAgentConversationsUseCase(r).call({.agentId = "agt-1", .cursor = "p2"})).isRight();
         },
         "api/conversations/agent/", "agent_id=agt-1&limit=20&cursor=p2", pageOf({"c1"})},
        {"a thread",
         [](Repository r) {
             return await(GetThreadUseCase(r).call({.conversationId = "c1", .seq = 7, .beforeSeq = 30})).isRight();
         },
         "api/conversations/c1/threads/7/", "limit=50&before_seq=30",
         Json{{"post", messageJson(7)}, {"results", Json::array()}}},
        {"shared files",
         [](Repository r) {
             return await(GetSharedItemsUseCase(r).call(
                              {.conversationId = "c1", .tab = SharedItemsTab::files, .cursor = "s2"}))
                 .isRight();
         },
         "api/conversations/c1/shared/", "tab=files&limit=50&cursor=s2", Json{{"results", Json::array()}}},
        {"the unread summary", [](Repository r) { return await(GetUnreadSummaryUseCase(r).call()).isRight(); },
         "api/conversations/unread-summary/", "", Json{{"total_unread", 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        f.server.on("GET", ChatClientFixture::chat(QString::fromLatin1(c.path)), FakeReply::json(200, c.answer));
        EXPECT_TRUE(c.call(repositoryOf(f)));
        ASSERT_EQ(f.server.requests().size(), 1);
        // Compared as text, so the order of the parts counts too: agent_id before limit, the
        // cursor last.
        EXPECT_EQ(f.server.requests()[0].query.toString(), QString::fromLatin1(c.query));
        // Unlike a page of the main list, the agent conversations write no details either, so
        // these reads leave nothing in any of the three boxes.
        EXPECT_EQ(allRows(f), 0);
    }
}

TEST(ConversationQueries, AnUnreadSummaryThatIsNoObjectFails) {
    // An empty body and a list both arrive with status 200; neither is taken for a summary with
    // nothing unread.
    for (const FakeReply& reply : {FakeReply::empty(200), FakeReply::json(200, Json::array())}) {
        ChatClientFixture f;
        f.server.on("GET", ChatClientFixture::chat("api/conversations/unread-summary/"), reply);
        const auto summary = await(GetUnreadSummaryUseCase(repositoryOf(f)).call());
        ASSERT_TRUE(summary.isLeft());
        EXPECT_TRUE(summary.left()->is<common::OtherFailure>());
    }
    ChatClientFixture f;
    f.server.on("GET", ChatClientFixture::chat("api/conversations/unread-summary/"),
                FakeReply::json(200, Json{{"total_unread", 5}, {"meetings", {{"total_unread", 2}}}}));
    const auto summary = await(GetUnreadSummaryUseCase(repositoryOf(f)).call());
    ASSERT_TRUE(summary.isRight());
    // The server's total includes the meetings, so they are taken off: 5 - 2 = 3 remain for the
    // other conversations.
    EXPECT_EQ(summary.right().total.totalUnread, 3);
    EXPECT_EQ(summary.right().meetings.totalUnread, 2);
}
