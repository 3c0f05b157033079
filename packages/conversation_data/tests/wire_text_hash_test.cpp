/*
 * Checks the text form, equality and hash of the wire records. One table compares toString output
 * with the full expected text; a second holds three readings for each record, two that must be
 * equal with equal hashes and one that must differ in both. Small function templates parse the
 * literals, so each table row only names a record type and its JSON. The literals are valid input
 * for their records, since fromJson throws on wrong types.
 */
#include <functional>

#include <gtest/gtest.h>

#include "conversation_data/models/attachment_api_dto.h"
#include "conversation_data/models/conversation_api_dto.h"
#include "conversation_data/models/meeting_api_dto.h"
#include "conversation_data/models/member_api_dto.h"
#include "conversation_data/models/message_api_dto.h"
#include "conversation_data/models/shared_item_api_dto.h"
#include "fixture.h"

using namespace conversation_data;
using common::Json;

namespace {

// The record type cannot be deduced from the arguments and must be named at the call. Any type
// with a static fromJson and a toString fits.
template <class T>
QString textOf(const char* json) {
    return T::fromJson(Json::parse(json)).toString();
}

// Absent fields appear as null, nested records in their own full form, lists in square brackets
// and maps in braces. The text shows the record as read, not the raw JSON: a size of 12.7 appears
// as 12, and photoUrl comes from the url inside photo. Renaming, adding or moving a field changes
// this text, so the expected strings must follow.
TEST(WireRecordForms, TextNamesTheRecordAndEveryFieldInOrder) {
    const std::pair<QString, const char*> cases[] = {
        {textOf<AttachmentLinkApiDto>(R"({"url":"https://f.test/a"})"),
         "AttachmentLinkApiDto(url: https://f.test/a, expiresAt: null)"},
        {textOf<CreateAttachmentApiDto>(R"({"attachment_id":"a1","upload_url":"https://u.test","expires_in":900})"),
         "CreateAttachmentApiDto(attachmentId: a1, uploadUrl: https://u.test, objectKey: null, expiresIn: 900)"},
        {textOf<AttachmentApiDto>(
             R"({"id":"a2","filename":"v.ogg","link":{"url":"https://f.test/v","expires_at":"2025-03-01T16:00:00Z"},)"
             R"("size":12.7,"duration_ms":2500,"waveform":[3,9]})"),
         "AttachmentApiDto(id: a2, filename: v.ogg, url: null, link: AttachmentLinkApiDto(url: https://f.test/v, "
         "expiresAt: 2025-03-01T16:00:00Z), contentType: null, size: 12, status: null, createdAt: null, kind: null, "
         "thumbnail: null, width: null, height: null, durationMs: 2500, waveform: [3, 9])"},
        {textOf<MessageSenderApiDto>(R"({"sso_id":"u1","display_name":"Ana","photo":{"url":"https://i.test/a"}})"),
         "MessageSenderApiDto(ssoId: u1, email: null, firstName: null, lastName: null, displayName: Ana, "
         "isActive: null, photoUrl: https://i.test/a)"},
        {textOf<MeetingOccurrenceApiDto>(R"({"starts_at":"2025-03-03T09:00:00Z"})"),
         "MeetingOccurrenceApiDto(startsAt: 2025-03-03T09:00:00Z, endsAt: null)"},
        {textOf<UnreadSummaryApiDto>(R"({"total_unread":4,"by_kind":{"dm":{"total_unread":3}}})"),
         "UnreadSummaryApiDto(unreadConversations: null, totalUnread: 4, totalUnreadMentions: null, "
         "byKind: {dm: UnreadCountsApiDto(unreadConversations: null, totalUnread: 3, totalUnreadMentions: null)}, "
         "meetings: null)"},
        {textOf<SharedItemsPageApiDto>(R"({"results":[{"message_id":"m1","seq":4}],"next_cursor":""})"),
         "SharedItemsPageApiDto(results: [SharedItemApiDto(messageId: m1, seq: 4, sender: null, createdAt: null, "
         "attachment: null, url: null)], nextCursor: )"},
        {textOf<MessageApiDto>(
             R"({"id":"m1","seq":3,"kind":"agent","payload":{"run_id":"r1","steps":[1,2]},"pinned":true,)"
             R"("mentioned_users":{"u2":{"sso_id":"u2"}},"thread":{"reply_count":1}})"),
         "MessageApiDto(id: m1, conversationId: null, seq: 3, sender: null, kind: agent, body: null, subject: null, "
         "systemEvent: null, attachments: null, clientMsgId: null, createdAt: null, deletedAt: null, editedAt: null, "
         "mentionedUsers: {u2: MessageSenderApiDto(ssoId: u2, email: null, firstName: null, lastName: null, "
         "displayName: null, isActive: null, photoUrl: null)}, mentionsAll: null, threadSeq: null, "
         "thread: MessageThreadApiDto(replyCount: 1, lastReplySeq: null, latestReplies: null), replyTo: null, "
         "reactions: null, payload: {run_id: r1, steps: [1, 2]}, forwarded: null, meetingNotes: null, meeting: null, "
         "pinned: true, poll: null)"},
    };
    // Both sides are compared as std::string, a type that GoogleTest prints readably when they
    // differ.
    for (const auto& [text, expected] : cases) EXPECT_EQ(text.toStdString(), expected);

    const QString conversation = ConversationApiDto::fromJson(loadFixture("conversation_full.json")).toString();
    EXPECT_TRUE(conversation.startsWith(QStringLiteral("ConversationApiDto(id: ")));
    // The large fixtures are checked by fragments only. The commas on both sides of this one place
    // the line record between two other fields, so it cannot match at either end of the text.
    EXPECT_TRUE(
        conversation.contains(QStringLiteral(", line: SupportLineRefApiDto(id: line-3, key: null, name: null), ")));
    EXPECT_TRUE(MessagesPageApiDto::fromJson(Json{{"results", Json::array({loadFixture("message_full.json")})}})
                    .toString()
                    .startsWith(QStringLiteral("MessagesPageApiDto(results: [MessageApiDto(id: m-100, ")));
}

// Two readings of each record: `same` differs only where the order must not
// count (keys of maps and kept objects), `other` in one nested list element.
struct HashCase {
    // Labels the failure output through SCOPED_TRACE, which is how the two message cases are told
    // apart.
    const char* record;
    // std::function hides the concrete record type, so cases for different records fit into one
    // array. Both functions take raw JSON and parse it themselves.
    std::function<bool(const Json&, const Json&)> equal;
    std::function<size_t(const Json&)> hash;
    Json first;
    Json same;
    Json other;
};

// Builds the case for one record type T, which survives only inside the two lambdas.
template <class T>
HashCase hashCase(const char* record, const char* first, const char* same, const char* other) {
    // Neither lambda captures anything, so a case holds no reference to the arguments here. The
    // seed is fixed at 0 because hashes are comparable only when made with the same seed.
    return {record,
            [](const Json& a, const Json& b) { return T::fromJson(a) == T::fromJson(b); },
            [](const Json& j) { return qHash(T::fromJson(j), 0); },
            Json::parse(first),
            Json::parse(same),
            Json::parse(other)};
}

TEST(WireRecordForms, HashAgreesWithEquality) {
    // The orders that count are those of lists. Swapping users u1 and u2 inside a reaction, or the
    // waveform 1, 2 into 2, 1, must give an unequal record, while swapping the keys dm and group
    // must not.
    const HashCase cases[] = {
        hashCase<MessageApiDto>(
            "message",
            R"({"id":"m","payload":{"a":1,"b":[{"x":1,"y":2}]},"mentioned_users":{"u1":{"sso_id":"u1"},"u2":{}}})",
            R"({"id":"m","mentioned_users":{"u2":{},"u1":{"sso_id":"u1"}},"payload":{"b":[{"y":2,"x":1}],"a":1}})",
            R"({"id":"m","payload":{"a":1,"b":[{"x":1,"y":3}]},"mentioned_users":{"u1":{"sso_id":"u1"},"u2":{}}})"),
        hashCase<MessageApiDto>("message reactions",
                                R"({"id":"m","reactions":[{"emoji":"a","users":[{"sso_id":"u1"},{"sso_id":"u2"}]}]})",
                                R"({"reactions":[{"users":[{"sso_id":"u1"},{"sso_id":"u2"}],"emoji":"a"}],"id":"m"})",
                                R"({"id":"m","reactions":[{"emoji":"a","users":[{"sso_id":"u2"},{"sso_id":"u1"}]}]})"),
        hashCase<ConversationApiDto>(
            "conversation",
            R"({"id":"c","last_message":{"id":"l","system_event":{"a":1,"b":2}},"members_preview":[{"role":"x"}]})",
            R"({"id":"c","last_message":{"id":"l","system_event":{"b":2,"a":1}},"members_preview":[{"role":"x"}]})",
            R"({"id":"c","last_message":{"id":"l","system_event":{"a":1,"b":2}},"members_preview":[{"role":"y"}]})"),
        hashCase<UnreadSummaryApiDto>("unread summary",
                                      R"({"by_kind":{"dm":{"total_unread":1},"group":{"total_unread":2}}})",
                                      R"({"by_kind":{"group":{"total_unread":2},"dm":{"total_unread":1}}})",
                                      R"({"by_kind":{"dm":{"total_unread":1},"group":{"total_unread":3}}})"),
        hashCase<MeetingApiDto>("meeting", R"({"id":"mt","occurrences":[{"starts_at":"a"},{"starts_at":"b"}]})",
                                R"({"occurrences":[{"starts_at":"a"},{"starts_at":"b"}],"id":"mt"})",
                                R"({"id":"mt","occurrences":[{"starts_at":"a"},{"starts_at":"c"}]})"),
        hashCase<SharedItemsPageApiDto>("shared items",
                                        R"({"results":[{"message_id":"m","attachment":{"id":"a","waveform":[1,2]}}]})",
                                        R"({"results":[{"attachment":{"waveform":[1,2],"id":"a"},"message_id":"m"}]})",
                                        R"({"results":[{"message_id":"m","attachment":{"id":"a","waveform":[2,1]}}]})"),
    };
    for (const HashCase& c : cases) {
        SCOPED_TRACE(c.record);
        // Equality is asserted before the hashes are compared, since a hash check says something
        // only if the pair really is equal. A failed ASSERT leaves the whole test, so the later
        // records are not checked in that run.
        ASSERT_TRUE(c.equal(c.first, c.same));
        EXPECT_EQ(c.hash(c.first), c.hash(c.same));
        ASSERT_FALSE(c.equal(c.first, c.other));
        // Unequal values may share a hash in general, so this demands more than a hash has to
        // promise. It catches one that leaves out a nested list or ignores element order, which
        // would give the waveforms 1, 2 and 2, 1 the same result. A changed hash function has to
        // keep these six pairs apart.
        EXPECT_NE(c.hash(c.first), c.hash(c.other));
    }
}

}  // namespace
