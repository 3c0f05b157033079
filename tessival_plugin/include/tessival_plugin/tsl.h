/*
 * Declares the calls through which the application creates, steers and queries windows, most of
 * them addressed by view id, while events come back through two registered callbacks. Lookup by
 * name means no compiler checks the caller against these declarations, so a renamed function or a
 * reordered or retyped parameter has to be changed on both sides together. No function takes an
 * output pointer: a single number is returned directly, and the buffer getters hand out the
 * addresses for data that does not fit that way.
 */
#pragma once

// The flat C interface of the multi-window plug-in. The application looks the
// functions up by name at run time. View ids are int64, flags int32 (non-zero
// is true), sizes and positions doubles in logical pixels, texts NUL-terminated
// UTF-8 passed through the plug-in's own buffers.

#include <stdint.h>

// Keeps the symbol visible to a run-time lookup even when the library is built with hidden
// visibility; extern "C" keeps its name unmangled.
#define TSL_EXPORT __attribute__((visibility("default")))

extern "C" {

// There is no user-data argument, so one receiver serves all windows and tells them apart by
// viewId.
typedef void (*TslEventCallback)(const char* name, int64_t viewId, int64_t extra);
typedef void (*TslScreenEventCallback)(const char* event);

// Buffers and callbacks.
TSL_EXPORT char* tsl_str_buf_ptr();
// The buffer getters take no view id and report no capacity. A buffer is therefore not tied to one
// window, and a caller should copy a result out before making another call.
TSL_EXPORT char* tsl_str_buf2_ptr();
TSL_EXPORT double* tsl_rect_buf_ptr();
TSL_EXPORT int32_t* tsl_i32_buf_ptr();
TSL_EXPORT char* tsl_screen_str_buf_ptr();
TSL_EXPORT double* tsl_screen_rect_buf_ptr();
TSL_EXPORT void tsl_set_event_callback(TslEventCallback callback);
TSL_EXPORT int64_t tsl_event_callback_generation();
// Takes a generation and not a callback pointer, so a caller needs the number from
// tsl_event_callback_generation to detach.
TSL_EXPORT void tsl_detach_isolate_callbacks(int64_t generation);
TSL_EXPORT int32_t tsl_emit_event(const char* name, int64_t viewId, int64_t extra);
TSL_EXPORT void tsl_set_screen_event_callback(TslScreenEventCallback callback);

// Creation and life of windows.
TSL_EXPORT int64_t tsl_create_window(int64_t token, double width, double height, int32_t windowButtonVisibility,
                                     int32_t hasPosition, double x, double y, int64_t parentId);
// parentId comes second here but last in tsl_create_window. x and y are passed in either case;
// hasPosition tells whether they count, because 0,0 is a real position and cannot stand for
// "none".
TSL_EXPORT int64_t tsl_create_modal_dialog(int64_t token, int64_t parentId, double width, double height, int32_t modal,
                                           int32_t windowButtonVisibility, int32_t hasPosition, double x, double y);
TSL_EXPORT int64_t tsl_create_popup(int64_t token, int64_t parentId, double width, double height);
TSL_EXPORT void tsl_complete_modal_dialog(int64_t id);
TSL_EXPORT void tsl_close_window(int64_t id);
TSL_EXPORT void tsl_destroy_window(int64_t id);
TSL_EXPORT int32_t tsl_check_exist(int64_t id);

// Window state and pointer actions.
TSL_EXPORT void tsl_show(int64_t id);
TSL_EXPORT void tsl_hide(int64_t id);
TSL_EXPORT void tsl_focus(int64_t id);
TSL_EXPORT void tsl_blur(int64_t id);
TSL_EXPORT void tsl_minimize(int64_t id);
TSL_EXPORT void tsl_maximize(int64_t id, int32_t vertically);
TSL_EXPORT void tsl_unmaximize(int64_t id);
TSL_EXPORT void tsl_restore(int64_t id);
TSL_EXPORT void tsl_set_as_frameless(int64_t id);
TSL_EXPORT void tsl_start_dragging(int64_t id);
// Each side has its own flag, so a corner takes two: top 1, bottom 0, left 1, right 0 names the
// top left.
TSL_EXPORT void tsl_start_resizing(int64_t id, int32_t top, int32_t bottom, int32_t left, int32_t right);
TSL_EXPORT void tsl_pop_up_window_menu(int64_t id);

// Geometry.
TSL_EXPORT void tsl_get_frame(int64_t id);
// Physical and logical values must not be mixed: at a scale of 1.5 a logical width of 800 is 1200
// physical pixels.
TSL_EXPORT void tsl_get_physical_frame(int64_t id);
TSL_EXPORT void tsl_set_frame(int64_t id, double x, double y, double width, double height);
TSL_EXPORT void tsl_set_physical_frame(int64_t id, double x, double y, double width, double height);
TSL_EXPORT void tsl_set_position(int64_t id, double x, double y);
TSL_EXPORT void tsl_set_size(int64_t id, double width, double height);
TSL_EXPORT void tsl_set_min_size(int64_t id, double width, double height);
TSL_EXPORT void tsl_set_max_size(int64_t id, double width, double height);
// A size is two numbers, so this returns void, unlike tsl_get_opacity, whose one number is the
// return value.
TSL_EXPORT void tsl_get_min_size(int64_t id);
TSL_EXPORT void tsl_get_max_size(int64_t id);
TSL_EXPORT int32_t tsl_get_display_rect(double x, double y, double width, double height);
TSL_EXPORT void tsl_set_aspect_ratio(int64_t id, double ratio);

// Appearance and text.
TSL_EXPORT void tsl_set_opacity(int64_t id, double opacity);
TSL_EXPORT double tsl_get_opacity(int64_t id);
// Alpha comes first. Arguments in r, g, b, a order would be accepted just the same, with every
// channel shifted.
TSL_EXPORT void tsl_set_background_color(int64_t id, int32_t a, int32_t r, int32_t g, int32_t b);
TSL_EXPORT void tsl_set_brightness(int64_t id);
// The text is not a parameter, so it has to be in the plug-in's buffer before this call.
TSL_EXPORT void tsl_set_title(int64_t id);
TSL_EXPORT int32_t tsl_get_title(int64_t id);
TSL_EXPORT void tsl_set_title_bar_style(int64_t id, int32_t windowButtonVisibility);
TSL_EXPORT int32_t tsl_get_title_bar_style(int64_t id);
TSL_EXPORT void tsl_set_has_shadow(int64_t id, int32_t flag);
TSL_EXPORT int32_t tsl_has_shadow(int64_t id);

// Flag setters.
TSL_EXPORT void tsl_set_always_on_top(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_closable(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_maximizable(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_minimizable(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_movable(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_resizable(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_full_screen(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_ignore_mouse_events(int64_t id, int32_t flag);
TSL_EXPORT void tsl_hide_app_from_taskbar(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_prevent_close(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_confirm(int64_t id, int32_t flag);
TSL_EXPORT void tsl_set_pre_confirm(int64_t id, int32_t flag);

// Queries.
TSL_EXPORT int32_t tsl_is_always_on_top(int64_t id);
TSL_EXPORT int32_t tsl_is_closable(int64_t id);
TSL_EXPORT int32_t tsl_is_focused(int64_t id);
TSL_EXPORT int32_t tsl_is_full_screen(int64_t id);
TSL_EXPORT int32_t tsl_is_ignore_mouse_events(int64_t id);
TSL_EXPORT int32_t tsl_is_maximizable(int64_t id);
TSL_EXPORT int32_t tsl_is_maximized(int64_t id);
TSL_EXPORT int32_t tsl_is_minimizable(int64_t id);
TSL_EXPORT int32_t tsl_is_minimized(int64_t id);
TSL_EXPORT int32_t tsl_is_movable(int64_t id);
TSL_EXPORT int32_t tsl_is_prevent_close(int64_t id);
TSL_EXPORT int32_t tsl_is_resizable(int64_t id);
TSL_EXPORT int32_t tsl_is_visible(int64_t id);
TSL_EXPORT int32_t tsl_is_hide_app_tab_from_taskbar(int64_t id);
// Takes no view id, although tsl_hide_app_from_taskbar does, so it cannot answer for one window;
// the similarly named query above it can be asked per view.
TSL_EXPORT int32_t tsl_is_hide_app_from_taskbar();
TSL_EXPORT int32_t tsl_is_on_active_space();

// Process-wide settings.
TSL_EXPORT void tsl_set_anchor_view_id(int64_t id);
TSL_EXPORT void tsl_set_terminate_after_last(int32_t flag);
TSL_EXPORT void tsl_set_progress_bar(double progress);

// Jump-list tasks.
TSL_EXPORT void tsl_taskbar_menu_add(int32_t id);
TSL_EXPORT void tsl_taskbar_menu_clear();
TSL_EXPORT void tsl_taskbar_menu_commit();

// Displays.
TSL_EXPORT int32_t tsl_get_all_displays();
TSL_EXPORT int32_t tsl_get_primary_display();
TSL_EXPORT int32_t tsl_get_cursor_screen_point(double scale);

// Functions without effect.
TSL_EXPORT void tsl_set_badge_label();
// These stay exported because a lookup by name would fail if one were removed, even though calling
// it changes nothing.
TSL_EXPORT void tsl_set_has_taskbar_callback();
TSL_EXPORT void tsl_set_visible_on_all_workspaces();
TSL_EXPORT void tsl_hide_from_collection();
TSL_EXPORT void tsl_reply_terminate(int32_t answer);
TSL_EXPORT int32_t tsl_is_hide_from_collection();
TSL_EXPORT int32_t tsl_is_visible_on_all_workspaces();

}  // extern "C"
