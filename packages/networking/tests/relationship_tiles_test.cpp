#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/routing/app_popup.h"
#include "networking/view/popup/custom_reminder/custom_reminder_popup_widget.h"
#include "shared/popups/date_sheet.h"
#include "sheet_test.h"
#include "standin/relationship_service.h"

using namespace networking;
using namespace networking_tests;
using testing_support::processEventsUntil;

namespace {

standin::RelationshipService& service() { return Frame::get().services.relationship(); }

// The value a summary tile shows, as a screen reader reads it.
QString tileValue(RelationshipPage* page, int index) {
    auto* tile = page->tiles().at(index)->findChild<QWidget*>(QStringLiteral("summaryTile"));
    return tile ? tile->accessibleDescription() : QString();
}

// The changes the page sent: every request that is not a read.
qsizetype changesSent() {
    qsizetype changes = 0;
    for (const auto& request : Frame::get().services.server().requests())
        if (request.method != "GET") ++changes;
    return changes;
}

class SummaryTiles : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        Frame::get().services.server().setRecording(true);
        id = service().contactIds(1).at(3);
        AppPopup::openRelationshipPopUpWidget(id);
        page = shown<RelationshipPage>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(processEventsUntil([&] { return page->tabBar() != nullptr && page->tiles().size() == 3; }));
    }
    void clickTile(int index) { QTest::mouseClick(page->tiles().at(index), Qt::LeftButton); }

    qint64 id = 0;
    QPointer<RelationshipPage> page;
};

}  // namespace

// The frequency tile opens the recurrence editor; a saved rule shows on the
// tile at once, while the contact's reload is still on its way.
TEST_F(SummaryTiles, TheFrequencyTileShowsTheSavedRuleBeforeTheReload) {
    const auto& items = page->controller().interactionItems.value().info.items;
    ASSERT_EQ(items.size(), 3);
    ASSERT_EQ(items[0].actionType, InteractionActionType::frequency);
    const QString before = tileValue(page, 0);
    clickTile(0);
    auto* editor = shown<CustomReminderPopUpWidget>();
    ASSERT_TRUE(editor);
    CustomReminderController& rule = *editor->controller();
    rule.frequency.setData(RecurrenceType::year);
    rule.onUpdateFreq();
    const QString yearly = getRecurrenceFreq(RecurrenceType::year, 1);
    ASSERT_NE(before, yearly);

    service().slowContact(id, std::chrono::milliseconds(1500));
    const auto fast = qScopeGuard([this] { service().slowContact(id, std::chrono::milliseconds(0)); });
    QPointer<CustomReminderPopUpWidget> closing = editor;
    QWidget* save = sheetButtonOf(editor);
    ASSERT_TRUE(save);
    click(save);
    ASSERT_TRUE(processEventsUntil([&] { return tileValue(page, 0) == yearly; }));
    // The reload has not answered yet: the controller still holds the old rule.
    const auto& shownContact = page->controller().contact.value();
    ASSERT_TRUE(shownContact && shownContact->relationship);
    EXPECT_NE(shownContact->relationship->frequencyText.value_or(QString()), yearly);
    // Then the service's answer replaces the tiles, with the same rule.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto& c = page->controller().contact.value();
            return c && c->relationship && c->relationship->frequencyText == yearly;
        },
        std::chrono::milliseconds(5000)));
    EXPECT_EQ(tileValue(page, 0), yearly);
    EXPECT_TRUE(!closing || !closing->isVisible());
}

// The next-reminder tile opens the calendar; closing it without a day, or
// clearing it, sends nothing and leaves the tile as it was.
TEST_F(SummaryTiles, ACalendarClosedUnsavedChangesNothing) {
    ASSERT_EQ(page->controller().interactionItems.value().info.items[1].actionType,
              InteractionActionType::nextReminder);
    const QString before = tileValue(page, 1);
    const qsizetype sent = changesSent();
    for (const char* way : {"escape", "clear"}) {
        SCOPED_TRACE(way);
        clickTile(1);
        shared::DateSheet* sheet = shown<shared::DateSheet>();
        ASSERT_TRUE(sheet);
        QPointer<shared::DateSheet> calendar = sheet;
        if (QByteArray(way) == "escape")
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            click(sheet->clearButton());
        ASSERT_TRUE(processEventsUntil([&] { return !calendar || !calendar->isVisible(); }));
        wait(300);
        EXPECT_EQ(changesSent(), sent);
        EXPECT_EQ(tileValue(page, 1), before);
        EXPECT_TRUE(page->isVisible());
    }
}
