/*
 * Creates top-level windows, dialogs and pop-ups. Each creator reads its arguments, picks a
 * display scale, builds the host widget and attaches an engine view, which also registers the
 * entry. Only then can the title, style and position be applied, because those operations work on
 * the entry. The "viewCreated" event comes last and carries the caller's token. The creators
 * answer with the view id, or -1 on failure, and none of them calls Show; for dialogs
 * CompleteModalDialogCreate does that in a later call.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "displays.h"
#include "host_window.h"
#include "window_operations.h"

namespace tessival {

namespace {
struct CreationArgs {
    qint64 token = -1;
    qint64 parentId = -1;
    bool modal = false;
    double width = 0;
    double height = 0;
    QString title;
    QString titleBarStyle = QStringLiteral("normal");
    bool windowButtonVisibility = true;
    bool hasPosition = false;
    double x = 0;
    double y = 0;
};

// The two numbers are the default size for the kind of window being made. Missing ids read as -1.
CreationArgs readArgs(const QVariantMap& args, double width, double height) {
    CreationArgs a;
    a.token = ReadInteger(args, "token");
    a.parentId = ReadInteger(args, "parentId");
    a.modal = ReadBool(args, "modal", false);
    a.width = ReadNumber(args, "width", width);
    a.height = ReadNumber(args, "height", height);
    if (HasText(args, "title")) a.title = args.value("title").toString();
    if (HasText(args, "titleBarStyle")) a.titleBarStyle = args.value("titleBarStyle").toString();
    a.windowButtonVisibility = ReadBool(args, "windowButtonVisibility", true);
    const QVariant position = args.value("position");
    // Any map counts as a position, even an empty one; a missing coordinate is then 0. Without a
    // map the caller chooses the place.
    if (position.typeId() == QMetaType::QVariantMap) {
        a.hasPosition = true;
        a.x = ReadNumber(position.toMap(), "x", 0);
        a.y = ReadNumber(position.toMap(), "y", 0);
    }
    return a;
}

// Undoes the scaling of a size for the host widget. Rounding makes up for the earlier truncation:
// 333 at scale 1.5 becomes int(499.5) = 499 physical pixels, and 499 / 1.5 rounds back to 333. The
// result is at least 1, so the widget never gets an empty size.
int toLogical(int physical, double scale) { return qMax(1, qRound(physical / (scale > 0 ? scale : 1.0))); }

// The view of a new window, its entry and the events of its creation.
Tessival* attachView(HostWindow* window, int widthPx, int heightPx) {
    auto controller = Tessival::engine_handle->createViewController(widthPx, heightPx);
    // On failure the host is deleted here, so the creators just return -1 and must not touch their
    // window pointer again.
    if (!controller) {
        delete window;
        return nullptr;
    }
    // The id is read now because the controller is moved into the entry below and the local
    // pointer is empty afterwards.
    const qint64 viewId = controller->viewId();
    controller->view()->setParent(window);
    controller->view()->show();
    Tessival::RegisterEntry(window, viewId, std::move(controller));
    return Tessival::FindEntry(viewId);
}

void finish(Tessival& e, qint64 token) {
    if (e.view_controller) e.view_controller->forceRedraw();
    // Only the low 32 bits of the token travel, read as a signed number: a missing token, -1,
    // stays -1, and 4294967298 arrives as 2.
    EmitEvent("viewCreated", e.view_id, qint32(quint32(quint64(token) & 0xffffffffu)));
}
}  // namespace

// Takes the screen that covers the desktop origin, then Qt's primary screen if none does. With no
// screen or no positive ratio the scale is 1.0.
double PrimaryScaleFactor() {
    const QScreen* screen = QGuiApplication::screenAt(QPoint(0, 0));
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
}

// Works with frame rectangles, so the decorations count on both sides. A parent at x 100, 800
// wide, puts a 400 wide window at x 300; a 1000 wide one goes to x 0 and sticks out by 100 on each
// side.
void CenterOverParent(QWidget* window, QWidget* parent) {
    if (!window || !parent) return;
    const QRect p = parent->frameGeometry();
    const QRect w = window->frameGeometry();
    window->move(p.left() + (p.width() - w.width()) / 2, p.top() + (p.height() - w.height()) / 2);
}

qint64 CreateTopLevelWindow(const QVariantMap& args) {
    if (!Tessival::engine_handle) return -1;
    const CreationArgs a = readArgs(args, 800, 600);
    // A given position decides which display's scale applies; otherwise the window is sized for
    // the primary one. The scale is only an estimate until the window has been placed.
    const double scale = a.hasPosition ? DisplayScaleForRect(a.x, a.y, a.width, a.height) : PrimaryScaleFactor();
    const int widthPx = int(scale * a.width), heightPx = int(scale * a.height);
    auto* window = new HostWindow(kHostWindowClass, nullptr, Qt::Window);
    window->setWindowTitle(a.title);
    window->resize(toLogical(widthPx, scale), toLogical(heightPx, scale));
    Tessival* e = attachView(window, widthPx, heightPx);
    if (!e) return -1;
    e->scale_factor = scale;
    e->style = kOverlappedWindow;
    Tessival::ResizeViewToClient(e);
    e->title_bar_style = a.titleBarStyle.toUtf8();
    e->window_button_visibility = a.windowButtonVisibility;
    ApplyWindowFlags(*e);
    SetTitle(*e, {{"title", a.title}});
    if (e->title_bar_style == "hidden") {
        SetTitleBarStyle(*e,
                         {{"titleBarStyle", a.titleBarStyle}, {"windowButtonVisibility", a.windowButtonVisibility}});
    }
    if (a.hasPosition) {
        SetPosition(*e, {{"x", a.x}, {"y", a.y}});
    } else {
        Center(*e);
    }
    // Reads the scale from the placed window, replacing the estimate that the size was computed
    // with.
    RefreshScaleFactor(*e);
    finish(*e, a.token);
    return e->view_id;
}

// Makes dialogs that are not modal too; the "modal" argument decides.
qint64 CreateModalDialog(const QVariantMap& args) {
    if (!Tessival::engine_handle) return -1;
    const CreationArgs a = readArgs(args, 400, 300);
    Tessival* parent = Tessival::FindEntry(a.parentId);
    // A modal dialog needs an existing parent to block. For the other kind an unknown parent is
    // accepted and merely gives no scale or centre.
    if (a.modal && !parent) return -1;
    double scale = 1.0;
    if (a.hasPosition) {
        scale = DisplayScaleForRect(a.x, a.y, a.width, a.height);
    } else {
        scale = PrimaryScaleFactor();
        if (parent && parent->hwnd) {
            // The parent may have moved to another display since its scale was last read.
            RefreshScaleFactor(*parent);
            scale = parent->scale_factor > 0 ? parent->scale_factor : 1.0;
        }
    }
    const int widthPx = int(scale * a.width), heightPx = int(scale * a.height);
    // Only a modal dialog gets an owner. Otherwise the parent serves just for the scale and the
    // placing, and parent_view_id stays -1, which CompleteModalDialogCreate tests.
    QWidget* ownerWindow = (a.modal && parent) ? parent->hwnd.data() : nullptr;
    auto* window = new HostWindow(kHostWindowClass, ownerWindow, Qt::Dialog);
    window->setWindowTitle(a.title);
    window->resize(toLogical(widthPx, scale), toLogical(heightPx, scale));
    Tessival* e = attachView(window, widthPx, heightPx);
    if (!e) return -1;
    e->scale_factor = scale;
    e->is_dialog = true;
    e->is_modal = a.modal;
    e->owner = ownerWindow;
    e->parent_view_id = a.modal ? a.parentId : -1;
    e->style = kCaption | kThickFrame | (a.windowButtonVisibility ? kSysMenu : 0u);
    e->ex_style = kDialogFrame;
    Tessival::ResizeViewToClient(e);
    e->title_bar_style = a.titleBarStyle.toUtf8();
    e->window_button_visibility = a.windowButtonVisibility;
    SetTitle(*e, {{"title", a.title}});
    // Besides storing the style this runs ApplyWindowFlags, which is what carries the style bits
    // set above over to the window.
    SetTitleBarStyle(*e, {{"titleBarStyle", a.titleBarStyle},
                          {"windowButtonVisibility", a.windowButtonVisibility},
                          {"maximizeVisibility", false},
                          {"minimizeVisibility", false}});
    // A modal dialog is centred over its parent even when a position was given; that position has
    // then only chosen the scale. Other dialogs prefer the position, then the parent, then the
    // middle of the screen.
    if (a.modal && parent && parent->hwnd) {
        CenterOverParent(window, parent->hwnd);
    } else if (a.hasPosition) {
        SetPosition(*e, {{"x", a.x}, {"y", a.y}});
    } else if (parent && parent->hwnd) {
        CenterOverParent(window, parent->hwnd);
    } else {
        Center(*e);
    }
    RefreshScaleFactor(*e);
    finish(*e, a.token);
    return e->view_id;
}

qint64 CreatePopupWindow(const QVariantMap& args) {
    if (!Tessival::engine_handle) return -1;
    const CreationArgs a = readArgs(args, 240, 320);
    Tessival* parent = Tessival::FindEntry(a.parentId);
    // A pop-up cannot exist without a parent entry, which supplies its scale and owner.
    if (!parent) return -1;
    if (parent->hwnd) RefreshScaleFactor(*parent);
    double scale = parent->scale_factor;
    if (scale <= 0) scale = PrimaryScaleFactor();
    const int widthPx = int(scale * a.width), heightPx = int(scale * a.height);
    auto* window = new HostWindow(kPopupWindowClass, parent->hwnd, Qt::Tool | Qt::FramelessWindowHint);
    window->setGeometry(0, 0, toLogical(widthPx, scale), toLogical(heightPx, scale));
    Tessival* e = attachView(window, widthPx, heightPx);
    if (!e) return -1;
    e->scale_factor = scale;
    e->is_popup = true;
    // Both confirmations start as given here, while the other kinds of window start without them.
    e->is_confirm_close = true;
    e->is_pre_confirm_close = true;
    e->is_frameless = true;
    e->owner = parent->hwnd;
    e->style = kPopup;
    e->ex_style = kNoActivate | kToolWindow;
    ApplyWindowFlags(*e);
    // is_popup has to be set before these calls: both test it to choose ApplyPopupFrame. The four
    // zeros then give the pop-up a translucent background.
    SetHasShadow(*e, {{"hasShadow", true}});
    SetBackgroundColor(
        *e, {{"backgroundColorA", 0}, {"backgroundColorR", 0}, {"backgroundColorG", 0}, {"backgroundColorB", 0}});
    HideAppFromTaskbar(*e, {{"isSkipTaskbar", true}});
    Tessival::ResizeViewToClient(e);
    RefreshScaleFactor(*e);
    finish(*e, a.token);
    return e->view_id;
}

// An unknown id is ignored. A dialog that is not modal is only shown; for a modal one the owner's
// enabled state is worked out again once the dialog has been shown.
void CompleteModalDialogCreate(qint64 viewId) {
    Tessival* e = Tessival::FindEntry(viewId);
    if (!e) return;
    if (e->hwnd) Show(*e);
    if (e->is_modal && e->parent_view_id >= 0) {
        Tessival* parent = Tessival::FindEntry(e->parent_view_id);
        if (parent && parent->hwnd) Tessival::UpdateOwnerEnabledState(parent->hwnd);
    }
}

}  // namespace tessival
