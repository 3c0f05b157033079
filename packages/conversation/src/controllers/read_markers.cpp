/*
 * Keeps how far the user and the other members have read, as message seqs that only rise until
 * they are reset. Reads seen in the background wait in deferredReadSeq until takeDeferred() hands
 * them over. Changes to the members' marks raise membersVersion.
 */
#include "conversation/controllers/read_markers.h"

#include <algorithm>
#include <utility>

namespace conversation {

using conversation_domain::ConversationMemberEntity;
using conversation_domain::MessageEntity;

void ReadMarkers::reset() {
    readSeq = 0;
    deferredReadSeq.reset();
    initialReadSeq.reset();
    seenReplySeqs.clear();
    othersLatestSeq = 0;
}

// Returns the seq to send on, or nothing. With readSeq 10, a background 12 is deferred and a later
// background 11 changes nothing; a foreground 12 sets readSeq and is returned.
std::optional<qint64> ReadMarkers::report(std::optional<qint64> seq, bool foreground) {
    if (!seq || *seq <= readSeq) return std::nullopt;
    if (!foreground) {
        if (*seq > deferredReadSeq.value_or(0)) deferredReadSeq = seq;
        return std::nullopt;
    }
    readSeq = *seq;
    return seq;
}

// Empties the deferred mark but leaves readSeq alone.
std::optional<qint64> ReadMarkers::takeDeferred() { return std::exchange(deferredReadSeq, std::nullopt); }

qint64 ReadMarkers::othersReadSeq(const QList<ConversationMemberEntity>& preview) const {
    qint64 highest = othersLatestSeq;
    for (const auto& member : preview) highest = std::max(highest, member.lastReadSeq);
    return highest;
}

// System events, own messages and messages without a seq do not count.
bool ReadMarkers::noteOthersMessages(const QList<MessageEntity>& list, const QString& mySsoId) {
    bool rose = false;
    for (const MessageEntity& m : list) {
        if (m.systemEvent || m.senderId == mySsoId || !m.seq) continue;
        if (*m.seq > othersLatestSeq) {
            othersLatestSeq = *m.seq;
            rose = true;
        }
    }
    return rose;
}

void ReadMarkers::noteMemberRead(const QString& ssoId, qint64 seq) {
    if (seq <= memberReadSeqs.value(ssoId, -1)) return;
    memberReadSeqs.insert(ssoId, seq);
    membersVersion.set(membersVersion.value() + 1);
}

// Merges by the higher seq, so an older list cannot lower a mark. Only an empty list clears them.
void ReadMarkers::setMembers(const QList<ConversationMemberEntity>& members) {
    if (members.isEmpty()) memberReadSeqs.clear();
    for (const ConversationMemberEntity& member : members)
        if (member.lastReadSeq > memberReadSeqs.value(member.ssoId, -1))
            memberReadSeqs.insert(member.ssoId, member.lastReadSeq);
    membersVersion.set(membersVersion.value() + 1);
}

}  // namespace conversation
