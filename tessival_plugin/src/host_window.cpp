#include "host_window.h"

#include <QWindow>

#include "tessival.h"
#include "tessival_plugin/runner_hooks.h"

namespace tessival {

HostWindow::HostWindow(const char* windowClass, QWidget* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    setProperty(kWindowClassProperty, QByteArray(windowClass));
    setObjectName(QString::fromLatin1(windowClass));
    setAttribute(Qt::WA_QuitOnClose, false);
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
                if (QWidget* view = entry->viewWindow()) view->setFocus(Qt::ActiveWindowFocusReason);
            }
            break;
        default: break;
    }
    return QWidget::event(event);
}

}  // namespace tessival
