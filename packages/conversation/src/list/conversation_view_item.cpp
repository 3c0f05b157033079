/*
 * Turns a conversation entity into the flat row that the list shows. Both entry points share one
 * filling step and differ in the last message: fromEntity copies it, fillFrom moves it out of the
 * entity. The title is the entity's own if it has one, and otherwise comes from a chain of
 * fallbacks chosen by the kind of conversation. Photo, peer and status depend on the kind too.
 */
#include "conversation/list/conversation_view_item.h"

#include <QRegularExpression>
#include <QStringList>

#include "shared/framework/translations.h"

namespace conversation {

using conversation_domain::ConversationEntity;
using conversation_domain::ConversationKind;
using conversation_domain::ConversationMemberEntity;

namespace {

// A and the initial of B: "Vur S." ; A alone when B is empty.
QString shortName(const QString& first, const QString& last) {
    if (last.isEmpty()) return first;
    return first + QLatin1Char(' ') + last.left(1).toUpper() + QLatin1Char('.');
}

// Groups get short names, since several stand in one title. Elsewhere the full display name is
// used, then first and last name, then the email.
QString memberName(const ConversationMemberEntity& member, bool inGroup) {
    const QString first = member.firstName.trimmed();
    const QString last = member.lastName.trimmed();
    // In a group a first name goes before the display name.
    if (inGroup && !first.isEmpty()) return shortName(first, last);
    if (member.displayName.isEmpty()) {
        // Trimming removes the blank that is left when one of the two names is empty.
        const QString joined = (first + QLatin1Char(' ') + last).trimmed();
        return joined.isEmpty() ? member.email : joined;
    }
    if (inGroup) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList words = member.displayName.trimmed().split(blanks, Qt::SkipEmptyParts);
        // Middle words are skipped: "One Two Three" becomes "One T.". A single word falls through
        // and is returned whole.
        if (words.size() >= 2) return shortName(words.first(), words.last());
    }
    return member.displayName;
}

ConversationType typeOf(const std::optional<ConversationKind>& kind) {
    if (kind == ConversationKind::channel) return ConversationType::channels;
    if (kind == ConversationKind::group) return ConversationType::groups;
    if (kind == ConversationKind::agent) return ConversationType::agents;
    // A dm and a missing kind both end here.
    return ConversationType::chats;
}

}  // namespace

QString ConversationViewItem::_capitalized(const QString& text) {
    if (text.isEmpty()) return text;
    // Most titles start with a capital or a sign: no copy for them.
    const char16_t first = text.front().unicode();
    // Only a small ASCII letter or a character beyond ASCII goes on to the copy below, so "3 days"
    // returns unchanged.
    if (first < 0x80 && !(first >= u'a' && first <= u'z')) return text;
    return text.left(1).toUpper() + text.mid(1);
}

std::optional<QString> ConversationViewItem::_nonEmpty(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    // Blank text counts as missing, so that the fallbacks chained with value_or get their turn.
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<QString> ConversationViewItem::_titleFromMembers(const ConversationEntity& entity) {
    // No value, rather than an empty title, lets the caller's fallback title step in.
    if (entity.membersPreview.isEmpty()) return std::nullopt;
    const bool inGroup = entity.kind == ConversationKind::group;
    QStringList names;
    for (const ConversationMemberEntity& member : entity.membersPreview) names << memberName(member, inGroup);
    return names.join(QStringLiteral(", "));
}

// Everything of the row but the last message, which the callers copy or move.
void ConversationViewItem::_fillWithoutLastMessage(ConversationViewItem& row, const ConversationEntity& entity,
                                                   const std::optional<QString>& fallbackTitle) {
    const std::optional<QString> own = _nonEmpty(entity.title);
    const std::optional<QString> agentName = entity.agent ? _nonEmpty(entity.agent->name) : std::optional<QString>();
    QString title;
    if (own) {
        title = *own;
    } else if (entity.kind == ConversationKind::agent) {
        // The order is agent name, fallback title, translated default.
        title = agentName.value_or(fallbackTitle.value_or(shared::tr(QStringLiteral("ai_agent"))));
    } else if (!entity.support) {
        title = _titleFromMembers(entity).value_or(fallbackTitle.value_or(QString()));
    } else {
        // The provider goes before the line, then the translated word; the fallback title plays no
        // part here.
        title = _nonEmpty(entity.support->providerName)
                    .value_or(_nonEmpty(entity.support->lineName).value_or(shared::tr(QStringLiteral("support"))));
    }
    row.title = _capitalized(title);
    // Depends on the entity's own title alone: a row titled from its members still counts as
    // untitled.
    row.isUntitled = !own.has_value();

    const bool dm = entity.kind == ConversationKind::dm;
    // Points into the entity, so it is good only while the entity lives. It stays null for other
    // kinds and for a dm without a members preview.
    const ConversationMemberEntity* peer =
        dm && !entity.membersPreview.isEmpty() ? &entity.membersPreview.first() : nullptr;

    row.id = entity.id;
    row.memberCount = entity.memberCount;
    row.lastSeq = entity.lastSeq;
    row.createdAt = entity.createdAt;
    row.lastMessageAt = entity.lastMessageAt;
    row.type = typeOf(entity.kind);
    row.kind = entity.kind;
    row.unreadCount = entity.unreadCount;
    row.isMuted = entity.isMuted;
    row.isOnline = entity.isOnline.value_or(false);
    row.presenceLevel = entity.presenceLevel.value_or(conversation_domain::PresenceLevel::offline);
    // Being in a call shows only together with being online: isInCall true with isOnline missing
    // gives false.
    row.inCall = entity.isOnline.value_or(false) && entity.isInCall.value_or(false);
    row.presenceVersion = entity.presenceVersion;
    row.agentId = entity.agentId;
    row.agentName = agentName;
    row.isSupport = entity.support.has_value();
    row.isMeeting = entity.isMeeting;
    if (peer) {
        row.peerSsoId = peer->ssoId;
        row.photoUrl = peer->photoUrl;
        if (peer->status) row.status = peer->activeStatus();
    } else if (entity.kind == ConversationKind::agent) {
        // The agent's own avatar goes before the photo of the conversation.
        row.photoUrl = entity.agent && entity.agent->avatarUrl ? entity.agent->avatarUrl : entity.photoUrl;
    } else if (!dm) {
        row.photoUrl = entity.photoUrl;
    }
}

ConversationViewItem ConversationViewItem::fromEntity(const ConversationEntity& entity,
                                                      const std::optional<QString>& fallbackTitle) {
    ConversationViewItem row;
    _fillWithoutLastMessage(row, entity, fallbackTitle);
    row.lastMessage = entity.lastMessage;
    return row;
}

void ConversationViewItem::fillFrom(ConversationEntity&& entity) {
    // Reads the entity while it is still whole; only then is the last message moved out.
    _fillWithoutLastMessage(*this, entity, std::nullopt);
    lastMessage = std::move(entity.lastMessage);
}

}  // namespace conversation
