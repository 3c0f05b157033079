#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "conversation/agent/agent_action_answer.h"
#include "conversation_screens/widgets/agent_rows.h"
#include "squad_domain/entities/approvals_entity.h"

namespace conversation {

namespace cards {
class PaintedCard;
}

// A paused run's question: the question, its options as chips (one tap
// answers, or taps pick several and Send answers) and "other", which hands
// the answer to the composer. Once answered it shows the chosen chips. The
// selection is kept by whoever holds the card between frames.
class AgentQuestionCardWidget {
public:
    struct Inputs {
        AgentFace face;
        QImage photo;  // the face's photo once it has come
        QString text;
        squad_domain::ApprovalsEntity approval;
        std::optional<QList<QString>> answers;  // none: still open
        QColor accent;
        bool enabled = true;
        QList<QString> selection;
        std::function<void(const QList<QString>&)> onSelectionChanged;
        std::function<void(const QList<QString>&)> submit;
        std::function<void()> focusComposer;
        // Moves a drawn value to its new target over a time (the holder's
        // ChatCardStates::animated for this row); without it values stand at once.
        std::function<qreal(const QString& key, qreal target, int durationMs)> animate;
    };

    static constexpr int chipMs = 200;
    static constexpr int sendMs = 180;

    struct Chip {
        QString label;
        QString icon;  // empty: none
        bool selected = false;
        bool dimmed = false;
        bool operator==(const Chip&) const = default;
    };

    // The options' chips as the card shows them, in the options' order.
    static QList<Chip> chips(const Inputs& inputs);
    // An option that stands for a typed answer: "other" or "others" in any case, blanks around.
    static bool isOther(const QString& option);

    static cards::PaintedCard card(const Inputs& inputs, qreal width);
    static shared::ChatElement element(const Inputs& inputs, qreal width);
};

// A paused run's action: what the agent is about to do, its risk, what will
// happen and how sure the agent is, with approve, always approve and reject;
// once answered, the answer as a chip.
class AgentActionCardWidget {
public:
    struct Inputs {
        AgentFace face;
        QImage photo;
        QString text;
        squad_domain::ApprovalsEntity approval;
        std::optional<QList<QString>> answers;
        QColor accent;
        bool enabled = true;
        std::function<void(AgentActionAnswer)> answer;
    };

    static QString headline(const QString& text, const squad_domain::ApprovalsEntity& approval);
    static QStringList bullets(const squad_domain::ApprovalsEntity& approval);
    // In per cent, 0 to 100; a value up to 1 is a fraction.
    static qreal confidence(double value);
    static QColor severityColor(const std::optional<squad_domain::ApprovalSeverityType>& severity);
    // The translation key of the answered chip for the stored answers.
    static QString answeredKey(const QList<QString>& answers);

    static cards::PaintedCard card(const Inputs& inputs, qreal width);
    static shared::ChatElement element(const Inputs& inputs, qreal width);
};

}  // namespace conversation
