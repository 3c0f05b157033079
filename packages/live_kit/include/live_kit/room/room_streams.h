#pragma once

#include <functional>
#include <map>

#include <QByteArray>
#include <QList>
#include <QString>

namespace live_kit {

// The microphone captured as raw audio, apart from its publication: 16-bit
// little-endian samples, channels interleaved. Capturing stops when the
// capture is destroyed.
class IAudioCapture {
public:
    virtual ~IAudioCapture() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
};

// Each piece of captured audio, on the room's thread.
using AudioSamples = std::function<void(const QByteArray& samples)>;

// How a byte stream goes out: LiveKit's data-stream header (topic, name,
// MIME type, attributes) and who gets it (everyone when empty).
struct RoomByteStream {
    QString topic;
    QString name;
    QString mimeType = QStringLiteral("application/octet-stream");
    std::map<QString, QString> attributes;
    QList<QString> destinationIdentities;

    bool operator==(const RoomByteStream&) const = default;
};

}  // namespace live_kit
