#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QMap>
#include <QString>

#include "common/date_time.h"
#include "conversation_domain/entities/conversation_entity.h"

namespace conversation {

// The texts and colours of the messages page's header and composer that
// both layouts share, as plain rules over the open conversation.
struct MessagesPageTexts {
    // A line and the presence level that colours it; both may be missing.
    struct Line {
        std::optional<QString> text;
        std::optional<conversation_domain::PresenceLevel> level;

        bool operator==(const Line&) const = default;
    };

    // The presence line: followers of a channel, members of a group, and
    // for a dm whether the other member is in a call, online, away, when
    // they were last seen, or offline.
    static Line presenceSubtitle(const std::optional<conversation_domain::ConversationEntity>& conversation,
                                 const std::function<QString(const QDateTime&)>& formatTime = {});
    // A dm whose other member is in a call.
    static bool isInCall(const std::optional<conversation_domain::ConversationEntity>& conversation);
    // A dm's other member's custom status while it is in force.
    static std::optional<QString> statusOf(const std::optional<conversation_domain::ConversationEntity>& conversation,
                                           const common::DateTime& now = common::DateTime::now());
    // The status and the presence line joined by " · ".
    static Line subtitle(const std::optional<conversation_domain::ConversationEntity>& conversation,
                         const common::DateTime& now = common::DateTime::now());

    // The composer's hint outside agent chats.
    static QString hint(bool threadMode, const QString& title,
                        std::optional<conversation_domain::ConversationKind> kind);
    // "user_typing" with the one name, "users_typing" with the count.
    static std::optional<QString> typingText(const QMap<QString, QString>& typingUsers);
    // Meetings can be scheduled from a loaded group that is neither a
    // support nor a meeting conversation, once the new-meeting hook exists.
    static bool canScheduleMeeting(const std::optional<conversation_domain::ConversationEntity>& conversation,
                                   bool meetingsAvailable);
    // The agent header's title and subtitle.
    static std::pair<QString, QString> agentTitles(const QString& agentName, bool agentRunning,
                                                   const std::optional<QString>& chatTitle);

    // Up to two initials of a name's first two words.
    static QString desktopInitials(const QString& name);

    // Subtitle colours: the desktop header's and the phone header's.
    static QColor desktopSubtitleColor(bool inCall, std::optional<conversation_domain::PresenceLevel> level);
    static QColor phoneSubtitleColor(bool inCall, std::optional<conversation_domain::PresenceLevel> level);
};

}  // namespace conversation
