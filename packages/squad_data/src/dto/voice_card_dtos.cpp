/*
 * Reads and writes the voice session and card pause records. The session demands all its strings,
 * since a client cannot join a room with one missing, whereas every field of the pause may be
 * absent.
 */
#include "squad_data/dto/card_pause_dtos.h"
#include "squad_data/dto/voice_session_dtos.h"

namespace squad_data {

using common::Json;
namespace json = common::json;

VoiceSessionApiDto VoiceSessionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "voice session");
    return {json::requireString(j, "livekit_url"), json::requireString(j, "token"), json::requireString(j, "room"),
            json::requireString(j, "run_id")};
}

Json VoiceSessionApiDto::toJson() const {
    return Json{{"livekit_url", livekitUrl}, {"token", token}, {"room", room}, {"run_id", runId}};
}

CardPauseApiDto CardPauseApiDto::fromJson(const Json& j) {
    json::expectObject(j, "card pause");
    // The two flags stay optional here instead of becoming false at once; the mapping to the
    // entity picks that fallback. Values follow the member order.
    return {json::optBool(j, "paused"),   json::optString(j, "source"),    json::optString(j, "paused_by_sso_id"),
            json::optString(j, "reason"), json::optString(j, "paused_at"), json::optBool(j, "has_agent")};
}

Json CardPauseApiDto::toJson() const {
    return Json{{"paused", paused}, {"source", source},      {"paused_by_sso_id", pausedBySsoId},
                {"reason", reason}, {"paused_at", pausedAt}, {"has_agent", hasAgent}};
}

}  // namespace squad_data
