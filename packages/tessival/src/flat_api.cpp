#include "tessival/flat_api.h"

#include <dlfcn.h>

namespace tessival {

namespace {
template <typename F>
bool lookUp(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}
}  // namespace

bool FlatApi::bind(void* library) {
    if (!library) return false;
    FlatApi t;
    bool ok = true;
    ok &= lookUp(library, "tsl_str_buf_ptr", t.strBuf);
    ok &= lookUp(library, "tsl_str_buf2_ptr", t.strBuf2);
    ok &= lookUp(library, "tsl_rect_buf_ptr", t.rectBuf);
    ok &= lookUp(library, "tsl_screen_str_buf_ptr", t.screenStrBuf);
    ok &= lookUp(library, "tsl_screen_rect_buf_ptr", t.screenRectBuf);
    ok &= lookUp(library, "tsl_set_event_callback", t.setEventCallback);
    ok &= lookUp(library, "tsl_event_callback_generation", t.eventCallbackGeneration);
    ok &= lookUp(library, "tsl_detach_isolate_callbacks", t.detachCallbacks);
    ok &= lookUp(library, "tsl_set_screen_event_callback", t.setScreenEventCallback);
    ok &= lookUp(library, "tsl_create_window", t.createWindow);
    ok &= lookUp(library, "tsl_check_exist", t.checkExist);
    ok &= lookUp(library, "tsl_close_window", t.closeWindow);
    ok &= lookUp(library, "tsl_destroy_window", t.destroyWindow);
    ok &= lookUp(library, "tsl_show", t.show);
    ok &= lookUp(library, "tsl_hide", t.hide);
    ok &= lookUp(library, "tsl_focus", t.focus);
    ok &= lookUp(library, "tsl_is_visible", t.isVisible);
    ok &= lookUp(library, "tsl_get_frame", t.getFrame);
    ok &= lookUp(library, "tsl_set_size", t.setSize);
    ok &= lookUp(library, "tsl_set_position", t.setPosition);
    ok &= lookUp(library, "tsl_set_min_size", t.setMinSize);
    ok &= lookUp(library, "tsl_set_opacity", t.setOpacity);
    ok &= lookUp(library, "tsl_set_aspect_ratio", t.setAspectRatio);
    ok &= lookUp(library, "tsl_set_background_color", t.setBackgroundColor);
    ok &= lookUp(library, "tsl_set_brightness", t.setBrightness);
    ok &= lookUp(library, "tsl_set_title", t.setTitle);
    ok &= lookUp(library, "tsl_set_title_bar_style", t.setTitleBarStyle);
    ok &= lookUp(library, "tsl_set_always_on_top", t.setAlwaysOnTop);
    ok &= lookUp(library, "tsl_set_resizable", t.setResizable);
    ok &= lookUp(library, "tsl_set_movable", t.setMovable);
    ok &= lookUp(library, "tsl_set_minimizable", t.setMinimizable);
    ok &= lookUp(library, "tsl_set_maximizable", t.setMaximizable);
    ok &= lookUp(library, "tsl_set_closable", t.setClosable);
    ok &= lookUp(library, "tsl_set_ignore_mouse_events", t.setIgnoreMouseEvents);
    ok &= lookUp(library, "tsl_set_prevent_close", t.setPreventClose);
    ok &= lookUp(library, "tsl_set_pre_confirm", t.setPreConfirm);
    ok &= lookUp(library, "tsl_set_confirm", t.setConfirm);
    ok &= lookUp(library, "tsl_set_anchor_view_id", t.setAnchorViewId);
    ok &= lookUp(library, "tsl_reply_terminate", t.replyTerminate);
    ok &= lookUp(library, "tsl_get_all_displays", t.getAllDisplays);
    ok &= lookUp(library, "tsl_get_primary_display", t.getPrimaryDisplay);
    ok &= lookUp(library, "tsl_get_cursor_screen_point", t.getCursorScreenPoint);
    if (!ok) return false;
    *this = t;
    return true;
}

}  // namespace tessival
