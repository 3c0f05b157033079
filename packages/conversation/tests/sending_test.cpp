/*
 * Checks sending, editing and thread replies through a controller on an opened conversation with
 * messages up to m60. Most tests call sendMessage, look at the rows before awaiting the task to
 * see the optimistic state, then await it and compare rows and recorded requests with the server's
 * answer. The order matters: requests leave only once events are processed, so a check placed
 * after the await sees the final state. The table tests build a new fixture for each case, because
 * posted messages, row positions and route answers would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <QUuid>

#include "sending_fixture.h"

using conversation::MessagesController;
using conversation::PendingDocument;
using conversation::PickedImage;
using conversation_domain::MessageEntity;
using shared::ChatRow;
using shared::ChatRowStatus;

TEST(Sending, ATextShowsSendingAtOnceThenTheStoredMessage) {
    SendingFixture f;
    MessagesController& c = f.open();
    c.startReply(*c.rowStore.row("m58"));
    f.postDelay = std::chrono::milliseconds(200);
    auto task = c.sendMessage("  hello there  ");
    // Before any request has left.
    ASSERT_EQ(f.newRows().size(), 1);
    const ChatRow optimistic = f.newRows().first();
    EXPECT_EQ(optimistic.status, ChatRowStatus::sending);
    EXPECT_EQ(optimistic.text, "hello there");
    EXPECT_EQ(optimistic.authorId, "me");
    EXPECT_EQ(optimistic.meta("replyTo").value<shared::ReplyQuote>().seq, 58);
    EXPECT_TRUE(c.isSending.value());
    EXPECT_FALSE(c.replyTarget.value());
    // The optimistic row's id is a random UUID that is also posted as client_msg_id, which lets
    // the stored message take over this row.
    EXPECT_TRUE(QUuid::fromString(optimistic.id).version() == QUuid::Random);
    EXPECT_TRUE(f.posted.isEmpty());
    testing_support::await(std::move(task));

    ASSERT_EQ(f.posted.size(), 1);
    EXPECT_EQ(f.posted[0].at("body"), "hello there");
    EXPECT_EQ(f.posted[0].at("client_msg_id"), optimistic.id.toStdString());
    EXPECT_EQ(f.posted[0].at("reply_to_seq"), 58);
    EXPECT_FALSE(f.posted[0].contains("attachment_ids"));
    // Still one row: the stored message replaced the optimistic one instead of being added after
    // it.
    ASSERT_EQ(f.newRows().size(), 1);
    EXPECT_EQ(f.newRows()[0].id, "s1");
    EXPECT_EQ(f.newRows()[0].status, ChatRowStatus::delivered);
    EXPECT_EQ(c.messages.value().last().id, "s1");
    EXPECT_FALSE(c.isSending.value());
    // A member reads it: seen.
    f.publishAndSettle(
        {{"event", "member.read"}, {"data", {{"conversation_id", "c1"}, {"sso_id", "bo"}, {"last_read_seq", 61}}}});
    EXPECT_EQ(c.rowStore.row("s1")->status, ChatRowStatus::seen);
}

TEST(Sending, NothingToSendChangesNothing) {
    SendingFixture f;
    MessagesController& c = f.open();
    c.startReply(*c.rowStore.row("m58"));
    // Text and subject are both blank after trimming, so the call ends before adding a row, and
    // the chosen reply target is kept.
    testing_support::await(c.sendMessage("   ", "  "));
    EXPECT_EQ(c.rowStore.size(), 50);
    EXPECT_FALSE(c.isSending.value());
    EXPECT_TRUE(c.replyTarget.value());
    EXPECT_TRUE(f.posted.isEmpty());
}

// Suffixes are what follows the client id in a row id. Images share one ":0" row, documents get
// ":file:0", ":file:1" and so on, and a message without files uses the bare client id. Two images
// and one document thus make two rows but three posted attachment ids.
TEST(Sending, TheRowsOfEachKindOfMessage) {
    const struct {
        const char* what;
        QString text;
        std::optional<QString> subject;
        int images;
        int documents;
        QStringList suffixes;  // row ids after the client id
        std::optional<QString> firstSubject;
        bool imageSources;
    } cases[] = {
        {"a subject alone", "", "Plan", 0, 0, {""}, "Plan", false},
        {"a subject and documents", "", " Plan ", 0, 2, {":file:0", ":file:1"}, "Plan", false},
        {"text, images and documents", "see", std::nullopt, 2, 1, {":0", ":file:0"}, std::nullopt, true},
        {"one image", "", std::nullopt, 1, 0, {":0"}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SendingFixture f;
        MessagesController& controller = f.open();
        for (int i = 0; i < c.images; ++i)
            controller.attachments.pickedImages.add(PickedImage{i, f.file(QStringLiteral("p%1.png").arg(i))});
        // Added in all cases, even the one without files, to show that it yields neither a row nor
        // an attachment id.
        controller.attachments.pickedImages.add(PickedImage{9, std::nullopt});  // no local file: skipped
        for (int i = 0; i < c.documents; ++i)
            controller.attachments.pendingDocuments.add(
                PendingDocument{QString::number(i), f.file(QStringLiteral("d%1.pdf").arg(i)), "d.pdf", 5});
        f.postDelay = std::chrono::milliseconds(500);
        auto task = controller.sendMessage(c.text, c.subject);
        // Rows are shown before any upload is asked for, so a slow upload doesn't delay them.
        EXPECT_TRUE(f.http.requestsTo("/chat/api/attachments/").isEmpty());
        const QList<ChatRow> rows = f.newRows();
        const QString clientId = shared::messageIdOfRow(rows.value(0).id);
        QStringList suffixes;
        for (const ChatRow& row : rows) suffixes << row.id.mid(clientId.size());
        EXPECT_EQ(suffixes, c.suffixes);
        EXPECT_EQ(rows.first().meta("subject").isValid() ? std::optional(rows.first().meta("subject").toString())
                                                         : std::nullopt,
                  c.firstSubject);
        EXPECT_EQ(rows.first().meta("image_sources").isValid(), c.imageSources);
        // An image row carries the message text, or no text at all rather than an empty string.
        if (c.images > 0) EXPECT_EQ(rows.first().text, c.text.isEmpty() ? std::nullopt : std::optional(c.text));
        // The picked files are taken over as soon as the message is sent, so the composer is free
        // while uploads still run.
        EXPECT_TRUE(controller.attachments.pickedImages.isEmpty());
        EXPECT_TRUE(controller.attachments.pendingDocuments.isEmpty());
        testing_support::await(std::move(task));
        ASSERT_EQ(f.posted.size(), 1);
        // The default covers the subject-only case, where the key may be absent.
        EXPECT_EQ(f.posted[0].value("attachment_ids", Json::array()).size(), size_t(c.images + c.documents));
    }
}

TEST(Sending, OneRefusedUploadOfThreePostsNothingAndFailsEveryRow) {
    SendingFixture f;
    MessagesController& c = f.open();
    c.attachments.pickedImages.add(PickedImage{1, f.file("a.png")});
    c.attachments.pendingDocuments.add(PendingDocument{"1", f.file("fail-upload.pdf"), "fail-upload.pdf", 5});
    c.attachments.pendingDocuments.add(PendingDocument{"2", f.file("b.pdf"), "b.pdf", 5});
    testing_support::await(c.sendMessage("with files"));
    // The refusal doesn't stop the other two uploads, but the post waits for all three and is then
    // not made.
    EXPECT_EQ(f.puts, 3);
    EXPECT_TRUE(f.posted.isEmpty());
    const QList<ChatRow> rows = f.newRows();
    ASSERT_EQ(rows.size(), 3);
    for (const ChatRow& row : rows) {
        EXPECT_EQ(row.status, ChatRowStatus::error) << row.id.toStdString();
        EXPECT_TRUE(row.failedAt);
    }
    EXPECT_FALSE(c.isSending.value());
    // The failed message stays loaded under its client id, as it never got one from the server.
    EXPECT_EQ(c.messages.value().last().id, shared::messageIdOfRow(rows[0].id));
}

// The stored message decides the final rows. With two documents sent and one stored, the surplus
// row goes; with plain text sent and two files stored, one row grows into three. File rows come
// first and the text row, with the bare id, last.
TEST(Sending, SurplusRowsAreRemovedAndMissingOnesAppended) {
    const struct {
        const char* what;
        int documents;
        qsizetype stored;
        QStringList ids;
    } cases[] = {
        {"fewer stored rows", 2, 1, {"s1:att-d0.pdf", "s1"}},
        {"more stored rows", 0, 2, {"s1:att-extra0.pdf", "s1:att-extra1.pdf", "s1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SendingFixture f;
        f.storedAttachments = c.stored;
        MessagesController& controller = f.open();
        for (int i = 0; i < c.documents; ++i)
            controller.attachments.pendingDocuments.add(
                PendingDocument{QString::number(i), f.file(QStringLiteral("d%1.pdf").arg(i)), "d", 5});
        testing_support::await(controller.sendMessage("body"));
        QStringList ids;
        for (const ChatRow& row : f.newRows()) ids << row.id;
        EXPECT_EQ(ids, c.ids);
    }
}

// The edit is visible before the request is answered. On success the server's text replaces the
// typed one; on failure the row returns to "text 57".
TEST(Editing, AnEditShowsAtOnceAndIsRolledBackWhenRefused) {
    const struct {
        const char* what;
        int status;
        QString shown;
    } cases[] = {
        {"saved", 200, "edited on the server"},
        {"refused", 500, "text 57"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SendingFixture f;
        f.http.on("PATCH", "/chat/api/messages/m57/",
                  FakeReply::json(c.status, c.status == 200 ? wireMessage("m57", 57, "me", "edited on the server")
                                                            : Json{{"detail", "no"}})
                      .after(std::chrono::milliseconds(100)));
        MessagesController& controller = f.open();
        controller.startEdit(*controller.rowStore.row("m57"));
        EXPECT_EQ(controller.composerText.text(), "text 57");
        // With an edit target set, sendMessage sends a PATCH for that message and posts nothing
        // new.
        auto task = controller.sendMessage("edited");
        EXPECT_EQ(controller.rowStore.row("m57")->text, "edited");
        EXPECT_FALSE(controller.editTarget.value());
        testing_support::await(std::move(task));
        EXPECT_EQ(controller.rowStore.row("m57")->text, c.shown);
        ASSERT_EQ(f.http.requestsTo("/chat/api/messages/m57/").size(), 1);
        EXPECT_EQ(f.http.requestsTo("/chat/api/messages/m57/")[0].json(), Json({{"body", "edited"}}));
        EXPECT_TRUE(f.posted.isEmpty());
    }
}

TEST(Editing, BlankKeepsTheEditOpenAndUnchangedClosesItWithoutARequest) {
    SendingFixture f;
    MessagesController& c = f.open();
    c.attachments.pickedImages.add(PickedImage{1, f.file("kept.png")});
    c.startEdit(*c.rowStore.row("m57"));
    testing_support::await(c.sendMessage("   "));
    EXPECT_TRUE(c.editTarget.value());
    // Trimmed, this equals the current text, so there is nothing to save.
    testing_support::await(c.sendMessage(" text 57 "));
    EXPECT_FALSE(c.editTarget.value());
    EXPECT_TRUE(f.http.requestsTo("/chat/api/messages/m57/").isEmpty());
    // An image picked before the edit is neither sent nor dropped by it.
    EXPECT_EQ(c.attachments.pickedImages.size(), 1);
    // Targets of rows whose message is not loaded.
    c.startEdit(ChatRow::textRow("gone", "me", common::DateTime::now(), "x"));
    c.startReply(ChatRow::textRow("gone", "me", common::DateTime::now(), "x"));
    EXPECT_FALSE(c.editTarget.value());
    EXPECT_FALSE(c.replyTarget.value());
    EXPECT_EQ(c.lastEditable()->id, "m60");
}

TEST(Sending, AThreadReplysEchoIsDroppedWhenItComesFirst) {
    SendingFixture f;
    MessagesController& c = f.open();
    f.postDelay = std::chrono::milliseconds(300);
    // Takes the place of the fixture's route. The echo is published before the answer, which is
    // held for 300 ms, and both carry the same client_msg_id.
    f.http.on("POST", "/chat/api/conversations/c1/messages/", [&](const testing_support::RecordedRequest& r) {
        const Json body = r.json();
        Json stored = wireMessage("r1", 70, "me", "reply",
                                  {{"client_msg_id", body.at("client_msg_id")}, {"thread_seq", body.at("thread_seq")}});
        f.publish({{"event", "message.new"}, {"data", stored}});
        return FakeReply::json(201, stored).after(std::chrono::milliseconds(300));
    });
    // The 50 loaded messages start at m11, which puts m20 at index 9. Asserted because the checks
    // below rely on this position.
    ASSERT_EQ(c.messages.at(9).id, "m20");
    const qint64 before = c.messages.at(9).replyCount;
    EXPECT_TRUE(testing_support::await(c.sendThreadReply(20, " reply ")));
    // The echo and the answer describe one reply, so the count rises by one, not two.
    EXPECT_EQ(c.messages.at(9).replyCount, before + 1);
    EXPECT_EQ(c.messages.at(9).lastReplySeq, 70);
    // One's own reply is marked as seen at once, so it doesn't make the post look unread.
    EXPECT_EQ(c.reads.seenReplySeqs.value(20), 70);
    // A blank reply gives false.
    EXPECT_FALSE(testing_support::await(c.sendThreadReply(20, "  ")));
}
