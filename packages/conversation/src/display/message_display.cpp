/*
 * Produces the texts shown for a message: the full text in the chat, the short preview and its
 * sender, and call durations. displayText goes through the possible sources in a fixed order and
 * takes the first that applies; previewText handles a few kinds itself and leaves the rest to it.
 * System events are worded from the viewpoint of the current user, with names and details read
 * from the event payload as text. Fixed wording comes from translation keys through tr.
 */
#include "conversation/display/message_display.h"

#include <QRegularExpression>

#include "common/json.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/message_text_widget.h"

namespace conversation {

using conversation_domain::AttachmentType;
using conversation_domain::ForwardedMessageEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using conversation_domain::SystemEventEntity;
using conversation_domain::SystemEventType;
using conversation_domain::TextMap;
using shared::tr;

namespace {

// A payload value in text form: none for null or a missing key.
std::optional<QString> textOf(const common::Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return common::toQString(value.get_ref<const std::string&>());
    // Numbers become text too, so the payload values 1 and "1" compare equal for the callers.
    if (value.is_number_integer()) return QString::number(value.get<qint64>());
    if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return common::jsonTextForm(value);
}

}  // namespace

// Sits outside the unnamed namespaces so that other files can call it, while textOf stays private.
std::optional<QString> payloadText(const SystemEventEntity& event, const char* key) {
    return textOf(event.payload.at(key));
}

namespace {

// An empty text counts as missing.
QString nonEmptyOr(const std::optional<QString>& text, const QString& orElse) {
    return text && !text->isEmpty() ? *text : orElse;
}

// A name from the event's own table of users.
std::optional<QString> userName(const SystemEventEntity& event, const QString& ssoId) {
    const common::Json& users = event.payload.at("users");
    if (!users.is_object()) return std::nullopt;
    const auto entry = users.find(ssoId.toStdString());
    if (entry == users.end() || !entry->is_object()) return std::nullopt;
    // A missing or null field reads as an empty string, so the steps below need only test for
    // emptiness.
    auto field = [&](const char* key) {
        const auto it = entry->find(key);
        if (it == entry->end()) return QString();
        return textOf(*it).value_or(QString());
    };
    const QString display = field("display_name").trimmed();
    if (!display.isEmpty()) return display;
    // Trimming removes the joining space when one part is missing: "Ann" without a last name stays
    // "Ann".
    const QString full = (field("first_name") + u' ' + field("last_name")).trimmed();
    if (!full.isEmpty()) return full;
    const QString email = field("email").trimmed();
    if (!email.isEmpty()) return email;
    // No usable name; callers then fall back, for instance to the sender name of the message.
    return std::nullopt;
}

// Words a call by its status and by who started it. The same "missed" reads as no answer for the
// caller and as a missed call for the others.
QString callText(const MessageEntity& message, const SystemEventEntity& event, const QString& me) {
    const std::optional<QString> by = payloadText(event, "by_sso");
    const bool byMe = by && *by == me;
    const bool video = payloadText(event, "video") == QStringLiteral("1");
    // Stays empty when the duration is missing or not a whole number; an ended call is then shown
    // without a length.
    std::optional<qint64> duration;
    if (const auto text = payloadText(event, "duration")) {
        bool ok = false;
        const qint64 seconds = text->toLongLong(&ok);
        if (ok) duration = seconds;
    }
    const QString missed = video ? QStringLiteral("system_video_call_missed") : QStringLiteral("system_call_missed");
    const QString status = payloadText(event, "status").value_or(QString());
    if (status == QLatin1String("ended")) {
        if (!duration) return tr(QStringLiteral("system_call_ended"));
        return tr(video ? QStringLiteral("system_video_call_duration") : QStringLiteral("system_call_duration"),
                  {formatCallDuration(*duration)});
    }
    // The cases for the user's own calls come before the shared one below. Moving that one up
    // would show the caller a missed call in place of "no answer", "busy" or "you cancelled".
    if (status == QLatin1String("missed") && byMe) return tr(QStringLiteral("system_call_no_answer"));
    if (status == QLatin1String("declined")) return tr(QStringLiteral("system_call_declined"));
    if (status == QLatin1String("busy") && byMe) return tr(QStringLiteral("system_call_busy"));
    if (status == QLatin1String("cancelled") && byMe) return tr(QStringLiteral("system_call_you_cancelled"));
    if (status == QLatin1String("missed") || status == QLatin1String("busy") || status == QLatin1String("cancelled"))
        return tr(missed);
    // Reached for a missing status or one not handled above; the call is described as started.
    if (byMe) return tr(QStringLiteral("system_you_started_call"));
    const std::optional<QString> caller = by ? userName(event, *by) : std::nullopt;
    return tr(QStringLiteral("system_call_started"), {caller.value_or(nonEmptyOr(message.senderName, QString()))});
}

QString meetingScheduledText(const MessageEntity& message, const SystemEventEntity& event, const QString& me) {
    // Without by_sso in the payload, the sender of the message counts as the organiser.
    const QString organiser = payloadText(event, "by_sso").value_or(message.senderId);
    if (organiser == me) return tr(QStringLiteral("system_you_scheduled_meeting"));
    return tr(QStringLiteral("system_meeting_scheduled"),
              {userName(event, organiser).value_or(nonEmptyOr(message.senderName, QString()))});
}

QString systemText(const MessageEntity& message, const SystemEventEntity& event) {
    const QString me = currentSsoId();
    const QString actor = payloadText(event, "actor_sso").value_or(message.senderId);
    const std::optional<QString> target = payloadText(event, "target_sso");
    const QString newName = payloadText(event, "new_name").value_or(QString());
    const bool actorIsMe = actor == me;
    const bool targetIsMe = target && *target == me;
    // The name comes from the event's users first, then from the message, and is empty when
    // neither has one.
    const QString actorName = userName(event, actor).value_or(nonEmptyOr(message.senderName, QString()));
    const std::optional<QString> targetName = target ? userName(event, *target) : std::nullopt;
    auto key = [](const char* name, const QStringList& args = {}) { return tr(QString::fromLatin1(name), args); };
    switch (event.type) {
        case SystemEventType::memberJoined:
            return actorIsMe ? key("system_you_joined") : key("system_member_joined", {actorName});
        case SystemEventType::memberLeft:
            return actorIsMe ? key("system_you_left") : key("system_member_left", {actorName});
        case SystemEventType::memberAdded:
            // The first matching case wins, so the user as actor comes before the user as target.
            // targetName is set only if the users table has a name for the target; without one the
            // sentence leaves the target out. Removal below follows the same order.
            if (actorIsMe && targetName) return key("system_you_added_user", {*targetName});
            if (actorIsMe) return key("system_you_added");
            if (targetIsMe) return key("system_member_added_you", {actorName});
            if (targetName) return key("system_member_added_user", {actorName, *targetName});
            return key("system_member_added", {actorName});
        case SystemEventType::memberRemoved:
            if (actorIsMe && targetName) return key("system_you_removed_user", {*targetName});
            if (actorIsMe) return key("system_you_removed");
            if (targetIsMe) return key("system_member_removed_you", {actorName});
            if (targetName) return key("system_member_removed_user", {actorName, *targetName});
            return key("system_member_removed", {actorName});
        case SystemEventType::conversationRenamed:
            return actorIsMe ? key("system_you_renamed", {newName})
                             : key("system_conversation_renamed", {actorName, newName});
        case SystemEventType::conversationPhotoChanged:
            return actorIsMe ? key("system_you_changed_photo") : key("system_conversation_photo_changed", {actorName});
        case SystemEventType::dmConvertedToGroup:
            return actorIsMe ? key("system_you_converted_to_group") : key("system_converted_to_group", {actorName});
        case SystemEventType::call: return callText(message, event, me);
        case SystemEventType::meetingScheduled: return meetingScheduledText(message, event, me);
        // Leaves the switch for the general fallback below.
        case SystemEventType::unknown: break;
    }
    // Text without a '|' is shown as it stands; otherwise a general "updated" sentence takes its
    // place.
    if (!message.text.contains(u'|')) return message.text;
    return actorIsMe ? key("system_you_updated") : key("system_conversation_updated", {actorName});
}

// Replaces mention tokens with names. With u1 known as Ann, "hi <@u1> <@u2>" becomes "hi @Ann
// <@u2>": a token with an unknown id is left as it is.
QString replaceMentions(const QString& text, const TextMap& names) {
    // Static, so the patterns are built once and not for each message.
    static const QRegularExpression all(QStringLiteral("<!all>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression token(QStringLiteral(R"(<@([^>\s]+)>)"));
    QString withAll = text;
    // The plain search first spares most texts the regular expression. The match ignores case, so
    // "<!ALL>" is replaced too.
    if (withAll.contains(QStringLiteral("<!"))) withAll.replace(all, u'@' + tr(QStringLiteral("all_key")));
    if (!withAll.contains(QStringLiteral("<@"))) return withAll;
    QString out;
    qsizetype consumed = 0;
    auto matches = token.globalMatch(withAll);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text between the previous token and this one. Names go into a separate
        // string, so a name that looks like a token is not replaced in turn.
        out += QStringView(withAll).mid(consumed, match.capturedStart() - consumed);
        const QString id = match.captured(1);
        out += names.contains(id) ? u'@' + names.value(id) : match.captured(0);
        consumed = match.capturedEnd();
    }
    // The rest after the last token, or the whole text when there was no match.
    out += QStringView(withAll).mid(consumed);
    return out;
}

}  // namespace

// Returns an empty id when nobody is signed in or the user controller is not found, so callers
// need not handle the exception.
QString currentSsoId() {
    try {
        const auto& user = shared::currentUserProvider().coreUserModel().value();
        return user ? user->ssoId : QString();
    } catch (const shared::ControllerNotFound&) {
        return QString();
    }
}

// Negative values count as 0. Minutes are padded only when hours are shown: 65 gives "1:05" and
// 3725 gives "1:02:05".
QString formatCallDuration(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    const qint64 h = seconds / 3600;
    const qint64 m = seconds % 3600 / 60;
    const qint64 s = seconds % 60;
    if (h < 1) return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

QString textWithMentions(const MessageEntity& message) { return replaceMentions(message.text, message.mentionedUsers); }

// A forwarded message brings its own mention names; those of the message around it are not used.
QString textWithMentions(const ForwardedMessageEntity& forwarded) {
    return replaceMentions(forwarded.text, forwarded.mentionedUsers);
}

QString displayText(const MessageEntity& message) {
    // Comes first, so a deleted message does not show text or attachments it still holds.
    if (message.isDeleted()) return tr(QStringLiteral("message_deleted"));
    if (message.systemEvent) return systemText(message, *message.systemEvent);
    if (!message.text.isEmpty()) return textWithMentions(message);
    if (message.forwarded) {
        // Forwarded text of nothing but spaces is passed over, and the attachment or kind gives
        // the label.
        const QString forwarded = textWithMentions(*message.forwarded).trimmed();
        if (!forwarded.isEmpty()) return forwarded;
    }
    if (!message.attachments.isEmpty()) {
        // Only the first attachment decides the label, even when others of another type follow.
        switch (message.attachments.first().type()) {
            case AttachmentType::document: return tr(QStringLiteral("document"));
            case AttachmentType::voice: return tr(QStringLiteral("voice"));
            case AttachmentType::media: return tr(QStringLiteral("media"));
        }
    }
    if (message.kind == MessageKind::file) return tr(QStringLiteral("document"));
    if (message.kind == MessageKind::approval) return tr(QStringLiteral("agent_chat_waiting_preview"));
    // The text is empty by this point, so the result is an empty string.
    return message.text;
}

// Deleted messages skip the special cases below and get their wording from displayText.
QString previewText(const MessageEntity& message) {
    if (!message.isDeleted() && message.kind == MessageKind::notes) return tr(QStringLiteral("notes"));
    if (!message.isDeleted() && message.kind == MessageKind::poll) {
        // The question falls back to the message text, and if that is blank too, to the translated
        // word for a poll.
        const QString question =
            message.poll && !message.poll->question.isEmpty() ? message.poll->question : message.text;
        const QString trimmed = question.trimmed();
        return QStringLiteral("📊 ") + (trimmed.isEmpty() ? tr(QStringLiteral("poll")) : trimmed);
    }
    // An attachment without text gets one general label here, where displayText would tell
    // documents, voice and media apart. attachmentKind alone is enough, so the label also works
    // when the attachment list is empty.
    if (!message.isDeleted() && !message.systemEvent && (message.attachmentKind || !message.attachments.isEmpty()) &&
        message.text.isEmpty())
        return tr(QStringLiteral("attachment"));
    return shared::MessageTextWidget::plain(displayText(message));
}

// Gives the name to put before a preview: the "you" label for the user's own messages, otherwise
// the first word of the sender name. System events and notes have none, whoever sent them.
std::optional<QString> previewSender(const MessageEntity& message, const QString& mySsoId) {
    if (message.systemEvent || message.kind == MessageKind::notes) return std::nullopt;
    if (message.senderId == mySsoId) return tr(QStringLiteral("you_key"));
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    const QString name = message.senderName.value_or(QString()).trimmed();
    if (name.isEmpty()) return std::nullopt;
    // "Ann Lee" gives "Ann". The name was trimmed above, so the first part is not empty.
    return name.split(space).first();
}

}  // namespace conversation
