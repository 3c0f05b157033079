#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "common/stream.h"

class QMenu;

namespace live_kit {

class CallLiveKitController;
class IDesktopCapturer;
class RoomRoundButton;

// The calls package's stroke icons on a 24 x 24 grid.
enum class LucideIcon { mic, micOff, video, videoOff, screenShare, screenShareOff, captions, captionsOff };

// The icon's inner SVG elements and its stroke width.
QString lucideMarkup(LucideIcon icon);
qreal lucideStrokeWidth(LucideIcon icon);
// The whole SVG text of the icon drawn in `color`.
QString lucideSvg(LucideIcon icon, const QColor& color);
// The icon in `color`, `size` logical pixels square.
QPixmap lucidePixmap(LucideIcon icon, const QColor& color, qreal size, qreal devicePixelRatio = 2.0);
QIcon lucideIconOf(LucideIcon icon, const QColor& color = Qt::white);
// The red receiver put down, for the end buttons.
QIcon callEndIcon();

// The microphone pill: the microphone switch and, when the controller knows
// any audio device, a chevron that opens the menu of microphones and
// speakers.
class CallMicrophoneButton : public QWidget {
    Q_OBJECT
public:
    explicit CallMicrophoneButton(CallLiveKitController& controller, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasChevron() const;
    // The device menu while it is open.
    QMenu* menu() const { return m_menu; }
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void toggleMenu();
    // The call may end (and its controller go) while the page is still shown.
    QPointer<CallLiveKitController> m_controller;
    QMenu* m_menu = nullptr;
    bool m_pressed = false;
    std::vector<common::Subscription> m_watches;
};

// The row of round buttons under a call: microphone, camera, screen share,
// transcription (while connected) and the red end button.
class CallControls : public QWidget {
    Q_OBJECT
public:
    using SourcePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget* window)>;

    CallControls(CallLiveKitController& controller, std::function<void()> onHangUp, QWidget* parent = nullptr);

    // How the screen share asks for a source; the screen source dialog on
    // the desktop capturer unless replaced.
    void setSourcePicker(SourcePicker picker) { m_pickSource = std::move(picker); }

    CallMicrophoneButton* microphone() const { return m_microphone; }
    RoomRoundButton* camera() const { return m_camera; }
    RoomRoundButton* screenShare() const { return m_screen; }
    RoomRoundButton* transcription() const { return m_transcription; }
    RoomRoundButton* end() const { return m_end; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> toggleScreenShare(bool sharing);
    QCoro::Task<> toggleTranscription();
    void refresh();
    void place();

    // The call may end (and its controller go) while the page is still shown.
    QPointer<CallLiveKitController> m_controller;
    std::function<void()> m_onHangUp;
    SourcePicker m_pickSource;
    CallMicrophoneButton* m_microphone = nullptr;
    RoomRoundButton* m_camera = nullptr;
    RoomRoundButton* m_screen = nullptr;
    RoomRoundButton* m_transcription = nullptr;
    RoomRoundButton* m_end = nullptr;
    std::vector<common::Subscription> m_watches;
};

}  // namespace live_kit
