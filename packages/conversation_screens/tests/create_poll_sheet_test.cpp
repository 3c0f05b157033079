/*
 * Drives a poll creation sheet through Qt key and mouse events and checks what it publishes, how
 * it keeps to its limits and when it closes. Each test calls open() first, since the sheet pointer
 * is null until then. Pressing publish stores the draft in the fixture and then waits on the
 * pending result, which leaves the sheet busy until the test sets that result. A true result lets
 * the sheet close itself, while false returns it to editing with its contents intact. Closing is
 * counted and hides the frame, so tests can tell one close from none or two.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "card_view_fixture.h"
#include "conversation_screens/widgets/create_poll_sheet.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"

using conversation::CloseAfter;
using conversation::CreatePollSheet;
using conversation::PollDraft;
using shared::DesktopSheetDialog;
using shared::tr;
using testing_support::processEventsUntil;

namespace {

// A poll sheet in its phone frame or desktop dialog frame, with what it
// published and whether it closed.
class CreatePollSheetTest : public ::testing::Test {
protected:
    // Builds a fresh sheet and replaces the frame of an earlier open(), so widget pointers taken
    // from that earlier sheet must not be used afterwards. Drafts and the close count are not
    // reset here.
    void open(bool desktop, const QString& title = QStringLiteral("Product team")) {
        auto* sheet = new CreatePollSheet(
            title,
            [this](PollDraft draft) {
                // Stored before the wait, so a test can read the draft while the sheet is still
                // busy.
                drafts << draft;
                return created.wait();
            },
            [this] {
                ++closes;
                // Hidden rather than destroyed, because the call comes from the sheet inside this
                // frame, whose code is still running.
                frame->hide();
            });
        frame = std::make_unique<DesktopSheetDialog>(
            sheet, 460, desktop ? DesktopSheetDialog::Form::dialog : DesktopSheetDialog::Form::bottomSheet);
        frame->resize(desktop ? 460 : 400, 760);
        frame->show();
        this->sheet = sheet;
        frame->activateWindow();
        // Qt gives a widget the keyboard focus only in the active window, so the hasFocus() checks
        // depend on this wait. A failed ASSERT in a helper leaves only the helper, not the test
        // that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // Sends key presses instead of setting the text, so the field's own input handling applies.
    // Text already in the field is not cleared.
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    void click(QWidget* widget) {
        ASSERT_TRUE(widget);
        // Visibility is required but being enabled is not, so tests can also press a disabled
        // button to show that nothing happens.
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Types the question, then the options in order, adding rows on demand. With the two rows a
    // new sheet has, a third option (i = 2) finds a count of 2 and presses add once. Pass at most
    // ten options: the add button is hidden at ten, and the loop ends only when the count has
    // grown.
    void fill(const QString& question, const QStringList& options) {
        type(sheet->questionField(), question);
        for (int i = 0; i < options.size(); ++i) {
            while (sheet->optionCount() <= i) click(sheet->addButton());
            type(sheet->optionField(i), options[i]);
        }
    }
    // Does nothing unless the environment variable names a folder, so ordinary runs write no
    // files. The name is given without its extension.
    void screenshot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        frame->grab().save(QDir(dir).filePath(name + ".png"));
    }

    std::unique_ptr<DesktopSheetDialog> frame;
    CreatePollSheet* sheet = nullptr;
    QList<PollDraft> drafts;
    // What the publish callback waits on; a test sets its result to end the wait.
    Pending created;
    int closes = 0;
};

}  // namespace

TEST_F(CreatePollSheetTest, PublishesOnlyAQuestionWithTwoFilledOptions) {
    const struct {
        const char* question;
        QStringList options;
        // Expected options after trimming and dropping blanks: " A ", "" and "B" give "A" and "B",
        // while "A" and " " leave only one and block publishing.
        QStringList published;  // empty: cannot publish
    } cases[] = {
        {"Lunch?", {"A", " "}, {}},
        {"Lunch?", {" A ", "", "B"}, {"A", "B"}},
        {"   ", {"A", "B"}, {}},
        {"Lunch?", {"Pizza", "Soup", "Salad"}, {"Pizza", "Soup", "Salad"}},
    };
    for (const auto& c : cases) {
        open(false);
        fill(QLatin1String(c.question), c.options);
        EXPECT_EQ(sheet->canPublish(), !c.published.isEmpty()) << c.question;
        EXPECT_EQ(sheet->publishButton()->isEnabled(), !c.published.isEmpty());
        // The list spans all cases of the loop; without this the last case would find two drafts
        // instead of one.
        drafts.clear();
        click(sheet->publishButton());
        if (c.published.isEmpty()) {
            EXPECT_TRUE(drafts.isEmpty());
            continue;
        }
        ASSERT_EQ(drafts.size(), 1);
        EXPECT_EQ(drafts[0].question, QStringLiteral("Lunch?"));
        EXPECT_EQ(drafts[0].options, c.published);
        EXPECT_FALSE(drafts[0].anonymous);
        EXPECT_FALSE(drafts[0].multiple);
        EXPECT_FALSE(drafts[0].closesAt);
        created.result = true;
        ASSERT_TRUE(processEventsUntil([&] { return closes == 1; }));
        // Back to zero, or the next published case would pass its wait before its own sheet had
        // closed.
        closes = 0;
    }
}

TEST_F(CreatePollSheetTest, KeepsToTheLimitsOfQuestionAndOptions) {
    open(true);
    EXPECT_FALSE(sheet->grabHandle()->isVisible());
    EXPECT_EQ(sheet->optionCount(), 2);
    // Two options are the minimum, so neither of the first two rows can be removed.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(sheet->removeButton(i)->isEnabled());
    // Set in one go, as a paste would be, so the limit must cut existing text and not just refuse
    // further keys: 320 characters become 300.
    sheet->questionField()->setPlainText(QString(320, u'q'));
    EXPECT_EQ(sheet->questionField()->toPlainText().size(), CreatePollSheet::maxQuestion);
    EXPECT_EQ(sheet->questionCounter()->text(), QStringLiteral("300 / 300"));
    type(sheet->optionField(0), QString(120, u'o'));
    EXPECT_EQ(sheet->optionField(0)->text().size(), CreatePollSheet::maxOption);
    // Eight presses take the count from 2 to 10, where the add button disappears.
    for (int i = 2; i < 10; ++i) click(sheet->addButton());
    EXPECT_EQ(sheet->optionCount(), 10);
    EXPECT_FALSE(sheet->addButton()->isVisible());
    // Rows are indexed from 0 but their hints count from 1, so index 9 reads 10.
    EXPECT_EQ(sheet->optionField(9)->placeholderText(), tr(QStringLiteral("poll_option_hint"), {QStringLiteral("10")}));
    ASSERT_TRUE(processEventsUntil([&] { return sheet->optionField(9)->hasFocus(); }));
    click(sheet->removeButton(9));
    EXPECT_EQ(sheet->optionCount(), 9);
    EXPECT_TRUE(sheet->addButton()->isVisible());
    screenshot(QStringLiteral("poll_sheet_full_desktop"));
}

TEST_F(CreatePollSheetTest, ArrowsMoveAnOptionWithItsTextAndFocus) {
    open(false);
    EXPECT_TRUE(sheet->grabHandle()->isVisible());
    fill(QStringLiteral("Order?"), {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    // An added option takes the focus once it is laid out.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->optionField(2)->hasFocus(); }));
    EXPECT_FALSE(sheet->upButton(0)->isEnabled());
    EXPECT_TRUE(sheet->downButton(0)->isEnabled());
    EXPECT_TRUE(sheet->upButton(2)->isEnabled());
    EXPECT_FALSE(sheet->downButton(2)->isEnabled());
    // The wait for the third row's focus has to come before this part, since a focus still pending
    // could land later and take it from the moved field.
    QLineEdit* moved = sheet->optionField(0);
    moved->setFocus();
    click(sheet->downButton(0));
    // Compares the widget itself, not its text: the row must travel whole, as swapping texts
    // between fixed rows would leave the focus and cursor behind.
    ASSERT_EQ(sheet->optionField(1), moved);
    EXPECT_TRUE(moved->hasFocus());
    EXPECT_EQ(sheet->filledOptions(),
              (QStringList{QStringLiteral("second"), QStringLiteral("first"), QStringLiteral("third")}));
    // The last row goes up one place, so second, first, third becomes second, third, first.
    click(sheet->upButton(2));
    EXPECT_EQ(sheet->filledOptions(),
              (QStringList{QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("first")}));
    // The rows stand in that order on screen.
    const auto top = [&](int i) { return sheet->optionField(i)->mapTo(sheet, QPoint(0, 0)).y(); };
    EXPECT_LT(top(0), top(1));
    EXPECT_LT(top(1), top(2));
    // Enter moves to the next option and leaves the last one.
    sheet->optionField(0)->setFocus();
    QTest::keyClick(sheet->optionField(0), Qt::Key_Return);
    EXPECT_TRUE(sheet->optionField(1)->hasFocus());
    sheet->optionField(2)->setFocus();
    QTest::keyClick(sheet->optionField(2), Qt::Key_Return);
    EXPECT_FALSE(sheet->optionField(2)->hasFocus());
    screenshot(QStringLiteral("poll_sheet_phone"));
}

TEST_F(CreatePollSheetTest, TheCloseAfterChoiceOutlivesTogglingAndCountsFromThePress) {
    open(true);
    fill(QStringLiteral("Offsite?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    EXPECT_FALSE(sheet->closeAfterPicker()->isVisible());
    click(sheet->toggleRow(QStringLiteral("poll_close_automatically")));
    ASSERT_TRUE(sheet->closeAfterPicker()->isVisible());
    EXPECT_EQ(sheet->closeAfter(), CloseAfter::day);
    EXPECT_EQ(sheet->chipLook(CloseAfter::day), 1.0) << "a picker that comes shows its choice at once";
    EXPECT_EQ(sheet->chipLook(CloseAfter::week), 0.0);
    // The looks are read straight after this press, before the event loop has time to finish the
    // cross-fade between 0 (not chosen) and 1 (chosen).
    click(sheet->closeAfterChip(CloseAfter::week));
    // The looks cross over in 150 ms, not at once.
    EXPECT_LT(sheet->chipLook(CloseAfter::week), 1.0);
    EXPECT_GT(sheet->chipLook(CloseAfter::day), 0.0);
    EXPECT_TRUE(processEventsUntil(
        [&] { return sheet->chipLook(CloseAfter::week) == 1.0 && sheet->chipLook(CloseAfter::day) == 0.0; },
        std::chrono::seconds(1)));
    screenshot(QStringLiteral("poll_sheet_close_after_desktop"));
    // Switching off hides the picker but keeps the chosen week, which must not reach the draft
    // below.
    click(sheet->toggleRow(QStringLiteral("poll_close_automatically")));
    EXPECT_FALSE(sheet->closeAfterPicker()->isVisible());
    click(sheet->toggleRow(QStringLiteral("poll_anonymous_title")));
    click(sheet->publishButton());
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_FALSE(drafts[0].closesAt);
    EXPECT_TRUE(drafts[0].anonymous);
    // A failed publish keeps the sheet open, so the same form can be changed and sent again.
    created.result = false;
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->busy(); }));
    click(sheet->toggleRow(QStringLiteral("poll_close_automatically")));
    EXPECT_EQ(sheet->closeAfter(), CloseAfter::week);
    click(sheet->closeAfterChip(CloseAfter::day));
    click(sheet->toggleRow(QStringLiteral("poll_multiple_title")));
    // The closing time is taken at the press, so it must lie between these two readings plus 24
    // hours. One counted from the opening of the sheet or from the toggle would fall before the
    // lower bound.
    const common::DateTime before = common::DateTime::now();
    click(sheet->publishButton());
    const common::DateTime after = common::DateTime::now();
    // The failed attempt counts too, so the second press makes two drafts.
    ASSERT_EQ(drafts.size(), 2);
    ASSERT_TRUE(drafts[1].closesAt);
    EXPECT_TRUE(drafts[1].multiple);
    EXPECT_GE(drafts[1].closesAt->microsecondsSinceEpoch(), before.addSeconds(24 * 3600).microsecondsSinceEpoch());
    EXPECT_LE(drafts[1].closesAt->microsecondsSinceEpoch(), after.addSeconds(24 * 3600).microsecondsSinceEpoch());
    created.result = true;
    ASSERT_TRUE(processEventsUntil([&] { return closes == 1; }));
}

TEST_F(CreatePollSheetTest, WhileBusyOnlyTheCloseButtonWorksAndAFailureKeepsTheForm) {
    open(false);
    fill(QStringLiteral("Coffee?"), {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Tea")});
    click(sheet->publishButton());
    ASSERT_TRUE(sheet->busy());
    screenshot(QStringLiteral("poll_sheet_busy_phone"));
    EXPECT_FALSE(sheet->publishButton()->isEnabled());
    type(sheet->questionField(), QStringLiteral(" more"));
    type(sheet->optionField(0), QStringLiteral("!"));
    click(sheet->toggleRow(QStringLiteral("poll_multiple_title")));
    // Sent without click(), whose visibility check would fail if the busy sheet hid one of these
    // buttons.
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->removeButton(2), Qt::LeftButton);
    QTest::mouseClick(sheet->downButton(0), Qt::LeftButton);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->questionField()->toPlainText(), QStringLiteral("Coffee?"));
    EXPECT_EQ(sheet->filledOptions(),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Tea")}));
    EXPECT_EQ(sheet->optionCount(), 3);
    EXPECT_EQ(closes, 0);
    created.result = false;
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->busy(); }));
    EXPECT_TRUE(sheet->publishButton()->isEnabled());
    EXPECT_EQ(sheet->questionField()->toPlainText(), QStringLiteral("Coffee?"));
    EXPECT_EQ(sheet->filledOptions().size(), 3);
    EXPECT_EQ(closes, 0);
    // Published again; the header's close button still closes while busy,
    // and the closed sheet ignores the result.
    click(sheet->publishButton());
    ASSERT_TRUE(sheet->busy());
    click(sheet->closeButton());
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(drafts.size(), 2);
    created.result = true;
    // Waits until every started publish call has returned; the extra round of events then lets the
    // sheet's own continuation run. A result that was not ignored would raise the close count to
    // 2.
    ASSERT_TRUE(processEventsUntil([&] { return created.returned == created.calls; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);
}

TEST_F(CreatePollSheetTest, TheQuestionHasTheFocusAndEnterMovesToTheFirstOption) {
    open(false);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->questionField()->hasFocus(); }));
    // Typed without type(), which would set the focus itself and hide whether the sheet had done
    // so.
    QTest::keyClicks(sheet->questionField(), QStringLiteral("Where?"));
    QTest::keyClick(sheet->questionField(), Qt::Key_Return);
    // A plain text edit normally starts a new line on Enter, so the unchanged text shows that the
    // key was taken for navigation.
    EXPECT_EQ(sheet->questionField()->toPlainText(), QStringLiteral("Where?"));
    EXPECT_TRUE(sheet->optionField(0)->hasFocus());
}

TEST_F(CreatePollSheetTest, ALongTitleTakesTwoLinesEndingInAnEllipsis) {
    const QString title = QStringLiteral("The very long name of a conversation about many things ").repeated(4);
    open(true, title);
    auto* label = sheet->findChild<QLabel*>(QStringLiteral("pollSheetTitle"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // Two lines of the label's font plus 4 pixels of slack; with a line spacing of 20 the label
    // may be 44 high.
    EXPECT_LE(label->height(), QFontMetrics(label->font()).lineSpacing() * 2 + 4);
    // Without its final ellipsis the label must be an exact beginning of the full translated
    // title, so nothing is cut from the middle and no line breaks are inserted.
    EXPECT_TRUE(tr(QStringLiteral("new_poll_in"), {title}).startsWith(label->text().chopped(1)));
    screenshot(QStringLiteral("poll_sheet_long_title_desktop"));
}
