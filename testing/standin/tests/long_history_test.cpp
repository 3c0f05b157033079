// Long conversations in the stand-in's chat: unread counts kept as messages
// come and go rather than counted over the history, a seeded history paged
// back to its first message, and the console of the stand-in program taking
// every line it is sent.
#include <gtest/gtest.h>

#include <limits>

#include <QProcess>

#include "raw_http.h"
#include "standin/chat_service.h"
#include "standin_fixture.h"
#include "standin_program.h"

using common::Json;

namespace {

// The sample user and the second one on the chat service, as raw requests.
struct ChatPair {
    // Signs both clients in and gives each the chat token. The loop holds pointers to the members,
    // so ana and lee themselves are changed and not copies.
    explicit ChatPair(const QString& base) : ana(base), lee(base) {
        for (const auto& [client, email] :
             {std::pair{&ana, "demo@quorvel.test"}, std::pair{&lee, "lee+ops@quorvel.test"}}) {
            // signIn stands on the left of && so that it runs for the second client even after the
            // first has failed. One failure is enough to leave signedIn false: true && false stays
            // false.
            signedIn = client->signIn(QLatin1String(email), kPassword, QStringLiteral("northwind")) && signedIn;
            client->setAppToken(standin::StandinServices::appToken(QStringLiteral("chat"), 1));
        }
    }
    RawClient ana;
    RawClient lee;
    bool signedIn = true;
};

// Returns the body alone and drops the status. Callers notice a failed request by what the body
// lacks, as the empty id below does.
Json post(RawClient& client, const QString& path, const Json& body) {
    return client.send("POST", path, QByteArray::fromStdString(body.dump())).json();
}

}  // namespace

TEST_F(StandinTest, UnreadCountsFollowEveryChangeOfTheConversation) {
    ChatPair chat(services.baseUrl());
    ASSERT_TRUE(chat.signedIn);
    const QString id = QString::fromStdString(
        post(chat.ana, "chat/api/conversations/",
             Json{{"kind", "group"}, {"name", "Counts"}, {"member_sso_ids", Json::array({"sso-demo-2"})}})
            .value("id", ""));
    ASSERT_FALSE(id.isEmpty());
    const QString base = "chat/api/conversations/" + id + "/";
    int sent = 0;
    // extra is taken by value, so each call fills in its own copy. The growing counter gives every
    // message a different client_msg_id.
    const auto say = [&](RawClient& who, const std::string& text, Json extra = Json::object()) {
        extra["body"] = text;
        extra["client_msg_id"] = "counts-" + std::to_string(++sent);
        return post(who, base + "messages/", extra);
    };
    const auto seqOf = [](const Json& message) { return message.value("seq", qint64(0)); };

    // One change to the conversation, followed by the two counts Ana must then see. The steps
    // build on each other, so their order and the expected numbers belong together.
    struct Step {
        const char* name;
        std::function<void()> act;
        qint64 unread;
        qint64 mentions;
    };
    // Filled by earlier steps and read by later ones through the reference captures: the thread,
    // the edit and the read marker need first, the deletion needs mention.
    Json first;
    Json mention;
    const Step steps[] = {
        {"three messages of Lee",
         [&] {
             first = say(chat.lee, "one");
             say(chat.lee, "two");
             say(chat.lee, "three");
         },
         3, 0},
        {"a mention of Ana", [&] { mention = say(chat.lee, "<@sso-demo-1> look"); }, 4, 1},
        {"a mention of all", [&] { say(chat.lee, "<!all> soon"); }, 5, 2},
        {"a reply in a thread",
         [&] {
             // Lee's reply goes to the thread of his first message. The expected unread count
             // stays at 5, as replies in a thread are not counted.
             say(chat.lee, "in the thread", Json{{"thread_seq", seqOf(first)}});
         },
         5, 2},
        {"the mention deleted",
         [&] { chat.lee.send("DELETE", "chat/api/messages/" + QString::fromStdString(mention.value("id", "")) + "/"); },
         4, 1},
        {"the first message edited to mention Ana",
         [&] {
             // The edited message was unread already, so unread stays 4. Mentions go from 1 to 2:
             // this one and the mention of all.
             chat.lee.send("PATCH", "chat/api/messages/" + QString::fromStdString(first.value("id", "")) + "/",
                           R"({"body":"<@sso-demo-1> one"})");
         },
         4, 2},
        {"read up to the second message",
         [&] {
             // One past the first message is "two". That leaves "three" and the mention of all
             // unread, so 2 unread and 1 mention; the deleted message and the thread reply count
             // for nothing.
             post(chat.ana, base + "read/", Json{{"seq", seqOf(first) + 1}});
         },
         2, 1},
        {"read back to the start",
         [&] {
             // Moving the marker back must raise the counts again: "one", "two", "three" and the
             // mention of all are unread, and the first and last of these mention Ana.
             post(chat.ana, base + "read/", Json{{"seq", 0}});
         },
         4, 2},
        {"Ana writes", [&] { say(chat.ana, "read it all"); }, 0, 0},
        {"Lee answers", [&] { say(chat.lee, "thanks"); }, 1, 0},
        {"read-all", [&] { post(chat.ana, "chat/api/conversations/read-all/", Json::object()); }, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Read anew as Ana after each step, since the counts are hers and not Lee's.
        const Json conversation = chat.ana.send("GET", base).json();
        // The fallback of -1 equals no expected count, so a missing field fails rather than
        // passing for zero.
        EXPECT_EQ(conversation.value("unread_count", qint64(-1)), step.unread);
        EXPECT_EQ(conversation.value("unread_mentions", qint64(-1)), step.mentions);
    }
}

TEST_F(StandinTest, ASeededHistoryPagesBackToItsFirstMessage) {
    ChatPair chat(services.baseUrl());
    ASSERT_TRUE(chat.signedIn);
    const QString crew = services.chat()
                             .conversationIdsByTitle(1, QStringLiteral("sso-demo-1"), services.users())
                             .value(QStringLiteral("Launch crew"));
    const QString base = "chat/api/conversations/" + crew + "/";
    const Json before = chat.ana.send("GET", base).json();
    // Seeding puts the history in front of the existing messages and moves their numbers up, so
    // the thread at 4 is looked for at 5004 afterwards.
    const Json threadBefore = chat.ana.send("GET", base + "threads/4/").json();

    EXPECT_FALSE(services.seedHistory(QStringLiteral("No such conversation"), 10));
    // The title is written in small letters here, while the conversation is "Launch crew": the
    // lookup has to ignore case.
    ASSERT_TRUE(services.seedHistory(QStringLiteral("launch crew"), 5000));

    const Json after = chat.ana.send("GET", base).json();
    EXPECT_EQ(after.value("last_seq", qint64(0)), before.value("last_seq", qint64(0)) + 5000);
    // The history is read: what was unread stays so, and only that.
    EXPECT_EQ(after.value("unread_count", qint64(-1)), before.value("unread_count", qint64(-2)));
    EXPECT_EQ(after.value("my_last_read_seq", qint64(0)), before.value("my_last_read_seq", qint64(0)) + 5000);
    // The conversation's own messages keep their thread and quote.
    const Json threadAfter = chat.ana.send("GET", base + "threads/5004/").json();
    // The two fallbacks differ so that a body missing from both answers cannot pass as equal.
    EXPECT_EQ(threadAfter.at("post").value("body", ""), threadBefore.at("post").value("body", "x"));
    EXPECT_EQ(threadAfter.at("results").size(), 3u);

    QStringList bodies;
    // Starts at the largest value so that every message of the first page passes the "older than
    // the last page" check.
    qint64 lastSeq = std::numeric_limits<qint64>::max();
    bool more = true;
    QString query = QStringLiteral("?limit=200");
    int pages = 0;
    // The limit ends the loop if has_more never turns false. The check on more after the loop then
    // fails.
    while (more && pages < 1000) {
        const Json page = chat.ana.send("GET", base + "messages/" + query).json();
        const Json& results = page.at("results");
        // front() and back() are read below and need at least one message. An empty page would
        // also give no number to go on from.
        ASSERT_FALSE(results.empty());
        QStringList pageBodies;
        for (const Json& m : results) {
            EXPECT_LT(m.value("seq", qint64(0)), lastSeq);
            pageBodies << QString::fromStdString(m.value("body", ""));
            EXPECT_TRUE(m.value("thread_seq", Json()).is_null());
        }
        EXPECT_LT(results.back().value("seq", qint64(0)), lastSeq);
        // Messages within a page run from oldest to newest, so the front one is the oldest. It
        // becomes the bound for the next, older page.
        lastSeq = results.front().value("seq", qint64(0));
        // Older pages go in front, which leaves bodies in the order of the conversation once the
        // first message is reached.
        bodies = pageBodies + bodies;
        more = page.value("has_more", false);
        query = QStringLiteral("?limit=200&before_seq=%1").arg(lastSeq);
        ++pages;
    }
    EXPECT_FALSE(more);
    EXPECT_EQ(lastSeq, 1);
    EXPECT_EQ(bodies.first(), QStringLiteral("Earlier message 1 of 5000: Draft is up for review."));
    EXPECT_EQ(bodies.at(4999), QStringLiteral("Earlier message 5000 of 5000: Moved the deadline to Friday."));
    // Every top-level message once: the thread's three replies are not among them.
    EXPECT_EQ(bodies.size(), before.value("last_seq", qint64(0)) + 5000 - 3);
}

TEST(StandinConsole, TheProgramTakesEveryLineItIsSentAndItsSeedOption) {
    StandinProgram program(
        {QStringLiteral("--quiet"), QStringLiteral("--seed-messages"), QStringLiteral("Launch crew=2000")});
    ASSERT_TRUE(program.started());
    ChatPair chat(program.baseUrl());
    ASSERT_TRUE(chat.signedIn);
    const Json list = chat.ana.send("GET", "chat/api/conversations/?q=Launch%20crew").json();
    ASSERT_EQ(list.at("results").size(), 1u);
    const QString base = "chat/api/conversations/" + QString::fromStdString(list.at("results").at(0).value("id", ""));
    // Asks the program anew on each call. A failed request gives -1, so the wait below simply
    // tries again.
    const auto lastSeq = [&] {
        const RawAnswer answer = chat.ana.send("GET", base + "/");
        return answer.status == 200 ? answer.json().value("last_seq", qint64(0)) : qint64(-1);
    };
    const qint64 seeded = lastSeq();
    EXPECT_GT(seeded, 2000);

    // Two lines in one write, then many, then a line cut across writes.
    program.type("say \"Launch crew\" first of two\nsay \"Launch crew\" second of two\n");
    QByteArray many;
    for (int i = 1; i <= 3000; ++i) many += "say \"Launch crew\" line " + QByteArray::number(i) + '\n';
    program.type(many);
    // This piece ends without a line break, so the program has to keep it until the rest arrives
    // and then take both as one line.
    program.type("say \"Launch crew\" the la");
    program.type("st one\n");
    // 2 lines, then 3000, then the one sent in two pieces make 3003. The program reads them in its
    // own process, hence the wait.
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return lastSeq() >= seeded + 3003; }, std::chrono::seconds(120)));
    const Json conversation = chat.ana.send("GET", base + "/").json();
    // The wait ends at 3003 or more, so this exact check is what catches a line taken twice.
    EXPECT_EQ(conversation.value("last_seq", qint64(0)), seeded + 3003);
    EXPECT_EQ(conversation.at("last_message").value("body", ""), "the last one");
    const Json page = chat.ana.send("GET", base + "/messages/?limit=200").json();
    QStringList bodies;
    for (const Json& m : page.at("results")) bodies << QString::fromStdString(m.value("body", ""));
    // The last three bodies show that the end of the long write and the joined line arrived in the
    // order they were sent.
    EXPECT_EQ(bodies.mid(bodies.size() - 3), QStringList({"line 2999", "line 3000", "the last one"}));
    EXPECT_TRUE(program.running());
}

TEST(StandinConsole, AWrongSeedOptionStopsTheProgramWithWhy) {
    // The first five values break the form: no number, zero, a word, a number that is too large,
    // and no name. The last is well formed but names a conversation that does not exist, so it
    // gets a different message.
    const struct {
        const char* value;
        const char* why;
    } cases[] = {
        {"Launch crew", "takes CONVERSATION=N"},
        {"Launch crew=0", "takes CONVERSATION=N"},
        {"Launch crew=many", "takes CONVERSATION=N"},
        {"Launch crew=1000001", "takes CONVERSATION=N"},
        {"=10", "takes CONVERSATION=N"},
        {"No such room=10", "no conversation No such room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QProcess program;
        program.start(QStringLiteral(QUORVEL_STANDIN_PROGRAM),
                      {QStringLiteral("0"), QStringLiteral("--quiet"), QStringLiteral("--seed-messages"),
                       QString::fromUtf8(c.value)});
        // The exit code and the error output are complete only once the process has ended.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_TRUE(program.readAllStandardError().contains(c.why));
    }
}
