#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// The office page's own drawing kit: colours, the text style, line icons,
// easing, the masonry arrangement, dashed outlines and the values of the
// looping decorations. Pure functions, so that the views and their tests
// share one definition of each rule.
namespace office::kit {

// Colour roles of every office view.
namespace colors {
inline const QColor accent{0x0F, 0x76, 0x6E};
inline const QColor accentFill{0xE6, 0xF2, 0xF0};
inline const QColor knocking{0xD9, 0x77, 0x06};
inline const QColor knockingText{0x8A, 0x4B, 0x00};
inline const QColor online{0x0E, 0x9F, 0x6E};
inline const QColor idleDot{0xF5, 0xA5, 0x24};
inline const QColor idleText{0xB2, 0x6A, 0x00};
inline const QColor text{0x0B, 0x14, 0x20};
inline const QColor secondary{0x3F, 0x4A, 0x5A};
inline const QColor muted{0x5B, 0x66, 0x75};
inline const QColor border{0xD7, 0xDC, 0xE2};
inline const QColor borderHover{0x8A, 0x95, 0xA4};
inline const QColor borderDim{0xE3, 0xE8, 0xEE};
inline const QColor fillDim{0xF8, 0xFA, 0xFB};
inline const QColor chip{0xF1, 0xF3, 0xF5};
inline const QColor hoverFill{0xF1, 0xF5, 0xF9};
inline const QColor page{0xF3, 0xF5, 0xF8};
}  // namespace colors

// The icon set of the office page, in declaration order.
enum class Icon {
    globe,
    chevronDown,
    layers,
    reception,
    mail,
    plus,
    stage,
    users,
    hand,
    clock,
    calendar,
    check,
    x,
    moon,
    door,
    headphones,
    building,
    arrowRight,
};
inline constexpr int kIconCount = int(Icon::arrowRight) + 1;

// "_I." followed by the icon's name.
QString iconText(Icon icon);
// The SVG document of the icon in `color`.
QString iconSvg(Icon icon, const QColor& color);
// The icon rendered at size × size (device pixels from `ratio`), kept per size and colour.
QPixmap iconPixmap(Icon icon, qreal size, const QColor& color, qreal ratio = 1.0);
void drawIcon(QPainter& painter, Icon icon, const QPointF& topLeft, qreal size, const QColor& color);

// "#" and six lower-case hex digits of the colour (alpha dropped).
QString hex(const QColor& color);
// The stable tint of a name.
QColor tintOf(const QString& name);
// Up to two upper-case initials, "?" when the name has none.
QString initials(const QString& name);

// The office text style: Inter at `size` and `weight`. Figures are drawn
// with equal widths by `drawText` (each digit centred in the widest digit's
// advance), since Qt 6.4 cannot switch on the font's tabular figures.
QFont officeFont(qreal size, int weight = 400);
// The width `drawText` takes for `text`.
qreal textWidth(const QString& text, const QFont& font);
// Draws `text` on one line from `topLeft`, cut with an ellipsis to `maxWidth`
// when given; `lineHeight` is the box height the text is centred in.
void drawText(QPainter& painter, const QPointF& topLeft, qreal lineHeight, const QString& text, const QFont& font,
              const QColor& color, std::optional<qreal> maxWidth = std::nullopt);
// `text` cut with "…" so that it takes at most `maxWidth`.
QString elided(const QString& text, const QFont& font, qreal maxWidth);

// The ease-in-out curve (0.42, 0, 0.58, 1) and the ease-out curve (0, 0, 0.58, 1), x limited to 0 … 1.
double ease(double x);
double easeOut(double x);

// Masonry: the column, offset of each child and the node's height.
struct MasonryPlace {
    int column = 0;
    QPointF offset;
};
struct MasonryResult {
    QList<MasonryPlace> places;
    double columnWidth = 0;
    double width = 0;
    double height = 0;
};
// Packs children of the given heights into `columns` columns of `width`:
// each goes to the shortest column, a column to the right winning only when
// it is shorter by more than half a unit. `heightOf(index, columnWidth)`
// gives the height of child `index` at the column width.
template <class HeightOf>
MasonryResult arrangeMasonry(int columns, double gap, double width, int count, HeightOf heightOf);
MasonryResult arrangeMasonry(int columns, double gap, double width, const QList<double>& heights);

// The dashes along a contour of `length`: 0–3, 6–9, … the last one ending at the contour's end at the latest.
QList<QPair<double, double>> dashSpans(double length);
// The dashed (or solid) 1-wide outline of a box with a corner radius, as strokes to draw.
QPainterPath outlinePath(const QRectF& box, double radius, bool solid);
// The same, computed afresh (outlinePath keeps what it computed by size).
QPainterPath outlinePathAtOrigin(const QRectF& box, double radius, bool solid);
void drawOutline(QPainter& painter, const QRectF& box, double radius, const QColor& color, bool solid);

// A looping clock: its value at `elapsedMs` after it started, and the runs completed.
struct LoopSpec {
    double periodMs = 1000;
    bool reverse = false;
    double initial = 0;
    std::optional<int> runs;
};
struct LoopState {
    double value = 0;
    int completedRuns = 0;
    bool finished = false;
};
LoopState loopAt(const LoopSpec& spec, double elapsedMs, bool animationsDisabled);

// A ripple ring: its scale and opacity at loop value v.
struct RippleSpec {
    QColor color;
    double periodMs = 1800;
    double phase = 0;
    std::optional<int> runs;
    double startScale = 1.0;
    double endScale = 1.6;
    double peakOpacity = 0.9;
    double outset = 3;
    double stroke = 1.5;
    std::optional<double> radius;  // none: a circle
    double span = 1.0;
};
struct RippleFrame {
    double scale = 1;
    double opacity = 0;
};
RippleFrame rippleAt(const RippleSpec& spec, double v);
const RippleSpec& liveDeskRipple();
const RippleSpec& knockRipple(int ring);
const RippleSpec& onlineRipple();

// The equaliser: bar i's loop and its height at that loop's value.
LoopSpec eqBarLoop(int bar);
double eqBarHeight(double v);
// The live badge's dot opacity at loop value v.
double badgeDotOpacity(double v);
// The knocking hand at t: moved `shift` to the left and turned by `angle` degrees.
struct HandPose {
    double shift = 0;
    double angleDegrees = 0;
};
HandPose knockingHandAt(double t);

// The orbit frames.
enum class Frame { none, voice, focus, self, knock };
QString frameText(Frame frame);
struct OrbitTiming {
    double turnMs = 0;
    std::optional<double> breathMs;
    QColor color;
};
OrbitTiming orbitTiming(Frame frame);
// The gradient's colour stops for a frame, from the top, clockwise.
QList<QPair<double, QColor>> orbitStops(Frame frame);
// The unit direction of the spark (the gradient's stop 0) at turn value v: (0, −1) at the top, clockwise.
QPointF sparkDirection(double v);
// The `QConicalGradient` angle (degrees, counter-clockwise from 3 o'clock)
// whose stop at `s` lies at the clockwise position s from the spark's start.
double conicalStartAngle(double v);

// `_Clock`: minutes and seconds filled to two digits; minutes unbounded.
QString clockText(qint64 seconds);

template <class HeightOf>
MasonryResult arrangeMasonry(int columns, double gap, double width, int count, HeightOf heightOf) {
    MasonryResult result;
    const int n = std::max(columns, 1);
    double c = (width - (n - 1) * gap) / n;
    if (c < 0) c = 0;
    result.columnWidth = c;
    result.width = width;
    QList<double> heights(n, 0.0);
    for (int i = 0; i < count; ++i) {
        int column = 0;
        for (int k = 1; k < n; ++k)
            if (heights[k] < heights[column] - 0.5) column = k;
        const double h = heightOf(i, c);
        result.places.append({column, QPointF(column * (c + gap), heights[column])});
        heights[column] += h + gap;
    }
    double tallest = 0;
    for (double h : heights) tallest = std::max(tallest, h);
    result.height = tallest > 0 ? tallest - gap : 0;
    return result;
}

}  // namespace office::kit
