#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "conversation_domain/entities/member_entity.h"
#include "conversation_domain/entities/message_entity.h"
#include "shared/framework/rx.h"

namespace conversation {

// How far the reading of one conversation has come: the user's own read
// report (held back while the program is in the background), how far the
// others have read (their latest messages, their read frames, the members'
// read positions) and the replies of each post the user has seen.
class ReadMarkers {
public:
    qint64 readSeq = 0;                     // the user's last reported read
    std::optional<qint64> deferredReadSeq;  // read in the background, reported on return
    std::optional<qint64> initialReadSeq;   // the user's read position when the chat opened
    QHash<qint64, qint64> seenReplySeqs;    // post seq to the last reply seq seen
    qint64 othersLatestSeq = 0;             // the newest message of anyone else
    QHash<QString, qint64> memberReadSeqs;  // SSO id to the member's read seq
    shared::Rx<int> membersVersion{0};      // bumped whenever a member's read seq rises

    // Forgets the conversation (the members' read positions stay until new members are set).
    void reset();
    // The read to report for `seq`: none when it is not newer than the last
    // report, or when the program is in the background (it is kept then and
    // `takeDeferred` gives it back).
    std::optional<qint64> report(std::optional<qint64> seq, bool foreground);
    std::optional<qint64> takeDeferred();
    // How far the others have read: their newest message or the highest
    // read position of the members' preview.
    qint64 othersReadSeq(const QList<conversation_domain::ConversationMemberEntity>& preview) const;
    // Notes the others' messages of `list`; true when the newest of them rose.
    bool noteOthersMessages(const QList<conversation_domain::MessageEntity>& list, const QString& mySsoId);
    // A member's read frame; its position only rises.
    void noteMemberRead(const QString& ssoId, qint64 seq);
    // The members now known: their read positions, kept where already higher.
    void setMembers(const QList<conversation_domain::ConversationMemberEntity>& members);
};

}  // namespace conversation
