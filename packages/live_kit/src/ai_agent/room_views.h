#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

#include "common/stream.h"
#include "live_kit/ai_agent/agent_session.h"

class QPlainTextEdit;

namespace live_kit {

class AiAgentLiveKitController;
class RoomAgentStatus;

// The agent room's text at `size` logical pixels.
QFont roomFont(int size, QFont::Weight weight = QFont::Normal);
class RoomRoundButton;

// The agent in its circle: its video when it publishes one, else its voice
// as five bars (still without audio), with the status pill below.
class RoomAgentView : public QWidget {
    Q_OBJECT
public:
    explicit RoomAgentView(IAgentSession& session, QWidget* parent = nullptr);
    // The bars' heights now (12..72), and whether a video is shown.
    QList<qreal> barHeights() const { return m_bars; }
    bool showsVideo() const { return !m_frame.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QRectF circle() const;

    IAgentSession& m_session;
    RoomAgentStatus* m_status = nullptr;
    common::Subscription m_changes;
    common::Subscription m_frames;
    QString m_trackSid;
    QImage m_frame;
    QList<qreal> m_bars;
    QList<qreal> m_barsFrom;
    QList<qreal> m_barsTo;
    bool m_hasAudio = false;
    QVariantAnimation m_animation;
};

// The microphone toggle and the hang-up button.
class RoomControls : public QWidget {
    Q_OBJECT
public:
    explicit RoomControls(AiAgentLiveKitController& controller, QWidget* parent = nullptr);
    RoomRoundButton* microphone() const { return m_microphone; }
    RoomRoundButton* hangUp() const { return m_hangUp; }

private:
    void refresh();
    AiAgentLiveKitController& m_controller;
    RoomRoundButton* m_microphone = nullptr;
    RoomRoundButton* m_hangUp = nullptr;
    common::Subscription m_changes;
};

// The transcript: one painted list of bubbles, newest at the bottom.
class RoomTranscriptList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RoomTranscriptList(IAgentSession& session, QWidget* parent = nullptr);
    // The bubbles shown, in order (texts trimmed, empty ones left out).
    QList<AgentMessage> shown() const { return m_shown; }
    // Where bubble `index` lies in the viewport.
    QRect bubbleRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refresh();
    void relayout();
    QRect textRect(const AgentMessage& message, int width) const;

    IAgentSession& m_session;
    QList<AgentMessage> m_shown;
    QList<QRect> m_rects;  // in content coordinates, for the current width
    int m_contentHeight = 0;
    common::Subscription m_changes;
    QVariantAnimation m_scroll;
};

// The transcript view: the list (or, while empty, the status and a hint)
// and the composer.
class RoomTranscript : public QWidget {
    Q_OBJECT
public:
    explicit RoomTranscript(AiAgentLiveKitController& controller, QWidget* parent = nullptr);
    RoomTranscriptList* list() const { return m_list; }
    QPlainTextEdit* input() const { return m_input; }
    QWidget* sendButton() const { return m_send; }
    QWidget* emptyView() const { return m_empty; }

private:
    void refresh();
    AiAgentLiveKitController& m_controller;
    RoomTranscriptList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QPlainTextEdit* m_input = nullptr;
    QWidget* m_send = nullptr;
    std::vector<common::Subscription> m_watches;
};

}  // namespace live_kit
