// Feeds arbitrary JSON to the office's reader of realtime knock frames, as
// frames off the realtime connection. It must never throw; a knock it reads
// names its id and room as the frame does, is new exactly for "room.knock",
// and has a knocker only with an SSO id.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>

#include "office_data/repositories/office_repository_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    common::Json frame;
    try {
        frame = common::parseJson(bytes);
    } catch (const std::exception&) {
        return 0;  // not JSON: the transport drops it before any reader
    }
    static const office_data::OfficeRepositoryImpl repository(nullptr);
    const auto event = repository.parseKnockEvent(frame);
    if (!event) return 0;
    const common::Json& payload = frame["data"];
    const common::Json& knock = payload.contains("knock") && payload["knock"].is_object() ? payload["knock"] : payload;
    if (knock["id"].get<std::string>() != event->knock.id.toStdString()) __builtin_trap();
    if (knock["room_id"].get<std::string>() != event->knock.roomId.toStdString()) __builtin_trap();
    if (event->isNew != (frame["event"] == "room.knock")) __builtin_trap();
    if (event->knock.knocker && (event->knock.knocker->idle || event->knock.knocker->name.isEmpty())) __builtin_trap();
    return 0;
}
