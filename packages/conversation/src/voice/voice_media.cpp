/*
 * Makes the recorder and the player of voice notes from one shared voice_notes module. Each
 * factory is looked up by symbol name, and its raw pointer goes straight into a unique_ptr that
 * owns it.
 */
#include "voice/voice_media.h"

#include "common/on_demand_library.h"

namespace conversation {

namespace {

common::OnDemandLibrary& voiceNotesModule() {
    static common::OnDemandLibrary module(QStringLiteral("voice_notes"));
    return module;
}

}  // namespace

std::unique_ptr<VoiceCapture> makeVoiceCapture() {
    return std::unique_ptr<VoiceCapture>(voiceNotesModule().function<CreateVoiceCapture>(kCreateVoiceCapture)());
}

std::unique_ptr<VoicePlayback> makeVoicePlayback() {
    return std::unique_ptr<VoicePlayback>(voiceNotesModule().function<CreateVoicePlayback>(kCreateVoicePlayback)());
}

}  // namespace conversation
