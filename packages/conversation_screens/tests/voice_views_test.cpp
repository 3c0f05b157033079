/*
 * Checks the voice note views from their pure helpers up to real clicks and drags. Time labels,
 * bar heights and the shown state are computed from plain values and compared directly. The list
 * test replaces playback with callbacks that record taps, while the drag test lets a real
 * VoicePlayer load a tone made by ffmpeg and polls its position. The recording test feeds times
 * and levels to the recording widgets by hand, with no microphone involved.
 */
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "card_view_fixture.h"
#include "conversation/voice/voice_player.h"
#include "conversation_screens/widgets/voice_note_views.h"
#include "testing/await.h"

using namespace std::chrono_literals;
using conversation::LiveWaveform;
using conversation::VoiceMessageBubbleWidget;
using conversation::VoicePlaybackState;
using conversation::VoicePlayer;
using conversation::VoicePlayerWidget;
using shared::ChatRow;
using testing_support::processEventsUntil;

namespace {

// Saves only when the environment variable names a directory; otherwise the call has no effect.
void saveVoiceShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget.grab().save(QDir(dir).filePath(name + ".png"));
}

// The id is part of the address, so a callback can check that the id and the source it gets belong
// to the same row: "mine" ends in mine.m4a.
ChatRow voiceRow(const QString& id, const QString& author) {
    ChatRow row = ChatRow::fileRow(id, author, common::DateTime::local(2025, 4, 2, 9, 41),
                                   QStringLiteral("https://files.example.test/") + id + QStringLiteral(".m4a"),
                                   QStringLiteral("voice.m4a"), 12000, QStringLiteral("audio/mp4"));
    row.status = shared::ChatRowStatus::seen;
    return row;
}

}  // namespace

// Minutes run on past an hour, so 75 minutes is 75:00. Parts of a second are dropped, as with 9999
// ms giving 0:09, and negative times show as zero.
TEST(VoiceViews, TimeLabelsAreMinutesAndTwoDigitSeconds) {
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {0ms, "0:00"}, {9s, "0:09"}, {9999ms, "0:09"}, {75s, "1:15"}, {75min, "75:00"}, {-5s, "0:00"}};
    for (const auto& [time, text] : cases) EXPECT_EQ(conversation::voiceTimeLabel(time), QString::fromLatin1(text));
}

// A level is clamped to 0..1 and becomes 0.12 + 0.88 * level, so silence still leaves a visible
// bar. Here 1.7 counts as 1 and gives 1.0, -0.3 counts as 0 and gives 0.12, and 0.5 gives 0.56.
TEST(VoiceViews, LiveWaveformTakesOneClampedSamplePerNewTime) {
    LiveWaveform wave;
    wave.take(100ms, 1.7);
    wave.take(100ms, 0.5);  // the same time: nothing added
    wave.take(200ms, -0.3);
    wave.take(300ms, 0.5);
    ASSERT_EQ(wave.heights().size(), 3);
    EXPECT_DOUBLE_EQ(wave.heights()[0], 1.0);
    EXPECT_DOUBLE_EQ(wave.heights()[1], 0.12);
    EXPECT_DOUBLE_EQ(wave.heights()[2], 0.12 + 0.88 * 0.5);
    // Adds 118 samples to the three already there, 121 in all, which is one more than is kept. The
    // second sample, the silent one, thus becomes the first.
    for (int i = 4; i <= 121; ++i) wave.take(std::chrono::milliseconds(i * 100), 0.25);
    EXPECT_EQ(wave.heights().size(), LiveWaveform::maxSamples);
    // The 121st sample dropped the first (height 1).
    EXPECT_DOUBLE_EQ(wave.heights().first(), 0.12);
}

// Without stored peaks the heights are derived from the note's key alone, so a note looks the same
// each time it is drawn while another note looks different.
TEST(VoiceViews, PlayerBarsAreStablePerNoteOrFollowTheStoredPeaks) {
    const auto a = VoicePlayerWidget::bars(QStringLiteral("m1:a1"), {});
    EXPECT_EQ(a.size(), 28);
    EXPECT_EQ(a, VoicePlayerWidget::bars(QStringLiteral("m1:a1"), {}));
    EXPECT_NE(a, VoicePlayerWidget::bars(QStringLiteral("m2:a7"), {}));
    for (qreal h : a) EXPECT_TRUE(h >= 0.25 && h < 1.0) << h;

    // 56 stored peaks: every second one, over the maximum.
    QList<int> peaks;
    for (int i = 0; i < 56; ++i) peaks << i;
    const auto stored = VoicePlayerWidget::bars(QStringLiteral("m1:a1"), peaks);
    ASSERT_EQ(stored.size(), 28);
    // Bar i takes peak 2 * i of the 56 and divides it by the largest, 55. The last bar takes peak
    // 54 and gets 0.25 + 0.75 * 54 / 55, about 0.99.
    for (int i = 0; i < 28; ++i) EXPECT_DOUBLE_EQ(stored[i], 0.25 + 0.75 * (2 * i) / 55.0);
    // A maximum below 1 counts as 1.
    EXPECT_DOUBLE_EQ(VoicePlayerWidget::bars(QStringLiteral("x"), {0, 0}).first(), 0.25);
}

TEST(VoiceViews, ShownStateFollowsThePlayer) {
    const QString id = QStringLiteral("m1:a1");
    struct Case {
        const char* name;
        VoicePlaybackState state;
        bool playing;
        qreal progress;
        const char* label;
    };
    // Each state holds the current id, whether it plays, the position and the known lengths. The
    // label is the position once this note has moved past zero, otherwise its length, or 0:00 if
    // that is unknown. Progress is position over length, 30 s of 60 s giving 0.5, and it stops at
    // 1 for 90 s of 60 s, although the label still says 1:30.
    const Case cases[] = {
        {"idle, length unknown", {}, false, 0, "0:00"},
        {"idle, length known", {std::nullopt, false, 0ms, {{id, 75s}}}, false, 0, "1:15"},
        {"another note plays", {QStringLiteral("m9:a9"), true, 30s, {{id, 75s}}}, false, 0, "1:15"},
        {"playing", {id, true, 30s, {{id, 60s}}}, true, 0.5, "0:30"},
        {"loaded at zero", {id, false, 0ms, {{id, 60s}}}, false, 0, "1:00"},
        {"past the length", {id, true, 90s, {{id, 60s}}}, true, 1, "1:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = VoicePlayerWidget::shown(id, c.state);
        EXPECT_EQ(shown.playing, c.playing);
        EXPECT_DOUBLE_EQ(shown.progress, c.progress);
        EXPECT_EQ(shown.label, QString::fromLatin1(c.label));
    }
}

TEST(VoiceViews, BubbleInTheListPlaysAndSeeksByTaps) {
    std::vector<QString> toggles;
    std::vector<double> seeks;
    conversation::VoiceNoteControls controls;
    controls.toggle = [&](const QString& id, const QString& source) {
        toggles.push_back(id);
        EXPECT_TRUE(source.endsWith(id + QStringLiteral(".m4a")));
    };
    controls.seek = [&](const QString&, const QString&, double fraction) { seeks.push_back(fraction); };
    // The other person's note is the current one, at 20 of 80 seconds, and the user's own note is
    // idle. The list refers to this state and to the controls, so both are declared outside the
    // loop and outlive it.
    VoicePlaybackState state{QStringLiteral("theirs"), true, 20s, {{QStringLiteral("theirs"), 80s}}};
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        toggles.clear();
        seeks.clear();
        shared::ChatRowStore store;
        store.setRows({voiceRow(QStringLiteral("mine"), QStringLiteral("me")),
                       voiceRow(QStringLiteral("theirs"), QStringLiteral("ana"))});
        shared::ChatWidget::Options options;
        options.rowStore = &store;
        options.currentUserId = QStringLiteral("me");
        options.isDesktop = desktop;
        options.audioRowBuilder = [&](const ChatRow& row, qreal) -> std::optional<shared::ChatElement> {
            return VoiceMessageBubbleWidget::element(row, row.authorId == QStringLiteral("me"), state, controls);
        };
        shared::ChatWidget list(std::move(options));
        list.resize(desktop ? 1100 : 420, 500);
        list.show();
        list.repaint();
        const auto mine = list.elementRect(QStringLiteral("mine"));
        const auto theirs = list.elementRect(QStringLiteral("theirs"));
        ASSERT_TRUE(mine && theirs);
        EXPECT_GT(mine->center().x(), theirs->center().x()) << "my note on the far side";
        // The button's rectangle is in the bubble's own coordinates, so the element's corner in
        // the list is added to it.
        QTest::mouseClick(&list, Qt::LeftButton, {},
                          (mine->topLeft() + VoiceMessageBubbleWidget::buttonRect().center()).toPoint());
        const QRectF bars = VoiceMessageBubbleWidget::barsRect();
        QTest::mouseClick(
            &list, Qt::LeftButton, {},
            (theirs->topLeft() + QPointF(bars.left() + bars.width() * 0.75, bars.center().y())).toPoint());
        // The exact comparison also shows that the tap on the bars did not toggle the other note.
        EXPECT_EQ(toggles, std::vector<QString>{QStringLiteral("mine")});
        ASSERT_EQ(seeks.size(), 1u);
        // The click is rounded to a whole pixel, so the fraction can be slightly off 0.75.
        EXPECT_NEAR(seeks[0], 0.75, 0.02);
        saveVoiceShot(list, desktop ? QStringLiteral("voice_rows_desktop") : QStringLiteral("voice_rows_phone"));
    }
}

TEST(VoiceViews, DraggingOverTheBarsSeeksClampedToTheNote) {
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("note.m4a"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=4"),
                  QStringLiteral("-c:a"), QStringLiteral("aac"), note});
    ASSERT_TRUE(ffmpeg.waitForFinished(15000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().data();

    VoicePlayer player;
    // The length is entered by hand, so the label reads 0:04 before anything has been loaded.
    player.durations.update([](auto& known) { known.insert(QStringLiteral("n1"), 4000ms); });
    VoicePlayerWidget widget(QStringLiteral("n1"), note, {}, &player, 160);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(widget.current().label, QStringLiteral("0:04"));
    const QRectF bars = VoicePlayerWidget::barsRect(widget.width());
    const int y = int(bars.center().y());
    // Pressing alone loads the note and seeks, with no release needed. The middle of a four-second
    // note is 2 s, checked as 1.9 to 2.1.
    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(int(bars.center().x()), y));
    ASSERT_TRUE(processEventsUntil([&] { return player.isCurrent(QStringLiteral("n1")); }, 10s));
    ASSERT_TRUE(processEventsUntil([&] { return player.position.value() >= 1900ms; }, 10s));
    EXPECT_LE(player.position.value(), 2100ms);
    // A drag follows the pointer; past the right end it stops at the note's end, past the left end at its start.
    QTest::mouseMove(&widget, QPoint(int(bars.left() + bars.width() * 0.9), y));
    ASSERT_TRUE(processEventsUntil([&] { return player.position.value() >= 3500ms; }, 10s))
        << player.position.value().count();
    QTest::mouseMove(&widget, QPoint(widget.width() - 1, y));
    // Reaching the end may also make the player let go of the note, so an empty current id counts
    // as arrived.
    EXPECT_TRUE(processEventsUntil([&] { return player.position.value() >= 3900ms || !player.currentId.value(); }, 10s))
        << player.position.value().count();
    QTest::mouseMove(&widget, QPoint(1, y));
    ASSERT_TRUE(processEventsUntil([&] { return player.position.value() <= 100ms; }, 10s));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(1, y));
    EXPECT_FALSE(player.isPlaying.value()) << "seeking does not start playback";

    // The play button plays the note; the widget shows it playing.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(processEventsUntil([&] { return widget.current().playing; }, 10s));
    saveVoiceShot(widget, QStringLiteral("voice_player_widget"));
    // The player is declared before the widget, so the widget that points to it is destroyed
    // first.
    player.dispose();
}

TEST(VoiceViews, RecordingViewsShowTimeLevelAndTakeTaps) {
    int discards = 0, sends = 0, mics = 0;
    // The composer owns the three widgets as their parent and deletes them when the test ends. The
    // counters are declared before it because the callbacks refer to them.
    QWidget composer;
    auto* mic = new conversation::MicButtonWidget([&] { ++mics; }, 40, &composer);
    auto* bar = new conversation::RecordingBarWidget([&] { ++discards; }, &composer);
    auto* send = new conversation::RecordingSendButtonWidget([&] { ++sends; }, 40, &composer);
    mic->move(10, 10);
    bar->setGeometry(10, 60, 330, 44);
    send->move(350, 62);
    composer.resize(420, 120);
    composer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&composer));

    // Each call brings a new time and so adds a sample: 80 here and one more at 75 s make the 81
    // expected below.
    for (int i = 1; i <= 80; ++i) bar->setRecording(std::chrono::milliseconds(i * 100), (i % 10) / 10.0);
    bar->setRecording(75s, 0.9);
    EXPECT_EQ(bar->timeText(), QStringLiteral("1:15"));
    EXPECT_EQ(bar->waveform().heights().size(), 81);
    send->setLevel(1.0);
    // The halo grows from the button's 40 to 1.45 times that, 58, at full level. It moves there
    // gradually, so the value is polled, and a level of -2 counts as 0 and brings it back to 40.
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(send->haloDiameter() - 40 * 1.45) < 0.01; }, 2s));
    send->setLevel(-2);
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(send->haloDiameter() - 40) < 0.01; }, 2s));
    // The dot blinks between a quarter and full opacity.
    qreal low = 1, high = 0;
    // The result of the wait is not used, since the two checks after it report the values actually
    // seen. The limits of 0.35 and 0.9 lie inside the real range because polling can miss the
    // extremes.
    processEventsUntil(
        [&] {
            low = qMin(low, bar->dotOpacity());
            high = qMax(high, bar->dotOpacity());
            return low < 0.35 && high > 0.9;
        },
        3s);
    EXPECT_LT(low, 0.35);
    EXPECT_GT(high, 0.9);

    QTest::mouseClick(mic, Qt::LeftButton, {}, mic->rect().center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->discardRect().center().toPoint());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(200, 22));  // the waveform takes no tap
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
    EXPECT_EQ(mics, 1);
    EXPECT_EQ(discards, 1);
    EXPECT_EQ(sends, 1);
    saveVoiceShot(composer, QStringLiteral("voice_recording_phone"));
    composer.resize(1000, 120);
    // The widgets have no layout, so they are placed again by hand for the wide picture.
    bar->setGeometry(10, 60, 900, 44);
    send->move(930, 62);
    saveVoiceShot(composer, QStringLiteral("voice_recording_desktop"));
}
