#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/stream.h"

namespace live_kit {

// An audio or video device as the media stack lists it; `kind` is
// "audioinput", "audiooutput" or "videoinput".
struct MediaDevice {
    QString deviceId;
    QString label;
    QString kind;
    QString groupId;

    bool operator==(const MediaDevice&) const = default;
};

// The desktop's media devices: the list, its changes and the devices that a
// room uses when none is chosen.
class IMediaDevices {
public:
    virtual ~IMediaDevices() = default;

    // Every device, in the order the system lists them.
    virtual QCoro::Task<QList<MediaDevice>> enumerate() = 0;
    // The whole list again whenever a device comes or goes.
    virtual common::Stream<QList<MediaDevice>> changes() = 0;
    // The system's default input and output, none when there is no device.
    virtual std::optional<QString> defaultInputId() const = 0;
    virtual std::optional<QString> defaultOutputId() const = 0;
};

}  // namespace live_kit
