#pragma once

#include <functional>
#include <optional>

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include "widgets/office_kit.h"

class QNetworkAccessManager;

namespace office {

// The one frame ticker of the office's loops: while a view that animates is
// on screen it repaints that view at the loops' cadence (33 ms: the pulses,
// ripples and orbits need no more); while none shows (the window minimised
// or covered) it paints nothing and looks again twice a second; with
// animations disabled it never runs. Tests and the benchmark may drive its
// time.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    static FrameTicker& instance();  // process-wide: the office loops share their frames
    // Milliseconds on the ticker's clock.
    double now() const;
    void add(QWidget* view);
    void remove(QWidget* view);
    bool running() const { return m_timer.isActive(); }
    int viewCount() const { return int(m_views.size()); }
    // The loops' cadence, and how often a ticker with nothing on screen looks again.
    static constexpr int kLoopFrameMs = 33;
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
    // Milliseconds on the clock of the office's transitions.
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
    explicit HoverFades(QWidget* widget);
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

    QWidget* m_widget;
    QHash<QString, Fade> m_fades;
    QTimer m_frames;
};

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

private:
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
};

}  // namespace office
