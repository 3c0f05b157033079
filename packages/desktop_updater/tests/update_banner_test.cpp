/*
 * Shows an update strip on a page, lets an update manager find a release, and checks what the
 * strip displays and what its buttons do to the manager. The tests serve a release, make the
 * manager, show the strip and only then await the check, so the strip meets the release as a
 * change of state. It opens and closes by animation, so its final height is awaited with settle().
 * Pictures of the main states are saved on the way.
 */
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "desktop_updater/desktop_update_banner.h"
#include "desktop_updater/update_banner.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "updater_fixture.h"

using namespace desktop_updater;
using namespace update_test;
using testing_support::await;

namespace {

class UpdateStripTest : public UpdaterFixture {
protected:
    // A page 900 wide with the strip at its top.
    UpdateStrip* showStrip(UpdateManager& manager) {
        // A page from an earlier call is deleted here, together with the strip in it.
        m_page = std::make_unique<QWidget>();
        m_page->resize(900, 300);
        auto* column = new QVBoxLayout(m_page.get());
        // Without margins and spacing the strip touches the page's edges, and the stretch below
        // takes up the rest of the height.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* strip = new UpdateStrip(manager);
        // The layout makes the page the strip's parent, so the returned pointer is valid only as
        // long as m_page holds this page.
        column->addWidget(strip);
        column->addStretch();
        m_page->show();
        return strip;
    }

    // Null while the strip has no content, or when the content is not a DesktopUpdateBanner.
    static DesktopUpdateBanner* shown(UpdateStrip* strip) {
        return qobject_cast<DesktopUpdateBanner*>(strip->banner()->content());
    }
    // The names come in the order in which findChildren meets the buttons, and the tests compare
    // that order too. The list is empty both for a banner without buttons and for no banner at
    // all.
    static QStringList buttons(UpdateStrip* strip) {
        QStringList names;
        if (auto* banner = shown(strip))
            for (auto* button : banner->findChildren<BannerButton*>()) names << button->objectName();
        return names;
    }
    // Needs a banner on show. ASSERT_TRUE leaves only this helper and the calling test runs on, so
    // the tests check the manager's status after each press.
    static void press(UpdateStrip* strip, const QString& name) {
        auto* button = shown(strip)->findChild<BannerButton*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void screenshot(UpdateStrip* strip, const QString& name) {
        // Layout requests wait in the event queue. Delivering them first lets the picture show the
        // banner in its final arrangement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(strip->grab().save(folder + "/update_banner_" + name + ".png"));
    }
    // Both conditions are needed: an animation that has not started yet is not running either, and
    // the height alone says nothing about whether the movement has ended.
    static bool settle(UpdateStrip* strip, int height) {
        return testing_support::processEventsUntil(
            [&] { return strip->animation()->state() != QAbstractAnimation::Running && strip->height() == height; });
    }

    std::unique_ptr<QWidget> m_page;
};

}  // namespace

TEST_F(UpdateStripTest, HasNoHeightUntilAReleaseIsOfferedThenGrowsIn220ms) {
    serveSigned(newVersion());
    auto manager = makeManager();
    UpdateStrip* strip = showStrip(*manager);
    EXPECT_EQ(strip->height(), 0);
    EXPECT_EQ(strip->animation()->duration(), 220);
    EXPECT_EQ(strip->animation()->easingCurve().type(), QEasingCurve::OutCubic);

    // Collects one height for each notification during the check. The expected list {0} therefore
    // also says that there is exactly one, with the strip still closed.
    QList<int> heightsWhileChecking;
    QObject::connect(manager.get(), &UpdateManager::changed, strip, [&] {
        if (manager->status() == UpdateStatus::checking) heightsWhileChecking << strip->height();
    });
    await(manager->checkForUpdate());
    EXPECT_EQ(heightsWhileChecking, QList<int>{0});
    ASSERT_EQ(manager->status(), UpdateStatus::updateAvailable);

    // Held 70 ms into the animation, the strip is partly open, eased out.
    QElapsedTimer clock;
    clock.start();
    QPropertyAnimation* growing = strip->animation();
    EXPECT_EQ(growing->state(), QAbstractAnimation::Running);
    // Paused, the animation stays where setCurrentTime puts it, so the height at 70 ms does not
    // depend on how fast the machine is.
    growing->pause();
    const int reached = growing->currentTime();
    growing->setCurrentTime(70);
    const int early = strip->height();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, DesktopUpdateBanner::kHeight);
    // A straight line would have covered 70/220 of the height, about 32%. OutCubic gives 1 - (1 -
    // 0.318)^3, about 68%, so the two are easy to tell apart.
    EXPECT_GT(early, DesktopUpdateBanner::kHeight * 70 / 220) << "eases out: ahead of a straight line";
    growing->setCurrentTime(reached);  // on from where it was held
    growing->resume();
    ASSERT_TRUE(settle(strip, DesktopUpdateBanner::kHeight));
    // The animation was already running when the clock started, so the time measured can fall
    // short of 220 ms. The lower bound leaves room for that.
    EXPECT_GE(clock.elapsed(), 180);
}

TEST_F(UpdateStripTest, ShowsEachStateAndCallsTheManagersActions) {
    serveSigned(newVersion(1'500'000));
    auto manager = makeManager();
    UpdateStrip* strip = showStrip(*manager);
    await(manager->checkForUpdate());
    ASSERT_TRUE(settle(strip, DesktopUpdateBanner::kHeight));

    // Offered: version, size, what's new, later and update.
    DesktopUpdateBanner* banner = shown(strip);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->args().stage, DesktopUpdateStage::available);
    EXPECT_EQ(banner->titleText(), "Version 1.2.0 is available");
    EXPECT_EQ(banner->subtitleText(), DesktopUpdateBanner::sizeText(manager->release()->fileSize));
    EXPECT_TRUE(banner->subtitleText().endsWith(" MB"));
    auto* notes = banner->findChild<BannerWhatsNew*>("whatsNew");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(banner->ripples());
    EXPECT_FALSE(banner->findChild<QLabel*>("required"));
    EXPECT_EQ(buttons(strip), (QStringList{"app_update_later", "update"}));
    screenshot(strip, "available");

    // Downloading: the percentage and the line follow every notification of
    // the manager, the line moving on from the value it showed.
    int checkedSteps = 0;
    bool grabbed = false;
    double lastShown = 0;
    // Slots run in the order they were connected, and this one is connected after the strip was
    // built. The checks expect the banner to be up to date with the notification by then.
    QObject::connect(manager.get(), &UpdateManager::changed, strip, [&] {
        if (manager->status() != UpdateStatus::updating) return;
        DesktopUpdateBanner* now = shown(strip);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->subtitleText(), DesktopUpdateBanner::percentText(manager->progress()));
        // The shown value is animated and trails the real one: it may lag behind the manager's
        // progress, but must neither pass it nor go back.
        EXPECT_GE(now->shownProgress(), lastShown);
        EXPECT_LE(now->shownProgress(), manager->progress());
        if (now->progressAnimation()->state() == QAbstractAnimation::Running)
            EXPECT_DOUBLE_EQ(now->progressAnimation()->endValue().toDouble(), manager->progress());
        lastShown = now->shownProgress();
        ++checkedSteps;
        // Takes a single picture, at a point where the line is clearly part full. At least one
        // notification has to fall between 30% and 90%, or the check of grabbed at the end fails.
        if (!grabbed && manager->progress() > 0.3 && manager->progress() < 0.9) {
            grabbed = true;
            EXPECT_EQ(shown(strip)->args().stage, DesktopUpdateStage::downloading);
            EXPECT_TRUE(buttons(strip).isEmpty());
            screenshot(strip, "downloading");
        }
    });
    press(strip, "update");
    EXPECT_EQ(manager->status(), UpdateStatus::updating);
    // The download runs while events are processed here, so the checks in the slot above happen
    // during this wait.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return manager->status() == UpdateStatus::readyToRestart; },
                                                    std::chrono::seconds(10)));
    EXPECT_GE(checkedSteps, 3);
    EXPECT_TRUE(grabbed);

    // Ready: the restart action, same height, so nothing moves.
    QCoreApplication::processEvents();
    EXPECT_EQ(strip->height(), DesktopUpdateBanner::kHeight);
    EXPECT_EQ(shown(strip)->titleText(), "The update is ready");
    EXPECT_EQ(buttons(strip), QStringList{"app_update_restart"});
    screenshot(strip, "ready");
}

TEST_F(UpdateStripTest, AFailureOffersTryAgainAndDismissClosesTheStrip) {
    const QByteArray package = makeArchive(newVersion());
    serve(package, std::nullopt);  // unsigned: refused
    auto manager = makeManager();
    UpdateStrip* strip = showStrip(*manager);
    await(manager->checkForUpdate());
    // The refusal arrives as a state of the manager, not as an exception out of await.
    await(manager->startUpdate());
    ASSERT_EQ(manager->status(), UpdateStatus::error);
    ASSERT_TRUE(settle(strip, DesktopUpdateBanner::kHeight));

    EXPECT_EQ(shown(strip)->args().stage, DesktopUpdateStage::failed);
    EXPECT_EQ(shown(strip)->subtitleText(), "Update failed: Installation failed");
    EXPECT_EQ(buttons(strip), (QStringList{"dismiss", "try_again"}));
    screenshot(strip, "failed");

    press(strip, "dismiss");
    EXPECT_EQ(manager->status(), UpdateStatus::initial);
    // The content goes at once while the height is still shrinking, so these two lines must come
    // before any events are processed.
    EXPECT_EQ(strip->banner()->content(), nullptr);
    EXPECT_EQ(strip->animation()->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(settle(strip, 0));
}

TEST_F(UpdateStripTest, ARequiredReleaseHasTheMarkAndNoLaterAction) {
    struct Case {
        const char* what;
        std::function<void(common::Json&)> edit;
        bool requiredMark;
        QStringList buttons;
    };
    // Only an explicit false brings the "later" button, and only an explicit true brings the mark.
    // A missing or null field gives neither, so unknown is not treated as "not required".
    const QList<Case> cases = {
        {"required", [](common::Json& e) { e["update_required"] = true; }, true, {"update"}},
        {"missing", [](common::Json& e) { e.erase("update_required"); }, false, {"update"}},
        {"null", [](common::Json& e) { e["update_required"] = nullptr; }, false, {"update"}},
        {"not required", [](common::Json& e) { e["update_required"] = false; }, false, {"app_update_later", "update"}},
    };
    for (const Case& c : cases) {
        // The package and its signature are mere filler: no case here starts the update, so only
        // the entry matters.
        serve("package", QByteArray(64, 'x'), "1.2.0", 130, c.edit);
        auto manager = makeManager();
        UpdateStrip* strip = showStrip(*manager);
        await(manager->checkForUpdate());
        ASSERT_TRUE(shown(strip)) << c.what;
        EXPECT_EQ(shown(strip)->findChild<QLabel*>("required") != nullptr, c.requiredMark) << c.what;
        EXPECT_EQ(buttons(strip), c.buttons) << c.what;
        if (c.requiredMark) {
            ASSERT_TRUE(settle(strip, DesktopUpdateBanner::kHeight));
            screenshot(strip, "required");
        }
        if (c.buttons.contains("app_update_later")) {
            press(strip, "app_update_later");
            EXPECT_EQ(manager->status(), UpdateStatus::initial) << c.what;
        }
        // Removes the strip while the manager it was built on still exists; the manager goes at
        // the end of this round.
        m_page.reset();
    }
}
