#include "tessival/engine_view_host.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "engine/engine.h"

namespace tessival {

EngineViewHost::EngineViewHost(engine::Engine* engine) : QObject(engine), m_engine(engine) {
    for (qint64 id : m_engine->viewIds()) watch(id);
    connect(m_engine, &engine::Engine::viewAdded, this, [this](qint64 id) { watch(id); });
    connect(m_engine, &engine::Engine::viewRemoved, this, [this](qint64) {
        if (onViewsChanged) onViewsChanged();
    });
}

void EngineViewHost::watch(qint64 id) {
    engine::View* view = m_engine->view(id);
    if (!view) return;
    connect(view, &engine::View::firstFrame, this, [this](qint64 painted) {
        m_unpainted.erase(painted);
        if (onFirstFrame) onFirstFrame(painted);
    });
    if (view->hasPainted())
        QTimer::singleShot(0, this, [this, id] {
            if (onFirstFrame) onFirstFrame(id);
        });
}

bool EngineViewHost::hasView(qint64 id) const { return m_engine->view(id) != nullptr; }
QList<qint64> EngineViewHost::viewIds() const { return m_engine->viewIds(); }
void EngineViewHost::mount(qint64 id, QWidget* content) {
    m_engine->mount(id, content);
    // A window stays hidden until its first frame exists, and a hidden widget
    // is never painted on screen: draw that frame off screen instead.
    engine::View* view = m_engine->view(id);
    if (!view || view->hasPainted()) return;
    // Content framed by widgets that paint nothing themselves reaches the
    // screen through its descendants: the first paint of any widget in the
    // view is its first frame.
    m_unpainted.insert(id);
    if (!m_filtering) {
        QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
    }
    // One pixel is enough: the view, opaque, or a widget over it paints
    // there, and the frame drawn only to find that out costs no window-sized
    // picture before the window shows.
    QTimer::singleShot(0, view, [view] {
        if (!view->hasPainted()) view->grab(QRect(0, 0, 1, 1));
    });
}

bool EngineViewHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    for (auto it = m_unpainted.begin(); it != m_unpainted.end();) {
        engine::View* view = m_engine->view(*it);
        if (!view) {
            it = m_unpainted.erase(it);
        } else if (view == widget || view->isAncestorOf(widget)) {
            report(*it);
            it = m_unpainted.erase(it);
        } else {
            ++it;
        }
    }
    if (m_unpainted.empty() && m_filtering) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_filtering = false;
    }
    return false;
}

void EngineViewHost::report(qint64 id) {
    // Not inside the paint: the waiters show windows and start fades.
    QTimer::singleShot(0, this, [this, id] {
        if (onFirstFrame) onFirstFrame(id);
    });
}

}  // namespace tessival
