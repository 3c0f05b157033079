/*
 * Closes a page and calls reopen once the layout is a desktop one and the page is the navigator's
 * top route. A watcher owned by the page checks this at each resize of the navigator and after
 * each pop, and acts at most once.
 */
#include "shared/framework/desktop_form.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace shared {

namespace {

// Watches the navigator's resizes and pops; owned by the page.
class DesktopReopener : public QObject {
public:
    DesktopReopener(QWidget* page, Navigator* navigator, std::function<void()> reopen)
        : QObject(page), m_page(page), m_navigator(navigator), m_reopen(std::move(reopen)) {
        navigator->installEventFilter(this);
        // A page covered by another route is passed over on resize; the pop that uncovers it makes
        // the check run again.
        connect(navigator, &Navigator::popped, this, [this] { reopenIfOnTop(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_navigator && event->type() == QEvent::Resize) reopenIfOnTop();
        return QObject::eventFilter(watched, event);
    }

private:
    void reopenIfOnTop() {
        if (m_done || !onTopOfDesktop()) return;
        // Set before the timer fires, so that further resizes do not queue a second pop.
        m_done = true;
        // Out of the resize or pop, which is still being handled.
        QTimer::singleShot(0, m_navigator, [page = m_page, reopen = m_reopen] {
            if (!page) return;
            // The pop may delete the page and this watcher with it; reopen can still be called
            // because the lambda holds its own copy.
            AppRouter::pop(page);
            reopen();
        });
    }

    bool onTopOfDesktop() const {
        return m_page && m_navigator && isDesktopLayout(m_navigator) && m_navigator->topRoute() &&
               m_navigator->topRoute()->widget() == m_page;
    }

    QPointer<QWidget> m_page;
    QPointer<Navigator> m_navigator;
    std::function<void()> m_reopen;
    bool m_done = false;
};

}  // namespace

void reopenOnDesktop(QWidget* page, Navigator* navigator, std::function<void()> reopen) {
    if (!page || !navigator) return;
    new DesktopReopener(page, navigator, std::move(reopen));
}

}  // namespace shared
