/*
 * Walks the CRM's directory and lead pages with simulated clicks and keys, printing what each page
 * shows after a step. useCrmRecords starts on the more tab, opens the directory, searches it,
 * lends it to useCrmContact, closes it and then hands the same more page to useCrmLead. A click
 * only starts work on the event loop, so the steps are separated by steps.until, which polls a
 * condition up to a limit in milliseconds. Pages are held in QPointer because they can be
 * destroyed during such a wait, and a null pointer is also how closing is recognised.
 */
#include "crm_records_scenario.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "crm/pages/contacts/crm_contacts_controller.h"
#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/lead/crm_lead_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_contact_scenario.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace runner_scenarios {

namespace {

void shootRecords(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

// The titles of the first `count` rows the list shows, headers as "[X]".
QString firstRows(crm::CrmDirectoryList* list, int count) {
    // A header counts towards `count` like an entry: with a header "A" above Ann and Bob, a count
    // of 2 gives "[A], Ann". A null list or an empty one gives an empty string.
    QStringList out;
    const crm::CrmDirectoryModel* model = list ? list->directory() : nullptr;
    for (int row = 0; model && row < model->rowCount() && out.size() < count; ++row)
        out << (model->isHeader(row) ? u'[' + model->headerAt(row) + u']' : model->entryAt(row).title);
    return out.join(QStringLiteral(", "));
}

// More -> Leads, then the first lead's card; the lead page once it shows its lead.
QCoro::Task<QPointer<crm::CrmLeadPage>> openFirstLead(ScenarioSteps& steps, crm::CrmMorePage* more) {
    // Stays null through the early returns below, so a null result tells the caller that the row,
    // the list or the page never came.
    QPointer<crm::CrmLeadPage> lead;
    QWidget* row = more ? more->row(QStringLiteral("Leads")) : nullptr;
    if (!row) co_return lead;
    QTest::mouseClick(row, Qt::LeftButton);
    QPointer<crm::CrmPipelinePage> leads;
    // The list must hold a row before the wait ends, because the click below is aimed at the
    // rectangle of row 0.
    if (!co_await steps.until(
            [&] {
                leads = shownWidget<crm::CrmPipelinePage>();
                return leads && leads->listForm() && leads->listForm()->model()->rowCount() > 0;
            },
            20000))
        co_return lead;
    // The click position is computed from the current layout, so it is taken after the windows
    // have come to rest.
    co_await steps.until(windowsAtRest, 5000);
    QListView* list = leads->listForm()->list();
    // visualRect is in the viewport's coordinates, so the click is sent to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    co_await steps.until(
        [&] {
            lead = shownWidget<crm::CrmLeadPage>();
            return lead && lead->controller()->record().has_value();
        },
        20000);
    co_await steps.until(windowsAtRest, 5000);
    co_return lead;
}

// The lead's phone and status as its page shows them.
QString leadShows(const QPointer<crm::CrmLeadPage>& lead) {
    // The lead may have gone during the wait before a call, so a null pointer is reported as text
    // and not dereferenced.
    if (!lead) return QStringLiteral("nothing");
    const auto& phones = lead->phonesCard()->args().phones;
    // A lead without phones reads like "Ann, phone none, status New". The three values are passed
    // to one arg call, so a "%2" inside a name is not taken for a placeholder.
    return QStringLiteral("%1, phone %2, status %3")
        .arg(lead->nameLabel()->text(), phones.isEmpty() ? QStringLiteral("none") : phones.first().number,
             lead->statusLabel()->text());
}

}  // namespace

// Looks for the button inside the page's "miniAppBack" part first and then anywhere in the page. A
// null page or one without such a button is left alone, so callers find out by waiting for the
// page to go.
void pressBack(QWidget* page) {
    QWidget* back = page ? page->findChild<QWidget*>(QStringLiteral("miniAppBack")) : nullptr;
    QWidget* button = back ? back->findChild<QWidget*>(QStringLiteral("navBarBackButton")) : nullptr;
    if (!button && page) button = page->findChild<QWidget*>(QStringLiteral("navBarBackButton"));
    // When the button delegates its focus to an inner widget, the click goes to that widget.
    if (button) QTest::mouseClick(button->focusProxy() ? button->focusProxy() : button, Qt::LeftButton);
}

// Returns right after the second click on save, so the caller has to wait for the sheet to close
// and the number to arrive. The arguments are references: await the task in the same expression
// that creates it, or temporary strings passed in are gone before the coroutine reads them.
QCoro::Task<bool> typePhone(ScenarioSteps& steps, const QString& record, const QString& national, const QString& full) {
    QPointer<crm::CrmPhoneSheet> sheet;
    if (!co_await steps.until([&] { return (sheet = shownWidget<crm::CrmPhoneSheet>()) != nullptr; }, 5000)) {
        steps.say(QStringLiteral("scenario: crm %1 no phone sheet").arg(record));
        co_return false;
    }
    co_await steps.until(windowsAtRest, 5000);
    // Empties the field first, since the second call finds the refused number still in it and
    // would otherwise type behind it.
    const auto typeNumber = [&](const QString& text) {
        sheet->field()->selectAll();
        QTest::keyClick(sheet->field(), Qt::Key_Backspace);
        QTest::keyClicks(sheet->field(), text);
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    };
    typeNumber(national);
    // The outcome is not checked here; the line printed below shows whatever message the sheet
    // has, empty if none came.
    co_await steps.until([&] { return sheet && sheet->error()->isVisible(); }, 5000);
    saveScenarioShot(QStringLiteral("crm"), record + QStringLiteral("_phone_refused"));
    steps.say(
        QStringLiteral("scenario: crm %1 phone refused: %2").arg(record, sheet ? sheet->error()->text() : QString()));
    // The second number needs the same sheet, so a sheet that closed on the first number also
    // gives false.
    if (!sheet) co_return false;
    typeNumber(full);
    co_return true;
}

// `steps` is taken by value, so the coroutine holds its own copy across its waits and lends it by
// reference to the helpers it awaits.
QCoro::Task<> useCrmLead(ScenarioSteps steps, crm::CrmMorePage* more) {
    QPointer<crm::CrmLeadPage> lead = co_await openFirstLead(steps, more);
    if (!lead) {
        steps.say(QStringLiteral("scenario: crm lead did not open"));
        co_return;
    }
    shootRecords(QStringLiteral("lead"));
    steps.say(QStringLiteral("scenario: crm lead %1").arg(leadShows(lead)));

    // Its phone: a national number is refused, one with its country code kept.
    crm::CrmPhonesCard* card = lead->phonesCard();
    // A lead without a phone starts from the add button, one with phones from its first row; both
    // paths lead to the same sheet.
    QWidget* target = card->rows().isEmpty() ? card->addButton() : card->rows().first();
    // Aimed near the left edge at half height: a target 40 pixels high is clicked at (8, 20).
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));
    if (!co_await typePhone(steps, QStringLiteral("lead"), QStringLiteral("0721 123 456"),
                            QStringLiteral("+40 721 555 014")))
        co_return;
    // Waits for the sheet to go and for the record to hold the number without its spaces: "+40 721
    // 555 014" was typed, "+40721555014" is expected.
    co_await steps.until(
        [&] {
            return lead && !shownWidget<crm::CrmPhoneSheet>() && lead->controller()->record()->phone &&
                   *lead->controller()->record()->phone == QLatin1String("+40721555014");
        },
        10000);
    co_await steps.until(windowsAtRest, 5000);

    // Its status, from the chip's list.
    if (!lead) co_return;
    QTest::mouseClick(lead->statusChip(), Qt::LeftButton);
    QPointer<crm::CrmMultiSelectSheet> statuses;
    // The assignment inside the condition keeps the sheet found by the last poll, so `statuses` is
    // set once the wait succeeds.
    if (!co_await steps.until([&] { return (statuses = shownWidget<crm::CrmMultiSelectSheet>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: crm lead no status list"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    QListWidget* list = statuses->list();
    // Negative when the list has no such row; no click follows then, and the line printed later
    // shows the status the lead still has.
    const int contacted = statuses->rowOf(QStringLiteral("Contacted"));
    if (contacted >= 0)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(contacted)).center());
    // The new name alone does not end the wait: savingKeys must be empty too, because the page is
    // closed next and reopened to read what was stored.
    co_await steps.until(
        [&] {
            return lead && !shownWidget<crm::CrmMultiSelectSheet>() && lead->controller()->record()->status &&
                   lead->controller()->record()->status->name == QLatin1String("Contacted") &&
                   lead->controller()->savingKeys().isEmpty();
        },
        10000);
    co_await steps.until(windowsAtRest, 5000);
    shootRecords(QStringLiteral("lead_changed"));
    steps.say(QStringLiteral("scenario: crm lead changed %1").arg(leadShows(lead)));

    // Closed and opened again: what was stored.
    pressBack(lead);
    // `lead` turns null when the page is destroyed, so this waits for its end and not merely for
    // it to be hidden.
    co_await steps.until([&] { return !lead; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    // Looked up again because openFirstLead kept its pointer to this page to itself.
    QPointer<crm::CrmPipelinePage> leads = shownWidget<crm::CrmPipelinePage>();
    QListView* cards = leads && leads->listForm() ? leads->listForm()->list() : nullptr;
    // Opens row 0 once more, which is the same lead as long as the edits have left it first in the
    // list.
    if (cards)
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                          cards->visualRect(cards->model()->index(0, 0)).center());
    co_await steps.until(
        [&] {
            lead = shownWidget<crm::CrmLeadPage>();
            return lead && lead->controller()->record().has_value();
        },
        20000);
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm lead reopened %1").arg(leadShows(lead)));
    pressBack(lead);
    co_await steps.until([&] { return !lead; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    // The lead has been closed by now, so this press takes the leads list away and uncovers the
    // more tab.
    pressBack(leads);
    if (!co_await steps.until([&] { return !leads; }, 10000)) steps.say(QStringLiteral("scenario: crm leads stay"));
    co_await steps.until(windowsAtRest, 5000);
}

QCoro::Task<> useCrmRecords(ScenarioSteps steps, QPointer<crm::CrmMainPage> page) {
    // qobject_cast passes null on, so a missing page, a missing tab page and a missing row all end
    // in the one check below.
    auto* more = page ? qobject_cast<crm::CrmMorePage*>(page->tabPage(crm::CrmTabItem::more)) : nullptr;
    QWidget* row = more ? more->row(QStringLiteral("Contacts")) : nullptr;
    if (!row || !row->isVisible()) {
        steps.say(QStringLiteral("scenario: crm directory no Contacts row"));
        co_return;
    }
    QTest::mouseClick(row, Qt::LeftButton);
    QPointer<crm::CrmContactsPage> directory;
    if (!co_await steps.until(
            [&] {
                // Both the count and a first row are required, since the line printed afterwards
                // shows the two together.
                directory = shownWidget<crm::CrmContactsPage>();
                return directory && directory->countOf(crm::CrmRecordType::people) &&
                       directory->list(crm::CrmRecordType::people)->directory()->rowCount() > 0;
            },
            20000)) {
        steps.say(QStringLiteral("scenario: crm directory did not open"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootRecords(QStringLiteral("directory_people"));
    steps.say(QStringLiteral("scenario: crm directory People %1: %2")
                  .arg(directory->countOf(crm::CrmRecordType::people).value_or(QString()),
                       firstRows(directory->list(crm::CrmRecordType::people), 4)));

    // A search by typing, as a person types it.
    QLineEdit* input = directory->searchField()->input();
    QTest::mouseClick(input, Qt::LeftButton);
    QTest::keyClicks(input, QStringLiteral("contact41@"));
    if (!co_await steps.until(
            [&] {
                // Three conditions, so that an earlier result is not taken for this one: the query
                // is the whole typed text, loading has ended and the count is "1". A count that is
                // not there yet compares unequal to "1".
                return directory && directory->controller()->people().query.value() == QLatin1String("contact41@") &&
                       !directory->controller()->people().isLoading.value() &&
                       directory->countOf(crm::CrmRecordType::people) == QLatin1String("1");
            },
            10000)) {
        steps.say(QStringLiteral("scenario: crm directory search found nothing"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootRecords(QStringLiteral("directory_found"));
    steps.say(QStringLiteral("scenario: crm directory found %1")
                  .arg(firstRows(directory->list(crm::CrmRecordType::people), 2)));
    // The directory is handed over while its people list is still narrowed to the person found.
    co_await useCrmContact(steps, directory);
    // The contact steps ran with waits of their own, so the page is checked again before its tab
    // bar is used.
    if (!directory) co_return;

    // The companies, by a tap on their tab: the field starts empty.
    QTest::mouseClick(directory->tabBar()->tabAt(int(crm::CrmRecordType::companies)), Qt::LeftButton);
    if (!co_await steps.until(
            [&] {
                return directory && directory->countOf(crm::CrmRecordType::companies) &&
                       directory->list(crm::CrmRecordType::companies)->directory()->rowCount() > 0;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: crm directory no companies"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shootRecords(QStringLiteral("directory_companies"));
    // The quotes make an empty field visible in the output, as field "".
    steps.say(QStringLiteral("scenario: crm directory Companies %1, field \"%2\": %3")
                  .arg(directory->countOf(crm::CrmRecordType::companies).value_or(QString()), input->text(),
                       firstRows(directory->list(crm::CrmRecordType::companies), 3)));

    pressBack(directory);
    // Needs the directory destroyed and the more tab visible, as the lead steps begin with a click
    // on a row of that tab.
    if (!co_await steps.until([&] { return !directory && more && more->isVisible(); }, 10000)) {
        steps.say(QStringLiteral("scenario: crm directory stays"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm directory closed, back on More"));
    co_await useCrmLead(steps, more);
}

}  // namespace runner_scenarios
