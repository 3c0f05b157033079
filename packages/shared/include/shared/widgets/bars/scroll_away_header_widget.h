#pragma once

#include <optional>

#include <QHash>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;
class QVariantAnimation;

namespace shared {

// One scroll update as the header judges it.
struct ScrollUpdate {
    Qt::Orientation axis = Qt::Vertical;
    qreal pixels = 0;
    qreal minExtent = 0;
    qreal maxExtent = 0;
    std::optional<qreal> delta;  // none counts as 0
};

// True: show the header; false: hide it; none: leave it as it is. Steps under
// 3 logical pixels change nothing; the top always shows it; a bounce past the
// end changes nothing; a horizontal scroll shows it.
std::optional<bool> scrollAwayDecision(const ScrollUpdate& update);

// A header over a body holding a list: the header slides away (200 ms) while
// the list scrolls on towards its end and comes back when it scrolls back.
// Every scroll area inside the body is watched, horizontal ones included.
class ScrollAwayHeaderWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;
    static constexpr qreal kThreshold = 3;

    ScrollAwayHeaderWidget(QWidget* header, QWidget* child, QWidget* parent = nullptr);
    ~ScrollAwayHeaderWidget() override;

    bool isHeaderVisible() const { return m_visible; }
    // The header's current height factor (0 hidden .. 1 shown).
    qreal heightFactor() const { return m_factor; }
    // Looks for scroll areas added to the body since the last look.
    void watchScrollables();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onScroll(QScrollBar* bar, Qt::Orientation axis, int value);
    void setVisibleHeader(bool value);
    void place();

    QWidget* m_header;
    QWidget* m_clip;
    QWidget* m_child;
    bool m_visible = true;
    qreal m_factor = 1;
    QHash<QScrollBar*, int> m_last;
    QPointer<QVariantAnimation> m_anim;
};

// Reveals a search field under a header: the field grows down from its top
// edge while it fades in (240 ms), and collapses the same way.
class SearchRevealWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 240;

    SearchRevealWidget(bool visible, QWidget* child, QWidget* parent = nullptr);

    void setRevealed(bool visible);
    bool isRevealed() const { return m_visible; }
    QWidget* child() const { return m_child; }
    qreal progress() const { return m_progress; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(qreal progress);

    QWidget* m_child;
    bool m_visible;
    qreal m_progress;
    QPointer<QVariantAnimation> m_anim;
};

}  // namespace shared
