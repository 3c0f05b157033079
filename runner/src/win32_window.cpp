/*
 * The base of the program's top-level windows: it creates the native window, keeps one embedded
 * child filling it and tells the subclass when the window starts and ends. Create() must come
 * first, as it calls OnWindowCreated(), where a subclass can embed its view; later resize and
 * activation events reach that child through HandleBaseEvent().
 */
#include "win32_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "engine/view.h"

namespace runner {

namespace {
int g_liveWindows = 0;
}

int Win32Window::liveWindows() { return g_liveWindows; }

Win32Window::Win32Window() : QWidget(nullptr, Qt::Window) {
    ++g_liveWindows;
    setAttribute(Qt::WA_QuitOnClose, false);
    setProperty("tessivalWindowClass", QByteArray("RUNNER_WIN32_WINDOW"));
    setObjectName(QStringLiteral("RUNNER_WIN32_WINDOW"));
}

Win32Window::~Win32Window() {
    --g_liveWindows;
    // Skipped when Destroy() already gave the notice. The subclass part is gone by now, so this
    // call reaches only this class's version.
    if (!m_destroyed) {
        m_destroyed = true;
        OnWindowDestroyed();
    }
    if (m_quitOnDestroy) QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

bool Win32Window::Create(const QString& title, QPoint origin, QSize size) {
    // Qt places windows in logical pixels; the display's scale applies itself.
    setWindowTitle(title);
    setGeometry(QRect(origin, size));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Asking for the id forces the native window into being, which windowHandle() needs.
    winId();
    if (!windowHandle()) return false;
    return OnWindowCreated();
}

// Only hides the window; the object stays until its owner deletes it.
void Win32Window::Destroy() {
    if (!m_destroyed) {
        m_destroyed = true;
        OnWindowDestroyed();
    }
    hide();
}

void Win32Window::EmbedChild(QWidget* child) {
    if (!child) return;
    m_child = child;
    child->setParent(this);
    child->setGeometry(rect());
    // Changing the parent hides a widget, so it is shown again.
    child->show();
    child->setFocus();
}

void Win32Window::CenterOnWorkArea() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    // A 1400 wide frame in a 1920 wide area starts 260 from its left edge.
    move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

bool Win32Window::HandleBaseEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            if (m_child) m_child->setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size()));
            return false;
        case QEvent::WindowActivate: engine::focusView(m_child, Qt::ActiveWindowFocusReason); return false;
        default: return false;
    }
}

}  // namespace runner
