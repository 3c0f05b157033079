/*
 * Makes the bytes of the chat samples: a WAV clip is synthesised, a PNG is decoded from text and
 * other samples are read from disk by name.
 */
#include "chat_files.h"

#include <cmath>
#include <numbers>

#include <QFile>

#include "standin/chat_service.h"

namespace standin {

QByteArray sampleVoiceNote() {
    constexpr int rate = 16000;
    constexpr int samples = rate * 2;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // The volume climbs over the first quarter second and falls over the last, so the clip
        // starts and ends without a click: at t = 0.125 it is half.
        const double envelope = std::min(1.0, t * 4) * std::min(1.0, (2.0 - t) * 4);
        const auto value = qint16(8000 * envelope * std::sin(2 * std::numbers::pi * (220 + 60 * t) * t));
        pcm.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        for (int b = 0; b < 4; ++b) wav.append(char((v >> (8 * b)) & 0xFF));
    };
    const auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xFF)).append(char(v >> 8)); };
    wav.append("RIFF");
    // RIFF counts what follows this field, so the 44 header bytes less 8 make 36, and 64000 bytes
    // of samples give 64036.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

namespace chat_files {

QByteArray sampleFile(const QString& name) {
    QFile file(QString::fromUtf8(QUORVEL_STANDIN_DATA) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray samplePng() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEklEQVR4nGNgaGjAhRhwS2FKAQDBMhdBbPpyNgAAAABJRU5ErkJggg==");
}

const QByteArray& sampleVoice() {
    static const QByteArray bytes = sampleVoiceNote();
    return bytes;
}

}  // namespace chat_files

}  // namespace standin
