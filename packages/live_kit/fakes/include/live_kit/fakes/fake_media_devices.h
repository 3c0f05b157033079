#pragma once

#include "live_kit/room/media_devices.h"

namespace live_kit::fakes {

// IMediaDevices with a list the test sets; setDevices() also announces the
// new list on `changes()`. The defaults are the first input and output.
class FakeMediaDevices : public IMediaDevices {
public:
    explicit FakeMediaDevices(QList<MediaDevice> devices = {}) : m_devices(std::move(devices)) {}

    void setDevices(QList<MediaDevice> devices);
    int enumerations = 0;

    QCoro::Task<QList<MediaDevice>> enumerate() override;
    common::Stream<QList<MediaDevice>> changes() override { return m_changes.stream(); }
    std::optional<QString> defaultInputId() const override { return firstOf(QStringLiteral("audioinput")); }
    std::optional<QString> defaultOutputId() const override { return firstOf(QStringLiteral("audiooutput")); }

private:
    std::optional<QString> firstOf(const QString& kind) const;

    QList<MediaDevice> m_devices;
    common::StreamController<QList<MediaDevice>> m_changes;
};

}  // namespace live_kit::fakes
