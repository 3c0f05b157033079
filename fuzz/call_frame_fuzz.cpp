// Feeds arbitrary JSON to the readers of the realtime call frames, as frames
// off the realtime connection. They must never throw, at most one of them may
// take a frame, and what they give must have a text form.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>

#include "call_data/realtime/call_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    common::Json frame;
    try {
        frame = common::parseJson(bytes);
    } catch (const std::exception&) {
        return 0;  // not JSON: the transport drops it before any reader
    }
    const auto ringing = call_data::parseCallRingingFrame(frame);
    const auto updated = call_data::parseCallUpdatedFrame(frame);
    const auto lobby = call_data::parseMeetingLobbyFrame(frame);
    if (int(bool(ringing)) + int(bool(updated)) + int(bool(lobby)) > 1) __builtin_trap();
    if (ringing) (void)(ringing->call.toString().size() + ringing->title().size());
    if (updated) (void)updated->toString().size();
    if (lobby) (void)lobby->toString().size();
    return 0;
}
