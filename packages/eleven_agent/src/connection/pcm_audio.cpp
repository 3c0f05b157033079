#include "eleven_agent/connection/pcm_audio.h"

#include "common/on_demand_library.h"

namespace eleven_agent {

namespace {

struct Installed {
    PcmAudio::PlayerFactory player;
    PcmAudio::RecorderFactory recorder;
    PcmAudio::Permission permission;
};

Installed& installed() {
    static Installed value;
    return value;
}

common::OnDemandLibrary& module() {
    static common::OnDemandLibrary library(QStringLiteral("voice_agent_audio"));
    return library;
}

}  // namespace

std::unique_ptr<IPcmPlayer> PcmAudio::createPlayer() {
    if (installed().player) return installed().player();
    return std::unique_ptr<IPcmPlayer>(module().function<CreatePcmPlayer>(kCreatePcmPlayer)());
}

std::unique_ptr<IPcmRecorder> PcmAudio::createRecorder() {
    if (installed().recorder) return installed().recorder();
    return std::unique_ptr<IPcmRecorder>(module().function<CreatePcmRecorder>(kCreatePcmRecorder)());
}

QCoro::Task<bool> PcmAudio::requestMicrophone() {
    if (installed().permission) co_return co_await installed().permission();
    co_return true;
}

void PcmAudio::install(PlayerFactory player, RecorderFactory recorder, Permission permission) {
    installed() = {std::move(player), std::move(recorder), std::move(permission)};
}

}  // namespace eleven_agent
