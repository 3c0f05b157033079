#include "engine/view_controller.h"

#include "engine/engine.h"
#include "engine/view.h"

namespace engine {

ViewController::ViewController(Engine* engine, qint64 viewId, int width, int height)
    : m_engine(engine), m_viewId(viewId), m_view(new View(viewId)) {
    // Sizes come in physical pixels; widgets take logical ones.
    const qreal ratio = m_view->devicePixelRatioF() > 0 ? m_view->devicePixelRatioF() : 1.0;
    m_view->resize(qMax(1, int(width / ratio)), qMax(1, int(height / ratio)));
}

ViewController::~ViewController() {
    if (m_engine) m_engine->forgetView(m_viewId);
    delete m_view.data();
}

View* ViewController::view() const { return m_view.data(); }

void ViewController::forceRedraw() {
    if (m_view) m_view->update();
}

bool ViewController::handleTopLevelEvent(QWidget* window, QEvent* event, qintptr* result) {
    return m_engine && m_engine->offerTopLevelEvent(window, event, result);
}

}  // namespace engine
