// The update strip's parts on their own: texts and buttons by stage, the
// hover colour, the what's-new tip, the progress line and the rings.
#include <gtest/gtest.h>
#include <QDir>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QTest>

#include "desktop_updater/desktop_update_banner.h"
#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "testing/await.h"

using namespace desktop_updater;
using Stage = DesktopUpdateStage;

namespace {

// Counts the paint events a widget gets and the area they cover.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    int count = 0;
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++count;
            area += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

class BannerPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        shared::motion::setAnimationsDisabled(false);
    }
    void TearDown() override {
        m_banner.reset();
        shared::motion::setAnimationsDisabled(std::nullopt);
    }
    DesktopUpdateBanner* show(DesktopUpdateBanner::Args args, int width = 900) {
        m_banner = std::make_unique<DesktopUpdateBanner>(std::move(args));
        m_banner->resize(width, DesktopUpdateBanner::kHeight);
        m_banner->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_banner.get()));
        return m_banner.get();
    }
    QStringList buttons() const {
        QStringList names;
        for (auto* b : m_banner->findChildren<BannerButton*>()) names << b->objectName();
        return names;
    }
    void screenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(m_banner->grab().save(folder + "/update_banner_" + name + ".png"));
    }
    std::unique_ptr<DesktopUpdateBanner> m_banner;
};

const auto noop = [] {};

TEST_F(BannerPartsTest, TextsTagsAndButtonsFollowTheStage) {
    struct Case {
        const char* name;
        DesktopUpdateBanner::Args args;
        QString subtitle;
        bool requiredTag;
        bool whatsNew;
        QStringList buttons;
    };
    const Case cases[] = {
        {"size in MB",
         {.stage = Stage::available, .version = "2.0", .sizeBytes = 1572864, .onUpdate = noop, .onLater = noop},
         "1.5 MB",
         false,
         false,
         {"app_update_later", "update"}},
        {"no size, notes",
         {.stage = Stage::available, .releaseNotes = " Faster start ", .onUpdate = noop},
         "",
         false,
         true,
         {"update"}},
        {"required hides later",
         {.stage = Stage::available,
          .sizeBytes = -4,
          .releaseNotes = "   ",
          .required = true,
          .onUpdate = noop,
          .onLater = noop},
         "",
         true,
         false,
         {"update"}},
        {"43%", {.stage = Stage::downloading, .progress = 0.426, .onUpdate = noop}, "43%", false, false, {}},
        {"halves away from zero", {.stage = Stage::downloading, .progress = 0.125}, "13%", false, false, {}},
        {"ready",
         {.stage = Stage::ready, .onRestart = noop},
         shared::tr("app_update_ready_hint"),
         false,
         false,
         {"app_update_restart"}},
        {"failed ignores required and notes",
         {.stage = Stage::failed,
          .releaseNotes = "Notes",
          .required = true,
          .errorText = "Disk full",
          .onRetry = noop,
          .onDismiss = noop},
         "Disk full",
         false,
         false,
         {"dismiss", "try_again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopUpdateBanner* banner = show(c.args);
        EXPECT_EQ(banner->subtitleText(), c.subtitle);
        EXPECT_EQ(banner->findChild<QLabel*>("subtitle") != nullptr, !c.subtitle.isEmpty());
        EXPECT_EQ(banner->findChild<QLabel*>("required") != nullptr, c.requiredTag);
        EXPECT_EQ(banner->findChild<BannerWhatsNew*>("whatsNew") != nullptr, c.whatsNew);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_EQ(banner->ripples() != nullptr, c.buttons.contains("update"));
    }
    show({.stage = Stage::available,
          .version = "2.0",
          .sizeBytes = 1572864,
          .releaseNotes = "Faster start",
          .required = true,
          .onUpdate = noop});
    EXPECT_EQ(m_banner->titleText(), shared::tr("app_update_available", {"2.0"}));
    // The tag is a pill at its own height, centred in the strip.
    auto* tag = m_banner->findChild<QLabel*>("required");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->height(), tag->sizeHint().height());
    EXPECT_LT(tag->height(), DesktopUpdateBanner::kHeight / 2);
    EXPECT_NEAR(tag->geometry().center().y(), DesktopUpdateBanner::kHeight / 2, 1);
    screenshot("parts_required");
}

TEST_F(BannerPartsTest, AStageWithoutActionsLeavesNoGapForButtons) {
    DesktopUpdateBanner* banner = show({.stage = Stage::ready}, 2000);
    EXPECT_TRUE(buttons().isEmpty());
    auto* title = banner->findChild<QLabel*>("title");
    auto* subtitle = banner->findChild<QLabel*>("subtitle");
    ASSERT_TRUE(title && subtitle);
    // Centred: the space left and right of the content is the same, so nothing trails the subtitle.
    const int left = banner->mark()->geometry().left();
    const int right = banner->width() - subtitle->geometry().right() - 1;
    EXPECT_NEAR(left, right, 1);
    EXPECT_EQ(subtitle->geometry().left() - title->geometry().right() - 1, 10);
}

TEST_F(BannerPartsTest, TheTextGivesWayBeforeTheButtons) {
    show({.stage = Stage::failed,
          .errorText = "The download stopped halfway because the connection was lost",
          .onRetry = noop,
          .onDismiss = noop},
         460);
    for (auto* b : m_banner->findChildren<BannerButton*>())
        EXPECT_EQ(b->width(), b->sizeHint().width()) << b->label().toStdString();
    auto* subtitle = m_banner->findChild<QLabel*>("subtitle");
    auto* title = m_banner->findChild<QLabel*>("title");
    ASSERT_TRUE(subtitle && title);
    QTRY_VERIFY(subtitle->text().endsWith(QStringLiteral("…")));
    // Both cut: the subtitle has twice the title's room.
    QTRY_VERIFY(title->text().endsWith(QStringLiteral("…")));
    EXPECT_NEAR(subtitle->width(), 2 * title->width(), 2);
}

TEST(BannerTextRoomTest, TheSubtitleGetsTwiceTheTitlesShareWhenBothMustShrink) {
    struct Case {
        const char* name;
        int room, title, subtitle;
        std::pair<int, int> widths;
    };
    const Case cases[] = {
        {"both fit", 300, 100, 150, {100, 150}},
        {"the title fits its third", 300, 80, 400, {80, 220}},
        {"the subtitle fits its two thirds", 300, 250, 150, {150, 150}},
        {"neither fits", 300, 200, 400, {100, 200}},
        {"no room", -20, 200, 400, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopUpdateBanner::textWidths(c.room, c.title, c.subtitle), c.widths);
    }
}

TEST_F(BannerPartsTest, AButtonTakesItsHoverColourAndRunsItsAction) {
    int taps = 0;
    show({.stage = Stage::failed, .errorText = "x", .onRetry = [&] { ++taps; }, .onDismiss = noop});
    auto* retry = m_banner->findChild<BannerButton*>("try_again");
    auto* dismiss = m_banner->findChild<BannerButton*>("dismiss");
    ASSERT_TRUE(retry && dismiss);
    EXPECT_EQ(retry->fill(), QColor::fromRgb(0x0F7B5F));
    EXPECT_EQ(dismiss->fill().alpha(), 0);
    QTest::mouseMove(retry, retry->rect().center());
    QTRY_VERIFY(retry->hovered());
    QTRY_COMPARE(retry->fill(), QColor::fromRgb(0x0B5E48));
    QTest::mouseMove(dismiss, dismiss->rect().center());
    QTRY_VERIFY(!retry->hovered());
    QTRY_COMPARE(retry->fill(), QColor::fromRgb(0x0F7B5F));
    QTRY_COMPARE(dismiss->fill(), QColor::fromRgb(0xF1F3F5));
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(BannerPartsTest, RestingOnWhatsNewShowsTheNotes) {
    show({.stage = Stage::available, .releaseNotes = "  Faster start and a quieter tray  ", .onUpdate = noop});
    auto* link = m_banner->findChild<BannerWhatsNew*>("whatsNew");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->cursor().shape(), Qt::WhatsThisCursor);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    EXPECT_FALSE(link->tip());
    QTRY_VERIFY(link->tip() && link->tip()->isVisible());
    EXPECT_EQ(link->tip()->text(), "Faster start and a quieter tray");
    EXPECT_LE(link->tip()->width(), BannerWhatsNew::kTipWidth);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->tip()->isVisible());
}

TEST_F(BannerPartsTest, TheProgressLineMovesOnFromTheValueItShowed) {
    DesktopUpdateBanner before({.stage = Stage::downloading, .progress = 0.2});
    DesktopUpdateBanner* banner = show({.stage = Stage::downloading, .progress = 0.6});
    banner->continueFrom(before);
    QVariantAnimation* line = banner->progressAnimation();
    EXPECT_EQ(line->state(), QAbstractAnimation::Running);
    EXPECT_EQ(line->duration(), DesktopUpdateBanner::kProgressMs);
    EXPECT_DOUBLE_EQ(line->startValue().toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(line->endValue().toDouble(), 0.6);
    // Ease-out: past a straight line halfway through.
    line->pause();
    line->setCurrentTime(DesktopUpdateBanner::kProgressMs / 2);
    EXPECT_GT(banner->shownProgress(), 0.4);
    line->resume();
    QTRY_COMPARE(banner->shownProgress(), 0.6);
    // At 0 the mark turns without a value and the line is empty; a new stage cross-fades the mark.
    DesktopUpdateBanner start({.stage = Stage::downloading, .progress = 0});
    EXPECT_TRUE(start.mark()->spinning());
    EXPECT_EQ(start.shownProgress(), 0);
    DesktopUpdateBanner ready({.stage = Stage::ready, .onRestart = noop});
    ready.continueFrom(*banner);
    EXPECT_EQ(ready.mark()->fade()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(ready.mark()->fade()->duration(), BannerMark::kFadeMs);
}

TEST_F(BannerPartsTest, TheRingsRepaintOnlyThemselvesAndStandStillUnderReducedMotion) {
    DesktopUpdateBanner* banner = show({.stage = Stage::available, .version = "2.0", .onUpdate = noop});
    BannerRipples* rings = banner->ripples();
    ASSERT_TRUE(rings);
    auto* update = banner->findChild<BannerButton*>("update");
    EXPECT_EQ(rings->geometry(), update->geometry().adjusted(-BannerRipples::kReach, -BannerRipples::kReach,
                                                             BannerRipples::kReach, BannerRipples::kReach));
    EXPECT_EQ(rings->animation()->duration(), BannerRipples::kPeriodMs);
    EXPECT_EQ(rings->animation()->loopCount(), -1);
    QTRY_COMPARE(rings->animation()->state(), QAbstractAnimation::Running);
    QCoreApplication::processEvents();
    auto* ringPaints = new PaintCounter(rings);
    auto* bannerPaints = new PaintCounter(banner);
    QTRY_VERIFY(ringPaints->count >= 5);
    // The strip under the rings shows through them, and only there.
    EXPECT_TRUE(rings->geometry().contains(bannerPaints->area.boundingRect()))
        << bannerPaints->area.boundingRect().x() << "," << bannerPaints->area.boundingRect().width();
    screenshot("rings");

    shared::motion::setAnimationsDisabled(true);
    emit shared::motion::PlatformMotion::instance().changed();
    EXPECT_NE(rings->animation()->state(), QAbstractAnimation::Running);
    // A new banner under reduced motion never starts its rings.
    DesktopUpdateBanner* still = show({.stage = Stage::available, .version = "2.0", .onUpdate = noop});
    EXPECT_NE(still->ripples()->animation()->state(), QAbstractAnimation::Running);
    const QVariant value = still->ripples()->animation()->currentValue();
    QCoreApplication::processEvents();
    EXPECT_EQ(still->ripples()->animation()->currentValue(), value);
    shared::motion::setAnimationsDisabled(false);
    emit shared::motion::PlatformMotion::instance().changed();
    EXPECT_EQ(still->ripples()->animation()->state(), QAbstractAnimation::Running);
}

}  // namespace
