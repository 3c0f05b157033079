/*
 * Exercises the fullscreen picture gallery from opening through dragging, turning, zooming and
 * copying to closing, over PNG files written to a temporary directory. open() shows a window,
 * fills the observable list and starts runGallery as a detached coroutine, which resumes when the
 * gallery closes and sets galleryClosed for the tests to wait on. The copy hook records each
 * source and suspends on a completer, so a test decides when a copy ends and how. Input is sent as
 * timed mouse and key events, because the speed of a drag matters as well as its length.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "common/completer.h"
#include "common/detach.h"
#include "common/service_locator.h"
#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/fakes/recording_launcher.h"
#include "shared/framework/url_launcher.h"
#include "shared/theme/motion.h"
#include "shared/widgets/chat/chat_pictures.h"
#include "shared/widgets/chat/fullscreen_chat_image_page.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

// The gallery opened through the app router over pictures on disk, with a
// copy hook that records what it copied and answers when told.
class FullscreenGalleryTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Starts without a hook, the state in which the page offers no copying.
        FullscreenChatImagePage::setCopyImageHook({});
    }
    void TearDown() override {
        // The hook set by useCopyHook captures this fixture, so it must be gone before the fixture
        // is destroyed.
        FullscreenChatImagePage::setCopyImageHook({});
        FrameworkTest::TearDown();
    }

    // File names and tags follow from the index, so a later call with a larger count rewrites the
    // earlier files with the same pictures and their paths stay valid.
    QList<FullscreenChatImage> pictures(int count) {
        QList<FullscreenChatImage> list;
        for (int i = 0; i < count; ++i) {
            QImage image(QSize(400 + 40 * i, 300), QImage::Format_RGB32);
            // The hue must stay below 360: picture 8 gets 320, and picture 9 wraps round to 0.
            image.fill(QColor::fromHsv(40 * i % 360, 160, 200));
            const QString path = m_dir.filePath(QStringLiteral("p%1.png").arg(i));
            image.save(path);
            list << FullscreenChatImage{QStringLiteral("hero_img_m_%1").arg(i), path};
        }
        return list;
    }

    // Each call replaces the window, which destroys the page of the call before; references to the
    // old page must not be used afterwards.
    FullscreenChatImagePage& open(int count, int index = 0, QSize size = {1200, 800}) {
        openWindow(size.width(), size.height());
        images.set(pictures(count));
        // Detached because the coroutine does not finish until the gallery closes; waiting for it
        // here would never return.
        common::detach(runGallery(index), "gallery");
        framework_test::settle();
        page = m_window->findChild<FullscreenChatImagePage*>();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_NE(page, nullptr);
        // 0.9 is the full opacity of the backdrop. Waiting for it means that gestures start from a
        // page at rest, and the small margin absorbs rounding.
        EXPECT_TRUE(processEventsUntil([&] { return page->backdropOpacity() > 0.9 - 1e-9; }));
        return *page;
    }

    // The gallery over a list of the caller's that it lets go as soon as the gallery closes.
    QCoro::Task<> runOwnedGallery() {
        co_await AppRouter::openFullscreenChatGallery(owned.get(), 1);
        // The list goes before the flag is set, so whoever sees galleryClosed knows that the list
        // is already gone.
        owned.reset();
        galleryClosed = true;
    }

    QCoro::Task<> runGallery(int index) {
        co_await AppRouter::openFullscreenChatGallery(&images, index, [this] { ++nearEnd; });
        galleryClosed = true;
    }

    // A vertical drag by `distance` in steps `stepMs` apart, released at once.
    void drag(QPoint from, int distance, int steps, int stepMs) {
        QTest::mousePress(page, Qt::LeftButton, {}, from);
        // Integer steps that end exactly on the distance: 101 in 10 steps goes 10, 20, 30 and so
        // on up to 101. `steps` must not be zero.
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(page, from + QPoint(0, distance * i / steps), stepMs);
        QTest::mouseRelease(page, Qt::LeftButton, {}, from + QPoint(0, distance), 1);
    }

    void useCopyHook() {
        FullscreenChatImagePage::setCopyImageHook([this](QString source) -> QCoro::Task<bool> {
            copied << source;
            // The coroutine holds its own share of the completer, so clearing `answers` does not
            // destroy one that is still awaited.
            auto answer = std::make_shared<common::Completer<bool>>();
            answers << answer;
            co_return co_await answer->future();
        });
    }

    // Empty when no snack bar is up, so a missing bar fails a text comparison instead of crashing.
    QString snackBarText() const {
        auto* bar = TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }

    QTemporaryDir m_dir;
    // The gallery is given the address of this list and follows later changes to it. TearDown
    // destroys the window before the fixture's members go.
    Rx<QList<FullscreenChatImage>> images;
    std::unique_ptr<Rx<QList<FullscreenChatImage>>> owned;
    // Valid until the next open() or TearDown; not owned here.
    FullscreenChatImagePage* page = nullptr;
    // Counts how often the gallery asked for more pictures.
    int nearEnd = 0;
    bool galleryClosed = false;
    QStringList copied;
    // In the order in which copies were started, parallel to `copied`.
    QList<std::shared_ptr<common::Completer<bool>>> answers;
};

}  // namespace

// The copy hook and the tapped thumbnails belong to the service locator's
// wiring: a fresh locator has no hook and zooms from no thumbnail noted before.
TEST_F(FullscreenGalleryTest, AFreshWiringHasNeitherTheHookNorTheThumbnailsOfTheOneBefore) {
    useCopyHook();
    images.set(pictures(1));
    const QString tag = images.value().first().heroTag;
    const QRectF thumbnail(40, 60, 120, 90);
    FullscreenChatImagePage::noteThumbnail(tag, thumbnail);

    common::ServiceLocator::instance().reset();
    EXPECT_FALSE(FullscreenChatImagePage::copyImageHook());
    {
        // Built directly, without the router, since only what the constructor picks up is of
        // interest.
        FullscreenChatImagePage fresh(&images, 0);
        EXPECT_EQ(fresh.openedFrom(), std::nullopt);
    }
    // The same note made after the reset is found, which shows that the nullopt above came from
    // the fresh wiring and not from a note that never works.
    FullscreenChatImagePage::noteThumbnail(tag, thumbnail);
    FullscreenChatImagePage noted(&images, 0);
    EXPECT_EQ(noted.openedFrom(), thumbnail);
}

// The distance limit is strict and counts both ways: 100 stays, 101 and -101 close. Speed is a
// second reason to close: 40 pixels in about 20 ms is some 2 pixels per ms, against about 0.25 for
// the slow drags.
TEST_F(FullscreenGalleryTest, ADragCloseOrSpringBack) {
    const struct {
        const char* name;
        int distance;
        int steps;
        int stepMs;
        bool closes;
    } cases[] = {{"released at 100 slowly springs back", 100, 10, 40, false},
                 {"released at 101 closes", 101, 10, 40, true},
                 {"a short fast flick closes", 40, 2, 10, true},
                 {"upwards at 101 closes", -101, 10, 40, true}};
    for (const auto& c : cases) {
        // open() leaves this flag as it was, and a case before may have set it.
        galleryClosed = false;
        open(3);
        const QPoint centre = page->rect().center();
        drag(centre, c.distance, c.steps, c.stepMs);
        if (c.closes) {
            EXPECT_TRUE(processEventsUntil([&] { return galleryClosed; })) << c.name;
        } else {
            // Read directly after the release; the spring back then has to bring the offset to 0
            // and the backdrop to its full opacity.
            EXPECT_FALSE(page->closed()) << c.name;
            EXPECT_TRUE(processEventsUntil([&] { return page->dragOffset() == 0; })) << c.name;
            EXPECT_NEAR(page->backdropOpacity(), 0.9, 1e-6) << c.name;
        }
    }
}

// The close button closes the gallery; with the bars hidden by a tap, a tap
// there only shows them again.
TEST_F(FullscreenGalleryTest, TheCloseButtonClosesWhileTheBarsShow) {
    open(2);
    // Taken while the bars show, so the same spot can be clicked later when the button is hidden.
    const QPoint close = page->closeButtonRect().center().toPoint();
    QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return !page->barsShown(); }));
    QTest::mouseClick(page, Qt::LeftButton, {}, close);
    ASSERT_TRUE(processEventsUntil([&] { return page->barsShown(); }));
    EXPECT_FALSE(page->closed());
    QTest::mouseClick(page, Qt::LeftButton, {}, close);
    EXPECT_TRUE(processEventsUntil([&] { return galleryClosed; }));
}

// The caller may let its list go once the gallery is closed: the page fades
// out showing its own copy.
TEST_F(FullscreenGalleryTest, TheListMayGoOnceTheGalleryIsClosed) {
    // Opens the window by hand because open() would show the `images` member and not the list
    // owned by this test.
    openWindow(1200, 800);
    const double scale = shared::motion::durationScale();
    // At scale 1 the fade-out takes real time, which leaves a stretch where the list is gone and
    // the page still paints. The scale is shared by the process, so the old value is put back at
    // the end.
    shared::motion::setDurationScale(1);
    owned = std::make_unique<Rx<QList<FullscreenChatImage>>>(pictures(2));
    common::detach(runOwnedGallery(), "gallery");
    // Turns null when the page is deleted, which the loop below uses as one of its two end signs.
    QPointer<FullscreenChatImagePage> shown;
    ASSERT_TRUE(
        processEventsUntil([&] { return (shown = m_window->findChild<FullscreenChatImagePage*>()) != nullptr; }));
    QTest::keyClick(shown, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return galleryClosed; }));
    EXPECT_EQ(owned, nullptr);
    // Painted on through the route's fade-out.
    processEventsUntil([&] {
        if (shown) {
            EXPECT_EQ(shown->images().size(), 2);
            // repaint draws at once instead of queueing, so each round really paints from the
            // page's own copy after the caller's list has gone.
            shown->repaint();
        }
        return shown == nullptr || !shown->isVisible();
    });
    shared::motion::setDurationScale(scale);
}

// A picture with a title shows it beside the counter; one with a download
// address has the download button, which hands that address to the desktop.
TEST_F(FullscreenGalleryTest, TheTitleAndTheDownloadButtonOfEachPicture) {
    auto launcher = std::make_shared<RecordingLauncher>();
    // Replaces the real launcher, so the click below is recorded and opens nothing on the desktop.
    UrlLauncherUtils::setLauncher(launcher);
    open(2);
    EXPECT_EQ(page->barText(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(page->downloadButtonRect().has_value());
    // A changed copy is set as a whole, and the open page must pick up the new titles without
    // being reopened.
    QList<FullscreenChatImage> named = images.value();
    named[0].title = QStringLiteral("shelf.jpg");
    named[1].title = QStringLiteral("two-shelves.png");
    named[1].downloadUrl = QStringLiteral("https://files.quorvel.test/two-shelves.png");
    images.set(named);
    EXPECT_EQ(page->barText(), QStringLiteral("shelf.jpg  1 / 2"));
    // The first picture now has a title but no download address, so the button stays away.
    EXPECT_FALSE(page->downloadButtonRect().has_value());
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(processEventsUntil([&] { return page->index() == 1; }));
    EXPECT_EQ(page->barText(), QStringLiteral("two-shelves.png  2 / 2"));
    ASSERT_TRUE(page->downloadButtonRect().has_value());
    // The two rectangles must stay apart, or one click could fall on both buttons.
    EXPECT_FALSE(page->downloadButtonRect()->intersects(page->closeButtonRect()));
    QTest::mouseClick(page, Qt::LeftButton, {}, page->downloadButtonRect()->center().toPoint());
    ASSERT_TRUE(processEventsUntil([&] { return !launcher->opened.isEmpty(); }));
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("https://files.quorvel.test/two-shelves.png")});
    EXPECT_FALSE(page->closed());
    saveScreenshot(m_window.get(), "chat_gallery_title_download");
    UrlLauncherUtils::setLauncher(std::make_shared<DesktopUrlLauncher>());
}

TEST_F(FullscreenGalleryTest, TheBackdropFadesWithTheDrag) {
    open(2);
    const QPoint centre = page->rect().center();
    QTest::mousePress(page, Qt::LeftButton, {}, centre);
    QTest::mouseMove(page, centre + QPoint(0, 20), 50);
    QTest::mouseMove(page, centre + QPoint(0, 120), 50);
    EXPECT_NEAR(page->dragOffset(), 120, 0.5);
    // A drag of 120 leaves 0.4 of the full 0.9, that is 0.36, which fits a straight fade over 200
    // pixels. At 230 the opacity is held at 0 and does not go negative.
    EXPECT_NEAR(page->backdropOpacity(), 0.9 * 0.4, 1e-6);
    QTest::mouseMove(page, centre + QPoint(0, 230), 50);
    EXPECT_EQ(page->backdropOpacity(), 0);
    // Back within the closing distance, slowly and with a pause before the release, so neither
    // length nor speed closes the page.
    QTest::mouseMove(page, centre + QPoint(0, 60), 400);
    QTest::mouseRelease(page, Qt::LeftButton, {}, centre + QPoint(0, 60), 300);
    EXPECT_TRUE(processEventsUntil([&] { return page->dragOffset() == 0; }));
    EXPECT_FALSE(page->closed());
}

TEST_F(FullscreenGalleryTest, DoubleTapZoomsAtThePointAndTurningResetsIt) {
    open(3);
    const QPoint at(500, 300);
    QTest::mouseDClick(page, Qt::LeftButton, {}, at);
    EXPECT_TRUE(page->zoomed());
    // Scaling by 2.5 about a point needs a shift of -1.5 times that point: here -750 and -450, and
    // 2.5 * 500 - 750 is 500 again.
    EXPECT_EQ(page->zoomOf(0), QTransform(2.5, 0, 0, 2.5, -1.5 * 500, -1.5 * 300));
    // The point under the pointer stays where it is.
    EXPECT_EQ(page->zoomOf(0).map(QPointF(at)), QPointF(at));

    // Zoomed: a horizontal swipe does not turn, a vertical drag does not close.
    QTest::mousePress(page, Qt::LeftButton, {}, at);
    QTest::mouseMove(page, at + QPoint(-300, 0), 10);
    QTest::mouseRelease(page, Qt::LeftButton, {}, at + QPoint(-300, 0), 1);
    // 150 pixels would close an unzoomed page; here even the drag offset stays at 0.
    drag(at, 150, 3, 10);
    testing_support::flushEvents();
    EXPECT_EQ(page->index(), 0);
    EXPECT_FALSE(page->closed());
    EXPECT_EQ(page->dragOffset(), 0);

    // The arrow keys still turn, and the page left is no longer zoomed.
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(processEventsUntil([&] { return page->index() == 1; }));
    EXPECT_FALSE(page->zoomed());
    // Zoom is kept per picture, so picture 0 is asked for by index after the page has turned to
    // picture 1.
    EXPECT_TRUE(page->zoomOf(0).isIdentity());

    // A second double tap returns to identity.
    QTest::mouseDClick(page, Qt::LeftButton, {}, at);
    EXPECT_TRUE(page->zoomed());
    QTest::mouseDClick(page, Qt::LeftButton, {}, at);
    EXPECT_FALSE(page->zoomed());
    EXPECT_TRUE(page->zoomOf(1).isIdentity());
}

TEST_F(FullscreenGalleryTest, SwipesAndArrowsTurnWithinTheListAndNearTheEndAskForMore) {
    open(10, 0);
    EXPECT_EQ(nearEnd, 0);
    EXPECT_EQ(page->counterText(), "1 / 10");
    QTest::keyClick(page, Qt::Key_Left);  // nothing before the first
    testing_support::flushEvents();
    EXPECT_EQ(page->index(), 0);
    const QPoint centre = page->rect().center();
    QTest::mousePress(page, Qt::LeftButton, {}, centre);
    QTest::mouseMove(page, centre + QPoint(-100, 0), 20);
    // 700 pixels to the left on a page 1200 wide is past the middle and turns to the next picture.
    // Each turn is waited for before the next input, as the index changes through the event loop.
    QTest::mouseMove(page, centre + QPoint(-700, 0), 20);
    QTest::mouseRelease(page, Qt::LeftButton, {}, centre + QPoint(-700, 0), 1);
    ASSERT_TRUE(processEventsUntil([&] { return page->index() == 1; }));
    for (int i = 2; i <= 6; ++i) {
        QTest::keyClick(page, Qt::Key_Right);
        ASSERT_TRUE(processEventsUntil([&] { return page->index() == i; }));
    }
    // Index 6 of 10 still has three pictures after it and asks for nothing; index 7, the first of
    // the last three, asks once.
    EXPECT_EQ(nearEnd, 0);
    QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(processEventsUntil([&] { return page->index() == 7; }));
    EXPECT_EQ(nearEnd, 1);
    // More pictures arrive: the count follows, the shown picture stays.
    QList<FullscreenChatImage> more = images.value() + pictures(12).mid(10);
    // Only p10 and p11 are appended, so the shown index 7 keeps its picture and the counter goes
    // from "8 / 10" to "8 / 12".
    images.set(more);
    EXPECT_EQ(page->counterText(), "8 / 12");

    // Opened on one of the last three, it asks at once.
    nearEnd = 0;
    open(3, 0);
    EXPECT_EQ(nearEnd, 1);
    open(1, 0);
    // A single picture has no counter text at all.
    EXPECT_EQ(page->counterText(), QString());
    saveScreenshot(m_window.get(), "chat_gallery_wide");
}

TEST_F(FullscreenGalleryTest, CopyFromKeysAndTheMenuWithTheHookOnly) {
    // Without the hook: no copy button, no menu, the keys do nothing.
    open(2);
    EXPECT_FALSE(page->copyButtonRect());
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    QTest::mouseClick(page, Qt::RightButton, {}, page->rect().center());
    testing_support::flushEvents();
    // Looked up in the window after a flush, so a menu that opened late would still be noticed.
    EXPECT_EQ(m_window->findChild<QWidget*>("actionMenuCard"), nullptr);

    useCopyHook();
    const struct {
        const char* name;
        std::function<void(FullscreenChatImagePage*)> act;
    } ways[] = {
        {"Ctrl+C", [](FullscreenChatImagePage* p) { QTest::keyClick(p, Qt::Key_C, Qt::ControlModifier); }},
        {"Meta+C", [](FullscreenChatImagePage* p) { QTest::keyClick(p, Qt::Key_C, Qt::MetaModifier); }},
        {"right click and C",
         [this](FullscreenChatImagePage* p) {
             QTest::mouseClick(p, Qt::RightButton, {}, QPoint(300, 300));
             framework_test::settle();
             // ASSERT leaves just this lambda; the loop below goes on and reports the missing copy
             // under the way's name.
             ASSERT_NE(m_window->findChild<QWidget*>("actionMenuCard"), nullptr);
             // The key goes to whatever holds the focus, which is the open menu and not the page.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
         }},
        {"the copy button",
         [](FullscreenChatImagePage* p) {
             QTest::mouseClick(p, Qt::LeftButton, {}, p->copyButtonRect()->center().toPoint());
         }},
        {"long press and C",
         [this](FullscreenChatImagePage* p) {
             QTest::mousePress(p, Qt::LeftButton, {}, QPoint(300, 300));
             // The button stays down until the menu appears, because time has to pass for the
             // press to count as long.
             ASSERT_TRUE(processEventsUntil([&] { return m_window->findChild<QWidget*>("actionMenuCard"); }));
             QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(300, 300));
             framework_test::settle();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
         }},
    };
    for (const auto& way : ways) {
        copied.clear();
        answers.clear();
        // Opened on the second picture, so comparing the source shows that the visible picture is
        // copied and not simply the first.
        open(2, 1);
        ASSERT_TRUE(page->copyButtonRect()) << way.name;
        // True for the first way alone, so the screenshot is taken once.
        if (copied.isEmpty() && answers.isEmpty() && way.name == std::string("Ctrl+C")) {
            // A known pixel size means the picture has been read; without this wait the screenshot
            // could show an empty page.
            ASSERT_TRUE(
                processEventsUntil([&] { return page->pictures().pixelSize(images.value()[1].source).has_value(); }));
            page->repaint();
            saveScreenshot(m_window.get(), "chat_gallery_counter_wide");
        }
        way.act(page);
        ASSERT_TRUE(processEventsUntil([&] { return copied.size() == 1; })) << way.name;
        EXPECT_EQ(copied[0], images.value()[1].source) << way.name;
        EXPECT_TRUE(page->copying()) << way.name;
        // A second copy while one runs does nothing.
        QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
        testing_support::flushEvents();
        EXPECT_EQ(copied.size(), 1) << way.name;
        answers[0]->complete(true);
        ASSERT_TRUE(processEventsUntil([&] { return !page->copying(); })) << way.name;
        EXPECT_EQ(snackBarText(), tr("image_copied")) << way.name;
        // Taken away so that the next way cannot pass on the text of this bar.
        TopSnackBar::current()->removeNow();
    }

    // A failed copy says so; a copy that ends after the page closed shows nothing.
    copied.clear();
    answers.clear();
    open(2);
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    // No events are run between the key and this check, so the hook has to be called straight from
    // the key press.
    ASSERT_EQ(answers.size(), 1);
    answers[0]->complete(false);
    ASSERT_TRUE(processEventsUntil([&] { return !page->copying(); }));
    EXPECT_EQ(snackBarText(), tr("copy_failed"));
    TopSnackBar::current()->removeNow();
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(answers.size(), 2);
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return galleryClosed; }));
    // The page is already closed when this copy succeeds; the result must be dropped without a
    // snack bar.
    answers[1]->complete(true);
    testing_support::flushEvents();
    EXPECT_EQ(TopSnackBar::current(), nullptr);
}

TEST_F(FullscreenGalleryTest, APictureThatCannotShowGivesTheBrokenPictureMark) {
    // Opened by hand because open() would fill the list with pictures that exist.
    openWindow(1200, 800);
    images.set({FullscreenChatImage{QStringLiteral("hero_img_m_gone"), m_dir.filePath(QStringLiteral("gone.png"))}});
    common::detach(runGallery(0), "gallery");
    framework_test::settle();
    page = m_window->findChild<FullscreenChatImagePage*>();
    ASSERT_NE(page, nullptr);
    // Loading fails in the event loop, so the mark is rendered only after the failure is known.
    ASSERT_TRUE(processEventsUntil([&] { return page->pictures().failed(images.value()[0].source); }));
    QImage frame(page->size(), QImage::Format_ARGB32);
    page->render(&frame);
    saveScreenshot(m_window.get(), "chat_gallery_broken_picture");
    // A 40-wide mark in translucent white amid the dark page, nothing else there.
    const QPoint centre = page->pictureRect().center().toPoint();
    // The sample lies 200 pixels off the centre both ways, well outside the mark, and serves as
    // the reference for what counts as background.
    const int backdrop = qGray(frame.pixel(centre + QPoint(200, 200)));
    EXPECT_LT(backdrop, 60);
    int inMark = 0, around = 0, brightest = 0;
    for (int y = centre.y() - 60; y <= centre.y() + 60; ++y)
        for (int x = centre.x() - 60; x <= centre.x() + 60; ++x) {
            const int grey = qGray(frame.pixel(x, y));
            // 21 to each side gives a square of 43, the 40 of the mark and a little room for
            // smoothed edges.
            const bool inside = std::abs(x - centre.x()) <= 21 && std::abs(y - centre.y()) <= 21;
            // A pixel counts when it is more than 20 grey levels above the backdrop, so slight
            // differences in the background are ignored.
            if (grey > backdrop + 20) ++(inside ? inMark : around);
            if (inside) brightest = std::max(brightest, grey);
        }
    EXPECT_GT(inMark, 60);
    EXPECT_EQ(around, 0);
    EXPECT_GT(brightest, 90);
    EXPECT_LT(brightest, 200);  // translucent, not plain white
}
