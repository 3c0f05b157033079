#pragma once

#include <cstdint>

#include "tessival_plugin/tsl.h"

namespace app {

// The plug-in's flat functions, looked up by name in the running program.
struct NativeWindows {
    decltype(&tsl_set_event_callback) setEventCallback = nullptr;
    decltype(&tsl_show) show = nullptr;
    decltype(&tsl_close_window) closeWindow = nullptr;
    decltype(&tsl_set_pre_confirm) setPreConfirm = nullptr;
    decltype(&tsl_set_confirm) setConfirm = nullptr;
    decltype(&tsl_set_min_size) setMinSize = nullptr;

    bool bind();
    bool bound() const { return show != nullptr; }
};

}  // namespace app
