/*
 * Carries out the operations on a single window: each reads its arguments, updates the entry and
 * passes the change to the Qt host widget. Most style settings change bits in the entry, from
 * which ApplyWindowFlags derives the Qt flags, so the entry is the source and the widget follows.
 * Sizes and positions pass through the scale of the display concerned. Closing, maximising,
 * minimising and restoring are queued to the event loop, so a query made straight afterwards still
 * sees the old state. Operations that need the host do nothing once it is gone.
 */
#include "window_operations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include "displays.h"

namespace tessival {

namespace {
// The class is read back from the host's dynamic property; the entry keeps no copy of it.
QByteArray windowClass(const Tessival& e) {
    return e.hwnd ? e.hwnd->property(kWindowClassProperty).toByteArray() : QByteArray();
}

// Changes the given bits and leaves the others alone: a style of 31 (kOverlappedWindow) with
// kMinimizeBox, 8, switched off becomes 23.
void setStyleBits(Tessival& e, quint32 bits, bool on) {
    e.style = on ? (e.style | bits) : (e.style & ~bits);
    ApplyWindowFlags(e);
}

// Keeps the divisions by the scale away from zero and negative values.
double positiveScale(const Tessival& e) { return e.scale_factor > 0 ? e.scale_factor : 1.0; }

// Physical pixels of the entry's display to Qt's logical ones.
int toLogical(int physical, double scale) { return qRound(physical / scale); }

// Runs the action on a later turn of the event loop, and only if the window still exists then.
// This check is why the actions passed in may capture the plain widget pointer. The window must
// not be null, since it is also the receiver of the queued call.
void post(QWidget* window, std::function<void()> action) {
    QPointer<QWidget> target = window;
    QMetaObject::invokeMethod(
        window,
        [target, action = std::move(action)] {
            if (target) action();
        },
        Qt::QueuedConnection);
}

// Progress shown on the main window's taskbar button: Linux has no such
// button, so the state is only kept.
int g_progress = -1;
}  // namespace

// Goes through QWidget::close, so the window gets a close event that can be refused; Destroy goes
// directly to DestroyEntry. The action captures the widget and not the entry, which may be gone by
// the time it runs.
void Close(Tessival& e) {
    if (!e.hwnd) return;
    post(e.hwnd, [w = e.hwnd] {
        if (w) w->close();
    });
}

void Destroy(Tessival& e) { Tessival::DestroyEntry(e.view_id); }

bool IsPreventClose(const Tessival& e) { return e.is_prevent_close; }
// An argument that is missing or not a bool leaves the flag as it was, as in the two setters that
// follow.
void SetPreventClose(Tessival& e, const QVariantMap& args) {
    if (HasBool(args, "isPreventClose")) e.is_prevent_close = ReadBool(args, "isPreventClose", false);
}
void SetConfirmClose(Tessival& e, const QVariantMap& args) {
    if (HasBool(args, "confirmClose")) e.is_confirm_close = ReadBool(args, "confirmClose", false);
}
void SetPreConfirmClose(Tessival& e, const QVariantMap& args) {
    if (HasBool(args, "preConfirmClose")) e.is_pre_confirm_close = ReadBool(args, "preConfirmClose", false);
}

// Two argument names are accepted, and "isHideAppFromTaskbar" wins if both are present. With
// neither, the flag is reset to false rather than kept. Only the entry's field changes.
void HideAppFromTaskbar(Tessival& e, const QVariantMap& args) {
    const bool value = HasBool(args, "isHideAppFromTaskbar") ? ReadBool(args, "isHideAppFromTaskbar", false)
                                                             : ReadBool(args, "isSkipTaskbar", false);
    e.is_hide_app_from_taskbar = value;
}

void SetTitle(Tessival& e, const QVariantMap& args) {
    if (!HasText(args, "title") || !e.hwnd) return;
    e.hwnd->setWindowTitle(args.value("title").toString());
}

QString GetTitle(const Tessival& e) { return e.hwnd ? e.hwnd->windowTitle() : QString(); }

QVariantMap GetTitleBarStyle(const Tessival& e) {
    return {{"style", QString::fromUtf8(e.title_bar_style)}, {"windowButtonVisibility", e.window_button_visibility}};
}

void SetTitleBarStyle(Tessival& e, const QVariantMap& args) {
    // Without a style the whole call is ignored, including a button visibility passed along with
    // it.
    if (!HasText(args, "titleBarStyle")) return;
    e.title_bar_style = args.value("titleBarStyle").toString().toUtf8();
    if (HasBool(args, "windowButtonVisibility"))
        e.window_button_visibility = ReadBool(args, "windowButtonVisibility", true);
    // Choosing a title bar style cancels SetAsFrameless. The field is cleared before the flags are
    // derived from the entry again.
    e.is_frameless = false;
    ApplyWindowFlags(e);
}

void SetAsFrameless(Tessival& e) {
    e.is_frameless = true;
    ApplyWindowFlags(e);
}

void Show(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w) return;
    if (e.is_popup) {
        // The attribute must be in place before show(), or the pop-up could take the focus from
        // the window it belongs to.
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
    } else if (w->isMinimized()) {
        // show() alone would leave a minimised window minimised.
        w->showNormal();
    } else {
        w->show();
    }
    // Each widget shown asks for a repaint of itself later. Taken in now,
    // those requests join the window's first paint instead of painting the
    // whole window again right after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Raising and activating are for ordinary windows; activating a pop-up would undo the
    // attribute set above.
    if (e.is_popup) return;
    w->raise();
    w->activateWindow();
}

void Hide(Tessival& e) {
    if (e.hwnd) e.hwnd->hide();
}

bool IsVisible(const Tessival& e) { return e.hwnd && e.hwnd->isVisible(); }

void Focus(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w) return;
    if (w->isMinimized()) post(w, [w] { w->showNormal(); });
    w->raise();
    w->activateWindow();
}

void Blur(Tessival& e) {
    // The next visible window of the program takes the focus.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        // Takes the first match in Qt's list of top-level widgets, which is not in stacking order.
        // Windows marked as destroyed and those that refuse the focus are passed over. If none is
        // left, nothing changes.
        if (w != e.hwnd && w->isVisible() && !w->property("tessivalDestroyed").toBool() &&
            !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
            w->activateWindow();
            return;
        }
    }
}

bool IsFocused(const Tessival& e) { return e.hwnd && e.hwnd->isActiveWindow(); }

void Maximize(Tessival& e, const QVariantMap& args) {
    // Dialogs are refused here, as they are in Minimize and SetFullScreen.
    if (e.is_dialog || !e.hwnd) return;
    QWidget* w = e.hwnd;
    if (ReadBool(args, "vertically", false)) {
        // The height of the work area, keeping the width and the column.
        const QRect area = w->screen() ? w->screen()->availableGeometry() : QRect();
        // A window without a screen gives an empty, invalid rectangle, and the request is dropped.
        if (area.isValid()) {
            post(w, [w, area] { w->setGeometry(w->x(), area.top(), w->width(), area.height()); });
        }
        return;
    }
    if (!w->isMaximized()) post(w, [w] { w->showMaximized(); });
}

// Acts on a minimised, maximised or full-screen window; one that is already normal gets no queued
// call.
void Restore(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w || w->windowState() == Qt::WindowNoState) return;
    post(w, [w] { w->showNormal(); });
}

bool IsMaximized(const Tessival& e) { return e.hwnd && e.hwnd->isMaximized(); }

void Minimize(Tessival& e) {
    if (e.is_dialog || e.is_full_screen || !e.hwnd) return;
    QWidget* w = e.hwnd;
    if (!w->isMinimized()) post(w, [w] { w->showMinimized(); });
}

bool IsMinimized(const Tessival& e) { return e.hwnd && e.hwnd->isMinimized(); }
bool IsFullScreen(const Tessival& e) { return e.is_full_screen; }

void SetFullScreen(Tessival& e, const QVariantMap& args) {
    if (e.is_dialog || !HasBool(args, "isFullScreen")) return;
    QWidget* w = e.hwnd;
    // The state to return to is recorded only while the window is not yet full screen. A second
    // request to enter would otherwise overwrite the saved frame with the full-screen one. It must
    // also happen before is_full_screen changes below.
    if (!e.is_full_screen && w) {
        e.was_maximized = w->isMaximized();
        e.saved_style = e.style;
        e.saved_frame = w->geometry();
    }
    e.is_full_screen = ReadBool(args, "isFullScreen", false);
    // Without a host only the flag is kept.
    if (!w) return;
    if (e.is_full_screen) {
        w->showFullScreen();
        return;
    }
    // A window that was maximised goes back to that state and needs no frame. Otherwise the saved
    // one is put back after showNormal(); geometry() and setGeometry() both leave out the
    // decorations, so the two match.
    if (e.was_maximized) {
        w->showMaximized();
    } else {
        w->showNormal();
        if (e.saved_frame.isValid()) w->setGeometry(e.saved_frame);
    }
}

// The entry is not const because its scale is refreshed on the way. The answer is in logical
// pixels with the decorations included, or all zeros when there is no host.
QVariantMap GetBounds(Tessival& e) {
    RefreshScaleFactor(e);
    if (!e.hwnd) return {{"x", 0.0}, {"y", 0.0}, {"width", 0.0}, {"height", 0.0}};
    const QRect frame = e.hwnd->frameGeometry();
    return {{"x", double(frame.x())},
            {"y", double(frame.y())},
            {"width", double(frame.width())},
            {"height", double(frame.height())}};
}

// The size is cut to whole physical pixels and then rounded back to logical ones: 801 at scale
// 1.25 gives 1001 and returns to 801. A missing dimension reads as 0, so callers need to pass
// both.
void SetSize(Tessival& e, const QVariantMap& args) {
    RefreshScaleFactor(e);
    if (!e.hwnd) return;
    const double s = positiveScale(e);
    const int width = int(s * ReadNumber(args, "width", 0));
    const int height = int(s * ReadNumber(args, "height", 0));
    e.hwnd->resize(toLogical(width, s), toLogical(height, s));
}

void SetPosition(Tessival& e, const QVariantMap& args) {
    if (!e.hwnd) return;
    const double x = ReadNumber(args, "x", 0);
    const double y = ReadNumber(args, "y", 0);
    // The scale is that of the display the window is going to, not the one it is on. Coordinates
    // may be negative, for a display left of the origin: -101 at scale 1.5 becomes -151 and rounds
    // back to -101.
    const double scale = DisplayScaleForRect(x, y, e.hwnd->width(), e.hwnd->height());
    e.scale_factor = scale;
    // Qt places windows in logical pixels of the virtual desktop.
    e.hwnd->move(toLogical(int(scale * x), scale), toLogical(int(scale * y), scale));
    // The window itself now tells which display it ended up on, which may differ from the one
    // worked out beforehand.
    RefreshScaleFactor(e);
}

// Sets place and size in one step, so the pop-up is not laid out at its new place with its old
// size. The display is chosen from the requested rectangle, unlike SetPosition, which uses the
// window's current size.
void SetPopupBounds(Tessival& e, const QVariantMap& args) {
    if (!e.hwnd) return;
    const double x = ReadNumber(args, "x", 0), y = ReadNumber(args, "y", 0);
    const double width = ReadNumber(args, "width", 0), height = ReadNumber(args, "height", 0);
    const double scale = DisplayScaleForRect(x, y, width, height);
    e.scale_factor = scale;
    e.hwnd->setGeometry(toLogical(int(scale * x), scale), toLogical(int(scale * y), scale),
                        toLogical(int(scale * width), scale), toLogical(int(scale * height), scale));
    RefreshScaleFactor(e);
}

// Centres the framed window in the work area, which leaves out panels and docks. In an area 1920
// wide starting at 0, a frame of 800 gets x 560.
void Center(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w) return;
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect a = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    w->move(a.left() + (a.width() - frame.width()) / 2, a.top() + (a.height() - frame.height()) / 2);
}

// A missing dimension goes back to the field's initial value, 0 here and -1 in SetMaximumSize; it
// does not keep the earlier limit.
void SetMinimumSize(Tessival& e, const QVariantMap& args) {
    e.minimum_size = QSize(int(ReadNumber(args, "width", 0)), int(ReadNumber(args, "height", 0)));
    ApplySizeLimits(e);
}

void SetMaximumSize(Tessival& e, const QVariantMap& args) {
    e.maximum_size = QSize(int(ReadNumber(args, "width", -1)), int(ReadNumber(args, "height", -1)));
    ApplySizeLimits(e);
}

// Only a double is accepted; a ratio sent as an integer is ignored. The value is just stored, and
// the window's present size stays as it is.
void SetAspectRatio(Tessival& e, const QVariantMap& args) {
    if (args.value("aspectRatio").typeId() == QMetaType::Double) e.aspect_ratio = args.value("aspectRatio").toDouble();
}

bool IsResizable(const Tessival& e) { return e.is_resizable; }
// The flag and the kThickFrame bit change together here, and ApplySizeLimits is run afterwards.
void SetResizable(Tessival& e, const QVariantMap& args) {
    if (!HasBool(args, "isResizable")) return;
    e.is_resizable = ReadBool(args, "isResizable", true);
    e.style = e.is_resizable ? (e.style | kThickFrame) : (e.style & ~kThickFrame);
    ApplySizeLimits(e);
}

// Movable means having the caption bit. A pop-up, whose style is just kPopup, therefore answers
// false here and to the minimise and maximise queries.
bool IsMovable(const Tessival& e) { return e.style & kCaption; }
void SetMovable(Tessival& e, const QVariantMap& args) {
    if (HasBool(args, "isMovable")) setStyleBits(e, kCaption, ReadBool(args, "isMovable", true));
}
bool IsMinimizable(const Tessival& e) { return e.style & kMinimizeBox; }
void SetMinimizable(Tessival& e, const QVariantMap& args) {
    if (HasBool(args, "isMinimizable")) setStyleBits(e, kMinimizeBox, ReadBool(args, "isMinimizable", true));
}
bool IsMaximizable(const Tessival& e) { return e.style & kMaximizeBox; }
void SetMaximizable(Tessival& e, const QVariantMap& args) {
    if (HasBool(args, "isMaximizable")) setStyleBits(e, kMaximizeBox, ReadBool(args, "isMaximizable", true));
}

// The lookup adds a false value for a class not seen before, so a class counts as closable until
// SetClosable says otherwise.
bool IsClosable(const Tessival& e) { return !Tessival::class_no_close[windowClass(e)]; }
void SetClosable(Tessival& e, const QVariantMap& args) {
    if (!HasBool(args, "isClosable")) return;
    // The setting belongs to the window class, so every window of the class follows.
    const QByteArray cls = windowClass(e);
    Tessival::class_no_close[cls] = !ReadBool(args, "isClosable", true);
    for (auto& [id, entry] : Tessival::entries()) {
        if (windowClass(*entry) == cls) ApplyWindowFlags(*entry);
    }
}

bool IsAlwaysOnTop(const Tessival& e) { return e.ex_style & kTopmost; }
// setStyleBits works on style only, so this bit of ex_style is changed by hand.
void SetAlwaysOnTop(Tessival& e, const QVariantMap& args) {
    if (!HasBool(args, "isAlwaysOnTop")) return;
    const bool on = ReadBool(args, "isAlwaysOnTop", false);
    e.ex_style = on ? (e.ex_style | kTopmost) : (e.ex_style & ~kTopmost);
    ApplyWindowFlags(e);
}

// A window with a frame answers true whatever was set; the stored wish counts only once the window
// is frameless.
bool HasShadow(const Tessival& e) { return e.is_frameless ? e.has_shadow : true; }
void SetHasShadow(Tessival& e, const QVariantMap& args) {
    if (!HasBool(args, "hasShadow")) return;
    e.has_shadow = ReadBool(args, "hasShadow", false);
    if (e.is_popup) ApplyPopupFrame(e);
}

double GetOpacity(const Tessival& e) { return e.opacity; }
void SetOpacity(Tessival& e, const QVariantMap& args) {
    if (args.value("opacity").typeId() != QMetaType::Double) return;
    e.opacity = args.value("opacity").toDouble();
    if (!e.hwnd) return;
    // Values from 0.999 up count as opaque, so a tiny rounding error does not leave the window
    // layered. Below that the opacity moves in steps of 1/255: 0.5 becomes int(127.5) = 127, about
    // 0.498.
    if (e.opacity < 0.999) {
        e.ex_style |= kLayered;
        e.hwnd->setWindowOpacity(int(e.opacity * 255) / 255.0);
    } else {
        e.hwnd->setWindowOpacity(1.0);
        e.ex_style &= ~kLayered;
        if (e.is_popup) ApplyPopupFrame(e);
    }
}

void SetBrightness(Tessival& e, const QVariantMap& args) {
    if (!HasText(args, "brightness") || !e.hwnd) return;
    // The frame is the window manager's; the window keeps the wish so that
    // its own content can follow it.
    e.hwnd->setProperty("tessivalDarkFrame", args.value("brightness").toString() == QLatin1String("dark"));
}

void SetBackgroundColor(Tessival& e, const QVariantMap& args) {
    const char* keys[4] = {"backgroundColorA", "backgroundColorR", "backgroundColorG", "backgroundColorB"};
    // A missing part reads as -1 and is clamped to 0, and 300 becomes 255. The order is alpha
    // first, as in the field, and ApplyPopupFrame and ApplyAccentPolicy rely on it.
    for (int i = 0; i < 4; ++i) e.background_color[i] = int(std::clamp<qint64>(ReadInteger(args, keys[i]), 0, 255));
    if (e.is_popup) {
        ApplyPopupFrame(e);
    } else {
        ApplyAccentPolicy(e);
    }
}

void SetIgnoreMouseEvents(Tessival& e, const QVariantMap& args) {
    if (!HasBool(args, "ignore")) return;
    if (ReadBool(args, "ignore", false)) {
        e.ex_style |= kLayered | kTransparent;
    } else {
        e.ex_style &= ~kTransparent;
        // kLayered is shared with SetOpacity. A window at opacity 0.5 still needs the bit after it
        // takes mouse events again, so it is dropped only for an opaque window.
        if (e.opacity >= 0.999) e.ex_style &= ~kLayered;
    }
    ApplyWindowFlags(e);
}

QVariantMap IsIgnoreMouseEvents(const Tessival& e) {
    return {{"ignore", bool(e.ex_style & kTransparent)}, {"forward", false}};
}

// The native window handle does not exist until Qt has created the window; before that the call
// does nothing. The window system carries out the move itself.
void StartDragging(Tessival& e) {
    if (QWindow* handle = e.hwnd ? e.hwnd->windowHandle() : nullptr) handle->startSystemMove();
}

// Turns the four flags into one code, which StartResizing turns into Qt edges. Top with right
// gives 14, the top-right corner. Every combination that is not a single edge or one of the listed
// corners ends as 17, bottom-right; that includes no flag, opposite edges and three or more flags.
int ResizeHitCode(bool top, bool bottom, bool left, bool right) {
    const int count = int(top) + int(bottom) + int(left) + int(right);
    if (count == 1) {
        if (top) return 12;
        if (bottom) return 15;
        if (left) return 10;
        return 11;
    }
    if (count == 2 && top && left) return 13;
    if (count == 2 && top && right) return 14;
    if (count == 2 && bottom && left) return 16;
    return 17;
}

void StartResizing(Tessival& e, const QVariantMap& args) {
    const int code = ResizeHitCode(ReadBool(args, "top", false), ReadBool(args, "bottom", false),
                                   ReadBool(args, "left", false), ReadBool(args, "right", false));
    QWindow* handle = e.hwnd ? e.hwnd->windowHandle() : nullptr;
    if (!handle) return;
    Qt::Edges edges;
    switch (code) {
        case 12: edges = Qt::TopEdge; break;
        case 15: edges = Qt::BottomEdge; break;
        case 10: edges = Qt::LeftEdge; break;
        case 11: edges = Qt::RightEdge; break;
        case 13: edges = Qt::TopEdge | Qt::LeftEdge; break;
        case 14: edges = Qt::TopEdge | Qt::RightEdge; break;
        case 16: edges = Qt::BottomEdge | Qt::LeftEdge; break;
        // Covers code 17, the bottom-right corner and fallback of ResizeHitCode.
        default: edges = Qt::BottomEdge | Qt::RightEdge; break;
    }
    handle->startSystemResize(edges);
}

void PopUpWindowMenu(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w) return;
    // The window menu: restore, minimise, maximise and close, as the window allows.
    QMenu menu;
    QAction* restore = menu.addAction(QObject::tr("Restore"));
    restore->setEnabled(w->windowState() != Qt::WindowNoState);
    QAction* minimize = menu.addAction(QObject::tr("Minimize"));
    minimize->setEnabled(IsMinimizable(e));
    QAction* maximize = menu.addAction(QObject::tr("Maximize"));
    maximize->setEnabled(IsMaximizable(e) && !w->isMaximized());
    menu.addSeparator();
    QAction* close = menu.addAction(QObject::tr("Close"));
    // A modal dialog cannot be closed from this menu, even if its class is closable.
    close->setEnabled(IsClosable(e) && !(e.is_modal));
    // exec() runs its own event loop until the menu closes, and the window may be destroyed during
    // that time. After it the entry reference must not be used: the entry is looked up again, and
    // a choice for a vanished window is dropped. A dismissed menu gives null.
    QAction* chosen = menu.exec(QCursor::pos());
    Tessival* still = Tessival::FindEntryByWindow(w);
    if (!chosen || !still) return;
    if (chosen == restore) Restore(*still);
    if (chosen == minimize) Minimize(*still);
    // With an empty map "vertically" reads as false, so this is the full maximise.
    if (chosen == maximize) Maximize(*still, {});
    if (chosen == close) Close(*still);
}

// Negative progress gives -1 and anything above 1 gives -2; the range between becomes a percentage
// from 0 to 100, cut and not rounded. 0.5 gives 50, while 0.29 gives 28 because the product falls
// just short of 29.
int ProgressValue(double progress) {
    if (progress < 0) return -1;
    if (progress > 1) return -2;
    return int(unsigned(progress * 100));
}

// The last value is shared by all windows, and the host also carries it as a property. Without a
// host neither changes.
void SetProgressBar(Tessival& e, double progress) {
    if (!e.hwnd) return;
    g_progress = ProgressValue(progress);
    e.hwnd->setProperty("tessivalProgress", g_progress);
}

// The scale in the entry is a cached value that goes stale when the window changes display, so
// operations refresh it around their use. Without a host the last known value stays.
void RefreshScaleFactor(Tessival& e) {
    if (e.hwnd) e.scale_factor = WindowScale(e.hwnd);
}

void ApplyPopupFrame(Tessival& e) {
    if (!e.is_popup || !e.hwnd) return;
    // A pop-up has no frame; a transparent background shows through when all
    // four colour parts are 0.
    const bool transparent = e.background_color[0] == 0 && e.background_color[1] == 0 && e.background_color[2] == 0 &&
                             e.background_color[3] == 0;
    // The attribute is also switched off again once a colour is set. Alpha 0 alone is not enough
    // for transparency: the parts 0, 10, 0, 0 count as a colour.
    e.hwnd->setAttribute(Qt::WA_TranslucentBackground, transparent);
}

void ApplyAccentPolicy(Tessival& e) {
    if (!e.hwnd) return;
    const int* c = e.background_color;
    // Four zeros mean that no colour is wanted here, and the palette stays as it is, including a
    // colour set earlier.
    if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0) return;
    QPalette palette = e.hwnd->palette();
    // QColor takes alpha last while the field keeps it first: the parts 255, 10, 20, 30 become
    // QColor(10, 20, 30, 255).
    palette.setColor(QPalette::Window, QColor(c[1], c[2], c[3], c[0]));
    e.hwnd->setPalette(palette);
}

}  // namespace tessival
