/*
 * Plays the native window library: it hands out a table of functions that note calls as text and
 * keep flags and ids in one shared object. Strings and rectangles travel through shared buffers
 * rather than arguments, so a caller fills the text buffer before it creates or titles a window,
 * and display queries leave their answers in the screen buffers. Events go back through the stored
 * callback, on the stack of whoever fires them.
 */
#include "fake_flat.h"

namespace fake {

Plugin& Plugin::get() {
    static Plugin p;
    return p;
}

// Replaces the shared object whichever instance it is called on. The event callback goes with it,
// so a test resets first and only then makes the bridge that registers a new one.
void Plugin::reset() { get() = Plugin(); }

void Plugin::fire(const char* name, int64_t id, int64_t extra) {
    // With no callback registered the event is dropped.
    if (callback) callback(name, id, extra);
}

namespace {
Plugin& P() { return Plugin::get(); }
void rec(const QString& s) { P().calls << s; }
}  // namespace

// The functions capture nothing and look the object up at each call, so a table made before a
// reset works on the fresh state.
tessival::FlatApi Plugin::api() const {
    tessival::FlatApi a;
    a.strBuf = [] { return P().str; };
    a.strBuf2 = [] { return P().str2; };
    a.rectBuf = [] { return P().rect; };
    a.screenStrBuf = [] { return P().screenStr; };
    a.screenRectBuf = [] { return P().screenRect; };
    a.setEventCallback = [](tessival::FlatApi::EventCallback c) { P().callback = c; };
    a.eventCallbackGeneration = []() -> int64_t { return 1; };
    a.detachCallbacks = [](int64_t) {};
    a.setScreenEventCallback = [](tessival::FlatApi::ScreenCallback) {};
    a.createWindow = [](int64_t, double w, double h, int32_t, int32_t, double x, double y, int64_t) -> int64_t {
        rec(QStringLiteral("create %1x%2 at %3,%4 \"%5\"").arg(w).arg(h).arg(x).arg(y).arg(QString::fromUtf8(P().str)));
        // A test picks the next id by setting nextId beforehand; -1 makes the call look like a
        // failed create.
        return P().nextId++;
    };
    a.checkExist = [](int64_t) -> int32_t { return 1; };
    // Close requests take the native side's path: pre-confirm, then the guard
    // or confirm, then destruction.
    a.closeWindow = [](int64_t id) {
        rec(QStringLiteral("close %1").arg(id));
        Plugin& p = P();
        // One request moves one step. With no flags set it fires preconfirm-close and stops; the
        // receiver must set the flag and ask again. Next comes close for a guarded window or
        // confirm-close for any other, and only a request made with confirm set destroys the
        // window. For window 0 that also means quit.
        if (p.confirm.value(id)) {
            p.destroyed << id;
            if (id == 0) p.quit = true;
        } else if (!p.preConfirm.value(id)) {
            p.fire("preconfirm-close", id);
        } else if (p.preventClose.value(id)) {
            p.fire("close", id);
        } else {
            p.fire("confirm-close", id);
        }
    };
    a.destroyWindow = [](int64_t id) { P().destroyed << id; };
    a.show = [](int64_t id) { rec(QStringLiteral("show %1").arg(id)); };
    a.hide = [](int64_t id) { rec(QStringLiteral("hide %1").arg(id)); };
    a.focus = [](int64_t) {};
    a.isVisible = [](int64_t) -> int32_t { return 1; };
    a.getFrame = [](int64_t) {};
    a.setSize = [](int64_t id, double w, double h) { rec(QStringLiteral("size %1 %2x%3").arg(id).arg(w).arg(h)); };
    a.setPosition = [](int64_t id, double x, double y) {
        rec(QStringLiteral("position %1 %2,%3").arg(id).arg(x).arg(y));
    };
    a.setMinSize = [](int64_t, double, double) {};
    a.setOpacity = [](int64_t id, double v) { rec(QStringLiteral("opacity %1 %2").arg(id).arg(v, 0, 'f', 3)); };
    a.setAspectRatio = [](int64_t, double) {};
    a.setBackgroundColor = [](int64_t, int32_t, int32_t, int32_t, int32_t) {};
    a.setBrightness = [](int64_t) {};
    a.setTitle = [](int64_t id) { rec(QStringLiteral("title %1 %2").arg(id).arg(QString::fromUtf8(P().str))); };
    a.setTitleBarStyle = [](int64_t, int32_t) {};
    a.setAlwaysOnTop = [](int64_t, int32_t) {};
    a.setResizable = [](int64_t, int32_t) {};
    a.setMovable = [](int64_t, int32_t) {};
    a.setMinimizable = [](int64_t, int32_t) {};
    a.setMaximizable = [](int64_t, int32_t) {};
    a.setClosable = [](int64_t, int32_t) {};
    a.setIgnoreMouseEvents = [](int64_t id, int32_t f) { rec(QStringLiteral("ignore %1 %2").arg(id).arg(f)); };
    a.setPreventClose = [](int64_t id, int32_t f) { P().preventClose[id] = f; };
    a.setPreConfirm = [](int64_t id, int32_t f) { P().preConfirm[id] = f; };
    a.setConfirm = [](int64_t id, int32_t f) { P().confirm[id] = f; };
    a.setAnchorViewId = [](int64_t) {};
    a.replyTerminate = [](int32_t) {};
    a.getAllDisplays = []() -> int32_t {
        qstrcpy(
            P().screenStr,
            R"([{"id":"1","size":{"width":1920,"height":1080},"visiblePosition":{"dx":0,"dy":0},"visibleSize":{"width":1920,"height":1040}}])");
        return 1;
    };
    a.getPrimaryDisplay = []() -> int32_t {
        // No visible size here, so the work area height of 1040 is found only in the list of all
        // displays.
        qstrcpy(P().screenStr, R"({"id":"1","size":{"width":1920,"height":1080}})");
        return 1;
    };
    a.getCursorScreenPoint = [](double) -> int32_t {
        P().screenRect[0] = 10;
        P().screenRect[1] = 10;
        return 1;
    };
    return a;
}

}  // namespace fake
