#include <algorithm>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/messages/messages_page_views.h"
#include "messages_page_fixture.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "testing/key_walk.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

namespace {

// The page with the program's views (the hover toolbar among them).
struct ChatPaneTabWalk : ::testing::Test, PageFixture {
    ChatPaneTabWalk() { conversation::installMessagesPageViews(); }
    // The window active and the page's list showing rows.
    void activateWithRows(shared::ChatWidget* list) {
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top.get()));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !list->visibleRowIds().isEmpty(); }));
    }
};

// Both layouts of the chat pane: the desktop's pane and the phone's page.
const struct {
    const char* name;
    bool embedded;
    int width;
} kLayouts[] = {{"desktop", true, 1000}, {"phone", false, 420}};

// The chat pane walked with real Tab presses in both layouts: the header's
// buttons, the current message of the list (with its stops) and the
// composer's controls each draw the focus ring, in the order they are drawn.
TEST_F(ChatPaneTabWalk, EveryStopDrawsTheRingInTheDrawnOrder) {
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        conversation::MessagesPage& shown = show(layout.embedded, layout.width);
        shared::ChatWidget* list = shown.chat();
        ASSERT_NO_FATAL_FAILURE(activateWithRows(list));
        const auto where = [list](QWidget* focused) {
            if (focused != list) return QRect();
            const auto stop = list->focusedStopRect();
            return stop ? stop->toAlignedRect() : QRect();
        };
        const QList<testing_support::TabStop> stops =
            testing_support::walkWithTab(top.get(), shared::AppColors::secondary.s2, where, 40);
        QStringList names;
        for (const auto& stop : stops) names << QString::fromStdString(stop.name);
        const std::string walked = names.join(u' ').toStdString();
        testing_support::expectTabWalkInDrawnOrder(stops);
        // The header before the list, the list's current message, then the composer.
        const auto first = [&](const auto& pick) {
            for (int i = 0; i < stops.size(); ++i)
                if (pick(stops[i].widget)) return i;
            return -1;
        };
        const int header = first([&](QWidget* w) { return w != list && w->mapTo(top.get(), QPoint()).y() < 80; });
        const int inList = first([&](QWidget* w) { return w == list; });
        QWidget* composer = shown.composer();
        const int inComposer = first([&](QWidget* w) { return composer && composer->isAncestorOf(w); });
        EXPECT_GE(header, 0) << walked;
        EXPECT_GT(inList, header) << walked;
        EXPECT_GT(inComposer, inList) << walked;
        EXPECT_GE(stops.size(), 4) << walked;
        // The desktop's current message has its hover toolbar's buttons before it.
        const auto inTheList =
            std::count_if(stops.begin(), stops.end(), [&](const auto& s) { return s.widget == list; });
        EXPECT_GE(inTheList, layout.embedded ? 3 : 1) << walked;
        // The title block opens the details; the desktop's emoji and attach buttons are stops too.
        const auto walkedThrough = [&](const char* name) {
            return std::any_of(stops.begin(), stops.end(),
                               [&](const auto& s) { return s.widget->objectName() == QLatin1String(name); });
        };
        EXPECT_TRUE(walkedThrough("titleBlock")) << walked;
        if (layout.embedded) {
            EXPECT_TRUE(walkedThrough("emojiButton")) << walked;
            EXPECT_TRUE(walkedThrough("attachButton")) << walked;
        }
        page.reset();
        top.reset();
    }
}

// With a text in the desktop composer, Tab goes from the field to the send
// button, which draws the ring, and Enter on it sends the text.
TEST_F(ChatPaneTabWalk, TabReachesTheSendButtonAndEnterOnItSends) {
    conversation::MessagesPage& shown = show(true, 1000);
    ASSERT_NO_FATAL_FAILURE(activateWithRows(shown.chat()));
    shared::ComposerTextField* field = shown.desktopComposer()->field();
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, QStringLiteral("on my way"));
    testing_support::flushEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* send = QApplication::focusWidget();
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->objectName(), QStringLiteral("composerAction"));
    layout_checks::expectFocusRingShows(send, send->parentWidget());
    QTest::keyClick(send, Qt::Key_Return);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return posted.size() == 1; }));
    EXPECT_EQ(posted[0].at("body"), "on my way");
}

}  // namespace

namespace {

// The chat pane in Romanian in both layouts, with the keys on the newest
// message: nothing cut off or overlapping, every text read as words.
TEST_F(ChatPaneTabWalk, TheKeyedChatPaneInRomanianIsTidyInBothLayouts) {
    shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        conversation::MessagesPage& shown = show(layout.embedded, layout.width);
        shared::ChatWidget* list = shown.chat();
        ASSERT_NO_FATAL_FAILURE(activateWithRows(list));
        // Tab from the header's last button enters the list.
        QWidget* more = shown.headerButton(QStringLiteral("more"));
        ASSERT_NE(more, nullptr);
        more->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(more, Qt::Key_Tab);
        EXPECT_TRUE(list->hasFocus());
        EXPECT_TRUE(list->currentMessage().has_value());
        testing_support::flushEvents();
        layout_checks::expectTidy(&shown);
        saveScreenshot(top.get(), QStringLiteral("chat_pane_keys_%1_ro").arg(layout.name));
        page.reset();
        top.reset();
    }
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

}  // namespace
