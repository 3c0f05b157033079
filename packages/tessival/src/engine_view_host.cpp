#include "tessival/engine_view_host.h"

#include <QTimer>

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
    QTimer::singleShot(0, view, [view] {
        if (!view->hasPainted()) view->grab();
    });
}

}  // namespace tessival
