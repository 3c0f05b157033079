/*
 * Tests the call enums and records without a repository or a network. Tables of cases drive the
 * enum lookups and the titles of ringing calls, with a trace that names the failing row. The
 * record test compares whole text forms and then checks that equality and hashes react to the same
 * changes.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"

using namespace call_domain;

TEST(CallEnums, LookupsMatchTheWireTextExactlyAndNothingElse) {
    // Each row gives the expected answer of all three lookups for one text, so a text shared by
    // two enums is checked in both: "declined" is a status and a participant state but no mode.
    // "Active" and " ring" fail on case and on a leading space, and a null QString gives none just
    // as an absent text does.
    const struct {
        std::optional<QString> text;
        std::optional<CallStatus> status;
        std::optional<CallMode> mode;
        std::optional<CallParticipantState> state;
    } cases[] = {
        {QStringLiteral("ringing"), CallStatus::ringing, std::nullopt, CallParticipantState::ringing},
        {QStringLiteral("active"), CallStatus::active, std::nullopt, std::nullopt},
        {QStringLiteral("ended"), CallStatus::ended, std::nullopt, std::nullopt},
        {QStringLiteral("missed"), CallStatus::missed, std::nullopt, CallParticipantState::missed},
        {QStringLiteral("declined"), CallStatus::declined, std::nullopt, CallParticipantState::declined},
        {QStringLiteral("ring"), std::nullopt, CallMode::ring, std::nullopt},
        {QStringLiteral("huddle"), std::nullopt, CallMode::huddle, std::nullopt},
        {QStringLiteral("busy"), std::nullopt, std::nullopt, CallParticipantState::busy},
        {QStringLiteral("joined"), std::nullopt, std::nullopt, CallParticipantState::joined},
        {QStringLiteral("left"), std::nullopt, std::nullopt, CallParticipantState::left},
        {QStringLiteral("Active"), std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral(" ring"), std::nullopt, std::nullopt, std::nullopt},
        {QString(), std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("null").toStdString());
        EXPECT_EQ(callStatusFromValue(c.text), c.status);
        EXPECT_EQ(callModeFromValue(c.text), c.mode);
        EXPECT_EQ(callParticipantStateFromValue(c.text), c.state);
        // The way back is checked only where a lookup should succeed; those rows all have a text,
        // so dereferencing it is valid.
        if (c.status) EXPECT_EQ(wireValue(*c.status), *c.text);
        if (c.mode) EXPECT_EQ(wireValue(*c.mode), *c.text);
        if (c.state) EXPECT_EQ(wireValue(*c.state), *c.text);
    }
    EXPECT_EQ(toString(CallStatus::ringing), "CallStatus.ringing");
    EXPECT_EQ(toString(CallMode::huddle), "CallMode.huddle");
    EXPECT_EQ(toString(CallParticipantState::left), "CallParticipantState.left");
}

TEST(CallEntities, TextFormsListEveryFieldInOrderAndHashesFollowEquality) {
    // Fields left unset here show up in the expected text as well: optionals as null, the flag as
    // false and the counts as 0.
    CallEntity call;
    call.id = "c1";
    call.conversationId = "conv";
    call.status = CallStatus::active;
    // The empty last and display names must still be listed, as "lastName: , displayName: ". The
    // joining time, hour 10 in UTC, reads 2026-03-01T10:00:00.000Z.
    call.participants = {{CallUserEntity{"sso-1", "Ann", "", "", std::nullopt}, CallParticipantState::joined,
                          common::DateTime::utc(2026, 3, 1, 10), std::nullopt}};
    EXPECT_EQ(call.toString(),
              "CallEntity(id: c1, conversationId: conv, mode: null, status: CallStatus.active, startedBy: null, "
              "startedWithVideo: false, participantCount: 0, createdAt: null, answeredAt: null, endedAt: null, "
              "participants: [CallParticipantEntity(user: CallUserEntity(ssoId: sso-1, firstName: Ann, lastName: , "
              "displayName: , photoUrl: null), state: CallParticipantState.joined, joinedAt: "
              "2026-03-01T10:00:00.000Z, leftAt: null)], meetingId: null, myState: null, mySeconds: 0)");
    const CallsPageEntity page{{call}, QStringLiteral("n")};
    // Reusing call.toString() limits this check to what the page adds around its calls.
    EXPECT_EQ(page.toString(), "CallsPageEntity(calls: [" + call.toString() + "], nextCursor: n)");

    // Each change of one field makes another record with (here) another hash.
    QList<CallEntity> variants(7, call);
    // Variant 0 stays equal to the call, and variants 1 to 6 differ from it in one place each.
    // Writing to one list element detaches its shared data, so the other variants keep their
    // values.
    variants[1].mode = CallMode::ring;
    variants[2].participants[0].state = CallParticipantState::left;
    // The instant is the same, but its local form has to count as a different value.
    variants[3].participants[0].joinedAt = common::DateTime::utc(2026, 3, 1, 10).toLocal();
    // A user with empty fields is not the same as no user.
    variants[4].startedBy = CallUserEntity{};
    variants[5].mySeconds = 1;
    // The same participant twice makes a different list; participantCount is a field of its own
    // and stays 0.
    variants[6].participants.append(call.participants[0]);
    QSet<size_t> hashes;
    for (int i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        // Only index 0 may compare equal.
        EXPECT_EQ(variants[i] == call, i == 0);
        hashes.insert(qHash(variants[i]));
    }
    // Seven variants must leave seven hashes in the set. Hashing in general allows unequal records
    // to collide, so this holds for these values and is no rule for all records.
    EXPECT_EQ(hashes.size(), variants.size());
    CallEntity copy = call;
    // Equal records must agree with the default seed and with any other one, here 7.
    EXPECT_EQ(qHash(copy), qHash(call));
    EXPECT_EQ(qHash(copy, 7), qHash(call, 7));

    const MeetingLobbyEntity lobby{"m", "c", {{"g", "Guest", std::nullopt}}};
    EXPECT_EQ(lobby.toString(),
              "MeetingLobbyEntity(meetingId: m, callId: c, waiting: [LobbyGuestEntity(id: g, name: Guest, knockedAt: "
              "null)])");
    EXPECT_EQ(qHash(lobby), qHash(MeetingLobbyEntity(lobby)));
    // Dropping the only guest must change the hash, so the waiting list takes part in it.
    EXPECT_NE(qHash(lobby), qHash(MeetingLobbyEntity{"m", "c", {}}));
}

TEST(CallEntities, RingingCallsAreTitledByConversationOrCaller) {
    const CallUserEntity lee{"sso-2", "Lee", "Moran", "", std::nullopt};
    // The rows cover both reasons to use the caller's name, a direct conversation and a missing
    // conversation name. The last one shows that a direct call without a caller has an empty title
    // even though its conversation is named "Lee".
    const struct {
        const char* name;
        std::optional<QString> kind;
        QString conversationName;
        std::optional<CallUserEntity> caller;
        QString title;
        bool direct;
    } cases[] = {
        {"a group with a name", QStringLiteral("group"), "Design", lee, "Design", false},
        {"a direct conversation with a name", QStringLiteral("dm"), "Lee", lee, "Lee Moran", true},
        {"a group without a name", QStringLiteral("group"), "", lee, "Lee Moran", false},
        {"no kind", std::nullopt, "Design", lee, "Design", false},
        {"neither name nor caller", QStringLiteral("group"), "", std::nullopt, "", false},
        {"a direct conversation without a caller", QStringLiteral("dm"), "Lee", std::nullopt, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are given by position, so they must follow the member order: call,
        // conversation id, kind, conversation name, caller.
        const CallRingingEntity ringing{CallEntity{.id = "c1"}, "conv", c.kind, c.conversationName, c.caller};
        EXPECT_EQ(ringing.title(), c.title);
        EXPECT_EQ(ringing.isDirect(), c.direct);
    }
}

TEST(CallEntities, TheLiveKitRecordNeverShowsItsTokenOrKey) {
    // All three fields are filled, and the exact comparison below fails as soon as the token, the
    // key or another field appears in the text.
    const CallLiveKitEntity liveKit{"wss://rooms.test", "lk-token-123", "key-456"};
    EXPECT_EQ(liveKit.toString(), "CallLiveKitEntity(url: wss://rooms.test)");
}
