#include "host_window.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QWindow>

#include "common/dropped_paths.h"
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "engine/view.h"

#include "tessival.h"
#include "tessival_plugin/runner_hooks.h"

namespace tessival {

HostWindow::HostWindow(const char* windowClass, QWidget* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    setProperty(kWindowClassProperty, QByteArray(windowClass));
    setObjectName(QString::fromLatin1(windowClass));
    setAttribute(Qt::WA_QuitOnClose, false);
    if (flags.testFlag(Qt::Window) && !flags.testFlag(Qt::Tool)) setAcceptDrops(true);
    if (owner) {
        // Owned, not parented: an owner's enabled state must not spread to it.
        createWinId();
        owner->createWinId();
        if (windowHandle() && owner->windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    }
}

bool HostWindow::event(QEvent* event) {
    qintptr result = 0;
    if (TessivalHandleWindowProc(this, event, &result)) return true;
    switch (event->type()) {
        case QEvent::Resize: {
            const bool done = QWidget::event(event);
            Tessival::ResizeViewToClient(Tessival::FindEntryByWindow(this));
            return done;
        }
        case QEvent::WindowActivate:
            if (Tessival* entry = Tessival::FindEntryByWindow(this)) {
                engine::focusView(entry->viewWindow(), Qt::ActiveWindowFocusReason);
            }
            break;
        default: break;
    }
    return QWidget::event(event);
}

void HostWindow::sendDrag(const QString& phase, const QStringList& paths) {
    Tessival* entry = Tessival::FindEntryByWindow(this);
    engine::Engine* engine = engine::Engine::instance();
    if (!entry || !engine) return;
    QVariantMap arguments{{QStringLiteral("viewId"), entry->view_id}, {QStringLiteral("phase"), phase}};
    if (phase == QLatin1String("dropped")) arguments.insert(QStringLiteral("paths"), QVariant(paths).toList());
    engine->messenger()->send(engine::Side::App, QString::fromLatin1(kDropChannel),
                              engine::MethodCall{QStringLiteral("drag"), arguments});
}

void HostWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (common::localFilePaths(event->mimeData()).isEmpty()) return;
    event->acceptProposedAction();
    sendDrag(QStringLiteral("entered"));
}

void HostWindow::dragLeaveEvent(QDragLeaveEvent*) { sendDrag(QStringLiteral("exited")); }

void HostWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = common::localFilePaths(event->mimeData());
    event->acceptProposedAction();
    sendDrag(QStringLiteral("dropped"), paths);
}

}  // namespace tessival
