#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/routing/create_conversation_type.h"

class QVBoxLayout;

namespace conversation {

namespace sheets {
class SheetFrame;
}

// One row of the more sheet: a white icon in a round badge of `color`, and
// a label already translated by the caller.
struct ConversationsMoreAction {
    QColor color;
    QString icon;  // a file of the icons ("chat_action_call.svg")
    QString label;
    std::function<void()> onTap;
};

struct CreateConversationTypes {
    // The four types, without the agent chat unless the workspace lent both
    // of its agent directory's hooks (ConversationAgentHooks of the wiring).
    static QList<CreateConversationType> available();
    static QString titleKey(CreateConversationType type);
    static QString descriptionKey(CreateConversationType type);
};

// The look the three action sheets share: the handle (not in the desktop
// dialog), a bold title with a close button, and rows of a 40 wide badge, a
// bold title and an optional grey line. Choosing a row closes the sheet
// first, then runs the row's action.
class ConversationActionSheet : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString title;
        QString subtitle;
        std::function<void(QPainter&, const QRectF&)> badge;
        std::function<void()> action;
        // A widget in the badge's place instead of the painted badge.
        std::function<QWidget*(QWidget* row)> badgeWidget;
    };

    ConversationActionSheet(const QString& title, QWidget* parent = nullptr);

    QWidget* handle() const;
    QWidget* closeButton() const { return m_close; }
    // The row widgets in order (tests press them).
    QList<QWidget*> rows() const;

protected:
    void addRow(Row row);
    QVBoxLayout* body() const { return m_body; }
    void choose(std::function<void()> action);

private:
    sheets::SheetFrame* m_frame;
    QWidget* m_close;
    QVBoxLayout* m_body;
};

// A short list of actions under a title (the translated "more" when none).
class ConversationsMoreSheet : public ConversationActionSheet {
    Q_OBJECT
public:
    ConversationsMoreSheet(QList<ConversationsMoreAction> actions, std::optional<QString> title = std::nullopt,
                           QWidget* parent = nullptr);
};

// What to create: a chat, a group chat, a channel or, with the agent
// directory, an AI-agent chat.
class CreateConversationSheet : public ConversationActionSheet {
    Q_OBJECT
public:
    explicit CreateConversationSheet(std::function<void(CreateConversationType)> onSelect, QWidget* parent = nullptr);
};

// The AI agent of a new agent chat, from the agent directory's list (read
// once per opening); picking one starts the chat through the directory.
class AgentPickerSheet : public ConversationActionSheet {
    Q_OBJECT
public:
    explicit AgentPickerSheet(QWidget* parent = nullptr);

    bool loading() const { return m_loading; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    void showAgents(const QList<AgentOption>& agents);

    QWidget* m_spinner = nullptr;
    bool m_loading = true;
};

// A round badge of `color` with a white icon `size` across inside it.
std::function<void(QPainter&, const QRectF&)> circleBadge(QColor color, QString icon, qreal iconSize = 20);

}  // namespace conversation
