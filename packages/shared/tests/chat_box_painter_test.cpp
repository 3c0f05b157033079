/*
 * Compares what BoxPainter paints into an offscreen image with a reference drawn by plain QPainter
 * calls. canvas() gives both sides a transparent picture of one size, outline() builds the rounded
 * box as a single path for the reference, and largestDifference() reduces two pictures to one
 * number that a test holds under a limit. The painters live in inner blocks, so painting has ended
 * before pixels are read.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "shared/widgets/chat/chat_list_rules.h"
#include "widgets/chat/box_painter.h"

using namespace shared;
using chat_detail::BoxPainter;
using chat_detail::Corners;

namespace {

// Sizes are in painter units: ratio 2 gives 320 by 180 pixels, yet tests paint with the same
// coordinates. A new QImage has undefined content, so without the fill an untouched pixel would
// not reliably read as alpha 0.
QImage canvas(qreal ratio = 1) {
    QImage image((QSizeF(160, 90) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    // Walks the size of a, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                             std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

QPainterPath outline(const QRectF& r, Corners c) {
    QPainterPath path;
    const auto corner = [&path](qreal radius, const QRectF& circle, qreal start, const QPointF& point) {
        // arcTo first draws a line from the current point to the start of the arc, so the straight
        // edges need no calls of their own. A zero radius has no arc, and the line must then go to
        // the corner point itself.
        if (radius > 0) {
            path.arcTo(circle, start, -90);
        } else {
            path.lineTo(point);
        }
    };
    path.moveTo(r.left() + c.topLeft, r.top());
    // arcTo takes the rectangle around the whole circle, hence twice the radius. For the box 10,
    // 5, 120 x 70 and a top-right radius of 18 that is 94, 5, 36 x 36. The sweep of -90 runs
    // clockwise.
    const qreal tr = 2 * c.topRight, br = 2 * c.bottomRight, bl = 2 * c.bottomLeft, tl = 2 * c.topLeft;
    corner(c.topRight, QRectF(r.right() - tr, r.top(), tr, tr), 90, r.topRight());
    corner(c.bottomRight, QRectF(r.right() - br, r.bottom() - br, br, br), 0, r.bottomRight());
    corner(c.bottomLeft, QRectF(r.left(), r.bottom() - bl, bl, bl), 270, r.bottomLeft());
    corner(c.topLeft, QRectF(r.left(), r.top(), tl, tl), 180, r.topLeft());
    path.closeSubpath();
    return path;
}

}  // namespace

// The pieces paint what one antialiased fill of the whole outline paints, on
// whole pixels, without seams: a translucent colour or a gradient is laid
// once everywhere.
TEST(BoxPainter, FillsInPiecesWhatTheWholeOutlineFills) {
    QLinearGradient gradient(QPointF(0, 0), QPointF(150, 90));
    gradient.setColorAt(0, QColor(0xCF, 0xE3, 0xE0));
    gradient.setColorAt(1, QColor(0x9C, 0xC3, 0xBE, 128));
    struct Case {
        const char* name;
        QRectF box;
        Corners corners;
        QBrush brush;
        qreal ratio;
    } cases[] = {
        {"bubble", {10, 5, 120, 70}, {18, 18, 6, 18}, QColor(0xD7, 0xF4, 0xE5), 1},
        {"between pixels", {10.4, 5.6, 120.3, 70.2}, {18, 6, 18, 0}, QColor(0xD7, 0xF4, 0xE5), 1},
        {"translucent", {10, 5, 120, 70}, Corners::all(16), QColor(15, 118, 110, 30), 1},
        {"a pill", {20, 30, 80, 23}, Corners::all(40), QColor(15, 118, 110, 30), 1},
        {"tall", {4, 2, 150, 86}, {16, 16, 4, 16}, Qt::white, 1},
        {"twice the pixels", {10.3, 5.7, 120, 70}, {18, 18, 6, 18}, QColor(15, 118, 110, 30), 2},
        {"a gradient in bands", {4, 2, 150, 86}, Corners::all(12), gradient, 1},
    };
    for (const Case& c : cases) {
        QImage pieces = canvas(c.ratio), whole = canvas(c.ratio);
        QRectF snapped;
        {
            QPainter p(&pieces);
            p.setRenderHint(QPainter::Antialiasing);
            snapped = BoxPainter::snapped(p, c.box);
            BoxPainter::fill(p, c.box, c.corners, c.brush);
        }
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            // The reference has to limit the radii itself: the pill's 40 becomes 23 / 2 = 11.5,
            // while fill() is handed the 40.
            const qreal limit = std::min(snapped.width(), snapped.height()) / 2;
            Corners clamped = c.corners;
            for (qreal* r : {&clamped.topLeft, &clamped.topRight, &clamped.bottomRight, &clamped.bottomLeft})
                *r = std::min(*r, limit);
            p.fillPath(outline(snapped, clamped), c.brush);
        }
        // Whole device pixels: the snapped box's edges are whole numbers there.
        const QRectF device = QTransform::fromScale(c.ratio, c.ratio).mapRect(snapped);
        EXPECT_EQ(device, QRectF(device.toRect())) << c.name;
        EXPECT_LT((snapped.center() - c.box.center()).manhattanLength(), 1.0) << c.name;
        EXPECT_LE(largestDifference(pieces, whole), 10) << c.name;
        // The middle is the colour laid once.
        const QPoint middle = QTransform::fromScale(c.ratio, c.ratio).map(snapped.center()).toPoint();
        // Exact equality shows up pieces that overlap: alpha 30 laid twice would read about 30 +
        // 30 * 225 / 255 = 56.
        EXPECT_EQ(pieces.pixel(middle), whole.pixel(middle)) << c.name;
    }
}

TEST(BoxPainter, BottomPartPaintsOnlyTheFoot) {
    QImage image = canvas();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The box ends at y 70 and its larger bottom radius is 18, so the band starts at 52: row
        // 53 is painted and row 50 is not.
        BoxPainter::fill(p, QRectF(10, 10, 100, 60), {18, 18, 6, 18}, Qt::black, BoxPainter::Part::bottom);
    }
    // The lower band (as tall as the larger bottom corner) is painted, nothing above it.
    EXPECT_EQ(qAlpha(image.pixel(60, 69)), 255);
    EXPECT_EQ(qAlpha(image.pixel(60, 53)), 255);
    EXPECT_EQ(qAlpha(image.pixel(60, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(12, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(10, 69)), 0);  // the rounded bottom-left corner
}

TEST(BoxPainter, StrokesABorderOnePixelInside) {
    QImage image = canvas();
    const QRectF box(10, 10, 100, 60);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        BoxPainter::stroke(p, box, Corners::all(12), Qt::black);
    }
    QImage reference = canvas();
    {
        QPainter p(&reference);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so an inset of half a pixel puts the line on whole pixels
        // inside the box. The radius shrinks by the same half, from 12 to 11.5.
        p.setPen(QPen(Qt::black, 1));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    }
    // The straight edges are whole pixels just inside the box; inside and outside stay empty.
    for (const QPoint at : {QPoint(60, 10), QPoint(60, 69), QPoint(10, 40), QPoint(109, 40)})
        EXPECT_EQ(qAlpha(image.pixel(at)), 255) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(60, 11), QPoint(60, 9), QPoint(11, 40), QPoint(60, 40), QPoint(10, 10)})
        EXPECT_EQ(qAlpha(image.pixel(at)), 0) << at.x() << "," << at.y();
    EXPECT_LE(largestDifference(image, reference), 80);
}
