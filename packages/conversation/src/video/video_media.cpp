/*
 * Gets the playback factory from the video_player module by symbol name and takes ownership of the
 * raw pointer it returns; the static library object is shared by all calls.
 */
#include "video/video_media.h"

#include "common/on_demand_library.h"

namespace conversation {

std::unique_ptr<VideoPlayback> makeVideoPlayback() {
    static common::OnDemandLibrary module(QStringLiteral("video_player"));
    return std::unique_ptr<VideoPlayback>(module.function<CreateVideoPlayback>(kCreateVideoPlayback)());
}

}  // namespace conversation
