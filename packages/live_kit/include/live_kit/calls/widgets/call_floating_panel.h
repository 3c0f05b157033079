#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVariantAnimation>
#include <QWidget>

#include "common/stream.h"

class QLabel;

namespace live_kit {

class ActiveCall;
class CallLiveKitController;
class CallParticipantTile;
class CallStatusText;
class CallTranscribingIndicator;
class RoomRoundButton;

// The small floating panel of a call that runs without its page: a live
// video thumbnail, the title and status, a microphone switch, a way back to
// the call and an end button. The whole panel is a drag handle; it stays 24
// inside its host and goes back to where it was last dragged.
class CallFloatingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kMargin = 24;
    static constexpr int kVideoHeight = 169;
    static constexpr int kFooterHeight = 64;
    static constexpr int kHeight = kVideoHeight + kFooterHeight;
    static constexpr int kMoveMs = 220;
    // Room around the card for its shadow.
    static constexpr int kShadow = 16;

    // Made in its host, which it covers with nothing but its card.
    CallFloatingPanel(std::shared_ptr<ActiveCall> call, QWidget* host);
    ~CallFloatingPanel() override;

    // The top-left corner kept 24 inside `area`; in an area too small for
    // the panel, 24 from its top-left corner.
    static QPoint clamp(QPoint corner, QSize area);
    // The corner after the last drag, for as long as the service locator's
    // wiring; none before (and in a reset locator).
    static std::optional<QPoint>& offset();

    const std::shared_ptr<ActiveCall>& call() const { return m_call; }
    // The card's top-left corner in the host, where it is now and where it goes.
    QPoint corner() const;
    QPoint targetCorner() const { return m_target; }
    bool dragging() const { return m_dragging; }
    // The participant the video shows; none while the call has nobody.
    std::optional<QString> shownSid() const { return m_shownSid; }
    CallParticipantTile* tile() const { return m_tile; }
    QWidget* videoArea() const { return m_video; }
    QWidget* lobbyChip() const { return m_chip; }
    CallTranscribingIndicator* transcribingIndicator() const { return m_indicator; }
    QLabel* titleLabel() const { return m_title; }
    // None on a companion device.
    RoomRoundButton* microphoneButton() const { return m_mic; }
    RoomRoundButton* expandButton() const { return m_expand; }
    RoomRoundButton* endButton() const { return m_end; }

    // Places the panel for the host's size (animated unless dragging).
    void relayout(bool animate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void showParticipants();
    void showMicrophone();
    void showLobby();
    void showTranscribing();
    void moveCardTo(QPoint corner);
    void animateTo(QPoint corner);

    std::shared_ptr<ActiveCall> m_call;
    QPointer<CallLiveKitController> m_controller;
    std::vector<common::Subscription> m_watches;
    QPoint m_target;
    QVariantAnimation m_move;
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_pressAt;
    QPoint m_pressCorner;
    std::optional<QString> m_shownSid;
    QPixmap m_shadow;

    QWidget* m_video = nullptr;
    CallParticipantTile* m_tile = nullptr;
    QWidget* m_chip = nullptr;
    QLabel* m_chipText = nullptr;
    CallTranscribingIndicator* m_indicator = nullptr;
    QLabel* m_title = nullptr;
    CallStatusText* m_status = nullptr;
    RoomRoundButton* m_mic = nullptr;
    RoomRoundButton* m_expand = nullptr;
    RoomRoundButton* m_end = nullptr;
};

// Stacks its child with, while a call runs without its page, that call's
// floating panel on top (a new panel for a new call).
class CallPanelHost : public QWidget {
    Q_OBJECT
public:
    explicit CallPanelHost(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    CallFloatingPanel* panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCall(const std::shared_ptr<ActiveCall>& call);

    QWidget* m_child;
    QPointer<CallFloatingPanel> m_panel;
    common::Subscription m_watch;
};

}  // namespace live_kit
