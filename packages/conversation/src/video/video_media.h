#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QString>
#include <QUrl>

namespace conversation {

// One video player of the platform, made by the video_player module
// (data/modules/video_player.so), which links Qt Multimedia: it opens a
// network address or a local file, plays its sound and keeps its latest
// picture. `changed` runs on the UI thread after every change of position,
// duration, playing state, buffering or picture.
class VideoPlayback {
public:
    virtual ~VideoPlayback() = default;
    virtual void setChanged(std::function<void()> changed) = 0;
    // Opens `source`; `done` gets an empty text once it can play, else the
    // player's error. Runs at most once.
    virtual void load(const QUrl& source, std::function<void(const QString&)> done) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 ms) = 0;
    virtual qint64 position() = 0;  // ms
    virtual qint64 duration() = 0;  // ms, 0 while unknown
    virtual bool playing() = 0;
    // How far the source is loaded, in ms from the start.
    virtual qint64 bufferedUntil() = 0;
    // The latest picture; null before the first one.
    virtual QImage frame() = 0;
};

using CreateVideoPlayback = VideoPlayback*();
inline constexpr const char* kCreateVideoPlayback = "quorvel_create_video_playback";

// Made by the video_player module, which is opened on the first call;
// throws when the module cannot be opened.
std::unique_ptr<VideoPlayback> makeVideoPlayback();

}  // namespace conversation
