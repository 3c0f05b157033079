#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "conversation_domain/entities/poll_entity.h"
#include "shared/widgets/chat/chat_row.h"
#include "shared/widgets/chat/chat_widget.h"

namespace conversation {

namespace cards {
class PaintedCard;
}

// One poll message in the chat: the question, each option with its votes,
// share and my choice, the voters and, for its author, the close button. It
// holds no state: a vote or a close goes out through the callbacks and the
// card changes when the row brings the new poll.
class PollCardWidget {
public:
    static constexpr qreal maxWidth = 400;

    struct Inputs {
        shared::ChatRow message;
        conversation_domain::PollEntity poll;
        bool canClose = false;
        std::function<void(const QList<qint64>& optionIds)> onVote;
        std::function<void()> onClose;
        // Moves a drawn value to its new target over a time (the holder's
        // ChatCardStates::animated for this row); without it values stand at once.
        std::function<qreal(const QString& key, qreal target, int durationMs)> animate;
    };

    static constexpr int fillMs = 250;
    static constexpr int markMs = 150;

    explicit PollCardWidget(Inputs inputs) : m_inputs(std::move(inputs)) {}

    // The poll of a custom row ("poll"); none for a missing or foreign value.
    static std::optional<conversation_domain::PollEntity> pollOf(const shared::ChatRow& row);
    // A share in whole per cent, halves away from zero; 0 when nobody voted.
    static int percent(qint64 votes, qint64 totalVotes);
    // My new choice after a tap on `optionId`; none when the poll is closed.
    static std::optional<QList<qint64>> choiceAfterTap(const conversation_domain::PollEntity& poll, qint64 optionId,
                                                       const common::DateTime& now = common::DateTime::now());

    cards::PaintedCard card(qreal width) const;
    shared::ChatElement element(qreal width) const;

private:
    Inputs m_inputs;
};

}  // namespace conversation
