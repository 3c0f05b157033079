#pragma once

#include <set>

#include <QObject>

#include "tessival/views_manager.h"

namespace engine {
class Engine;
}

namespace tessival {

// The engine's views: mounting content and reporting first frames.
class EngineViewHost : public QObject, public ViewHost {
    Q_OBJECT
public:
    explicit EngineViewHost(engine::Engine* engine);
    bool hasView(qint64 id) const override;
    QList<qint64> viewIds() const override;
    void mount(qint64 id, QWidget* content) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(qint64 id);
    void report(qint64 id);
    engine::Engine* m_engine;
    // Views whose content has not painted yet.
    std::set<qint64> m_unpainted;
    bool m_filtering = false;
};

}  // namespace tessival
