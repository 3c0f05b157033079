/*
 * Sets a reminder on the first contact of one group, marks that contact as contacted with a
 * further reminder, then reads the contact back and reports what it holds. Both reminders pass
 * through `chooseAndSave`, reached once from the row's menu and once from a field of the contacted
 * sheet, and both menu entries through `fromTheRowsMenu`. The start time is taken before the first
 * change, because the final report uses it to tell new entries from old ones. A step that fails is
 * reported and ends the run.
 */
#include "reminders_scenario.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/relationships/contacted/mark_as_contacted_page.h"
#include "networking/pages/relationships/intent/set_intent_popup_page.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"

namespace runner_scenarios {

namespace {

// Finds a visible `T` below any top-level widget; if there are several, the last one visited wins.
// Widgets of zero height are passed over even when Qt calls them visible. `findChildren` leaves
// out the widget it is called on, so a `T` that is itself a window without a parent is not found.
template <class T>
T* shownOne() {
    T* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible() && w->height() > 0) found = w;
    return found;
}

void clickAt(QWidget* widget) {
    // `QTest::mouseClick` delivers to the widget it is given and does not look for a child under
    // the point, so the child is found here and the point mapped into it. In a 100x40 widget the
    // middle is (49,19); a child placed at (40,10) gets the click at (9,9).
    const QPoint middle = widget->rect().center();
    QWidget* target = widget->childAt(middle);
    if (!target) target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

void typeNote(shared::EditTextRoundedWidget* field, const QString& text) {
    QWidget* input = field->textEdit();
    QTest::mouseClick(input, Qt::LeftButton);
    QTest::keyClicks(input, text);
}

// The text must match exactly, case included; null when no chip has it.
networking::CatchUpChip* chipTitled(networking::CatchUpWidget* row, const QString& title) {
    for (networking::CatchUpChip* chip : row->chips())
        if (chip->text() == title) return chip;
    return nullptr;
}

// An invalid index means that the tree has no such section, which lets callers use this as the
// condition of a wait.
QModelIndex header(networking::SectionTreeView* tree, const QString& key) {
    for (const QModelIndex& index : tree->sectionModel()->sectionIndexes())
        if (networking::SectionTreeModel::nodeOf(index)->section->groupTitle == key) return index;
    return {};
}

// Opens the row's menu with its "more" mark and taps `entry`.
QCoro::Task<bool> fromTheRowsMenu(ScenarioSteps& steps, QPointer<networking::SectionTreeView> tree,
                                  const QModelIndex& row, networking::MenuItemType entry) {
    // The mark's rectangle follows from the row's `visualRect`, so the row is scrolled into view
    // before it is computed. The mark is painted by the delegate, hence the click on the viewport.
    tree->scrollTo(row);
    const QRect more =
        networking::SectionRowDelegate::moreMarkOf(*networking::SectionTreeModel::nodeOf(row), tree->visualRect(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, more.center());
    QPointer<networking::MenuPopupWidget> menu;
    if (!co_await steps.until([&] { return (menu = shownOne<networking::MenuPopupWidget>()) != nullptr; }, 10000))
        co_return false;
    networking::MenuPillRow* item = menu->rowOf(entry);
    if (!item) co_return false;
    clickAt(item);
    // Success means that the menu has gone as well, not only that the entry was clicked.
    co_return co_await steps.until([] { return !shownOne<networking::MenuPopupWidget>(); }, 5000);
}

// The catch-up sheet in reminder mode: a quick choice, then save.
QCoro::Task<QString> chooseAndSave(ScenarioSteps& steps, const QString& choice, const QString& note) {
    // An empty string stands for failure at any step, so callers need only `isEmpty()`. A saved
    // reminder whose text was empty would look like a failure too.
    QPointer<networking::SetIntentPopupPage> sheet;
    if (!co_await steps.until(
            [&] { return (sheet = shownOne<networking::SetIntentPopupPage>()) && !sheet->showsLoading(); }, 15000))
        co_return {};
    // An empty note leaves the field untouched, as for the second reminder.
    if (!note.isEmpty()) typeNote(sheet->notesField(), note);
    networking::CatchUpChip* chip = chipTitled(sheet->nextReminderRow(), choice);
    if (!chip) co_return {};
    // A condition that is never true makes `until` run to its limit, which turns it into a plain
    // pause.
    co_await steps.until([] { return false; }, 450);  // clear of the previous press's burst
    if (!chip) co_return {};
    clickAt(chip);
    if (!co_await steps.until([&] { return sheet && sheet->saveButton()->isEnabled(); }, 5000)) co_return {};
    // Read before the save click, since the sheet, and the controller reached through it, may be
    // gone once it closes.
    const QString text = sheet->controller()->nextReminderText.value();
    // The choice becomes part of the picture's name: "Next week" gives `reminder_next_week`.
    saveScenarioShot(QStringLiteral("networking"),
                     QStringLiteral("reminder_%1").arg(choice.toLower().replace(u' ', u'_')));
    clickAt(sheet->saveButton());
    if (!co_await steps.until([] { return !shownOne<networking::SetIntentPopupPage>(); }, 10000)) co_return {};
    co_return text;
}

}  // namespace

QCoro::Task<> setAReminderAndMarkContacted(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    if (!page) co_return;
    QPointer<networking::SectionTreeView> tree = page->contactsPage()->sectionsView();
    const QString friends = QStringLiteral("Close friends");
    if (!co_await steps.until([&] { return tree && header(tree, friends).isValid(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking reminder no group"));
        co_return;
    }
    // Only a folded group is clicked, as the click is there to open it.
    if (!tree->isExpanded(header(tree, friends))) {
        tree->scrollTo(header(tree, friends));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(header(tree, friends)).center());
    }
    QModelIndex row;
    co_await steps.until(
        [&] {
            const QModelIndex group = tree ? header(tree, friends) : QModelIndex();
            // Children of other kinds are skipped and the loop stops at the first contact. Once
            // `row` is valid, later polls skip the search and wait only for the tree to rest.
            for (int r = 0; group.isValid() && r < tree->model()->rowCount(group) && !row.isValid(); ++r) {
                const QModelIndex child = tree->model()->index(r, 0, group);
                if (networking::SectionTreeModel::nodeOf(child)->kind == networking::SectionNode::Kind::contact)
                    row = child;
            }
            return row.isValid() && tree->isResting();  // the row has come where it is tapped
        },
        10000);
    if (!row.isValid()) {
        steps.say(QStringLiteral("scenario: networking reminder no contact"));
        co_return;
    }
    // A copy, so the name and id stay usable whatever the model does during the steps below.
    const networking::ContactViewItem contact = networking::SectionTreeModel::nodeOf(row)->contact();
    const qint64 id = contact.id.value_or(0);
    const common::DateTime started = common::DateTime::now();

    if (!co_await fromTheRowsMenu(steps, tree, row, networking::MenuItemType::setReminder)) {
        steps.say(QStringLiteral("scenario: networking reminder menu has no set reminder"));
        co_return;
    }
    const QString tomorrow = co_await chooseAndSave(steps, QStringLiteral("Tomorrow"), QStringLiteral("Plan the trip"));
    if (tomorrow.isEmpty()) {
        steps.say(QStringLiteral("scenario: networking reminder not set"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking reminder set %1 %2").arg(contact.firstName, tomorrow));

    if (!tree || !co_await fromTheRowsMenu(steps, tree, row, networking::MenuItemType::markAsContacted)) {
        steps.say(QStringLiteral("scenario: networking contacted menu has no entry"));
        co_return;
    }
    QPointer<networking::MarkAsContactedPage> mark;
    if (!co_await steps.until(
            [&] { return (mark = shownOne<networking::MarkAsContactedPage>()) && mark->headerCard(); }, 15000)) {
        steps.say(QStringLiteral("scenario: networking contacted sheet did not open"));
        co_return;
    }
    clickAt(mark->kinds()->tiles().value(0));  // call
    typeNote(mark->notesField(), QStringLiteral("Talked about the trip"));
    co_await steps.until([] { return false; }, 450);  // clear of the tile's press burst
    if (!mark) co_return;
    clickAt(mark->reminderField()->field());
    const QString nextWeek = co_await chooseAndSave(steps, QStringLiteral("Next week"), QString());
    // The catch-up sheet opens over the contacted sheet, so besides the saved reminder the sheet
    // beneath must still be there to be saved itself.
    if (nextWeek.isEmpty() || !mark) {
        steps.say(QStringLiteral("scenario: networking contacted no next reminder"));
        co_return;
    }
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("mark_as_contacted"));
    // The sheet's own save button, in the row under its content.
    QWidget* sheet = mark;
    while (sheet && sheet->objectName() != QLatin1String("bottomSheet")) sheet = sheet->parentWidget();
    QWidget* save = sheet ? sheet->findChild<QWidget*>(QStringLiteral("rightButton")) : nullptr;
    if (!save || !save->isVisible()) {
        steps.say(QStringLiteral("scenario: networking contacted sheet has no save"));
        co_return;
    }
    clickAt(save);
    if (!co_await steps.until([] { return !shownOne<networking::MarkAsContactedPage>(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking contacted sheet stays"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking contacted ") + contact.firstName);

    // What the service now holds for the contact, read again from it.
    std::optional<networking::ContactViewItem> held;
    networking::contactsController().getContactDetails(
        id, [&held](const networking::ContactViewItem& item) { held = item; });
    if (!co_await steps.until([&] { return held.has_value(); }, 10000)) {
        steps.say(QStringLiteral("scenario: networking holds nothing"));
        co_return;
    }
    // Interactions stamped up to five seconds before the start still count as new: with a start at
    // 12:00:00, one at 11:59:55 is in and one at 11:59:54 is out.
    QStringList kinds;
    if (held->relationship)
        for (const auto& interaction : held->relationship->interactions)
            if (!interaction.datetime.isBefore(started.addSeconds(-5)))
                kinds << networking::wireValue(interaction.interactionType);
    // Counts one-off reminders that lie after the start, so one that was already pending before
    // this run is listed too. The days are local dates in ISO form, for which sorting as text is
    // sorting by time: 2024-05-09 comes before 2024-05-16.
    QStringList days;
    for (const auto& reminder : held->reminders)
        if (!reminder.repetitionFreq && reminder.dateStart.isAfter(started))
            days << reminder.dateStart.toLocal().date().toString(Qt::ISODate);
    days.sort();
    steps.say(QStringLiteral("scenario: networking holds %1: %2 new interaction %3, reminders %4")
                  .arg(contact.firstName)
                  .arg(kinds.size())
                  .arg(kinds.join(u','), days.join(QStringLiteral(" and "))));
}

}  // namespace runner_scenarios
