/*
 * Hands out PCM players and recorders and answers microphone requests, preferring what install()
 * put into the service locator's wiring. With nothing installed, players and recorders come from
 * the on-demand audio module and the microphone counts as granted. install() replaces all three
 * entries together and affects later calls, not objects already handed out.
 */
#include "eleven_agent/connection/pcm_audio.h"

#include "common/on_demand_library.h"
#include "common/service_locator.h"

namespace eleven_agent {

namespace {

// What the service locator's wiring installed in place of the audio module;
// a reset locator has nothing installed.
struct Installed {
    PcmAudio::PlayerFactory player;
    PcmAudio::RecorderFactory recorder;
    PcmAudio::Permission permission;
};

std::shared_ptr<Installed> installed() { return common::wiringState<Installed>(); }

common::OnDemandLibrary& module() {
    static common::OnDemandLibrary library(QStringLiteral("voice_agent_audio"));  // process-wide: opens once a run
    return library;
}

}  // namespace

std::unique_ptr<IPcmPlayer> PcmAudio::createPlayer() {
    if (const auto player = installed()->player) return player();
    return std::unique_ptr<IPcmPlayer>(module().function<CreatePcmPlayer>(kCreatePcmPlayer)());
}

std::unique_ptr<IPcmRecorder> PcmAudio::createRecorder() {
    if (const auto recorder = installed()->recorder) return recorder();
    return std::unique_ptr<IPcmRecorder>(module().function<CreatePcmRecorder>(kCreatePcmRecorder)());
}

QCoro::Task<bool> PcmAudio::requestMicrophone() {
    // The callback is copied into the coroutine, so it stays alive across the wait even if the
    // wiring is reset meanwhile.
    if (const auto permission = installed()->permission) co_return co_await permission();
    co_return true;
}

void PcmAudio::install(PlayerFactory player, RecorderFactory recorder, Permission permission) {
    *installed() = {std::move(player), std::move(recorder), std::move(permission)};
}

}  // namespace eleven_agent
