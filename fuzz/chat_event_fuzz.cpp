// Feeds arbitrary frames to the readers of the chat service's realtime
// events. The first byte picks the event name the frame carries ('A' the
// first of the table below, ...; one past the last sends the rest as the
// whole frame); the rest is the frame's "data" as JSON. Every reader sees
// every frame, as the callers offer one frame to several readers in turn;
// none may crash or throw.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>

#include "common/logger.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"

namespace {

const char* const kEvents[] = {
    "message.new",  "message.edited",   "message.deleted",    "message.pinned",     "message.unpinned",
    "message.poll", "reaction.changed", "attachment.updated", "typing.started",     "typing.stopped",
    "member.read",  "agent.delta",      "user.status",        "presence.changed",   "presence.in_call",
    "read.all",     "unread.changed",   "read.moved",         "conversation.added",
};
constexpr size_t kEventCount = sizeof(kEvents) / sizeof(kEvents[0]);

void readAll(const conversation_data::ChatEventParsersImpl& p, const common::Json& frame) {
    (void)p.parseRealtimeMessage(frame);
    (void)p.parseEditedMessage(frame);
    (void)p.parseDeletedMessage(frame);
    (void)p.parseMessagePinned(frame);
    (void)p.parsePollChanged(frame);
    (void)p.parseReactionChanged(frame);
    (void)p.parseUpdatedAttachment(frame);
    (void)p.parseTypingEvent(frame);
    (void)p.parseMemberRead(frame);
    (void)p.parseAgentDelta(frame);
    (void)p.parseUserStatus(frame);
    (void)p.parsePresenceChanged(frame);
    (void)p.parsePresenceInCall(frame);
    (void)p.parseReadAll(frame);
    (void)p.parseUnreadChanged(frame);
    (void)p.parseIncomingMessage(frame);
    (void)p.parseAddedConversation(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const conversation_data::ChatEventParsersImpl parsers;
    static const bool quiet = [] {
        common::setLogSink([](const QString&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const size_t pick = uint8_t(data[0] - 'A') % (kEventCount + 1);
    const QByteArray rest = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    common::Json payload;
    try {
        payload = common::parseJson(rest);
    } catch (const std::exception&) {
        return 0;  // not JSON: the realtime connection delivers only JSON objects
    }
    const common::Json frame =
        pick == kEventCount ? payload : common::Json{{"event", kEvents[pick]}, {"data", std::move(payload)}};
    // A reader that throws would reach the realtime connection's event loop.
    readAll(parsers, frame);
    return 0;
}
