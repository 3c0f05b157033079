#pragma once

#include <QByteArray>
#include <QString>

// The sample files of the chat service's sample conversations, served under
// "chat/files/<name>" without credentials.
namespace standin::chat_files {

inline const QString kSampleImage = QStringLiteral("launch-board.png");
// A short clip and its first picture, made with ffmpeg (testing/standin/data/README).
inline const QString kSampleVideo = QStringLiteral("launch-teaser.mp4");
inline const QString kSampleVideoThumbnail = QStringLiteral("launch-teaser.jpg");
inline const QString kSampleVoice = QStringLiteral("crew-voice-note.wav");

// A file of testing/standin/data; empty when it cannot be read.
QByteArray sampleFile(const QString& name);
// A small PNG for the sample image: 4 × 3 pixels of the brand's teal.
QByteArray samplePng();
// sampleVoiceNote(), made once.
const QByteArray& sampleVoice();

}  // namespace standin::chat_files
