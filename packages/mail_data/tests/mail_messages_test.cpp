/*
 * Checks how messages are read and mapped. The first tests hand JSON and a context to the static
 * functions of MailMessages. The page tests go through the repository: a handler in api returns
 * prepared method responses, and the tests compare the resulting page or thread as well as the
 * filters, back references and property lists that were sent. The email, thread and sender replies
 * of one page are joined by message id and thread id, and the order comes from the query or the
 * thread, not from the order in which emails arrive.
 */
#include "mail_data/repositories/mail_messages.h"
#include "mail_fixture.h"

namespace mail_test {
namespace {

using mail_data::MailMessages;
using mail_domain::MailFilter;
using mail_domain::MailFolderEntity;
using mail_domain::MailFolderKind;

// Keyed by mailbox id. Ids such as x, y and dr are left out, so the tests can use them as folders
// the mapping does not know.
const QHash<QString, MailFolderEntity> kFolders = {
    {"in", {"in", "Inbox", MailFolderKind::inbox, 0, 0}},
    {"c1", {"c1", "Clients", MailFolderKind::custom, 0, 0}},
    {"sent", {"sent", "Sent", MailFolderKind::sent, 0, 0}},
};

TEST(MailMessagesTest, TheShownFolderIsTheListedOneElseASystemOneElseTheFirst) {
    struct Case {
        Json mailboxIds;
        std::optional<QString> preferred;
        QString folder;
    };
    // The preferred folder counts only if the message is in it. Starred is not among the mailbox
    // ids, so c1 and in fall back to the system folder in, while a preference for c1 is honoured.
    // With unknown ids x and y the first is taken. Without mailbox ids the result is empty, even
    // when in is preferred.
    const Case cases[] = {
        {{{"c1", true}, {"in", true}}, QStringLiteral("starred"), "in"},
        {{{"c1", true}}, QStringLiteral("starred"), "c1"},
        {{{"c1", true}, {"in", true}}, QStringLiteral("c1"), "c1"},
        {{{"x", true}, {"y", true}}, QStringLiteral("scheduled"), "x"},
        {Json::object(), std::nullopt, ""},
        {nullptr, QStringLiteral("in"), ""},
    };
    for (const Case& c : cases) {
        mail_data::MailMessageContext context;
        context.preferredFolderId = c.preferred;
        EXPECT_EQ(MailMessages::message(Json{{"mailboxIds", c.mailboxIds}}, kFolders, context).folderId, c.folder)
            << c.mailboxIds.dump();
    }
}

TEST(MailMessagesTest, AnEmailObjectMapsEveryField) {
    // Holds the awkward values on purpose: a number among the senders, a null cc, a fractional
    // size, a size that is text, and an inline image with a content id. The subject is missing
    // altogether.
    const Json email = {
        {"id", "m1"},
        {"threadId", "t1"},
        {"mailboxIds", {{"in", true}}},
        {"keywords", {{"tag_b", true}, {"$seen", true}, {"$flagged", true}, {"$draft", true}, {"tag_a", true}}},
        {"from", Json::array({7, Json{{"email", "ann@x.test"}}, Json{{"email", "bob@x.test"}, {"name", "Bob"}}})},
        {"to", Json::array({Json{{"email", "demo@quorvel.test"}, {"name", "Demo"}}})},
        {"cc", nullptr},
        {"receivedAt", "2024-03-05T10:00:00Z"},
        {"preview", "Hello"},
        {"hasAttachment", true},
        {"attachments",
         Json::array({Json{{"name", "a.pdf"}, {"size", 1200.7}},
                      Json{{"disposition", "inline"}, {"cid", "logo"}, {"name", "logo.png"}},
                      Json{{"disposition", "inline"}, {"name", "chart.png"}, {"size", 5}}, Json{{"size", "x"}}})}};
    mail_data::MailMessageContext context;
    // Both maps are keyed by thread id, so the message picks up its size of 4 and its one sender
    // through t1.
    context.threadSizes = {{"t1", 4}};
    context.senders = {{"t1", {{"ann@x.test", ""}}}};
    const auto m = MailMessages::message(email, kFolders, context);
    EXPECT_EQ(m.id, "m1");
    EXPECT_EQ(m.threadId, "t1");
    // The entry 7 is skipped and the first usable sender is taken, with an empty name because none
    // was given.
    EXPECT_EQ(m.from, (mail_domain::MailAddressEntity{"ann@x.test", ""}));
    EXPECT_EQ(m.to.size(), 1);
    EXPECT_TRUE(m.cc.isEmpty());
    EXPECT_EQ(m.subject, QString());
    EXPECT_EQ(m.serverPreview, "Hello");
    EXPECT_TRUE(m.isRead && m.isStarred && m.isDraft && m.hasAttachment);
    // Only keywords starting with tag_ become tags, without that prefix and in the order written.
    // $seen, $flagged and $draft set the flags instead.
    EXPECT_EQ(m.tags, (QList<QString>{"b", "a"}));
    EXPECT_EQ(m.threadSize, 4);
    EXPECT_EQ(m.senders.size(), 1);
    EXPECT_EQ(m.date, common::DateTime::utc(2024, 3, 5, 10).toLocal());
    // The inline logo is left out because it has a content id; the inline chart has none and
    // stays. 1200.7 is cut to 1200, a size that is not a number becomes 0, and a missing name
    // becomes "attachment".
    EXPECT_EQ(m.attachments,
              (QList<mail_domain::MailAttachmentEntity>{{"a.pdf", 1200}, {"chart.png", 5}, {"attachment", 0}}));
    // The email carried no body parts, only a preview, and the preview is not used as the body.
    EXPECT_TRUE(m.body.isEmpty());
    EXPECT_FALSE(m.html);

    // The sent time stands in for a missing received time, not for an unreadable one.
    EXPECT_EQ(MailMessages::message(Json{{"sentAt", "2023-01-02T03:04:05Z"}}, kFolders).date,
              common::DateTime::utc(2023, 1, 2, 3, 4, 5).toLocal());
    // Taken before the call, because an unreadable received time yields the current time. The date
    // can then only be checked as not earlier than this moment.
    const common::DateTime before = common::DateTime::now();
    const auto unreadable =
        MailMessages::message(Json{{"receivedAt", "soon"}, {"sentAt", "2023-01-02T03:04:05Z"}}, kFolders);
    EXPECT_FALSE(unreadable.date.isBefore(before));
    EXPECT_FALSE(MailMessages::message(Json::object(), kFolders).threadId);
}

TEST(MailMessagesTest, ThreadSendersAreDistinctByAddressEarliestFirst) {
    // By time the order is a, B, then b. The last is the same address as B in another case, so it
    // is dropped and the spelling of the earlier message stays. The message of thread u has no
    // time and still yields its sender.
    const Json emails = {{"list", Json::array({
                                      Json{{"threadId", "t"},
                                           {"receivedAt", "2024-03-02T00:00:00Z"},
                                           {"from", Json::array({Json{{"email", "B@x.test"}}})}},
                                      Json{{"threadId", "t"},
                                           {"receivedAt", "2024-03-01T00:00:00Z"},
                                           {"from", Json::array({Json{{"email", "a@x.test"}}})}},
                                      Json{{"threadId", "t"},
                                           {"receivedAt", "2024-03-03T00:00:00Z"},
                                           {"from", Json::array({Json{{"email", "b@X.test"}}})}},
                                      Json{{"threadId", "u"}, {"from", Json::array({Json{{"email", "c@x.test"}}})}},
                                  })}};
    const auto senders = MailMessages::threadSenders(emails);
    ASSERT_EQ(senders.value("t").size(), 2);
    EXPECT_EQ(senders.value("t")[0].email, "a@x.test");
    EXPECT_EQ(senders.value("t")[1].email, "B@x.test");
    EXPECT_EQ(senders.value("u").size(), 1);
    // The size is the number of email ids, so a thread without that list counts 0 here.
    EXPECT_EQ(MailMessages::threadSizes(
                  Json{{"list", Json::array({Json{{"id", "t"}, {"emailIds", {"1", "2"}}}, Json{{"id", "u"}}})}}),
              (QHash<QString, int>{{"t", 2}, {"u", 0}}));
}

// Fixture for pages and threads. It sets no default handler of its own, so a test assigns api
// before it calls the repository.
class MailPagesTest : public ::testing::Test, public MailFixture {
protected:
    // Builds the four responses of a page in request order. Two of them are Email/get: g carries
    // the messages to show, f the senders of the other messages in their threads.
    Json pageReply(Json ids, Json emails, Json threads = Json::array(), Json senders = Json::array()) {
        return Json::array({Json::array({"Email/query", {{"ids", ids}}, "q"}),
                            Json::array({"Email/get", {{"list", emails}}, "g"}),
                            Json::array({"Thread/get", {{"list", threads}}, "t"}),
                            Json::array({"Email/get", {{"list", senders}}, "f"})});
    }
};

TEST_F(MailPagesTest, APageAsksForItsConditionsInOneRequestOfFourInvocations) {
    struct Case {
        QString folder;
        QString query;
        MailFilter filter;
        Json condition;
    };
    const Json unseen = {{"notKeyword", "$seen"}};
    const Json flagged = {{"hasKeyword", "$flagged"}};
    // A single condition is sent bare, while two or more are wrapped in AND, in the order folder,
    // text, unread, attachment, starred. A query of blanks adds nothing, and other queries are
    // trimmed. Starred is a keyword and not a mailbox, so the starred filter inside it gives the
    // same condition twice; the two are not merged.
    const Case cases[] = {
        {"in", "", {}, {{"inMailbox", "in"}}},
        {"in", "   ", {}, {{"inMailbox", "in"}}},
        {"in",
         "  invoice march ",
         {},
         {{"operator", "AND"}, {"conditions", {{{"inMailbox", "in"}}, {{"text", "invoice march"}}}}}},
        {"starred", "", {false, false, true}, {{"operator", "AND"}, {"conditions", {flagged, flagged}}}},
        {"c1",
         "x",
         {true, true, true},
         {{"operator", "AND"},
          {"conditions", {{{"inMailbox", "c1"}}, {{"text", "x"}}, unseen, {{"hasAttachment", true}}, flagged}}}},
    };
    // An empty page is enough, since this test looks at what was sent and not at what came back.
    api = [this](const Json&) { return jmapReply(pageReply(Json::array(), Json::array())); };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(repository->getMessages(c.filter, c.folder, 60, c.query)).isRight());
        // Requests of earlier cases stay recorded, so the newest one is read.
        const Json calls = callsOf(apiRequests().size() - 1);
        ASSERT_EQ(calls.size(), 4);
        EXPECT_EQ(calls[0][1]["filter"], c.condition) << c.query.toStdString();
        EXPECT_EQ(calls[0][1]["position"], 60);
        EXPECT_EQ(calls[0][1]["limit"], 30);
        EXPECT_EQ(calls[0][1]["collapseThreads"], true);
        EXPECT_EQ(calls[0][1]["sort"], Json::parse(R"([{"property":"receivedAt","isAscending":false}])"));
        // A back reference: the server fills in the ids found by call q, which is how one round
        // trip can cover dependent calls.
        EXPECT_EQ(calls[1][1]["#ids"], Json::parse(R"({"resultOf":"q","name":"Email/query","path":"/ids"})"));
        EXPECT_EQ(calls[1][1]["properties"].size(), 13u);
        EXPECT_EQ(calls[2][1]["#ids"]["path"], "/list/*/threadId");
        EXPECT_EQ(calls[3][1]["properties"], Json::parse(R"(["threadId","from","receivedAt"])"));
    }
}

TEST_F(MailPagesTest, APageFollowsTheQueryOrderWithThreadSizesAndSenders) {
    api = [this](const Json&) {
        // The query names three messages and "gone" is not delivered, so the page has two, m2
        // before m1. Thread t2 has no entry, which makes the size of m2 the default of 1; t1 lists
        // two emails, which gives m1 a size of 2.
        return jmapReply(
            pageReply(Json::array({"m2", "gone", "m1"}),
                      Json::array({Json{{"id", "m1"}, {"threadId", "t1"}}, Json{{"id", "m2"}, {"threadId", "t2"}}}),
                      Json::array({Json{{"id", "t1"}, {"emailIds", {"m1", "x"}}}}),
                      Json::array({Json{{"threadId", "t1"}, {"from", Json::array({Json{{"email", "a@x"}}})}}})));
    };
    const auto page = run(repository->getMessages({}, "in", 0, "")).right();
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].id, "m2");
    EXPECT_EQ(page[0].threadSize, 1);
    EXPECT_EQ(page[1].threadSize, 2);
    EXPECT_EQ(page[1].senders.size(), 1);
}

TEST_F(MailPagesTest, ScheduledMessagesComeFromPendingSubmissionsByTheirSendTime) {
    // Submissions point to emails by emailId. The send time "later" cannot be read, so m2 keeps
    // its received time, while m1 is dated by its send time in 2030.
    api = [](const Json&) {
        return jmapReply(Json::array(
            {Json::array({"EmailSubmission/query", {{"ids", {"s1", "s2"}}}, "q"}),
             Json::array({"EmailSubmission/get",
                          {{"list", Json::array({Json{{"emailId", "m1"}, {"sendAt", "2030-01-01T09:00:00Z"}},
                                                 Json{{"emailId", "m2"}, {"sendAt", "later"}}})}},
                          "s"}),
             Json::array({"Email/get",
                          {{"list", Json::array({Json{{"id", "m1"}, {"mailboxIds", {{"dr", true}}}},
                                                 Json{{"id", "m2"}, {"receivedAt", "2024-01-01T00:00:00Z"}}})}},
                          "g"})}));
    };
    const auto page = run(repository->getMessages({}, "scheduled", 30, "ignored")).right();
    const Json calls = callsOf(apiRequests().size() - 1);
    // The filter holds nothing but the pending status: the search text passed in plays no part
    // here.
    EXPECT_EQ(calls[0][1]["filter"], (Json{{"undoStatus", "pending"}}));
    EXPECT_EQ(calls[0][1]["sort"][0]["property"], "sentAt");
    EXPECT_EQ(calls[0][1]["position"], 30);
    EXPECT_EQ(calls[1][1]["properties"], Json::parse(R"(["emailId","sendAt"])"));
    EXPECT_EQ(calls[2][1]["#ids"]["path"], "/list/*/emailId");
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].date, common::DateTime::utc(2030, 1, 1, 9).toLocal());
    EXPECT_EQ(page[0].folderId, "dr");
    EXPECT_EQ(page[1].date, common::DateTime::utc(2024, 1, 1).toLocal());
}

TEST_F(MailPagesTest, AThreadKeepsItsOrderAndCountsMessagesTheServerDidNotReturn) {
    // The thread lists m2, m9 and m1, and the emails arrive as m1 and m2. The result follows the
    // thread and leaves out m9, but the size still counts it and is 3.
    api = [](const Json&) {
        return jmapReply(Json::array(
            {Json::array(
                 {"Thread/get", {{"list", Json::array({Json{{"id", "t"}, {"emailIds", {"m2", "m9", "m1"}}}})}}, "t"}),
             Json::array({"Email/get",
                          {{"list", Json::array({Json{{"id", "m1"}, {"threadId", "t"}},
                                                 Json{{"id", "m2"},
                                                      {"threadId", "t"},
                                                      {"textBody",
                                                       Json::array({Json{{"partId", "1"}, {"type", "text/plain"}}})},
                                                      {"bodyValues", {{"1", {{"value", " Hi "}}}}}}})}},
                          "g"})}));
    };
    const auto thread = run(repository->getThread("t")).right();
    ASSERT_EQ(thread.size(), 2);
    EXPECT_EQ(thread[0].id, "m2");
    // The text is found by looking up part 1 of textBody in bodyValues, and is then trimmed.
    EXPECT_EQ(thread[0].body, "Hi");
    EXPECT_EQ(thread[1].threadSize, 3);
    const Json calls = callsOf(0);
    // 1048576 bytes is 1 MiB, the limit for each body value.
    EXPECT_EQ(calls[1][1]["maxBodyValueBytes"], 1048576);
    EXPECT_EQ(calls[1][1]["fetchHTMLBodyValues"], true);
    // Three properties more than the 13 a list page asks for.
    EXPECT_EQ(calls[1][1]["properties"].size(), 16u);

    // An unknown thread is an empty success, whereas a single message that is not found is a
    // failure with a message. Callers have to handle the two differently.
    api = [](const Json&) {
        return jmapReply(Json::array({Json::array({"Thread/get", {{"list", Json::array()}}, "t"})}));
    };
    EXPECT_TRUE(run(repository->getThread("unknown")).right().isEmpty());
    api = [](const Json&) {
        return jmapReply(Json::array({Json::array({"Email/get", {{"list", Json::array()}}, "g"})}));
    };
    const auto missing = run(repository->getMessage("m404"));
    ASSERT_TRUE(missing.isLeft());
    EXPECT_EQ(*missing.left()->as<common::OtherFailure>()->message(), "Message not found");
}

TEST_F(MailPagesTest, MethodErrorsAndMalformedRepliesBecomeOtherFailures) {
    // The error arrives as a method response in place of the query result, and its type ends up in
    // the failure text.
    api = [](const Json&) {
        return jmapReply(Json::array({Json::array({"error", {{"type", "invalidArguments"}}, "q"})}));
    };
    auto result = run(repository->getMessages({}, "in", 0, ""));
    EXPECT_EQ(*result.left()->as<common::OtherFailure>()->message(), "JmapException(invalidArguments)");
    api = [](const Json&) { return FakeReply::text(200, "not json"); };
    result = run(repository->getMessages({}, "in", 0, ""));
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
}

}  // namespace
}  // namespace mail_test
