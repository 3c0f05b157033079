#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include "common/stream.h"
#include "live_kit/room/room_types.h"

namespace shared {
class InitialsBadgeWidget;
}

namespace live_kit {

class RoomRoundButton;

// What a participant tile is made with.
struct CallParticipantTileArgs {
    RoomParticipant participant;
    QString displayName;
    // A small picture-in-picture tile.
    bool compact = false;
    // Offered for a shared screen (not on a compact tile).
    std::function<void()> onFullScreen;
    // The tile gives its whole box to a shared screen.
    bool screenStage = false;
    // No curved corners and no border.
    bool edgeToEdge = false;
    // How far the name label sits above its usual place.
    qreal labelLift = 0;
    // Whose initials the avatar shows (the user's own name on the tile
    // labelled "You"); the shown name when empty.
    QString avatarName;
};

// A participant of the call: their shared screen (fitted whole) or camera
// (cropped to cover), else their initials; their name with a muted
// microphone; a teal border while they speak; and full screen for a shared
// screen, on double click or the button that shows while hovered.
class CallParticipantTile : public QWidget {
    Q_OBJECT
public:
    explicit CallParticipantTile(CallParticipantTileArgs args, QWidget* parent = nullptr);
    ~CallParticipantTile() override;

    // The participant as it now is; the tile redraws.
    void setParticipant(const RoomParticipant& participant);

    // The tracks of a participant's first unmuted publications.
    static std::shared_ptr<IVideoTrack> screenTrackOf(const RoomParticipant& participant);
    static std::shared_ptr<IVideoTrack> cameraTrackOf(const RoomParticipant& participant);

    // What the tile shows now.
    std::shared_ptr<IVideoTrack> shownTrack() const { return m_shown; }
    bool showsScreen() const { return m_shown && m_shown == screenTrackOf(m_args.participant); }
    bool offersFullScreen() const;
    bool isScreenStage() const;
    bool showsInitials() const;
    bool showsNameLabel() const;
    bool hovered() const { return m_hovered; }
    // The full-screen button's opacity (0 hidden, 1 shown) and whether it takes clicks.
    qreal fullScreenButtonOpacity() const;
    bool fullScreenButtonClickable() const;
    // The border colour being drawn.
    QColor borderColor() const;
    // The corner radius being drawn.
    qreal cornerRadius() const;

    static constexpr int kFrameMs = 200;
    static constexpr int kHoverMs = 150;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Frame {
        qreal radius = 0;
        QColor border = Qt::transparent;
        bool fill = true;
        bool operator==(const Frame&) const = default;
    };
    Frame frameFor() const;
    Frame shownFrame() const;
    void apply();
    void setHovered(bool hovered);
    void reportPaintedSize();
    void placeChildren();

    CallParticipantTileArgs m_args;
    std::shared_ptr<IVideoTrack> m_shown;
    common::Subscription m_frames;
    Frame m_from;
    Frame m_to;
    QVariantAnimation m_frameAnimation;
    shared::InitialsBadgeWidget* m_initials = nullptr;
    QWidget* m_label = nullptr;
    RoomRoundButton* m_fullScreen = nullptr;
    QGraphicsOpacityEffect* m_fullScreenOpacity = nullptr;
    QVariantAnimation m_hoverAnimation;
    bool m_hovered = false;
};

}  // namespace live_kit
