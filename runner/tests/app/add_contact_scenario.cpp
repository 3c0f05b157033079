/*
 * Adds a contact to the running application with mouse and key events and prints what came of the
 * main steps. addAContactWithAPhoto holds the whole path and hands parts of it to the coroutines
 * above it: the country, the photo, the relationship and the last look at the Family group. The
 * waits in steps.until give control back to the event loop, where pages may close, so widgets are
 * mostly held in QPointer and tested again afterwards. The Family count is read before the contact
 * exists and passed to the last step, which waits for one more.
 */
#include "add_contact_scenario.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "contacts_tree_steps.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/pages/contacts/add_contact/add_contact_page.h"
#include "networking/pages/contacts/add_contact/add_edit_contact_page.h"
#include "networking/pages/contacts/add_contact/select_picture_widget.h"
#include "networking/pages/contacts/add_contact/square_crop_dialog.h"
#include "networking/pages/contacts/contacts_page.h"
#include "networking/pages/contacts/contacts_popup_widget.h"
#include "networking/pages/contacts/section_row_delegate.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/relationships/add_new_relationship_page.h"
#include "networking/pages/relationships/relationship_page.h"
#include "networking/view/groups/select_group_popup_widget.h"
#include "networking/view/lists/sorted_list_widget.h"
#include "networking/view/popup/custom_reminder/custom_reminder_popup_widget.h"
#include "networking/view/popup/custom_reminder/set_recurrency_widget.h"
#include "networking/view/popup/list_menu_popup_widget.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "networking/view/popup/select_country_popup_widget.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/phone/phone_number_widget.h"
#include "shared/widgets/tour/coach_mark_overlay.h"

namespace runner_scenarios {

namespace {

// The first name is typed into the form and later used to recognise both the relationship page and
// the row in Family, so these places must go on sharing one constant.
const QString kFirst = QStringLiteral("Tove");
const QString kLast = QStringLiteral("Lindqvist");
const QString kFamily = QStringLiteral("Family");

// A person's click at the middle of `widget`: on whatever is drawn there.
void press(QWidget* widget) {
    // Null is accepted so that callers can pass the result of a lookup directly; nothing is
    // clicked then, and the caller's next wait decides what happens.
    if (!widget) return;
    const QPoint middle = widget->rect().center();
    // QTest delivers the event to the widget it is given and does no hit test of its own, so the
    // child under the point is looked up here.
    QWidget* target = widget->childAt(middle);
    if (!target) target = widget;
    // The point must be in the target's own coordinates. In a 100 by 40 row the middle is (49,
    // 19); for a label placed at (10, 10) in it, that becomes (39, 9).
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

// Tests the top-level widgets themselves, by type, object name and visibility. shownWidget cannot
// find a dialog that is its own window, because findChildren returns descendants and not the
// widget it is called on.
template <class T>
T* shownTopLevel(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(top); found && found->objectName() == name && found->isVisible())
            return found;
    return nullptr;
}

// Fields are found by object name with a prefix, so "first_name" looks for "field_first_name". A
// field that is not found is passed over without a message. The form itself must not be null.
void typeInto(networking::AddEditContactPage* form, const QString& field, const QString& text) {
    auto* edit = form->findChild<shared::EditTextRoundedWidget*>(QStringLiteral("field_") + field);
    if (!edit) return;
    QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(edit->lineEdit(), text);
}

// A camera-like picture for the file dialog, in the scenario's own folder.
QString photoFile() {
    // The folder and file name are fixed, so a later run writes over the same picture instead of
    // adding another; mkpath also succeeds when the folder is already there.
    const QString folder = QDir::temp().filePath(QStringLiteral("quorvel-scenario-photo"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("tove.jpg"));
    QImage image(1600, 1200, QImage::Format_RGB32);
    // A smooth gradient that stays within the 0 to 255 range of a colour channel: red runs from 30
    // to 30 + 1599 / 10 = 189, green from 90 to 90 + 1199 / 12 = 189, and blue stays at 150.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(30 + x / 10, 90 + y / 12, 150));
    image.save(path, "JPG", 90);
    return path;
}

// The photo picked through the file dialog and the crop; true once uploaded.
QCoro::Task<bool> pickThePhoto(ScenarioSteps& steps, QPointer<networking::AddEditContactPage> form) {
    // value(0) gives null for an empty list instead of failing, so a form without a picture entry
    // ends here with false. The form must be alive on entry.
    auto* picture = form->pictureRow()->pictures().value(0);
    if (!picture) co_return false;
    const QString path = photoFile();
    press(picture->tapTarget());
    QPointer<QFileDialog> dialog;
    // The condition stores what it finds, so the wait and the lookup are one step. The QPointer
    // turns null by itself if the dialog is deleted later.
    if (!co_await steps.until(
            [&] { return (dialog = shownTopLevel<QFileDialog>(QStringLiteral("pictureFileDialog"))) != nullptr; },
            10000))
        co_return false;
    // The dialog takes the keys once it is the active window and its name
    // field has the focus; keys typed before leave each folder of the path
    // selected in its list, and "Open" goes into the first of them.
    if (!co_await steps.until([&] { return dialog && QApplication::activeWindow() == dialog; }, 3000)) {
        // The wait above fails in two ways, a dialog that is gone and one that is open but not
        // active; only the second can still be helped by asking for activation.
        if (!dialog) co_return false;
        dialog->activateWindow();
        if (!co_await steps.until([&] { return dialog && QApplication::activeWindow() == dialog; }, 5000))
            co_return false;
    }
    // "fileNameEdit" and "buttonBox" are object names inside Qt's own widget-based file dialog, so
    // this step relies on that dialog being used and not a native one.
    const QPointer<QLineEdit> name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) co_return false;
    QTest::mouseClick(name, Qt::LeftButton);
    if (!co_await steps.until([&] { return name && name->hasFocus(); }, 3000)) co_return false;
    QTest::keyClicks(name, path);
    // Typing runs the dialog's handlers at once, within keyClicks, so the pointer is tested again
    // before the buttons are looked up.
    if (!dialog) co_return false;
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!buttons) co_return false;
    press(buttons->button(QDialogButtonBox::Open));
    QPointer<networking::SquareCropDialog> crop;
    if (!co_await steps.until(
            [&] {
                return (crop = shownTopLevel<networking::SquareCropDialog>(QStringLiteral("squareCropDialog"))) !=
                       nullptr;
            },
            15000))
        co_return false;
    // The crop dialog is passed explicitly, since without a window the helper would photograph the
    // widest one shown. It is taken before the confirm click, while the dialog is still open.
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("add_contact_crop"), crop);
    QTest::mouseClick(crop->confirmButton(), Qt::LeftButton);
    // Two things must hold: the photo has its number and the form has stopped loading. If the form
    // goes away meanwhile, the condition stays false and the result is false.
    co_return co_await steps.until(
        [&] { return form && form->controller().photo.value().number.has_value() && !form->isLoading(); }, 30000);
}

// A daily reminder and the Family group on the new-relationship page, then its save.
QCoro::Task<bool> startTheRelationship(ScenarioSteps& steps, QPointer<networking::AddContactPage> wizard) {
    // The wizard must be alive on entry. Its second page is waited for until both fields used
    // below exist, not just until the page itself does.
    QPointer<networking::AddNewRelationshipPage> second = wizard->relationshipPage();
    if (!co_await steps.until([&] { return second && second->recurrencyField() && second->groupsField(); }, 15000))
        co_return false;
    // The page's tour comes a moment after the page while the reminder step
    // was never passed: the person skips it.
    const auto touring = [&] { return second && second->tutorial() && second->tutorial()->isVisible(); };
    // The tour is optional: when it does not show within 3 seconds the steps go on without it.
    // Once it has shown, it must be gone again before the fields under it are clicked.
    if (co_await steps.until(touring, 3000)) {
        co_await steps.until(windowsAtRest, 5000);
        saveScenarioShot(QStringLiteral("networking"), QStringLiteral("add_contact_tour"));
        press(second->tutorial()->skipLabel());
        if (!co_await steps.until([&] { return !touring(); }, 5000)) co_return false;
    }
    press(second->recurrencyField()->field()->box());
    QPointer<networking::CustomReminderPopUpWidget> editor;
    if (!co_await steps.until(
            [&] { return (editor = shownWidget<networking::CustomReminderPopUpWidget>()) != nullptr; }, 10000))
        co_return false;
    // Nothing is changed in the editor first, so what is saved is the reminder it opens with. The
    // page's own recurrency value, awaited next, shows that it arrived.
    editor->saveItem();  // the sheet's "save"
    if (!co_await steps.until([&] { return second && second->controller().recurrencyItem.field.value.has_value(); },
                              15000))
        co_return false;
    // The result is not used: a sheet still showing after 10 seconds does not stop the scenario by
    // itself.
    co_await steps.until([] { return !shownWidget<networking::CustomReminderPopUpWidget>(); }, 10000);
    press(second->groupsField()->box());
    QPointer<networking::SelectGroupPopUpWidget> groups;
    // The sheet being visible is not enough; its rows must include Family as well. The rows are
    // read anew at each check, so ones that come later are seen.
    if (!co_await steps.until(
            [&] {
                groups = shownWidget<networking::SelectGroupPopUpWidget>();
                if (!groups) return false;
                for (auto* row : groups->dropdowns())
                    if (row->title() == kFamily) return true;
                return false;
            },
            10000))
        co_return false;
    for (auto* row : groups->dropdowns())
        if (row->title() == kFamily) press(row->groupRow());
    // A chip in the strip shows that the click on the row was taken as a choice. Saving waits for
    // it, so that the group is part of what is saved.
    if (!co_await steps.until([&] { return groups && !groups->stripChips().isEmpty(); }, 5000)) co_return false;
    groups->onSave();  // the sheet's confirm
    if (!co_await steps.until([&] { return second && !second->controller().groupsItem.chips.isEmpty(); }, 10000))
        co_return false;
    co_await steps.until([] { return !shownWidget<networking::SelectGroupPopUpWidget>() && windowsAtRest(); }, 10000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("add_contact_relationship"));
    // True from this function means that the save button was pressed, not that the save succeeded.
    // The caller learns that from the relationship page opening.
    press(wizard->buttons()->confirmButton());
    co_return true;
}

// The Family group's count in the contacts tab; -1 while it is not shown.
int familyCount(networking::SectionTreeView* tree) {
    // Accepts a null tree, which gives an invalid index and so -1. That keeps "not shown" apart
    // from 0, the count of a group that is shown but empty.
    const QModelIndex family = tree ? sectionHeader(tree, kFamily) : QModelIndex();
    return family.isValid() ? networking::SectionTreeModel::nodeOf(family)->section->count : -1;
}

// The home tab and back to the contacts tab, whose groups then load again;
// true once they have.
QCoro::Task<bool> comeBackToTheContactsTab(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    if (!page) co_return false;
    shared::AppBottomNavWidget* bar = page->bottomNav();
    // Tab 0 is home and tab 1 is contacts. Going away first matters even when contacts is already
    // current, because showing the tab again is what reloads the groups.
    for (const int tab : {0, 1}) {
        QTest::mouseClick(reinterpret_cast<QWidget*>(bar->tabs().value(tab)), Qt::LeftButton);
        // Both the new index and the end of the bar's tab change are required before the next tab
        // is clicked. The bar is read only after the page is found alive.
        if (!co_await steps.until(
                [&] { return page && page->tabView()->currentIndex() == tab && !bar->isChangingTab(); }, 5000))
            co_return false;
    }
    // The groups load under "getContacts" while the tab is shown again.
    co_return co_await steps.until(
        [&] {
            // A count of 0 or more only says that the header is there, so the pending key is
            // tested too; otherwise the wait could end before the reload does. An empty Family
            // group, with count 0, passes.
            return page && !networking::contactsController().containPendingKey(QStringLiteral("getContacts")) &&
                   familyCount(page->contactsPage()->sectionsView()) >= 0;
        },
        15000);
}

// Back on the contacts tab, My network and Family opened to their last page:
// whether Family counts one more and shows her row.
QCoro::Task<> showTheFamilyGroup(ScenarioSteps& steps, QPointer<networking::MainPage> page, int before) {
    if (!co_await comeBackToTheContactsTab(steps, page)) co_return;
    QPointer<networking::SectionTreeView> tree = page->contactsPage()->sectionsView();
    // With 3 contacts before, this waits for 4. A timeout is not treated as an end: the steps go
    // on and the final line reports the count that was found.
    co_await steps.until([&] { return familyCount(tree) == before + 1; }, 15000);
    const QString mine = networking::GroupParentViewItem::kMyNetworking;
    // The header is tapped only while the group is closed, so one left open earlier stays as it
    // is. The same holds for Family below.
    if (tree && !tree->isExpanded(sectionHeader(tree, mine))) tapRow(tree, sectionHeader(tree, mine));
    co_await steps.until([&] { return isOpenAtRest(tree, sectionHeader(tree, mine)); }, 5000);
    if (tree && !tree->isExpanded(sectionHeader(tree, kFamily))) tapRow(tree, sectionHeader(tree, kFamily));
    // Every page of the group, one tap on its load-more row each, until her row shows.
    for (int more = 0; more < 5 && tree; ++more) {
        // At most five rounds, each looking for the row before asking for more. For a row on the
        // second page, round 0 taps load-more and round 1 finds the row and stops without another
        // tap.
        if (!co_await steps.until([&] { return isOpenAtRest(tree, sectionHeader(tree, kFamily)); }, 5000)) break;
        if (contactRow(tree, sectionHeader(tree, kFamily), kFirst).isValid()) break;
        const QModelIndex next = loadMoreOf(tree, sectionHeader(tree, kFamily));
        // Without a load-more row there are no further pages to ask for, so the search ends even
        // if the row was not found.
        if (!next.isValid()) break;
        // The item is taken out before the tap because a QModelIndex must not be kept across
        // changes to its model, and loading adds rows. The item's loading flag can still be polled
        // afterwards.
        const networking::CTAPtr item = networking::SectionTreeModel::nodeOf(next)->loadMore;
        tapRow(tree, next);
        co_await steps.until([&] { return !item->isLoading; }, 10000);
    }
    co_await steps.until([&] { return !tree || tree->isResting(); }, 5000);  // the last page's rows have come
    if (!tree) co_return;
    // Looked up again rather than kept from the loop, since rows may have come in during the wait
    // above.
    const QModelIndex row = contactRow(tree, sectionHeader(tree, kFamily), kFirst);
    if (row.isValid()) {
        tree->scrollTo(row);
        co_await steps.until(windowsAtRest, 5000);
        saveScenarioShot(QStringLiteral("networking"), QStringLiteral("add_contact_listed"));
    }
    // Printed whether or not the row was found, as long as the tree is alive. With 3 contacts
    // before and the row present, it ends in "3 to 4, row Tove Lindqvist"; a group no longer shown
    // gives -1 as the second number.
    steps.say(QStringLiteral("scenario: networking add contact listed in Family, %1 to %2, row %3")
                  .arg(before)
                  .arg(familyCount(tree))
                  .arg(row.isValid() ? networking::SectionTreeModel::nodeOf(row)->contact().firstName + u' ' +
                                           networking::SectionTreeModel::nodeOf(row)->contact().lastName
                                     : QStringLiteral("none")));
}

// The phone row's country button: the chooser, a typed name, its row and
// "save"; the row then shows the country's calling code.
QCoro::Task<> chooseTheCountry(ScenarioSteps& steps, QPointer<shared::PhoneNumberWidget> phone) {
    // The caller passes the result of a lookup, which may be null; there is then nothing to choose
    // and no line is printed.
    if (!phone) co_return;
    press(phone->findChild<QWidget*>(QStringLiteral("phoneCountry")));
    QPointer<networking::SelectCountryPopUpWidget> chooser;
    if (!co_await steps.until(
            [&] { return (chooser = shownWidget<networking::SelectCountryPopUpWidget>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: networking add contact no country chooser"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("country_chooser"));
    QLineEdit* search = chooser->searchField()->lineEdit();
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("Romania"));
    networking::SortedListWidget* list = chooser->popup()->sortedList();
    // Exactly one row left means that the filter has been applied and that the row at index 0 is
    // the wanted one. The typed name must therefore match a single country.
    if (!co_await steps.until([&] { return chooser && list->model()->rowCount() == 1; }, 5000)) {
        steps.say(QStringLiteral("scenario: networking add contact country not found"));
        co_return;
    }
    const QRect row = list->list()->visualRect(list->model()->index(0));
    // visualRect is in viewport coordinates, so the viewport gets the click. It lands 8 pixels
    // above the row's last line, not at its middle: a row 64 high at the top has bottom 63 and is
    // clicked at y = 55.
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.bottom() - 8));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("country_chosen"));
    // The "save" button belongs to the sheet around the chooser, not to the chooser, so the search
    // climbs the parents until it meets the sheet. Without one, press gets null and does nothing.
    QWidget* sheet = chooser;
    while (sheet && !qobject_cast<shared::BaseViewBottomSheetWidget*>(sheet)) sheet = sheet->parentWidget();
    press(sheet ? sheet->findChild<QWidget*>(QStringLiteral("rightButton")) : nullptr);
    auto* prefix = phone->findChild<QLabel*>(QStringLiteral("phonePrefix"));
    // The label's text ends in a space, which the comparison includes. The chooser must be gone as
    // well, so that the phone row can be clicked next.
    const bool applied = co_await steps.until(
        [&] { return !shownWidget<networking::SelectCountryPopUpWidget>() && prefix && prefix->text() == "+40 "; },
        10000);
    // The space is trimmed for the output, so success reads "country +40". A choice that did not
    // take is only marked in the line; the caller goes on to type the number either way.
    steps.say(QStringLiteral("scenario: networking add contact country ") +
              (prefix ? prefix->text().trimmed() : QStringLiteral("none")) + (applied ? "" : " (not applied)"));
}

}  // namespace

QCoro::Task<> addAContactWithAPhoto(ScenarioSteps& steps, QPointer<networking::MainPage> page) {
    // The page may already be gone when the scenario gets here, and everything below starts from
    // it.
    if (!page) co_return;
    QPointer<networking::SectionTreeView> tree = page->contactsPage()->sectionsView();
    // Family as the service counts it now: the tab reloads its groups when
    // it is shown again.
    if (!co_await comeBackToTheContactsTab(steps, page)) {
        steps.say(QStringLiteral("scenario: networking add contact no groups"));
        co_return;
    }
    // Read straight after the reload and before anything is added, as the base for the comparison
    // at the end. It cannot be -1 here, because the wait above required a shown group.
    const int familyBefore = familyCount(tree);
    tapRow(tree, sectionHeader(tree, networking::GroupParentViewItem::kAll));
    QPointer<networking::ContactsPopUpWidget> picker;
    if (!co_await steps.until([&] { return (picker = shownWidget<networking::ContactsPopUpWidget>()) != nullptr; },
                              10000)) {
        steps.say(QStringLiteral("scenario: networking add contact no picker"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // The add button shows while the search field does not have the focus.
    if (picker->search()->field()->hasFocus()) picker->search()->field()->clearFocus();
    if (!co_await steps.until([&] { return picker && picker->search()->addButton()->isVisible(); }, 5000)) {
        steps.say(QStringLiteral("scenario: networking add contact no add button"));
        co_return;
    }
    press(picker->search()->addButton());
    QPointer<networking::MenuPopupWidget> menu;
    if (!co_await steps.until([&] { return (menu = shownWidget<networking::MenuPopupWidget>()) != nullptr; }, 10000))
        co_return;
    press(menu->rowOf(networking::MenuItemType::addContact));
    QPointer<networking::AddContactPage> wizard;
    if (!co_await steps.until(
            [&] {
                // The wizard can be visible before its form is filled, so the form and its main
                // section are part of the condition; the fields typed into below are looked up
                // just once.
                wizard = shownWidget<networking::AddContactPage>();
                return wizard && wizard->contactForm() && wizard->contactForm()->mainSection();
            },
            15000)) {
        steps.say(QStringLiteral("scenario: networking add contact no form"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    QPointer<networking::AddEditContactPage> form = wizard->contactForm();
    typeInto(form, QStringLiteral("first_name"), kFirst);
    typeInto(form, QStringLiteral("last_name"), kLast);
    auto* phone = form->findChild<shared::PhoneNumberWidget*>(QStringLiteral("field_phone"));
    // The country comes before the number, so the prefix is checked while no number has been
    // typed. The phone may be null here, which the function accepts.
    co_await chooseTheCountry(steps, phone);
    if (phone) {
        QTest::mouseClick(phone->input(), Qt::LeftButton);
        QTest::keyClicks(phone->input(), QStringLiteral("+40722000977"));
    }
    // The field has an e164 value once it has made an international number of the typed text. The
    // result is not tested here; a form that does not accept the phone shows up when the wizard
    // fails to move on.
    co_await steps.until([&] { return phone && phone->item()->e164.has_value(); }, 10000);
    // A failed photo does not end the scenario. The result is printed and the contact is saved
    // anyway, so the later steps can still be checked.
    const bool photo = co_await pickThePhoto(steps, form);
    steps.say(QStringLiteral("scenario: networking add contact photo ") + (photo ? "yes" : "no"));
    if (!wizard) co_return;
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("add_contact_form"));
    press(wizard->buttons()->confirmButton());
    // Page 0 is the form and page 1 the new relationship. Waiting for the slide to end as well
    // keeps the next clicks from landing on a page that is still moving.
    if (!co_await steps.until([&] { return wizard && wizard->currentPage.value() == 1 && !wizard->isSliding(); },
                              20000)) {
        steps.say(QStringLiteral("scenario: networking add contact stayed on the form"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: networking add contact saved %1 %2").arg(kFirst, kLast));
    if (!co_await startTheRelationship(steps, wizard)) {
        steps.say(QStringLiteral("scenario: networking add contact relationship not started"));
        co_return;
    }
    QPointer<networking::RelationshipPage> relationship;
    if (!co_await steps.until(
            [&] {
                // The page is accepted only once its contact has loaded and carries the typed
                // first name, so a relationship page of somebody else does not count.
                relationship = shownWidget<networking::RelationshipPage>();
                return relationship && relationship->controller().contact.value() &&
                       relationship->controller().contact.value()->firstName == kFirst && windowsAtRest();
            },
            20000)) {
        steps.say(QStringLiteral("scenario: networking add contact no relationship page"));
        co_return;
    }
    const auto& card = relationship->controller().contactCard.value();
    // The name is read from the page's label, so the line tells what is shown and not what was
    // typed. The photo counts as "yes" only with a card that has a non-empty address.
    steps.say(QStringLiteral("scenario: networking add contact relationship %1, photo %2")
                  .arg(relationship->nameLabel()->text(),
                       card && !card->photoUrl.isEmpty() ? QStringLiteral("yes") : QStringLiteral("no")));
    saveScenarioShot(QStringLiteral("networking"), QStringLiteral("add_contact_opened"));
    // The page must close and the windows come to rest before the next Escape, which is meant for
    // the picker beneath.
    QTest::keyClick(relationship, Qt::Key_Escape);
    co_await steps.until([] { return !shownWidget<networking::RelationshipPage>() && windowsAtRest(); }, 10000);
    // The picker the form was opened from is under it: Escape closes it too.
    if (picker) QTest::keyClick(picker->search()->field(), Qt::Key_Escape);
    co_await steps.until([] { return !shownWidget<networking::ContactsPopUpWidget>() && windowsAtRest(); }, 10000);
    // Back on the contacts tab its groups load again: Family counts her, and
    // its last page shows her row.
    co_await showTheFamilyGroup(steps, page, familyBefore);
}

}  // namespace runner_scenarios
