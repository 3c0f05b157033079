/*
 * Fixes the exact text form of enumerations and records and the rules of their hashes. Most of the
 * record texts are compared whole, so a field added, renamed or moved shows up as a failure. The
 * hash tests use conversation(), which can fill maps and payloads in either key order: the two
 * versions must be equal and hash alike, while a real change must alter equality, text and hash
 * together. Order within lists counts.
 */
#include <functional>

#include <QSet>

#include <gtest/gtest.h>

#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/shared_items_entity.h"
#include "conversation_domain/entities/unread_entity.h"

using namespace conversation_domain;
using common::DateTime;
using common::Json;

namespace {

// A fixed UTC time keeps the expected texts independent of the machine's clock and time zone.
const DateTime kStart = DateTime::utc(2025, 3, 1, 16);

TEST(RecordText, EnumerationsNameTheirTypeAndValue) {
    // The value names are spelled as in the code, so dmConvertedToGroup appears without the
    // underscores of its wire text.
    const std::pair<QString, const char*> cases[] = {
        {toString(SharedItemsTab::media), "SharedItemsTab.media"},
        {toString(SharedItemsTab::links), "SharedItemsTab.links"},
        {toString(PresenceLevel::idle), "PresenceLevel.idle"},
        {toString(SystemEventType::dmConvertedToGroup), "SystemEventType.dmConvertedToGroup"},
        {toString(SystemEventType::unknown), "SystemEventType.unknown"},
        {toString(AttachmentType::document), "AttachmentType.document"},
        {toString(SupportThreadMode::perRequest), "SupportThreadMode.perRequest"},
        {toString(ConversationKind::external), "ConversationKind.external"},
        {toString(MessageKind::approval), "MessageKind.approval"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text.toStdString(), expected);
}

TEST(RecordText, RecordsListEveryFieldInOrder) {
    // Fields left unset here, such as url and status, must still appear in the text, as null.
    AttachmentEntity voice;
    voice.id = "a1";
    voice.filename = "note.ogg";
    voice.contentType = "audio/ogg";
    voice.size = 2048;
    voice.createdAt = kStart;
    // Prints as 1500ms, in milliseconds with the unit.
    voice.duration = std::chrono::milliseconds(1500);
    voice.waveform = {3, 9, 4};

    UnreadSummaryEntity unread;
    // Filled by position: unreadConversations 2, totalUnread 5, totalUnreadMentions 1. meetings is
    // left alone and must print three zeros.
    unread.total = {2, 5, 1};
    unread.byKind.insert(ConversationKind::dm, {1, 3, 0});

    // The last pair of braces leaves voterIds empty, which prints as [] and not as null.
    PollOptionEntity option{7, "Yes", 2, {"Ana", "Bo"}, {}};
    MessageReactionEntity reaction{"👍", 2, true, {{"u1", "Ana"}, {"u2", "Bo"}}};
    // Strings inside a payload print without quotes, so this one becomes {user: Ana}.
    SystemEventEntity event{SystemEventType::memberAdded, JsonObject(Json::parse(R"({"user":"Ana"})"))};

    const std::pair<QString, const char*> cases[] = {
        {MeetingOccurrenceEntity{kStart, kStart.addSeconds(3600)}.toString(),
         "MeetingOccurrenceEntity(startsAt: 2025-03-01T16:00:00.000Z, endsAt: 2025-03-01T17:00:00.000Z)"},
        {voice.toString(),
         "AttachmentEntity(id: a1, filename: note.ogg, url: null, urlExpiresAt: null, contentType: audio/ogg, "
         "size: 2048, status: null, createdAt: 2025-03-01T16:00:00.000Z, kind: null, thumbnailUrl: null, "
         "width: null, height: null, duration: 1500ms, waveform: [3, 9, 4])"},
        {ConversationAgentEntity{"ag", "Helper", std::nullopt}.toString(),
         "ConversationAgentEntity(id: ag, name: Helper, avatarUrl: null)"},
        {ConversationSupportEntity{SupportThreadMode::perDeal, "l1", "Sales", "Acme", std::nullopt}.toString(),
         "ConversationSupportEntity(threadMode: SupportThreadMode.perDeal, lineId: l1, lineName: Sales, "
         "providerName: Acme, providerAvatarUrl: null)"},
        {unread.toString(),
         "UnreadSummaryEntity(total: UnreadCountsEntity(unreadConversations: 2, totalUnread: 5, "
         "totalUnreadMentions: 1), byKind: {ConversationKind.dm: UnreadCountsEntity(unreadConversations: 1, "
         "totalUnread: 3, totalUnreadMentions: 0)}, meetings: UnreadCountsEntity(unreadConversations: 0, "
         "totalUnread: 0, totalUnreadMentions: 0))"},
        {option.toString(), "PollOptionEntity(id: 7, text: Yes, votes: 2, voterNames: [Ana, Bo], voterIds: [])"},
        {reaction.toString(), "MessageReactionEntity(emoji: 👍, count: 2, me: true, users: {u1: Ana, u2: Bo})"},
        {event.toString(), "SystemEventEntity(type: SystemEventType.memberAdded, payload: {user: Ana})"},
        {SharedItemsPageEntity{{SharedItemEntity{"m1", 4, "u1", std::nullopt, std::nullopt, std::nullopt,
                                                 QStringLiteral("https://x.test")}},
                               std::nullopt}
             .toString(),
         "SharedItemsPageEntity(items: [SharedItemEntity(messageId: m1, seq: 4, senderId: u1, senderName: null, "
         "sentAt: null, attachment: null, url: https://x.test)], nextCursor: null)"},
    };
    // Both sides compare as UTF-8 bytes, which lets the emoji in the expected text match.
    for (const auto& [text, expected] : cases) EXPECT_EQ(text.toStdString(), expected);
}

TEST(RecordText, NestedMessagesShowInsideTheConversation) {
    MessageEntity last;
    last.id = "m9";
    last.conversationId = "c1";
    // The kind is set on the message and not on the conversation, so the text must show
    // MessageKind.text inside and kind: null outside.
    last.kind = MessageKind::text;
    ConversationEntity conversation;
    conversation.id = "c1";
    conversation.lastMessage = last;

    // Only the start, the nested message's first fields and the end are checked, so the fields
    // between them may change without touching this test.
    const QString text = conversation.toString();
    EXPECT_TRUE(text.startsWith("ConversationEntity(id: c1, kind: null, title: , topic: null, isPrivate: false, "))
        << qPrintable(text);
    EXPECT_TRUE(
        text.contains("lastMessage: MessageEntity(id: m9, conversationId: c1, senderId: , text: , "
                      "sentAt: null, subject: null, seq: null, kind: MessageKind.text, "))
        << qPrintable(text);
    EXPECT_TRUE(text.endsWith("agentId: null, agent: null, support: null)")) << qPrintable(text);
}

// A conversation whose nested maps and payloads were filled in one key order.
ConversationEntity conversation(bool reversed) {
    MessageEntity last;
    last.id = "m1";
    last.conversationId = "c1";
    // The same two pairs go in either way round, so the maps are equal but differ in stored order.
    last.mentionedUsers = reversed ? TextMap{{"u2", "Bo"}, {"u1", "Ana"}} : TextMap{{"u1", "Ana"}, {"u2", "Bo"}};
    // The list b keeps its order in both forms, 1 and then the object; only object keys trade
    // places.
    last.payload =
        JsonObject(Json::parse(reversed ? R"({"b":[1,{"y":2,"x":1}],"a":1})" : R"({"a":1,"b":[1,{"x":1,"y":2}]})"));
    last.reactions = {
        {"👍", 2, false, reversed ? TextMap{{"u2", "Bo"}, {"u1", "Ana"}} : TextMap{{"u1", "Ana"}, {"u2", "Bo"}}}};
    last.systemEvent = SystemEventEntity{
        SystemEventType::call, JsonObject(Json::parse(reversed ? R"({"to":2,"from":1})" : R"({"from":1,"to":2})"))};
    ConversationMemberEntity ana;
    ana.ssoId = "u1";
    ana.status = MemberStatusEntity{"🌴", "away", kStart};
    ConversationEntity c;
    c.id = "c1";
    c.kind = ConversationKind::group;
    c.lastMessage = last;
    c.membersPreview = {ana};
    c.presenceLevel = PresenceLevel::active;
    return c;
}

TEST(RecordHash, KeyOrderOfMapsAndPayloadsDoesNotCount) {
    const ConversationEntity a = conversation(false);
    const ConversationEntity b = conversation(true);
    ASSERT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(qHash(a, 17), qHash(b, 17));
    EXPECT_EQ(qHash(*a.lastMessage), qHash(*b.lastMessage));
    // Here the conversations sit in a page's list, so the rule has to carry through every level:
    // page, conversation, message and map.
    EXPECT_EQ(qHash(ConversationsPageEntity{{a}, "next"}), qHash(ConversationsPageEntity{{b}, "next"}));

    // The set relies on qHash and == together: b is recognised as a duplicate of a only if both
    // agree.
    const QSet<ConversationEntity> set{a, b};
    EXPECT_EQ(set.size(), 1);
}

TEST(RecordHash, EveryChangedFieldChangesTextEqualityAndHash) {
    using Change = std::function<void(ConversationEntity&)>;
    // The cases reach from direct fields such as title to a number deep inside a payload. A listed
    // change that equality, text or hash ignored would fail under its name.
    const std::pair<const char*, Change> cases[] = {
        {"title", [](ConversationEntity& c) { c.title = "Renamed"; }},
        {"kind", [](ConversationEntity& c) { c.kind = ConversationKind::channel; }},
        {"muted until", [](ConversationEntity& c) { c.mutedUntil = kStart; }},
        {"local rather than UTC time", [](ConversationEntity& c) { c.mutedUntil = kStart.toLocal(); }},
        {"presence level", [](ConversationEntity& c) { c.presenceLevel = PresenceLevel::idle; }},
        {"absent presence level", [](ConversationEntity& c) { c.presenceLevel.reset(); }},
        {"member status text", [](ConversationEntity& c) { c.membersPreview[0].status->text = "back"; }},
        {"member order",
         [](ConversationEntity& c) {
             ConversationMemberEntity bo;
             bo.ssoId = "u2";
             c.membersPreview.prepend(bo);
         }},
        {"nested payload list element",
         [](ConversationEntity& c) {
             // The nested message is copied out, edited and put back whole, so the edit does not
             // go through the message the conversation already holds. Here y goes from 2 to 3
             // inside the list b.
             MessageEntity last = *c.lastMessage;
             last.payload = JsonObject(Json::parse(R"({"a":1,"b":[1,{"x":1,"y":3}]})"));
             c.lastMessage = last;
         }},
        {"reaction users",
         [](ConversationEntity& c) {
             MessageEntity last = *c.lastMessage;
             // u3 is a new key, so the map grows from two users to three.
             last.reactions[0].users.insert("u3", "Cy");
             c.lastMessage = last;
         }},
        {"quoted message",
         [](ConversationEntity& c) {
             MessageEntity last = *c.lastMessage;
             MessageEntity quoted;
             quoted.id = "m0";
             last.replyTo = quoted;
             c.lastMessage = last;
         }},
        {"support", [](ConversationEntity& c) { c.support = ConversationSupportEntity{}; }},
    };
    const ConversationEntity base = conversation(false);
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        ConversationEntity changed = base;
        change(changed);
        EXPECT_NE(changed, base);
        EXPECT_NE(changed.toString(), base.toString());
        // Unequal records may in principle share a hash, so this holds for the listed values and
        // is no general promise of qHash.
        EXPECT_NE(qHash(changed), qHash(base));
    }
}

TEST(RecordHash, ListOrderCounts) {
    PollEntity a;
    a.options = {{1, "Yes", 0, {}, {}}, {2, "No", 0, {}, {}}};
    PollEntity b = a;
    // The options keep their ids and texts and trade only their places.
    std::swap(b.options[0], b.options[1]);
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_NE(a.toString(), b.toString());

    AttachmentEntity wave;
    wave.waveform = {1, 2};
    AttachmentEntity reversedWave = wave;
    // Plain numbers follow the same rule: a hash that merely summed the elements would see 3 both
    // times.
    reversedWave.waveform = {2, 1};
    EXPECT_NE(qHash(wave), qHash(reversedWave));
}

}  // namespace
