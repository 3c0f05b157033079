#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace conversation_domain {

// One answer of a poll. `voterNames` and `voterIds` are read from the same
// voter list by different rules and need not line up.
struct PollOptionEntity {
    qint64 id = 0;
    QString text;
    qint64 votes = 0;
    QList<QString> voterNames;
    QList<QString> voterIds;

    bool operator==(const PollOptionEntity&) const = default;
    QString toString() const;
};

size_t qHash(const PollOptionEntity& record, size_t seed = 0);

struct PollEntity {
    QString question;
    bool anonymous = false;
    bool multiple = false;
    std::optional<common::DateTime> closesAt;
    std::optional<common::DateTime> closedAt;
    qint64 totalVoters = 0;  // distinct users who voted
    QList<qint64> myVotes;   // ids of the options the signed-in user chose
    QList<PollOptionEntity> options;

    // Closed by hand, or its closing time lies strictly before `now`.
    bool isClosed(const common::DateTime& now = common::DateTime::now()) const;
    // The sum of the options' votes: votes, not voters.
    qint64 totalVotes() const;
    // The poll with the signed-in user's vote replaced by `newVotes` (empty
    // withdraws it), applied locally before the server confirms it. The
    // voter lists stay as they are and no count is clamped.
    PollEntity withMyVotes(const QList<qint64>& newVotes) const;

    bool operator==(const PollEntity&) const = default;
    QString toString() const;
};

size_t qHash(const PollEntity& record, size_t seed = 0);

}  // namespace conversation_domain
