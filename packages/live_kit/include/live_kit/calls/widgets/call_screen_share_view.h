#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "common/stream.h"
#include "live_kit/room/room_types.h"

class QLabel;

namespace live_kit {

class RoomRoundButton;

// A shared screen over the whole window: the screen fitted whole, a bar on
// top (who shares, the call page's header, the way out) and the call's
// controls at the bottom. It leaves (runs `onBack`, once) on Escape, the exit
// button, a double click on the screen, or when the share ends.
class CallScreenShareView : public QWidget {
    Q_OBJECT
public:
    CallScreenShareView(std::optional<RoomParticipant> sharer, QString sharerName, QWidget* controls,
                        std::function<void()> onBack, QWidget* header, QWidget* parent = nullptr);
    ~CallScreenShareView() override;

    // The sharer as it now is; the view redraws, and leaves when the share ended.
    void setSharer(std::optional<RoomParticipant> sharer);

    // The track of the participant's first unmuted screen share, if any.
    static std::shared_ptr<IVideoTrack> screenOf(const RoomParticipant& participant);

    bool gone() const { return m_gone; }
    std::shared_ptr<IVideoTrack> shownTrack() const { return m_track; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void minimize();
    void apply();
    void place();
    // Tells the shown track the size it is painted at (screens are sent and
    // scaled to what their views paint).
    void reportPaintedSize();

    std::optional<RoomParticipant> m_sharer;
    QString m_sharerName;
    QWidget* m_controls;
    std::function<void()> m_onBack;
    QWidget* m_header;
    std::shared_ptr<IVideoTrack> m_track;
    common::Subscription m_frames;
    QWidget* m_chip = nullptr;
    QLabel* m_chipIcon = nullptr;
    QLabel* m_chipText = nullptr;
    QWidget* m_pill = nullptr;
    RoomRoundButton* m_exit = nullptr;
    bool m_gone = false;
};

}  // namespace live_kit
