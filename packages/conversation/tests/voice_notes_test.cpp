/*
 * Runs voice notes from the level meter up to a message stored by the chat service. Recording and
 * playback go through a real sound server, and ffmpeg and ffprobe make and read the media files,
 * while a scripted recorder covers starts that record nothing. The thread tests follow one note:
 * the recorder's file becomes a sending row, is uploaded and posted, and stays the source of the
 * stored row until the page closes. The sound server and VoicePlayer::playing are shared by the
 * whole process, so a test that mutes the microphone has to unmute it. The last two tests start a
 * second process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include "conversation/di/conversation_module.h"
#include "conversation/voice/voice_level.h"
#include "conversation/voice/voice_player.h"
#include "conversation/voice/voice_recorder.h"
#include "file_compression_plus/file_compressor.h"
#include "list_fixture.h"
#include "testing/log_capture.h"
#include "testing/sound_server_environment.h"
#include "testing/test_environment.h"
#include "thread_fixture.h"
#include "voice/voice_media.h"

using namespace std::chrono_literals;
using conversation::VoiceLevelMeter;
using conversation::VoicePlayer;
using conversation::VoiceRecorder;
using conversation::VoiceRecording;
using shared::ChatRow;
using shared::ChatRowStatus;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// What ffprobe reads in a media file.
struct Probe {
    // A value ffprobe leaves out reads as an empty string here, and as 0 in the numbers below.
    QString codec;
    QString profile;
    QString container;
    int channels = 0;
    int sampleRate = 0;
    double seconds = 0;
};

// Gives nullopt when ffprobe fails, and has then already recorded a test failure with its error
// output.
std::optional<Probe> probe(const QString& path) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,profile,channels,sample_rate:format=format_name,duration"),
                   QStringLiteral("-of"), QStringLiteral("json"), path});
    // Also false when the program could not be started at all. The message gives the file's size,
    // which tells an empty recording from a damaged one.
    if (!ffprobe.waitForFinished(15000) || ffprobe.exitCode() != 0) {
        ADD_FAILURE() << "ffprobe: " << ffprobe.readAllStandardError().constData() << " (" << QFileInfo(path).size()
                      << " bytes)";
        return std::nullopt;
    }
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    const QJsonObject stream = root.value(QStringLiteral("streams")).toArray().first().toObject();
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    // ffprobe writes the channel count as a JSON number, but the sample rate and the duration as
    // strings, hence the detour through toString().
    return Probe{stream.value(QStringLiteral("codec_name")).toString(),
                 stream.value(QStringLiteral("profile")).toString(),
                 format.value(QStringLiteral("format_name")).toString(),
                 stream.value(QStringLiteral("channels")).toInt(),
                 stream.value(QStringLiteral("sample_rate")).toString().toInt(),
                 format.value(QStringLiteral("duration")).toString().toDouble()};
}

// A tone file of `seconds` made by ffmpeg, AAC in MPEG-4 as notes are.
QString makeToneFile(const QTemporaryDir& dir, const QString& name, double seconds) {
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    // The sine source needs no input file, -y overwrites an existing file instead of asking, and
    // the .m4a ending selects the container.
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                                            QStringLiteral("-c:a"), QStringLiteral("aac"), path});
    // Only an EXPECT, so the path is returned even when no file was made, and a test using it
    // fails again later.
    EXPECT_TRUE(ffmpeg.waitForFinished(15000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().data();
    return path;
}

// Records until the recorder shows at least `length`.
void recordFor(VoiceRecorder& recorder, std::chrono::milliseconds length) {
    // A failed ASSERT leaves this helper but not the test that called it. The caller goes on with
    // a recorder that may not be recording.
    ASSERT_TRUE(await(recorder.start()));
    ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= length; }, length + 10s));
}

}  // namespace

// The meter places each sample between a floor and a ceiling that it moves as it goes, and divides
// by at least 18 dB. The result therefore depends on the samples before it, and each case is one
// sequence.
TEST(VoiceLevels, FollowTheInputsOwnRange) {
    struct Case {
        const char* name;
        std::vector<double> dbfs;
        // The entry at an index is the level expected for the sample at the same index.
        std::vector<double> levels;
    };
    // For -50 then -32 the floor first rises by 1 % of the 18 dB gap to -49.82. The range is then
    // 17.82 dB, less than 18, so the level is 17.82 / 18 = 0.99. After -50 and -20 the range is
    // 29.7 dB, wide enough for the loud sample to read 1.
    const std::vector<Case> cases = {
        {"the first sample", {-42}, {0}},
        {"a steady input", {-40, -40, -40, -40}, {0, 0, 0, 0}},
        {"quiet then loud", {-50, -32}, {0, 0.99}},
        {"quiet, loud, quiet", {-50, -20, -50}, {0, 1, 0}},
        {"a small step stays inside the 18 dB range", {-30, -21}, {0, (-21 - (-30 + 9 * 0.01)) / 18}},
        {"silence, then speech", {-160, -160, -10}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // A new meter for each case, as the floor and ceiling of one sequence would shift the
        // next.
        VoiceLevelMeter meter;
        for (size_t i = 0; i < c.dbfs.size(); ++i)
            EXPECT_NEAR(meter.normalise(c.dbfs[i]), c.levels[i], 1e-9) << c.name << ", sample " << i;
    }

    VoiceLevelMeter meter;
    meter.normalise(-50);
    meter.normalise(-32);
    EXPECT_NEAR(*meter.floor(), -49.82, 1e-9) << "the floor rises by 1 % of the gap";
    EXPECT_DOUBLE_EQ(*meter.ceiling(), -32);
    // -40 lies 8 dB under the ceiling, which therefore sinks by 0.08 to -32.08.
    meter.normalise(-40);
    EXPECT_NEAR(*meter.ceiling(), -32 - 8 * 0.01, 1e-9) << "the ceiling falls by 1 % of the gap";
    // After a reset the next sample is floor and ceiling at once, so even a loud -3 reads 0.
    meter.reset();
    EXPECT_FALSE(meter.floor());
    EXPECT_EQ(meter.normalise(-3), 0) << "a new recording starts from its first sample";
}

// The value is 20 * log10(peak), held between -160 and 0. A peak of 0.01 gives -40, while 1e-12
// would give -240 and is raised to -160, and 2.0 would give about 6 and is lowered to 0. Zero has
// no logarithm and reads -160 too.
TEST(VoiceLevels, PeaksInDecibelsOfFullScale) {
    const std::vector<std::pair<double, double>> cases = {
        {1.0, 0.0}, {0.5, 20 * std::log10(0.5)}, {0.01, -40.0}, {0.0, -160.0}, {1e-12, -160.0}, {2.0, 0.0}};
    for (const auto& [peak, dbfs] : cases) EXPECT_NEAR(conversation::dbfsOfPeak(peak), dbfs, 1e-9) << peak;
}

class VoiceRecording_ : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test tries to record without a sound server.
    void SetUp() override { ASSERT_TRUE(soundServerRuns()) << SoundServerEnvironment::server().error().toStdString(); }
    // The server is shared with later tests. Unmuting here also covers a test that stopped at a
    // failed ASSERT while the microphone was muted.
    void TearDown() override { SoundServerEnvironment::server().setMicrophoneMuted(false); }
};

TEST_F(VoiceRecording_, ARecordingIsAacInMpeg4WithLiveLevels) {
    VoiceRecorder recorder;
    // Gathers the levels as they are published, so the range check below covers the tone, the
    // silence and the tone's return.
    QList<double> levels;
    auto subscription = recorder.level.listen([&](double level) { levels << level; });
    ASSERT_TRUE(await(recorder.start()));
    EXPECT_TRUE(recorder.isRecording.value());
    // A second start reports success and leaves the running recording alone.
    EXPECT_TRUE(await(recorder.start())) << "already recording";
    ASSERT_TRUE(recorder.path);
    const QFileInfo file(*recorder.path);
    EXPECT_EQ(file.absolutePath(),
              QFileInfo(file_compression_plus::FileCompressor::outputDirectory()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^voice_\\d{13}\\.m4a$")).match(file.fileName()).hasMatch())
        << file.fileName().toStdString();

    // The steady tone reads 0; silence drops the floor, so the tone's return
    // reads at the top.
    ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= 600ms; }, 10s));
    // The microphone is muted for about 600 ms of recording. The silence pulls the meter's floor
    // far down, and without it the steady tone would keep reading 0 and never pass 0.9.
    ASSERT_TRUE(SoundServerEnvironment::server().setMicrophoneMuted(true));
    ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= 1200ms; }, 10s));
    ASSERT_TRUE(SoundServerEnvironment::server().setMicrophoneMuted(false));
    EXPECT_TRUE(processEventsUntil([&] { return recorder.level.value() > 0.9; }, 5s))
        << "the tone after silence reads near the top";
    for (double level : levels) {
        EXPECT_GE(level, 0.0);
        EXPECT_LE(level, 1.0);
    }
    ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= 2000ms; }, 10s));

    // Read right before stop(), so the length returned can be held against the last one the user
    // saw.
    const std::chrono::milliseconds shown = recorder.elapsed.value();
    const std::optional<VoiceRecording> recording = await(recorder.stop());
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->path, *recorder.path);
    EXPECT_EQ(recording->duration, shown) << "the length the bar showed";
    EXPECT_FALSE(recorder.isRecording.value());
    EXPECT_EQ(recorder.level.value(), 0.0);
    EXPECT_EQ(recorder.elapsed.value(), shown) << "the elapsed time keeps its last value";

    const std::optional<Probe> found = probe(recording->path);
    ASSERT_TRUE(found) << "ffprobe reads the file";
    EXPECT_EQ(found->codec, "aac");
    EXPECT_EQ(found->profile, "LC");
    EXPECT_TRUE(found->container.contains("mp4")) << found->container.toStdString();
    EXPECT_EQ(found->channels, 2);
    EXPECT_EQ(found->sampleRate, 44100);
    // The length in the file is only bounded, since it need not match the shown one exactly. With
    // 2.0 s shown, anything above 0.5 s and up to 2.3 s passes.
    EXPECT_GT(found->seconds, 0.5);
    EXPECT_LE(found->seconds, double(shown.count()) / 1000 + 0.3);
    EXPECT_FALSE(await(recorder.stop())) << "nothing records any more";
    // A completed recording stays on disk after stop(), and it lies in the compressor's output
    // directory, not in a temporary one that cleans up after itself.
    QFile::remove(recording->path);
}

// Covers the two ways a recording ends without a result: stop() before the shortest length, and
// cancel() at a length that stop() would have kept.
TEST_F(VoiceRecording_, AShortOrCancelledRecordingIsDeleted) {
    struct Case {
        const char* name;
        std::chrono::milliseconds length;
        bool cancel;
    };
    for (const Case& c : {Case{"shorter than 500 ms", 200ms, false}, Case{"cancelled", 700ms, true}}) {
        VoiceRecorder recorder;
        recordFor(recorder, c.length);
        ASSERT_TRUE(recorder.path);
        // Copied while the recording runs, so the check at the end does not depend on what the
        // recorder does with its own path.
        const QString path = *recorder.path;
        if (c.cancel) {
            await(recorder.cancel());
        } else {
            // On a slow machine the recording may run past the limit before it is stopped. stop()
            // would then rightly return it, so the test ends here with the true cause.
            ASSERT_LT(recorder.elapsed.value(), VoiceRecorder::kShortest) << c.name;
            EXPECT_FALSE(await(recorder.stop())) << c.name;
        }
        EXPECT_FALSE(recorder.isRecording.value()) << c.name;
        EXPECT_FALSE(QFile::exists(path)) << c.name;
    }

    // A refused microphone changes nothing.
    VoiceRecorder refused({.permission = [] { return false; }});
    // The permission is asked for at start, and a refusal comes before a path is chosen, so there
    // is no file to delete.
    EXPECT_FALSE(await(refused.start()));
    EXPECT_FALSE(refused.isRecording.value());
    EXPECT_FALSE(refused.path);
    // The refusal was that recorder's own: another one records.
    VoiceRecorder other;
    EXPECT_TRUE(await(other.start()));
    await(other.cancel());
    EXPECT_FALSE(other.isRecording.value());
}

// Ends a running recording twice, first through dispose() and then through the destructor, and
// expects no file to be left either time.
TEST_F(VoiceRecording_, ClosingWhileRecordingDeletesTheFile) {
    QString path;
    {
        // The block ends while the second recording is still running, which leaves the deletion to
        // the destructor.
        VoiceRecorder recorder;
        recordFor(recorder, 700ms);
        path = *recorder.path;
        await(recorder.dispose());
        EXPECT_FALSE(recorder.isRecording.value());
        EXPECT_FALSE(QFile::exists(path)) << "disposed";
        EXPECT_TRUE(await(recorder.start())) << "a disposed recorder makes a new platform recorder";
        // Replaces the first path, so the check after the block looks for the second recording's
        // file.
        path = *recorder.path;
        ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= 300ms; }, 10s));
    }
    // No events are processed after the block, so the destructor has to delete the file itself and
    // cannot leave it to a later callback.
    EXPECT_FALSE(QFile::exists(path)) << "destroyed while recording";
}

// A platform recorder whose file grows with the wall clock from its start,
// or, like one whose audio source never began to stream, stays empty.
class ScriptedCapture : public conversation::VoiceCapture {
public:
    explicit ScriptedCapture(bool begins) : m_begins(begins) {}
    bool hasInput() override { return true; }
    // Uses neither the path nor the level callback. What recorded() returns is the only sign of
    // progress it gives.
    QString start(const QString&, std::function<void(double)>) override {
        m_clock.start();
        return QString();
    }
    // Zero before the start, zero after stop() and always zero for one that never begins. A length
    // has to be read before stopping.
    std::chrono::milliseconds recorded() override {
        return m_begins && m_clock.isValid() ? std::chrono::milliseconds(m_clock.elapsed()) : 0ms;
    }
    // Calls back from inside stop(), so whoever calls it gets the answer before stop() has
    // returned.
    void stop(std::function<void(const QString&)> done) override {
        m_clock.invalidate();
        done(QString());
    }

private:
    bool m_begins;
    QElapsedTimer m_clock;
};

// Swaps in platform recorders that may never begin, and counts how many the voice recorder goes
// through before one records. The replacement happens after start() or within it, unseen by the
// caller except for the log line.
TEST(VoiceRecorderStart, ARecorderThatRecordsNothingIsReplacedAndTheBarShowsOnlyWhatWasRecorded) {
    struct Case {
        const char* name;
        std::vector<bool> begins;  // of each platform recorder made, in turn
        // How many platform recorders must have been asked for once 700 ms are shown.
        int made;
    };
    for (const Case& c : {Case{"begins at once", {true}, 1}, Case{"the first never begins", {false, true}, 2},
                          Case{"two never begin", {false, false, true}, 3}}) {
        int made = 0;
        testing_support::LogCapture log;
        VoiceRecorder recorder({.makeCapture = [&]() -> std::unique_ptr<conversation::VoiceCapture> {
            // Takes the entries in turn and repeats the last one beyond the end. For {false, true}
            // the first recorder stays empty, the second begins, and a third would begin too, but
            // would then break the count checked below.
            const bool begins = c.begins[std::min<size_t>(made, c.begins.size() - 1)];
            ++made;
            return std::make_unique<ScriptedCapture>(begins);
        }});
        QList<std::chrono::milliseconds> shown;
        auto subscription = recorder.elapsed.listen([&](std::chrono::milliseconds value) { shown << value; });
        ASSERT_TRUE(await(recorder.start())) << c.name;
        ASSERT_TRUE(processEventsUntil([&] { return recorder.elapsed.value() >= 700ms; }, 10s)) << c.name;
        EXPECT_EQ(made, c.made) << c.name;
        // One line for each replacement, so three recorders made mean two lines.
        EXPECT_EQ(log.lines().count(QStringLiteral("VoiceRecorder: the recorder had not begun; starting a new one")),
                  c.made - 1)
            << c.name;
        // Until one records, the bar stays at zero; from then it counts the
        // recording from its beginning.
        EXPECT_LT(shown.first(), 200ms) << c.name;
        // The bar may stand still but not go back, so a replacement must not undo time already
        // shown.
        for (qsizetype i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << c.name;

        const std::chrono::milliseconds last = recorder.elapsed.value();
        const std::optional<VoiceRecording> recording = await(recorder.stop());
        ASSERT_TRUE(recording) << c.name;
        // The scripted recorder reports zero once stopped, so this length can only come from
        // before the stop.
        EXPECT_EQ(recording->duration, last) << c.name;
    }
}

// Makes two notes for each test in a directory that is removed with the fixture: one long enough
// to be paused and resumed, and one short enough to be played to its end.
class VoicePlayback_ : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(soundServerRuns()) << SoundServerEnvironment::server().error().toStdString();
        ASSERT_TRUE(dir.isValid());
        longNote = makeToneFile(dir, QStringLiteral("long.m4a"), 4.0);
        shortNote = makeToneFile(dir, QStringLiteral("short.m4a"), 0.6);
    }

    QTemporaryDir dir;
    QString longNote;
    QString shortNote;
};

// Two controllers for the same conversation stand for two open chats. Their players know of each
// other only through the static VoicePlayer::playing, which names the one that plays.
TEST_F(VoicePlayback_, StartingANoteInOneChatPausesTheOthers) {
    ThreadFixture f;
    VoicePlayer& first = f.open().voice.player;
    // A tag of its own makes this a second controller beside the one f.open() returned, with a
    // player of its own.
    VoicePlayer& second =
        shared::Controllers::put(std::make_unique<conversation::MessagesController>(), QStringLiteral("c1:2"))
            ->voice.player;
    await(first.toggle(QStringLiteral("m1:a1"), longNote));
    ASSERT_TRUE(processEventsUntil([&] { return first.isPlaying.value() && first.position.value() > 0ms; }, 10s));
    EXPECT_EQ(VoicePlayer::playing, &first);
    EXPECT_TRUE(first.isCurrent(QStringLiteral("m1:a1")));
    // AAC is stored in whole frames, so the file is not exactly 4000 ms long, and 150 ms either
    // way are allowed.
    EXPECT_NEAR(double(first.durations.value().value(QStringLiteral("m1:a1")).count()), 4000.0, 150.0)
        << "loading tells the note's length";

    await(second.toggle(QStringLiteral("m2:a2"), longNote));
    // Waits for both changes, since the first player's pause and the second's start may arrive in
    // either order.
    ASSERT_TRUE(processEventsUntil([&] { return second.isPlaying.value() && !first.isPlaying.value(); }, 10s));
    EXPECT_EQ(VoicePlayer::playing, &second);
    EXPECT_TRUE(first.isCurrent(QStringLiteral("m1:a1"))) << "paused, still loaded";

    // The same note again pauses it; once more plays on from where it was.
    await(second.toggle(QStringLiteral("m2:a2"), longNote));
    ASSERT_TRUE(processEventsUntil([&] { return !second.isPlaying.value(); }, 5s));
    // Read once playback has stopped, when the position no longer moves, so that it can be
    // compared after resuming.
    const auto pausedAt = second.position.value();
    await(second.toggle(QStringLiteral("m2:a2"), longNote));
    ASSERT_TRUE(processEventsUntil([&] { return second.isPlaying.value(); }, 5s));
    EXPECT_GE(second.position.value(), pausedAt);

    // The shared pointer has to be cleared with the player, or the next note started elsewhere
    // would try to pause one that is gone.
    second.dispose();
    EXPECT_EQ(VoicePlayer::playing, nullptr) << "a disposed player is no longer the playing one";
    await(second.toggle(QStringLiteral("m2:a2"), longNote));
    EXPECT_FALSE(second.isPlaying.value()) << "a disposed player plays nothing";
}

TEST_F(VoicePlayback_, SeekingLoadsWithoutPlayingAndACompletedNoteResets) {
    VoicePlayer player;
    // Puts the note's length in beforehand, as a row that knows it would. Seeking to 0.5 then
    // means 0.5 * 4000 = 2000 ms, and the checks allow 100 ms either way.
    player.durations.update([](auto& known) { known.insert(QStringLiteral("m1:a1"), 4000ms); });
    await(player.seek(QStringLiteral("m1:a1"), longNote, 0.5));
    EXPECT_TRUE(player.isCurrent(QStringLiteral("m1:a1")));
    ASSERT_TRUE(processEventsUntil([&] { return player.position.value() >= 1900ms; }, 5s));
    EXPECT_LE(player.position.value(), 2100ms);
    EXPECT_FALSE(player.isPlaying.value()) << "seeking does not start playback";

    // A short note played to its end leaves no note loaded.
    await(player.toggle(QStringLiteral("m2:a2"), shortNote));
    EXPECT_TRUE(player.isCurrent(QStringLiteral("m2:a2")));
    ASSERT_TRUE(processEventsUntil([&] { return player.isPlaying.value(); }, 5s));
    // currentId is emptied at the end of the note, which sets completion apart from a pause, where
    // the note stays loaded.
    ASSERT_TRUE(processEventsUntil([&] { return !player.currentId.value(); }, 10s));
    EXPECT_FALSE(player.isPlaying.value());
    // Back at zero, so the next note does not begin with the position of the last one.
    EXPECT_EQ(player.position.value(), 0ms);
}

// Takes a local path, an address with no server behind it and an address the server refuses. In
// each case the player must end with nothing loaded, and the log must name the source only up to
// its query.
TEST_F(VoicePlayback_, ANoteThatCannotLoadIsLoggedWithoutItsQuery) {
    testing_support::FakeHttpServer http;
    http.on("GET", "/files/v.m4a", FakeReply::json(403, {{"detail", "the signature expired"}}));
    struct Case {
        const char* name;
        QString source;
        // The source as it must appear in the log: the address is cut before the "?", and a local
        // path stays whole.
        QString logged;
    };
    const QList<Case> cases = {
        {"a missing file", dir.filePath(QStringLiteral("gone.m4a")), dir.filePath(QStringLiteral("gone.m4a"))},
        {"an address nobody serves",
         QStringLiteral("http://127.0.0.1:%1/files/v.m4a?expires=9&signature=secret").arg(testing_support::kClosedPort),
         QStringLiteral("http://127.0.0.1:%1/files/v.m4a").arg(testing_support::kClosedPort)},
        {"an expired address", http.baseUrl() + QStringLiteral("files/v.m4a?expires=9&signature=secret"),
         http.baseUrl() + QStringLiteral("files/v.m4a")},
    };
    for (const Case& c : cases) {
        VoicePlayer player;
        testing_support::LogCapture log;
        await(player.toggle(QStringLiteral("m1:a1"), c.source));
        EXPECT_FALSE(player.currentId.value()) << c.name;
        EXPECT_FALSE(player.isPlaying.value()) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("VoicePlayer: cannot load \"") + c.logged + QStringLiteral("\": ")))
            << c.name << ": " << log.all().toStdString();
        // Searches everything that was logged, not just the player's own line, for the signature
        // value in the two addresses.
        EXPECT_FALSE(log.contains(QStringLiteral("secret"))) << c.name;
        // Seeking loads the note too, so it meets the same failure and must leave no current note
        // behind either.
        await(player.seek(QStringLiteral("m1:a1"), c.source, 0.5));
        EXPECT_FALSE(player.currentId.value()) << c.name << ": seeking stops";
    }
}

namespace {

// "c1" with a chat service that takes uploads and stores what is posted as
// "s<n>" with one voice attachment per posted id, one more file when
// `extraAttachment` is set, or refuses the post when `refusePost` is set.
struct VoiceThread : ThreadFixture {
    VoiceThread() {
        // Ids follow the number of announcements, so the first upload is "att-1". The count runs
        // on over the whole test and includes uploads whose post is refused later.
        http.on("POST", "/chat/api/attachments/", [this](const testing_support::RecordedRequest& r) {
            announced << r.json();
            const std::string id = "att-" + std::to_string(announced.size());
            // Points back at this same server, so the file itself arrives at the fallback below.
            const QString url = http.baseUrl() + QStringLiteral("chat/uploads/") + QString::fromStdString(id);
            return FakeReply::json(201, Json{{"attachment_id", id},
                                             {"upload_url", url.toStdString()},
                                             {"object_key", "k/" + id},
                                             {"expires_in", 900}});
        });
        // The upload and confirm paths contain the attachment id and cannot be registered in
        // advance, so they are matched by their beginning or end. Anything else gets a 404.
        http.setFallback([](const testing_support::RecordedRequest& r) {
            if (r.method == "PUT" && r.path.startsWith("/chat/uploads/")) return FakeReply::empty(200);
            if (r.method == "POST" && r.path.endsWith("/confirm/")) return FakeReply::empty(204);
            return FakeReply::json(404, {{"detail", "no route"}});
        });
        http.on("POST", "/chat/api/conversations/c1/messages/", [this](const testing_support::RecordedRequest& r) {
            const Json body = r.json();
            posted << body;
            // Both answers wait 300 ms, which leaves a test time to look at the sending row before
            // it is replaced or marked as failed.
            if (refusePost) return FakeReply::json(500, {{"detail", "down"}}).after(300ms);
            Json attachments = Json::array();
            for (const Json& id : body.value("attachment_ids", Json::array()))
                attachments.push_back({{"id", id},
                                       {"filename", "voice.m4a"},
                                       {"content_type", "audio/mp4"},
                                       {"size", 100},
                                       {"kind", "voice"},
                                       {"duration_ms", 1234},
                                       {"url", "https://files.example/" + id.get<std::string>()}});
            // This one has no kind and no length, so it stands for an ordinary file beside the
            // voice note.
            if (extraAttachment)
                attachments.push_back({{"id", "att-extra"},
                                       {"filename", "notes.pdf"},
                                       {"content_type", "application/pdf"},
                                       {"size", 5},
                                       {"url", "https://files.example/att-extra"}});
            // Numbered by the posts received, refused ones included, because each was added to
            // `posted` above. The first is "s1" with seq 61.
            Json stored = wireMessage(
                QStringLiteral("s%1").arg(posted.size()), 60 + posted.size(), "me", "",
                {{"kind", "file"}, {"client_msg_id", body.at("client_msg_id")}, {"attachments", attachments}});
            return FakeReply::json(201, stored).after(300ms);
        });
    }

    // The row of the client id once it shows "sending".
    std::optional<ChatRow> sendingRow() const {
        // Rows that are part of a message carry a colon in their id. A voice note being sent is a
        // single row under the bare client id, so it is the one found.
        for (const ChatRow& row : controller->rowStore.rows())
            if (row.status == ChatRowStatus::sending && !row.id.contains(u':')) return row;
        return std::nullopt;
    }

    QList<Json> announced;
    QList<Json> posted;
    // This switch and the next are read when a post arrives, so a test can change them between two
    // sends.
    bool refusePost = false;
    bool extraAttachment = false;
};

}  // namespace

// Sends three notes in a row in one open chat, then a note too short to send, and finally closes
// the page. The cases build on each other, so counts are taken before each send and compared
// afterwards.
TEST(VoiceNotesInAThread, ARecordingIsSentAsOneVoiceAttachment) {
    ASSERT_TRUE(soundServerRuns());
    VoiceThread f;
    auto& c = f.open();
    struct Case {
        const char* name;
        bool extraAttachment;
        bool refusePost;
        bool reply;
    };
    const QList<Case> cases = {
        {"one stored row, a reply", false, false, true},
        {"the stored message yields two rows", true, false, false},
        {"the post is refused", false, true, false},
    };
    // Gathers the file of every note, the refused one too, for the check at the end that closing
    // the page removes them.
    QStringList sentFiles;
    for (const Case& k : cases) {
        f.extraAttachment = k.extraAttachment;
        f.refusePost = k.refusePost;
        if (k.reply) c.startReply(*c.rowStore.row(QStringLiteral("m60")));
        const qsizetype rowsBefore = c.rowStore.rows().size();
        // Posts pile up over the cases, so each case compares with the count before it.
        const qsizetype posts = f.posted.size();
        recordFor(c.voice.recorder, 700ms);
        const QString path = *c.voice.recorder.path;
        sentFiles << path;

        // Kept as a task and not awaited yet, as the sending row exists only until the answer
        // arrives.
        QCoro::Task<> sending = c.stopAndSendRecording();
        ASSERT_TRUE(processEventsUntil([&] { return f.sendingRow().has_value(); }, 10s)) << k.name;
        const ChatRow optimistic = *f.sendingRow();
        // Lengths are kept by row id, so the note shows its length while it is still being sent.
        const auto duration = c.voice.player.durations.value().value(optimistic.id);
        EXPECT_GE(duration, 700ms) << k.name;
        EXPECT_EQ(optimistic.kind, shared::ChatRowKind::file) << k.name;
        EXPECT_EQ(optimistic.source, path) << k.name;
        EXPECT_EQ(optimistic.name, QFileInfo(path).fileName()) << k.name;
        EXPECT_EQ(optimistic.size, QFileInfo(path).size()) << k.name;
        EXPECT_EQ(optimistic.mimeType, "audio/mp4") << k.name;
        EXPECT_EQ(optimistic.authorId, "me") << k.name;
        EXPECT_EQ(optimistic.metadata && optimistic.metadata->contains(QStringLiteral("replyTo")), k.reply) << k.name;
        EXPECT_FALSE(c.replyTarget.value()) << k.name << ": the reply target is taken";
        EXPECT_FALSE(c.isSending.value()) << k.name << ": voice notes leave isSending alone";
        await(std::move(sending));

        ASSERT_EQ(f.posted.size(), posts + 1) << k.name;
        const Json& announce = f.announced.last();
        EXPECT_EQ(announce.value("kind", ""), "voice") << k.name;
        EXPECT_EQ(announce.value("duration_ms", 0), duration.count()) << k.name;
        EXPECT_EQ(announce.value("content_type", ""), "audio/mp4") << k.name;
        const Json& post = f.posted.last();
        // The client id is the row's own id, with no suffix to cut off.
        EXPECT_EQ(post.value("client_msg_id", ""), optimistic.id.toStdString()) << k.name;
        EXPECT_EQ(post.value("attachment_ids", Json::array()),
                  Json::array({"att-" + std::to_string(f.announced.size())}))
            << k.name;
        EXPECT_EQ(post.contains("reply_to_seq"), k.reply) << k.name;

        // Nothing was stored, so the checks that follow do not apply. The row and its message
        // remain under the client id for the user to see.
        if (k.refusePost) {
            const std::optional<ChatRow> failed = c.rowStore.row(optimistic.id);
            ASSERT_TRUE(failed) << k.name;
            EXPECT_EQ(failed->status, ChatRowStatus::error) << k.name;
            EXPECT_TRUE(failed->failedAt) << k.name;
            EXPECT_TRUE(c._entityFor(optimistic.id)) << k.name << ": the message stays";
            continue;
        }
        const QString storedId = QStringLiteral("s%1").arg(f.posted.size());
        EXPECT_FALSE(c.rowStore.row(optimistic.id)) << k.name;
        EXPECT_FALSE(c._entityFor(optimistic.id)) << k.name;
        EXPECT_TRUE(c._entityFor(storedId)) << k.name;
        // Built from both counters: the first case gives "s1:att-1".
        const QString voiceRowId = storedId + QStringLiteral(":att-%1").arg(f.announced.size());
        const std::optional<ChatRow> voice = c.rowStore.row(voiceRowId);
        ASSERT_TRUE(voice) << k.name;
        // The service sent an address of its own for the attachment, so the local path has to be
        // put in after the stored rows are built.
        EXPECT_EQ(voice->source, path) << k.name << ": the local recording plays";
        // The length is now known under the stored row's id. Left only under the client id, it
        // would be lost to the row that took over.
        EXPECT_EQ(c.voice.player.durations.value().value(voiceRowId), duration) << k.name;
        // The count was taken before the sending row was added. That row is replaced, not kept, so
        // one stored row makes one more, and an extra attachment makes two.
        EXPECT_EQ(c.rowStore.rows().size(), rowsBefore + (k.extraAttachment ? 2 : 1)) << k.name;
        if (k.extraAttachment) {
            EXPECT_EQ(c.rowStore.rows().last().id, storedId + QStringLiteral(":att-extra")) << k.name;
            EXPECT_EQ(c.rowStore.rows().last().source, path) << k.name << ": every new file row";
        }
    }

    // A note under 500 ms is deleted and not sent.
    const qsizetype rows = c.rowStore.rows().size();
    recordFor(c.voice.recorder, 200ms);
    const QString shortPath = *c.voice.recorder.path;
    await(c.stopAndSendRecording());
    EXPECT_FALSE(QFile::exists(shortPath));
    // One upload for each case, including the refused post. The short note was dropped before it
    // was announced.
    EXPECT_EQ(f.announced.size(), cases.size());
    EXPECT_EQ(c.rowStore.rows().size(), rows);

    // The sent recordings stay while the page lives, and go when it closes.
    for (const QString& file : sentFiles) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // Leaves a recording running on purpose, so that closing the page has to deal with that one as
    // well.
    recordFor(c.voice.recorder, 300ms);
    const QString unsent = *c.voice.recorder.path;
    // Takes the controller out of the registry, which ends the page along with its recorder and
    // player. The reference `c` must not be used after this.
    shared::Controllers::remove<conversation::MessagesController>(QStringLiteral("c1:1"));
    // The fixture still points at the controller just removed, so the pointer is cleared before
    // anything can follow it.
    f.controller = nullptr;
    for (const QString& file : sentFiles) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    // The sent files must be gone at once, while the one still being recorded may take until its
    // recorder has stopped.
    EXPECT_TRUE(processEventsUntil([&] { return !QFile::exists(unsent); }, 10s)) << "the recording under way";
}

// The sample user sends a voice note to a conversation of the stand-in
// chat service, as a person does through the program.
TEST(VoiceNotesInAThread, AVoiceNoteLandsOnTheStandInAsAnAttachmentRow) {
    ASSERT_TRUE(soundServerRuns());
    ListFixture f;
    // Done before the controller is made, so that it finds what it needs registered.
    conversation::configureDependencies(f.locator);
    const QString group = f.idOf(QStringLiteral("Launch crew"));
    auto* c = shared::Controllers::put(std::make_unique<conversation::MessagesController>(), QStringLiteral("voice"));
    c->initMessages(group);
    // The note can only be sent to a conversation that has loaded, so both the end of loading and
    // the conversation itself are waited for.
    ASSERT_TRUE(processEventsUntil([&] { return !c->isLoading.value() && c->conversation.value(); }, 10s));

    recordFor(c->voice.recorder, 900ms);
    const QString path = *c->voice.recorder.path;
    await(c->stopAndSendRecording());
    const auto recorded = c->voice.player.durations.value();

    QList<ChatRow> voiceRows;
    // The stored row keeps the local recording as its source, so the path finds it without knowing
    // the id the service gave.
    for (const ChatRow& row : c->rowStore.rows())
        if (row.source == path) voiceRows << row;
    ASSERT_EQ(voiceRows.size(), 1);
    const ChatRow& row = voiceRows.first();
    // Neither failed nor still on its way. Which of the remaining states it has reached is left
    // open.
    EXPECT_NE(row.status, ChatRowStatus::error);
    EXPECT_NE(row.status, ChatRowStatus::sending);
    EXPECT_EQ(row.kind, shared::ChatRowKind::file);
    EXPECT_EQ(row.mimeType, "audio/mp4");
    const std::optional<conversation_domain::MessageEntity> stored = c->_entityFor(row.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->conversationId, group);
    EXPECT_TRUE(stored->text.isEmpty());
    ASSERT_EQ(stored->attachments.size(), 1);
    const auto& attachment = stored->attachments.first();
    EXPECT_EQ(row.id, stored->id + u':' + attachment.id);
    EXPECT_EQ(attachment.kind, QStringLiteral("voice"));
    ASSERT_TRUE(attachment.duration);
    // The length went to the service with the upload and came back with the message. It must equal
    // the one the player holds under the stored row's id.
    EXPECT_EQ(*attachment.duration, recorded.value(row.id));
    EXPECT_GE(*attachment.duration, 900ms);
    // Read while the controller is still there, since closing the page deletes the recordings it
    // sent.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.services.chat().uploads().bytes(attachment.id), file.readAll()) << "the recording went up whole";
    shared::Controllers::remove<conversation::MessagesController>(QStringLiteral("voice"));
}

namespace {

// Linux lists the libraries loaded into a process in this file. The answer is also false when the
// file cannot be opened, so only a true is firm proof.
bool multimediaIsMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Set by the parent test and looked for by the child, so both go by this one name.
constexpr const char* kFreshProcess = "VOICE_NOTES_FRESH_PROCESS";

}  // namespace

// Run in a process of its own by the test below, where nothing has used the
// platform's media layer yet.
TEST(VoiceNotesModuleInAFreshProcess, LoadsMultimediaOnTheFirstNote) {
    // In an ordinary run earlier tests may have loaded the library already, and it would still be
    // mapped. The check means something only in a new process.
    if (qEnvironmentVariableIsEmpty(kFreshProcess)) GTEST_SKIP() << "run by VoiceNotesModule in a process of its own";
    QTemporaryDir dir;
    // ffmpeg runs as a program of its own, so making the note loads no media library into this
    // process.
    const QString note = makeToneFile(dir, QStringLiteral("note.m4a"), 0.5);
    ThreadFixture f;
    auto& c = f.open();
    EXPECT_FALSE(multimediaIsMapped()) << "an open chat page has no media layer";
    // Seeking loads the note without starting playback, which is enough to bring in the media
    // layer.
    await(c.voice.player.seek(QStringLiteral("m1:a1"), note, 0.0));
    EXPECT_TRUE(c.voice.player.isCurrent(QStringLiteral("m1:a1")));
    EXPECT_TRUE(multimediaIsMapped()) << "the first note brings it";
}

// Starts this same test program again, limited to the test above, and reads its outcome. The
// filter does not match this test, so the child starts no further process.
TEST(VoiceNotesModule, NothingOfMultimediaIsMappedBeforeTheFirstNote) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFreshProcess), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Both output channels arrive as one text, so a failure message shows all that the child
    // wrote.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=VoiceNotesModuleInAFreshProcess.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the test was skipped or the filter matched nothing, so the
    // summary line has to show that one test really passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
