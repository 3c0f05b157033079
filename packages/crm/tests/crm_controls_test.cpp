/*
 * Tests three CRM controls outside their usual pages: the sheet that picks a responsible person,
 * the message composer and the chip. The sheet runs as a detached coroutine that writes to
 * m_answer when it closes, while its request for users waits in options->calls until the test
 * answers it. The composer is laid straight into the navigator, and the chip gets a plain window
 * of its own because its test needs real keyboard focus.
 */
#include <QLineEdit>
#include <QListWidget>

#include "common/detach.h"
#include "crm/widgets/crm_chip.h"
#include "crm/widgets/crm_composer.h"
#include "crm/widgets/crm_responsible_sheet.h"
#include "crm_screen_fixture.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {
namespace {

using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using namespace crm_screens;

class CrmControlsTest : public CrmScreenTest {
protected:
    // Opens the picker and waits for its users' request.
    void openPicker(std::optional<QString> current, bool unassigned) {
        // The name is moved into the coroutine's own parameter, so it lives as long as the sheet
        // needs it. The answer goes to a member by reference, which outlasts the test body.
        common::detach(
            [](std::optional<std::optional<CrmResponsiblePick>>& answer, std::optional<QString> current,
               bool unassigned) -> QCoro::Task<> {
                answer = co_await CrmResponsibleSheet::show(std::move(current), unassigned);
            }(m_answer, std::move(current), unassigned),
            QStringLiteral("the picker"));
        // Both the sheet and its request are waited for, since the tests go on to use m_sheet and
        // options->calls[0] without further checks.
        waitUntil([&] { return (m_sheet = findShown<CrmResponsibleSheet>()) != nullptr && !options->calls.isEmpty(); });
        settle();
    }
    // Returns the rows as displayed, so a message row such as "No one matches" is among them.
    QStringList rowsShown() const {
        QStringList rows;
        for (int i = 0; i < m_sheet->list()->count(); ++i) rows << m_sheet->list()->item(i)->text();
        return rows;
    }
    void clickRow(const QString& label) {
        const int row = m_sheet->rowOf(label);
        // A label that is not in the list gives a negative row. The ASSERT then leaves this helper
        // but not the test that called it.
        ASSERT_GE(row, 0) << label.toStdString();
        QListWidget* list = m_sheet->list();
        click(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    // Neither sorted nor alike in capitals, so the order in the sheet can't be the server's: the
    // small "a" of "ana" comes after the capitals L and R.
    const QList<CrmFilterOptionEntity> m_users{
        {7, QStringLiteral("Radu Marin")}, {3, QStringLiteral("ana petrescu")}, {9, QStringLiteral("Lee Moran")}};
    // Three outcomes in two layers. The outer value is empty while the sheet is open, the inner
    // one is empty when it was dismissed, and a pick without a user means "Unassigned".
    std::optional<std::optional<CrmResponsiblePick>> m_answer;
    CrmResponsibleSheet* m_sheet = nullptr;
};

TEST_F(CrmControlsTest, TheResponsibleSheetMarksTheCurrentPersonByNameAndAnswersThePick) {
    for (const Layout layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout);
        openPicker(QStringLiteral("  Ana Petrescu "), false);
        EXPECT_EQ(options->calls[0]->asked, CrmFilterOptionKind::users);
        EXPECT_EQ(m_sheet->state(), QStringLiteral("loading"));
        options->calls[0]->succeed(m_users);
        // Three users and the "unassigned" row.
        waitUntil([&] { return m_sheet->list()->count() == 4; });
        // "unassigned" first, then the users by name in code-unit order (capitals first); the current
        // one by its trimmed name, any case.
        EXPECT_EQ(rowsShown(), (QStringList{"Unassigned", "Lee Moran", "Radu Marin", "ana petrescu"}));
        EXPECT_EQ(m_sheet->marked(), QStringLiteral("ana petrescu"));
        look(QStringLiteral("responsible_") + QString::fromUtf8(layout.name));
        // A search narrows the users and drops the "unassigned" row.
        m_sheet->searchField()->input()->setFocus();
        // "mo" is found in "Moran" but not in "Marin", so one row is left.
        QTest::keyClicks(m_sheet->searchField()->input(), QStringLiteral("mo"));
        EXPECT_EQ(m_sheet->list()->count(), 1);
        // A search that matches no one says so, quoting the trimmed text.
        QTest::keyClicks(m_sheet->searchField()->input(), QStringLiteral("x "));
        EXPECT_EQ(rowsShown(), QStringList{"No one matches “mox”"});
        // The message is a row of the list like the others, but a click on it must not close the
        // sheet with an answer.
        clickRow(QStringLiteral("No one matches “mox”"));
        testing_support::flushEvents();
        EXPECT_FALSE(m_answer.has_value());
        // Two keys take away the blank and the "x", which leaves "mo" and brings Lee Moran back.
        QTest::keyClick(m_sheet->searchField()->input(), Qt::Key_Backspace);
        QTest::keyClick(m_sheet->searchField()->input(), Qt::Key_Backspace);
        clickRow(QStringLiteral("Lee Moran"));
        waitUntil([&] { return m_answer.has_value(); });
        ASSERT_TRUE(m_answer->has_value());
        ASSERT_TRUE((*m_answer)->user.has_value());
        EXPECT_EQ((*m_answer)->user->id, 9);
        // The second layout starts from a clean state: an old answer would end its wait at once,
        // and calls[0] would still be the first lap's request.
        m_answer.reset();
        options->calls.clear();
        m_shown.close();
    }
}

// A failed request leaves the sheet open with a button that asks again. The pick that follows has
// no user in it, yet it is an answer, unlike a dismissal.
TEST_F(CrmControlsTest, TheResponsibleSheetsUnassignedRowAndItsFailure) {
    openWindow(kNarrow);
    openPicker(std::nullopt, true);
    options->calls[0]->fail(500);
    waitUntil([&] { return m_sheet->state() == QLatin1String("Couldn't load the users"); });
    ASSERT_TRUE(m_sheet->retryButton()->isVisible());
    click(m_sheet->retryButton());
    ASSERT_EQ(options->calls.size(), 2);
    options->calls[1]->succeed(m_users);
    waitUntil([&] { return m_sheet->list()->count() == 4; });
    // No name was given and the "unassigned" flag was set, so the mark falls on that row.
    EXPECT_EQ(m_sheet->marked(), QStringLiteral("Unassigned"));
    clickRow(QStringLiteral("Unassigned"));
    waitUntil([&] { return m_answer.has_value(); });
    ASSERT_TRUE(m_answer->has_value());
    EXPECT_FALSE((*m_answer)->user.has_value());
}

TEST_F(CrmControlsTest, TheResponsibleSheetWithNoUsersSaysNoOneMatches) {
    openWindow(kNarrow);
    openPicker(std::nullopt, false);
    options->calls[0]->succeed({});
    // The "unassigned" row stays because nothing was searched for, and the message row quotes the
    // empty search text.
    waitUntil([&] { return m_sheet->list()->count() == 2; });
    EXPECT_EQ(rowsShown(), (QStringList{"Unassigned", "No one matches “”"}));
    EXPECT_TRUE(m_sheet->marked().isEmpty());
}

TEST_F(CrmControlsTest, ADismissedPickerAnswersNone) {
    openWindow(kNarrow);
    openPicker(QStringLiteral("Lee Moran"), false);
    options->calls[0]->succeed(m_users);
    waitUntil([&] { return m_sheet->list()->count() == 4; });
    // Leaving through the navigator ends the sheet's coroutine with an empty inner value, so the
    // caller still gets its reply.
    m_navigator->pop();
    waitUntil([&] { return m_answer.has_value(); });
    EXPECT_FALSE(m_answer->has_value());
}

// Nothing is sent from the CRM yet: a message typed stays where it is.
TEST_F(CrmControlsTest, TheComposerSaysSendingIsToComeAndKeepsTheText) {
    openWindow(kNarrow);
    auto* composer = new CrmComposer({{QStringLiteral("Reply"), QStringLiteral("Write a reply"), false},
                                      {QStringLiteral("Note"), QStringLiteral("Write a note"), true}},
                                     m_navigator);
    // No layout holds the composer, so it takes the navigator's width and its own preferred
    // height.
    composer->setGeometry(0, 0, m_navigator->width(), composer->sizeHint().height());
    composer->show();
    EXPECT_EQ(composer->selected(), 0);
    EXPECT_EQ(composer->input()->placeholderText(), QStringLiteral("Write a reply"));
    click(composer->chip(1));
    EXPECT_EQ(composer->selected(), 1);
    EXPECT_EQ(composer->input()->placeholderText(), QStringLiteral("Write a note"));
    composer->input()->setFocus();
    QTest::keyClicks(composer->input(), QStringLiteral("Call back on Monday"));
    for (QWidget* button : {composer->sendButton(), composer->attachButton()}) {
        // The notice from the first button could still be up and would satisfy the wait for the
        // second one, so it is removed before the click.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        click(button);
        waitUntil([&] { return !snackText().isEmpty(); });
        EXPECT_EQ(snackText(), shared::tr(QStringLiteral("coming_soon")));
        EXPECT_EQ(composer->input()->text(), QStringLiteral("Call back on Monday"));
    }
    // The Return key must not empty the field either.
    QTest::keyClick(composer->input(), Qt::Key_Return);
    EXPECT_EQ(composer->input()->text(), QStringLiteral("Call back on Monday"));
}

// Runs without the fixture, on a bare window that owns the chip and deletes it.
TEST(CrmChipKeys, AChipAnswersEnterReturnAndSpaceAndRingsItsFocus) {
    QWidget window;
    window.resize(300, 100);
    auto* chip = new CrmChip(nullptr, true, &window);
    chip->setState(QStringLiteral("Stage"), true);
    chip->setFocusPolicy(Qt::StrongFocus);
    chip->move(20, 20);
    window.show();
    window.activateWindow();
    // A widget gets keyboard focus only in an active window, so the test can't go on without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int clicks = 0;
    QObject::connect(chip, &QAbstractButton::clicked, chip, [&] { ++clicks; });
    chip->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chip->hasFocus());
    // The ring of the design system: its white inner line shows on the
    // active chip's tint, inside the chip's left end.
    const auto ringAtLeftEnd = [chip] {
        // grab() renders the chip anew, so no repaint has to be waited for. The limit of 250
        // leaves room for smoothed edges.
        const QColor shown = chip->grab().toImage().pixelColor(3, chip->height() / 2);
        return shown.red() >= 250 && shown.green() >= 250 && shown.blue() >= 250;
    };
    EXPECT_TRUE(ringAtLeftEnd());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        const int before = clicks;
        QTest::keyClick(chip, key);
        EXPECT_EQ(clicks, before + 1) << "key " << key;
    }
    // A key held down presses once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
    // The event's last argument marks it as an auto-repeat, so the count stays at the three
    // presses made in the loop.
    QApplication::sendEvent(chip, &repeat);
    EXPECT_EQ(clicks, 3);
    chip->clearFocus();
    EXPECT_FALSE(ringAtLeftEnd());
}

}  // namespace
}  // namespace crm
