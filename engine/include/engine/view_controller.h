#pragma once

#include <QPointer>
#include <QtGlobal>

class QEvent;
class QWidget;

namespace engine {

class Engine;
class View;

// Owns one view of the engine; destroying the controller destroys the view.
class ViewController {
public:
    ViewController(Engine* engine, qint64 viewId, int width, int height);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    qint64 viewId() const { return m_viewId; }
    View* view() const;
    void forceRedraw();
    // Offers an event of the top-level window that hosts the view to the
    // plug-ins' top-level delegates; true when one of them took it (it then
    // wrote `result`).
    bool handleTopLevelEvent(QWidget* window, QEvent* event, qintptr* result);

private:
    Engine* m_engine;
    qint64 m_viewId;
    QPointer<View> m_view;
};

}  // namespace engine
