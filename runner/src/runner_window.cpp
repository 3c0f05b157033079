#include "runner_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include "common/logger.h"
#include "tessival_plugin/runner_hooks.h"

namespace runner {

namespace {
// The program's icon: drawn, so that the binary needs no image file.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x4F, 0x46, 0xE5));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        painter.setPen(QPen(Qt::white, qMax(1.5, size * 0.12)));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring(size * 0.24, size * 0.22, size * 0.52, size * 0.52);
        painter.drawEllipse(ring);
        painter.drawLine(QPointF(size * 0.58, size * 0.62), QPointF(size * 0.78, size * 0.82));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The notification area's icon comes this long after the window is made. It
// is no part of the first page, and adding it waits for the session bus and
// the X server to answer (whether a notification host runs, who owns the
// tray), which the first page would wait behind.
constexpr int kTrayIconDelayMs = 1000;

// A native plug-in and its registration function, registered in this order.
struct NativePlugin {
    const char* name;
    void (*registerWithRegistrar)(engine::PluginRegistrar*);
};
}  // namespace

RunnerWindow::RunnerWindow(const engine::EngineProperties& project) : m_project(project) {
    setWindowIcon(programIcon());
}

RunnerWindow::~RunnerWindow() {
    // The icon goes before the window.
    OnWindowDestroyed();
}

void RunnerWindow::RegisterPlugins(EnginePluginRegistry* registry) {
    static const NativePlugin plugins[] = {
        {"TessivalPlugin", TessivalPluginRegisterWithRegistrar},
    };
    for (const NativePlugin& plugin : plugins) {
        plugin.registerWithRegistrar(registry->GetRegistrarForPlugin(plugin.name));
    }
}

bool RunnerWindow::OnWindowCreated() {
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    TessivalPrepareEngine(m_project, this);
    TessivalCreateMainView(this, int(width() * ratio), int(height() * ratio), &RunnerWindow::RegisterPlugins);
    if (QWidget* view = TessivalGetViewHwnd(TessivalGetMainViewId())) EmbedChild(view);
    CenterOnWorkArea();
    QTimer::singleShot(kTrayIconDelayMs, this, [this] {
        if (!m_tray) AddTrayIcon();
    });
    // Still hidden: the application shows it once its main view is ready.
    return true;
}

void RunnerWindow::AddTrayIcon() {
    if (!m_tray) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("trayMenu"));
        QAction* open = m_menu->addAction(tr("Open Quorvel"));
        QFont bold = open->font();
        bold.setBold(true);
        open->setFont(bold);
        m_menu->setDefaultAction(open);
        m_menu->addSeparator();
        QAction* quit = m_menu->addAction(tr("Quit Quorvel"));
        connect(open, &QAction::triggered, this, &RunnerWindow::ShowMainWindow);
        connect(quit, &QAction::triggered, this, &RunnerWindow::RequestQuit);

        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setToolTip(QStringLiteral("Quorvel"));
        m_tray->setContextMenu(m_menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) ShowMainWindow();
        });
    }
    // Qt puts the icon back by itself when the notification area restarts.
    m_tray->show();
    m_trayIconAdded = m_tray->isVisible();
}

void RunnerWindow::OnWindowDestroyed() {
    if (m_tray) m_tray->hide();
    m_trayIconAdded = false;
}

void RunnerWindow::ShowMainWindow() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void RunnerWindow::RequestQuit() {
    // Posted, as a close request from the menu: the plug-in's close protocol
    // decides whether the window goes.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

bool RunnerWindow::event(QEvent* event) {
    if (event->type() == QEvent::Close && event->spontaneous()) {
        // The user's close hides the window into the notification area. Without
        // a notification area the window could not be reached again, so the
        // close request goes on as a quit. A close that comes before the icon
        // adds it first.
        if (!m_tray) AddTrayIcon();
        if (QSystemTrayIcon::isSystemTrayAvailable() && m_trayIconAdded) {
            event->ignore();
            hide();
            return true;
        }
    }
    if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange) {
        if (engine::Engine* engine = TessivalGetEngineRef()) engine->reloadSystemFonts();
    }
    qintptr result = 0;
    if (TessivalHandleWindowProc(this, event, &result)) return true;
    if (event->type() == QEvent::Close && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Nothing took the close and nothing could show the window again.
        QCoreApplication::exit(0);
    }
    HandleBaseEvent(event);
    return Win32Window::event(event);
}

}  // namespace runner
