#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include "widgets/office_kit.h"

class QNetworkAccessManager;
class QPainter;

namespace office {

// The one frame ticker of the office's loops: while a view that animates is
// on screen it tells that view a frame has come at the loops' cadence (40 ms:
// the orbits' soft spark needs no more, and each frame of the floor costs
// the window a repaint of every card whose loop moves; a view repaints a
// slower loop only at that loop's own cadence); while none shows (the window minimised or
// covered) it paints nothing and looks again twice a second; with
// animations disabled it never runs. Tests and the benchmark may drive its
// time.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    static FrameTicker& instance();  // process-wide: the office loops share their frames
    // Milliseconds on the ticker's clock.
    double now() const;
    // Milliseconds since the ticker was made, whatever clock it was given.
    double elapsed() const;
    void add(QWidget* view);
    void remove(QWidget* view);
    bool running() const { return m_timer.isActive(); }
    int viewCount() const { return int(m_views.size()); }
    // The loops' cadence, and how often a ticker with nothing on screen looks again.
    static constexpr int kLoopFrameMs = 40;
    static constexpr int kHiddenCheckMs = 500;
    int interval() const { return m_timer.interval(); }
    // Whether a view shows: visible, in a window neither minimised nor covered.
    static bool onScreen(const QWidget* view);
    // Replaces the clock (none: the real one).
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

private:
    FrameTicker();
    void tick();

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QSet<QWidget*> m_views;
    std::function<double()> m_clock;
};

// Photos of people, loaded once per address off the UI thread's waits and
// kept for the run; views repaint when one arrives.
class PhotoCache : public QObject {
    Q_OBJECT
public:
    static PhotoCache& instance();  // process-wide: a photo loads once per run
    // The photo, or none while it loads or when it failed (the tile stays empty).
    std::optional<QPixmap> photo(const QString& address);

Q_SIGNALS:
    void arrived();

private:
    PhotoCache() = default;
    QNetworkAccessManager* m_network = nullptr;
    QHash<QString, QPixmap> m_photos;
    QSet<QString> m_asked;
};

// A transition that runs from 0 to 1 over its time on its curve once
// started, and stands at 1 at once while transitions are off (their scale is
// 0, or the platform asks for reduced motion).
class Transition {
public:
    Transition(int ms, QEasingCurve curve) : m_ms(ms), m_curve(std::move(curve)) {}
    void start();
    bool started() const { return m_startedAt >= 0; }
    // 0 before it starts.
    double value() const;
    bool running() const { return started() && value() < 1; }
    // Milliseconds on the clock of the office's transitions: the frame
    // ticker's own time, never the clock a test gave it.
    static double clock();

private:
    int m_ms;
    QEasingCurve m_curve;
    int m_duration = 0;
    double m_startedAt = -1;
};

// The cubic curve (0.4, 0.0, 0.2, 1.0) of the office's hover feedback.
QEasingCurve hoverCurve();
// The standard ease curve (0.25, 0.1, 0.25, 1.0).
QEasingCurve easeCurve();

// The hover feedback of a widget's spots, by key: each eases from 0 to 1
// over 120 ms on the hover curve as the pointer enters it and back as it
// leaves (at once while transitions are off), and the widget repaints every
// frame until they rest.
class HoverFades : public QObject {
    Q_OBJECT
public:
    // `changed` runs at each step of a fade (none: the widget repaints).
    explicit HoverFades(QWidget* widget, std::function<void()> changed = {});
    void set(const QString& key, bool on);
    double amount(const QString& key) const;

private:
    struct Fade {
        bool on = false;
        double from = 0;
        double at = 0;
        int ms = 0;
    };
    void tick();

    void changed();

    QWidget* m_widget;
    std::function<void()> m_changed;
    QHash<QString, Fade> m_fades;
    QTimer m_frames;
};

// A moving part of a view's paint (a turning outline, a ripple, the
// equaliser): what it draws at a loop time, and where.
struct LoopPart {
    using Draw = std::function<void(QPainter&, double t)>;
    // The view's pixels the part may change, and the rectangle around them.
    QRegion shape;
    QRect area;
    // Nothing else draws over or under the part in its pixels.
    bool alone = false;
    // How often it needs a new frame.
    int frameMs = FrameTicker::kLoopFrameMs;
    // The loop time from which it rests.
    double endsAt = std::numeric_limits<double>::infinity();
    // The painter's state where the part was met.
    QTransform transform;
    qreal opacity = 1;
    Draw draw;
};

// Draws a moving part of the view being painted: at once, at loop time `t`,
// unless the view paints its still parts apart, which then takes the part
// and draws it over them at each frame. `bounds` (in the painter's
// coordinates) holds everything `draw` paints, or the ellipse in it when
// `round`; from loop time `endsAt` on the part rests and is painted with the
// still parts. Still parts drawn after it in its pixels are kept as pictures
// drawn apart, and text there would blend differently: it leaves text out.
void drawLoopPart(QPainter& p, const QRectF& bounds, double t, int frameMs, LoopPart::Draw draw,
                  double endsAt = std::numeric_limits<double>::infinity(), bool round = false);
// Whether moving parts drawn with `p` are taken by a view that paints its still parts apart.
bool takesLoopParts(const QPainter& p);
// The same for a part that is alone in the pixels of `region` (in the
// painter's coordinates, which only move): nothing else draws there, and at
// a frame the part paints every pixel of it, over `loopBackdrop` when there is one.
void drawLonePart(QPainter& p, const QRegion& region, double t, int frameMs, LoopPart::Draw draw);
// While a frame of a view that stands opaque on its backdrop draws a part
// alone in its pixels: that backdrop, which the part paints under itself.
std::optional<QColor> loopBackdrop();

// A spot of a view that reacts to the pointer: its tooltip, its tap, and a
// name tests look it up by.
struct Hit {
    QString name;
    QRectF rect;
    QString tooltip;
    std::function<void()> tap;
    // Reacts to hover (lights) even without tap; false: the spot is inert.
    bool hoverable = true;
};

// The base of the office's painted views: a widget that lays out its content
// for its width, paints it, and keeps the spots under the pointer (hover,
// tooltip, the clicking hand for spots with a tap, taps). The spot listed
// first wins where spots overlap; the card's own tap is the last.
//
// A layered view paints its still parts once into a layer (a picture at the
// device pixel ratio, painted again only when its data, size, look,
// language or hover state changes: `refresh`) and, at each frame of its
// loops, repaints only the areas of the parts whose frame is due. Where
// moving parts lie under or over still ones, the still parts before, between
// and after them are kept as pictures of that area, so that each frame
// stacks them in the order of the whole paint.
class OfficeView : public QWidget {
    Q_OBJECT
public:
    explicit OfficeView(QWidget* parent = nullptr);
    ~OfficeView() override;

    // The height the view takes at `width`.
    virtual int heightFor(int width) const = 0;
    const QList<Hit>& hits() const { return m_hits; }
    // The spot named `name` (the `index`-th of that name), or none.
    std::optional<Hit> hit(const QString& name, int index = 0) const;
    // The spot under the pointer, or none.
    const Hit* hovered() const;
    bool cardHovered() const { return m_cardHovered; }
    // How far the spot shows as hovered: from 0 to 1 over 120 ms as the
    // pointer enters it, and back as it leaves.
    double hoverAmount(const QString& name, int index = 0) const;
    double cardHoverAmount() const;
    // After the pointer has rested on a spot with a tooltip for this long, the tooltip shows.
    static constexpr int kTooltipDelayMs = 400;
    // Milliseconds since this view's loops started.
    double loopTime() const;
    // True when the view draws a running loop.
    bool animates() const { return m_animates; }
    // Whether the view paints its still parts apart (the default for the cards); off: it paints whole each time.
    void setLayered(bool layered);
    bool layered() const { return m_layered; }
    // The colour the view stands on: the still parts are painted over it
    // (text blends with what lies under it), and a layered view over an
    // opaque one paints every pixel itself.
    void setBackdrop(std::optional<QColor> backdrop);
    // The still parts are to be painted again (their data or look changed), and the view repaints.
    void refresh();
    // A frame of the loops has come: repaints the areas of the parts whose frame is due.
    void advanceLoops();
    // The area the moving parts may change, and how often the still parts were painted.
    QRegion loopArea() const;
    int layerPaints() const { return m_layerPaints; }

protected:
    // Lays out and paints at the widget's size; fills `hits` during paint.
    virtual void paintView(QPainter& painter) = 0;
    // Sets whether the view has running loops (subscribes to the ticker while shown).
    void setAnimates(bool animates);
    void addHit(Hit hit) { m_hits.append(std::move(hit)); }
    void prependHit(Hit hit) { m_hits.prepend(std::move(hit)); }
    bool isHovered(const QString& name, int index = 0) const;

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layers;
    void paintWhole(QPainter& painter);
    void paintLayers(qreal ratio);
    void paintFrame(QPainter& painter, const QRegion& region);
    void updateOpaque();

    void updateHover(const QPointF& position);
    int hitAt(const QPointF& position) const;
    void showTooltip();

    HoverFades* m_fades;
    QTimer m_tooltipTimer;
    QPointF m_pointer;

    QList<Hit> m_hits;
    int m_hoveredIndex = -1;
    QString m_hoveredName;
    int m_hoveredOrdinal = 0;
    bool m_cardHovered = false;
    bool m_animates = false;
    bool m_subscribed = false;
    double m_bornAt = -1;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_layered = false;
    bool m_layersStale = true;
    int m_layerPaints = 0;
    std::optional<double> m_layerTime;
    std::optional<QColor> m_backdrop;
    std::unique_ptr<Layers> m_layers;
};

}  // namespace office
