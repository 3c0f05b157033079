/*
 * Draws SVG icons, optionally tinted, into any painter, a pixmap or a small widget. VectorIcon
 * holds just a path, colour, width and fit; parsed files and tinted images sit in caches shared by
 * all icons, which must be used on the UI thread. The pixmap functions and the widget choose a box
 * and end in paint, which fits the picture to it. An untinted icon is rendered directly, while a
 * tinted one goes through a cached image. An unreadable file is logged and then draws nothing.
 */
#include "shared/icons/vector_icon.h"

#include <cmath>
#include <memory>

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "common/assets.h"
#include "common/logger.h"
#include "shared/utils/paint_stamps.h"

namespace shared {

namespace {

// One parsed renderer per file for the life of the program (UI thread only).
QSvgRenderer* rendererFor(const QString& relativePath) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(relativePath);
    if (it == renderers.end()) {
        auto renderer = std::make_shared<QSvgRenderer>(common::assetPath(relativePath));
        if (!renderer->isValid()) common::consoleLog(QStringLiteral("icon: cannot read %1").arg(relativePath));
        // A file that failed to parse is kept as well, so it is read and logged once and later
        // calls just get null. The pointer handed out stays good because entries are never
        // removed.
        it = renderers.insert(relativePath, renderer);
    }
    return it.value()->isValid() ? it.value().get() : nullptr;
}

// A tinted icon is drawn once per file, colour and pixel size and then
// copied: rail tiles, buttons and list rows repaint the same few icons in
// every frame (UI thread only, as the renderers).
QImage tintedLayer(QSvgRenderer& renderer, const QString& relativePath, const QSize& pixels, const QColor& color) {
    // The limit counts bytes, as insert below gives the image's size as its cost.
    static QCache<QString, QImage> layers(8 * 1024 * 1024);
    // Holds whatever changes the pixels, for example "icons/a.svg|24x24|ff229ed9". A new drawing
    // option would have to join the key, or icons would share wrong images.
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(relativePath)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba64().toArgb32(), 0, 16);
    // Returns a copy that shares the pixels, so the caller's image survives when the cache drops
    // its entry.
    if (const QImage* cached = layers.object(key)) return *cached;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // Source-in tint: draw the picture alone, then paint the colour only
        // where it has alpha, keeping soft edges soft.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&layerPainter, QRectF(QPointF(), QSizeF(pixels)));
        layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layerPainter.fillRect(layer.rect(), color);
    }
    // The painter's scope has closed by now; an image must not be replaced while a painter is
    // still active on it.
    layer = PaintStamps::kept(layer);
    // The cache owns the new QImage. It refuses and deletes an entry that costs more than the
    // limit, so the cost is capped: an oversized image is still kept, at the price of pushing the
    // others out.
    layers.insert(key, new QImage(layer), int(std::min<qsizetype>(layer.sizeInBytes(), 8 * 1024 * 1024)));
    return layer;
}

// Scales with the proportions kept and centres the result. A 20x10 picture in a 40x40 box becomes
// 40x20 at y = 10 when contained, or 80x40 at x = -20 with Cover. An empty picture or box gives
// the box back unchanged.
QRectF fittedRect(const QSizeF& picture, const QRectF& box, IconFit fit) {
    if (picture.isEmpty() || box.isEmpty()) return box;
    QSizeF scaled =
        picture.scaled(box.size(), fit == IconFit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF rect(QPointF(), scaled);
    rect.moveCenter(box.center());
    return rect;
}

}  // namespace

VectorIcon::VectorIcon(QString relativePath, std::optional<QColor> color, std::optional<qreal> width, IconFit fit)
    : m_relativePath(std::move(relativePath)), m_color(std::move(color)), m_width(width), m_fit(fit) {}

QString VectorIcon::filePath() const { return common::assetPath(m_relativePath); }

bool VectorIcon::isValid() const { return !m_relativePath.isEmpty() && rendererFor(m_relativePath); }

QSizeF VectorIcon::naturalSize() const {
    if (m_relativePath.isEmpty()) return {};
    const QSvgRenderer* renderer = rendererFor(m_relativePath);
    return renderer ? QSizeF(renderer->defaultSize()) : QSizeF();
}

// With a width set, the height follows the picture: 24x12 at width 32 gives 32x16. If the file
// gives no size, the width makes a square.
QSizeF VectorIcon::size() const {
    const QSizeF natural = naturalSize();
    if (!m_width) return natural;
    if (natural.isEmpty()) return QSizeF(*m_width, *m_width);
    return QSizeF(*m_width, *m_width * natural.height() / natural.width());
}

void VectorIcon::paint(QPainter& painter, const QRectF& box) const {
    if (m_relativePath.isEmpty() || box.isEmpty()) return;
    QSvgRenderer* renderer = rendererFor(m_relativePath);
    if (!renderer) return;
    const QRectF target = fittedRect(renderer->defaultSize(), box, m_fit);
    painter.save();
    // Cover reaches beyond the box, so it is clipped. Intersecting keeps the caller's own clip in
    // force; replacing it would undo the circle set by roundPixmap.
    if (m_fit == IconFit::Cover) painter.setClipRect(box, Qt::IntersectClip);
    if (!m_color) {
        renderer->render(&painter, target);
    } else {
        // The layer is made in device pixels to stay sharp: a target 20 wide at ratio 1.5 needs
        // 30. Fractions round up, and drawImage fits the layer back into the logical target.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize pixels(int(std::ceil(target.width() * dpr)), int(std::ceil(target.height() * dpr)));
        const QImage layer = tintedLayer(*renderer, m_relativePath, pixels, *m_color);
        painter.drawImage(target, layer, QRectF(layer.rect()));
    }
    painter.restore();
}

QPixmap VectorIcon::pixmap(qreal devicePixelRatio) const {
    const QSizeF logical = size();
    const QSize pixels(int(std::ceil(logical.width() * devicePixelRatio)),
                       int(std::ceil(logical.height() * devicePixelRatio)));
    // An icon without a path or a usable size ends here with a null pixmap.
    if (pixels.isEmpty()) return {};
    QPixmap result(pixels);
    // From here the painter works in logical units, so the box below is not multiplied by the
    // ratio; paint reads the ratio from this pixmap for its tinted layer.
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(QPointF(), logical));
    return result;
}

QPixmap VectorIcon::roundPixmap(qreal side, qreal devicePixelRatio) const {
    const int pixels = int(std::ceil(side * devicePixelRatio));
    if (pixels <= 0) return {};
    QPixmap result(pixels, pixels);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    // Paints a Cover copy whatever this icon's own fit is, so that the picture fills the circle
    // without gaps. The width can be left out, as paint goes by the box alone.
    VectorIcon(m_relativePath, m_color, std::nullopt, IconFit::Cover).paint(painter, QRectF(0, 0, side, side));
    return result;
}

QWidget* VectorIcon::widget(QWidget* parent) const { return new VectorIconWidget(*this, parent); }

VectorIconWidget::VectorIconWidget(VectorIcon icon, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Fixed makes layouts use sizeHint exactly, neither stretching nor squeezing the icon.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VectorIconWidget::setIcon(VectorIcon icon) {
    m_icon = std::move(icon);
    // The new icon may differ in size, so the layout must ask for the hint again; update alone
    // would just repaint.
    updateGeometry();
    update();
}

// An icon without a picture has the invalid size -1x-1, which is raised to 0x0 here.
QSize VectorIconWidget::sizeHint() const { return m_icon.size().toSize().expandedTo(QSize(0, 0)); }

void VectorIconWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box(QPointF(), m_icon.size());
    // Cover takes the whole widget as its box; otherwise the icon keeps its own size and sits in
    // the middle.
    if (m_icon.fit() == IconFit::Cover) box = rect();
    box.moveCenter(QRectF(rect()).center());
    m_icon.paint(painter, box);
}

namespace icons_detail {

VectorIcon vectorMember(const char* member, const char* file, const IconArgs& args) {
    const QString name = QString::fromLatin1(member);
    // The caller's colour wins over the member's default, and the width below follows the same
    // order. With neither, the file's own colours and size apply.
    std::optional<QColor> color = args.color ? args.color : defaultColor(name);
    std::optional<qreal> width = args.width ? args.width : defaultWidth(name);
    return VectorIcon(QStringLiteral("icons/") + QLatin1String(file), color, width);
}

QPixmap rasterMember(const char* file) {
    const QString path = common::assetPath(QStringLiteral("icons/") + QLatin1String(file));
    QPixmap picture(path);
    // The null picture is still returned after logging, so callers get an empty pixmap and no
    // exception.
    if (picture.isNull()) common::consoleLog(QStringLiteral("icon: cannot read %1").arg(QLatin1String(file)));
    return picture;
}

}  // namespace icons_detail

}  // namespace shared
