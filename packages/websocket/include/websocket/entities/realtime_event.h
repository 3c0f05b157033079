#pragma once

#include "common/json.h"

namespace websocket {

// One message of the realtime stream: the decoded data of a publication
// (in practice {"event": ..., "data": {...}}), or a presence event
// {"type": "presence_join" | "presence_leave", "user": ..., "client": ...}.
struct RealtimeEvent {
    common::Json payload = common::Json::object();

    bool operator==(const RealtimeEvent&) const = default;
};

}  // namespace websocket
