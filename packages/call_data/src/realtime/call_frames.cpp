/*
 * Turns realtime JSON frames into call entities. Each parser first matches the event name and
 * finds the data object through dataOf, then reads the payload with the same DTOs and mappers as
 * the HTTP answers. Failed reads become none in readOrNone, and a frame of another event gives
 * none as well, so a caller can offer one frame to all three parsers.
 */
#include "call_data/realtime/call_frames.h"

#include <exception>
#include <string_view>

#include "call_data/dto/call_mappers.h"

namespace call_data {

using common::Json;
using namespace call_domain;

namespace {

// The frame's "data" object when its "event" is exactly `event`; null otherwise.
const Json* dataOf(const Json& frame, std::string_view event) {
    if (!frame.is_object()) return nullptr;
    const auto name = frame.find("event");
    if (name == frame.end() || !name->is_string() || name->get_ref<const std::string&>() != event) return nullptr;
    const auto data = frame.find("data");
    if (data == frame.end() || !data->is_object()) return nullptr;
    // Points into the frame without copying, so it is valid only while the frame lives unchanged.
    return &*data;
}

// The object under `key`, or null.
const Json* objectAt(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

// A value as text: a text as it is, a number in decimal; none when absent or null.
std::optional<QString> textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return common::toQString(it->get_ref<const std::string&>());
    if (it->is_number_integer()) return QString::number(it->get<qint64>());
    if (it->is_number_unsigned()) return QString::number(it->get<quint64>());
    // What is left is written as JSON text: true becomes "true".
    return QString::fromStdString(it->dump());
}

template <class T, class Read>
std::optional<T> readOrNone(Read&& read) {
    // The DTO reads report a missing required field by throwing, while the parsers answer with an
    // optional; this is where one becomes the other.
    try {
        return read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<CallRingingEntity> parseCallRingingFrame(const Json& frame) {
    const Json* data = dataOf(frame, "call.ringing");
    if (!data) return std::nullopt;
    const Json* call = objectAt(*data, "call");
    const Json* conversation = objectAt(*data, "conversation");
    // Both must be objects, yet an empty conversation object is enough: its id and name become
    // empty and its kind stays none.
    if (!call || !conversation) return std::nullopt;
    auto entity = readOrNone<CallEntity>([&] { return toEntity(CallApiDto::fromJson(*call)); });
    if (!entity) return std::nullopt;
    CallRingingEntity ringing;
    ringing.call = std::move(*entity);
    // An id sent as 42 or as "42" gives the same text.
    ringing.conversationId = textOf(*conversation, "id").value_or(QString());
    ringing.conversationKind = textOf(*conversation, "kind");
    ringing.conversationName = textOf(*conversation, "name").value_or(QString());
    // Unlike the call, the caller may be missing or unreadable: it then stays none and the ringing
    // is still reported.
    if (const Json* caller = objectAt(*data, "caller"))
        ringing.caller = readOrNone<CallUserEntity>([&] { return toEntity(CallUserApiDto::fromJson(*caller)); });
    return ringing;
}

std::optional<CallEntity> parseCallUpdatedFrame(const Json& frame) {
    const Json* data = dataOf(frame, "call.updated");
    if (!data) return std::nullopt;
    const Json* call = objectAt(*data, "call");
    if (!call) return std::nullopt;
    return readOrNone<CallEntity>([&] { return toEntity(CallApiDto::fromJson(*call)); });
}

std::optional<MeetingLobbyEntity> parseMeetingLobbyFrame(const Json& frame) {
    const Json* data = dataOf(frame, "meeting.lobby");
    if (!data) return std::nullopt;
    // The guests are read from the data object itself, not from a nested one. A missing "waiting"
    // gives an empty lobby, while one guest without an id discards the frame.
    auto waiting = readOrNone<QList<LobbyGuestEntity>>([&] { return toEntity(MeetingLobbyApiDto::fromJson(*data)); });
    if (!waiting) return std::nullopt;
    return MeetingLobbyEntity{textOf(*data, "meeting_id").value_or(QString()),
                              textOf(*data, "call_id").value_or(QString()), std::move(*waiting)};
}

}  // namespace call_data
