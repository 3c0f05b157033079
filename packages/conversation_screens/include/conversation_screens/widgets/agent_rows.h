#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "common/date_time.h"
#include "conversation/controllers/messages_controller.h"
#include "shared/widgets/chat/chat_widget.h"

class QLabel;
class QTextDocument;

namespace conversation {

namespace cards {
class PaintedCard;
}

// The two colours of an agent, from its name: the start of its gradient and
// the end, which is the accent of the agent's chat.
struct AgentColors {
    QColor start;
    QColor end;
    bool operator==(const AgentColors&) const = default;
};
AgentColors agentGradient(const QString& name);

// The agent's square face: its photo when one has come, else its initials
// on its colour.
class AgentAvatarWidget {
public:
    static void paint(QPainter& painter, const QRectF& box, const QString& name, const QImage& photo,
                      bool onGradient = false);
};

// While a run works: the three jumping dots in a received bubble and, beside
// it, the last line of the run's narration.
class AgentTypingRowWidget {
public:
    static constexpr int cycleMs = 1100;

    struct Dot {
        qreal lift = 0;  // logical pixels
        QColor color;
    };

    // The last line of the trimmed text that is not blank; none without one.
    static std::optional<QString> statusLine(const QString& text);
    // Dot `index` (0 to 2) at animation value `v` (0 to 1).
    static Dot dot(qreal v, int index);
    static shared::ChatElement element(const QString& text, bool embedded, bool joinsPrevious, qreal width);
};

// The agent's reasoning: a header that opens and closes it and the text
// beside a rule, two faded lines while closed. `openness` runs from 0
// (closed) to 1 (open) while it changes.
class AgentReasoningBubbleWidget {
public:
    static constexpr int turnMs = 200;
    static constexpr int resizeMs = 220;

    struct Inputs {
        QString text;
        bool embedded = false;
        bool joinsPrevious = false;
        bool expanded = false;
        qreal openness = 0;
        std::function<void()> onToggle;
    };

    static cards::PaintedCard card(const Inputs& inputs, qreal width);
    static shared::ChatElement element(const Inputs& inputs, qreal width);
};

// The agent's answer: its markdown in a received bubble with the time under
// it. Links are drawn as links and lead nowhere.
class AgentAnswerBubbleWidget {
public:
    static shared::ChatElement element(const QString& text, const common::DateTime& createdAt, bool embedded,
                                       bool joinsPrevious, bool joinsNext, qreal width);
    // The laid-out answer: the element keeps it for as long as the list keeps the row's layout.
    static std::unique_ptr<QTextDocument> document(const QString& text, qreal width);
};

// The empty view of an agent chat: the agent's tile, the greeting, its
// description and, when the agent can be called, the button to talk instead.
class AgentIntroWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString agentName;
        std::optional<QString> avatarUrl;
        std::optional<QString> description;
        int bottomInset = 0;
        std::function<void()> onTalk;
    };

    explicit AgentIntroWidget(Inputs inputs, QWidget* parent = nullptr);

    QWidget* talkButton() const { return m_talk; }
    QLabel* descriptionLabel() const { return m_description; }
    QWidget* tile() const { return m_tile; }

private:
    Inputs m_inputs;
    QWidget* m_tile = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_talk = nullptr;
};

}  // namespace conversation
