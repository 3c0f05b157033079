#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

#include "displays.h"
#include "tessival.h"
#include "tessival_plugin.h"
#include "tessival_plugin/runner_hooks.h"
#include "tessival_plugin/tsl.h"
#include "window_operations.h"

namespace tessival {

namespace {
// A user's move or resize has no end message here: it counts as ended once the
// window has not moved or changed size for this long.
constexpr int kSettleMs = 150;

bool isLifecycle(QEvent::Type type) {
    return type == QEvent::Close || type == QEvent::Quit || type == QEvent::Destroy || type == QEvent::DeferredDelete;
}

int sizeParam(const QWidget* window) {
    const Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowMinimized) return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

void armSettle(Tessival& e) {
    if (!e.hwnd) return;
    if (!e.settle_timer) {
        e.settle_timer = std::make_unique<QTimer>();
        e.settle_timer->setSingleShot(true);
        e.settle_timer->setInterval(kSettleMs);
        QPointer<QWidget> window = e.hwnd;
        QObject::connect(e.settle_timer.get(), &QTimer::timeout, window, [window] {
            if (!window) return;
            QEvent exit(ExitSizeMoveEventType());
            QCoreApplication::sendEvent(window, &exit);
        });
    }
    e.settle_timer->start();
}

RuleResult notHandled() { return {}; }
RuleResult handled(qintptr value = 0) { return {true, value}; }
}  // namespace

StateStep ApplySizeState(bool isFullScreen, int wParam, int s) {
    StateStep step;
    step.state = s;
    if (isFullScreen && wParam == 2 && s != 3) {
        step.events = {"enter-full-screen"};
        step.state = 3;
    } else if (!isFullScreen && wParam == 0 && s == 3) {
        step.nudge = true;
        step.events = {"leave-full-screen"};
        step.state = 0;
    } else if (!isFullScreen && wParam == 2 && s == 3) {
        // Leaving full screen into the maximised state the window had before:
        // the application learns both changes rather than staying "full screen".
        step.nudge = true;
        step.events = {"leave-full-screen", "maximize"};
        step.state = 1;
    } else if (s != 3) {
        if (wParam == 2) {
            step.events = {"maximize"};
            step.state = 1;
        } else if (wParam == 1) {
            step.events = {"minimize"};
            step.state = 2;
            step.handled = true;
        } else if (wParam == 0) {
            if (s == 1) step.events = {"unmaximize"};
            if (s == 2) step.events = {"restore"};
            step.state = 0;
        }
    }
    return step;
}

WinRect ApplyAspectRatio(int edge, double ratio, WinRect r) {
    if (ratio <= 0) return r;
    int w = 0;
    int h = 0;
    if (edge == 1 || edge == 2 || edge == 4 || edge == 7) {
        w = r.right - r.left;
        h = int(w / ratio);
    } else {
        h = r.bottom - r.top;
        w = int(h * ratio);
    }
    switch (edge) {
        case 1:
        case 4:
            r.left = r.right - w;
            r.top = r.bottom - h;
            break;
        case 3:
        case 5:
            r.right = r.left + w;
            r.top = r.bottom - h;
            break;
        case 7:
            r.left = r.right - w;
            r.bottom = r.top + h;
            break;
        case 2:
        case 6:
        case 8:
            r.right = r.left + w;
            r.bottom = r.top + h;
            break;
        default: break;
    }
    return r;
}

void NudgeViewSize(Tessival& e) {
    QWidget* view = e.viewWindow();
    if (!view) return;
    const QSize size = view->size();
    view->resize(size.width() + 1, size.height());
    view->resize(size);
}

void HandleClose(Tessival& e) {
    const qint64 id = e.view_id;
    if (e.is_popup) {
        Tessival::DestroyEntry(id);
        EmitEvent("popup-closed", id, -1);
        return;
    }
    if (!e.is_pre_confirm_close) {
        EmitEvent("preconfirm-close", id, -1);
        return;
    }
    if (e.is_prevent_close) {
        EmitEvent("close", id, -1);
        return;
    }
    if (!e.is_confirm_close) {
        EmitEvent("confirm-close", id, -1);
        return;
    }
    Tessival::DestroyEntry(id);
    for (const auto& [otherId, entry] : Tessival::entries()) {
        if (!entry->is_popup) return;
    }
    if (Tessival::terminate_after_last) Tessival::post_quit(0);
}

qint32 EmitEvent(const char* name, qint64 viewId, qint64 extra) {
    if (tsl_emit_event(name, viewId, extra) != 0) return 1;
    if (!Tessival::channel) return 0;
    QVariantMap map{{"eventName", QString::fromUtf8(name)}};
    if (viewId != -1) map.insert("viewId", viewId);
    if (qstrcmp(name, "viewCreated") == 0) map.insert("token", extra);
    if (qstrcmp(name, "taskbarMenuItemSelected") == 0) map.insert("id", extra);
    Tessival::channel->invokeMethod(QStringLiteral("onEvent"), map);
    return 0;
}

void EmitTaskbarMenuItemSelected(qint32 taskId) { EmitEvent("taskbarMenuItemSelected", -1, taskId); }

RuleResult HandleWindowProcForHwnd(QWidget* window, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == TaskbarMenuEventType()) {
        EmitTaskbarMenuItemSelected(static_cast<TaskbarMenuEvent*>(event)->task_id);
        return handled();
    }
    Tessival* e = Tessival::FindEntryByWindow(window);
    if (!e) return notHandled();
    if (type == QEvent::ScreenChangeInternal) {
        e->scale_factor = WindowScale(window);
        NudgeViewSize(*e);
        return notHandled();
    }
    if (type == ExitSizeMoveEventType()) {
        if (e->is_resizing) {
            EmitEvent("resized", e->view_id, -1);
            e->is_resizing = false;
        }
        if (e->is_moving) {
            EmitEvent("moved", e->view_id, -1);
            e->is_moving = false;
        }
        RefreshScaleFactor(*e);
        return handled();
    }
    switch (type) {
        case QEvent::WindowStateChange: {
            const StateStep step = ApplySizeState(e->is_full_screen, sizeParam(window), e->last_state);
            const qint64 id = e->view_id;
            e->last_state = step.state;
            if (step.nudge) NudgeViewSize(*e);
            for (const char* name : step.events) EmitEvent(name, id, -1);
            return step.handled ? handled() : notHandled();
        }
        case QEvent::Close:
            event->ignore();
            HandleClose(*e);
            return handled();
        case QEvent::Show:
        case QEvent::Hide:
            // Only the program's own show and hide requests; the window system's
            // mapping and iconifying are reported as state changes.
            if (e->suppress_events == 0 && !event->spontaneous()) {
                EmitEvent(type == QEvent::Show ? "show" : "hide", e->view_id, -1);
            }
            return notHandled();
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: {
            if (e->suppress_events > 0) return notHandled();
            EmitEvent(type == QEvent::WindowActivate ? "focus" : "blur", e->view_id, -1);
            if (e->title_bar_style == "hidden" || e->is_frameless) return handled(1);
            return notHandled();
        }
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            const QSize old = e->last_client_size;
            e->last_client_size = size;
            if (e->suppress_events > 0 || !window->isVisible() || window->windowState() != Qt::WindowNoState ||
                size == old) {
                return notHandled();
            }
            e->is_resizing = true;
            EmitEvent("resize", e->view_id, -1);
            if (e->aspect_ratio > 0) {
                const bool widthDrives = std::abs(size.width() - old.width()) >= std::abs(size.height() - old.height());
                const WinRect fitted =
                    ApplyAspectRatio(widthDrives ? 2 : 6, e->aspect_ratio, {0, 0, size.width(), size.height()});
                const QSize wanted(fitted.right, fitted.bottom);
                if (wanted != size && wanted.width() > 0 && wanted.height() > 0) {
                    QPointer<QWidget> target = window;
                    QTimer::singleShot(0, window, [target, wanted] {
                        if (target) target->resize(wanted);
                    });
                }
            }
            armSettle(*e);
            return notHandled();
        }
        case QEvent::Move: {
            if (e->suppress_events > 0 || !window->isVisible()) return notHandled();
            e->is_moving = true;
            EmitEvent("move", e->view_id, -1);
            armSettle(*e);
            return handled();
        }
        default: return notHandled();
    }
}

}  // namespace tessival

bool TessivalHandleWindowProc(QWidget* window, QEvent* event, qintptr* result) {
    using namespace tessival;
    if (!window || !event) return false;
    Tessival* entry = Tessival::FindEntryByWindow(window);
    if (!isLifecycle(event->type())) {
        Tessival* target = entry ? entry : Tessival::FindEntry(Tessival::anchor_view_id);
        if (target && target->view_controller && target->view_controller->handleTopLevelEvent(window, event, result)) {
            return true;
        }
    }
    if (!Tessival::plugin) return false;
    const RuleResult rule = HandleWindowProcForHwnd(window, event);
    if (!rule.handled) return false;
    if (result) *result = rule.value;
    return true;
}
