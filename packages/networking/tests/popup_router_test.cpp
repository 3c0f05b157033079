#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "di/init_di.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/networking_module.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/groups/group_page.h"
#include "networking/pages/notifications/notifications_page.h"
#include "networking/pages/relationships/reminders/reminders_page.h"
#include "networking/routing/app_popup.h"
#include "networking/view/popup/info_message_popup_widget.h"
#include "networking/view/popup/select_country_popup_widget.h"
#include "networking/view/tags/tags_widgets.h"
#include "sample_user.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/language/language_selection.h"
#include "testing/animations.h"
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
    // A person's tap at the window's corner, beside what is open.
    void tapBeside() const {
        QWidget* outside = m_nav->childAt(3, 3);
        ASSERT_TRUE(outside);
        QTest::mouseClick(outside, Qt::LeftButton, {}, outside->mapFrom(m_nav.get(), QPoint(3, 3)));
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
        ASSERT_TRUE(testing_support::settleAnimations());
        layout_checks::expectTidy(frame);
        saveScreenshot(m_nav.get(), QStringLiteral("networking_sheet_%1").arg(layout.name));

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
        tapBeside();
        EXPECT_TRUE(closed()) << layout.name;
    }
}

// A keyed save reaches its content while it is shown and nothing once it
// has gone; the language choice hands over its code and closes, and its save
// after the sheet closed does nothing.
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

        // Closed by Escape, its content gone: the save it had does nothing.
        chosen.clear();
        AppPopup::openChangeLanguagePage([&chosen](const QString& code) { chosen = code; });
        shared::BaseViewBottomSheetWidget* frame = sheet();
        ASSERT_TRUE(frame);
        const std::function<void()> lateSave = frame->args().onRightButtonTap;
        ASSERT_TRUE(lateSave);
        QPointer<shared::ChangeLanguagePage> content = m_nav->findChild<shared::ChangeLanguagePage*>();
        QTest::keyClick(frame, Qt::Key_Escape);
        EXPECT_TRUE(closed()) << layout.name;
        ASSERT_TRUE(testing_support::settleAnimations());
        ASSERT_FALSE(content) << layout.name;
        lateSave();
        EXPECT_TRUE(chosen.isEmpty()) << layout.name;
    }
}

// The operations whose frames differ from the defaults, each by a person's
// Escape in both layouts: the groups sheet is not dragged (its cards pull to
// refresh) yet its barrier closes it on a desktop; the tag picker draws its
// header's divider; the contact form has neither buttons nor row and drags.
TEST_F(PopupRouter, TheOperationsFramesInBothLayouts) {
    networking_tests::startForTheSampleUser();
    // A frame made just now made its window the app-wide one: given back at the end.
    m_previous = shared::AppRouter::navigator();
    struct Operation {
        const char* name;
        std::function<void()> open;
        std::function<bool(QWidget*)> holds;  // the content is the operation's
        bool drag;
        bool divider;
        bool close;
        bool back;
        bool row;
        const char* title;  // none: no title
        const char* shot;   // saved for a person to look at
    };
    const auto is = [](auto* typed) { return typed != nullptr; };
    const Operation operations[] = {
        {"openGroupPage", [] { AppPopup::openGroupPage(); }, [&](QWidget* w) { return is(w->findChild<GroupPage*>()); },
         false, false, false, false, false, nullptr, nullptr},
        {"tagsPopUpWidget", [] { AppPopup::tagsPopUpWidget([](const QList<ChipViewItem>&) {}, {}); },
         [&](QWidget* w) { return is(w->findChild<TagsPopUpWidget*>()); }, true, true, false, false, true, "Tags",
         "networking_sheet_tags"},
        {"openAddEditContactWidgetPopUp", [] { AppPopup::openAddEditContactWidgetPopUp(); },
         [&](QWidget* w) { return is(w->findChild<AddContactPage*>()); }, true, false, false, false, false, nullptr,
         nullptr},
        {"openNotificationsPage", [] { AppPopup::openNotificationsPage(); },
         [&](QWidget* w) { return is(w->findChild<NotificationsPage*>()); }, true, false, false, true, false,
         "Notifications", nullptr},
        {"openViewAllReminders", [] { AppPopup::openViewAllReminders(1); },
         [&](QWidget* w) { return is(w->findChild<RemindersPage*>()); }, true, false, false, false, false, nullptr,
         nullptr},
        {"countriesPopUp", [] { AppPopup::countriesPopUp([](const shared::CountryViewItem&) {}, [] {}); },
         [&](QWidget* w) { return is(w->findChild<SelectCountryPopUpWidget*>()); }, true, false, true, false, true,
         nullptr, nullptr},
    };
    for (const Layout& layout : kLayouts) {
        open(layout.width);
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) + " " + layout.name);
            op.open();
            shared::BaseViewBottomSheetWidget* frame = sheet();
            ASSERT_TRUE(frame);
            EXPECT_TRUE(op.holds(frame));
            const auto* route = dynamic_cast<const shared::ModalRoute*>(m_nav->topRoute());
            ASSERT_TRUE(route);
            if (!layout.desktop) EXPECT_EQ(route->options().enableDrag, op.drag);
            EXPECT_EQ(frame->inDesktopDialog(), layout.desktop);
            if (layout.desktop) EXPECT_LE(frame->width(), shared::AppRouter::kDesktopSheetMaxWidth);
            EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("sheetDivider")) != nullptr, op.divider);
            EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("toolbarClose")) != nullptr, op.close);
            EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("toolbarBack")) != nullptr, op.back);
            EXPECT_EQ(frame->findChild<QWidget*>(QStringLiteral("rightButton")) != nullptr, op.row);
            if (op.title) {
                auto* title = frame->findChild<QLabel*>(QStringLiteral("toolbarTitle"));
                ASSERT_TRUE(title);
                EXPECT_EQ(title->text(), op.title);
            }
            if (op.shot) {
                ASSERT_TRUE(testing_support::settleAnimations());
                layout_checks::expectTidy(frame);
                saveScreenshot(m_nav.get(), QStringLiteral("%1_%2").arg(op.shot, layout.name));
            }
            if (layout.desktop && !op.drag) {
                // Not dragged, and still closed by a tap beside it.
                tapBeside();
            } else {
                QTest::keyClick(frame, Qt::Key_Escape);
            }
            EXPECT_TRUE(closed());
            // Gone from the screen too, before the next one opens.
            ASSERT_TRUE(testing_support::settleAnimations());
        }
    }
}

// A tour step's information card: a dialog in both layouts whose key is its
// card, named "route" and the milliseconds, closed by the barrier and by
// Escape, after which its card is off the screen.
TEST_F(PopupRouter, TheInformationCardIsADialogThatItsKeyPointsAt) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        open(layout.width);
        for (const bool byEscape : {false, true}) {
            QPointer<QWidget> key;
            auto* image = new QLabel(QStringLiteral("Example"));
            AppPopup::openInfoMessagePopupWidget(QStringLiteral("reminders_shows_description"), key, image,
                                                 QStringLiteral("reminders_shows"));
            ASSERT_TRUE(key);
            auto* popup = qobject_cast<InfoMessagePopupWidget*>(key->parentWidget());
            ASSERT_TRUE(popup);
            ASSERT_TRUE(processEventsUntil([&] { return key && key->isVisible(); }));
            ASSERT_TRUE(testing_support::settleAnimations());
            const auto* route = dynamic_cast<const shared::ModalRoute*>(m_nav->topRoute());
            ASSERT_TRUE(route);
            EXPECT_EQ(route->options().kind, shared::ModalRoute::Kind::Dialog);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^route\\d+$")).match(route->settings().name).hasMatch());
            EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("infoMessageTitle"))->text(),
                      shared::tr(QStringLiteral("reminders_shows")));
            EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("infoMessageDescription"))->text(),
                      shared::tr(QStringLiteral("reminders_shows_description")));
            EXPECT_TRUE(key->isAncestorOf(image));
            EXPECT_FALSE(popup->findChild<QAbstractButton*>());
            EXPECT_LE(key->width(), shared::AppRouter::kDesktopSheetMaxWidth);
            if (!byEscape) {
                layout_checks::expectTidy(popup);
                saveScreenshot(m_nav.get(), QStringLiteral("networking_info_card_%1").arg(layout.name));
                tapBeside();
            } else {
                QTest::keyClick(key, Qt::Key_Escape);
            }
            EXPECT_TRUE(closed());
            // Off the screen at once, deleted a little later.
            EXPECT_TRUE(processEventsUntil([&] { return !key || !key->isVisible(); }));
        }
    }
}
