#include "shared/widgets/orb/ivra_orb.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace shared {

void IvraOrbController::setMode(IvraOrbMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    emit changed();
}

namespace orb {

OrbSmoothing tick(const OrbSmoothing& state, double elapsedSeconds, const OrbInputs& in) {
    OrbSmoothing next = state;
    const double dt = state.lastElapsed == 0 ? 0 : std::min(elapsedSeconds - state.lastElapsed, kMaxStep);
    next.lastElapsed = elapsedSeconds;
    next.time = state.time + dt;
    next.peak = std::max(in.level, state.peak * std::exp(-in.decay * dt));
    double target = std::max(in.level, next.peak);
    if (in.pulseLevel) target = std::max(std::clamp(std::max(in.level, *in.pulseLevel), 0.0, 1.0), next.peak);
    const double rate = target > state.smoothedLevel ? kRiseRate : in.decay;
    next.smoothedLevel = state.smoothedLevel + (target - state.smoothedLevel) * (1 - std::exp(-rate * dt));
    return next;
}

Frame frame(const OrbSmoothing& state, double gain, IvraOrbMode mode, QSizeF paintSize, double pixelRatio) {
    return {.width = paintSize.width(),
            .height = paintSize.height(),
            .time = state.time,
            .level = std::clamp(state.smoothedLevel * gain, 0.0, 1.0),
            .mode = double(int(mode)),
            .physicalSize = std::min(paintSize.width(), paintSize.height()) * pixelRatio};
}

bool shouldRepaint(const Frame& next, const Frame& old) {
    // Written with != so that a NaN on either side counts as a change.
    return next.time != old.time || next.level != old.level || next.mode != old.mode;
}

namespace {
struct Palette {
    QColor core, mid, edge, glow;
};
Palette paletteFor(double mode) {
    if (mode >= 2)
        return {QColor(0xE9, 0xD5, 0xFF), QColor(0x8B, 0x5C, 0xF6), QColor(0x1E, 0x1B, 0x4B), QColor(0xA7, 0x8B, 0xFA)};
    if (mode >= 1)
        return {QColor(0xCC, 0xFB, 0xF1), QColor(0x14, 0xB8, 0xA6), QColor(0x0A, 0x1F, 0x1D), QColor(0x5E, 0xEA, 0xD4)};
    return {QColor(0xE6, 0xF2, 0xF0), QColor(0x0F, 0x76, 0x6E), QColor(0x0A, 0x1F, 0x1D), QColor(0x99, 0xF6, 0xE4)};
}
QColor withAlpha(QColor c, double a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

// The outer glow at full strength, drawn once per colour, size and pixel
// ratio: a frame lays it down at the level's opacity, which scales the
// gradient's alpha as drawing the gradient at that alpha would.
const QImage& glowAtFullStrength(const QColor& color, QSizeF size, qreal pixelRatio) {
    struct Cached {
        QRgb color = 0;
        QSizeF size;
        qreal pixelRatio = 0;
        QImage image;
    };
    thread_local Cached cached;
    if (cached.image.isNull() || cached.color != color.rgba() || cached.size != size ||
        cached.pixelRatio != pixelRatio) {
        QImage image((size * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QRectF box(QPointF(0, 0), size);
        QRadialGradient glow(box.center(), std::min(size.width(), size.height()) / 2);
        glow.setColorAt(0.45, withAlpha(color, 1));
        glow.setColorAt(1.0, withAlpha(color, 0));
        painter.fillRect(box, glow);
        cached = {color.rgba(), size, pixelRatio, std::move(image)};
    }
    return cached.image;
}
}  // namespace

void paint(QPainter& p, const QRectF& box, const Frame& f) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Palette pal = paletteFor(f.mode);
    const QPointF c = box.center();
    const double side = std::min(box.width(), box.height());
    const double breathe = 0.02 * std::sin(f.time * 1.6);
    const double radius = side * (0.30 + 0.06 * f.level + breathe);

    // Outer glow, brighter with the level.
    const qreal pixelRatio = p.device() ? p.device()->devicePixelRatioF() : 1;
    p.setOpacity(std::clamp(0.35 + 0.35 * f.level, 0.0, 1.0));
    p.drawImage(box.topLeft(), glowAtFullStrength(pal.glow, box.size(), pixelRatio));
    p.setOpacity(1);

    // The sphere.
    QRadialGradient body(c + QPointF(-radius * 0.3, -radius * 0.35), radius * 1.35);
    body.setColorAt(0, pal.core);
    body.setColorAt(0.5, pal.mid);
    body.setColorAt(1, pal.edge);
    QPainterPath sphere;
    sphere.addEllipse(c, radius, radius);
    p.fillPath(sphere, body);

    // Drifting light blobs inside the sphere (each fills only the sphere);
    // they swirl faster with the level.
    for (int i = 0; i < 3; ++i) {
        const double angle = f.time * (0.5 + 0.4 * i + 1.2 * f.level) + i * 2.094;
        const QPointF at = c + QPointF(std::cos(angle), std::sin(angle * 1.3)) * radius * 0.45;
        QRadialGradient blob(at, radius * (0.55 + 0.2 * f.level));
        blob.setColorAt(0, withAlpha(pal.core, 0.55));
        blob.setColorAt(1, withAlpha(pal.core, 0));
        p.fillPath(sphere, blob);
    }

    // A ring that swells with the voice.
    p.setPen(QPen(withAlpha(pal.glow, 0.25 + 0.5 * f.level), 1.5 + 2 * f.level));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius * (1.08 + 0.12 * f.level), radius * (1.08 + 0.12 * f.level));
    p.restore();
}

}  // namespace orb

IvraOrb::IvraOrb(IvraOrbController* controller, qreal size, QWidget* parent)
    : QWidget(parent), m_size(size), m_ticker(new QTimer(this)) {
    setObjectName(QStringLiteral("ivraOrb"));
    setFixedSize(int(size), int(size));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_ticker->setTimerType(Qt::PreciseTimer);
    m_ticker->setInterval(16);
    connect(m_ticker, &QTimer::timeout, this, [this] { tickAt(m_clockOffset + m_clock.elapsed() / 1000.0); });
    setController(controller);
}

IvraOrb::~IvraOrb() { m_ticker->stop(); }

void IvraOrb::setController(IvraOrbController* controller) {
    if (controller == m_controller) return;
    if (m_controller) disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller) connect(m_controller, &IvraOrbController::changed, this, [this] { update(); });
}

bool IvraOrb::isTicking() const { return m_ticker->isActive(); }

QSize IvraOrb::sizeHint() const { return {int(m_size), int(m_size)}; }

void IvraOrb::tickAt(double elapsedSeconds) {
    if (!m_controller) return;
    m_state =
        orb::tick(m_state, elapsedSeconds,
                  {.level = m_controller->level, .decay = m_controller->decay, .pulseLevel = m_controller->pulseLevel});
    if (orb::shouldRepaint(currentFrame(), m_lastPainted)) update();
}

orb::Frame IvraOrb::currentFrame() const {
    const double gain = m_controller ? m_controller->gain : 1;
    const IvraOrbMode mode = m_controller ? m_controller->mode() : IvraOrbMode::idle;
    return orb::frame(m_state, gain, mode, QSizeF(size()), devicePixelRatioF());
}

void IvraOrb::showEvent(QShowEvent*) {
    // The clock keeps counting from where it stopped, so hiding and showing
    // again does not jump the animation.
    m_clockOffset = m_state.lastElapsed;
    m_clock.start();
    m_ticker->start();
}

void IvraOrb::hideEvent(QHideEvent*) { m_ticker->stop(); }

void IvraOrb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_lastPainted = currentFrame();
    orb::paint(p, QRectF(rect()), m_lastPainted);
}

}  // namespace shared
