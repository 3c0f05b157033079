// The program's sound player against a private sound server: what it plays
// is a stream on the server, a loop plays on until stopped, and what cannot
// play is told to the failure callback.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "shared/sound/sound_player.h"
#include "testing/sound_server_environment.h"

namespace {

// The test tone's length.
constexpr int kToneMs = 300;

// A mono 16-bit tone of `ms` milliseconds at 16 kHz.
QString writeTone(const QTemporaryDir& folder, int ms) {
    const QString path = folder.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    // An empty path reports the failure, and SetUp checks for it.
    if (!file.open(QIODevice::WriteOnly)) return {};
    const quint32 rate = 16000;
    // 300 ms at 16000 samples a second gives 4800 samples, or 9600 bytes at two bytes each.
    const quint32 samples = rate * quint32(ms) / 1000;
    QDataStream out(&file);
    // WAV numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    // The tags use writeRawData because << on a C string would add a length and a terminator.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 + 9600 = 9636 for a file of 9644
    // bytes.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The 16-byte format chunk: PCM, one channel, the sample rate, 32000 bytes a second, 2 bytes a
    // frame, 16 bits a sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << samples * 2;
    for (quint32 i = 0; i < samples; ++i) out << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    // The file is flushed and closed when `file` goes out of scope, so the caller gets a path to
    // finished data.
    return path;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test waits for streams
        // on a server that is not there.
        ASSERT_TRUE(soundServerRuns()) << SoundServerEnvironment::server().error().toStdString();
        ASSERT_TRUE(m_folder.isValid());
        m_tone = writeTone(m_folder, kToneMs);
        ASSERT_FALSE(m_tone.isEmpty());
    }
    // Waits up to 10 s for exactly `count` streams. The number is the whole server's, so it stands
    // for this test's player only while nothing else plays there.
    static bool waitForStreams(int count) {
        return QTest::qWaitFor([count] { return SoundServerEnvironment::server().playingStreams() == count; }, 10000);
    }

    QTemporaryDir m_folder;
    QString m_tone;
    QStringList m_failures;
    // Members are destroyed in reverse order: the player goes first, while the list its callback
    // writes to and the folder with the tone still exist.
    shared::SoundPlayer m_player{[this](const QString& error) { m_failures << error; }};
};

}  // namespace

TEST_F(SoundPlayerTest, PlaysOnceAndGoesQuietAtTheEnd) {
    m_player.play(m_tone);
    // Waiting for one stream has to come first. Zero is also the count before playback begins, so
    // the next wait alone could pass with nothing played.
    EXPECT_TRUE(waitForStreams(1)) << "nothing played";
    EXPECT_TRUE(waitForStreams(0)) << "still playing after its end";
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join(u'\n').toStdString();
}

TEST_F(SoundPlayerTest, LoopsUntilStoppedAndPlaysAgainFromTheStart) {
    m_player.loop(m_tone);
    ASSERT_TRUE(waitForStreams(1)) << "nothing played";
    // For three times the tone's length, by which a single play would have
    // ended, the stream never goes.
    QElapsedTimer playing;
    playing.start();
    int fewest = 1;
    // Samples the count about every 20 ms for 900 ms and keeps the lowest, so a gap between two
    // rounds is caught if a sample falls in it. qWait keeps the event loop running meanwhile.
    while (playing.elapsed() < 3 * kToneMs) {
        fewest = std::min(fewest, SoundServerEnvironment::server().playingStreams());
        QTest::qWait(20);
    }
    EXPECT_EQ(fewest, 1) << "the loop stopped in between";
    EXPECT_EQ(SoundServerEnvironment::server().playingStreams(), 1);
    m_player.stop();
    EXPECT_TRUE(waitForStreams(0)) << "still playing after stop";
    m_player.loop(m_tone);
    EXPECT_TRUE(waitForStreams(1)) << "nothing played the second time";
    m_player.stop();
    EXPECT_TRUE(waitForStreams(0));
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join(u'\n').toStdString();
}

TEST_F(SoundPlayerTest, AFileThatCannotPlayIsToldToTheFailureCallback) {
    struct Case {
        const char* name;
        QString path;
    };
    QFile garbage(m_folder.filePath(QStringLiteral("garbage.wav")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x7f'));
    // Closed before playing, so that all the bytes are in the file when the player opens it.
    garbage.close();
    for (const Case& c :
         {Case{"missing", m_folder.filePath(QStringLiteral("none.wav"))}, Case{"not a sound", garbage.fileName()}}) {
        m_failures.clear();
        // A player of its own for each case keeps the state left by one failure out of the next.
        shared::SoundPlayer player([this](const QString& error) { m_failures << error; });
        player.play(c.path);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_failures.isEmpty(); }, 10000)) << c.name;
        // value(0) gives an empty string for an empty list, so a wait that timed out fails here
        // without an out-of-range access.
        EXPECT_FALSE(m_failures.value(0).isEmpty()) << c.name;
        // A file that cannot play does not close the player.
        EXPECT_TRUE(player.isOpen()) << c.name;
    }
}
