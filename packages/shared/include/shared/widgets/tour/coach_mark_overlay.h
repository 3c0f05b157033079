#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;

namespace shared {

class CoachMarkOverlay;

// One step of a guided tour.
struct CoachTarget {
    enum class Corner { topRight, bottomRight };
    enum class Place { above, below };

    QString identify;  // optional
    // The highlighted element's rectangle in `overlay`'s coordinates (empty: nothing to highlight).
    std::function<QRect(const QWidget* overlay)> area;
    qreal radius = 12;
    bool targetTapAdvances = false;  // a tap on the dimmed part never advances
    Corner skipCorner = Corner::topRight;
    qreal focusPadding = 0;
    Place place = Place::below;
    // The step's card; its buttons move the tour through the overlay.
    std::function<QWidget*(CoachMarkOverlay& tour)> content;
};

// The coach-mark tour: lies over its page (not a route), dims it with the
// sheets' barrier colour but for the current target's rounded highlight,
// shows the step's card above or below it and a "skip" label in a corner.
// Its steps are a list that may grow while it is shown: the running tour
// reads the list it was given. It fades in and out over the framework's
// 150 ms; with animations off it shows and goes at once, and nothing of it
// moves by itself.
class CoachMarkOverlay : public QWidget {
    Q_OBJECT
public:
    using Targets = std::shared_ptr<QList<CoachTarget>>;

    // `onSkip` answers whether the skip goes ahead.
    CoachMarkOverlay(QWidget* page, Targets targets, std::function<void()> onFinish, std::function<bool()> onSkip);

    void show(int step = 0);
    void next();
    void previous();
    void skip();
    // Ends the tour as if its last step was done.
    void finish();
    // Places the step's card again beside its target, for a target that
    // moved or was laid out after the step showed (a dialog that opened).
    void refresh();

    int current() const { return m_current; }
    const Targets& targets() const { return m_targets; }
    QWidget* card() const { return m_card; }
    QLabel* skipLabel() const { return m_skip; }
    QRect highlight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStep();
    void placeParts();
    void end(bool finished);

    Targets m_targets;
    std::function<void()> m_onFinish;
    std::function<bool()> m_onSkip;
    int m_current = -1;
    QPointer<QWidget> m_card;
    QLabel* m_skip = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_ending = false;
};

}  // namespace shared
