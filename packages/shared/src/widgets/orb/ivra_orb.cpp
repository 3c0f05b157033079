#include "shared/widgets/orb/ivra_orb.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QTimer>

#include "widgets/orb/orb_sphere_layer.h"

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

// The outer glow at full strength, drawn once per colour and size in device
// pixels: a frame lays it down at the level's opacity, which scales the
// gradient's alpha as drawing the gradient at that alpha would.
const QImage& glowAtFullStrength(const QColor& color, int pixels, qreal pixelRatio) {
    struct Cached {
        QRgb color = 0;
        QImage image;
    };
    thread_local Cached cached;
    if (cached.image.width() != pixels || cached.color != color.rgba()) {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QRadialGradient glow(QPointF(pixels, pixels) / 2, pixels / 2.0);
        glow.setColorAt(0.45, withAlpha(color, 1));
        glow.setColorAt(1.0, withAlpha(color, 0));
        painter.fillRect(image.rect(), glow);
        cached = {color.rgba(), std::move(image)};
    }
    cached.image.setDevicePixelRatio(pixelRatio);
    return cached.image;
}

LayerColour premultiplied(const QColor& c, double alpha) {
    const float a = float(std::clamp(alpha, 0.0, 1.0));
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}
}  // namespace

void paint(QPainter& p, const QRectF& box, const Frame& f) {
    const double side = std::min(box.width(), box.height());
    if (side <= 0) return;
    const Palette pal = paletteFor(f.mode);
    const double breathe = 0.02 * std::sin(f.time * 1.6);
    const double radius = side * (0.30 + 0.06 * f.level + breathe);

    // The frame is laid down as two images in device pixels: the cached glow
    // and a layer of the sphere and its ring worked out in one pass. Filling
    // each gradient over an antialiased path instead took a pass of its own
    // and a spread over Qt's thread pool per fill.
    const QTransform device = p.deviceTransform();
    // Scaled and moved only: the images go down unscaled on the device's
    // pixels. Otherwise they are made at twice the painter's scale and
    // transformed smoothly, which keeps the edges about as sharp.
    const bool aligned = device.type() <= QTransform::TxScale && qFuzzyCompare(device.m11(), device.m22());
    const double scale = std::sqrt(std::abs(device.determinant())) * (aligned ? 1 : 2);
    const QPointF centre = aligned ? device.map(box.center()) : box.center() * scale;
    p.save();
    qreal ratio = scale;
    if (aligned) {
        p.resetTransform();
        ratio = p.deviceTransform().m11();
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // Images of the device's ratio, placed on whole device pixels.
    const auto blit = [&](QPoint at, const QImage& image) { p.drawImage(QPointF(at) / ratio, image); };

    // Outer glow, brighter with the level.
    const int glowPixels = int(std::lround(side * scale));
    const qreal opacity = p.opacity();
    p.setOpacity(opacity * std::clamp(0.35 + 0.35 * f.level, 0.0, 1.0));
    blit((centre - QPointF(glowPixels, glowPixels) / 2).toPoint(), glowAtFullStrength(pal.glow, glowPixels, ratio));
    p.setOpacity(opacity);

    // The sphere with its blobs, which swirl faster with the level, and the
    // ring that swells with the voice.
    const float r = float(radius * scale);
    const double ringRadius = radius * (1.08 + 0.12 * f.level) * scale;
    const double ringWidth = (1.5 + 2 * f.level) * scale;
    const double extent = ringRadius + ringWidth / 2 + 1;
    const QRect area(int(std::floor(centre.x() - extent)), int(std::floor(centre.y() - extent)),
                     int(std::ceil(2 * extent)) + 1, int(std::ceil(2 * extent)) + 1);
    SphereLayer layer;
    layer.centreX = float(centre.x() - area.x());
    layer.centreY = float(centre.y() - area.y());
    layer.radius = r;
    layer.core = premultiplied(pal.core, 1);
    layer.mid = premultiplied(pal.mid, 1);
    layer.edge = premultiplied(pal.edge, 1);
    layer.lightX = layer.centreX - 0.3f * r;
    layer.lightY = layer.centreY - 0.35f * r;
    layer.bodyRadius = 1.35f * r;
    layer.blob = premultiplied(pal.core, 0.55);
    for (int i = 0; i < 3; ++i) {
        const double angle = f.time * (0.5 + 0.4 * i + 1.2 * f.level) + i * 2.094;
        layer.blobX[i] = layer.centreX + float(std::cos(angle)) * r * 0.45f;
        layer.blobY[i] = layer.centreY + float(std::sin(angle * 1.3)) * r * 0.45f;
    }
    layer.blobRadius = r * float(0.55 + 0.2 * f.level);
    layer.pen = premultiplied(pal.glow, 0.25 + 0.5 * f.level);
    layer.ringRadius = float(ringRadius);
    layer.ringWidth = float(ringWidth);
    // One buffer for every frame of this size.
    thread_local QImage pixels;
    if (pixels.size() != area.size()) pixels = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(ratio);
    layer.render(pixels.bits(), pixels.width(), pixels.height(), pixels.bytesPerLine());
    blit(area.topLeft(), pixels);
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
