/*
 * Plays a person's way through the networking settings with synthetic clicks and keys, and tells
 * each milestone or failure through `steps.say`. `openRelationshipSettings` hands its page to
 * `useRelationshipSettings`, which creates a group, renames a sub-group and answers the sign-out
 * question. A step acts, then awaits a bounded `until` for the result, so widgets can vanish in
 * between; that is why pages are held in `QPointer`s and tested again. The group steps are judged
 * by what the group controller holds, not by what the sheets show.
 */
#include "relationship_settings_scenario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/group_controller.h"
#include "networking/pages/groups/add_group_popup_widget.h"
#include "networking/pages/groups/group_page.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/settings/settings_page.h"
#include "networking/view/section_header_widget.h"
#include "shared/framework/translations.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace runner_scenarios {

namespace {

// Types as a person does: one key event per character.
void typeText(QLineEdit* edit, const QString& text) {
    // Typed text goes in at the cursor and leaves what the field already holds, so a caller that
    // wants to replace text has to select it first.
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// The confirm button of the sheet that shows `content`, not of one under it.
QWidget* sheetButton(QWidget* content) {
    // The climb starts at `content` itself and stops at the nearest enclosing sheet, so with
    // sheets stacked the search stays inside the right one. The result is null when there is no
    // such sheet or it has no button of that name.
    QWidget* sheet = content;
    while (sheet && !qobject_cast<shared::BaseViewBottomSheetWidget*>(sheet)) sheet = sheet->parentWidget();
    return sheet ? sheet->findChild<QWidget*>(QStringLiteral("rightButton")) : nullptr;
}

// Reads the controller's list as it is at this moment and returns a copy, so callers that wait for
// a change have to call it again. The first group with the title wins, which makes the scenario
// depend on a title that no earlier group has.
std::optional<networking::GroupViewItem> storedGroup(const QString& title) {
    for (const auto& g : networking::groupController().items.value())
        if (g.title == title) return g;
    return std::nullopt;
}

// Clicks the middle of what a painted list row draws at `point`.
void clickList(networking::GroupListView* list, const QPoint& point) {
    // `point` is in viewport coordinates, the ones `visualRect` gives. The event goes to the
    // viewport because that is the widget in which an item view receives its mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
}

}  // namespace

// `steps` is held by reference across the awaits, so the caller has to keep it alive until the
// task ends. Failure is an empty pointer; two exits give it without a message: the card not being
// found a second time, and a main page without a settings button.
QCoro::Task<QPointer<networking::SettingsPage>> openRelationshipSettings(ScenarioSteps& steps) {
    const QPointer<presentation::DesktopShell> shell = co_await shellWithApplications(steps);
    if (!shell) {
        steps.say(QStringLiteral("scenario: networking no applications tile"));
        co_return {};
    }
    QTest::mouseClick(shell->rail()->tile(presentation::DesktopSection::apps), Qt::LeftButton);
    QPointer<QWidget> card;
    // Assigns and tests in one go, so a successful wait leaves `card` on the widget found last. It
    // runs again once the windows rest, because the card found first may have been replaced while
    // they moved.
    const auto findCard = [&] { return (card = shownAppCard(QStringLiteral("Networking"))) != nullptr; };
    if (!co_await steps.until(findCard, 15000)) {
        steps.say(QStringLiteral("scenario: networking no launcher card"));
        co_return {};
    }
    // The result is dropped on purpose here and in the like waits below: windows that do not come
    // to rest within the limit only delay the run, they do not end it.
    co_await steps.until(windowsAtRest, 5000);
    if (!co_await steps.until(findCard, 5000)) co_return {};
    QTest::mouseClick(card, Qt::LeftButton);
    QPointer<networking::MainPage> main;
    if (!co_await steps.until([&] { return (main = shownWidget<networking::MainPage>()) != nullptr; }, 20000)) {
        steps.say(QStringLiteral("scenario: networking opened no page"));
        co_return {};
    }
    co_await steps.until(windowsAtRest, 5000);

    // The bar's settings button.
    QWidget* settingsButton = main->findChild<QWidget*>(QStringLiteral("networkingSettings"));
    if (!settingsButton) co_return {};
    QTest::mouseClick(settingsButton, Qt::LeftButton);
    QPointer<networking::SettingsPage> settings;
    if (!co_await steps.until(
            [&] {
                // A visible page is not enough: its user label must hold more than blanks. The
                // report after the wait reads that same label without testing for it, so this
                // condition has to stay at least as strict.
                settings = shownWidget<networking::SettingsPage>();
                auto* name = settings && settings->userRow()
                                 ? settings->userRow()->findChild<QLabel*>(QStringLiteral("currentUserName"))
                                 : nullptr;
                return name && !name->text().trimmed().isEmpty();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking no settings page"));
        co_return {};
    }
    co_await steps.until(windowsAtRest, 5000);
    // Adds up the rows of the separate option lists: lists of 3 and 4 rows are reported as 7.
    int rows = 0;
    for (auto* list : settings->optionLists()) rows += int(list->rows().size());
    steps.say(QStringLiteral("scenario: networking settings %1, %2 rows")
                  .arg(settings->userRow()->findChild<QLabel*>(QStringLiteral("currentUserName"))->text())
                  .arg(rows));
    co_return settings;
}

shared::RowItemWidget* settingsRow(networking::SettingsPage* settings, const QString& key) {
    shared::RowItemWidget* found = nullptr;
    if (!settings) return found;
    // There is no early exit, so a later match overwrites an earlier one. Every row must have a
    // `rowTitle` label, as its text is read without a test. The comparison is with the translated
    // title, so `key` is the translation key and not the text on screen.
    for (auto* list : settings->optionLists())
        for (auto* row : list->rows())
            if (row->findChild<QLabel*>(QStringLiteral("rowTitle"))->text() == shared::tr(key)) found = row;
    return found;
}

// Taken by value, so the coroutine's frame owns the `steps` that `openRelationshipSettings` refers
// to while it is suspended.
QCoro::Task<> useRelationshipSettings(ScenarioSteps steps) {
    const QPointer<networking::SettingsPage> settings = co_await openRelationshipSettings(steps);
    if (!settings) co_return;
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("settings"));

    // The groups row: a new group with two sub-groups.
    shared::RowItemWidget* groupsRow = settingsRow(settings, QStringLiteral("groups"));
    if (!groupsRow) co_return;
    QTest::mouseClick(groupsRow->bouncing(), Qt::LeftButton);
    QPointer<networking::GroupPage> groups;
    if (!co_await steps.until(
            [&] {
                // The page is looked up at each poll, and counts as ready only when the refresher
                // is the current view of its content. While it shows its loading view or any other
                // one, the wait goes on until the limit.
                groups = shownWidget<networking::GroupPage>();
                return groups && groups->content()->currentWidget() == groups->refresher();
            },
            20000)) {
        // What showed instead, to tell a sheet that never came from one without groups.
        const QString content = !groups                                                   ? QStringLiteral("no sheet")
                                : groups->content()->currentWidget() == groups->loading() ? QStringLiteral("loading")
                                                                                          : QStringLiteral("empty");
        steps.say(
            QStringLiteral("scenario: networking no groups page: %1, %2 groups, loaded %3")
                .arg(content)
                .arg(networking::groupController().items.value().size())
                .arg(networking::groupController().loaded.value() ? QStringLiteral("yes") : QStringLiteral("no")));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("groups"));
    QTest::mouseClick(groups->toolbar()->findChild<QWidget*>(QStringLiteral("groupsAdd")), Qt::LeftButton);
    QPointer<networking::AddGroupPopUpWidget> editor;
    if (!co_await steps.until([&] { return (editor = shownWidget<networking::AddGroupPopUpWidget>()) != nullptr; },
                              10000)) {
        steps.say(QStringLiteral("scenario: networking no group editor"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    const QString title = QStringLiteral("Hiking club");
    typeText(editor->nameWidget()->lineEdit(), title);
    for (const QString& sub : {QStringLiteral("Weekend trips"), QStringLiteral("Summits")}) {
        // The count is taken before the press so that the wait can ask for exactly one row more:
        // from 0 rows it waits for 1, in the next round from 1 for 2. `last()` is then the new
        // row, and the text lands in it.
        const qsizetype before = editor->rowWidgets().size();
        // A tap within the burst of the last one only animates: a person's
        // second tap comes after it.
        auto* add = qobject_cast<shared::ButtonWidget*>(editor->addButton());
        // `editor` is tested before the plain pointer `add` is followed, since the sheet may be
        // destroyed during the wait. Running into the limit is not a failure here; the wait for
        // the new row decides.
        co_await steps.until([&] { return editor && add && add->bouncing() && !add->bouncing()->inBurst(); }, 5000);
        if (!editor) co_return;
        // On what the button draws: its pressable part, not its frame.
        clickMiddle(editor->addButton());
        if (!co_await steps.until([&] { return editor && editor->rowWidgets().size() == before + 1; }, 5000)) {
            steps.say(QStringLiteral("scenario: networking no sub-group row"));
            co_return;
        }
        typeText(editor->rowWidgets().last()->lineEdit(), sub);
    }
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("group_editor"));
    clickMiddle(sheetButton(editor));
    std::optional<networking::GroupViewItem> created;
    // A group with the title but without both sub-groups does not end the wait. The message that
    // follows reads `subgroups[0]` and `subgroups[1]`, so it relies on this count of 2.
    if (!co_await steps.until(
            [&] {
                created = storedGroup(title);
                if (created && created->subgroups.size() == 2) return true;
                return false;
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking group not created"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking group %1 with %2+%3")
                  .arg(created->title, created->subgroups[0].title, created->subgroups[1].title));

    // Its card opened, the second sub-group renamed from its edit icon.
    networking::GroupRowsModel* model = groups->list()->rows();
    // The controller holding the group does not mean the list's model has its rows yet, hence a
    // second wait, on the model. `headerRow` turns the position among the groups into a row of the
    // list; -1 stands for not found.
    int header = -1;
    co_await steps.until(
        [&] {
            for (int g = 0; g < model->groups().size(); ++g)
                if (model->groups()[g].title == title && model->groups()[g].subgroups.size() == 2)
                    header = model->headerRow(g);
            return header >= 0;
        },
        10000);
    if (header < 0 || !groups) {
        steps.say(QStringLiteral("scenario: networking no card of the group"));
        co_return;
    }
    // Scroll first, let things settle, then ask for the rectangle: `visualRect` depends on the
    // scroll position, so one taken earlier would point the click at another place.
    groups->list()->scrollTo(model->index(header));
    co_await steps.until(windowsAtRest, 5000);
    clickList(groups->list(), groups->list()->visualRect(model->index(header)).center());
    // Row `header + 3` is the one used next, and its index must exist: with the header at row 4
    // that is row 7, so the model needs at least 8 rows.
    if (!co_await steps.until([&] { return header + 3 < model->rowCount(); }, 5000)) {
        steps.say(QStringLiteral("scenario: networking the card did not open"));
        co_return;
    }
    const int row = header + 3;
    groups->list()->scrollTo(model->index(row));
    co_await steps.until(windowsAtRest, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("group_open"));
    const QRect box = groups->list()->visualRect(model->index(row));
    // Read before the edit, because afterwards the model may already give the new title, and the
    // final message needs both.
    const QString old = model->data(model->index(row), Qt::DisplayRole).toString();
    // The edit icon is painted and no widget, so its place is computed with the delegate's own
    // geometry: row rectangle to card rectangle, which depends on whether the row is the last of
    // its card, then to the icon's rectangle.
    clickList(groups->list(), networking::GroupRowDelegate::editOf(
                                  networking::GroupRowDelegate::cardOf(box, model->rowAt(row).lastOfCard))
                                  .center());
    if (!co_await steps.until(
            [&] {
                // `editor` is used again and overwritten at each poll, so it ends on the sheet now
                // shown. Two rows are required because the second is edited next.
                editor = shownWidget<networking::AddGroupPopUpWidget>();
                return editor && editor->rowWidgets().size() == 2;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: networking no sub-group editor"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    QLineEdit* field = editor->rowWidgets()[1]->lineEdit();
    field->setFocus();
    // Without the selection the typed text would be added to the old title instead of replacing
    // it.
    field->selectAll();
    const QString renamed = QStringLiteral("Alpine summits");
    QTest::keyClicks(field, renamed);
    clickMiddle(sheetButton(editor));
    if (!co_await steps.until(
            [&] {
                const auto g = storedGroup(title);
                // Index 1 here matches `rowWidgets()[1]` above: the check relies on the sub-groups
                // being stored in the order of the editor's rows.
                return g && g->subgroups.size() == 2 && g->subgroups[1].title == renamed;
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking rename not stored"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking renamed %1 to %2").arg(old, renamed));

    // Back to the settings page; its header's "logout" and the workspace's question.
    auto* toolbar = groups ? qobject_cast<shared::SimpleNavBarWidget*>(groups->toolbar()) : nullptr;
    if (QWidget* back = toolbar ? toolbar->backButton() : nullptr) clickMiddle(back);
    // A closed page may be destroyed or merely hidden, and either counts. The null test has to
    // come first.
    co_await steps.until([&] { return groups == nullptr || !groups->isVisible(); }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    if (!settings) co_return;
    clickMiddle(settings->header()->action());
    QPointer<shared::ButtonWidget> confirm;
    if (!co_await steps.until(
            [&] {
                // Cleared at each poll, so a button that has been hidden since the last look is
                // not kept. All top-level widgets are searched, as the question need not belong to
                // the settings page's window; the last visible match wins.
                confirm = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets())
                    for (auto* b : top->findChildren<shared::ButtonWidget*>(QStringLiteral("confirmButton")))
                        if (b->isVisible()) confirm = b;
                return confirm != nullptr;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: no sign-out question"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("sign_out_question"));
    if (confirm) QTest::mouseClick(confirm->bouncing(), Qt::LeftButton);
    steps.say(QStringLiteral("scenario: signed out"));
}

}  // namespace runner_scenarios
