/*
 * Keeps one room's media settings and passes them to the connections and microphone captures it
 * creates. A change of audio device is stored for later ones and also forwarded to the connections
 * still alive.
 */
#include "gst/gst_media_engine.h"

#include <atomic>

#include "gst/gst_audio_capture.h"
#include "gst/gst_media_devices.h"

namespace live_kit::rtc::gst {

GstMediaEngine::GstMediaEngine(GstMediaDevices* devices, RoomAudioOptions options,
                               std::function<void(const QString&)> log)
    : m_log(std::move(log)) {
    // Shared by all engines in the process, so each gets its own probe name: the first ends in 1,
    // the second in 2.
    static std::atomic<int> rooms{0};
    m_audio.options = options;
    m_audio.devices = devices;
    m_audio.echoProbeName = QStringLiteral("quorvel-echo-probe-%1").arg(++rooms);
}

std::unique_ptr<PeerConnection> GstMediaEngine::createPeerConnection(Role role, const QList<IceServer>& iceServers) {
    auto connection = std::make_unique<WebrtcPeerConnection>(role, iceServers, m_audio, m_log);
    // Destroyed connections leave null pointers behind; they are swept only here, which is why the
    // setters check each entry.
    m_connections.removeAll(nullptr);
    m_connections.append(connection.get());
    return connection;
}

void GstMediaEngine::setAudioInput(const QString& deviceId) {
    m_audio.inputId = deviceId;
    for (const auto& connection : m_connections)
        if (connection) connection->setInput(deviceId);
}

void GstMediaEngine::setAudioOutput(const QString& deviceId) {
    m_audio.outputId = deviceId;
    for (const auto& connection : m_connections)
        if (connection) connection->setOutput(deviceId);
}

std::unique_ptr<IAudioCapture> GstMediaEngine::captureMicrophone(AudioSamples onSamples) {
    // The device is chosen at this moment; a later setAudioInput does not move a capture already
    // running.
    return std::make_unique<GstAudioCapture>(m_audio.devices->createElement(m_audio.inputId, true),
                                             std::move(onSamples), m_log);
}

}  // namespace live_kit::rtc::gst
