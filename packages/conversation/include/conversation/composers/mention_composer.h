#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_domain/entities/text_map.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/composer_text_controller.h"

namespace conversation {

// One entry of the mention list: a member, or (no SSO id) everyone.
struct MentionSuggestion {
    std::optional<QString> ssoId;
    QString name;

    bool operator==(const MentionSuggestion&) const = default;
};

// The composer text with picked mentions turned into their wire tokens
// ("<@ssoId>", "<!all>"), the members it mentions and whether it mentions
// everyone.
struct EncodedMentions {
    QString text;
    conversation_domain::TextMap mentionedUsers;  // SSO id to display name
    bool mentionsAll = false;

    bool operator==(const EncodedMentions&) const = default;
};

// The member suggestions offered while the user types "@" and a name, the
// names picked from them, and their encoding for the wire and back.
class MentionComposer {
public:
    static constexpr int kMaxSuggestions = 5;

    shared::RxList<MentionSuggestion> suggestions;
    QList<MentionSuggestion> memberSuggestions;
    bool allowAll = false;
    std::optional<int> queryStart;
    QMap<QString, std::optional<QString>> picked;  // display name to SSO id; none for everyone

    static const QRegularExpression& _queryPattern();
    static QString _nameOf(const conversation_domain::ConversationMemberEntity& member);

    void setMembers(const QList<conversation_domain::ConversationMemberEntity>& members, bool allowAll,
                    const QString& selfId);
    void onChanged(const shared::ComposerValue& value);
    void pick(const MentionSuggestion& suggestion, shared::ComposerTextController& field);
    // Only a whole picked name is replaced: one followed by a letter or a
    // digit is the start of some other word and stays as typed.
    EncodedMentions encode(const QString& text) const;
    void load(const conversation_domain::MessageEntity& message, shared::ComposerTextController& field);
    void reset();
    void close();

private:
    // The member suggestions' names lower-cased and split into words, in order.
    QList<QStringList> m_words;
};

}  // namespace conversation
