#pragma once

#include <functional>

#include <QList>
#include <QPointer>

#include "gst/webrtc_peer_connection.h"
#include "session/peer_connection.h"

namespace live_kit::rtc::gst {

class GstMediaDevices;

// The media of one room on GStreamer: its peer connections on webrtcbin and
// the devices they use.
class GstMediaEngine : public MediaEngine {
public:
    GstMediaEngine(GstMediaDevices* devices, RoomAudioOptions options, std::function<void(const QString&)> log);

    std::unique_ptr<PeerConnection> createPeerConnection(Role role, const QList<IceServer>& iceServers) override;
    void setAudioInput(const QString& deviceId) override;
    void setAudioOutput(const QString& deviceId) override;
    void setVideoInput(const QString& deviceId) override { m_audio.cameraId = deviceId; }
    void setFrameKeys(std::shared_ptr<const FrameKeyRing> keys) override { m_audio.keys = std::move(keys); }
    std::unique_ptr<IAudioCapture> captureMicrophone(AudioSamples onSamples) override;

private:
    MediaSettings m_audio;
    std::function<void(const QString&)> m_log;
    // The room's live connections (the room owns them).
    QList<QPointer<WebrtcPeerConnection>> m_connections;
};

}  // namespace live_kit::rtc::gst
