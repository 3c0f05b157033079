#pragma once

#include <map>
#include <memory>

#include <QByteArray>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariantMap>
#include <QWidget>

#include "engine/engine.h"

class QTimer;

namespace tessival {

class TessivalPlugin;

// The window classes of the program. A class-wide setting (the "no close"
// style) applies to every window of one class.
inline constexpr char kHostWindowClass[] = "TESSIVAL_HOST_WINDOW";
inline constexpr char kPopupWindowClass[] = "TESSIVAL_POPUP_WINDOW";
inline constexpr char kRunnerWindowClass[] = "RUNNER_WIN32_WINDOW";
// The dynamic property that names a window's class.
inline constexpr char kWindowClassProperty[] = "tessivalWindowClass";

// Window style bits kept per window; the Qt window flags are derived from them.
enum Style : quint32 {
    kCaption = 1u << 0,
    kSysMenu = 1u << 1,
    kThickFrame = 1u << 2,
    kMinimizeBox = 1u << 3,
    kMaximizeBox = 1u << 4,
    kPopup = 1u << 5,
    kOverlappedWindow = kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox,
};
enum ExStyle : quint32 {
    kTopmost = 1u << 0,
    kLayered = 1u << 1,
    kTransparent = 1u << 2,
    kToolWindow = 1u << 3,
    kNoActivate = 1u << 4,
    kDialogFrame = 1u << 5,
};

// One top-level window that shows a view, keyed by view id. One further
// instance stands for the window manager, whose state is class-wide.
class Tessival {
public:
    Tessival();
    virtual ~Tessival();

    qint64 view_id = -1;
    std::unique_ptr<engine::ViewController> view_controller;
    QPointer<QWidget> hwnd;
    int last_state = 0;  // 0 normal, 1 maximised, 2 minimised, 3 full screen
    bool has_shadow = false;
    bool is_frameless = false;
    bool is_prevent_close = false;
    bool is_confirm_close = false;
    bool is_pre_confirm_close = false;
    double aspect_ratio = 0;
    QSize minimum_size{0, 0};
    QSize maximum_size{-1, -1};
    double scale_factor = 1.0;
    bool is_resizable = true;
    bool is_hide_app_from_taskbar = false;
    bool is_dialog = false;
    bool is_modal = false;
    bool is_popup = false;
    qint64 parent_view_id = -1;
    QByteArray title_bar_style = "normal";
    bool window_button_visibility = true;
    double opacity = 1.0;
    int background_color[4] = {0, 0, 0, 0};  // a, r, g, b
    bool is_resizing = false;
    bool is_moving = false;
    bool is_full_screen = false;
    QRect saved_frame;
    bool was_maximized = false;
    quint32 saved_style = 0;

    // Style bits, the owner (a modal dialog's or a pop-up's), and the timer
    // that ends a user's move or resize once the window settles.
    quint32 style = kOverlappedWindow;
    quint32 ex_style = 0;
    QPointer<QWidget> owner;
    std::unique_ptr<QTimer> settle_timer;
    int suppress_events = 0;
    QSize last_client_size;

    // The manager (created on first use).
    static Tessival& Instance();
    static Tessival* FindEntry(qint64 viewId);
    static Tessival* FindEntryByWindow(const QWidget* window);
    static void RegisterEntry(QWidget* window, qint64 viewId, std::unique_ptr<engine::ViewController> controller);
    static void RegisterMain(QWidget* window, qint64 viewId, std::unique_ptr<engine::ViewController> controller);
    static void DestroyEntry(qint64 viewId);
    static void ResizeViewToClient(Tessival* entry);
    static QList<QWidget*> CollectOwnedEntries(const QWidget* owner);
    static void UpdateOwnerEnabledState(QWidget* window);
    static void DisableOwnedTree(QWidget* window);
    static QWidget* FindTopmostOwned(QWidget* window);
    static void BringToFront(QWidget* window);

    // Class-wide state.
    static std::map<qint64, std::unique_ptr<Tessival>>& entries();
    static engine::Engine* engine_handle;
    static qint64 anchor_view_id;
    static bool terminate_after_last;
    static std::unique_ptr<engine::MethodChannel> channel;
    static TessivalPlugin* plugin;
    static std::map<QByteArray, bool> class_no_close;
    // Ends the event loop with the code; tests may replace it.
    static void (*post_quit)(int code);

    QWidget* viewWindow() const;
};

// Window messages that have no Qt event of their own.
QEvent::Type TaskbarMenuEventType();
QEvent::Type ExitSizeMoveEventType();
class TaskbarMenuEvent : public QEvent {
public:
    explicit TaskbarMenuEvent(qint32 taskId) : QEvent(TaskbarMenuEventType()), task_id(taskId) {}
    qint32 task_id;
};

// Reading argument maps: a number is a double or a 32-bit int converted; an
// integer is a 32- or 64-bit int, -1 otherwise.
double ReadNumber(const QVariantMap& args, const char* key, double fallback);
qint64 ReadInteger(const QVariantMap& args, const char* key);
bool ReadBool(const QVariantMap& args, const char* key, bool fallback);
bool HasBool(const QVariantMap& args, const char* key);
bool HasText(const QVariantMap& args, const char* key);

// Events to the application (window_rules.cpp).
qint32 EmitEvent(const char* name, qint64 viewId, qint64 extra);
void EmitTaskbarMenuItemSelected(qint32 taskId);

// The per-window rules and their pure parts.
struct RuleResult {
    bool handled = false;
    qintptr value = 0;
};
RuleResult HandleWindowProcForHwnd(QWidget* window, QEvent* event);
struct StateStep {
    QList<const char*> events;
    int state = 0;
    bool nudge = false;
    bool handled = false;
};
// wParam: 0 restored, 1 minimised, 2 maximised.
StateStep ApplySizeState(bool isFullScreen, int wParam, int lastState);
struct WinRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WinRect&) const = default;
};
// The sizing edges: 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom,
// 7 bottom-left, 8 bottom-right.
WinRect ApplyAspectRatio(int edge, double ratio, WinRect rect);
void HandleClose(Tessival& entry);
void NudgeViewSize(Tessival& entry);

// Qt window flags from an entry's style bits; keeps the window's visibility.
void ApplyWindowFlags(Tessival& entry);
void ApplySizeLimits(Tessival& entry);

}  // namespace tessival
