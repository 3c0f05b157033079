/*
 * Turns a conversation's state into the short texts and colours shown in its header, composer and
 * typing line. The header line is built in layers: presenceSubtitle picks one presence text and
 * level, statusOf reads the other member's active status, and subtitle joins the two. Being in a
 * call is decided in isInCall, which presenceSubtitle asks before it looks at online state. The
 * colour methods take the resulting level plus a separate call flag. Nothing is kept between
 * calls, so the texts follow whatever conversation and time the caller passes in.
 */
#include "conversation_screens/pages/messages/messages_page_texts.h"

#include <QRegularExpression>

#include "shared/calendar/calendar_dates.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"

namespace conversation {

using conversation_domain::ConversationEntity;
using conversation_domain::ConversationKind;
using conversation_domain::ConversationMemberEntity;
using conversation_domain::PresenceLevel;

namespace {

// Returns a pointer into the conversation's own preview list, so it is valid only while that
// conversation lives unchanged. An empty preview gives null, which callers check.
const ConversationMemberEntity* otherMember(const ConversationEntity& c) {
    return c.membersPreview.isEmpty() ? nullptr : &c.membersPreview.first();
}

}  // namespace

MessagesPageTexts::Line MessagesPageTexts::presenceSubtitle(
    const std::optional<ConversationEntity>& conversation, const std::function<QString(const QDateTime&)>& formatTime) {
    if (!conversation) return {};
    const ConversationEntity& c = *conversation;
    if (c.kind == ConversationKind::channel)
        return {shared::trCount(QStringLiteral("followers_count"), c.memberCount), {}};
    if (c.kind == ConversationKind::group) return {shared::trCount(QStringLiteral("members_count"), c.memberCount), {}};
    if (c.kind != ConversationKind::dm) return {};
    const ConversationMemberEntity* other = otherMember(c);
    // Online state has three values here: yes, no and unknown. The conversation's own flag wins
    // whenever it is set, even to false; the previewed member is asked only when it is unset.
    const std::optional<bool> online = c.isOnline ? c.isOnline : (other ? other->isOnline : std::nullopt);
    if (isInCall(conversation)) return {shared::tr("user_in_call"), PresenceLevel::active};
    if (online == true) return {shared::tr("user_online"), PresenceLevel::active};
    // Reached only when the person is not known to be online, so idle never hides an online text,
    // but it does come before the last-seen time.
    if (c.presenceLevel == PresenceLevel::idle) return {shared::tr("user_away"), PresenceLevel::idle};
    // The time comes from the same source as the online flag: a conversation that carries isOnline
    // also supplies lastSeenAt, and the member's time is then not consulted.
    const std::optional<common::DateTime> seenAt =
        c.isOnline ? c.lastSeenAt : (other ? other->lastSeenAt : std::nullopt);
    if (seenAt) {
        const QDateTime local = seenAt->toQDateTime().toLocalTime();
        const QString time =
            formatTime ? formatTime(local) : shared::calendar::formatDayAndTime(local, QDate::currentDate());
        return {shared::tr("last_online", {time}), PresenceLevel::offline};
    }
    // Only a definite false reads as offline. With the state unknown and no last-seen time, the
    // line stays empty.
    if (online == false) return {shared::tr("user_offline"), PresenceLevel::offline};
    return {};
}

bool MessagesPageTexts::isInCall(const std::optional<ConversationEntity>& conversation) {
    if (!conversation || conversation->kind != ConversationKind::dm) return false;
    const ConversationEntity& c = *conversation;
    // An offline person is never shown in a call, whatever the call flag says. Unknown online
    // state does not block it: with both isOnline values unset, the conversation's isInCall
    // decides, and an unset one counts as false.
    if (!c.isOnline) {
        const ConversationMemberEntity* other = otherMember(c);
        if (other && other->isOnline == false) return false;
    } else if (!*c.isOnline) {
        return false;
    }
    return c.isInCall.value_or(false);
}

std::optional<QString> MessagesPageTexts::statusOf(const std::optional<ConversationEntity>& conversation,
                                                   const common::DateTime& now) {
    if (!conversation || conversation->kind != ConversationKind::dm) return std::nullopt;
    const ConversationMemberEntity* other = otherMember(*conversation);
    if (!other) return std::nullopt;
    const auto status = other->activeStatus(now);
    if (!status) return std::nullopt;
    return status->label();
}

MessagesPageTexts::Line MessagesPageTexts::subtitle(const std::optional<ConversationEntity>& conversation,
                                                    const common::DateTime& now) {
    const Line presence = presenceSubtitle(conversation);
    const std::optional<QString> status = statusOf(conversation, now);
    if (!status) return presence;
    // A status "Lunch" with presence "Online" gives "Lunch · Online"; without a presence text it
    // is just "Lunch". The level is passed on either way, so the colour still follows presence.
    return {presence.text ? *status + QStringLiteral(" · ") + *presence.text : *status, presence.level};
}

QString MessagesPageTexts::hint(bool threadMode, const QString& title, std::optional<ConversationKind> kind) {
    if (threadMode) return shared::tr("reply");
    if (title.isEmpty()) return shared::tr("type_message");
    // A direct chat is addressed by the first word of its title: "Anna Smith" gives "Anna", and a
    // title without a space is used whole. Other kinds keep the full title.
    if (kind == ConversationKind::dm) {
        const qsizetype blank = title.indexOf(u' ');
        return shared::tr("start_message", {blank < 0 ? title : title.left(blank)});
    }
    return shared::tr("start_message", {title});
}

std::optional<QString> MessagesPageTexts::typingText(const QMap<QString, QString>& typingUsers) {
    if (typingUsers.isEmpty()) return std::nullopt;
    if (typingUsers.size() == 1) return shared::tr("user_typing", {typingUsers.first()});
    return shared::tr("users_typing", {QString::number(typingUsers.size())});
}

bool MessagesPageTexts::canScheduleMeeting(const std::optional<ConversationEntity>& conversation,
                                           bool meetingsAvailable) {
    return meetingsAvailable && conversation && conversation->kind == ConversationKind::group &&
           !conversation->support && !conversation->isMeeting;
}

std::pair<QString, QString> MessagesPageTexts::agentTitles(const QString& agentName, bool agentRunning,
                                                           const std::optional<QString>& chatTitle) {
    if (agentRunning) return {agentName, shared::tr("agent_chat_thinking")};
    return {agentName, chatTitle ? *chatTitle : shared::tr("new_chat")};
}

QString MessagesPageTexts::desktopInitials(const QString& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    QString initials;
    // Takes the first character of at most two words: "anna maria smith" gives "AM", "anna" gives
    // "A", and a blank name gives an empty string.
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) initials += words[i].left(1).toUpper();
    return initials;
}

QColor MessagesPageTexts::desktopSubtitleColor(bool inCall, std::optional<PresenceLevel> level) {
    // The call flag must be tested first, because presenceSubtitle reports a call with the active
    // level and the level alone cannot tell the two apart.
    if (inCall) return QColor(0xEF4444);
    if (level == PresenceLevel::active) return QColor(0x0F7B5F);
    if (level == PresenceLevel::idle) return QColor(0xB26A00);
    return QColor(0x5B6470);
}

QColor MessagesPageTexts::phoneSubtitleColor(bool inCall, std::optional<PresenceLevel> level) {
    if (inCall) return QColor(0xEF4444);
    if (level == PresenceLevel::active) return shared::AppColors::secondary.s2;
    if (level == PresenceLevel::idle) return QColor(0xB26A00);
    return QColor(0x8A95A4);
}

}  // namespace conversation
