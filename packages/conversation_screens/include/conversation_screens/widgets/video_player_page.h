#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "conversation/video/video_controller.h"

class QVariantAnimation;

namespace conversation {

// What the video page is opened with besides its source and name.
struct VideoPageOptions {
    // A bubble's player; used only when it is initialised.
    QPointer<VideoController> controller;
    // The source is the user's own file still being sent from here, which
    // may be opened elsewhere.
    bool ownUnsentFile = false;
};

// A full-window player of one video with auto-hiding controls: a tap shows
// or hides them, a double tap plays or pauses, Escape closes, Space plays or
// pauses and the arrows skip 5 seconds. It plays a player handed over by a
// bubble as it is (and gives it back as it leaves it), or makes its own.
class VideoPlayerPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int hideAfterMs = 3000;
    static constexpr int fadeMs = 200;
    static constexpr int skipSeconds = 5;

    using Options = VideoPageOptions;

    // Shows the page over `context` on the root navigator; done when the
    // page is closed. Nothing without a navigator.
    static QCoro::Task<> open(QWidget* context, QString name, QString source, Options options = {});

    VideoPlayerPage(QString name, QString source, Options options = {}, QWidget* parent = nullptr);
    ~VideoPlayerPage() override;

    VideoController* controller() const { return m_controller.data(); }
    bool ownsController() const { return bool(m_own); }
    bool cannotPlay() const { return m_cannotPlay; }
    bool controlsShown() const { return m_controlsShown; }
    bool hideScheduled() const { return m_hide.isActive(); }
    // How visible the controls are now, 0 to 1.
    qreal controlsOpacity() const { return m_opacity; }
    const QString& name() const { return m_name; }

    // Where the controls stand.
    QRectF closeRect() const;
    QRectF playRect() const;
    QRectF progressRect() const;
    QRectF openElsewhereRect() const;

    void _togglePlay();
    void _toggleControls();
    void _skip(int seconds);
    void _openElsewhere();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> start();
    void _scheduleHide();
    void setControlsShown(bool shown);
    void seekAt(qreal x);
    void close();
    // True while the controller is there and initialised.
    bool ready() const;

    QString m_name;
    QString m_source;
    bool m_ownUnsentFile;
    QPointer<VideoController> m_controller;
    std::unique_ptr<VideoController> m_own;
    bool m_cannotPlay = false;
    bool m_controlsShown = true;
    qreal m_opacity = 1;
    QTimer m_hide;
    // A single tap waits to see whether a second one follows.
    QTimer m_singleTap;
    bool m_seeking = false;
    bool m_doubleTapped = false;
    QVariantAnimation* m_fade;
    QTimer m_spinner;
};

}  // namespace conversation
