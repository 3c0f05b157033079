/*
 * Checks how messages become chat rows and how they read as plain text. The helpers build
 * attachments, messages and system events with predictable ids, names and addresses, and
 * describe() folds a row into one short string so that a table can compare whole row lists. The
 * first test feeds messages to a controller and changes its read marks and thread between checks,
 * so the order of its statements matters. The second goes through displayText, previewText and
 * previewSender, which work on a message without a controller.
 */
#include <gtest/gtest.h>

#include "conversation/display/message_display.h"
#include "thread_fixture.h"

using conversation::MessagesController;
using conversation_domain::AttachmentEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using conversation_domain::SystemEventEntity;
using conversation_domain::SystemEventType;
using shared::ChatRow;
using shared::ChatRowKind;
using shared::ChatRowStatus;
using shared::tr;

namespace {

// An empty type leaves contentType unset, which is how a case tests an attachment known by its
// kind alone. The address is built from the id, so the expected image_sources can be written out.
AttachmentEntity attachment(const char* id, const char* type, std::optional<QString> kind = std::nullopt) {
    AttachmentEntity a;
    a.id = id;
    a.filename = QStringLiteral("%1.bin").arg(id);
    a.url = QStringLiteral("https://files.test/%1").arg(id);
    if (type[0]) a.contentType = QString::fromLatin1(type);
    a.kind = std::move(kind);
    a.size = 10;
    return a;
}

// The sender's name is the id plus " Name", which is why expected texts below contain "bo Name".
MessageEntity message(const QString& id, std::optional<qint64> seq, const QString& sender, const QString& text) {
    MessageEntity m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    m.seq = seq;
    m.senderId = sender;
    m.senderName = sender + QStringLiteral(" Name");
    m.text = text;
    m.sentAt = common::DateTime::utc(2025, 3, 1);
    return m;
}

// Gives id, kind, status if set, and the sorted metadata keys, as in "m1:p1 file seen
// [reactions]". The two name arrays are indexed by enum value, so they must follow the order of
// ChatRowKind and ChatRowStatus and grow with them.
QString describe(const ChatRow& row) {
    static const char* kinds[] = {"text", "image", "file", "system", "custom"};
    static const char* statuses[] = {"sending", "sent", "delivered", "seen", "error"};
    QString out = row.id + u' ' + QLatin1String(kinds[int(row.kind)]);
    if (row.status) out += u' ' + QLatin1String(statuses[int(*row.status)]);
    if (row.metadata) {
        QStringList keys = row.metadata->keys();
        keys.sort();
        out += QStringLiteral(" [") + keys.join(u',') + u']';
    }
    return out;
}

SystemEventEntity event(SystemEventType type, Json payload) { return {type, conversation_domain::JsonObject(payload)}; }

}  // namespace

TEST(ChatRows, MessagesBecomeRowsWithIdsOrderMetadataAndStatus) {
    ThreadFixture f;
    MessagesController& c = f.start();
    c.conversationId = "c1";
    // Others have read up to seq 10. Of the messages by "me", the album at 10 and the video at 9
    // are thus seen, while the single image at 11 is only delivered.
    c.reads.othersLatestSeq = 10;

    MessageEntity album = message("m1", 10, "me", "look");
    album.attachments = {attachment("i1", "image/png"), attachment("i2", "image/jpeg"),
                         attachment("p1", "application/pdf"), attachment("i3", "image/png")};
    album.reactions = {{"👍", 2, true, {}}};
    album.editedAt = common::DateTime::utc(2025);
    MessageEntity single = message("m2", 11, "me", "");
    single.attachments = {attachment("i1", "image/png")};
    // The blank text counts as no comment, so the forward makes one row. The commented copy gets
    // an extra ":comment" row in front, which carries the mentions.
    MessageEntity forwarded = message("m3", 5, "bo", "  ");
    conversation_domain::ForwardedMessageEntity source;
    source.senderName = "Cy";
    source.text = "original";
    forwarded.forwarded = source;
    forwarded.editedAt = common::DateTime::utc(2025);
    MessageEntity commented = forwarded;
    commented.id = "m4";
    commented.text = "see this <@bo>";
    commented.mentionedUsers.insert("bo", "Bo");
    MessageEntity deleted = message("m5", 6, "bo", "gone");
    deleted.deletedAt = common::DateTime::utc(2025);
    // A deleted message leaves a system row as its trace, but a deleted system message leaves no
    // row.
    MessageEntity deletedSystem = deleted;
    deletedSystem.id = "m6";
    deletedSystem.kind = MessageKind::system;
    MessageEntity reply = message("m7", 7, "bo", "a reply");
    reply.threadSeq = 3;
    MessageEntity video = message("m8", 9, "me", "");
    // No content type is given, so the kind "video" decides: the row is a file with a thumbnail,
    // and its mimeType falls back to "video/mp4".
    video.attachments = {attachment("v1", "", QStringLiteral("video"))};
    video.attachments[0].thumbnailUrl = "https://files.test/thumb";
    video.reactions = {{"🎉", 1, false, {}}};
    MessageEntity post = message("m9", 20, "bo", "");
    post.subject = "  Plan  ";
    post.replyCount = 2;
    post.lastReplySeq = 30;
    post.pin = conversation_domain::MessagePinEntity{};
    MessageEntity poll = message("m10", 21, "bo", "Lunch?");
    poll.kind = MessageKind::poll;
    poll.poll = conversation_domain::PollEntity{};
    MessageEntity quoted = message("m11", 22, "cy", "yes");
    quoted.replyTo = message("m1", 10, "me", "look");

    // The album's three images share one row named after the first image, even though the PDF
    // stands between i2 and i3. "edited" goes on its first row and the reactions on its last. A
    // lone image gets no image_sources, and messages from others carry no status.
    const struct {
        MessageEntity message;
        QStringList rows;
    } cases[] = {
        {album, {"m1:i1 image seen [edited,image_sources]", "m1:p1 file seen [reactions]"}},
        {single, {"m2:i1 image delivered"}},
        {forwarded, {"m3 text [forwarded]"}},
        {commented, {"m4:comment text [mentions]", "m4 text [forwarded]"}},
        {deleted, {"m5 system"}},
        {deletedSystem, {}},
        {reply, {}},
        {video, {"m8:v1 file seen [reactions,video_thumbnail]"}},
        {post, {"m9 text [pinned,replyCount,subject]"}},
        {poll, {"m10 custom [poll]"}},
        {quoted, {"m11 text [replyTo]"}},
    };
    for (const auto& row : cases) {
        QStringList got;
        for (const ChatRow& built : c._toChatMessages(row.message)) got << describe(built);
        EXPECT_EQ(got, row.rows) << row.message.id.toStdString();
    }

    const QList<ChatRow> albumRows = c._toChatMessages(album);
    EXPECT_EQ(albumRows[0].text, "look");
    EXPECT_EQ(albumRows[0].meta("image_sources").toStringList(),
              QStringList({"https://files.test/i1", "https://files.test/i2", "https://files.test/i3"}));
    EXPECT_EQ(c._toChatMessages(video)[0].mimeType, "video/mp4");
    EXPECT_EQ(c._toChatMessages(deleted)[0].text, tr("message_deleted"));
    EXPECT_EQ(c._toChatMessages(forwarded)[0].text, "original");
    EXPECT_EQ(c._toChatMessages(forwarded)[0].meta("forwarded").value<shared::ForwardedFrom>().senderName, "Cy");
    EXPECT_EQ(c._toChatMessages(post)[0].meta("subject").toString(), "Plan");
    const auto quote = c._toChatMessages(quoted)[0].meta("replyTo").value<shared::ReplyQuote>();
    // The quoted message was sent by "me", so the quote names its author as "you" instead of "me
    // Name".
    EXPECT_EQ(quote, (shared::ReplyQuote{tr("you_key"), "look", 10}));

    // Delivery: seen once another member read the seq.
    c.reads.othersLatestSeq = 9;
    EXPECT_EQ(c._statusFor(album), ChatRowStatus::delivered);
    EXPECT_EQ(c._statusFor(forwarded), std::nullopt);

    // Unread replies: known in the conversation only, gone once seen.
    c.reads.initialReadSeq = 15;
    EXPECT_TRUE(c._toChatMessages(post)[0].meta("unreadReply").toBool());
    // Keyed by the post's own seq, 20, with the highest reply seen, 30. The flag is then left out
    // of the metadata altogether, not stored as false.
    c.reads.seenReplySeqs.insert(20, 30);
    EXPECT_FALSE(c._toChatMessages(post)[0].meta("unreadReply").isValid());
    // A reply shows in its own thread and inside a post's preview.
    c.threadSeq = 3;
    EXPECT_EQ(c._toChatMessages(reply).size(), 1);
    c.threadSeq.reset();
    EXPECT_EQ(c._replyPreview(reply).rows.size(), 1);
}

TEST(DisplayTexts, KeyForKey) {
    ThreadFixture f;
    MessageEntity base = message("m", 1, "bo", "");
    // Works on a copy of base, so cases don't affect one another. The sender stays "bo", whose
    // name is used when a payload names no actor.
    auto withEvent = [&](SystemEventType type, Json payload, QString text = {}) {
        MessageEntity m = base;
        m.systemEvent = event(type, std::move(payload));
        m.text = std::move(text);
        return m;
    };
    // The payload's own directory supplies names: "Cy Young" comes from first and last name, "Me"
    // from the display name. It has no "bo", so that name comes from the message's sender.
    const Json users{
        {"users", {{"cy", {{"first_name", "Cy"}, {"last_name", "Young"}}}, {"me", {{"display_name", "Me"}}}}}};
    Json addedMe = users;
    addedMe["actor_sso"] = "bo";
    addedMe["target_sso"] = "me";
    Json addedCy = users;
    addedCy["target_sso"] = "cy";
    Json byMe{{"actor_sso", "me"}, {"target_sso", "cy"}, {"users", users["users"]}};
    MessageEntity deletedEvent = withEvent(SystemEventType::memberJoined, Json::object());
    deletedEvent.deletedAt = common::DateTime::utc(2025);
    MessageEntity image = base;
    image.attachments = {attachment("i", "image/png")};
    MessageEntity voice = base;
    voice.attachments = {attachment("v", "audio/mp4", QStringLiteral("voice"))};
    MessageEntity mentions = base;
    mentions.text = "hi <@bo> and <@zz> and <!ALL>";
    mentions.mentionedUsers.insert("bo", "Bo");

    // Deletion wins over the event. A call of 3725 seconds is 1 hour, 2 minutes and 5 seconds,
    // shown as 1:02:05; the string "65" is accepted too and gives 1:05, and "1" counts as video. A
    // missed call reads as no answer for the one who placed it. An unknown event shows its text,
    // but text with a "|" gives way to the general update line. A mention of an unknown user stays
    // as written.
    const struct {
        MessageEntity message;
        QString display;
    } cases[] = {
        {deletedEvent, tr("message_deleted")},
        {withEvent(SystemEventType::memberJoined, {{"actor_sso", "me"}}), tr("system_you_joined")},
        {withEvent(SystemEventType::memberLeft, Json::object()), tr("system_member_left", {"bo Name"})},
        {withEvent(SystemEventType::memberAdded, addedMe), tr("system_member_added_you", {"bo Name"})},
        {withEvent(SystemEventType::memberAdded, addedCy), tr("system_member_added_user", {"bo Name", "Cy Young"})},
        {withEvent(SystemEventType::memberRemoved, byMe), tr("system_you_removed_user", {"Cy Young"})},
        {withEvent(SystemEventType::conversationRenamed, {{"new_name", "Ops"}}),
         tr("system_conversation_renamed", {"bo Name", "Ops"})},
        {withEvent(SystemEventType::call, {{"status", "ended"}, {"duration", 3725}}),
         tr("system_call_duration", {"1:02:05"})},
        {withEvent(SystemEventType::call, {{"status", "ended"}, {"duration", "65"}, {"video", "1"}}),
         tr("system_video_call_duration", {"1:05"})},
        {withEvent(SystemEventType::call, {{"status", "ended"}}), tr("system_call_ended")},
        {withEvent(SystemEventType::call, {{"status", "missed"}, {"by_sso", "bo"}}), tr("system_call_missed")},
        {withEvent(SystemEventType::call, {{"status", "missed"}, {"by_sso", "me"}}), tr("system_call_no_answer")},
        {withEvent(SystemEventType::call, {{"by_sso", "cy"}, {"users", users["users"]}}),
         tr("system_call_started", {"Cy Young"})},
        {withEvent(SystemEventType::meetingScheduled, {{"by_sso", "me"}}), tr("system_you_scheduled_meeting")},
        {withEvent(SystemEventType::unknown, Json::object(), "plain"), "plain"},
        {withEvent(SystemEventType::unknown, Json::object(), "a|b"), tr("system_conversation_updated", {"bo Name"})},
        {image, tr("media")},
        {voice, tr("voice")},
        {mentions, "hi @Bo and <@zz> and @" + tr("all_key")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conversation::displayText(c.message), c.display) << c.message.toString().toStdString();

    // The preview differs from displayText here, which calls the same image "media".
    EXPECT_EQ(conversation::previewText(image), tr("attachment"));
    EXPECT_EQ(conversation::previewText(deletedEvent), tr("message_deleted"));
    MessageEntity emptyPoll = base;
    emptyPoll.kind = MessageKind::poll;
    // The kind alone makes it a poll; the poll data is unset and the text empty.
    EXPECT_EQ(conversation::previewText(emptyPoll), QStringLiteral("📊 ") + tr("poll"));
    MessageEntity bold = base;
    bold.text = "**big** [news](https://x.io)";
    EXPECT_EQ(conversation::previewText(bold), "big news");
    MessageEntity named = base;
    named.senderName = "  Ana Maria Pop ";
    // The name is trimmed and cut to its first word.
    EXPECT_EQ(conversation::previewSender(named, "me"), "Ana");
    named.senderId = "me";
    EXPECT_EQ(conversation::previewSender(named, "me"), tr("you_key"));
    // System events have no sender to show, even though senderId is set.
    EXPECT_EQ(conversation::previewSender(withEvent(SystemEventType::memberJoined, Json::object()), "me"),
              std::nullopt);
}
