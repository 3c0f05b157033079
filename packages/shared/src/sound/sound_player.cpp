#include "shared/sound/sound_player.h"

#include "common/on_demand_library.h"
#include "common/repository_guard.h"
#include "sound/sound_player_entry.h"

namespace shared {

namespace {

common::OnDemandLibrary& soundModule() {
    static common::OnDemandLibrary module(QStringLiteral("sound_player"));
    return module;
}

}  // namespace

SoundPlayer::SoundPlayer(FailureCallback onFailure) : m_onFailure(std::move(onFailure)) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::open() {
    if (m_player) return;
    m_player.reset(soundModule().function<CreateSoundModulePlayer>(kCreateSoundModulePlayer)());
}

void SoundPlayer::play(const QString& path) { start(path, false); }

void SoundPlayer::loop(const QString& path) { start(path, true); }

void SoundPlayer::stop() {
    if (m_player) m_player->stop();
}

void SoundPlayer::setOnFailure(FailureCallback onFailure) { m_onFailure = std::move(onFailure); }

void SoundPlayer::start(const QString& path, bool looping) {
    try {
        open();
    } catch (...) {
        if (m_onFailure) m_onFailure(common::exceptionText(std::current_exception()));
        return;
    }
    m_player->play(path, looping, m_onFailure);
}

}  // namespace shared
