/*
 * Holds the plug-in's flat functions as a table of plain function pointers, which is the whole
 * surface the application calls. bind fills the table by name, all or nothing, and bound then
 * tells whether calls may go through; FfiBridge keeps such a table and answers its fallbacks while
 * it is unbound. The signatures take only numbers and callbacks, so text and rectangles have to
 * travel through the buffers whose addresses the plug-in hands out.
 */
#pragma once

#include <cstdint>

namespace tessival {

// The plug-in's flat functions that the application calls, looked up by name.
// Every member is null until bound; tests fill the table with a fake.
struct FlatApi {
    using EventCallback = void (*)(const char* name, int64_t viewId, int64_t extra);
    using ScreenCallback = void (*)(const char* event);

    // These five return addresses of plug-in buffers. FfiBridge::writeStr cuts text at 8191 bytes
    // and adds a 0, so a text buffer has to hold 8192 bytes.
    char* (*strBuf)() = nullptr;
    char* (*strBuf2)() = nullptr;
    double* (*rectBuf)() = nullptr;
    char* (*screenStrBuf)() = nullptr;
    double* (*screenRectBuf)() = nullptr;
    // The callback carries no context pointer, so the receiver must be a static function such as
    // FfiBridge::onNativeEvent.
    void (*setEventCallback)(EventCallback) = nullptr;
    int64_t (*eventCallbackGeneration)() = nullptr;
    void (*detachCallbacks)(int64_t) = nullptr;
    void (*setScreenEventCallback)(ScreenCallback) = nullptr;

    int64_t (*createWindow)(int64_t, double, double, int32_t, int32_t, double, double, int64_t) = nullptr;
    int32_t (*checkExist)(int64_t) = nullptr;
    void (*closeWindow)(int64_t) = nullptr;
    void (*destroyWindow)(int64_t) = nullptr;
    void (*show)(int64_t) = nullptr;
    void (*hide)(int64_t) = nullptr;
    void (*focus)(int64_t) = nullptr;
    int32_t (*isVisible)(int64_t) = nullptr;
    void (*getFrame)(int64_t) = nullptr;
    void (*setSize)(int64_t, double, double) = nullptr;
    void (*setPosition)(int64_t, double, double) = nullptr;
    void (*setMinSize)(int64_t, double, double) = nullptr;
    void (*setOpacity)(int64_t, double) = nullptr;
    void (*setAspectRatio)(int64_t, double) = nullptr;
    void (*setBackgroundColor)(int64_t, int32_t, int32_t, int32_t, int32_t) = nullptr;
    void (*setBrightness)(int64_t) = nullptr;
    void (*setTitle)(int64_t) = nullptr;
    void (*setTitleBarStyle)(int64_t, int32_t) = nullptr;
    void (*setAlwaysOnTop)(int64_t, int32_t) = nullptr;
    void (*setResizable)(int64_t, int32_t) = nullptr;
    void (*setMovable)(int64_t, int32_t) = nullptr;
    void (*setMinimizable)(int64_t, int32_t) = nullptr;
    void (*setMaximizable)(int64_t, int32_t) = nullptr;
    void (*setClosable)(int64_t, int32_t) = nullptr;
    void (*setIgnoreMouseEvents)(int64_t, int32_t) = nullptr;
    void (*setPreventClose)(int64_t, int32_t) = nullptr;
    void (*setPreConfirm)(int64_t, int32_t) = nullptr;
    void (*setConfirm)(int64_t, int32_t) = nullptr;
    void (*setAnchorViewId)(int64_t) = nullptr;
    void (*replyTerminate)(int32_t) = nullptr;
    int32_t (*getAllDisplays)() = nullptr;
    int32_t (*getPrimaryDisplay)() = nullptr;
    int32_t (*getCursorScreenPoint)(double) = nullptr;

    // Looks every function up by name in an opened library; false when one is
    // missing (the table is then left empty).
    bool bind(void* library);
    // One pointer stands for the whole table, which works because bind leaves no half-filled
    // table. A fake table must set createWindow too, or it counts as unbound.
    bool bound() const { return createWindow != nullptr; }
};

}  // namespace tessival
