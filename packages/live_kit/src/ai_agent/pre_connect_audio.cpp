/*
 * Records the microphone before the agent is ready to listen and sends it that audio once, as a
 * byte stream. start() begins a capture whose callback feeds keep(), which holds just the newest
 * audio up to m_limit. sendIfReady() can be called repeatedly and does nothing until the agent and
 * the microphone track are ready. m_bytes must equal the total size of m_pieces throughout.
 */
#include "live_kit/ai_agent/pre_connect_audio.h"

#include <algorithm>

#include "common/detach.h"
#include "common/logger.h"
#include "live_kit/ai_agent/agent_session.h"

namespace live_kit {

namespace {

// The audio is taken by value because the send outlives the caller. `alive` decides only whether
// the outcome is logged; the room is a reference and must outlast the send.
QCoro::Task<> sendToAgent(ICallRoom& room, QByteArray audio, RoomByteStream stream, std::weak_ptr<bool> alive) {
    const qsizetype size = audio.size();
    try {
        co_await room.sendBytes(std::move(audio), std::move(stream));
    } catch (const std::exception& e) {
        if (!alive.expired())
            common::consoleLog(QStringLiteral("LiveKit: pre-connect audio not sent ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!alive.expired()) common::consoleLog(QStringLiteral("LiveKit: pre-connect audio sent, %1 bytes").arg(size));
}

}  // namespace

PreConnectAudio::PreConnectAudio(ICallRoom& room) : m_room(room) {}

PreConnectAudio::~PreConnectAudio() { *m_alive = false; }

void PreConnectAudio::start() {
    drop();
    try {
        m_capture = m_room.captureMicrophone([this](const QByteArray& samples) { keep(samples); });
    } catch (const std::exception& e) {
        // m_capture stays empty here, so sendIfReady() returns at once and the call goes on
        // without early audio.
        common::consoleLog(QStringLiteral("LiveKit: no pre-connect audio ") + QString::fromUtf8(e.what()));
        return;
    }
    // Whole sample frames of 16 bits per channel.
    const int frame = 2 * m_capture->channels();
    // In mono at 48000 Hz a frame is 2 bytes, so each count of kBufferLength allows 96000 bytes.
    m_limit = qsizetype(kBufferLength.count()) * m_capture->sampleRate() * frame;
}

void PreConnectAudio::keep(const QByteArray& samples) {
    m_pieces.push_back(samples);
    m_bytes += samples.size();
    // The oldest audio goes first, a sample frame at a time.
    const int frame = 2 * m_capture->channels();
    while (m_bytes > m_limit) {
        QByteArray& oldest = m_pieces.front();
        const qsizetype excess = m_bytes - m_limit;
        if (oldest.size() <= excess) {
            m_bytes -= oldest.size();
            m_pieces.pop_front();
        } else {
            // Rounds up to whole frames, or the channels would swap in what remains. In stereo a
            // frame is 4 bytes, so an excess of 6 cuts 8.
            const qsizetype cut = std::min(oldest.size(), (excess + frame - 1) / frame * frame);
            oldest.remove(0, cut);
            m_bytes -= cut;
        }
    }
}

void PreConnectAudio::sendIfReady() {
    if (!m_capture) return;
    const auto participants = m_room.participants();
    const auto agent = agentParticipant(participants);
    if (!agent) return;
    const auto state = agentStateOf(*agent);
    // Each early return leaves the capture running and the buffer intact, so a later call can try
    // again.
    if (!state || *state == QLatin1String("initializing")) return;
    const auto trackId = m_room.microphoneTrackSid();
    if (!trackId) return;

    RoomByteStream stream;
    stream.topic = QString::fromLatin1(kPreConnectAudioTopic);
    stream.name = QStringLiteral("pre-connect-audio");
    stream.mimeType = QStringLiteral("audio/pcm");
    stream.attributes = {{QString::fromLatin1(kPreConnectSampleRate), QString::number(m_capture->sampleRate())},
                         {QString::fromLatin1(kPreConnectChannels), QString::number(m_capture->channels())},
                         {QString::fromLatin1(kPreConnectTrackId), *trackId}};
    stream.destinationIdentities = {agent->identity};
    QByteArray audio = takeBuffer();
    // Released only after its sample rate and channel count were read. With no capture, further
    // calls do nothing, so each start() sends at most once, even if the buffer was empty.
    m_capture.reset();
    if (audio.isEmpty()) return;
    common::detach(sendToAgent(m_room, std::move(audio), std::move(stream), m_alive),
                   QStringLiteral("send the pre-connect audio"));
}

void PreConnectAudio::drop() {
    // The capture goes first because its callback is what fills the pieces.
    m_capture.reset();
    m_pieces.clear();
    m_bytes = 0;
}

QByteArray PreConnectAudio::takeBuffer() {
    QByteArray audio;
    audio.reserve(m_bytes);
    for (const auto& piece : m_pieces) audio += piece;
    m_pieces.clear();
    m_bytes = 0;
    return audio;
}

}  // namespace live_kit
