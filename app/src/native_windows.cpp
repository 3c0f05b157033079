/*
 * Binds the window functions at run time: the plug-in's handle is found first, each name is then
 * resolved through it, and the caller gets all of them or none.
 */
#include "native_windows.h"

#include <dlfcn.h>

namespace app {

namespace {
void* pluginHandle() {
    // The program has loaded the plug-in already; this only finds it.
    void* handle = dlopen("libtessival_plugin.so", RTLD_NOW | RTLD_NOLOAD);
    // Without a handle the names are searched among the program's global symbols.
    return handle ? handle : RTLD_DEFAULT;
}

template <typename F>
bool bindOne(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}
}  // namespace

bool NativeWindows::bind() {
    void* handle = pluginHandle();
    bool ok = bindOne(handle, "tsl_set_event_callback", setEventCallback);
    ok = bindOne(handle, "tsl_show", show) && ok;
    ok = bindOne(handle, "tsl_close_window", closeWindow) && ok;
    ok = bindOne(handle, "tsl_set_pre_confirm", setPreConfirm) && ok;
    ok = bindOne(handle, "tsl_set_confirm", setConfirm) && ok;
    ok = bindOne(handle, "tsl_set_min_size", setMinSize) && ok;
    // One missing name clears every slot, so bound(), which tests show alone, speaks for all six.
    if (!ok) *this = NativeWindows{};
    return ok;
}

}  // namespace app
