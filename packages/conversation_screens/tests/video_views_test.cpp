/*
 * Plays real clips in the inline video bubbles and on the full-screen page, driven by the clicks
 * and keys a person would use. Clips has ffmpeg write the test files on first use, and VideoList
 * builds a chat list, its bubbles and a navigator, and installs a recording launcher in place of
 * the real one. Loading, seeking and page changes finish in the event loop, so a test acts, polls
 * with processEventsUntil and then checks. The navigator and the launcher are set globally, so
 * only one VideoList may exist at a time. The first two tests check the time label and the rule
 * for outside addresses without any window.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/detach.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/video/video_controller.h"
#include "conversation_screens/widgets/inline_video_bubble.h"
#include "conversation_screens/widgets/video_player_page.h"
#include "recording_launcher.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_widget.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using namespace std::chrono_literals;
using conversation::InlineVideoBubble;
using conversation::InlineVideoBubbles;
using conversation::VideoController;
using conversation::VideoPlayerPage;
using shared::ChatRow;
using testing_support::processEventsUntil;

namespace {

// Clips made once for the whole suite: a short one to reach the end, a
// longer one to skip in, and a file that is no video.
struct Clips {
    // The directory is deleted with this object. The object is a static, so the paths below stay
    // valid until the program ends.
    QTemporaryDir dir;
    QString shortClip, longClip, broken, thumbnail;

    // The files are made on the first call, so a run of tests that never ask for clips does not
    // need ffmpeg. Later calls return the same object.
    static const Clips& get() {
        static Clips clips;
        return clips;
    }

private:
    Clips() {
        shortClip = make(QStringLiteral("short.mp4"), 2);
        longClip = make(QStringLiteral("long.mp4"), 12);
        broken = dir.filePath(QStringLiteral("broken.mp4"));
        QFile file(broken);
        // The file exists and has a size but holds no container header, so opening it succeeds and
        // playback fails on the content.
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(4096, 'x'));
        thumbnail = dir.filePath(QStringLiteral("thumb.jpg"));
        // Takes a single frame of the test picture, which is enough for a thumbnail.
        run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc2=size=320x180:duration=1"), QStringLiteral("-frames:v"), QStringLiteral("1"),
             thumbnail});
    }

    // Writes a test picture with a sine tone, both cut to the same length. For 12 seconds at 25
    // frames a second that is 300 frames of 320 by 180, an aspect ratio of 1.78, which a test
    // below relies on.
    QString make(const QString& name, int seconds) {
        const QString path = dir.filePath(name);
        const QString length = QString::number(seconds);
        run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc2=size=320x180:rate=25:duration=") + length, QStringLiteral("-f"),
             QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=") + length,
             QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
             QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"), path});
        return path;
    }

    static void run(QStringList arguments) {
        // Each prepend goes in front of the one before, so the command starts with -v error -y.
        // The -y overwrites without asking, as nobody could answer a prompt here, and -v error
        // keeps stderr down to what belongs in the failure text.
        arguments.prepend(QStringLiteral("-y"));
        arguments.prepend(QStringLiteral("error"));
        arguments.prepend(QStringLiteral("-v"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        // A program that cannot be started also makes waitForFinished return false. The failure is
        // recorded without stopping, since this runs inside a constructor, and it lands on
        // whichever test asked for the clips first. Later tests get the same object without a
        // second try.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            ADD_FAILURE() << "ffmpeg failed: " << ffmpeg.readAllStandardError().data();
    }
};

// Does nothing unless the environment variable names a directory, so an ordinary run leaves no
// pictures behind.
void saveShot(QWidget& widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    // Creates missing parent directories too and succeeds when the directory is already there.
    QDir().mkpath(dir);
    widget.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The source may be a local path, a web address or empty. The bubbles have to cope with each of
// these, and the tests pass all three.
ChatRow videoRow(const QString& id, const QString& author, const QString& source, const QString& name = "clip.mp4") {
    ChatRow row = ChatRow::fileRow(id, author, common::DateTime::local(2025, 4, 2, 9, 41), source, name, 120000,
                                   QStringLiteral("video/mp4"));
    row.status = shared::ChatRowStatus::seen;
    return row;
}

// A chat list with video bubbles, shown offscreen, and the navigator the
// video page opens on; clicks land where a person would click.
struct VideoList {
    // The store and the navigator come first because members are destroyed in reverse order: the
    // bubbles and the list hold pointers to the store and must go before it.
    shared::ChatRowStore store;
    shared::Navigator navigator;
    std::unique_ptr<InlineVideoBubbles> bubbles;
    std::unique_ptr<shared::ChatWidget> list;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();

    // Installs the launcher and the navigator before anything can be clicked, so no click reaches
    // a real browser. The desktop flag changes both the list's option and its width, 1100 against
    // 420.
    explicit VideoList(const QList<ChatRow>& rows, bool desktop = true) {
        shared::UrlLauncherUtils::setLauncher(launcher);
        navigator.resize(1000, 700);
        navigator.show();
        shared::AppRouter::setNavigator(&navigator);
        store.setRows(rows);
        // The first callback tells the user's own rows from those of others. The second asks for a
        // repaint when a bubble changes; it checks the list because the bubbles exist before the
        // list is made and for a moment after it is gone.
        bubbles = std::make_unique<InlineVideoBubbles>(
            &store, [](const ChatRow& row) { return row.authorId == QStringLiteral("me"); },
            [this](const QString&) {
                if (list) list->update();
            });
        shared::ChatWidget::Options options;
        options.rowStore = &store;
        options.currentUserId = QStringLiteral("me");
        options.isDesktop = desktop;
        // The bubbles object stays the owner of the bubbles; the list only asks it for the element
        // of a row.
        options.videoRowBuilder = [this](const ChatRow& row, qreal) { return bubbles->element(row); };
        list = std::make_unique<shared::ChatWidget>(std::move(options));
        list->resize(desktop ? 1100 : 420, 700);
        list->show();
        // Paints at once instead of at the next turn of the event loop, so the list has been drawn
        // before the test goes on.
        list->repaint();
        // The page's window is the active one, as the window a person works in.
        QApplication::setActiveWindow(&navigator);
    }

    ~VideoList() {
        // The list goes first because its row builder calls into the bubbles. The global pointers
        // are cleared last but still before the navigator member is destroyed, so nothing global
        // points at a dead object and the next test starts without this launcher.
        list.reset();
        bubbles.reset();
        shared::AppRouter::setNavigator(nullptr);
        shared::UrlLauncherUtils::setLauncher(nullptr);
    }

    // The row must still have a bubble, since the pointer is dereferenced unchecked. A test that
    // expects the bubble to be gone asks bubbles->bubble() instead.
    InlineVideoBubble& bubble(const QString& id) { return *bubbles->bubble(id); }

    // Clicks the point of the bubble given in its own coordinates.
    void click(const QString& id, const QPointF& inBubble) {
        // Rows may have changed since the last paint, so the list is painted again before its
        // rectangles are read.
        list->repaint();
        const auto element = list->elementRect(id);
        // A failed assertion leaves only this helper. The calling test goes on and usually stops
        // at its next wait.
        ASSERT_TRUE(element.has_value()) << id.toStdString();
        // Shifts the point from the bubble's coordinates into the list's: for an element at (20,
        // 50), the point (100, 60) is clicked at (120, 110).
        QTest::mouseClick(list.get(), Qt::LeftButton, {}, (element->topLeft() + inBubble).toPoint());
    }
    void clickCentre(const QString& id) { click(id, bubble(id).frameRect().center() + QPointF(30, 0)); }

    // Searches the whole widget tree and gives null when there is no page. Tests therefore poll it
    // both for a page that opens and for one that closes.
    VideoPlayerPage* page() const { return navigator.findChild<VideoPlayerPage*>(); }
};

// A bubble has no controller before its first tap, so null counts as not playing and the waits can
// start right after a click.
bool playing(const VideoController* controller) { return controller && controller->isPlaying(); }

}  // namespace

// Parts of a second are dropped, not rounded, so 999 ms is still 00:00, and negative times count
// as zero. Hours carry no leading zero: 2:03:04 is 7384 seconds, two hours with 184 seconds left,
// which make 3 minutes and 4 seconds.
TEST(VideoTime, MinutesAndSecondsBelowAnHourHoursInFrontFromAnHour) {
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {0ms, "00:00"},         {999ms, "00:00"}, {5s, "00:05"},        {65s, "01:05"},
        {59min + 59s, "59:59"}, {1h, "1:00:00"},  {1h + 5s, "1:00:05"}, {2h + 3min + 4s, "2:03:04"},
        {12h, "12:00:00"},      {-3s, "00:00"}};
    for (const auto& [time, text] : cases)
        EXPECT_EQ(conversation::videoTimeLabel(time), QString::fromLatin1(text)) << time.count();
}

// A web address passes whoever sent it. A local file passes only if it is the user's own unsent
// one and its path is absolute, and any other scheme is refused even for the user's own row. The
// upper-case HTTP case comes back in lower case because QUrl normalizes the scheme.
TEST(VideoOpening, OnlyWebAddressesAndTheUsersOwnUnsentFilesGoOutside) {
    const struct {
        const char* source;
        bool ownUnsent;
        const char* expected;  // empty: nothing is handed over
    } cases[] = {
        {"https://files.test/v.mp4", false, "https://files.test/v.mp4"},
        {"HTTP://files.test/v.mp4", false, "http://files.test/v.mp4"},
        {"file:///home/me/v.mp4", true, "file:///home/me/v.mp4"},
        {"/home/me/v.mp4", true, "file:///home/me/v.mp4"},
        {"/home/me/v.mp4", false, ""},
        {"file:///etc/passwd", false, ""},
        {"relative/v.mp4", true, ""},
        {"javascript:alert(1)", true, ""},
        {"smb://server/v.mp4", true, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        const auto target = conversation::outsideAddress(QString::fromUtf8(c.source), c.ownUnsent);
        EXPECT_EQ(target ? target->toString() : QString(), QString::fromUtf8(c.expected)) << c.source;
    }
}

TEST(InlineVideo, PlaysInPlaceAndASecondBubblePausesTheFirst) {
    const Clips& clips = Clips::get();
    VideoList view({videoRow("v1", "bo", clips.longClip), videoRow("v2", "me", clips.longClip)});
    EXPECT_EQ(view.bubbles->size(), 2);
    // The controller is made on the first tap, not when the row is shown.
    EXPECT_EQ(view.bubble("v1").controller(), nullptr);
    view.clickCentre("v1");
    ASSERT_TRUE(processEventsUntil([&] { return playing(view.bubble("v1").controller()); }, 15s));
    EXPECT_EQ(InlineVideoBubble::lastStarted(), &view.bubble("v1"));
    // Playing can be reported before the first picture is decoded, so the frame gets a wait of its
    // own. The clip's 320 by 180 gives 1.78, above the 1.7 asked for.
    ASSERT_TRUE(processEventsUntil([&] { return !view.bubble("v1").controller()->frame().isNull(); }, 10s));
    EXPECT_GT(view.bubble("v1").controller()->aspectRatio(), 1.7);

    view.clickCentre("v2");
    ASSERT_TRUE(processEventsUntil([&] { return playing(view.bubble("v2").controller()); }, 15s));
    // Checked without another wait: once the second video plays, the first must already be paused.
    EXPECT_FALSE(view.bubble("v1").controller()->isPlaying());
    EXPECT_EQ(InlineVideoBubble::lastStarted(), &view.bubble("v2"));

    // A tap on a playing video pauses it.
    view.clickCentre("v2");
    ASSERT_TRUE(processEventsUntil([&] { return !view.bubble("v2").controller()->isPlaying(); }, 5s));

    // The first row leaves the list: its bubble goes, the record of the second stays.
    view.store.removeRow(view.store.rows().first());
    EXPECT_EQ(view.bubbles->size(), 1);
    EXPECT_EQ(view.bubbles->bubble("v1"), nullptr);
    EXPECT_EQ(InlineVideoBubble::lastStarted(), &view.bubble("v2"));
}

// Uses the two-second clip so that the end comes within the wait.
TEST(InlineVideo, AVideoAtItsEndStartsAgainFromTheBeginning) {
    VideoList view({videoRow("v1", "me", Clips::get().shortClip)});
    view.clickCentre("v1");
    InlineVideoBubble& bubble = view.bubble("v1");
    ASSERT_TRUE(processEventsUntil([&] { return playing(bubble.controller()); }, 15s));
    // Both conditions are needed, since a video that is merely paused also stops playing but is
    // not at its end.
    ASSERT_TRUE(
        processEventsUntil([&] { return !bubble.controller()->isPlaying() && bubble.controller()->atEnd(); }, 15s));
    view.clickCentre("v1");
    ASSERT_TRUE(processEventsUntil([&] { return bubble.controller()->isPlaying(); }, 5s));
    // The clip lasts about 2000 ms, so a video resumed without going back to the start would stand
    // well above 1500 ms.
    EXPECT_LT(bubble.controller()->position(), 1500ms);
    saveShot(*view.list, QStringLiteral("video_bubble_playing_desktop"));
}

// Serves the clip from a local server, so the same player path is tried with a web address, here
// in the phone layout.
TEST(InlineVideo, PlaysAVideoServedOverHttpAndSeeksOnTheBar) {
    QFile clip(Clips::get().longClip);
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    testing_support::FakeHttpServer server;
    testing_support::FakeReply reply = testing_support::FakeReply::text(200, clip.readAll());
    reply.contentType = "video/mp4";
    server.on("GET", "/clips/long.mp4", reply);
    VideoList view({videoRow("v1", "bo", server.baseUrl() + QStringLiteral("clips/long.mp4"))}, false);
    InlineVideoBubble& bubble = view.bubble("v1");
    view.clickCentre("v1");
    ASSERT_TRUE(processEventsUntil([&] { return playing(bubble.controller()); }, 20s));
    EXPECT_FALSE(server.requestsTo("/clips/long.mp4").isEmpty());
    // Dividing two durations drops the remainder, so lengths from 12.000 to 12.999 seconds pass.
    // The wait also covers the time before the length is known.
    ASSERT_TRUE(processEventsUntil([&] { return bubble.controller()->duration() / 1s == 12; }, 10s));
    ASSERT_TRUE(processEventsUntil([&] { return !bubble.controller()->frame().isNull(); }, 10s));
    // A click three quarters along the bar moves there.
    const QRectF bar = bubble.progressRect();
    // Three quarters of 12 seconds is 9 seconds. The check asks for 8.5, which leaves room for a
    // seek that lands a little early.
    view.click("v1", QPointF(bar.left() + bar.width() * 0.75, bar.center().y()));
    ASSERT_TRUE(processEventsUntil([&] { return bubble.controller()->position() >= 8500ms; }, 10s))
        << bubble.controller()->position().count();
    // Seeking must not pause a video that was playing.
    EXPECT_TRUE(bubble.controller()->isPlaying());
    saveShot(*view.list, QStringLiteral("video_bubble_playing_phone"));
}

TEST(InlineVideo, ABrokenVideoOffersOnlyWhatMayGoOutside) {
    const Clips& clips = Clips::get();
    // No reply is registered for the missing clip, so the request for it cannot deliver a video.
    testing_support::FakeHttpServer server;
    const QString missing = server.baseUrl() + QStringLiteral("clips/missing.mp4");
    // Each pass builds a new VideoList and with it a new launcher, so the list of opened addresses
    // starts empty for both layouts.
    for (const bool desktop : {true, false}) {
        VideoList view(
            {videoRow("local", "bo", clips.broken), videoRow("web", "bo", missing), videoRow("empty", "bo", QString())},
            desktop);
        for (const QString id : {"local", "web", "empty"}) {
            view.clickCentre(id);
            // Bad content, a failed download and an empty source must all end in the same state,
            // with loading switched off.
            ASSERT_TRUE(processEventsUntil([&] { return view.bubble(id).cannotPlay(); }, 15s)) << id.toStdString();
            EXPECT_FALSE(view.bubble(id).isLoading());
            view.click(id, view.bubble(id).openElsewhereRect().center());
        }
        // Someone else's local file stays inside; the web address goes out.
        ASSERT_TRUE(processEventsUntil([&] { return !view.launcher->opened.isEmpty(); }));
        // Runs the events still waiting, so an address wrongly opened for another row would be
        // recorded before the exact comparison. Three clicks must have led to one opening.
        testing_support::flushEvents();
        EXPECT_EQ(view.launcher->opened, QStringList{missing});
        // A tap on the frame does not try again.
        VideoController* before = view.bubble("local").controller();
        view.clickCentre("local");
        testing_support::flushEvents();
        EXPECT_EQ(view.bubble("local").controller(), before);
        EXPECT_TRUE(view.bubble("local").cannotPlay());
        view.list->repaint();
        saveShot(*view.list, desktop ? QStringLiteral("video_bubble_cant_play_desktop")
                                     : QStringLiteral("video_bubble_cant_play_phone"));
    }
}

TEST(InlineVideo, TheIdleFrameShowsTheThumbnailOrTheFileName) {
    const Clips& clips = Clips::get();
    for (const bool desktop : {true, false}) {
        ChatRow withThumbnail = videoRow("t", "bo", clips.longClip, "teaser.mp4");
        // Only this row names a thumbnail; the other one has to fall back to its file name.
        withThumbnail.metadata = shared::ChatRowMetadata{{QStringLiteral("video_thumbnail"), clips.thumbnail}};
        VideoList view({withThumbnail, videoRow("n", "me", clips.longClip, "launch-party-final-cut.mp4")}, desktop);
        // The picture arrives through the event loop, so it is polled for and not read straight
        // after the list is built.
        ASSERT_TRUE(processEventsUntil([&] { return !view.bubble("t").thumbnail().isNull(); }, 10s));
        EXPECT_TRUE(view.bubble("n").thumbnail().isNull());
        // Until a video starts, nothing is loaded.
        EXPECT_EQ(view.bubble("t").controller(), nullptr);
        view.list->repaint();
        saveShot(*view.list,
                 desktop ? QStringLiteral("video_bubbles_idle_desktop") : QStringLiteral("video_bubbles_idle_phone"));
    }
}

TEST(InlineVideo, FullScreenTakesTheRunningVideoAndGivesItBack) {
    VideoList view({videoRow("v1", "bo", Clips::get().longClip)});
    InlineVideoBubble& bubble = view.bubble("v1");
    view.clickCentre("v1");
    ASSERT_TRUE(processEventsUntil([&] { return playing(bubble.controller()); }, 15s));
    // Lets the video run for half a second first. A restart on the page would put the position
    // back near zero and fail the comparison with the earlier position below.
    ASSERT_TRUE(processEventsUntil([&] { return bubble.controller()->position() >= 500ms; }, 10s));
    const auto before = bubble.controller()->position();
    view.click("v1", bubble.fullScreenRect().center());
    ASSERT_TRUE(processEventsUntil([&] { return view.page() != nullptr; }));
    VideoPlayerPage* page = view.page();
    // The page borrows the bubble's controller and does not own it, which is why closing the page
    // must leave the player alive.
    EXPECT_EQ(page->controller(), bubble.controller());
    EXPECT_FALSE(page->ownsController());
    EXPECT_EQ(page->name(), "clip.mp4");
    // It goes on playing, without a restart.
    EXPECT_TRUE(bubble.controller()->isPlaying());
    EXPECT_GE(bubble.controller()->position(), before);
    // Paused on the page and closed with Escape: the bubble keeps its player, paused.
    QApplication::setActiveWindow(&view.navigator);
    // A widget only has focus while its window is active, hence the activation above.
    ASSERT_TRUE(processEventsUntil([&] { return page->hasFocus(); }));
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_FALSE(bubble.controller()->isPlaying());
    QTest::keyClick(page, Qt::Key_Escape);
    // The page is gone after this, so its pointer must not be used again; the remaining checks go
    // through the bubble.
    ASSERT_TRUE(processEventsUntil([&] { return view.page() == nullptr; }));
    ASSERT_NE(bubble.controller(), nullptr);
    EXPECT_TRUE(bubble.controller()->isInitialized());
    EXPECT_FALSE(bubble.controller()->isPlaying());
    view.clickCentre("v1");
    ASSERT_TRUE(processEventsUntil([&] { return bubble.controller()->isPlaying(); }, 5s));
}

TEST(InlineVideo, APageOpenedWhileTheBubbleLoadsLoadsItsOwnPlayer) {
    QFile clip(Clips::get().longClip);
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    testing_support::FakeHttpServer server;
    // The reply is held back for 1.5 seconds, which keeps the bubble loading while full screen is
    // clicked.
    testing_support::FakeReply slow = testing_support::FakeReply::text(200, clip.readAll()).after(1500ms);
    slow.contentType = "video/mp4";
    server.on("GET", "/slow.mp4", slow);
    VideoList view({videoRow("v1", "bo", server.baseUrl() + QStringLiteral("slow.mp4"))});
    InlineVideoBubble& bubble = view.bubble("v1");
    view.clickCentre("v1");
    // Loading is set within the click itself, so no wait is needed here. If it had already ended,
    // the page would be offered a running player and the test would check the wrong case.
    ASSERT_TRUE(bubble.isLoading());
    view.click("v1", bubble.fullScreenRect().center());
    ASSERT_TRUE(processEventsUntil([&] { return view.page() != nullptr; }));
    VideoPlayerPage* page = view.page();
    EXPECT_TRUE(page->ownsController());
    // With no ready player to borrow, the page makes a second one, and the two load side by side.
    EXPECT_NE(page->controller(), bubble.controller());
    ASSERT_TRUE(processEventsUntil([&] { return playing(page->controller()); }, 20s));
    // The bubble's own start went on meanwhile and belongs to it.
    ASSERT_TRUE(processEventsUntil([&] { return !bubble.isLoading(); }, 20s));
    EXPECT_TRUE(bubble.controller()->isInitialized());
}

TEST(VideoPage, KeysSkipFiveSecondsWithinTheVideo) {
    // No rows are needed; the helper serves only for its navigator and launcher.
    VideoList view({});
    // The opening runs on its own while the test goes on and polls for the page.
    common::detach(VideoPlayerPage::open(&view.navigator, QStringLiteral("Long take"), Clips::get().longClip),
                   QStringLiteral("open"));
    ASSERT_TRUE(processEventsUntil([&] { return view.page() != nullptr; }));
    VideoPlayerPage* page = view.page();
    ASSERT_TRUE(processEventsUntil([&] { return playing(page->controller()); }, 15s));
    EXPECT_TRUE(page->ownsController());
    ASSERT_TRUE(processEventsUntil([&] { return page->hasFocus(); }));
    // Paused first, so that from here on the position changes only through seeks and keys.
    QTest::keyClick(page, Qt::Key_Space);
    VideoController* video = page->controller();
    EXPECT_FALSE(video->isPlaying());
    // Allows 100 ms either way, two and a half frames at 25 frames a second, as a seek need not
    // land on the exact time.
    const auto near = [&](std::chrono::milliseconds expected) {
        return std::chrono::abs(video->position() - expected) <= 100ms;
    };
    video->seekTo(3s);
    ASSERT_TRUE(processEventsUntil([&] { return near(3s); }, 5s));
    // Back from 00:03 stops at the start; forward near the end stops at the end.
    const struct {
        Qt::Key key;
        std::optional<std::chrono::milliseconds> expected;  // none: the duration
    } steps[] = {{Qt::Key_Left, 0s},
                 {Qt::Key_Left, 0s},
                 {Qt::Key_Right, 5s},
                 {Qt::Key_Right, 10s},
                 {Qt::Key_Right, std::nullopt},
                 {Qt::Key_Left, video->duration() - 5s}};
    for (const auto& step : steps) {
        QTest::keyClick(page, step.key);
        const auto expected = step.expected.value_or(video->duration());
        ASSERT_TRUE(processEventsUntil([&] { return near(expected); }, 5s))
            << expected.count() << " " << video->position().count();
    }
    // Playing from the end starts at the beginning.
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(processEventsUntil([&] { return video->atEnd(); }, 5s));
    QTest::keyClick(page, Qt::Key_Space);
    ASSERT_TRUE(processEventsUntil([&] { return video->isPlaying(); }, 5s));
    EXPECT_LT(video->position(), 5s);
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return view.page() == nullptr; }));
}

TEST(VideoPage, ControlsHideWhilePlayingAndStayWhilePaused) {
    VideoList view({});
    common::detach(VideoPlayerPage::open(&view.navigator, QStringLiteral("Launch teaser"), Clips::get().longClip),
                   QStringLiteral("open"));
    ASSERT_TRUE(processEventsUntil([&] { return view.page() != nullptr; }));
    VideoPlayerPage* page = view.page();
    ASSERT_TRUE(processEventsUntil([&] { return playing(page->controller()); }, 15s));
    ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->frame().isNull(); }, 10s));
    EXPECT_TRUE(page->controlsShown());
    saveShot(*page, QStringLiteral("video_page_playing"));
    // Three seconds after the start they fade out, and take no clicks then.
    ASSERT_TRUE(processEventsUntil([&] { return !page->controlsShown(); }, 6s));
    ASSERT_TRUE(processEventsUntil([&] { return page->controlsOpacity() == 0; }, 2s));
    // Clicks where the play button was. With the controls hidden this must only bring them back,
    // so the video has to be playing still.
    QTest::mouseClick(page, Qt::LeftButton, {}, page->playRect().center().toPoint());
    EXPECT_TRUE(page->controller()->isPlaying());
    ASSERT_TRUE(processEventsUntil([&] { return page->controlsShown(); }, 2s));
    // While the video plays, showing the controls also schedules the next hide.
    EXPECT_TRUE(page->hideScheduled());
    // A tap while they are shown hides them.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() / 2));
    ASSERT_TRUE(processEventsUntil([&] { return !page->controlsShown(); }, 2s));
    // A double tap pauses and leaves the controls as they were; paused, they stay.
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() / 2));
    ASSERT_TRUE(processEventsUntil([&] { return !page->controller()->isPlaying(); }, 5s));
    testing_support::flushEvents();
    // An arrow key brings the controls back and schedules a hide even though the video is paused.
    // Pausing with the button further down leaves them shown with none scheduled.
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_TRUE(page->controlsShown());
    EXPECT_TRUE(page->hideScheduled());
    QTest::mouseClick(page, Qt::LeftButton, {}, page->playRect().center().toPoint());
    ASSERT_TRUE(processEventsUntil([&] { return page->controller()->isPlaying(); }, 5s));
    QTest::mouseClick(page, Qt::LeftButton, {}, page->playRect().center().toPoint());
    EXPECT_FALSE(page->controller()->isPlaying());
    EXPECT_TRUE(page->controlsShown());
    EXPECT_FALSE(page->hideScheduled());
    // Waits for full opacity so that the picture does not catch the controls halfway through the
    // fade.
    ASSERT_TRUE(processEventsUntil([&] { return page->controlsOpacity() == 1; }, 2s));
    saveShot(*page, QStringLiteral("video_page_paused"));
    // The close button closes the page.
    QTest::mouseClick(page, Qt::LeftButton, {}, page->closeRect().center().toPoint());
    ASSERT_TRUE(processEventsUntil([&] { return view.page() == nullptr; }));
}

TEST(VideoPage, ABrokenSourceShowsThatItCannotPlay) {
    testing_support::FakeHttpServer server;
    const QString missing = server.baseUrl() + QStringLiteral("gone.mp4");
    // Covers a local file with bad content, a web address with nothing behind it and an address
    // with an unclosed bracket, which is no valid URL. Only the second may be handed outside.
    const struct {
        QString source;
        bool opensOutside;
    } cases[] = {{Clips::get().broken, false}, {missing, true}, {QStringLiteral("http://[broken"), false}};
    for (const auto& c : cases) {
        VideoList view({});
        common::detach(VideoPlayerPage::open(&view.navigator, QStringLiteral("broken.mp4"), c.source),
                       QStringLiteral("open"));
        ASSERT_TRUE(processEventsUntil([&] { return view.page() != nullptr; }));
        VideoPlayerPage* page = view.page();
        ASSERT_TRUE(processEventsUntil([&] { return page->cannotPlay(); }, 15s)) << c.source.toStdString();
        // Clicked in every case, so for the two refused sources the empty list shows that a click
        // there opens nothing.
        QTest::mouseClick(page, Qt::LeftButton, {}, page->openElsewhereRect().center().toPoint());
        testing_support::flushEvents();
        EXPECT_EQ(view.launcher->opened, c.opensOutside ? QStringList{c.source} : QStringList{});
        // Space and the arrows do nothing without a video.
        QTest::keyClick(page, Qt::Key_Space);
        QTest::keyClick(page, Qt::Key_Right);
        EXPECT_TRUE(page->cannotPlay());
        if (!c.opensOutside) continue;
        // Shown once the page's fade-in is over.
        ASSERT_TRUE(processEventsUntil([&] { return page->graphicsEffect() == nullptr; }));
        saveShot(*page, QStringLiteral("video_page_cant_play"));
    }
}
