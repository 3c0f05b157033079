#pragma once

#include <QPointer>
#include <QStackedWidget>

namespace shared {

// Tab pages that also follow a horizontal swipe: a drag of at least
// kSwipeDistance sideways (more sideways than up or down) over a page's
// drag surface moves to the next or previous page.
class SwipePages : public QStackedWidget {
    Q_OBJECT
public:
    static constexpr int kSwipeDistance = 60;

    explicit SwipePages(QWidget* parent = nullptr) : QStackedWidget(parent) {}
    // Adds `page`; drags over `surface` (the page itself when none) swipe.
    int addPage(QWidget* page, QWidget* surface = nullptr);

signals:
    // A swipe moved to `index`.
    void swiped(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF m_start;
    bool m_pressed = false;
};

}  // namespace shared
