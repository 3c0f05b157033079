#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QObject>
#include <QUrl>

#include "common/completer.h"

namespace conversation {

class VideoPlayback;

// "mm:ss" below an hour, "h:mm:ss" from an hour on (hours unpadded).
QString videoTimeLabel(std::chrono::milliseconds time);

// One video for the chat's video views: a network address or a local file
// that it opens, plays, pauses and seeks, with its duration, position, how
// far it is loaded, its current picture and the picture's aspect ratio.
// `changed` is emitted after every change of any of them. The platform's
// player (and with it Qt Multimedia) is made when the video is initialised.
class VideoController : public QObject {
    Q_OBJECT
public:
    explicit VideoController(QUrl source, QObject* parent = nullptr);
    ~VideoController() override;

    // An address with a scheme other than "file" plays from the network; a
    // "file:" address or a text without a scheme plays the local file.
    static QUrl playableUrl(const QUrl& address);

    const QUrl& source() const { return m_source; }
    // Opens the source; true once it can play. Initialising again answers
    // the first result.
    QCoro::Task<bool> initialize();
    bool isInitialized() const { return m_initialized; }
    bool isPlaying() const;
    std::chrono::milliseconds position() const;
    std::chrono::milliseconds duration() const;
    std::chrono::milliseconds buffered() const;
    // True when the position is at or past the duration.
    bool atEnd() const;
    QImage frame() const;
    // Width over height of the picture; 0 before the first picture.
    qreal aspectRatio() const;

    void play();
    void pause();
    // Clamped to the video.
    void seekTo(std::chrono::milliseconds position);

signals:
    void changed();

private:
    QUrl m_source;
    std::unique_ptr<VideoPlayback> m_backend;
    bool m_initialized = false;
    bool m_failed = false;
    std::optional<common::Completer<bool>> m_load;
};

}  // namespace conversation
