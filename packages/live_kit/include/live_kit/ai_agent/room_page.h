#pragma once

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/stream.h"
#include "live_kit/ai_agent/agent_session.h"
#include "shared/framework/workers.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace live_kit {

class AiAgentLiveKitController;
class RoomRoundButton;

// The agent as the room page's pill shows it.
enum class RoomAgentStatusKind { waiting, thinking, speaking, listening };

// The pill's rule: the agent of the session and the participant that stands
// for it (the agent, else the first remote one). Logs, once per wiring of the
// service locator, when the participant talks while the session still has the
// agent waiting.
RoomAgentStatusKind roomAgentStatus(const AgentStatus& agent, const std::optional<RoomParticipant>& participant);
// The participant the pill follows: the first agent, else the first remote one.
std::optional<RoomParticipant> roomAgentOf(const QList<RoomParticipant>& participants);
QString roomAgentStatusKey(RoomAgentStatusKind status);
QColor roomAgentStatusColor(RoomAgentStatusKind status);
// The message key of a refusal code (none: no refusal or no code).
QString voiceCallFailureKey(const std::optional<QString>& code);
// The banner's message: the session's error, else the agent's failure; empty: no banner.
QString sessionErrorMessage(const IAgentSession& session);

// The pill with the agent's status: a dot in the status colour and its words.
class RoomAgentStatus : public QWidget {
    Q_OBJECT
public:
    explicit RoomAgentStatus(IAgentSession& session, QWidget* parent = nullptr);
    RoomAgentStatusKind status() const { return m_status; }
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    IAgentSession& m_session;
    RoomAgentStatusKind m_status = RoomAgentStatusKind::waiting;
    QLabel* m_label = nullptr;
    common::Subscription m_changes;
};

// The error banner over the room: session errors (closing drops the error)
// and agent failures (closing ends the conversation).
class SessionErrorBanner : public QWidget {
    Q_OBJECT
public:
    SessionErrorBanner(IAgentSession& session, std::function<QCoro::Task<>()> onDismiss, QWidget* parent = nullptr);
    QString message() const;
    QWidget* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void close();
    IAgentSession& m_session;
    std::function<QCoro::Task<>()> m_onDismiss;
    QLabel* m_text = nullptr;
    QWidget* m_close = nullptr;
    common::Subscription m_changes;
};

// The screen on which the user talks with an AI agent: the agent (its video
// or its voice as bars) with its status, or the transcript with a text
// input; the microphone and hang-up buttons; the error banner. It connects
// when first shown and closes itself when the conversation ends.
class RoomPage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString agentId;
        QString title;
    };
    explicit RoomPage(Args args, QWidget* parent = nullptr);
    ~RoomPage() override;

    const QString& tag() const { return m_tag; }
    AiAgentLiveKitController* controller() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> connectRoom();
    void build();
    QWidget* circleButton(const QString& name, QIcon icon, std::function<void()> onTap);
    void refreshScreen();

    Args m_args;
    QString m_tag;
    QPointer<AiAgentLiveKitController> m_controller;
    shared::Worker m_disconnectWorker;
    std::vector<common::Subscription> m_watches;
    bool m_started = false;
    QStackedWidget* m_views = nullptr;
    QWidget* m_transcriptToggle = nullptr;
};

}  // namespace live_kit
