/*
 * Checks the wording and colour rules of the messages page against conversations built by hand,
 * with no page, controller or service involved. The PageTexts fixture fixes the locale before a
 * test body runs, because the expected strings are English literals. Its dm() helper builds a
 * direct chat whose online state can be unset, false or true both on the conversation and on its
 * one preview member, and the presence and call tests depend on which of the two wins. The longer
 * rule sets are tables run in a loop, the others direct calls with literal expectations.
 */
#include <gtest/gtest.h>

#include "conversation_screens/pages/messages/messages_page_texts.h"
#include "shared/framework/translations.h"

using conversation::MessagesPageTexts;
using conversation_domain::ConversationEntity;
using conversation_domain::ConversationKind;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::MemberStatusEntity;
using conversation_domain::PresenceLevel;

namespace {

struct PageTexts : ::testing::Test {
    // The translations object is shared by the whole process, so a locale left by an earlier test
    // would change the texts compared here.
    void SetUp() override { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); }

    // Takes optionals because "not known" and "offline" give different results. The preview holds
    // exactly one member, which tests later reach as membersPreview[0].
    static ConversationEntity dm(std::optional<bool> online, std::optional<bool> memberOnline) {
        ConversationEntity c;
        c.id = QStringLiteral("d1");
        c.kind = ConversationKind::dm;
        c.title = QStringLiteral("Bo Bell");
        c.isOnline = online;
        ConversationMemberEntity other;
        other.ssoId = QStringLiteral("bo");
        other.isOnline = memberOnline;
        c.membersPreview = {other};
        return c;
    }
};

TEST_F(PageTexts, presenceSubtitleRules) {
    // A fixed UTC moment. Its value never reaches the expected text, because the formatter below
    // ignores its argument, so the machine's time zone does not matter.
    const common::DateTime seen = common::DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC));
    auto format = [](const QDateTime&) { return QStringLiteral("1 Mar, 09:30"); };
    struct Case {
        const char* name;
        std::function<ConversationEntity()> make;
        MessagesPageTexts::Line line;
    };
    // The second part of a line is the presence level. Channels and groups leave it unset and show
    // a count instead, "followers" for a channel and "members" for a group.
    const QList<Case> cases{
        {"channel",
         [] {
             ConversationEntity c;
             c.kind = ConversationKind::channel;
             c.memberCount = 12;
             return c;
         },
         {QStringLiteral("12 followers"), {}}},
        {"group",
         [] {
             ConversationEntity c;
             c.kind = ConversationKind::group;
             c.memberCount = 4;
             return c;
         },
         {QStringLiteral("4 members"), {}}},
        {"dm in a call, online states unset",
         [] {
             // Unset online states do not block the call text; just an explicit false does, as the
             // next case shows.
             auto c = dm({}, {});
             c.isInCall = true;
             return c;
         },
         {QStringLiteral("In a call"), PresenceLevel::active}},
        {"dm in a call but the member is offline",
         [] {
             // The member's false decides here because the conversation's own state is unset, and
             // it beats isInCall.
             auto c = dm({}, false);
             c.isInCall = true;
             return c;
         },
         {QStringLiteral("Offline"), PresenceLevel::offline}},
        {"dm online through its member",
         [] { return dm({}, true); },
         {QStringLiteral("Online"), PresenceLevel::active}},
        {"dm away",
         [] {
             // The idle level outranks isOnline = false: the result is "Away", not "Offline".
             auto c = dm(false, {});
             c.presenceLevel = PresenceLevel::idle;
             return c;
         },
         {QStringLiteral("Away"), PresenceLevel::idle}},
        {"dm last seen",
         [seen] {
             auto c = dm(false, {});
             c.lastSeenAt = seen;
             return c;
         },
         {QStringLiteral("Last seen 1 Mar, 09:30"), PresenceLevel::offline}},
        {"dm last seen of the member",
         [seen] {
             // The conversation has no lastSeenAt of its own, so the member's is used.
             auto c = dm({}, false);
             c.membersPreview[0].lastSeenAt = seen;
             return c;
         },
         {QStringLiteral("Last seen 1 Mar, 09:30"), PresenceLevel::offline}},
        {"dm offline", [] { return dm(false, {}); }, {QStringLiteral("Offline"), PresenceLevel::offline}},
        {"dm unknown", [] { return dm({}, {}); }, {}},
        {"external",
         [] {
             ConversationEntity c;
             c.kind = ConversationKind::external;
             return c;
         },
         {}},
    };
    // The case name is printed on failure, since the line of the assertion is the same for the
    // whole table.
    for (const Case& c : cases) EXPECT_EQ(MessagesPageTexts::presenceSubtitle(c.make(), format), c.line) << c.name;
    // No conversation at all gives an empty line, and the formatter may be omitted.
    EXPECT_EQ(MessagesPageTexts::presenceSubtitle(std::nullopt), MessagesPageTexts::Line{});
}

TEST_F(PageTexts, inCallNeedsAnOnlineDm) {
    struct Case {
        std::optional<bool> online, memberOnline, inCall;
        bool expected;
    };
    // The conversation's own state wins when it is set: {true, false, true} is in a call although
    // the member is offline, and {false, true, true} is not although the member is online. The
    // member counts when the conversation's state is unset, and an unset isInCall counts as no
    // call.
    const QList<Case> cases{{{}, {}, true, true},       {{}, false, true, false},   {true, false, true, true},
                            {false, true, true, false}, {true, true, false, false}, {{}, true, {}, false}};
    for (const Case& c : cases) {
        auto conversation = dm(c.online, c.memberOnline);
        conversation.isInCall = c.inCall;
        EXPECT_EQ(MessagesPageTexts::isInCall(conversation), c.expected);
    }
    // The call flag alone is not enough: a group with it set is still not reported as in a call.
    ConversationEntity group;
    group.kind = ConversationKind::group;
    group.isInCall = true;
    EXPECT_FALSE(MessagesPageTexts::isInCall(group));
}

TEST_F(PageTexts, theStatusJoinsThePresenceLine) {
    const common::DateTime now = common::DateTime::now();
    auto c = dm(true, {});
    MemberStatusEntity status;
    status.emoji = QStringLiteral("🌴");
    status.text = QStringLiteral("On leave");
    c.membersPreview[0].status = status;
    EXPECT_EQ(MessagesPageTexts::statusOf(c, now), QStringLiteral("🌴 On leave"));
    // Status first, then " · ", then the presence text; the level still comes from the presence.
    EXPECT_EQ(MessagesPageTexts::subtitle(c, now),
              (MessagesPageTexts::Line{QStringLiteral("🌴 On leave · Online"), PresenceLevel::active}));
    // With presence unknown the status stands alone, with no trailing separator and no level.
    auto unknown = dm({}, {});
    unknown.membersPreview[0].status = status;
    EXPECT_EQ(MessagesPageTexts::subtitle(unknown, now), (MessagesPageTexts::Line{QStringLiteral("🌴 On leave"), {}}));
    // This group has no preview members either, so statusOf must not rely on there being a first
    // one.
    ConversationEntity group;
    group.kind = ConversationKind::group;
    EXPECT_EQ(MessagesPageTexts::statusOf(group, now), std::nullopt);
}

TEST_F(PageTexts, hintsTypingAndAgentTitles) {
    // A direct chat is addressed by the first word of its title, a group by the full title.
    EXPECT_EQ(MessagesPageTexts::hint(false, QStringLiteral("Ana Maria Popa"), ConversationKind::dm),
              QStringLiteral("Message Ana"));
    EXPECT_EQ(MessagesPageTexts::hint(false, QStringLiteral("Ana Maria Popa"), ConversationKind::group),
              QStringLiteral("Message Ana Maria Popa"));
    EXPECT_EQ(MessagesPageTexts::hint(false, QString(), std::nullopt), QStringLiteral("Type a message"));
    // The first argument selects the reply hint, and the title "Team" is then left out.
    EXPECT_EQ(MessagesPageTexts::hint(true, QStringLiteral("Team"), ConversationKind::channel),
              QStringLiteral("Reply"));

    EXPECT_EQ(MessagesPageTexts::typingText({}), std::nullopt);
    // One person typing is named; from two on the text gives a count, so no list of names has to
    // fit.
    EXPECT_EQ(MessagesPageTexts::typingText({{"bo", "Bo"}}), QStringLiteral("Bo is typing…"));
    EXPECT_EQ(MessagesPageTexts::typingText({{"bo", "Bo"}, {"cy", "Cy"}}), QStringLiteral("2 people are typing…"));

    using Titles = std::pair<QString, QString>;
    // The agent's name stays first in the pair. The second text is the chat's title, "New chat"
    // when there is none, and "Thinking…" in place of the title while the flag is true.
    EXPECT_EQ(MessagesPageTexts::agentTitles(QStringLiteral("Iris"), false, std::nullopt),
              Titles(QStringLiteral("Iris"), QStringLiteral("New chat")));
    EXPECT_EQ(MessagesPageTexts::agentTitles(QStringLiteral("Iris"), false, QStringLiteral("Trip plan")),
              Titles(QStringLiteral("Iris"), QStringLiteral("Trip plan")));
    EXPECT_EQ(MessagesPageTexts::agentTitles(QStringLiteral("Iris"), true, QStringLiteral("Trip plan")),
              Titles(QStringLiteral("Iris"), QStringLiteral("Thinking…")));
}

TEST_F(PageTexts, meetingsAreScheduledFromPlainGroupsOnly) {
    ConversationEntity group;
    group.kind = ConversationKind::group;
    EXPECT_TRUE(MessagesPageTexts::canScheduleMeeting(group, true));
    EXPECT_FALSE(MessagesPageTexts::canScheduleMeeting(group, false));
    EXPECT_FALSE(MessagesPageTexts::canScheduleMeeting(std::nullopt, true));
    // Each variant copies the accepted group and changes one property, so a refusal can be put
    // down to that property.
    auto meeting = group;
    meeting.isMeeting = true;
    EXPECT_FALSE(MessagesPageTexts::canScheduleMeeting(meeting, true));
    auto support = group;
    // An empty support entity is enough to refuse: its presence counts, not its content.
    support.support = conversation_domain::ConversationSupportEntity{};
    EXPECT_FALSE(MessagesPageTexts::canScheduleMeeting(support, true));
    auto channel = group;
    channel.kind = ConversationKind::channel;
    EXPECT_FALSE(MessagesPageTexts::canScheduleMeeting(channel, true));
}

TEST_F(PageTexts, desktopInitials) {
    // Initials come from the first two words, upper-cased. In "  ana   maria popa  " the extra
    // spaces make no empty words, so the result is A and M, and "popa" is dropped.
    const QList<std::pair<QString, QString>> cases{
        {"ana maria popa", "AM"}, {"  ana   maria popa  ", "AM"}, {"Design", "D"}, {"", ""}};
    for (const auto& [name, initials] : cases) EXPECT_EQ(MessagesPageTexts::desktopInitials(name), initials);
}

TEST_F(PageTexts, subtitleColours) {
    // A true first argument overrides the presence colour, here that of idle. The two layouts have
    // their own palettes: active is 0x0F7B5F on the desktop and 0x0F766E on the phone.
    EXPECT_EQ(MessagesPageTexts::desktopSubtitleColor(true, PresenceLevel::idle), QColor(0xEF4444));
    EXPECT_EQ(MessagesPageTexts::desktopSubtitleColor(false, PresenceLevel::active), QColor(0x0F7B5F));
    EXPECT_EQ(MessagesPageTexts::phoneSubtitleColor(false, PresenceLevel::active), QColor(0x0F766E));
    EXPECT_EQ(MessagesPageTexts::phoneSubtitleColor(false, PresenceLevel::idle), QColor(0xB26A00));
    EXPECT_EQ(MessagesPageTexts::phoneSubtitleColor(false, std::nullopt), QColor(0x8A95A4));
    EXPECT_EQ(MessagesPageTexts::desktopSubtitleColor(false, PresenceLevel::offline), QColor(0x5B6470));
}

}  // namespace
