#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include "live_kit/room/video_track.h"
#include "livekit_signal.pb.h"

namespace live_kit::rtc {

// The subscriber side of adaptive stream: the views tell each remote video
// track the size they paint it at, and once the sizes have been calm for a
// moment (LiveKit's clients wait 100 ms) the server hears each track's new
// size, or that the track is disabled while nothing paints it. A track that
// no view shows within that moment is disabled too.
class AdaptiveStream : public QObject {
public:
    using Send = std::function<void(const livekit::UpdateTrackSettings& settings)>;

    static constexpr std::chrono::milliseconds kCalm{100};

    explicit AdaptiveStream(Send send, QObject* parent = nullptr);

    // The track the views get in place of `track`: it reports its painted
    // size here and passes everything else through.
    std::shared_ptr<IVideoTrack> watch(const QString& trackSid, std::shared_ptr<IVideoTrack> track);
    // Forgets every track (the room closed); nothing more is sent for them.
    void clear();

private:
    struct Watched {
        QSize painted;
        bool sentOnce = false;
        QSize sent;
    };

    void paintedSizeChanged(const QString& trackSid, QSize size);
    void sendChanges();

    Send m_send;
    QHash<QString, Watched> m_tracks;
    QTimer m_calm;
};

}  // namespace live_kit::rtc
