#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace runner {

// A reusable top-level window: created hidden at a position and size in
// logical pixels, with a minimum client size and one embedded child that
// fills its client area.
class Win32Window : public QWidget {
    Q_OBJECT
public:
    Win32Window();
    ~Win32Window() override;

    bool Create(const QString& title, QPoint origin, QSize size);
    void Destroy();
    void SetQuitOnDestroy(bool quitOnDestroy) { m_quitOnDestroy = quitOnDestroy; }
    void EmbedChild(QWidget* child);
    void CenterOnWorkArea();
    QWidget* childContent() const { return m_child; }
    static int liveWindows();

    static constexpr int kMinimumWidth = 900;
    static constexpr int kMinimumHeight = 640;

protected:
    virtual bool OnWindowCreated() { return true; }
    virtual void OnWindowDestroyed() {}
    // The base handling of an event; true when it was taken.
    bool HandleBaseEvent(QEvent* event);

private:
    bool m_quitOnDestroy = false;
    bool m_destroyed = false;
    QPointer<QWidget> m_child;
};

}  // namespace runner
