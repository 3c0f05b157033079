/*
 * Reads members, their statuses and the unread counters from JSON into records with optional
 * fields, then maps them to domain entities. The mapping supplies defaults for missing values,
 * drops blank statuses and parses the time texts. The unread summary does more: it takes the
 * meeting counts out of the overall total and out of the group kind, so that meetings stand as a
 * separate figure. The fieldsOf templates feed the macros at the end and have to stay in step with
 * fromJson.
 */
#include "conversation_data/models/member_api_dto.h"

#include <algorithm>

#include "conversation_data/models/chat_mapping.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

namespace {
// Each counter lowered by the other's, kept between 0 and where it started.
UnreadCountsEntity without(const UnreadCountsEntity& counts, const UnreadCountsEntity& other) {
    // 5 less 2 gives 3, 2 less 5 stops at 0, and 4 less -3 stays at 4 instead of growing to 7. The
    // upper bound is max(a, 0) because std::clamp needs its low bound to be no higher than its
    // high one, which a negative a would break.
    auto minus = [](qint64 a, qint64 b) { return std::clamp(a - b, qint64(0), std::max(a, qint64(0))); };
    return {minus(counts.unreadConversations, other.unreadConversations), minus(counts.totalUnread, other.totalUnread),
            minus(counts.totalUnreadMentions, other.totalUnreadMentions)};
}
}  // namespace

MemberStatusApiDto MemberStatusApiDto::fromJson(const Json& j) {
    json::expectObject(j, "status");
    return {json::optString(j, "text"), json::optString(j, "emoji"), json::optString(j, "expires_at")};
}

template <class Out>
void fieldsOf(const MemberStatusApiDto& r, Out& out) {
    out.field("text", "text", r.text);
    out.field("emoji", "emoji", r.emoji);
    out.field("expiresAt", "expires_at", r.expiresAt);
}

// A status needs an emoji or a text that is not blank after trimming; one with just an expiry
// gives none. The expiry is passed on and not compared with the current time here.
std::optional<MemberStatusEntity> MemberStatusApiDto::toEntity() const {
    const QString trimmedEmoji = emoji.value_or(QString()).trimmed();
    const QString trimmedText = text.value_or(QString()).trimmed();
    if (trimmedEmoji.isEmpty() && trimmedText.isEmpty()) return std::nullopt;
    // The emoji comes first here while the record lists the text first. Both are strings, so a
    // swap would go unnoticed by the compiler.
    return MemberStatusEntity{trimmedEmoji, trimmedText, parseLocalDateTime(expiresAt)};
}

ConversationMemberUserApiDto ConversationMemberUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "member user");
    // Matched by position: is_active stands before the photo here, while in the meeting user
    // record it stands after it.
    return {
        json::optString(j, "sso_id"),           json::optString(j, "email"),        json::optString(j, "first_name"),
        json::optString(j, "last_name"),        json::optString(j, "display_name"), json::optBool(j, "is_active"),
        photoUrlFromJson(json::at(j, "photo")), json::optBool(j, "is_online"),      json::optString(j, "last_seen_at")};
}

template <class Out>
void fieldsOf(const ConversationMemberUserApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("email", "email", r.email);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("displayName", "display_name", r.displayName);
    out.field("isActive", "is_active", r.isActive);
    out.field("photoUrl", "photo", r.photoUrl);
    out.field("isOnline", "is_online", r.isOnline);
    out.field("lastSeenAt", "last_seen_at", r.lastSeenAt);
}

ConversationMemberApiDto ConversationMemberApiDto::fromJson(const Json& j) {
    json::expectObject(j, "member");
    return {wire::optRecord<ConversationMemberUserApiDto>(j, "user"),
            json::optString(j, "role"),
            json::optString(j, "joined_at"),
            json::optInt(j, "last_read_seq"),
            json::optString(j, "muted_at"),
            wire::optRecord<MemberStatusApiDto>(j, "status")};
}

template <class Out>
void fieldsOf(const ConversationMemberApiDto& r, Out& out) {
    out.field("user", "user", r.user);
    out.field("role", "role", r.role);
    out.field("joinedAt", "joined_at", r.joinedAt);
    out.field("lastReadSeq", "last_read_seq", r.lastReadSeq);
    out.field("mutedAt", "muted_at", r.mutedAt);
    out.field("status", "status", r.status);
}

ConversationMemberEntity ConversationMemberApiDto::toEntity() const {
    // A member without a user record is mapped from an empty one, so the fields below take their
    // fallbacks instead of each needing a check.
    const ConversationMemberUserApiDto u = user.value_or(ConversationMemberUserApiDto{});
    ConversationMemberEntity e;
    e.ssoId = u.ssoId.value_or(QString());
    e.email = u.email.value_or(QString());
    e.firstName = u.firstName.value_or(QString());
    e.lastName = u.lastName.value_or(QString());
    e.displayName = u.displayName.value_or(QString());
    e.isActive = u.isActive.value_or(false);
    // Passed on as an optional, so an unknown presence is not turned into offline, whereas a
    // missing is_active above does become false.
    e.isOnline = u.isOnline;
    e.lastSeenAt = parseLocalDateTime(u.lastSeenAt);
    e.photoUrl = u.photoUrl;
    e.role = role;
    e.joinedAt = parseLocalDateTime(joinedAt);
    e.lastReadSeq = lastReadSeq.value_or(0);
    e.mutedAt = parseLocalDateTime(mutedAt);
    // The status may still come out empty here, when the record exists but its emoji and text are
    // blank.
    if (status) e.status = status->toEntity();
    return e;
}

UnreadCountsApiDto UnreadCountsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "unread counts");
    return {json::optInt(j, "unread_conversations"), json::optInt(j, "total_unread"),
            json::optInt(j, "total_unread_mentions")};
}

template <class Out>
void fieldsOf(const UnreadCountsApiDto& r, Out& out) {
    out.field("unreadConversations", "unread_conversations", r.unreadConversations);
    out.field("totalUnread", "total_unread", r.totalUnread);
    out.field("totalUnreadMentions", "total_unread_mentions", r.totalUnreadMentions);
}

UnreadCountsEntity UnreadCountsApiDto::toEntity() const {
    // A missing counter counts as zero.
    return {unreadConversations.value_or(0), totalUnread.value_or(0), totalUnreadMentions.value_or(0)};
}

UnreadSummaryApiDto UnreadSummaryApiDto::fromJson(const Json& j) {
    json::expectObject(j, "unread summary");
    UnreadSummaryApiDto r;
    r.unreadConversations = json::optInt(j, "unread_conversations");
    r.totalUnread = json::optInt(j, "total_unread");
    r.totalUnreadMentions = json::optInt(j, "total_unread_mentions");
    const Json& byKind = json::at(j, "by_kind");
    // A null by_kind leaves the member unset; another value is handed to KeyedRecords together
    // with the key name.
    if (!byKind.is_null()) r.byKind = KeyedRecords<UnreadCountsApiDto>::fromJson(byKind, "by_kind");
    r.meetings = wire::optRecord<UnreadCountsApiDto>(j, "meetings");
    return r;
}

template <class Out>
void fieldsOf(const UnreadSummaryApiDto& r, Out& out) {
    out.field("unreadConversations", "unread_conversations", r.unreadConversations);
    out.field("totalUnread", "total_unread", r.totalUnread);
    out.field("totalUnreadMentions", "total_unread_mentions", r.totalUnreadMentions);
    out.field("byKind", "by_kind", r.byKind);
    out.field("meetings", "meetings", r.meetings);
}

// The meeting counts are subtracted from the total and from the group kind. With a total of 10, 6
// in groups and 4 in meetings, the result is a total of 6, 2 in groups and 4 in meetings.
UnreadSummaryEntity UnreadSummaryApiDto::toEntity() const {
    UnreadSummaryEntity summary;
    summary.meetings = meetings ? meetings->toEntity() : UnreadCountsEntity{};
    if (byKind) {
        // Keys that conversationKindFromValue does not recognise are skipped, but whatever they
        // add to the top counters stays in the total.
        for (const auto& [key, counts] : byKind->entries())
            if (auto kind = conversationKindFromValue(key)) summary.byKind.insert(*kind, counts.toEntity());
    }
    const UnreadCountsEntity top{unreadConversations.value_or(0), totalUnread.value_or(0),
                                 totalUnreadMentions.value_or(0)};
    summary.total = without(top, summary.meetings);
    // Looked up after the loop, once the group counts are in place. If the wire sent no group
    // entry, none is created.
    auto group = summary.byKind.find(ConversationKind::group);
    if (group != summary.byKind.end()) *group = without(*group, summary.meetings);
    return summary;
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD(MemberStatusApiDto)
WIRE_RECORD(ConversationMemberUserApiDto)
WIRE_RECORD(ConversationMemberApiDto)
WIRE_RECORD(UnreadCountsApiDto)
WIRE_RECORD(UnreadSummaryApiDto)

}  // namespace conversation_data
