/*
 * Tells whether a poll is closed, sums its votes and computes the poll after a changed vote.
 */
#include "conversation_domain/entities/poll_entity.h"

namespace conversation_domain {

bool PollEntity::isClosed(const common::DateTime& now) const {
    if (closedAt) return true;
    return closesAt && closesAt->isBefore(now);
}

qint64 PollEntity::totalVotes() const {
    qint64 sum = 0;
    for (const PollOptionEntity& option : options) sum += option.votes;
    return sum;
}

PollEntity PollEntity::withMyVotes(const QList<qint64>& newVotes) const {
    PollEntity next = *this;
    for (PollOptionEntity& option : next.options) {
        // An option in both lists gains one and loses one. Moving from option 1 to option 2 turns
        // counts 3 and 1 into 2 and 2, with totalVoters unchanged.
        if (newVotes.contains(option.id)) ++option.votes;
        if (myVotes.contains(option.id)) --option.votes;
    }
    if (!newVotes.isEmpty() && myVotes.isEmpty()) ++next.totalVoters;
    if (newVotes.isEmpty() && !myVotes.isEmpty()) --next.totalVoters;
    next.myVotes = newVotes;
    return next;
}

}  // namespace conversation_domain
