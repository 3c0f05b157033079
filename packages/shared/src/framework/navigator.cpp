#include "shared/framework/navigator.h"

#include "shared/theme/motion.h"
#include "shared/widgets/graphics_effects.h"
#include "widgets/widget_parts.h"

#include <QApplication>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>

namespace shared {

namespace {

constexpr int kModalMs = 200;
constexpr int kDialogInset = 24;
constexpr const char* kDefaultButtonProperty = "defaultButton";

// The barrier of a modal route: paints the barrier colour, places the
// content, closes on a tap outside it (when allowed) and lets a bottom
// sheet be dragged down.
class ModalHost : public QWidget {
public:
    ModalHost(QWidget* parent, ModalRoute& route, QWidget* content)
        : QWidget(parent), m_route(&route), m_options(route.options()), m_content(content) {
        setObjectName(route.options().kind == ModalRoute::Kind::Dialog ? QStringLiteral("dialogBarrier")
                                                                       : QStringLiteral("sheetBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        content->setParent(this);
        content->show();
    }

    void setProgress(qreal progress) {
        m_progress = progress;
        layoutContent();
        update();
    }
    QRect contentRect() const { return m_content ? m_content->geometry() : QRect(); }
    // How much longer the barrier stays after it closed the route: a click
    // on the barrier closes it, and the second click of a double click (or a
    // quick second click) must not land on what lies beneath.
    int lingerMs() const {
        if (!m_closedByBarrier.isValid()) return 0;
        return std::max(0, QApplication::doubleClickInterval() - int(m_closedByBarrier.elapsed()));
    }
    // Gone but still there: the content goes, the barrier keeps taking the pointer.
    void linger() {
        if (m_content) m_content->hide();
        m_progress = 0;
        update();
    }

    void layoutContent() {
        if (!m_content) return;
        const auto& o = m_options;
        const int w = width();
        const int h = height();
        if (o.kind == ModalRoute::Kind::Dialog && o.fixedSize.isValid()) {
            // A window narrower or lower than the dialog keeps it inside, with its close button.
            const auto fit = [](int wanted, int room) {
                return wanted <= room ? wanted : std::max(room - 2 * kDialogInset, 0);
            };
            const QSize size(fit(o.fixedSize.width(), w), fit(o.fixedSize.height(), h));
            m_content->setGeometry((w - size.width()) / 2, (h - size.height()) / 2, size.width(), size.height());
        } else if (o.kind == ModalRoute::Kind::Dialog) {
            int cw = w - 2 * kDialogInset;
            if (o.maxWidth > 0) cw = std::min(cw, o.maxWidth);
            cw = std::max(cw, 0);
            int ch = m_content->hasHeightForWidth() ? m_content->heightForWidth(cw) : m_content->sizeHint().height();
            ch = std::clamp(ch, 0, std::max(h - 2 * kDialogInset, 0));
            m_content->setGeometry((w - cw) / 2, (h - ch) / 2, cw, ch);
        } else {
            const int cw = o.maxWidth > 0 ? std::min(w, o.maxWidth) : w;
            int ch = m_content->hasHeightForWidth() ? m_content->heightForWidth(cw) : m_content->sizeHint().height();
            const int limit = o.isScrollControlled ? h : h * 9 / 16;
            ch = std::clamp(ch, 0, limit);
            const int shown = int(ch * m_progress);
            m_content->setGeometry((w - cw) / 2, h - shown + m_drag, cw, ch);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c = m_options.barrierColor;
        c.setAlphaF(c.alphaF() * std::clamp(m_progress, 0.0, 1.0));
        p.fillRect(rect(), c);
    }
    void resizeEvent(QResizeEvent*) override { layoutContent(); }
    bool event(QEvent* e) override {
        // The content asked for a new size (a sheet that grew or shrank).
        if (e->type() == QEvent::LayoutRequest) layoutContent();
        return QWidget::event(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        m_pressInContent = contentRect().contains(e->position().toPoint());
        m_pressY = e->position().y();
        m_pressed = true;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!m_pressed || !m_pressInContent || !draggable()) return;
        m_drag = std::max(0, int(e->position().y() - m_pressY));
        layoutContent();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!m_pressed) return;
        m_pressed = false;
        if (m_pressInContent) {
            if (draggable() && m_drag > contentRect().height() * 0.3) {
                dismiss();
                return;
            }
            m_drag = 0;
            layoutContent();
            return;
        }
        if (!contentRect().contains(e->position().toPoint()) && m_options.barrierDismissible) {
            m_closedByBarrier.start();
            dismiss();
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Enter that no control took presses the dialog's default button.
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !e->isAutoRepeat() && m_content) {
            for (QWidget* button : m_content->findChildren<QWidget*>()) {
                if (!button->property(kDefaultButtonProperty).toBool() || !button->isVisible() || !button->isEnabled())
                    continue;
                QWidget* target = button;
                while (target->focusProxy()) target = target->focusProxy();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                e->accept();
                return;
            }
        }
        QWidget::keyPressEvent(e);
    }

private:
    bool draggable() const { return m_options.kind == ModalRoute::Kind::BottomSheet && m_options.enableDrag; }
    void dismiss() {
        if (!m_route) return;
        if (auto* nav = m_route->navigator(); nav && nav->topRoute() == m_route.data()) nav->pop();
    }

    // The route goes when its exit animation ends, this widget a little later
    // (deleted later): from then on it only paints and lays out from its copy
    // of the options. Either may go first, so the route is only watched.
    QPointer<ModalRoute> m_route;
    const ModalRoute::Options m_options;
    QPointer<QWidget> m_content;
    qreal m_progress = 0.0;
    int m_drag = 0;
    qreal m_pressY = 0;
    QElapsedTimer m_closedByBarrier;
    bool m_pressed = false;
    bool m_pressInContent = false;
};

void runAnimation(QWidget* owner, int ms, qreal from, qreal to, const QEasingCurve& curve,
                  std::function<void(qreal)> step, std::function<void()> done) {
    step(from);
    widget_parts::animate(owner, from, to, ms, curve, std::move(step), std::move(done));
}

}  // namespace

QEasingCurve easeOutCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// ---- Route ----

Route::~Route() {
    complete({});
    if (!m_widget) return;
    // Off the screen at once: the widget itself goes when the event loop next
    // deletes, which a route closed outside any event handler may wait long for,
    // and until then it would still be on show and take the pointer.
    m_widget->hide();
    m_widget->deleteLater();
}

// ---- PageRoute ----

PageRoute::PageRoute(QWidget* page, RouteSettings settings) : Route(std::move(settings)), m_page(page) {}

PageRoute::~PageRoute() {
    if (m_page && !widget()) delete m_page;  // never shown
}

QWidget* PageRoute::build(QWidget* host) {
    m_page->setParent(host);
    m_page->setAutoFillBackground(true);
    return m_page;
}

void PageRoute::animateIn() {
    QWidget* page = widget();
    if (!effectAllowed(page)) return;  // shown at once
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    // A pop during the fade-in replaces (and deletes) this effect: the
    // animation then has nothing left to do.
    QPointer<QGraphicsOpacityEffect> fade(effect);
    runAnimation(
        page, kForwardMs, 0.0, 1.0, easeOutCurve(),
        [fade](qreal v) {
            if (fade) fade->setOpacity(v);
        },
        [page = QPointer<QWidget>(page), fade] {
            if (page && fade && page->graphicsEffect() == fade) page->setGraphicsEffect(nullptr);
        });
}

void PageRoute::animateOut(std::function<void()> done) {
    QWidget* page = widget();
    if (!effectAllowed(page)) {
        // Gone without a fade, still after this call, as at the end of one.
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done) done();
        });
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    QEasingCurve reverse = easeOutCurve();
    // The same curve run backwards: opacity = curve(1 - t).
    QPointer<QGraphicsOpacityEffect> fade(effect);
    runAnimation(
        page, kReverseMs, 1.0, 0.0, QEasingCurve::Linear,
        [fade, reverse](qreal t) {
            if (fade) fade->setOpacity(reverse.valueForProgress(t));
        },
        std::move(done));
}

// ---- ModalRoute ----

ModalRoute::ModalRoute(QWidget* content, Options options, RouteSettings settings)
    : Route(std::move(settings)), m_content(content), m_options(options) {}

ModalRoute::~ModalRoute() {
    if (m_content && !widget()) delete m_content;  // never shown
}

QWidget* ModalRoute::build(QWidget* host) { return new ModalHost(host, *this, m_content); }

void ModalRoute::animateIn() {
    auto* host = static_cast<ModalHost*>(widget());
    runAnimation(host, kModalMs, 0.0, 1.0, easeOutCurve(), [host](qreal v) { host->setProgress(v); }, {});
}

void ModalRoute::animateOut(std::function<void()> done) {
    auto* host = static_cast<ModalHost*>(widget());
    runAnimation(
        host, kModalMs, 1.0, 0.0, easeOutCurve(), [host](qreal v) { host->setProgress(v); },
        [host, done = std::move(done)] {
            const int linger = host->lingerMs();
            if (linger <= 0) return done();
            host->linger();
            QTimer::singleShot(linger, host, done);
        });
}

// ---- Navigator ----

Navigator::Navigator(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("navigator")); }

Navigator::~Navigator() {
    // Routes go first, while their widgets (children of this) still exist.
    auto routes = std::move(m_routes);
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        if (QWidget* w = (*it)->widget()) {
            (*it)->m_widget = nullptr;
            delete w;
        }
    }
}

namespace {

bool holdsFocus(const QWidget* widget) {
    const QWidget* focused = QApplication::focusWidget();
    return widget && focused && (focused == widget || widget->isAncestorOf(focused));
}

}  // namespace

void Navigator::place(Route& route, bool animate) {
    route.m_navigator = this;
    route.m_focusBefore = QApplication::focusWidget();
    QWidget* w = route.build(this);
    route.m_widget = w;
    w->setGeometry(rect());
    w->show();
    w->raise();
    raiseOverlay();
    // The new top takes the keys, unless a field of its own took them as it showed.
    if (!holdsFocus(w)) w->setFocus(Qt::OtherFocusReason);
    if (!animate) {
        updateVisibility();
        return;
    }
    route.animateIn();
    if (route.isOpaque()) {
        // The pages below go once the new one has faded in: at once at a motion scale of 0.
        const int fadeMs = motion::duration(PageRoute::kForwardMs);
        if (fadeMs == 0) {
            updateVisibility();
        } else {
            QTimer::singleShot(fadeMs + 10, this, [this] { updateVisibility(); });
        }
    }
}

QCoro::Task<std::any> Navigator::push(std::unique_ptr<Route> route) { return pushRoute(std::move(route), true); }

QCoro::Task<std::any> Navigator::pushInitial(std::unique_ptr<Route> route) {
    return pushRoute(std::move(route), false);
}

QCoro::Task<std::any> Navigator::pushRoute(std::unique_ptr<Route> route, bool animate) {
    Route* r = route.get();
    m_routes.push_back(std::move(route));
    place(*r, animate);
    auto result = r->result();
    co_return co_await std::move(result);
}

QCoro::Task<std::any> Navigator::pushAndRemoveUntil(std::unique_ptr<Route> route,
                                                    std::function<bool(const Route&)> keep) {
    Route* r = route.get();
    std::vector<std::unique_ptr<Route>> removed;
    while (!m_routes.empty() && !(keep && keep(*m_routes.back()))) {
        removed.push_back(std::move(m_routes.back()));
        m_routes.pop_back();
    }
    m_routes.push_back(std::move(route));
    place(*r);
    for (auto& old : removed) {
        old->complete({});
        if (QWidget* w = old->widget()) w->hide();
    }
    removed.clear();
    auto result = r->result();
    co_return co_await std::move(result);
}

bool Navigator::pop(std::any result) {
    if (m_routes.empty()) return false;
    std::shared_ptr<Route> route(m_routes.back().release());
    m_routes.pop_back();
    const bool hadFocus = !QApplication::focusWidget() || holdsFocus(route->widget());
    updateVisibility();
    if (hadFocus) restoreFocus(*route);
    route->complete(std::move(result));
    // The route (and its widget) goes when the exit animation ends.
    auto holder = std::make_shared<std::shared_ptr<Route>>(route);
    route->animateOut([holder] { holder->reset(); });
    emit popped();
    return true;
}

void Navigator::restoreFocus(const Route& gone) {
    // The focus goes back where it was before the route came when that is
    // still there to take it, else to the route now on top.
    QWidget* before = gone.m_focusBefore;
    if (before && isAncestorOf(before) && before->isVisible() && before->isEnabled() &&
        before->focusPolicy() != Qt::NoFocus) {
        before->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* top = m_routes.empty() ? nullptr : m_routes.back()->widget();
    (top ? top : this)->setFocus(Qt::OtherFocusReason);
}

void Navigator::keyPressEvent(QKeyEvent* event) {
    // Escape from whatever has the focus inside reaches here unless a control took it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !m_routes.empty()) {
        const Route& top = *m_routes.back();
        const bool pageOverPage = top.isOpaque() && m_routes.size() > 1;
        if (top.closesOnEscape() && (!top.isOpaque() || pageOverPage)) {
            pop();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (const auto& r : m_routes) names << r->settings().name;
    return names;
}

void Navigator::insertOverlay(QWidget* entry) {
    entry->setParent(this);
    m_overlay.removeAll(nullptr);
    m_overlay.append(entry);
    entry->show();
    entry->raise();
}

void Navigator::raiseOverlay() {
    m_overlay.removeAll(nullptr);
    for (const auto& entry : m_overlay) entry->raise();
}

void Navigator::updateVisibility() {
    bool covered = false;
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (QWidget* w = (*it)->widget()) w->setVisible(!covered);
        if ((*it)->isOpaque()) covered = true;
    }
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& r : m_routes)
        if (QWidget* w = r->widget()) w->setGeometry(rect());
}

Navigator* Navigator::of(const QWidget* widget) {
    for (QWidget* w = widget ? const_cast<QWidget*>(widget) : nullptr; w; w = w->parentWidget())
        if (auto* nav = qobject_cast<Navigator*>(w)) return nav;
    return nullptr;
}

Navigator* Navigator::rootOf(const QWidget* widget) {
    Navigator* root = nullptr;
    for (Navigator* nav = of(widget); nav; nav = of(nav->parentWidget())) root = nav;
    return root;
}

bool isDesktopLayout(const QWidget* context) {
    if (!context) return false;
    return context->window()->width() >= 900;
}

void setDefaultButton(QWidget* button) { button->setProperty(kDefaultButtonProperty, true); }

void hideKeyboard(QWidget* context) {
    Q_UNUSED(context);
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

}  // namespace shared
