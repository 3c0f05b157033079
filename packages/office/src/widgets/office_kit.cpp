/*
 * Supplies the measurements, cached drawings and time curves behind the office's painted controls.
 * Text goes through textWidth, elided and drawText, which must treat digits alike, or the measured
 * width no longer matches what is painted. Outlines run from dashSpans through outlinePathAtOrigin
 * into a cache of paths. For motion, loopAt turns elapsed milliseconds into a loop value, and
 * small pure functions turn such a value into a scale, opacity, height or angle, so no running
 * animation is stored here. The caches are function-local statics filled on first use without
 * locks, so this code belongs on the GUI thread alone.
 */
#include "widgets/office_kit.h"

#include <array>
#include <cmath>

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QStaticText>
#include <QSvgRenderer>

#include "shared/theme/text_styles.h"
#include "shared/utils/paint_stamps.h"

namespace office::kit {

namespace {

// A body holds bare shapes: iconSvg wraps them in a root that sets no fill, the stroke colour and
// round caps. The stroke is in grid units and scales with the icon, so 1.75 at size 12 comes out
// 0.875 wide. The 0.01-long lines in some bodies show as dots only because of the round caps.
struct IconDrawing {
    const char* name;
    double stroke;
    const char* body;
};

// The drawings on a 24 × 24 grid, in the order of `Icon`.
const std::array<IconDrawing, kIconCount> kIcons{{
    {"globe", 1.75,
     R"(<circle cx="12" cy="12" r="10"/><path d="M2 12h20"/><path d="M12 2a15.3 15.3 0 0 1 4 10 15.3 15.3 0 0 1-4 10 15.3 15.3 0 0 1-4-10 15.3 15.3 0 0 1 4-10z"/>)"},
    {"chevronDown", 1.75, R"(<path d="m6 9 6 6 6-6"/>)"},
    {"layers", 1.75, R"(<path d="m12 2 10 5-10 5L2 7l10-5z"/><path d="m2 12 10 5 10-5"/><path d="m2 17 10 5 10-5"/>)"},
    {"reception", 1.75,
     R"(<path d="M2 18h20"/><path d="M4 18a8 8 0 0 1 16 0"/><path d="M12 10V7"/><path d="M10 7h4"/>)"},
    {"mail", 1.75, R"(<rect x="2" y="4" width="20" height="16" rx="2"/><path d="m22 7-10 6L2 7"/>)"},
    {"plus", 2.0, R"(<path d="M12 5v14M5 12h14"/>)"},
    {"stage", 1.75,
     R"(<path d="M2 3h20"/><path d="M21 3v11a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V3"/><path d="m7 21 5-5 5 5"/>)"},
    {"users", 1.75,
     R"(<path d="M16 21v-2a4 4 0 0 0-4-4H6a4 4 0 0 0-4 4v2"/><circle cx="9" cy="7" r="4"/><path d="M22 21v-2a4 4 0 0 0-3-3.87"/><path d="M16 3.13a4 4 0 0 1 0 7.75"/>)"},
    {"hand", 2.25,
     R"(<path d="M18 11V6a2 2 0 0 0-4 0"/><path d="M14 10V4a2 2 0 0 0-4 0v2"/><path d="M10 10.5V6a2 2 0 0 0-4 0v8"/><path d="M18 8a2 2 0 1 1 4 0v6a8 8 0 0 1-8 8h-2c-2.8 0-4.5-.86-5.99-2.34l-3.6-3.6a2 2 0 0 1 2.83-2.82L7 15"/>)"},
    {"clock", 1.75, R"(<circle cx="12" cy="12" r="10"/><path d="M12 6v6l4 2"/>)"},
    {"calendar", 1.75, R"(<rect x="3" y="4" width="18" height="18" rx="2"/><path d="M16 2v4M8 2v4M3 10h18"/>)"},
    {"check", 2.0, R"(<path d="M20 6 9 17l-5-5"/>)"},
    {"x", 2.0, R"(<path d="M18 6 6 18M6 6l12 12"/>)"},
    {"moon", 1.75, R"(<path d="M12 3a6 6 0 0 0 9 9 9 9 0 1 1-9-9z"/>)"},
    {"door", 1.75,
     R"(<path d="M18 20V6a2 2 0 0 0-2-2H8a2 2 0 0 0-2 2v14"/><path d="M2 20h20"/><path d="M14 12v.01"/>)"},
    {"headphones", 1.75,
     R"(<path d="M3 14h3a2 2 0 0 1 2 2v3a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-7a9 9 0 0 1 18 0v7a2 2 0 0 1-2 2h-1a2 2 0 0 1-2-2v-3a2 2 0 0 1 2-2h3"/>)"},
    {"building", 1.75,
     R"(<rect x="4" y="2" width="16" height="20" rx="2"/><path d="M9 22v-4h6v4"/><path d="M8 6h.01M12 6h.01M16 6h.01M8 10h.01M12 10h.01M16 10h.01M8 14h.01M12 14h.01M16 14h.01"/>)"},
    {"arrowRight", 1.75, R"(<path d="M5 12h14"/><path d="m12 5 7 7-7 7"/>)"},
}};

// Takes just the two control points; the curve starts at (0, 0) and the segment must end at (1, 1)
// for an easing curve to be complete.
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The widest digit's advance: every figure takes it. Kept per font.
qreal digitCell(const QFont& font, const QFontMetricsF& metrics) {
    static QHash<QFont, qreal> cells;
    const QFont& key = font;
    if (auto it = cells.constFind(key); it != cells.constEnd()) return *it;
    qreal widest = 0;
    for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    cells.insert(key, widest);
    return widest;
}

// A laid-out run of text, kept per font and text: painting it again shapes nothing.
const QStaticText& staticText(const QString& text, const QFont& font) {
    // By font first: hashing a font is cheaper than writing out its key.
    static QHash<QFont, QHash<QString, QStaticText>> made;
    // The returned reference points into this hash, and a later call may rehash or clear it, so
    // callers use it at once and do not keep it.
    QHash<QString, QStaticText>& ofFont = made[font];
    if (auto it = ofFont.constFind(text); it != ofFont.constEnd()) return *it;
    // Checked before the insert, so the entry handed back is never the one being dropped. The
    // whole set for this font goes at once, and texts still in use are laid out again on their
    // next paint.
    if (ofFont.size() > 20000) ofFont.clear();
    QStaticText laid(text);
    // Without this, text that looks like markup would be read as rich text instead of being shown
    // as written.
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    // Laid out for the same font that drawText sets on the painter; painting with another font
    // would force a new layout.
    laid.prepare(QTransform(), font);
    return *ofFont.insert(text, laid);
}

}  // namespace

QString iconText(Icon icon) { return QStringLiteral("_I.") + QLatin1String(kIcons[size_t(icon)].name); }

// Two padded digits per channel, so (15, 118, 110) gives #0f766e. Alpha is left out, and
// iconPixmap has to bring it in separately.
QString hex(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

QString iconSvg(Icon icon, const QColor& color) {
    const IconDrawing& drawing = kIcons[size_t(icon)];
    // The three-argument arg fills all places in one pass, so inserted text is not searched for
    // further place markers.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"%1\" "
               "stroke-width=\"%2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">%3</svg>")
        .arg(hex(color), QString::number(drawing.stroke), QLatin1String(drawing.body));
}

QPixmap iconPixmap(Icon icon, qreal size, const QColor& color, qreal ratio) {
    static QHash<QString, QPixmap> cache;
    // Rounded up so a fractional size is not short of pixels: 15 at ratio 1.5 is 22.5 and becomes
    // 23. The floor of 1 avoids a null pixmap.
    const int pixels = std::max(1, int(std::ceil(size * ratio)));
    // Alpha is a separate part of the key because hex drops it; otherwise two opacities of one
    // colour would share a drawing.
    const QString key = QString::number(int(icon)) + u':' + QString::number(pixels) + u':' + hex(color) + u':' +
                        QString::number(color.alpha());
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QSvgRenderer renderer(iconSvg(icon, color).toUtf8());
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The SVG is drawn in the opaque colour, so the colour's alpha is applied here.
        painter.setOpacity(color.alphaF());
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // Set after painting, once the painter is gone: a ratio set earlier would scale the painter's
    // coordinates, and the 0 to pixels rectangle would overshoot the pixmap.
    pixmap.setDevicePixelRatio(ratio);
    return *cache.insert(key, shared::PaintStamps::kept(pixmap));
}

void drawIcon(QPainter& painter, Icon icon, const QPointF& topLeft, qreal size, const QColor& color) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = iconPixmap(icon, size, color, ratio);
    // The target is given in logical units and the source in the pixmap's own pixels, so the ratio
    // stored on a cached pixmap does not affect the drawn size.
    painter.drawPixmap(QRectF(topLeft, QSizeF(size, size)), pixmap, QRectF(pixmap.rect()));
}

QColor tintOf(const QString& name) {
    static const std::array<QColor, 7> tints{
        QColor(0x0F, 0x76, 0x6E), QColor(0x7C, 0x3A, 0xED), QColor(0xD9, 0x77, 0x06), QColor(0x25, 0x63, 0xEB),
        QColor(0xDC, 0x26, 0x26), QColor(0x0E, 0x9F, 0x6E), QColor(0x5B, 0x66, 0x75)};
    // The hash wraps as an unsigned 32-bit number, so a name keeps its tint between runs. "A" is
    // 65, and 65 % 7 = 2 picks the third tint; an empty name takes the first.
    quint32 h = 0;
    for (const QChar c : name) h = h * 31u + c.unicode();
    return tints[h % 7u];
}

// Takes the first character of up to two words: "front desk team" gives "FD". A blank name splits
// into one empty part, which the loop skips, leaving "?".
QString initials(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(spaces);
    QString out;
    for (int i = 0; i < std::min<qsizetype>(2, parts.size()); ++i)
        if (!parts[i].isEmpty()) out += parts[i].at(0);
    out = out.toUpper();
    return out.isEmpty() ? QStringLiteral("?") : out;
}

QFont officeFont(qreal size, int weight) {
    static QHash<QPair<int, int>, QFont> fonts;
    // Sizes are rounded to whole pixels before lookup, so 12.5 and 13 share a font.
    const QPair<int, int> key(int(std::lround(size)), weight);
    if (auto it = fonts.constFind(key); it != fonts.constEnd()) return *it;
    // The loaded face is one of three steps, while the font keeps the exact weight asked for: 550
    // loads 500 but is set to 550.
    shared::AppFonts::ensureLoaded(weight >= 600 ? 600 : weight >= 500 ? 500 : 400);
    QFont f(QStringLiteral("Inter"));
    f.setPixelSize(std::max(1, key.first));
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    fonts.insert(key, f);
    return f;
}

// Each digit counts as one digitCell and the text between digits is measured in whole runs, which
// keeps kerning there. "12:05" is four cells plus the colon, the same as "11:11", so a changing
// number does not shift its neighbours.
qreal textWidth(const QString& text, const QFont& font) {
    // Measured once per font and text: the views measure the same texts on every frame.
    static QHash<QFont, QHash<QString, qreal>> byFont;
    QHash<QString, qreal>& widths = byFont[font];
    const QString& key = text;
    if (auto it = widths.constFind(key); it != widths.constEnd()) return *it;
    if (widths.size() > 20000) widths.clear();
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(font, metrics);
    qreal width = 0;
    QString run;
    for (const QChar c : text) {
        if (c.isDigit()) {
            width += metrics.horizontalAdvance(run) + cell;
            run.clear();
        } else {
            run += c;
        }
    }
    width += metrics.horizontalAdvance(run);
    widths.insert(key, width);
    return width;
}

QString elided(const QString& text, const QFont& font, qreal maxWidth) {
    if (textWidth(text, font) <= maxWidth) return text;
    // The font metrics' own eliding knows nothing of digit cells, so it serves only text without
    // digits; the rest is shortened one character at a time against textWidth.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return QFontMetricsF(font).elidedText(text, Qt::ElideRight, maxWidth);
    const QString ellipsis = QStringLiteral("…");
    QString cut = text;
    while (!cut.isEmpty() && textWidth(cut + ellipsis, font) > maxWidth) cut.chop(1);
    // If nothing of the text fits, the ellipsis stands alone, and if even that is too wide the
    // result is empty.
    return cut.isEmpty() && textWidth(ellipsis, font) > maxWidth ? QString() : cut + ellipsis;
}

void drawText(QPainter& painter, const QPointF& topLeft, qreal lineHeight, const QString& text, const QFont& font,
              const QColor& color, std::optional<qreal> maxWidth) {
    const QString shown = maxWidth ? elided(text, font, *maxWidth) : text;
    const QFontMetricsF metrics(font);
    // Centres the font's height in the line: with a line of 20, a height of 16 and an ascent of
    // 12, the baseline lies 14 below the top.
    const qreal baseline = topLeft.y() + (lineHeight - metrics.height()) / 2 + metrics.ascent();
    const qreal cell = digitCell(font, metrics);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    qreal x = topLeft.x();
    // Static text is placed by its top edge, not its baseline, so the ascent is taken off again.
    const qreal top = baseline - metrics.ascent();
    QString run;
    auto flush = [&] {
        if (run.isEmpty()) return;
        painter.drawStaticText(QPointF(x, top), staticText(run, font));
        x += textWidth(run, font);
        run.clear();
    };
    for (const QChar c : shown) {
        if (c.isDigit()) {
            // Letters gathered so far are painted first, which moves x to where the digit's cell
            // begins.
            flush();
            // Centres a narrow digit in its cell: an advance of 6 in a cell of 8 starts 1 further
            // right.
            painter.drawStaticText(QPointF(x + (cell - metrics.horizontalAdvance(c)) / 2, top),
                                   staticText(QString(c), font));
            x += cell;
        } else {
            run += c;
        }
    }
    // Paints the letters after the last digit, or the whole text if it has none.
    flush();
    painter.restore();
}

// Slow at both ends. Input outside 0 to 1 is clamped, so callers may pass unbounded progress.
double ease(double x) {
    static const QEasingCurve curve = bezier(0.42, 0.0, 0.58, 1.0);
    return curve.valueForProgress(std::clamp(x, 0.0, 1.0));
}

double easeOut(double x) {
    static const QEasingCurve curve = bezier(0.0, 0.0, 0.58, 1.0);
    return curve.valueForProgress(std::clamp(x, 0.0, 1.0));
}

MasonryResult arrangeMasonry(int columns, double gap, double width, const QList<double>& heights) {
    // The heights are known beforehand, so the callback ignores its second argument.
    return arrangeMasonry(columns, gap, width, int(heights.size()), [&](int i, double) { return heights[i]; });
}

// Dashes of 3 with gaps of 3, the last cut at the end: length 14 gives 0–3, 6–9 and 12–14. Zero
// length gives none.
QList<QPair<double, double>> dashSpans(double length) {
    QList<QPair<double, double>> spans;
    for (double start = 0; start < length; start += 6) spans.append({start, std::min(start + 3, length)});
    return spans;
}

QPainterPath outlinePath(const QRectF& box, double radius, bool solid) {
    // The same outline comes back for every seat and pill: kept by size, at the origin.
    static QHash<QString, QPainterPath> made;
    // Numbers are written with six significant digits, so sizes that agree that far share a path.
    const QString key = QString::number(box.width()) + u'x' + QString::number(box.height()) + u'r' +
                        QString::number(radius) + (solid ? u's' : u'd');
    if (auto it = made.constFind(key); it != made.constEnd()) return it->translated(box.topLeft());
    const QPainterPath path = outlinePathAtOrigin(QRectF(QPointF(0, 0), box.size()), radius, solid);
    made.insert(key, path);
    return path.translated(box.topLeft());
}

QPainterPath outlinePathAtOrigin(const QRectF& box, double radius, bool solid) {
    // Half a unit in on each side keeps a 1-wide stroke inside the box. The radius shrinks by the
    // same half and is capped at half the shorter side: a 32 box with radius 16 gets 15.5.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    const double r = std::max(0.0, std::min({radius - 0.5, inner.width() / 2, inner.height() / 2}));
    outline.addRoundedRect(inner, r, r);
    if (solid) return outline;
    QPainterPath dashes;
    const double length = outline.length();
    for (const auto& [from, to] : dashSpans(length)) {
        // Dashes are sampled every 0.5 so they follow the corners: a full dash of 3 takes 6 steps,
        // a short last one at least 2.
        const double steps = std::max(2.0, std::ceil((to - from) / 0.5));
        for (int i = 0; i <= int(steps); ++i) {
            // Percent along a path with curves is not proportional to length, so the length is
            // converted first; dividing by the total would make corner dashes uneven.
            const QPointF p = outline.pointAtPercent(outline.percentAtLength(from + (to - from) * i / steps));
            if (i == 0)
                dashes.moveTo(p);
            else
                dashes.lineTo(p);
        }
    }
    return dashes;
}

void drawOutline(QPainter& painter, const QRectF& box, double radius, const QColor& color, bool solid) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Dashes are already separate pieces of the path, so the pen stays solid. Flat caps matter:
    // others would lengthen each dash and narrow the gaps.
    painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(outlinePath(box, radius, solid));
    painter.restore();
}

LoopState loopAt(const LoopSpec& spec, double elapsedMs, bool animationsDisabled) {
    LoopState state;
    if (animationsDisabled || spec.periodMs <= 0) {
        state.value = spec.initial;
        return state;
    }
    // Counts periods, with the starting value as a head start that also counts towards the runs.
    const double p = spec.initial + std::max(0.0, elapsedMs) / spec.periodMs;
    // A limited number of runs takes precedence over reversing: such a loop only goes forward,
    // then rests at 1 and reports itself finished.
    if (spec.runs) {
        const int completed = p >= 1 ? int(std::floor(p)) : 0;
        if (completed >= *spec.runs) {
            state.value = 1;
            state.completedRuns = *spec.runs;
            state.finished = true;
            return state;
        }
        state.completedRuns = completed;
        state.value = p < 1 ? p : p - std::floor(p);
        return state;
    }
    if (!spec.reverse) {
        state.value = p < 1 ? p : p - std::floor(p);
        return state;
    }
    if (p <= 1) {
        state.value = p;
        return state;
    }
    // After the first climb to 1, the value falls and rises over two periods: p = 1.25 gives 0.75,
    // p = 2 gives 0 and p = 2.5 gives 0.5.
    const double phase = std::fmod(p - 1, 2.0);
    state.value = phase < 1 ? 1 - phase : phase - 1;
    return state;
}

RippleFrame rippleAt(const RippleSpec& spec, double v) {
    // The ripple completes within the span: with a span of 0.7 it is at its end scale and fully
    // transparent from v = 0.7 until the loop restarts.
    const double b = easeOut(v / spec.span);
    return {spec.startScale + (spec.endScale - spec.startScale) * b, std::clamp(spec.peakOpacity * (1 - b), 0.0, 1.0)};
}

const RippleSpec& liveDeskRipple() {
    static const RippleSpec spec{colors::accent, 1800, 0.0, std::nullopt, 1.0, 1.6, 0.9, 3, 1.5, 7.0, 1.0};
    return spec;
}

// Ring 0 gets the first spec and any other number the second; they differ only in the third value,
// 0.0 against 0.5.
const RippleSpec& knockRipple(int ring) {
    static const RippleSpec first{colors::knocking, 1600, 0.0, std::nullopt, 1.0, 1.6, 0.9, 3, 2.0, std::nullopt, 1.0};
    static const RippleSpec second{colors::knocking, 1600, 0.5, std::nullopt, 1.0, 1.6, 0.9, 3, 2.0, std::nullopt, 1.0};
    return ring == 0 ? first : second;
}

const RippleSpec& onlineRipple() {
    static const RippleSpec spec{colors::online, 1800, 0.0, 3, 0.8, 2.2, 0.75, 2, 2.0, std::nullopt, 0.7};
    return spec;
}

// Bars 0, 1 and 2 start at 0, 1/3 and 2/3, so they move out of step. Dividing by 3.0 keeps the
// fraction that integer division would lose.
LoopSpec eqBarLoop(int bar) { return LoopSpec{900, true, bar / 3.0, std::nullopt}; }

// Runs from 3 to 12 and never reaches zero, so a bar stays visible; halfway it is 7.5.
double eqBarHeight(double v) { return 12 * (0.25 + 0.75 * ease(v)); }

double badgeDotOpacity(double v) {
    // Fades from 1 to 0.3 at the middle and back, ending where it began so the loop restarts
    // without a jump.
    const double e = v < 0.5 ? ease(2 * v) : ease(2 * (1 - v));
    return 1 - 0.7 * e;
}

HandPose knockingHandAt(double t) {
    // Two swings fill the first half, peaking at t = 1/8 and 3/8 with 6 and −8; the second half is
    // rest. The sine is zero at 0.5, so the stop is smooth.
    const double s = t < 0.5 ? std::abs(std::sin(4 * M_PI * t)) : 0.0;
    return {6 * s, -8 * s};
}

QString frameText(Frame frame) {
    // Indexed by the enum's value, so the order here must follow that of Frame.
    static const char* names[] = {"none", "voice", "focus", "self", "knock"};
    return QStringLiteral("_Frame.") + QLatin1String(names[int(frame)]);
}

OrbitTiming orbitTiming(Frame frame) {
    switch (frame) {
        case Frame::knock: return {2000, 800.0, colors::knocking};
        case Frame::voice: return {3200, 1100.0, colors::accent};
        default: return {7000, std::nullopt, colors::accent};
    }
}

QList<QPair<double, QColor>> orbitStops(Frame frame) {
    // The first and last colours are equal so the ring closes without a seam. The base colour
    // holds for over half the turn, and the highlight peaks at 0.86.
    if (frame == Frame::knock)
        return {{0.0, QColor(0xD9, 0x77, 0x06)},  {0.55, QColor(0xD9, 0x77, 0x06)}, {0.78, QColor(0xFB, 0xBF, 0x24)},
                {0.86, QColor(0xFE, 0xF3, 0xC7)}, {0.93, QColor(0xFB, 0xBF, 0x24)}, {1.0, QColor(0xD9, 0x77, 0x06)}};
    return {{0.0, QColor(0x0F, 0x76, 0x6E)},  {0.6, QColor(0x0F, 0x76, 0x6E)},  {0.8, QColor(0x3F, 0xD6, 0xC2)},
            {0.86, QColor(0xD9, 0xFB, 0xF5)}, {0.92, QColor(0x3F, 0xD6, 0xC2)}, {1.0, QColor(0x0F, 0x76, 0x6E)}};
}

QPointF sparkDirection(double v) {
    // Screen coordinates (y down): the top is (0, −1), a quarter turn clockwise (1, 0).
    const double a = 2 * M_PI * v;
    // Uses the same turn as conicalStartAngle: at v = 0.25 this points right, and that angle is 0,
    // also three o'clock. Change both together.
    return {std::sin(a), -std::cos(a)};
}

double conicalStartAngle(double v) {
    // QConicalGradient runs counter-clockwise from its angle: drawn mirrored,
    // stop s must sit s of a turn clockwise from the top turned by v.
    return 90.0 - 360.0 * v;
}

// Minutes are not carried into hours: 3725 seconds gives "62:05", and from 100 minutes on the text
// grows wider.
QString clockText(qint64 seconds) {
    const qint64 minutes = seconds / 60;
    qint64 rest = seconds % 60;
    if (rest < 0) rest += 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

}  // namespace office::kit
