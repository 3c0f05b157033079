#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "networking/routing/app_popup.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using testing_support::processEventsUntil;

namespace {

struct Layout {
    const char* name;
    int width;
    bool desktop;
};
constexpr Layout kLayouts[] = {{"narrow", 420, false}, {"wide", 1200, true}};

// A window of its own whose navigator is the app-wide one while the test runs.
class PopupRouter : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = shared::AppRouter::navigator();
        shared::motion::setAnimationsDisabled(true);
    }
    void TearDown() override {
        m_nav.reset();
        shared::AppRouter::setNavigator(m_previous);
        shared::motion::setAnimationsDisabled(false);
    }
    shared::Navigator* open(int width) {
        m_nav = std::make_unique<shared::Navigator>();
        m_nav->resize(width, 820);
        m_nav->show();
        shared::AppRouter::setNavigator(m_nav.get());
        return m_nav.get();
    }
    shared::BaseViewBottomSheetWidget* sheet() const {
        shared::BaseViewBottomSheetWidget* found = nullptr;
        // The shown one: a closed sheet may wait for its deletion a little.
        processEventsUntil([&] {
            for (auto* candidate : m_nav->findChildren<shared::BaseViewBottomSheetWidget*>())
                if (candidate->isVisible()) found = candidate;
            return found != nullptr;
        });
        return found;
    }
    bool closed() const {
        return processEventsUntil([&] { return m_nav->depth() == 0; });
    }
    template <class T = QWidget>
    T* named(const char* name) const {
        return m_nav->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<shared::Navigator> m_nav;
    shared::Navigator* m_previous = nullptr;
};

// A person's click at the middle of `widget`: on whatever is drawn there.
void click(QWidget* widget) {
    const QPoint middle = widget->rect().center();
    QWidget* target = widget->childAt(middle);
    if (!target) target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

// A content with a save of its own, as the keyed contents have.
class SavingContent : public QLabel {
public:
    explicit SavingContent(int* saves) : QLabel(QStringLiteral("Content")), m_saves(saves) {}
    void save() { ++*m_saves; }

private:
    int* m_saves;
};

}  // namespace

// Each option of the sheet builder reaches the frame, in both layouts; the
// header's more button runs its action and leaves the sheet open.
TEST_F(PopupRouter, EveryOptionReachesTheFrameInBothLayouts) {
    for (const Layout& layout : kLayouts) {
        open(layout.width);
        int saves = 0;
        int details = 0;
        QPointer<SavingContent> content = new SavingContent(&saves);
        AppPopup::_openBottomSheet(content, true, true,
                                   {.allowGradient = true,
                                    .allowImplicitBack = false,
                                    .contentPadding = QMargins(3, 4, 5, 6),
                                    .onDetailsTap = [&details] { ++details; },
                                    .onRightButtonTap = AppPopup::onState(content, &SavingContent::save),
                                    .rightButtonText = QStringLiteral("done"),
                                    .routeName = QStringLiteral("QrScannerPage"),
                                    .showBack = true,
                                    .titleKey = QStringLiteral("contact_details")});
        shared::BaseViewBottomSheetWidget* frame = sheet();
        ASSERT_TRUE(frame) << layout.name;
        EXPECT_EQ(frame->inDesktopDialog(), layout.desktop) << layout.name;
        EXPECT_EQ(frame->dragHandle() != nullptr && frame->dragHandle()->isVisible(), !layout.desktop) << layout.name;
        EXPECT_TRUE(frame->args().allowGradient);
        EXPECT_TRUE(frame->args().showDivider);
        EXPECT_TRUE(named("sheetDivider"));
        EXPECT_EQ(named("sheetContentSlot")->layout()->contentsMargins(), QMargins(3, 4, 5, 6));
        EXPECT_EQ(m_nav->topRoute()->settings().name, "QrScannerPage");
        ASSERT_TRUE(named("toolbarBack"));
        ASSERT_TRUE(named("toolbarMore"));
        EXPECT_FALSE(named("toolbarClose"));
        QTest::mouseClick(named("toolbarMore"), Qt::LeftButton);
        EXPECT_EQ(details, 1);
        EXPECT_EQ(m_nav->depth(), 1);  // "more" does not close
        if (layout.desktop) {
            layout_checks::expectTidy(frame);
            saveScreenshot(m_nav.get(), QStringLiteral("networking_sheet_wide"));
        } else {
            saveScreenshot(m_nav.get(), QStringLiteral("networking_sheet_narrow"));
        }

        // The row: "cancel" does nothing here, the right button saves.
        auto* right = named<shared::ButtonWidget>("rightButton");
        ASSERT_TRUE(right);
        EXPECT_EQ(right->args().text, "done");
        click(right);
        EXPECT_EQ(saves, 1);
        click(named("leftButton"));
        testing_support::flushEvents();
        EXPECT_EQ(m_nav->depth(), 1) << layout.name;
        // The back arrow closes it.
        QTest::mouseClick(named("toolbarBack"), Qt::LeftButton);
        EXPECT_TRUE(closed()) << layout.name;
    }
}

// The defaults: a close button that closes, no row, "route" and the epoch
// milliseconds as the name; Escape and the barrier close a sheet.
TEST_F(PopupRouter, DefaultsEscapeAndTheBarrierClose) {
    for (const Layout& layout : kLayouts) {
        open(layout.width);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        AppPopup::_openBottomSheet(new QLabel(QStringLiteral("Plain")), true, false);
        ASSERT_TRUE(sheet());
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const QString name = m_nav->topRoute()->settings().name;
        const auto match = QRegularExpression(QStringLiteral("^route(\\d+)$")).match(name);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        EXPECT_GE(match.captured(1).toLongLong(), before);
        EXPECT_LE(match.captured(1).toLongLong(), after);
        EXPECT_FALSE(named("rightButton"));
        EXPECT_FALSE(named("sheetDivider"));
        ASSERT_TRUE(named("toolbarClose"));
        QTest::mouseClick(named("toolbarClose"), Qt::LeftButton);
        EXPECT_TRUE(closed()) << layout.name;

        // A row whose "cancel" may close, and a header of the caller's own.
        auto* header = new QLabel(QStringLiteral("Tags header"));
        header->setObjectName(QStringLiteral("ownHeader"));
        AppPopup::_openBottomSheet(
            new QLabel(QStringLiteral("Row")), true, false,
            {.onRightButtonTap = [] {}, .titleKey = QStringLiteral("tags"), .topWidget = header});
        shared::BaseViewBottomSheetWidget* withRow = sheet();
        ASSERT_TRUE(withRow);
        EXPECT_TRUE(withRow->findChild<QWidget*>(QStringLiteral("ownHeader")));
        EXPECT_FALSE(withRow->findChild<QWidget*>(QStringLiteral("sheetToolbar")));  // the header replaces it
        EXPECT_EQ(withRow->findChild<shared::ButtonWidget*>(QStringLiteral("rightButton"))->args().text, "save");
        click(withRow->findChild<QWidget*>(QStringLiteral("leftButton")));
        EXPECT_TRUE(closed()) << layout.name;

        AppPopup::_openBottomSheet(new QLabel(QStringLiteral("Escape")), true, false);
        ASSERT_TRUE(sheet());
        QTest::keyClick(sheet(), Qt::Key_Escape);
        EXPECT_TRUE(closed()) << layout.name;

        AppPopup::_openBottomSheet(new QLabel(QStringLiteral("Barrier")), false, false);
        ASSERT_TRUE(sheet());
        // A press at the window's corner, outside the sheet.
        QWidget* outside = m_nav->childAt(3, 3);
        ASSERT_TRUE(outside) << layout.name;
        QTest::mouseClick(outside, Qt::LeftButton, {}, outside->mapFrom(m_nav.get(), QPoint(3, 3)));
        EXPECT_TRUE(closed()) << layout.name;
    }
}

// A keyed save reaches its content while it is shown and nothing once it
// has gone; the language choice hands over its code and closes.
TEST_F(PopupRouter, AKeyedSaveDoesNothingOnceItsContentIsGone) {
    int saves = 0;
    auto* content = new SavingContent(&saves);
    const auto save = AppPopup::onState(QPointer<SavingContent>(content), &SavingContent::save);
    save();
    EXPECT_EQ(saves, 1);
    delete content;
    save();
    EXPECT_EQ(saves, 1);

    for (const Layout& layout : kLayouts) {
        open(layout.width);
        QString chosen;
        AppPopup::openChangeLanguagePage([&chosen](const QString& code) { chosen = code; });
        ASSERT_TRUE(sheet());
        auto* page = m_nav->findChild<shared::ChangeLanguagePage*>();
        ASSERT_TRUE(page);
        EXPECT_EQ(named<QLabel>("toolbarTitle")->text(), "Change language");
        EXPECT_FALSE(named("toolbarClose"));
        ASSERT_GE(page->cards().size(), 3);
        const QString picked = page->languages()[2].code;
        click(page->cards()[2]);
        click(named("rightButton"));
        EXPECT_TRUE(closed()) << layout.name;
        EXPECT_EQ(chosen, picked) << layout.name;
    }
}
