#include "widgets/office_controls.h"

#include <algorithm>
#include <array>
#include <functional>

#include <cmath>
#include <cstring>
#include <limits>

#include <QConicalGradient>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <QVarLengthArray>

#include "shared/theme/motion.h"
#include "shared/utils/paint_stamps.h"
#include "widgets/office_view.h"

namespace office::controls {

using namespace kit;

namespace {

// The cadences of the loops: the turning outlines' spark, a soft gradient a
// third of the card's edge long, runs 8 to 12 pixels a frame and takes every
// frame of the ticker; the ripples, the equaliser, the live dot, the halo and
// the raised hand move by a pixel or so in 80 ms.
constexpr int kLoopMs = FrameTicker::kLoopFrameMs;
constexpr int kSlowLoopMs = 2 * FrameTicker::kLoopFrameMs;

}  // namespace

double loopValue(const LoopSpec& spec, double t) { return loopAt(spec, t, shared::motion::animationsDisabled()).value; }

namespace {

using shared::PaintStamps;

void blit(QPainter& p, const QPointF& at, const QPixmap& pixmap) { PaintStamps::blit(p, at, pixmap); }

// A look that does not change from frame to frame, drawn once into a picture
// `margin` larger than `box` on every side and copied at each paint.
void drawCached(QPainter& p, const QString& key, const QRectF& box, double margin, const PaintStamps::Draw& draw) {
    static PaintStamps stamps;
    stamps.draw(p, key, box, margin, draw);
}

}  // namespace

void drawFace(QPainter& p, const QRectF& box, const QString& name, const std::optional<QString>& photo,
              std::optional<double> radius, double fontSize) {
    if (!photo || photo->isEmpty()) {
        // The initials on their tint do not change: drawn once.
        const QString key = QStringLiteral("face|") + name + u'|' + QString::number(radius.value_or(-1)) + u'|' +
                            QString::number(fontSize);
        drawCached(p, key, box, 1, [&](QPainter& q, const QRectF& at) {
            QPainterPath shape;
            if (radius)
                shape.addRoundedRect(at, *radius, *radius);
            else
                shape.addEllipse(at);
            q.setPen(Qt::NoPen);
            q.setBrush(tintOf(name));
            q.drawPath(shape);
            const QFont f = officeFont(fontSize, 600);
            const QString text = initials(name);
            const double w = textWidth(text, f);
            drawText(q, QPointF(at.center().x() - w / 2, at.top()), at.height(), text, f, Qt::white);
        });
        return;
    }
    QPainterPath shape;
    if (radius)
        shape.addRoundedRect(box, *radius, *radius);
    else
        shape.addEllipse(box);
    p.save();
    if (photo && !photo->isEmpty()) {
        // A photo covers the tile; while it loads or when it failed the tile stays empty.
        if (const auto pixmap = PhotoCache::instance().photo(*photo)) {
            p.setClipPath(shape);
            const QSizeF scaled = pixmap->size().scaled(box.size().toSize(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
            p.drawPixmap(target, *pixmap, QRectF(pixmap->rect()));
        }
        p.restore();
        return;
    }
    p.restore();
}

void drawRipple(QPainter& p, const QRectF& host, const RippleSpec& spec, double t) {
    // The ring at its widest, with its edge.
    const double scale = std::max(spec.startScale, spec.endScale);
    const double rx = scale * (host.width() / 2 + spec.outset) + 0.5;
    const double ry = scale * (host.height() / 2 + spec.outset) + 0.5;
    const QRectF bounds(host.center() - QPointF(rx, ry), QSizeF(2 * rx, 2 * ry));
    const double endsAt =
        spec.runs ? (*spec.runs - spec.phase) * spec.periodMs : std::numeric_limits<double>::infinity();
    // Whole numbers in the key: doubles take long to write. What does not change is written once, with the part.
    const QString look = QStringLiteral("ripple|") + QString::number(spec.color.rgba()) + u'|' +
                         QString::number(std::lround(spec.stroke * 64)) + u'|' +
                         QString::number(std::lround(spec.radius.value_or(-1) * 64)) + u'|';
    drawLoopPart(
        p, bounds, t, kSlowLoopMs,
        [host, spec, look](QPainter& q, double at) {
            const double v = loopValue({spec.periodMs, false, spec.phase, spec.runs}, at);
            const RippleFrame frame = rippleAt(spec, v);
            if (frame.opacity <= 0) return;
            const QRectF ring = host.adjusted(-spec.outset, -spec.outset, spec.outset, spec.outset);
            // The ring grown about its centre, in steps of 1/64: each step is drawn once.
            const double scale = std::round(frame.scale * 64) / 64;
            const QSizeF size = ring.size() * scale;
            QRectF grown(ring.center() - QPointF(size.width() / 2, size.height() / 2), size);
            // On the nearest whole pixel, less than half a pixel from its centre: a growing, fading ring looks
            // the same there, and every host of its size shares one picture per step.
            if (q.transform().type() <= QTransform::TxTranslate) {
                const qreal ratio = q.device() ? q.device()->devicePixelRatioF() : 1.0;
                const QPointF device = q.transform().map(grown.topLeft()) * ratio;
                const QPointF whole(std::round(device.x()), std::round(device.y()));
                grown.translate((whole - device) / ratio);
            }
            q.save();
            q.setOpacity(q.opacity() * frame.opacity);
            drawCached(q, look + QString::number(std::lround(scale * 64)), grown, 2,
                       [&](QPainter& r, const QRectF& box) {
                           const double stroke = spec.stroke * scale;
                           r.setBrush(Qt::NoBrush);
                           r.setPen(QPen(spec.color, stroke));
                           const QRectF inner = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
                           if (spec.radius)
                               r.drawRoundedRect(inner, *spec.radius * scale, *spec.radius * scale);
                           else
                               r.drawEllipse(inner);
                       });
            q.restore();
        },
        endsAt, !spec.radius);
}

namespace {

void drawHand(QPainter& p, const QPointF& topLeft, double t) {
    // It rises by up to 3 and turns by up to 10 degrees about its foot.
    const QRectF bounds(topLeft - QPointF(5, 7), QSizeF(18 + 10, 18 + 12));
    drawLoopPart(p, bounds, t, kSlowLoopMs, [bounds](QPainter& q, double at) {
        // The pose in steps of 1/64, each drawn once: turned, the hand costs many edges to fill.
        const double e = std::round(ease(loopValue({1200, true, 0, std::nullopt}, at)) * 64) / 64;
        drawCached(q, QStringLiteral("hand|") + QString::number(std::lround(e * 64)), bounds, 1,
                   [e](QPainter& r, const QRectF& within) {
                       const QPointF topLeft = within.topLeft() + QPointF(5, 7);
                       r.save();
                       const QPointF pivot = topLeft + QPointF(9, 16.2 - 3 * e);
                       r.translate(pivot);
                       r.rotate(-10 * e);
                       r.translate(-pivot + QPointF(0, -3 * e));
                       const QRectF circle(topLeft, QSizeF(18, 18));
                       r.setPen(QPen(colors::knocking, 1));
                       r.setBrush(Qt::NoBrush);
                       r.drawEllipse(circle.adjusted(-0.5, -0.5, 0.5, 0.5));
                       r.setPen(QPen(Qt::white, 1.5));
                       r.setBrush(QColor(0xFE, 0xF3, 0xE2));
                       r.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
                       drawIcon(r, Icon::hand, topLeft + QPointF(3.5, 3.5), 11, colors::knockingText);
                       r.restore();
                   });
    });
}

void drawDot(QPainter& p, const QRectF& box, bool idle, double t) {
    if (!idle) drawRipple(p, box, onlineRipple(), t);
    p.save();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(idle ? colors::idleDot : colors::online);
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    p.restore();
}

}  // namespace

bool drawAvatar(QPainter& p, const QPointF& topLeft, const office_domain::OfficePersonEntity& person, AvatarLook look,
                double t) {
    const QRectF face(topLeft, QSizeF(32, 32));
    if (look.knocking) {
        drawRipple(p, face, knockRipple(0), t);
        drawRipple(p, face, knockRipple(1), t);
    }
    if (look.speaking) {
        const auto disc = [](const QColor& color) {
            return [color](QPainter& q, const QRectF& at) {
                q.setPen(Qt::NoPen);
                q.setBrush(color);
                q.drawEllipse(at);
            };
        };
        drawLoopPart(
            p, face.adjusted(-7.5, -7.5, 7.5, 7.5), t, kSlowLoopMs,
            [face, disc](QPainter& q, double at) {
                const double e = ease(loopValue({1100, true, 0, std::nullopt}, at));
                // The halo grows in steps of 1/16 pixel, each drawn once; it fades by the painter's opacity.
                const double reach = std::round((4 + 3 * e) * 16) / 16;
                q.save();
                q.setOpacity(q.opacity() * (1.0 - 0.66 * e));
                drawCached(q, QStringLiteral("halo|") + QString::number(std::lround(reach * 16)),
                           face.adjusted(-reach, -reach, reach, reach), 1, disc(colors::accent));
                q.restore();
            },
            std::numeric_limits<double>::infinity(), true);
        drawCached(p, QStringLiteral("halo white"), face.adjusted(-2, -2, 2, 2), 1, disc(Qt::white));
    }
    p.save();
    if (look.idle) p.setOpacity(p.opacity() * 0.55);
    drawFace(p, face, person.name, person.photo, std::nullopt, 12.5);
    p.restore();
    if (look.dot) drawDot(p, QRectF(face.right() + 2 - 11, face.bottom() + 2 - 11, 11, 11), look.idle, t);
    if (look.hand) drawHand(p, QPointF(face.right() + 8 - 18, face.top() - 8), t);
    const bool onlineRippleRuns =
        look.dot && !look.idle && !loopAt({1800, false, 0, 3}, t, shared::motion::animationsDisabled()).finished;
    return look.knocking || look.speaking || look.hand || onlineRippleRuns;
}

QColor mixColor(const QColor& from, const QColor& to, double t) {
    if (t <= 0) return from;
    if (t >= 1) return to;
    auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

namespace {

// Draws the unlit look, then the lit one over it at `lit`'s opacity (a
// dashed outline cannot turn into a solid one by colour alone).
void crossFadeLit(QPainter& p, double lit, const std::function<void(bool)>& draw) {
    if (lit < 1) {
        p.save();
        p.setOpacity(p.opacity() * (1 - lit));
        draw(false);
        p.restore();
    }
    if (lit > 0) {
        p.save();
        p.setOpacity(p.opacity() * lit);
        draw(true);
        p.restore();
    }
}

}  // namespace

namespace {

// A seat's or a pill's dashed or solid outline, drawn once per size and colour.
void drawStampedOutline(QPainter& p, const QRectF& box, double radius, const QColor& color, bool solid) {
    const QString key = QStringLiteral("outline|") + QString::number(radius) + u'|' + QString::number(color.rgba()) +
                        (solid ? u's' : u'd');
    drawCached(p, key, box, 1, [&](QPainter& q, const QRectF& at) { drawOutline(q, at, radius, color, solid); });
}

}  // namespace

void drawSeat(QPainter& p, const QPointF& topLeft, bool dim, double lit, bool plus) {
    const QRectF box(topLeft, QSizeF(32, 32));
    crossFadeLit(p, lit, [&](bool on) {
        if (on) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(colors::accentFill);
            p.drawEllipse(box);
            p.restore();
            drawStampedOutline(p, box, 16, colors::accent, true);
        } else {
            drawStampedOutline(p, box, 16, dim ? QColor(0xC3, 0xCA, 0xD3) : colors::borderHover, false);
        }
    });
    if (plus)
        drawIcon(p, Icon::plus, box.center() - QPointF(6.5, 6.5), 13, mixColor(colors::muted, colors::accent, lit));
}

void drawPill(QPainter& p, const QRectF& box, const std::optional<office_domain::OfficePersonEntity>& person,
              double lit) {
    if (person) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(colors::accentFill);
        p.drawRoundedRect(box, 7, 7);
        p.restore();
        drawFace(p, QRectF(box.left() + 1, box.top() + 1, 12, 12), person->name, person->photo, std::nullopt, 6);
        return;
    }
    crossFadeLit(p, lit, [&](bool on) {
        if (on) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(colors::accentFill);
            p.drawRoundedRect(box, 7, 7);
            p.restore();
        }
        drawStampedOutline(p, box, 7, on ? colors::accent : colors::borderHover, on);
    });
}

double badgeWidth(const QString& label, bool live) {
    return 18 + (live ? 12 : 0) + textWidth(label, officeFont(12.5, 500));
}

void drawBadge(QPainter& p, const QPointF& topLeft, const QString& label, bool live, double t) {
    const QRectF box(topLeft, QSizeF(badgeWidth(label, live), kBadgeHeight));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(live ? colors::accentFill : QColor(0xEE, 0xF2, 0xF6));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.restore();
    double x = box.left() + 9;
    const QColor color = live ? colors::accent : colors::secondary;
    if (live) {
        const QRectF dot(x, box.center().y() - 3, 6, 6);
        drawLoopPart(p, dot, t, kSlowLoopMs, [dot, color](QPainter& q, double at) {
            q.save();
            q.setOpacity(q.opacity() * badgeDotOpacity(loopValue({1600, false, 0, std::nullopt}, at)));
            // Drawn once; a frame only fades it.
            drawCached(q, QStringLiteral("live dot|") + QString::number(color.rgba()), dot, 1,
                       [color](QPainter& r, const QRectF& within) {
                           r.setPen(Qt::NoPen);
                           r.setBrush(color);
                           r.drawEllipse(within);
                       });
            q.restore();
        });
        x += 12;
    }
    drawText(p, QPointF(x, box.top()), box.height(), label, officeFont(12.5, 500), color);
}

double tagWidth(const QString& text) { return 14 + textWidth(text, officeFont(12.5, 500)); }

void drawTag(QPainter& p, const QPointF& topLeft, const QString& text) {
    const QRectF box(topLeft, QSizeF(tagWidth(text), kTagHeight));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colors::chip);
    p.drawRoundedRect(box, 6, 6);
    drawText(p, QPointF(box.left() + 7, box.top()), box.height(), text, officeFont(12.5, 500), colors::secondary);
    p.restore();
}

void drawIconBtn(QPainter& p, const QPointF& topLeft, Icon icon, bool outlined, double hovered,
                 std::optional<QColor> iconColor) {
    const QRectF box(topLeft, QSizeF(28, 28));
    p.save();
    p.setPen(outlined ? QPen(colors::border, 1) : Qt::NoPen);
    // Without an outline the button has no fill at rest: only the hover fill's alpha grows.
    QColor fill = colors::hoverFill;
    if (outlined)
        fill = mixColor(QColor(Qt::white), fill, hovered);
    else
        fill.setAlphaF(fill.alphaF() * float(std::clamp(hovered, 0.0, 1.0)));
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.restore();
    drawIcon(p, icon, box.center() - QPointF(7.5, 7.5), 15,
             iconColor.value_or(mixColor(colors::muted, colors::text, hovered)));
}

double btnWidth(const QString& label, bool hasIcon, bool large) {
    const double pad = large ? 14 : 11;
    const double iconPart = hasIcon ? (large ? 17 + 8 : 15 + 7) : 0;
    return 2 * pad + iconPart + textWidth(label, officeFont(large ? 14.5 : 12.5, 500));
}

void drawBtn(QPainter& p, const QRectF& box, const QString& label, bool primary, bool outlined,
             std::optional<Icon> icon, bool large, double hovered) {
    p.save();
    const QColor fill = primary ? mixColor(colors::accent, QColor(0x0D, 0x65, 0x5E), hovered)
                                : mixColor(QColor(Qt::white), colors::fillDim, hovered);
    p.setBrush(fill);
    p.setPen(outlined && !primary ? QPen(mixColor(colors::border, colors::borderHover, hovered), 1) : Qt::NoPen);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QColor content = primary ? QColor(Qt::white) : colors::text;
    const QFont f = officeFont(large ? 14.5 : 12.5, 500);
    const double iconSize = large ? 17 : 15;
    const double contentWidth = (icon ? iconSize + (large ? 8 : 7) : 0) + textWidth(label, f);
    double x = box.center().x() - contentWidth / 2;
    if (icon) {
        drawIcon(p, *icon, QPointF(x, box.center().y() - iconSize / 2), iconSize, content);
        x += iconSize + (large ? 8 : 7);
    }
    drawText(p, QPointF(x, box.top()), box.height(), label, f, content);
    p.restore();
}

void drawEq(QPainter& p, const QPointF& topLeft, double t) {
    drawLoopPart(p, QRectF(topLeft, QSizeF(kEqWidth, 12)), t, kSlowLoopMs, [topLeft](QPainter& q, double at) {
        for (int i = 0; i < 3; ++i) {
            // Heights in steps of 1/8 pixel, each bar drawn once per step.
            const double h = std::round(eqBarHeight(loopValue(eqBarLoop(i), at)) * 8) / 8;
            drawCached(q, QStringLiteral("eq bar"), QRectF(topLeft.x() + i * 5, topLeft.y() + 12 - h, 3, h), 1,
                       [](QPainter& r, const QRectF& bar) {
                           r.setPen(Qt::NoPen);
                           r.setBrush(colors::accent);
                           r.drawRoundedRect(bar, 1, 1);
                       });
        }
    });
}

void drawHere(QPainter& p, const QPointF& centre) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colors::online);
    p.drawEllipse(centre, 3.5, 3.5);
    p.restore();
}

namespace {
QFont monoFont() {
    QFont f(QStringLiteral("JetBrains Mono"));
    f.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Menlo"), QStringLiteral("SF Mono"),
                   QStringLiteral("Roboto Mono"), QStringLiteral("monospace")});
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(12);
    return f;
}
}  // namespace

double clockWidth(qint64 seconds) { return 12 + textWidth(clockText(seconds), monoFont()); }

void drawClock(QPainter& p, const QPointF& topLeft, qint64 seconds) {
    const QRectF box(topLeft, QSizeF(clockWidth(seconds), 19));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colors::chip);
    p.drawRoundedRect(box, 6, 6);
    drawText(p, QPointF(box.left() + 6, box.top()), box.height(), clockText(seconds), monoFont(), colors::secondary);
    p.restore();
}

void drawStatus(QPainter& p, const QRectF& row, Mark mark, std::optional<Icon> icon, const QColor& iconColor,
                const QString& text, const QColor& color, int weight, double t) {
    double x = row.left();
    switch (mark) {
        case Mark::icon:
            drawIcon(p, *icon, QPointF(x, row.center().y() - 7), 14, iconColor);
            x += 14 + 6;
            break;
        case Mark::eq:
            drawEq(p, QPointF(x, row.center().y() - 6), t);
            x += kEqWidth + 6;
            break;
        case Mark::here:
            drawHere(p, QPointF(x + 3.5, row.center().y()));
            x += 7 + 6;
            break;
        case Mark::none: break;
    }
    drawText(p, QPointF(x, row.top()), row.height(), text, officeFont(12.5, weight), color, row.right() - x);
}

void drawSectionTitle(QPainter& p, const QRectF& row, const QString& text, Icon icon) {
    drawIcon(p, icon, QPointF(row.left(), row.center().y() - 7.5), 15, colors::muted);
    drawText(p, QPointF(row.left() + 22, row.top()), row.height(), text, officeFont(13.5, 600), colors::text,
             row.width() - 22);
}

double emptyBlockHeight(double width, const QString& text) {
    Q_UNUSED(width);
    Q_UNUSED(text);
    return 22 + 20 + 6 + 17.5 + 6 + 16.25 + 22;
}

void drawEmptyBlock(QPainter& p, const QRectF& box, Icon icon, const QString& title, const QString& text) {
    drawOutline(p, box, 8, colors::borderHover, false);
    double y = box.top() + 22;
    drawIcon(p, icon, QPointF(box.center().x() - 10, y), 20, colors::muted);
    y += 26;
    const QFont titleFont = officeFont(13.5, 600);
    const QString shownTitle = elided(title, titleFont, box.width() - 40);
    drawText(p, QPointF(box.center().x() - textWidth(shownTitle, titleFont) / 2, y), 17.5, shownTitle, titleFont,
             colors::text);
    y += 23.5;
    const QFont textFont = officeFont(12.5);
    const QString shownText = elided(text, textFont, box.width() - 40);
    drawText(p, QPointF(box.center().x() - textWidth(shownText, textFont) / 2, y), 16.25, shownText, textFont,
             colors::muted);
}

bool frameAnimates(Frame frame) { return frame == Frame::voice || frame == Frame::self || frame == Frame::knock; }

namespace {

constexpr double kGlowMargin = 48;
constexpr int kTurnSteps = 256;

// The key of a kept look of a card's edge: its numbers in 64ths (a frame
// looks its pictures up each time, and writing doubles out costs more than the lookup).
struct EdgeKey {
    std::array<qint64, 8> parts{};
    bool operator==(const EdgeKey&) const = default;
};
size_t qHash(const EdgeKey& key, size_t seed = 0) { return qHashRange(key.parts.begin(), key.parts.end(), seed); }
qint64 inSixtyFourths(double v) { return qint64(std::llround(v * 64)); }
EdgeKey edgeKey(const QSizeF& size, double radius, qint64 a = 0, qint64 b = 0, qint64 c = 0, qint64 d = 0,
                qint64 e = 0) {
    return {{inSixtyFourths(size.width()), inSixtyFourths(size.height()), inSixtyFourths(radius), a, b, c, d, e}};
}

// The drop glow and the halo of a `voice` or `knock` card at glow level g,
// drawn once per size and level step and kept (unless `keep` is false, for
// a caller that keeps what it makes of it): a frame only blits it.
QPixmap orbitGlow(const QSizeF& size, double radius, Frame frame, double g, bool keep = true) {
    static QHash<EdgeKey, QPixmap> made;
    const int step = int(std::lround(std::clamp(g, 0.0, 1.0) * 16));
    const EdgeKey key = edgeKey(size, radius, int(frame), step);
    if (auto it = made.constFind(key); it != made.constEnd()) return *it;
    if (keep && made.size() > 2000) made.clear();
    g = step / 16.0;
    const OrbitTiming timing = orbitTiming(frame);
    const bool knock = frame == Frame::knock;
    QPixmap pixmap((size + QSizeF(2 * kGlowMargin, 2 * kGlowMargin)).toSize());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(kGlowMargin, kGlowMargin), size);
    QColor glow = timing.color;
    glow.setAlphaF(std::clamp((knock ? 0.35 : 0.3) + 0.15 * g, 0.0, 1.0));
    const double blur = 22 + 6 * g;
    const double spread = 2 * g - 10;
    const QRectF glowBox = box.adjusted(-spread, -spread, spread, spread).translated(0, 8 + 2 * g);
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        QColor layer = glow;
        layer.setAlphaF(glow.alphaF() / 4);
        const double grow = blur * i / 8;
        p.setBrush(layer);
        p.drawRoundedRect(glowBox.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    QColor halo = timing.color;
    halo.setAlphaF(std::clamp(0.04 * g + (knock ? 0.12 : 0.1), 0.0, 1.0));
    const double haloSpread = g * (knock ? 4 : 3) + 2;
    p.setBrush(halo);
    p.drawRoundedRect(box.adjusted(-haloSpread, -haloSpread, haloSpread, haloSpread), radius + haloSpread,
                      radius + haloSpread);
    p.end();
    if (!keep) return pixmap;
    return *made.insert(key, PaintStamps::kept(pixmap));
}

// Pictures drawn a rectangle at a time. The paint's own clip (the areas of
// the loops that move) has many rectangles, and under it the engine clips
// every line of a picture span by span; clipped to one rectangle it copies or
// blends whole lines. So the pictures are kept until the end of the scope and
// then drawn, in their order, within each rectangle of what they cover of the
// clip, clipped to that rectangle alone (the rectangles do not overlap: each
// pixel gets every picture once, in order). Only where
// the painter has no clip of its own and moves and scales alone, at a whole
// pixel ratio: there the rectangles lie on whole device pixels. Elsewhere a
// picture is drawn at once.
class PictureClips {
public:
    // `covers`, when given, is what the pictures cover together in the painter's coordinates (not added up then).
    explicit PictureClips(QPainter& p, const QRegion& covers = {}) : m_p(p) {
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        m_on = ratio == std::floor(ratio) && !p.hasClipping() && p.transform().type() <= QTransform::TxTranslate &&
               p.deviceTransform().type() <= QTransform::TxScale && p.paintEngine();
        if (!m_on) return;
        m_shown = p.paintEngine()->systemClip();
        m_toDevice = p.deviceTransform();
        m_fromDevice = m_toDevice.inverted();
        m_covered = m_toDevice.map(covers);
    }
    ~PictureClips() {
        if (m_pictures.isEmpty()) return;
        // What the pictures cover of the paint's clip, in as few rectangles as it takes: cut by the clip's own
        // rectangles elsewhere (a round halo cuts it line by line), the pictures' own edges join up again.
        QRegion covered = m_covered;
        if (covered.isEmpty())
            for (const Picture& picture : std::as_const(m_pictures)) covered += picture.pixels;
        if (!m_shown.isEmpty()) covered &= m_shown;
        for (const QRect& pixels : covered) {
            m_p.setClipRect(m_fromDevice.mapRect(QRectF(pixels)));
            for (const Picture& picture : std::as_const(m_pictures))
                if (picture.pixels.intersects(pixels)) picture.draw();
        }
        m_p.setClipping(false);
    }
    PictureClips(const PictureClips&) = delete;
    PictureClips& operator=(const PictureClips&) = delete;

    // Draws with `draw` what lies in `rect` (in the painter's coordinates), by the end of the scope.
    void within(const QRectF& rect, std::function<void()> draw) {
        if (!m_on) {
            draw();
            return;
        }
        m_pictures.append({m_toDevice.mapRect(rect).toAlignedRect(), std::move(draw)});
    }

private:
    struct Picture {
        QRect pixels;
        std::function<void()> draw;
    };

    QPainter& m_p;
    bool m_on = false;
    QRegion m_shown;  // in device pixels; empty: all of the device
    QTransform m_toDevice;
    QTransform m_fromDevice;
    QRegion m_covered;  // in device pixels; empty: not known
    QVarLengthArray<Picture, 32> m_pictures;
};

// The outline of a card in bands along its edges: the coverage of a 1.5-wide
// rounded outline, in device pixels, cut into the four strips that hold it
// (the card's inside holds none of it).
struct OutlineBands {
    struct Band {
        QPoint at;  // from the card's device-pixel origin
        QImage coverage;
        // Of each line, the columns from the first the outline covers to the last; empty where it covers none.
        QList<QPair<int, int>> spans;
    };
    QList<Band> bands;
    QPointF centre;  // the outline's centre, in device pixels from the origin
};

OutlineBands::Band band(const QPoint& at, const QImage& coverage) {
    OutlineBands::Band band{at, coverage, {}};
    for (int y = 0; y < coverage.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        int first = coverage.width(), last = -1;
        for (int x = 0; x < coverage.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                first = std::min(first, x);
                last = x;
            }
        band.spans.append({first, last + 1});
    }
    return band;
}

const OutlineBands& outlineBands(const QSizeF& size, double radius, qreal ratio, const QPointF& fraction) {
    static QHash<EdgeKey, OutlineBands> made;
    const EdgeKey key =
        edgeKey(size, radius, inSixtyFourths(ratio), std::lround(fraction.x() * 8), std::lround(fraction.y() * 8));
    if (auto it = made.constFind(key); it != made.constEnd()) return *it;
    if (made.size() > 500) made.clear();
    const QSize pixels = (size * ratio).toSize() + QSize(2, 2);
    QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    const QRectF at(fraction / ratio, size);
    {
        QPainter q(&whole);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(ratio, ratio);
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(Qt::white, 1.5));
        q.drawRoundedRect(at.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
    }
    // The corners curve in as far as the radius; the straight sides stay within 1.5 of the edge.
    const int corner = std::min({pixels.height() / 2, pixels.width() / 2, int(std::ceil((radius + 2) * ratio)) + 1});
    const int edge = std::min(corner, int(std::ceil(3 * ratio)) + 1);
    const int w = pixels.width(), h = pixels.height();
    OutlineBands bands;
    for (const QRect& r : {QRect(0, 0, corner, corner), QRect(w - corner, 0, corner, corner),
                           QRect(0, h - corner, corner, corner), QRect(w - corner, h - corner, corner, corner),
                           QRect(corner, 0, w - 2 * corner, edge), QRect(corner, h - edge, w - 2 * corner, edge),
                           QRect(0, corner, edge, h - 2 * corner), QRect(w - edge, corner, edge, h - 2 * corner)}) {
        // At most 64 lines a piece: the engine hands fills of more lines to its thread pool.
        for (int top = r.top(); top <= r.bottom(); top += 64) {
            const QRect piece(r.left(), top, r.width(), std::min(64, r.bottom() + 1 - top));
            if (!piece.isEmpty()) bands.bands.append(band(piece.topLeft(), whole.copy(piece)));
        }
    }
    bands.centre = at.center() * ratio;
    return *made.insert(key, bands);
}

// The gradient of a turning outline around `centre`, its spark `turn` of the
// way round. The sweep runs clockwise from the top: QConicalGradient runs the
// other way, so its stops are mirrored.
QConicalGradient orbitSweep(const QPointF& centre, Frame frame, double turn) {
    QConicalGradient sweep(centre, conicalStartAngle(turn));
    for (const auto& [stop, color] : orbitStops(frame)) sweep.setColorAt(1.0 - stop, color);
    return sweep;
}

// The outline of a card of `size` at turn step `step` (of kTurnSteps), its
// device-pixel origin `fraction` of a pixel before the card: the bands and
// each band's picture in the gradient, kept where the outline covers it.
struct SweepLook {
    const OutlineBands& bands;
    const QList<QImage>& strips;
};
SweepLook sweepLook(const QSizeF& size, double radius, qreal ratio, const QPointF& fraction, Frame frame, int step) {
    const OutlineBands& bands = outlineBands(size, radius, ratio, fraction);
    // The gradient's fill costs an arc tangent a pixel: each turn step of a band's look is made once.
    static QHash<EdgeKey, QList<QImage>> made;
    const EdgeKey key = edgeKey(size, radius, inSixtyFourths(ratio), std::lround(fraction.x() * 8),
                                std::lround(fraction.y() * 8), int(frame), step);
    auto it = made.constFind(key);
    if (it == made.constEnd()) {
        if (made.size() > 4096) made.clear();
        QList<QImage> strips;
        for (const OutlineBands::Band& band : bands.bands) {
            QImage strip(band.coverage.size(), QImage::Format_ARGB32_Premultiplied);
            {
                QPainter q(&strip);
                q.setCompositionMode(QPainter::CompositionMode_Source);
                q.fillRect(strip.rect(),
                           QBrush(orbitSweep(bands.centre - QPointF(band.at), frame, double(step) / kTurnSteps)));
                q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                q.drawImage(0, 0, band.coverage);
            }
            strip.setDevicePixelRatio(ratio);
            strips.append(PaintStamps::kept(strip));
        }
        it = made.insert(key, strips);
    }
    return {bands, *it};
}

// The turn step of a turning outline at turn value v: 1/256 is less than a tenth of what it turns between two frames.
int turnStep(double v) { return int(std::lround(v * kTurnSteps)) % kTurnSteps; }

// Draws the outline of `box` in the turning gradient: only the bands that
// hold the outline are filled with the gradient and kept where the outline
// covers them, so no shape is rasterised at a frame. False under a
// transform that rotates or scales, where the caller strokes it.
bool drawSweep(QPainter& p, const QRectF& box, double radius, Frame frame, int step) {
    if (p.transform().type() > QTransform::TxTranslate) return false;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPointF device = p.transform().map(box.topLeft()) * ratio;
    const QPointF fraction(device.x() - std::floor(device.x()), device.y() - std::floor(device.y()));
    const SweepLook look = sweepLook(box.size(), radius, ratio, fraction, frame, step);
    const QPointF origin = box.topLeft() - fraction / ratio;
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    {
        PictureClips clips(p);
        for (int i = 0; i < look.bands.bands.size() && i < look.strips.size(); ++i) {
            const QPointF at = origin + QPointF(look.bands.bands[i].at) / ratio;
            const QImage& strip = look.strips.at(i);
            clips.within(QRectF(at, QSizeF(strip.size()) / ratio), [&p, at, &strip] { p.drawImage(at, strip); });
        }
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return true;
}

// x * a / 255 for each of the four channels of x, rounded.
quint32 channelsTimes(quint32 x, quint32 a) {
    quint32 redBlue = (x & 0xff00ff) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((x >> 8) & 0xff00ff) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// The premultiplied `strip` of `band` laid over the pixels of `into` (`size`
// of them, `bytesPerLine` apart), where the band's spans lie.
void blendOver(uchar* into, qsizetype bytesPerLine, const QSize& size, const OutlineBands::Band& band,
               const QImage& strip) {
    const QRect within = QRect(band.at, strip.size()) & QRect(QPoint(0, 0), size);
    const uchar* const stripBits = strip.constBits();
    const qsizetype stripBytesPerLine = strip.bytesPerLine();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto [first, end] = band.spans.at(y - band.at.y());
        const int from = std::max(first + band.at.x(), within.left());
        const int to = std::min(end + band.at.x(), within.right() + 1);
        if (from >= to) continue;
        auto* line = reinterpret_cast<QRgb*>(into + y * bytesPerLine) + from;
        const auto* source =
            reinterpret_cast<const QRgb*>(stripBits + (y - band.at.y()) * stripBytesPerLine) + (from - band.at.x());
        // Exact where the strip is clear or opaque: x * 255 / 255 is x.
        for (int i = 0; i < to - from; ++i) line[i] = source[i] + channelsTimes(line[i], 255 - qAlpha(source[i]));
    }
}

// The pixels of a card's box that its glow and turning outline reach: the
// strips along its edges and the squares of its corners; its content lies inside them.
QRegion orbitRing(const QRectF& box, double radius) {
    const QRect r = box.toAlignedRect();
    const int corner = std::min({r.width() / 2, r.height() / 2, int(std::ceil(radius)) + 2});
    const int edge = std::min(corner, 3);
    QRegion ring;
    ring += QRect(r.left(), r.top(), r.width(), edge);
    ring += QRect(r.left(), r.bottom() + 1 - edge, r.width(), edge);
    ring += QRect(r.left(), r.top(), edge, r.height());
    ring += QRect(r.right() + 1 - edge, r.top(), edge, r.height());
    for (const QPoint& at :
         {r.topLeft(), QPoint(r.right() + 1 - corner, r.top()), QPoint(r.left(), r.bottom() + 1 - corner),
          QPoint(r.right() + 1 - corner, r.bottom() + 1 - corner)})
        ring += QRect(at, QSize(corner, corner));
    return ring;
}

void drawOrbitBody(QPainter& p, const QRectF& box, double radius) {
    drawCached(p, QStringLiteral("orbit body|") + QString::number(radius), box, 1,
               [radius](QPainter& q, const QRectF& at) {
                   q.setPen(Qt::NoPen);
                   q.setBrush(Qt::white);
                   q.drawRoundedRect(at, radius, radius);
               });
}

// A card's edge picture without its inside, which the ring never shows: the
// rows along its top and bottom and the columns along its sides, `depth`
// device pixels deep, each the whole length of its side. A picture too small
// to have an inside is kept whole, as `top`.
struct EdgeBands {
    QImage top, bottom, left, right;
    QSize size;
    int depth = 0;

    // The band that holds all of `pixels` (in the whole picture's device
    // pixels, within it), and where the band lies in the picture.
    std::pair<const QImage*, QPoint> holding(const QRect& pixels) const {
        if (left.isNull() || pixels.bottom() < depth) return {&top, QPoint(0, 0)};
        if (pixels.top() >= size.height() - depth) return {&bottom, QPoint(0, size.height() - depth)};
        if (pixels.right() < depth) return {&left, QPoint(0, 0)};
        if (pixels.left() >= size.width() - depth) return {&right, QPoint(size.width() - depth, 0)};
        return {nullptr, QPoint()};
    }
};

// The bands of `picture` that hold every pixel a ring of `radius` reads:
// its corners reach ceil(radius) + 2 in from each side, a pixel more where
// the card's box does not start on a whole pixel.
EdgeBands edgeBands(const QImage& picture, double radius) {
    const qreal ratio = picture.devicePixelRatio();
    EdgeBands bands;
    bands.size = picture.size();
    bands.depth = int(std::ceil((std::ceil(radius) + 3) * ratio)) + 1;
    if (2 * bands.depth >= std::min(bands.size.width(), bands.size.height())) {
        bands.top = PaintStamps::kept(picture);
        return bands;
    }
    // A copy keeps the pixel ratio, not the painter's state.
    const int w = bands.size.width(), h = bands.size.height(), d = bands.depth;
    bands.top = picture.copy(0, 0, w, d);
    bands.bottom = picture.copy(0, h - d, w, d);
    bands.left = picture.copy(0, 0, d, h);
    bands.right = picture.copy(w - d, 0, d, h);
    return bands;
}

// The glow and the body of a `voice`, `knock` or `self` card within its box
// at glow level g (in the glow's steps), over `under` when given, kept: a frame copies the ring of it.
const EdgeBands& orbitEdge(const QSizeF& size, double radius, Frame frame, double g, qreal ratio,
                           const std::optional<QColor>& under) {
    static QHash<EdgeKey, EdgeBands> made;
    const int step = frame == Frame::self ? 0 : int(std::lround(std::clamp(g, 0.0, 1.0) * 16));
    const EdgeKey key = edgeKey(size, radius, int(frame), step, inSixtyFourths(ratio), under ? 1 : 0,
                                under ? qint64(under->rgba()) : 0);
    if (auto it = made.constFind(key); it != made.constEnd()) return *it;
    if (made.size() > 500) made.clear();
    // Over the backdrop it is opaque: copied, not blended.
    QImage picture((size * ratio).toSize(), under ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(under.value_or(Qt::transparent));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The glow is kept in the edge alone.
    if (frame != Frame::self) blit(p, -QPointF(kGlowMargin, kGlowMargin), orbitGlow(size, radius, frame, g, false));
    drawOrbitBody(p, QRectF(QPointF(0, 0), size), radius);
    p.end();
    return *made.insert(key, edgeBands(picture, radius));
}

bool onWholePixels(const QPointF& at) { return at.x() == std::floor(at.x()) && at.y() == std::floor(at.y()); }

// The edge of `box` with its outline at turn value v laid over it, in the
// pixels of `ring` (the rest of the picture is left as it was): a picture of
// the box's size that the ring is copied from, so that a frame draws one
// picture per piece of the ring instead of the edge's and the outline's
// apiece. None where the box does not lie on whole device pixels; the picture
// is the next frame's as soon as another card of its size is drawn.
const QImage* edgeWithOutline(const QPainter& q, const QRectF& box, const QRegion& ring, const EdgeBands& edge,
                              double radius, Frame frame, double v) {
    const qreal ratio = edge.top.devicePixelRatio();
    if (q.transform().type() > QTransform::TxTranslate || !onWholePixels(box.topLeft() * ratio) ||
        !onWholePixels(q.transform().map(box.topLeft()) * ratio) ||
        !onWholePixels(QPointF(box.width(), box.height()) * ratio))
        return nullptr;
    static QHash<EdgeKey, QImage> pictures;
    const EdgeKey key{{edge.size.width(), edge.size.height(), int(edge.top.format())}};
    auto it = pictures.find(key);
    if (it == pictures.end()) {
        if (pictures.size() > 8) pictures.clear();
        QImage picture(edge.size, edge.top.format());
        picture.fill(Qt::transparent);
        it = pictures.insert(key, picture);
    }
    QImage& picture = *it;
    picture.setDevicePixelRatio(ratio);
    uchar* const bits = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    const QPoint origin = (box.topLeft() * ratio).toPoint();
    for (const QRect& r : ring) {
        const QRect pixels =
            QRect((QPointF(r.topLeft()) * ratio).toPoint() - origin, r.size() * ratio) & picture.rect();
        const auto [band, at] = edge.holding(pixels);
        if (pixels.isEmpty() || !band) continue;
        const QRect from = pixels.translated(-at);
        const size_t bytes = size_t(pixels.width()) * sizeof(QRgb);
        for (int y = 0; y < pixels.height(); ++y)
            std::memcpy(bits + (pixels.top() + y) * bytesPerLine + pixels.left() * sizeof(QRgb),
                        band->constScanLine(from.top() + y) + from.left() * sizeof(QRgb), bytes);
    }
    const SweepLook look = sweepLook(box.size(), radius, ratio, QPointF(0, 0), frame, turnStep(v));
    for (int i = 0; i < look.bands.bands.size() && i < look.strips.size(); ++i)
        blendOver(bits, bytesPerLine, picture.size(), look.bands.bands[i], look.strips.at(i));
    return &picture;
}

void drawOrbit(QPainter& p, const QRectF& box, double radius, Frame frame, double t) {
    // The body under the content is still; along the edges the glow breathes and the outline turns.
    const bool layered = takesLoopParts(p);
    if (layered) drawOrbitBody(p, box, radius);
    const QRegion ring = orbitRing(box, radius);
    drawLonePart(p, ring, t, kLoopMs, [box, radius, frame, layered, ring](QPainter& q, double now) {
        // The pose at the start of its frame: a turn shows the same few looks
        // each time round (made in its first turn), however the ticks fall.
        const double at = std::floor(now / kLoopMs) * kLoopMs;
        const OrbitTiming timing = orbitTiming(frame);
        const double v = loopValue({timing.turnMs, false, 0, std::nullopt}, at);
        const double g = timing.breathMs ? ease(loopValue({*timing.breathMs, true, 0, std::nullopt}, at)) : 0.0;
        q.save();
        const QImage* withOutline = nullptr;
        if (layered) {
            // Over a layer, the glow and the body's edge only where they show: in the ring.
            const qreal ratio = q.device() ? q.device()->devicePixelRatioF() : 1.0;
            // Over the view's backdrop the edge is opaque and copied as it is, in place of the pixels under it.
            const std::optional<QColor> under = loopBackdrop();
            const EdgeBands& edge = orbitEdge(box.size(), radius, frame, g, ratio, under);
            // At full opacity the outline is laid over the edge in a picture first, which looks as the two
            // laid one after the other on the screen do; faded, each blends on its own.
            withOutline = q.opacity() >= 1 ? edgeWithOutline(q, box, ring, edge, radius, frame, v) : nullptr;
            const bool smooth = q.testRenderHint(QPainter::SmoothPixmapTransform);
            q.setRenderHint(QPainter::SmoothPixmapTransform, false);
            if (under && q.opacity() >= 1) {
                q.setCompositionMode(QPainter::CompositionMode_Source);
            } else if (under) {
                // Faded, the edge blends: the backdrop goes under it whole first.
                const qreal opacity = q.opacity();
                q.setOpacity(1);
                for (const QRect& r : ring) q.fillRect(r, *under);
                q.setOpacity(opacity);
            }
            {
                PictureClips clips(q, ring);
                for (const QRect& r : ring)
                    // At most 64 lines a piece: the engine hands taller ones to its thread pool.
                    for (int top = r.top(); top <= r.bottom(); top += 64) {
                        const QRectF piece(r.left(), top, r.width(), std::min(64, r.bottom() + 1 - top));
                        const QRectF from = piece.translated(-box.topLeft());
                        QRectF source(from.topLeft() * ratio, from.size() * ratio);
                        const QImage* shown = withOutline;
                        if (!shown) {
                            const auto [band, at] =
                                edge.holding(source.toAlignedRect() & QRect(QPoint(0, 0), edge.size));
                            if (!band) continue;
                            shown = band;
                            source.translate(-QPointF(at));
                        }
                        clips.within(piece, [&q, piece, shown, source] { q.drawImage(piece, *shown, source); });
                    }
            }
            q.setCompositionMode(QPainter::CompositionMode_SourceOver);
            q.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        } else {
            if (frame != Frame::self)
                blit(q, box.topLeft() - QPointF(kGlowMargin, kGlowMargin), orbitGlow(box.size(), radius, frame, g));
            drawOrbitBody(q, box, radius);
        }
        // The outline, unless it came with the edge; with animations disabled the sweep rests: drawn once.
        if (!withOutline) {
            if (shared::motion::animationsDisabled())
                drawCached(
                    q, QStringLiteral("orbit rest|") + QString::number(radius) + u'|' + QString::number(int(frame)),
                    box, 1,
                    [&](QPainter& r, const QRectF& within) { drawOrbitOutline(r, within, radius, frame, v, false); });
            else
                drawOrbitOutline(q, box, radius, frame, v);
        }
        q.restore();
    });
}

}  // namespace

void drawOrbitOutline(QPainter& p, const QRectF& box, double radius, Frame frame, double v, bool inBands) {
    // In bands the turn goes in steps.
    if (inBands && drawSweep(p, box, radius, frame, turnStep(v))) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(orbitSweep(box.center(), frame, v)), 1.5));
    p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
    p.restore();
}

void drawCard(QPainter& p, const QRectF& box, double radius, Frame frame, bool dim, double hovered, double t) {
    if (frameAnimates(frame)) {
        drawOrbit(p, box, radius, frame, t);
        return;
    }
    const bool focus = frame == Frame::focus;
    const QColor border = focus ? QColor(0x0F, 0x17, 0x20)
                                : mixColor(dim ? colors::borderDim : colors::border, colors::borderHover, hovered);
    const QString key = QStringLiteral("card|") + QString::number(radius) + u'|' + QString::number(focus) + u'|' +
                        QString::number(dim) + u'|' + QString::number(border.rgba());
    drawCached(p, key, box, 2, [&](QPainter& q, const QRectF& at) {
        if (!dim && !focus) {
            q.setPen(Qt::NoPen);
            q.setBrush(QColor(0x0B, 0x14, 0x20, 0x0A));
            q.drawRoundedRect(at.translated(0, 1).adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
        }
        q.setBrush(dim ? colors::fillDim : QColor(Qt::white));
        const double width = focus ? 1.5 : 1.0;
        q.setPen(QPen(border, width));
        q.drawRoundedRect(at.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius - width / 2,
                          radius - width / 2);
        if (focus) {
            q.setBrush(Qt::NoBrush);
            q.setPen(QPen(colors::hoverFill, 3));
            q.drawRoundedRect(at.adjusted(3, 3, -3, -3), radius - 1.5 - 1.5, radius - 1.5 - 1.5);
        }
    });
}

}  // namespace office::controls
