/*
 * Paints the panel that covers the messages page during a file drag, and renders small line icons,
 * held here as SVG text, in a colour chosen by the caller. The panel centres its circle and
 * caption as one block measured from the current font. The icons are drawn through an intermediate
 * image so that recolouring can't touch what is already on the target.
 */
#include "pages/messages/drop_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "shared/framework/translations.h"
#include "shared/theme/text_styles.h"

namespace conversation {

// The black in these icons is a placeholder: paint() keeps only the coverage of the strokes and
// fills and replaces their colour.
const char* const ChatActionIcon::kVideoCall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="1.5" stroke-linejoin="round"><rect x="2.6" y="6" width="13" height="12" rx="2.6"/><path d="M15.6 10.2 L21.4 7 V17 L15.6 13.8 Z"/></svg>)";
const char* const ChatActionIcon::kCall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"><path d="M6.6 3.5h2.6l1.4 4-2 1.4a11 11 0 0 0 6.5 6.5l1.4-2 4 1.4v2.6a2 2 0 0 1-2.2 2A16.5 16.5 0 0 1 4.6 5.7 2 2 0 0 1 6.6 3.5z"/></svg>)";
const char* const ChatActionIcon::kMore =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="black"><circle cx="5" cy="12" r="1.6"/><circle cx="12" cy="12" r="1.6"/><circle cx="19" cy="12" r="1.6"/></svg>)";
const char* const ChatActionIcon::kNewChat =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"><path d="M4 5.5A2.5 2.5 0 0 1 6.5 3h11A2.5 2.5 0 0 1 20 5.5v8a2.5 2.5 0 0 1-2.5 2.5H10l-4.5 4v-4A2.5 2.5 0 0 1 4 13.5z"/><path d="M12 6.5v6M9 9.5h6"/></svg>)";

// The image is sized in device pixels: a 24 x 24 box at ratio 2 gives 48 x 48 pixels. With the
// ratio set on the image, drawing still uses the 24 x 24 coordinates and the result stays sharp.
void ChatActionIcon::paint(QPainter& painter, const QByteArray& svg, const QRectF& box, const QColor& color) {
    // Drawn alone, then every painted pixel takes the colour.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // This painter lives in its own block so that it has finished with the image before the
        // image is drawn.
        QPainter p(&image);
        QSvgRenderer renderer(svg);
        renderer.render(&p, QRectF(QPointF(), box.size()));
        // SourceIn scales the colour by the alpha already there. Empty pixels stay transparent,
        // and a half-covered edge pixel gets the colour at half strength, which keeps the smooth
        // edges.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(), box.size()), color);
    }
    painter.drawImage(box.topLeft(), image);
}

DropOverlay::DropOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DropOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(12, 12, -12, -12);
    QPainterPath shape;
    // The 2 wide border is centred on this path, so the extra inset of 1 puts its outer edge
    // exactly on the panel, 12 from the widget's edge.
    shape.addRoundedRect(panel.adjusted(1, 1, -1, -1), 16, 16);
    // The leading E6 is an alpha of 230 out of 255, so the page shows faintly through. fromRgba()
    // keeps that alpha, while the plain QColor constructor used for the other colours makes them
    // opaque.
    p.fillPath(shape, QColor::fromRgba(0xE6F7FBF9));
    p.setPen(QPen(QColor(0x0F7B5F), 2));
    p.drawPath(shape);
    const QFont font = shared::TextStyles::bold.builder(16, QColor(0x1F2328)).font();
    const QString text = shared::tr("drop_files_here");
    const qreal textHeight = QFontMetricsF(font).height();
    // Circle, gap and caption form one block. With a text height of 20 it is 56 + 14 + 20 = 90
    // high and starts 45 above the centre; the caption below uses the same gap of 14.
    const qreal total = 56 + 14 + textHeight;
    const qreal top = panel.center().y() - total / 2;
    const QRectF circle(panel.center().x() - 28, top, 56, 56);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD3EBE2));
    p.drawEllipse(circle);
    // The upload mark: an arrow up over a tray.
    p.setPen(QPen(QColor(0x0F7B5F), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = circle.center();
    p.drawLine(QPointF(c.x(), c.y() - 9), QPointF(c.x(), c.y() + 5));
    p.drawPolyline(QPolygonF{QPointF(c.x() - 6, c.y() - 3), QPointF(c.x(), c.y() - 9), QPointF(c.x() + 6, c.y() - 3)});
    p.drawPolyline(QPolygonF{QPointF(c.x() - 10, c.y() + 4), QPointF(c.x() - 10, c.y() + 10),
                             QPointF(c.x() + 10, c.y() + 10), QPointF(c.x() + 10, c.y() + 4)});
    p.setFont(font);
    p.setPen(QColor(0x1F2328));
    p.drawText(QRectF(panel.left(), circle.bottom() + 14, panel.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop,
               text);
}

}  // namespace conversation
