// The flat C interface: adapters from C arguments to the window operations.
#include <cmath>
#include <cstring>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "displays.h"
#include "flat_state.h"
#include "shell_integration.h"
#include "tessival.h"
#include "tessival_plugin/tsl.h"
#include "window_operations.h"

namespace tessival::flat {

namespace {
alignas(8) char g_str[kTextBufferSize];
alignas(8) char g_str2[kTextBufferSize];
alignas(8) double g_rect[4];
alignas(8) int32_t g_i32;
alignas(8) char g_screenStr[kTextBufferSize];
alignas(8) double g_screenRect[4];

TslEventCallback g_eventCallback = nullptr;
TslScreenEventCallback g_screenCallback = nullptr;
int64_t g_generation = 0;
bool g_everSet = false;
QVariantList g_pendingTasks;

QString inputText(const char* buffer) { return QString::fromUtf8(buffer, qstrnlen(buffer, kTextBufferSize)); }

void setRect(double x, double y, double w, double h) {
    g_rect[0] = x;
    g_rect[1] = y;
    g_rect[2] = w;
    g_rect[3] = h;
}

Tessival* entry(int64_t id) { return Tessival::FindEntry(id); }
}  // namespace

TslEventCallback eventCallback() { return g_eventCallback; }
TslScreenEventCallback screenCallback() { return g_screenCallback; }

bool writeText(char* buffer, const QByteArray& text) {
    const qsizetype n = std::min<qsizetype>(text.size(), kTextBufferSize - 1);
    std::memcpy(buffer, text.constData(), size_t(n));
    std::memset(buffer + n, 0, size_t(kTextBufferSize - n));
    return n > 0;
}

}  // namespace tessival::flat

using namespace tessival;
using namespace tessival::flat;

#define WITH_ENTRY(id, fallback) \
    Tessival* e = entry(id);     \
    if (!e) return fallback

extern "C" {

char* tsl_str_buf_ptr() { return g_str; }
char* tsl_str_buf2_ptr() { return g_str2; }
double* tsl_rect_buf_ptr() { return g_rect; }
int32_t* tsl_i32_buf_ptr() { return &g_i32; }
char* tsl_screen_str_buf_ptr() { return g_screenStr; }
double* tsl_screen_rect_buf_ptr() { return g_screenRect; }

void tsl_set_event_callback(TslEventCallback callback) {
    ++g_generation;
    g_eventCallback = callback;
    if (callback) g_everSet = true;
}

int64_t tsl_event_callback_generation() { return g_generation; }

void tsl_detach_isolate_callbacks(int64_t generation) {
    if (generation != g_generation) return;
    g_eventCallback = nullptr;
    g_screenCallback = nullptr;
}

int32_t tsl_emit_event(const char* name, int64_t viewId, int64_t extra) {
    if (g_eventCallback && name) {
        g_eventCallback(name, viewId, extra);
        return 1;
    }
    return g_everSet ? 1 : 0;
}

void tsl_set_screen_event_callback(TslScreenEventCallback callback) { g_screenCallback = callback; }

int64_t tsl_create_window(int64_t token, double width, double height, int32_t windowButtonVisibility,
                          int32_t hasPosition, double x, double y, int64_t parentId) {
    QVariantMap args{{"token", qlonglong(token)},
                     {"width", width},
                     {"height", height},
                     {"title", inputText(g_str)},
                     {"titleBarStyle", inputText(g_str2)},
                     {"windowButtonVisibility", windowButtonVisibility != 0}};
    if (hasPosition != 0) args.insert("position", QVariantMap{{"x", x}, {"y", y}});
    if (parentId >= 0) args.insert("parentId", qlonglong(parentId));
    return CreateTopLevelWindow(args);
}

int64_t tsl_create_modal_dialog(int64_t token, int64_t parentId, double width, double height, int32_t modal,
                                int32_t windowButtonVisibility, int32_t hasPosition, double x, double y) {
    QVariantMap args{{"token", qlonglong(token)},
                     {"parentId", qlonglong(parentId)},
                     {"width", width},
                     {"height", height},
                     {"modal", modal != 0},
                     {"title", inputText(g_str)},
                     {"titleBarStyle", inputText(g_str2)},
                     {"windowButtonVisibility", windowButtonVisibility != 0}};
    if (hasPosition != 0) args.insert("position", QVariantMap{{"x", x}, {"y", y}});
    return CreateModalDialog(args);
}

int64_t tsl_create_popup(int64_t token, int64_t parentId, double width, double height) {
    return CreatePopupWindow(
        {{"token", qlonglong(token)}, {"parentId", qlonglong(parentId)}, {"width", width}, {"height", height}});
}

void tsl_complete_modal_dialog(int64_t id) { CompleteModalDialogCreate(id); }
void tsl_close_window(int64_t id) {
    WITH_ENTRY(id, );
    Close(*e);
}
void tsl_destroy_window(int64_t id) { Tessival::DestroyEntry(id); }
int32_t tsl_check_exist(int64_t id) { return entry(id) ? 1 : 0; }

void tsl_show(int64_t id) {
    WITH_ENTRY(id, );
    Show(*e);
}
void tsl_hide(int64_t id) {
    WITH_ENTRY(id, );
    Hide(*e);
}
void tsl_focus(int64_t id) {
    WITH_ENTRY(id, );
    Focus(*e);
}
void tsl_blur(int64_t id) {
    WITH_ENTRY(id, );
    Blur(*e);
}
void tsl_minimize(int64_t id) {
    WITH_ENTRY(id, );
    Minimize(*e);
}
void tsl_maximize(int64_t id, int32_t vertically) {
    WITH_ENTRY(id, );
    Maximize(*e, {{"vertically", vertically != 0}});
}
void tsl_unmaximize(int64_t id) {
    WITH_ENTRY(id, );
    Restore(*e);
}
void tsl_restore(int64_t id) { tsl_unmaximize(id); }
void tsl_set_as_frameless(int64_t id) {
    WITH_ENTRY(id, );
    SetAsFrameless(*e);
}
void tsl_start_dragging(int64_t id) {
    WITH_ENTRY(id, );
    StartDragging(*e);
}
void tsl_start_resizing(int64_t id, int32_t top, int32_t bottom, int32_t left, int32_t right) {
    WITH_ENTRY(id, );
    StartResizing(*e, {{"top", top != 0}, {"bottom", bottom != 0}, {"left", left != 0}, {"right", right != 0}});
}
void tsl_pop_up_window_menu(int64_t id) {
    WITH_ENTRY(id, );
    PopUpWindowMenu(*e);
}

void tsl_get_frame(int64_t id) {
    Tessival* e = entry(id);
    if (!e || !e->hwnd) {
        setRect(0, 0, 0, 0);
        return;
    }
    // Physical pixels are logical ones times the window's scale; the answer is
    // in logical pixels again.
    RefreshScaleFactor(*e);
    const QRect frame = e->hwnd->frameGeometry();
    setRect(frame.x(), frame.y(), frame.width(), frame.height());
}

void tsl_get_physical_frame(int64_t id) {
    Tessival* e = entry(id);
    if (!e || !e->hwnd) {
        setRect(0, 0, 0, 0);
        return;
    }
    const double s = WindowScale(e->hwnd);
    const QRect frame = e->hwnd->frameGeometry();
    setRect(int(frame.x() * s), int(frame.y() * s), int(frame.width() * s), int(frame.height() * s));
}

void tsl_set_frame(int64_t id, double x, double y, double width, double height) {
    WITH_ENTRY(id, );
    SetPopupBounds(*e, {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

void tsl_set_physical_frame(int64_t id, double x, double y, double width, double height) {
    WITH_ENTRY(id, );
    if (!e->hwnd) return;
    const double s = WindowScale(e->hwnd);
    e->hwnd->setGeometry(qRound(std::trunc(x) / s), qRound(std::trunc(y) / s), qRound(std::trunc(width) / s),
                         qRound(std::trunc(height) / s));
    RefreshScaleFactor(*e);
}

// Setters of two numbers, each with the map {first: a, second: b}.
#define PAIR_SETTER(fn, op, first, second)    \
    void fn(int64_t id, double a, double b) { \
        WITH_ENTRY(id, );                     \
        op(*e, {{first, a}, {second, b}});    \
    }
PAIR_SETTER(tsl_set_position, SetPosition, "x", "y")
PAIR_SETTER(tsl_set_size, SetSize, "width", "height")
PAIR_SETTER(tsl_set_min_size, SetMinimumSize, "width", "height")
PAIR_SETTER(tsl_set_max_size, SetMaximumSize, "width", "height")
#undef PAIR_SETTER

void tsl_get_min_size(int64_t id) {
    Tessival* e = entry(id);
    if (!e) return setRect(0, 0, 0, 0);
    setRect(e->minimum_size.width(), e->minimum_size.height(), 0, 0);
}
void tsl_get_max_size(int64_t id) {
    Tessival* e = entry(id);
    if (!e) return setRect(0, 0, 0, 0);
    setRect(e->maximum_size.width(), e->maximum_size.height(), 0, 0);
}
int32_t tsl_get_display_rect(double x, double y, double width, double height) {
    bool found = false;
    const QRectF area = DisplayWorkAreaForRect(x, y, width, height, &found);
    setRect(area.x(), area.y(), area.width(), area.height());
    return found ? 1 : 0;
}
void tsl_set_aspect_ratio(int64_t id, double ratio) {
    WITH_ENTRY(id, );
    SetAspectRatio(*e, {{"aspectRatio", ratio}});
}

void tsl_set_opacity(int64_t id, double opacity) {
    WITH_ENTRY(id, );
    SetOpacity(*e, {{"opacity", opacity}});
}
double tsl_get_opacity(int64_t id) {
    WITH_ENTRY(id, 1.0);
    return GetOpacity(*e);
}
void tsl_set_background_color(int64_t id, int32_t a, int32_t r, int32_t g, int32_t b) {
    WITH_ENTRY(id, );
    SetBackgroundColor(
        *e, {{"backgroundColorA", a}, {"backgroundColorR", r}, {"backgroundColorG", g}, {"backgroundColorB", b}});
}
void tsl_set_brightness(int64_t id) {
    WITH_ENTRY(id, );
    SetBrightness(*e, {{"brightness", inputText(g_str)}});
}
void tsl_set_title(int64_t id) {
    WITH_ENTRY(id, );
    SetTitle(*e, {{"title", inputText(g_str)}});
}
int32_t tsl_get_title(int64_t id) {
    WITH_ENTRY(id, 0);
    writeText(g_str, GetTitle(*e).toUtf8());
    return 1;
}
void tsl_set_title_bar_style(int64_t id, int32_t windowButtonVisibility) {
    WITH_ENTRY(id, );
    SetTitleBarStyle(*e,
                     {{"titleBarStyle", inputText(g_str)}, {"windowButtonVisibility", windowButtonVisibility != 0}});
}
int32_t tsl_get_title_bar_style(int64_t id) {
    WITH_ENTRY(id, 0);
    const QVariantMap map = GetTitleBarStyle(*e);
    const QVariant style = map.value("style");
    writeText(g_str, style.typeId() == QMetaType::QString ? style.toString().toUtf8() : QByteArray("normal"));
    const QVariant visible = map.value("windowButtonVisibility");
    g_i32 = (visible.typeId() != QMetaType::Bool || visible.toBool()) ? 1 : 0;
    return 1;
}
void tsl_set_has_shadow(int64_t id, int32_t flag) {
    WITH_ENTRY(id, );
    SetHasShadow(*e, {{"hasShadow", flag != 0}});
}
int32_t tsl_has_shadow(int64_t id) {
    WITH_ENTRY(id, 1);
    return HasShadow(*e) ? 1 : 0;
}

#define FLAG_SETTER(fn, key, op)        \
    void fn(int64_t id, int32_t flag) { \
        WITH_ENTRY(id, );               \
        op(*e, {{key, flag != 0}});     \
    }
FLAG_SETTER(tsl_set_always_on_top, "isAlwaysOnTop", SetAlwaysOnTop)
FLAG_SETTER(tsl_set_closable, "isClosable", SetClosable)
FLAG_SETTER(tsl_set_maximizable, "isMaximizable", SetMaximizable)
FLAG_SETTER(tsl_set_minimizable, "isMinimizable", SetMinimizable)
FLAG_SETTER(tsl_set_movable, "isMovable", SetMovable)
FLAG_SETTER(tsl_set_resizable, "isResizable", SetResizable)
FLAG_SETTER(tsl_set_full_screen, "isFullScreen", SetFullScreen)
FLAG_SETTER(tsl_set_ignore_mouse_events, "ignore", SetIgnoreMouseEvents)
FLAG_SETTER(tsl_hide_app_from_taskbar, "isHideAppFromTaskbar", HideAppFromTaskbar)
FLAG_SETTER(tsl_set_prevent_close, "isPreventClose", SetPreventClose)
FLAG_SETTER(tsl_set_confirm, "confirmClose", SetConfirmClose)
FLAG_SETTER(tsl_set_pre_confirm, "preConfirmClose", SetPreConfirmClose)
#undef FLAG_SETTER

#define QUERY(fn, op, fallback)   \
    int32_t fn(int64_t id) {      \
        WITH_ENTRY(id, fallback); \
        return op(*e) ? 1 : 0;    \
    }
QUERY(tsl_is_always_on_top, IsAlwaysOnTop, 0)
QUERY(tsl_is_closable, IsClosable, 1)
QUERY(tsl_is_focused, IsFocused, 0)
QUERY(tsl_is_full_screen, IsFullScreen, 0)
QUERY(tsl_is_maximizable, IsMaximizable, 1)
QUERY(tsl_is_maximized, IsMaximized, 0)
QUERY(tsl_is_minimizable, IsMinimizable, 1)
QUERY(tsl_is_minimized, IsMinimized, 0)
QUERY(tsl_is_movable, IsMovable, 1)
QUERY(tsl_is_prevent_close, IsPreventClose, 0)
QUERY(tsl_is_resizable, IsResizable, 1)
QUERY(tsl_is_visible, IsVisible, 1)
#undef QUERY

int32_t tsl_is_ignore_mouse_events(int64_t id) {
    g_i32 = 0;
    WITH_ENTRY(id, 0);
    const QVariant ignore = IsIgnoreMouseEvents(*e).value("ignore");
    return ignore.typeId() == QMetaType::Bool && ignore.toBool() ? 1 : 0;
}
int32_t tsl_is_hide_app_tab_from_taskbar(int64_t id) {
    WITH_ENTRY(id, 0);
    return e->is_hide_app_from_taskbar ? 1 : 0;
}
int32_t tsl_is_hide_app_from_taskbar() {
    for (const auto& [id, e] : Tessival::entries()) {
        if (!e->is_hide_app_from_taskbar) return 0;
    }
    return 1;
}
int32_t tsl_is_on_active_space() { return 1; }

void tsl_set_anchor_view_id(int64_t id) { Tessival::anchor_view_id = id; }
void tsl_set_terminate_after_last(int32_t flag) { Tessival::terminate_after_last = flag != 0; }
void tsl_set_progress_bar(double progress) {
    Tessival* target = entry(Tessival::anchor_view_id);
    if (!target) {
        for (const auto& [id, e] : Tessival::entries()) {
            if (!e->is_popup) {
                target = e.get();
                break;
            }
        }
    }
    if (target) SetProgressBar(*target, progress);
}

void tsl_taskbar_menu_add(int32_t id) {
    QVariantMap task{{"id", id}, {"title", inputText(g_str)}};
    const QString icon = inputText(g_str2);
    if (!icon.isEmpty()) task.insert("icon", icon);
    g_pendingTasks.push_back(task);
}
void tsl_taskbar_menu_clear() { g_pendingTasks.clear(); }
void tsl_taskbar_menu_commit() {
    const QVariantList tasks = g_pendingTasks;
    SetJumpListTasks(tasks);
    g_pendingTasks.clear();
}

int32_t tsl_get_all_displays() {
    QList<DisplayDescription> displays;
    for (const MonitorRecord& m : EnumerateMonitors()) displays.push_back(DescribeDisplay(m));
    return writeText(g_screenStr, DisplayListJson(displays)) ? 1 : 0;
}

int32_t tsl_get_primary_display() {
    const QList<MonitorRecord> monitors = EnumerateMonitors();
    if (monitors.isEmpty()) {
        writeText(g_screenStr, {});
        return 0;
    }
    // The display that holds the point 0, 0, else the first one.
    MonitorRecord primary = monitors.first();
    for (const MonitorRecord& m : monitors) {
        if (m.monitor.contains(0, 0)) {
            primary = m;
            break;
        }
    }
    primary.index = 0;
    return writeText(g_screenStr, DisplayJson(DescribeDisplay(primary))) ? 1 : 0;
}

int32_t tsl_get_cursor_screen_point(double scale) {
    if (!(scale > 0)) scale = 1.0;
    const QPoint p = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(p);
    const double ratio = screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
    g_screenRect[0] = p.x() * ratio / scale;
    g_screenRect[1] = p.y() * ratio / scale;
    return 1;
}

void tsl_set_badge_label() {}
void tsl_set_has_taskbar_callback() {}
void tsl_set_visible_on_all_workspaces() {}
void tsl_hide_from_collection() {}
void tsl_reply_terminate(int32_t) {}
int32_t tsl_is_hide_from_collection() { return 0; }
int32_t tsl_is_visible_on_all_workspaces() { return 0; }

}  // extern "C"
