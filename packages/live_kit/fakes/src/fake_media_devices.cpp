/*
 * Serves a device list set by the test and counts how often it is read.
 */
#include "live_kit/fakes/fake_media_devices.h"

namespace live_kit::fakes {

void FakeMediaDevices::setDevices(QList<MediaDevice> devices) {
    // Stored before the announcement, so a listener asking for the defaults gets them from the new
    // list.
    m_devices = std::move(devices);
    m_changes.add(m_devices);
}

QCoro::Task<QList<MediaDevice>> FakeMediaDevices::enumerate() {
    ++enumerations;
    QList<MediaDevice> copy = m_devices;
    co_return copy;
}

// List order decides the default; with no device of that kind there is none.
std::optional<QString> FakeMediaDevices::firstOf(const QString& kind) const {
    for (const auto& device : m_devices)
        if (device.kind == kind) return device.deviceId;
    return std::nullopt;
}

}  // namespace live_kit::fakes
