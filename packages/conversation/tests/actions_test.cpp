/*
 * Runs message actions of a MessagesController against a fake server and checks the loaded
 * messages before and after the reply. The fixture opens "c1", delays each action's reply by 100
 * ms and records its method and path. That delay gives a test time to see the change made locally;
 * once the reply is in, the change must have stayed or been undone. Tests set their starting state
 * with change, call the controller, then compare messages and recorded requests.
 */
#include <gtest/gtest.h>

#include "thread_fixture.h"

using conversation::MessagesController;
using conversation_domain::ConversationKind;
using conversation_domain::MessageEntity;
using conversation_domain::MessagePinEntity;
using conversation_domain::MessageReactionEntity;
using conversation_domain::PollEntity;
using conversation_domain::TextMap;
using shared::ChatRow;

namespace {

// "c1" opened; every action request under "api/messages/" is answered with
// `status` after 100 ms, and counted.
struct ActionsFixture : ThreadFixture {
    ActionsFixture() {
        // Set before open(), so requests made while opening that have no route of their own
        // already find it. The lambda reads status when a request arrives, so a test can still
        // choose it after construction.
        http.setFallback([this](const testing_support::RecordedRequest& r) {
            // Refused before it is recorded, which keeps actions down to requests on messages.
            if (!r.path.startsWith("/chat/api/messages/")) return FakeReply::json(404, {{"detail", "no route"}});
            actions << QString::fromLatin1(r.method) + u' ' + r.path;
            return (status < 300 ? FakeReply::json(status, Json::object())
                                 : FakeReply::json(status, {{"detail", "no"}}))
                .after(std::chrono::milliseconds(100));
        });
        open();
    }
    // Changes the loaded message `id` in place (the state a test starts from).
    void change(const QString& id, const std::function<void(MessageEntity&)>& edit) {
        // An id that is not loaded matches nothing and the edit is silently skipped.
        controller->messages.update([&](QList<MessageEntity>& list) {
            for (MessageEntity& m : list)
                if (m.id == id) edit(m);
        });
    }
    // Throws for an id that is not loaded, so a mistyped id fails the test instead of comparing
    // against nothing.
    const MessageEntity& message(const QString& id) const {
        for (const MessageEntity& m : controller->messages.value())
            if (m.id == id) return m;
        throw std::runtime_error("not loaded");
    }
    // The result is dereferenced unchecked, so the id must have a row in the store.
    ChatRow row(const QString& id) const { return *controller->rowStore.row(id); }

    // Set it before the action under test; values from 300 up make the reply a refusal.
    int status = 200;
    QStringList actions;
};

}  // namespace

// Each case reshapes the open conversation and a copy of a loaded row, asks the controller the
// seven questions and compares the answers as one string. "..RPFA." reads as: no edit, no delete,
// then reply, pin, forward and react allowed, and no readers.
TEST(MessageActions, TheRulesByConversationRowAndOwner) {
    // E edit, D delete, R reply, P pin, F forward, A react, S readers.
    const struct {
        // The kind alone changes the answer: own text in a "dm" loses only the readers, in an
        // "agent" conversation it loses everything.
        const char* kind;
        // Support takes edit, reply and react away from own text in a group, turning "EDRPFAS"
        // into ".D.PF.S".
        bool support;
        // A system row allows nothing even when it is one's own, and a custom row loses forward,
        // react and readers.
        shared::ChatRowKind rowKind;
        bool mine;
        const char* allowed;
    } cases[] = {
        {"group", false, shared::ChatRowKind::text, true, "EDRPFAS"},
        {"group", false, shared::ChatRowKind::text, false, "..RPFA."},
        {"group", false, shared::ChatRowKind::system, true, "......."},
        {"group", false, shared::ChatRowKind::custom, true, "EDRP..."},
        {"group", false, shared::ChatRowKind::image, false, "..RPFA."},
        {"dm", false, shared::ChatRowKind::text, true, "EDRPFA."},
        {"channel", false, shared::ChatRowKind::text, false, "...PFA."},
        {"agent", false, shared::ChatRowKind::text, true, "......."},
        {"group", true, shared::ChatRowKind::text, true, ".D.PF.S"},
    };
    ActionsFixture f;
    MessagesController& c = *f.controller;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + (k.support ? " support " : " ") + std::to_string(int(k.rowKind)) +
                     (k.mine ? " mine" : " theirs"));
        auto conversation = *c.conversation.value();
        conversation.kind = *conversation_domain::conversationKindFromValue(QString::fromLatin1(k.kind));
        // All cases share one fixture, so support left by an earlier case has to be cleared first.
        conversation.support.reset();
        if (k.support) conversation.support = conversation_domain::ConversationSupportEntity{};
        c.conversation.set(conversation);
        // "m57" is the user's own message and "m58" someone else's. Only the row copy gets the new
        // kind; the loaded message stays as it was.
        ChatRow row = f.row(k.mine ? "m57" : "m58");
        row.kind = k.rowKind;
        // The order must match the letters "EDRPFAS" below, since answers and letters are paired
        // by index.
        const bool answers[] = {c.canEdit(row),    c.canDelete(row), c.canReply(row),      c.canPin(row),
                                c.canForward(row), c.canReact(row),  c.canShowReaders(row)};
        std::string allowed;
        for (int i = 0; i < 7; ++i) allowed += answers[i] ? "EDRPFAS"[i] : '.';
        EXPECT_EQ(allowed, k.allowed);
    }
    // A row whose message is not loaded allows nothing; a sending row cannot be deleted.
    const ChatRow gone = ChatRow::textRow("gone", "me", common::DateTime::now(), "x");
    EXPECT_FALSE(c.canPin(gone) || c.canReact(gone) || c.canDelete(gone));
    // The last case left a conversation in which "m57" may be deleted (".D.PF.S"), so the sending
    // status alone is what refuses it here.
    ChatRow sending = f.row("m57");
    sending.status = shared::ChatRowStatus::sending;
    EXPECT_FALSE(c.canDelete(sending));
}

// Each case runs once with 200 and once with 500. The toggled state must show before the reply in
// both runs; afterwards 200 keeps it and 500 brings back the exact earlier list.
TEST(MessageActions, ReactionsChangeAtOnceAndComeBackWhenRefused) {
    const MessageReactionEntity mineAlone{"👍", 1, true, TextMap({{"me", ""}})};
    // "me" stands between the other two on purpose: after a refusal it must return to that place,
    // whereas a newly added reaction puts "me" last.
    const MessageReactionEntity mineOfThree{"👍", 3, true, TextMap({{"bo", "Bo"}, {"me", ""}, {"cy", "Cy"}})};
    const MessageReactionEntity others{"👍", 2, false, TextMap({{"bo", "Bo"}, {"cy", "Cy"}})};
    const struct {
        const char* what;
        QList<MessageReactionEntity> before;
        QList<MessageReactionEntity> after;
        const char* method;
    } cases[] = {
        {"the last one removed", {mineAlone}, {}, "DELETE"},
        {"one of three removed", {mineOfThree}, {{"👍", 2, false, TextMap({{"bo", "Bo"}, {"cy", "Cy"}})}}, "DELETE"},
        {"added to two others", {others}, {{"👍", 3, true, TextMap({{"bo", "Bo"}, {"cy", "Cy"}, {"me", ""}})}}, "PUT"},
        {"a new one", {}, {{"👍", 1, true, TextMap({{"me", ""}})}}, "PUT"},
    };
    for (const auto& c : cases) {
        for (const int status : {200, 500}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(status));
            // A new fixture per run, so neither reactions nor recorded requests carry over.
            ActionsFixture f;
            f.status = status;
            f.change("m58", [&](MessageEntity& m) { m.reactions = c.before; });
            auto task = f.controller->toggleReaction(f.row("m58"), "👍");
            // The task is not awaited yet and the reply is still pending, so this sees the local
            // change alone.
            EXPECT_EQ(f.message("m58").reactions, c.after);
            EXPECT_EQ(f.controller->myReactions(f.row("m58")).contains("👍"), !c.after.isEmpty() && c.after[0].me);
            testing_support::await(std::move(task));
            EXPECT_EQ(f.message("m58").reactions, status == 200 ? c.after : c.before);
            // Stops the test here if nothing was recorded, because the next line indexes the first
            // entry.
            ASSERT_EQ(f.actions.size(), 1);
            // Only the start of the path is compared, which leaves the encoding of the emoji out
            // of the test.
            EXPECT_TRUE(f.actions[0].startsWith(QString::fromLatin1(c.method) + " /chat/api/messages/m58/reactions/"));
        }
    }
}

TEST(MessageActions, PinsAndPollsChangeAtOnceAndComeBackWhenRefused) {
    ActionsFixture f;
    // Every request in this test is refused, so each change has to be undone.
    f.status = 500;
    MessagesController& c = *f.controller;
    // Pinning.
    c.togglePin(f.row("m58"));
    EXPECT_TRUE(c.isPinned(f.row("m58")));
    // There is no task to await from togglePin, so events are run until the request was recorded
    // and the pin is gone again.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !f.actions.isEmpty() && !c.isPinned(f.row("m58")); }));
    // Taking the entry out empties the list, so the next check sees only its own request.
    EXPECT_EQ(f.actions.takeFirst(), "PUT /chat/api/messages/m58/pin/");
    // Unpinning: the old pin, with its time and name, comes back.
    const MessagePinEntity old{common::DateTime::utc(2025, 3, 2), QStringLiteral("Bo Name")};
    f.change("m58", [&](MessageEntity& m) { m.pin = old; });
    testing_support::await(c.setPinned(f.message("m58"), false));
    EXPECT_EQ(f.message("m58").pin, old);
    EXPECT_EQ(f.actions.takeFirst(), "DELETE /chat/api/messages/m58/pin/");

    // Polls: a vote and a close shown at once, put back when refused.
    PollEntity poll;
    // Starts with no votes for Soup and two for Salad. Voting for option 1 must show one Soup vote
    // at once, and the refusal must restore the whole poll, voter total included.
    poll.question = "Lunch?";
    poll.options = {{1, "Soup", 0, {}, {}}, {2, "Salad", 2, {}, {}}};
    poll.totalVoters = 2;
    f.change("m58", [&](MessageEntity& m) { m.poll = poll; });
    auto vote = c.votePoll("m58", {1});
    EXPECT_EQ(f.message("m58").poll->myVotes, QList<qint64>({1}));
    EXPECT_EQ(f.message("m58").poll->options[0].votes, 1);
    testing_support::await(std::move(vote));
    EXPECT_EQ(f.message("m58").poll, poll);
    auto close = c.closePoll("m58");
    EXPECT_TRUE(f.message("m58").poll->isClosed());
    testing_support::await(std::move(close));
    EXPECT_EQ(f.message("m58").poll, poll);
    // These two entries stay in the list; the count further down relies on them.
    EXPECT_EQ(f.actions,
              QStringList({"PUT /chat/api/messages/m58/poll/vote/", "POST /chat/api/messages/m58/poll/close/"}));
    // A poll whose closing time has passed takes no vote and cannot be closed.
    poll.closesAt = common::DateTime::utc(2020, 1, 1);
    f.change("m58", [&](MessageEntity& m) { m.poll = poll; });
    testing_support::await(c.votePoll("m58", {2}));
    testing_support::await(c.closePoll("m58"));
    // Still two, so neither the late vote nor the late close sent a request.
    EXPECT_EQ(f.actions.size(), 2);
    EXPECT_FALSE(c.canClosePoll("m58"));
}

TEST(MessageActions, PinnedListReadersAndCopiedText) {
    ActionsFixture f;
    MessagesController& c = *f.controller;
    const auto pin = [](int day) { return MessagePinEntity{common::DateTime::utc(2025, 3, day), std::nullopt}; };
    // "m20" and "m30" share a pin time, so the later message has to come first. "m40" has the
    // newest pin but is deleted, so it is left out.
    f.change("m20", [&](MessageEntity& m) { m.pin = pin(5); });
    f.change("m30", [&](MessageEntity& m) { m.pin = pin(5); });
    f.change("m40", [&](MessageEntity& m) {
        m.pin = pin(9);
        m.deletedAt = common::DateTime::utc(2025, 3, 10);
    });
    MessageEntity listed = f.message("m20");
    listed.pin = pin(1);  // the loaded copy wins
    MessageEntity elsewhere = f.message("m20");
    elsewhere.id = "old";
    elsewhere.seq = 3;
    elsewhere.pin = pin(7);
    // "m20" is now both loaded and listed, yet must appear once. "old" is known only from this
    // list and leads with its pin of day 7.
    c.pins.assignAll({listed, elsewhere});
    QStringList ids;
    for (const MessageEntity& m : c.pinnedMessages()) ids << m.id;
    EXPECT_EQ(ids, QStringList({"old", "m30", "m20"}));

    QList<conversation_domain::ConversationMemberEntity> members;
    const auto member = [](const char* id, const char* name, qint64 read, bool active = true) {
        conversation_domain::ConversationMemberEntity m;
        m.ssoId = id;
        m.displayName = name;
        m.lastReadSeq = read;
        m.isActive = active;
        return m;
    };
    auto late = member("ly", "Late", 60);
    late.joinedAt = common::DateTime::utc(2025, 3, 2);  // after the message was sent
    // For the message with seq 57, "al" at exactly 57 counts as a reader and "zed" at 56 does not.
    // The author, the inactive member and the late joiner appear in neither list.
    c.members = {member("me", "Me", 60), member("zed", "zed", 56),          member("bo", "Bo", 0),
                 member("al", "Al", 57), member("gone", "Gone", 60, false), late,
                 member("cy", "cy", 10)};
    // This read position of 58 beats the 10 stored with the member, which moves "cy" to the
    // readers.
    c.reads.memberReadSeqs.insert("cy", 58);
    const conversation::MessageReaders readers = c.readersOf(f.row("m57"));
    QStringList notRead, read;
    for (const auto& m : readers.notRead) notRead << m.ssoId;
    for (const auto& m : readers.read) read << m.ssoId;
    // "bo" comes before "zed" although added after it, so the order is by name and not by
    // membership list.
    EXPECT_EQ(notRead, QStringList({"bo", "zed"}));
    EXPECT_EQ(read, QStringList({"al", "cy"}));

    EXPECT_EQ(c.copyTextOf(f.row("m57")), "text 57");
    ChatRow image = ChatRow::imageRow("m57:a1", "me", common::DateTime::now(), "x", std::nullopt);
    EXPECT_EQ(c.copyTextOf(image), std::nullopt);
}

// The row id "m58:i1" names the message and then the attachment. An image row offers all images of
// its message that have an address, a file row just its own file, and the plain text row nothing.
TEST(MessageActions, CopyableMediaOfARowAreItsOwnAttachmentsWithAddresses) {
    ActionsFixture f;
    MessagesController& c = *f.controller;
    const auto attachment = [](const char* id, const char* type, std::optional<QString> url) {
        conversation_domain::AttachmentEntity a;
        a.id = id;
        a.filename = QString::fromLatin1(id) + ".bin";
        a.contentType = QString::fromLatin1(type);
        a.url = url;
        return a;
    };
    // "i3" has no address and must be dropped; "f1" is there to show that the row of "f2" does not
    // pick up its neighbour.
    f.change("m58", [&](MessageEntity& m) {
        m.attachments = {
            attachment("i1", "image/png", "https://files.example/i1?sig=s"),
            attachment("i2", "image/jpeg", "https://files.example/i2"), attachment("i3", "image/png", std::nullopt),
            attachment("f1", "application/pdf", "https://f/1"), attachment("f2", "application/pdf", "https://f/2")};
    });
    const auto sources = [&](const ChatRow& row) {
        QStringList out;
        for (const conversation::CopiedMediaItem& item : c.copyableMediaOf(row)) {
            EXPECT_FALSE(item.ownLocalFile);
            out << item.source + (item.isImage ? " image" : "");
        }
        return out;
    };
    const auto time = common::DateTime::now();
    EXPECT_EQ(sources(ChatRow::imageRow("m58:i1", "bo", time, "x", std::nullopt)),
              QStringList({"https://files.example/i1?sig=s image", "https://files.example/i2 image"}));
    EXPECT_EQ(sources(ChatRow::fileRow("m58:f2", "bo", time, "x", "f2", 1, "")), QStringList({"https://f/2"}));
    EXPECT_EQ(sources(f.row("m58")), QStringList());
    auto agent = *c.conversation.value();
    agent.kind = ConversationKind::agent;
    c.conversation.set(agent);
    // The same file row gave one item above; changing the conversation to the agent kind is enough
    // to leave none.
    EXPECT_EQ(sources(ChatRow::fileRow("m58:f2", "bo", time, "x", "f2", 1, "")), QStringList());
}
