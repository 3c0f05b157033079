#pragma once

#include <functional>

#include <QImage>
#include <QString>

namespace code_scanner {

// The pictures of the system's default camera, from the camera module
// (data/modules/camera.so, on Qt Multimedia), opened the first time a scanner
// starts its camera.
class CameraFeed {
public:
    virtual ~CameraFeed() = default;
    // Starts the camera: `onFrame` gets each picture, `onFailure` why none come
    // (no camera, a camera error); both on the thread that called start.
    virtual void start(std::function<void(const QImage&)> onFrame, std::function<void(const QString&)> onFailure) = 0;
    virtual void stop() = 0;
};

// The entry of the camera module: a new feed, owned by the caller.
using CreateCameraFeedEntry = CameraFeed*();

}  // namespace code_scanner
