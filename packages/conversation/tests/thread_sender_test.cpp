// The sender on its own, over the chat use cases and the fake chat service,
// with a host that holds the chat's messages and builds plain rows.
#include <gtest/gtest.h>

#include "conversation/controllers/thread_sender.h"
#include "sending_fixture.h"

using conversation::OutgoingMessage;
using conversation::PendingDocument;
using conversation::SendingPlace;
using conversation::TextDraft;
using conversation::ThreadSender;
using conversation_domain::MessageEntity;
using shared::ChatRow;
using shared::ChatRowStatus;

namespace {

// What the sender told the chat it sends in.
struct ChatLog {
    // The refused-post test counts requests at the c1 messages path, so this id and that path have
    // to agree.
    SendingPlace place{QStringLiteral("c1"), std::nullopt};
    // addSending appends and takeStored replaces in place, so an index stays with the message it
    // was sent as, even when the answers come back in another order.
    QList<MessageEntity> messages;  // oldest first
    // Each showEdited call adds an entry, so an edit shown and then corrected or put back leaves
    // two, in the order the user would see them.
    QList<MessageEntity> shownEdits;
    QList<std::pair<qint64, QString>> ownReplies;  // post seq, reply id
    QList<common::FailurePtr> failures;
    std::optional<Json> pageContext;
    // A test sets this to false while a post is under way, which the sender then learns through
    // isOpen().
    bool open = true;
};

// A host whose stored messages show a file row per attachment
// ("<id>:<attachment>") and a text row, delivered.
class LogHost : public ThreadSender::Host {
public:
    // Keeps a reference to the log, so the log has to outlive the host. That is what lets a test
    // read and change it after the sender has taken ownership of the host.
    explicit LogHost(ChatLog& log) : m_log(log) {}

    SendingPlace sendingPlace() const override { return m_log.place; }
    void addSending(const MessageEntity& optimistic) override { m_log.messages << optimistic; }
    // Swaps the message held under the client id for the stored one and returns the rows that are
    // to stand for it. When no message has that id the list stays as it was, but the rows are
    // built all the same.
    QList<ChatRow> takeStored(const QString& clientId, const MessageEntity& stored) override {
        for (MessageEntity& message : m_log.messages)
            if (message.id == clientId) message = stored;
        // One time for all rows of the message. The current time stands in when the stored message
        // carries none.
        const common::DateTime at = stored.sentAt.value_or(common::DateTime::now());
        QList<ChatRow> rows;
        // File rows come before the text row, in the order the sender shows them while sending.
        // Message "s1" with attachment "att-plan.pdf" gives "s1:att-plan.pdf" and then "s1".
        for (const conversation_domain::AttachmentEntity& a : stored.attachments)
            rows << ChatRow::fileRow(stored.id + u':' + a.id, stored.senderId, at, a.url.value_or(QString()),
                                     a.filename, a.size.value_or(0), QString());
        // Added for an empty text too, which is why a message without text still yields one row
        // more than it has attachments.
        rows << ChatRow::textRow(stored.id, stored.senderId, at, stored.text);
        for (ChatRow& row : rows) row.status = ChatRowStatus::delivered;
        return rows;
    }
    void showEdited(const MessageEntity& message) override { m_log.shownEdits << message; }
    void addOwnReply(qint64 postSeq, const MessageEntity& reply) override {
        m_log.ownReplies.append({postSeq, reply.id});
    }
    // The author is "Bo" whoever sent the message, so a quote of a message by "me" also reads
    // "Bo".
    shared::ReplyQuote quoteOf(const MessageEntity& message) const override {
        return {QStringLiteral("Bo"), message.text, message.seq};
    }
    std::optional<Json> pageContext() const override { return m_log.pageContext; }
    void showFailure(const common::FailurePtr& failure) override { m_log.failures << failure; }
    bool isOpen() const override { return m_log.open; }

private:
    ChatLog& m_log;
};

// The chat service of SendingFixture, a sender and its own row store.
struct SenderFixture : SendingFixture {
    TextDraft draft(const QString& text, QList<PendingDocument> documents = {}) const {
        TextDraft d;
        d.text.text = text;
        d.documents = std::move(documents);
        return d;
    }
    // The name also steers the fake service: the tests expect "plan.pdf" to come back as
    // "att-plan.pdf" and "fail-upload.pdf" to be refused.
    PendingDocument document(const QString& name) { return {name, file(name), name, 5}; }
    QStringList ids() const {
        QStringList out;
        for (const ChatRow& row : rows.rows()) out << row.id;
        return out;
    }

    // The log and the row store are declared before the sender because it is built with both.
    // Members are destroyed in reverse order, so the sender goes first and its host never refers
    // to a log that is gone.
    ChatLog log;
    shared::ChatRowStore rows;
    ThreadSender sender{std::make_unique<LogHost>(log), rows};
};

// Builds a message by "me" in "c1" and sets no client id, so a test that needs one has to add it.
MessageEntity loaded(const char* id, qint64 seq, const char* text) {
    MessageEntity m;
    m.id = QString::fromLatin1(id);
    m.conversationId = QStringLiteral("c1");
    m.seq = seq;
    m.senderId = QStringLiteral("me");
    m.text = QString::fromLatin1(text);
    return m;
}

}  // namespace

// Looks at one send twice: once when sendText has handed back its task, and again when the task is
// done. The first half relies on the sender doing its visible work inside the call, before it
// waits for anything.
TEST(ThreadSender, ATextShowsSendingAtOnceAndTheStoredMessageTakesItsRows) {
    SenderFixture f;
    f.log.pageContext = Json{{"page", "deals"}};
    f.sender.replyTarget.set(loaded("m58", 58, "the question"));
    f.postDelay = std::chrono::milliseconds(200);
    TextDraft draft = f.draft("hello there", {f.document("plan.pdf")});
    draft.subject = "Plan";
    auto task = f.sender.sendText(draft);

    // Before any request has left: a file row, then the text row, quoting on the first.
    ASSERT_EQ(f.rows.size(), 2);
    // The row id "<client id>:file:0" is cut back to the client id, which the text row carries
    // bare.
    const QString clientId = shared::messageIdOfRow(f.rows.rows()[0].id);
    EXPECT_EQ(f.ids(), QStringList({clientId + ":file:0", clientId}));
    for (const ChatRow& row : f.rows.rows()) EXPECT_EQ(row.status, ChatRowStatus::sending);
    EXPECT_EQ(f.rows.rows()[0].meta("replyTo").value<shared::ReplyQuote>(),
              (shared::ReplyQuote{"Bo", "the question", 58}));
    EXPECT_EQ(f.rows.rows()[0].meta("subject").toString(), "Plan");
    EXPECT_EQ(f.rows.rows()[1].text, "hello there");
    ASSERT_EQ(f.log.messages.size(), 1);
    // The host must hold the message under the id the rows are built from, or takeStored could not
    // find it when the answer comes.
    EXPECT_EQ(f.log.messages[0].id, clientId);
    EXPECT_EQ(f.log.messages[0].replyTo->seq, 58);
    EXPECT_TRUE(f.sender.isSending.value());
    // The send takes the reply target at once, so a second message typed while this one is under
    // way does not quote the same question again.
    EXPECT_FALSE(f.sender.replyTarget.value());
    EXPECT_TRUE(f.posted.isEmpty());

    testing_support::await(std::move(task));
    ASSERT_EQ(f.posted.size(), 1);
    const Json& posted = f.posted[0];
    EXPECT_EQ(posted.at("body"), "hello there");
    EXPECT_EQ(posted.at("subject"), "Plan");
    // The same id as in the rows: it links the stored message to what is already shown.
    EXPECT_EQ(posted.at("client_msg_id"), clientId.toStdString());
    // The target was cleared before the post left, so the 58 has to come from the message built at
    // the start.
    EXPECT_EQ(posted.at("reply_to_seq"), 58);
    // The post names the id the upload was given, so the upload has to be finished before the post
    // is made.
    EXPECT_EQ(posted.at("attachment_ids"), Json::array({"att-plan.pdf"}));
    EXPECT_EQ(posted.at("page_context"), Json({{"page", "deals"}}));
    // Each sending row gave way to its stored one: "<client id>:file:0" to "s1:att-plan.pdf" and
    // the bare client id to "s1".
    EXPECT_EQ(f.ids(), QStringList({"s1:att-plan.pdf", "s1"}));
    for (const ChatRow& row : f.rows.rows()) EXPECT_EQ(row.status, ChatRowStatus::delivered);
    EXPECT_EQ(f.log.messages[0].id, "s1");
    EXPECT_TRUE(f.log.failures.isEmpty());
    EXPECT_FALSE(f.sender.isSending.value());
}

// Stops the send at two different steps and expects the same picture after both: two failed rows,
// one failure told and the message kept.
TEST(ThreadSender, ARefusedUploadOrPostFailsEveryRowAndIsToldOnce) {
    const struct {
        const char* what;
        const char* document;
        int postStatus;
        int posts;
    } cases[] = {
        {"a refused upload posts nothing", "fail-upload.pdf", 201, 0},
        {"a refused post", "plan.pdf", 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so that requests, rows and failures are counted from zero.
        SenderFixture f;
        f.postStatus = c.postStatus;
        // The task ends normally although the send failed. The failure reaches the chat through
        // showFailure, not as an exception.
        testing_support::await(f.sender.sendText(f.draft("with a file", {f.document(c.document)})));
        EXPECT_EQ(f.requests("POST", "/chat/api/conversations/c1/messages/"), c.posts);
        ASSERT_EQ(f.rows.size(), 2);
        for (const ChatRow& row : f.rows.rows()) {
            EXPECT_EQ(row.status, ChatRowStatus::error) << row.id.toStdString();
            EXPECT_TRUE(row.failedAt);
        }
        // The message failed once, so both rows carry the very same time and not two readings of
        // the clock.
        EXPECT_EQ(f.rows.rows()[0].failedAt, f.rows.rows()[1].failedAt);
        EXPECT_EQ(f.log.failures.size(), 1);
        // The message stays under its client id, for the user to see what did not go.
        ASSERT_EQ(f.log.messages.size(), 1);
        EXPECT_EQ(f.log.messages[0].id, shared::messageIdOfRow(f.rows.rows()[0].id));
        EXPECT_FALSE(f.sender.isSending.value());
    }
}

TEST(ThreadSender, TwoSendsEachTakeTheirOwnStoredMessageWhicheverIsStoredFirst) {
    SenderFixture f;
    // The first waits for its upload, so the second is posted and stored first.
    auto first = f.sender.sendText(f.draft("first", {f.document("a.pdf")}));
    auto second = f.sender.sendText(f.draft("second"));
    // Two rows for the first message, its file and its text, and one for the second. Row 2 is
    // therefore the second's text row, and its id is the client id itself.
    ASSERT_EQ(f.rows.size(), 3);
    const QString firstId = shared::messageIdOfRow(f.rows.rows()[0].id);
    const QString secondId = f.rows.rows()[2].id;
    EXPECT_NE(firstId, secondId);
    testing_support::await(std::move(second));
    ASSERT_EQ(f.posted.size(), 1);
    EXPECT_EQ(f.posted[0].at("client_msg_id"), secondId.toStdString());
    // The service numbers messages in the order they are posted, so the second message becomes
    // "s1" while the first still shows its client id.
    EXPECT_EQ(f.ids(), QStringList({firstId + ":file:0", firstId, "s1"}));
    // One is still on its way.
    EXPECT_TRUE(f.sender.isSending.value());
    // The answer to the second must not touch the first's rows, nor end isSending while the first
    // is still out.
    EXPECT_EQ(f.rows.row(firstId)->status, ChatRowStatus::sending);

    testing_support::await(std::move(first));
    ASSERT_EQ(f.posted.size(), 2);
    EXPECT_EQ(f.posted[1].at("client_msg_id"), firstId.toStdString());
    // The rows keep the order the user sent them in.
    EXPECT_EQ(f.ids(), QStringList({"s2:att-a.pdf", "s2", "s1"}));
    QStringList stored;
    for (const MessageEntity& m : f.log.messages) stored << m.id;
    // The host's list keeps the sending order as well: "s2" was stored later but was sent first.
    EXPECT_EQ(stored, QStringList({"s2", "s1"}));
    EXPECT_FALSE(f.sender.isSending.value());
}

// Closing does not call the request back. It is the answer that is dropped, so the rows, the
// message and the failures stay as they were when the chat closed.
TEST(ThreadSender, AnAnswerAfterTheChatClosedChangesNothing) {
    SenderFixture f;
    f.postDelay = std::chrono::milliseconds(100);
    auto task = f.sender.sendText(f.draft("late"));
    // The optimistic row is already there by now, and the answer is still at least 100 ms away.
    f.log.open = false;
    testing_support::await(std::move(task));
    EXPECT_EQ(f.posted.size(), 1);
    ASSERT_EQ(f.rows.size(), 1);
    EXPECT_EQ(f.rows.rows()[0].status, ChatRowStatus::sending);
    EXPECT_EQ(f.log.messages[0].id, f.rows.rows()[0].id);
    EXPECT_TRUE(f.log.failures.isEmpty());
}

TEST(ThreadSender, AMessageOfItsOwnKeepsItsRowsDressedByItsSender) {
    // A voice-like message: its own row, one file and the local file shown by the stored rows.
    SenderFixture f;
    OutgoingMessage out;
    // The same id as the row below, which is how the stored rows find the one they replace.
    out.optimistic.id = QStringLiteral("voice-1");
    out.optimistic.conversationId = QStringLiteral("c1");
    out.optimistic.senderId = QStringLiteral("me");
    out.optimistic.threadSeq = 20;
    out.rows = {ChatRow::fileRow("voice-1", "me", common::DateTime::now(), "/tmp/v.m4a", "v.m4a", 5, "audio/mp4")};
    // The announcement is expected to carry the kind "voice". The length is 1'500'000
    // microseconds, which is 1.5 s.
    out.files = {{f.file("voice.m4a"), true, std::chrono::microseconds(1'500'000)}};
    // Runs on the rows takeStored returned, which point at the served address, and puts the local
    // path into each of them, the text row included.
    out.dressStored = [](QList<ChatRow>& rows) {
        for (ChatRow& row : rows) row.source = QStringLiteral("/tmp/v.m4a");
    };
    EXPECT_TRUE(testing_support::await(f.sender.send(out)));
    const auto upload = f.http.requestsTo("/chat/api/attachments/");
    ASSERT_EQ(upload.size(), 1);
    EXPECT_EQ(upload[0].json().value("kind", ""), "voice");
    ASSERT_EQ(f.posted.size(), 1);
    EXPECT_EQ(f.posted[0].at("thread_seq"), 20);
    // An empty text is posted as an empty body, whereas an empty subject is left out altogether.
    EXPECT_EQ(f.posted[0].at("body"), "");
    EXPECT_FALSE(f.posted[0].contains("subject"));
    // The stored message has two rows where one showed: the missing one is appended.
    EXPECT_EQ(f.ids(), QStringList({"s1:att-voice.m4a", "s1"}));
    for (const ChatRow& row : f.rows.rows()) EXPECT_EQ(row.source, "/tmp/v.m4a");
    // A message that is not text leaves isSending alone.
    EXPECT_FALSE(f.sender.isSending.value());
}

// Follows an edit through its two showings: the user's text at once, then either the server's
// version or the original. The two edits that send nothing come last.
TEST(ThreadSender, EditsShowAtOnceAndArePutBackWhenRefused) {
    const struct {
        const char* what;
        int status;
        QStringList shown;  // the texts shown, in order
    } cases[] = {
        {"saved", 200, {"edited", "edited on the server"}},
        {"refused", 500, {"edited", "before"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SenderFixture f;
        f.http.on("PATCH", "/chat/api/messages/m57/",
                  FakeReply::json(c.status, c.status == 200 ? wireMessage("m57", 57, "me", "edited on the server")
                                                            : Json{{"detail", "no"}}));
        const MessageEntity original = loaded("m57", 57, "before");
        f.sender.editTarget.set(original);
        conversation::EncodedMentions text;
        // The spaces are trimmed before the text is shown or sent, so both see "edited".
        text.text = QStringLiteral("  edited ");
        text.mentionedUsers.insert(QStringLiteral("bo"), QStringLiteral("Bo"));
        auto task = f.sender.saveEdit(original, text);
        EXPECT_FALSE(f.sender.editTarget.value());
        ASSERT_EQ(f.log.shownEdits.size(), 1);
        // The loaded message has no edit time, so the sender must have set this one itself, ahead
        // of the answer.
        EXPECT_TRUE(f.log.shownEdits[0].editedAt);
        EXPECT_EQ(f.log.shownEdits[0].mentionedUsers.value(QStringLiteral("bo")), "Bo");
        testing_support::await(std::move(task));
        QStringList shown;
        for (const MessageEntity& m : f.log.shownEdits) shown << m.text;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(f.log.failures.size(), c.status == 200 ? 0 : 1);
        // Compares the whole body, so it also proves that the mentions shown in the chat are not
        // sent as a field of their own.
        EXPECT_EQ(f.http.requestsTo("/chat/api/messages/m57/")[0].json(), Json({{"body", "edited"}}));
    }

    // A blank text keeps the edit open; an unchanged one closes it without a request.
    SenderFixture f;
    const MessageEntity original = loaded("m57", 57, "before");
    f.sender.editTarget.set(original);
    testing_support::await(f.sender.saveEdit(original, {QStringLiteral("   "), {}, false}));
    EXPECT_TRUE(f.sender.editTarget.value());
    // Trimmed, this equals the text the message already has, so there is nothing to save.
    testing_support::await(f.sender.saveEdit(original, {QStringLiteral(" before "), {}, false}));
    EXPECT_FALSE(f.sender.editTarget.value());
    EXPECT_TRUE(f.log.shownEdits.isEmpty());
    EXPECT_TRUE(f.http.requestsTo("/chat/api/messages/m57/").isEmpty());
}

// A thread reply can reach the chat from elsewhere before its own post is answered. The test
// checks that it is recognised in that gap by its client id, and afterwards by its stored id
// alone.
TEST(ThreadSender, AThreadReplyIsKnownAsItsOwnByItsClientAndItsStoredId) {
    SenderFixture f;
    f.postDelay = std::chrono::milliseconds(100);
    auto task = f.sender.sendThreadReply(20, " a reply ");
    // Stops between the post reaching the service and its answer, which the delay holds back by
    // 100 ms.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.posted.isEmpty(); }));
    MessageEntity echo = loaded("s1", 61, "a reply");
    echo.clientMsgId = QString::fromStdString(f.posted[0].at("client_msg_id").get<std::string>());
    // The sender has had no answer yet and cannot know "s1", so only the client id can match here.
    EXPECT_TRUE(f.sender.isOwnReply(echo));
    EXPECT_TRUE(testing_support::await(std::move(task)));
    EXPECT_EQ(f.posted[0].at("body"), "a reply");
    EXPECT_EQ(f.posted[0].at("thread_seq"), 20);
    EXPECT_EQ(f.log.ownReplies, (QList<std::pair<qint64, QString>>{{20, "s1"}}));
    // Without the client id the match has to come from the stored id that the answer brought.
    echo.clientMsgId.reset();
    EXPECT_TRUE(f.sender.isOwnReply(echo));
    EXPECT_FALSE(f.sender.isOwnReply(loaded("m5", 5, "another")));
    // Blank sends nothing; a refused one is told and forgotten.
    EXPECT_FALSE(testing_support::await(f.sender.sendThreadReply(20, "  ")));
    f.postStatus = 500;
    f.postDelay = std::chrono::milliseconds(0);
    EXPECT_FALSE(testing_support::await(f.sender.sendThreadReply(20, "refused")));
    // The accepted reply and the refused one. The blank one never reached the service.
    EXPECT_EQ(f.posted.size(), 2);
    EXPECT_EQ(f.log.failures.size(), 1);
    EXPECT_EQ(f.log.ownReplies.size(), 1);
    // Nothing is shown in the chat's own rows for a thread reply.
    EXPECT_EQ(f.rows.size(), 0);
}
