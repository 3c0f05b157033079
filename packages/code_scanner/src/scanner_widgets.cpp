/*
 * Shows the camera picture, reads codes from it and confirms each find with a sweep before
 * delivering it. Frames reach QrScannerWidget, which reads them on a worker thread and reports
 * back on the UI thread to CodeScannerWidget::onDetected. That sets m_scanned and swaps the
 * looping horizontal line for a single vertical sweep, whose end calls onSweepDone to deliver
 * m_lastCode and bring the horizontal line back. The marks and lines are transparent child widgets
 * stacked over the camera view.
 */
#include "code_scanner/scanner_widgets.h"

#include <QPainter>
#include <QTimer>
#include <QtConcurrent/QtConcurrent>

#include "code_scanner/code_reader.h"
#include "code_scanner/frame_source.h"
#include "shared/framework/app_router.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"

namespace code_scanner {

using shared::AppRouter;

// ---- QrScannerWidget ----

QrScannerWidget::QrScannerWidget(FrameSource* source, std::function<void(std::optional<QString>)> onScan,
                                 QWidget* parent, CodeReader reader)
    : QWidget(parent), m_source(source), m_onScan(std::move(onScan)), m_reader(std::move(reader)) {
    setObjectName(QStringLiteral("qrScanner"));
    // Takes ownership: the source is deleted as a child, after the destructor body has run, so the
    // stop() call there still finds it alive.
    m_source->setParent(this);
    connect(m_source, &FrameSource::frameReady, this, &QrScannerWidget::onFrame);
    connect(m_source, &FrameSource::failed, this, [this] { onFailed(); });
    connect(&m_reading, &QFutureWatcher<QStringList>::finished, this, [this] {
        const QStringList codes = m_reading.result();
        if (!codes.isEmpty() && m_onScan) m_onScan(codes.first());
    });
    // Started last, when the signals are connected, so no picture or failure is missed.
    m_source->start();
}

QrScannerWidget::~QrScannerWidget() {
    m_source->stop();
    // A read still running keeps only its own copies (the picture and the
    // reader) in the future's shared state; the watcher goes with this widget,
    // so its result reaches no one.
}

// At most one read runs at a time. With a frame every 40 ms and a read of 100 ms, the frame at 0
// is read, those at 40 and 80 are only shown, and the one at 120 is read next.
void QrScannerWidget::onFrame(const QImage& frame) {
    m_frame = frame;
    update();
    // Pictures that arrive while one is being read are only shown.
    if (m_reading.isRunning()) return;
    // The task takes copies only: it may outlive this widget.
    m_reading.setFuture(QtConcurrent::run([reader = m_reader, frame] { return reader(frame); }));
}

void QrScannerWidget::onFailed() {
    // A source may report several errors; only the first may close a page, or the pages beneath
    // would be popped too.
    if (m_failed) return;
    m_failed = true;
    // The timer is bound to this widget, so nothing is popped if it is gone before the delay ends.
    // The lambda captures nothing, because the pop may destroy the widget while it runs.
    QTimer::singleShot(kErrorCloseMs, this, [] {
        if (auto* nav = AppRouter::navigator()) nav->pop();
        if (QWidget* context = AppRouter::currentContext())
            AppRouter::showSnackBar(context, QStringLiteral("try_again_later"), true);
    });
}

void QrScannerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull()) return;
    // Cover: fill the box, cut off what overflows.
    const QSizeF scaled = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 640x480 frame in a 300x400 widget scales to about 533x400, so the target starts at x =
    // -117 and both sides are cut equally.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame);
}

// ---- VerticalScanWidget ----

VerticalScanWidget::VerticalScanWidget(qreal length, qreal top, qreal startX, qreal endX, qreal thickness,
                                       std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), m_length(length), m_top(top), m_thickness(thickness), m_x(startX) {
    setObjectName(QStringLiteral("verticalScan"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation.setDuration(shared::motion::duration(kSweepMs));
    m_animation.setStartValue(startX);
    m_animation.setEndValue(endX);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_x = v.toReal();
        update();
    });
    // onDone runs inside the animation's own signal, so it must not delete this widget directly.
    connect(&m_animation, &QVariantAnimation::finished, this, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
    m_animation.start();
}

void VerticalScanWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kColor));
    p.drawRoundedRect(QRectF(m_x, m_top, m_thickness, m_length), 4, 4);
}

// ---- HorizontalScanWidget ----

HorizontalScanWidget::HorizontalScanWidget(qreal length, qreal startY, qreal endY, qreal thickness, QWidget* parent)
    : QWidget(parent), m_length(length), m_thickness(thickness), m_y(startY) {
    setObjectName(QStringLiteral("horizontalScan"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // One loop is the way there and back: 4000 ms, with endY reached at 2000 ms. Ending on startY
    // lets the next loop begin without a jump.
    m_animation.setDuration(2 * VerticalScanWidget::kSweepMs);
    m_animation.setKeyValueAt(0.0, startY);
    m_animation.setKeyValueAt(0.5, endY);
    m_animation.setKeyValueAt(1.0, startY);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_y = v.toReal();
        update();
    });
    shared::motion::startLoop(m_animation);
}

void HorizontalScanWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRectF((width() - m_length) / 2, m_y, m_length, m_thickness), QColor::fromRgba(kColor));
}

// ---- Corner marks ----

QPainterPath scannerCornersPath(qreal w, qreal h, qreal frameWidth, qreal frameHeight, qreal stroke,
                                qreal horizontalCorner, qreal verticalCorner, qreal screenWidth, qreal screenHeight) {
    // Path a minus the inset path b leaves a ring as thick as the stroke. The two bands added to b
    // also take out the middle of the sides they cross, which leaves the corners. A frame 240 wide
    // with horizontalCorner 60 gets a vertical band of 180, so each arm along the top is 30 long.
    const QPointF centre(w / 2, h / 2);
    auto around = [](QPointF c, qreal cw, qreal ch) { return QRectF(c.x() - cw / 2, c.y() - ch / 2, cw, ch); };
    QPainterPath a;
    a.addRoundedRect(around(centre, frameWidth, frameHeight), shared::units::r(12), shared::units::r(12));
    QPainterPath b;
    b.addRoundedRect(around(centre, frameWidth - 2 * stroke, frameHeight - 2 * stroke), shared::units::r(10),
                     shared::units::r(10));
    QPainterPath vertical;
    vertical.addRect(around(QPointF(w / 2, 0), frameWidth - horizontalCorner, screenHeight));
    QPainterPath horizontal;
    horizontal.addRect(around(QPointF(0, h / 2), 2 * screenWidth, frameHeight - verticalCorner));
    b = b.united(vertical).united(horizontal);
    return a.subtracted(b);
}

ScannerCornersWidget::ScannerCornersWidget(qreal frameWidth, qreal frameHeight, qreal stroke, qreal horizontalCorner,
                                           qreal verticalCorner, QWidget* parent)
    : QWidget(parent),
      m_frameWidth(frameWidth),
      m_frameHeight(frameHeight),
      m_stroke(stroke),
      m_horizontal(horizontalCorner),
      m_vertical(verticalCorner) {
    setObjectName(QStringLiteral("scannerCorners"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ScannerCornersWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF screen = shared::ScreenScale::instance().viewSize().isEmpty()
                              ? QSizeF(window()->size())
                              : shared::ScreenScale::instance().viewSize();
    QColor white(Qt::white);
    white.setAlphaF(0.8);
    p.fillPath(scannerCornersPath(width(), height(), m_frameWidth, m_frameHeight, m_stroke, m_horizontal, m_vertical,
                                  screen.width(), screen.height()),
               white);
}

// ---- CodeScannerWidget ----

namespace {
// Falls back to the window's width while the screen scale has no view size.
qreal screenWidth(const QWidget* w) {
    const QSizeF view = shared::ScreenScale::instance().viewSize();
    return view.isEmpty() ? w->window()->width() : view.width();
}
}  // namespace

CodeScannerWidget::CodeScannerWidget(FrameSource* source, std::function<void(const QString&)> onScan, QWidget* parent)
    : QWidget(parent), m_onScan(std::move(onScan)) {
    setObjectName(QStringLiteral("codeScanner"));
    // The camera starts here, but the marks and the line wait for the first resizeEvent, since
    // their layout needs a size.
    m_camera = new QrScannerWidget(
        source, [this](std::optional<QString> code) { onDetected(std::move(code)); }, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// A code read during a sweep replaces the one that started it: if A starts the sweep and B is read
// before it ends, B is delivered. An empty text also starts a sweep, but onSweepDone delivers
// nothing for it.
void CodeScannerWidget::onDetected(std::optional<QString> code) {
    if (!code) return;
    m_lastCode = *code;
    if (m_scanned) return;  // the running sweep goes on
    m_scanned = true;
    rebuildLayers();
}

void CodeScannerWidget::onSweepDone() {
    if (!m_lastCode.isEmpty() && m_onScan) m_onScan(m_lastCode);
    // Cleared after the delivery, so a detection that arrives while m_onScan runs starts no second
    // sweep.
    m_scanned = false;
    // Deferred: the sweep that calls this is replaced by the horizontal line.
    QTimer::singleShot(0, this, [this] {
        // A code detected before this timer fires has already started a new sweep, which a rebuild
        // would restart.
        if (!m_scanned) rebuildLayers();
    });
}

// Replaces the marks and the line according to m_scanned. With W 300, H 400 and a screen width of
// 360, S is 60: the marks frame 240x320, the sweep runs from x 45 to 240, and the horizontal line
// is 210 wide and moves between y 60 and 340.
void CodeScannerWidget::rebuildLayers() {
    const qreal W = width();
    const qreal H = height();
    const qreal S = screenWidth(this) / 6;
    const qreal T = shared::units::h(2);
    delete m_corners;
    m_corners = new ScannerCornersWidget(0.8 * W, 0.8 * H, T, S, S, this);
    m_corners->setGeometry(rect());
    m_corners->show();
    // Deleted later, not at once, as the old line may still be handling its own signal.
    if (m_line) m_line->deleteLater();
    if (m_scanned)
        m_line = new VerticalScanWidget(
            0.7 * H, 0.15 * H, 0.15 * W, W - S, T, [this] { onSweepDone(); }, this);
    else
        m_line = new HorizontalScanWidget(0.7 * W, 0.15 * H, H - S, T, this);
    m_line->setGeometry(rect());
    m_line->show();
}

void CodeScannerWidget::resizeEvent(QResizeEvent*) {
    m_camera->setGeometry(rect());
    const qreal radius = shared::units::r(12);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    // The mask clips the child widgets as well, which gives the camera picture its rounded
    // corners.
    setMask(QRegion(clip.toFillPolygon().toPolygon()));
    // The marks and lines are laid out for the size they get.
    const bool sweeping = m_scanned;
    // A rebuild during a sweep would start it over and delay the delivery, so only the marks' area
    // follows the new size; the next rebuild lays out everything afresh.
    if (!sweeping || !m_line)
        rebuildLayers();
    else if (m_corners)
        m_corners->setGeometry(rect());
}

}  // namespace code_scanner
