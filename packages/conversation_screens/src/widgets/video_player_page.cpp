/*
 * Shows one video over the full page, with controls that fade in and out and react to mouse and
 * keyboard. It either borrows a controller that is already initialized or loads the source into
 * one of its own; after start() the rest of the code works through m_controller in both cases.
 * Timers hide the controls, tell a single tap from a double one and drive the loading spinner. The
 * painting and the mouse handlers share the same rectangle functions, so what is drawn and what
 * can be clicked stay in step.
 */
#include "conversation_screens/widgets/video_player_page.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include "common/detach.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/video/video_controller.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "widgets/painted_card.h"
#include "widgets/video_painting.h"

namespace conversation {

namespace {

namespace paint = video_painting;
using std::chrono::milliseconds;

constexpr qreal kBar = 64;     // height of the top and bottom bars
constexpr qreal kButton = 40;  // round buttons
constexpr qreal kInset = 12;

}  // namespace

QCoro::Task<> VideoPlayerPage::open(QWidget* context, QString name, QString source, Options options) {
    // The navigator around the context is preferred, then the app-wide one. With neither there is
    // nowhere to push the page, so nothing is created.
    shared::Navigator* navigator = context ? shared::Navigator::of(context) : nullptr;
    if (!navigator) navigator = shared::AppRouter::navigator();
    if (!navigator) co_return;
    auto* page = new VideoPlayerPage(std::move(name), std::move(source), std::move(options));
    co_await shared::Navigator::rootOf(navigator)->push(
        shared::AppRouter::pageRoute(page, shared::RouteSettings{QStringLiteral("VideoPlayerPage"), {}}));
}

VideoPlayerPage::VideoPlayerPage(QString name, QString source, Options options, QWidget* parent)
    : QWidget(parent),
      m_name(std::move(name)),
      m_source(std::move(source)),
      m_ownUnsentFile(options.ownUnsentFile),
      m_controller(options.controller),
      m_fade(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("videoPlayerPage"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    m_hide.setSingleShot(true);
    // The state is checked again when the time is up, because the video may have been paused or
    // lost since. Controls stay visible unless a video is playing.
    connect(&m_hide, &QTimer::timeout, this, [this] {
        if (ready() && m_controller->isPlaying()) setControlsShown(false);
    });
    m_singleTap.setSingleShot(true);
    connect(&m_singleTap, &QTimer::timeout, this, &VideoPlayerPage::_toggleControls);
    // About 30 repaints a second. The spinner takes its angle from the clock, so the timer does
    // nothing but request paints.
    m_spinner.setInterval(33);
    connect(&m_spinner, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_fade->setDuration(shared::motion::duration(fadeMs));
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    // A constructor cannot await, so loading goes on detached. start() therefore has to cope with
    // the page being deleted in the meantime.
    common::detach(start(), QStringLiteral("start the video page"));
}

VideoPlayerPage::~VideoPlayerPage() {
    m_hide.stop();
    // A bubble's player goes back to its bubble as the page leaves it.
    if (m_controller) m_controller->disconnect(this);
}

// Ends in one of three states: a borrowed controller that keeps its current play state, an own
// controller that has begun to play, or m_cannotPlay with the error view.
QCoro::Task<> VideoPlayerPage::start() {
    // Turns null when the page is deleted, which can happen during the wait for initialize(). It
    // lives in the coroutine and not in the page, so it can still be read afterwards.
    QPointer<VideoPlayerPage> guard(this);
    if (m_controller && m_controller->isInitialized()) {
        connect(m_controller, &VideoController::changed, this, qOverload<>(&QWidget::update));
        // The bubble's row left the list and took its player along.
        connect(m_controller, &QObject::destroyed, this, [this] {
            m_cannotPlay = true;
            m_hide.stop();
            setControlsShown(true);
        });
        _scheduleHide();
        co_return;
    }
    // A bubble's player still loading stays the bubble's: the page loads the source itself.
    m_controller = nullptr;
    // Strict parsing rejects a malformed address here, before a controller is built for it.
    const QUrl address(m_source, QUrl::StrictMode);
    if (!address.isValid() || m_source.isEmpty()) {
        m_cannotPlay = true;
        update();
        co_return;
    }
    // m_own holds the ownership, while m_controller is what the other methods use, whether the
    // player is borrowed or not.
    m_own = std::make_unique<VideoController>(address);
    m_controller = m_own.get();
    m_spinner.start();
    const bool ok = co_await m_own->initialize();
    // Nothing of the page may be touched before this check, not even the spinner timer.
    if (!guard) co_return;
    m_spinner.stop();
    if (!ok) {
        m_cannotPlay = true;
        update();
        co_return;
    }
    // Connected only now, since until this point the spinner timer has taken care of the repaints.
    connect(m_own.get(), &VideoController::changed, this, qOverload<>(&QWidget::update));
    m_own->play();
    update();
    _scheduleHide();
}

bool VideoPlayerPage::ready() const { return m_controller && m_controller->isInitialized(); }

QRectF VideoPlayerPage::closeRect() const { return QRectF(kInset, (kBar - kButton) / 2, kButton, kButton); }

QRectF VideoPlayerPage::playRect() const {
    return QRectF(kInset, height() - kBar + (kBar - kButton) / 2, kButton, kButton);
}

// Leaves 64 on either side for the time labels. In a page 800 wide the bar starts at 12 + 40 + 8 +
// 64 = 124 and is 800 - 12 - 64 - 124 = 600 long. A page too narrow for that gives width 0, for
// which fractionAt() returns 0.
QRectF VideoPlayerPage::progressRect() const {
    const qreal label = 64;
    const qreal left = playRect().right() + 8 + label;
    return QRectF(left, height() - kBar / 2 - 2, qMax<qreal>(0, width() - kInset - label - left), 4);
}

// The width follows the translated label, measured in the font paintEvent() uses, plus 16 on each
// side. The top edge lies 20 below the box of the error text, which ends 16 under the centre.
QRectF VideoPlayerPage::openElsewhereRect() const {
    const QFontMetricsF metrics(cards::font(600, 14));
    const qreal w = metrics.horizontalAdvance(shared::tr(QStringLiteral("video_open_elsewhere"))) + 32;
    return QRectF(width() / 2.0 - w / 2, height() / 2.0 + 36, w, 40);
}

// Paints from back to front: the error view, the spinner or the picture first, then the controls
// on top at the current opacity.
void VideoPlayerPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    const QRectF all(rect());
    const QPointF centre = all.center();
    if (m_cannotPlay) {
        paint::cameraOff(p, QRectF(centre.x() - 20, centre.y() - 56, 40, 40), Qt::white);
        paint::elidedText(p, QRectF(16, centre.y() - 8, width() - 32, 24),
                          shared::tr(QStringLiteral("video_cant_play")), cards::font(500, 15), Qt::white,
                          Qt::AlignCenter);
        const QRectF button = openElsewhereRect();
        p.setPen(QPen(QColor(255, 255, 255, 160), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1 px line on whole pixels, and a radius of 20 on a height
        // of 40 makes the ends round.
        p.drawRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        paint::elidedText(p, button, shared::tr(QStringLiteral("video_open_elsewhere")), cards::font(600, 14),
                          Qt::white, Qt::AlignCenter);
    } else if (!ready()) {
        paint::spinner(p, centre, 14);
    } else {
        paint::fittedFrame(p, all, m_controller->frame());
    }
    if (m_opacity <= 0) return;
    // Applies to everything drawn from here on, so gradients, marks and texts fade together. The
    // helpers restore the painter to this opacity, not to 1.
    p.setOpacity(m_opacity);
    // The top bar: close and the name.
    QLinearGradient top(0, 0, 0, kBar + 24);
    top.setColorAt(0, QColor(0, 0, 0, 170));
    top.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, width(), kBar + 24), top);
    const QRectF close = closeRect();
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF cross = close.adjusted(13, 13, -13, -13);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    paint::elidedText(p, QRectF(close.right() + 8, close.top(), width() - close.right() - 8 - kInset, kButton), m_name,
                      cards::font(600, 16), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    // The bottom bar: play or pause, the position, the progress and the duration.
    if (!ready() || m_cannotPlay) return;
    QLinearGradient bottom(0, height() - kBar - 24, 0, height());
    bottom.setColorAt(0, QColor(0, 0, 0, 0));
    bottom.setColorAt(1, QColor(0, 0, 0, 170));
    p.fillRect(QRectF(0, height() - kBar - 24, width(), kBar + 24), bottom);
    const QRectF play = playRect();
    paint::playMark(p, play.adjusted(12, 12, -12, -12), m_controller->isPlaying(), Qt::white);
    const QRectF bar = progressRect();
    const QFont label = cards::font(500, 13);
    // With the play button ending at 52 and the bar starting at 124, the label runs from 56 to 116
    // and stays 8 clear of the bar.
    paint::elidedText(p, QRectF(play.right() + 4, play.top(), bar.left() - play.right() - 12, kButton),
                      videoTimeLabel(m_controller->position()), label, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    paint::elidedText(p, QRectF(bar.right() + 8, play.top(), width() - bar.right() - 8 - 4, kButton),
                      videoTimeLabel(m_controller->duration()), label, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    paint::progressBar(p, bar, m_controller->position(), m_controller->buffered(), m_controller->duration());
}

void VideoPlayerPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: close(); break;
        case Qt::Key_Space: _togglePlay(); break;
        case Qt::Key_Left: _skip(-skipSeconds); break;
        case Qt::Key_Right: _skip(skipSeconds); break;
        // Other keys go to the base class, and the early return leaves the decision to accept them
        // there.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

// Controls act on the press; a tap on the free area is only judged on release. The button of the
// error view is tested first because it works even while the controls are hidden.
void VideoPlayerPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    m_doubleTapped = false;
    if (m_cannotPlay && openElsewhereRect().contains(at)) {
        _openElsewhere();
        return;
    }
    // Hidden controls take no pointer.
    if (!m_controlsShown) return;
    if (closeRect().contains(at)) {
        close();
        return;
    }
    if (ready() && !m_cannotPlay) {
        if (playRect().contains(at)) {
            _togglePlay();
            return;
        }
        // The bar is just 4 high, so 12 are added above and below to give a target of 28. The
        // press seeks at once, and m_seeking lets the following moves drag on, even outside that
        // area.
        if (progressRect().adjusted(0, -12, 0, 12).contains(at)) {
            m_seeking = true;
            seekAt(at.x());
        }
    }
}

void VideoPlayerPage::mouseMoveEvent(QMouseEvent* event) {
    if (m_seeking) seekAt(event->position().x());
}

void VideoPlayerPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (m_seeking) {
        m_seeking = false;
        // seekAt() stopped the countdown during the drag, so it has to be started again here.
        _scheduleHide();
        return;
    }
    const QPointF at = event->position();
    // The press has already handled these controls, so its release must not count as a tap as
    // well. The progress bar is missing here because a press on it sets m_seeking, which is dealt
    // with above.
    const bool onControl = (m_controlsShown && (closeRect().contains(at) || playRect().contains(at))) ||
                           (m_cannotPlay && openElsewhereRect().contains(at));
    if (onControl || m_doubleTapped) return;
    // A tap shows or hides the controls unless a second tap follows.
    m_singleTap.start(QApplication::doubleClickInterval());
}

// Qt sends the second press of a quick pair as this event instead of a normal press. Over a
// control it is handed on as one, so that fast clicks on the play button each count.
void VideoPlayerPage::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if ((m_controlsShown && (closeRect().contains(at) || playRect().contains(at) ||
                             progressRect().adjusted(0, -12, 0, 12).contains(at))) ||
        (m_cannotPlay && openElsewhereRect().contains(at))) {
        mousePressEvent(event);
        return;
    }
    // The first release has started the tap timer; left running, it would also toggle the
    // controls. The flag makes the release that follows this event skip its tap, and the next
    // press clears it.
    m_singleTap.stop();
    m_doubleTapped = true;
    _togglePlay();
}

void VideoPlayerPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without the focus the page would not receive the keys for play, skip and close.
    setFocus(Qt::OtherFocusReason);
}

// Maps the position on the bar to a time: a quarter of the bar in a video of 120 000 ms seeks to
// 30 000 ms. The controls are kept up with no countdown, since the pointer may rest in the middle
// of a drag.
void VideoPlayerPage::seekAt(qreal x) {
    if (!ready()) return;
    const qreal fraction = paint::fractionAt(progressRect(), x);
    m_controller->seekTo(milliseconds(qint64(fraction * m_controller->duration().count())));
    setControlsShown(true);
    m_hide.stop();
}

void VideoPlayerPage::close() {
    // If no navigator is found, or it has nothing to pop, the page can only hide itself.
    if (shared::Navigator* navigator = shared::Navigator::of(this); navigator && navigator->pop()) return;
    hide();
}

// m_controlsShown changes at once while the opacity follows, so clicks obey the new state during
// the fade. The fade begins at the current opacity: reversed at 0.4, it runs from 0.4 to 1 without
// a jump.
void VideoPlayerPage::setControlsShown(bool shown) {
    if (m_controlsShown == shown && m_fade->state() != QAbstractAnimation::Running) return;
    m_controlsShown = shown;
    m_fade->stop();
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

// Starting the timer while it runs begins the countdown anew, so each action that calls this gives
// the controls their full time again.
void VideoPlayerPage::_scheduleHide() { m_hide.start(hideAfterMs); }

void VideoPlayerPage::_toggleControls() {
    setControlsShown(!m_controlsShown);
    if (m_controlsShown) _scheduleHide();
}

void VideoPlayerPage::_togglePlay() {
    if (!ready()) return;
    // Pausing brings the controls back and keeps them there, so the way to resume stays in view.
    if (m_controller->isPlaying()) {
        m_controller->pause();
        m_hide.stop();
        setControlsShown(true);
        return;
    }
    // A finished video has nothing left to play, so it starts over from the beginning.
    if (m_controller->atEnd()) m_controller->seekTo(milliseconds(0));
    m_controller->play();
    _scheduleHide();
}

void VideoPlayerPage::_skip(int seconds) {
    if (!ready()) return;
    // Kept within the video: a skip of -10 s at position 4 s would give -6 s and becomes 0, and
    // one past the end stops at the duration.
    const milliseconds target =
        std::clamp(m_controller->position() + milliseconds(seconds * 1000), milliseconds(0), m_controller->duration());
    m_controller->seekTo(target);
    setControlsShown(true);
    _scheduleHide();
}

void VideoPlayerPage::_openElsewhere() { openOutside(m_source, m_ownUnsentFile); }

}  // namespace conversation
