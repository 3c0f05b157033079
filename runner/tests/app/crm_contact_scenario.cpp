/*
 * Works through one CRM contact as a user would: opens it from the directory, edits it, visits its
 * company, then closes and reopens it. Edits go in through widgets, but their outcome is read from
 * the page controller's record once no save is pending, so the printed lines show data and not
 * just what was typed. The helpers at the top open the page, bring parts of it into view and
 * describe it. The same description is printed before the edits, after them and after reopening,
 * so the three lines can be compared.
 */
#include "crm_contact_scenario.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/records/crm_company_page.h"
#include "crm/pages/records/crm_contact_page.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_records_scenario.h"

namespace runner_scenarios {

namespace {

void shoot(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

// Brings a part of a record page into view, then clicks it near its start.
void reach(crm::CrmRecordPage* page, QWidget* w) {
    // Null is accepted for both arguments, so callers can pass the result of a lookup straight in.
    // Nothing is clicked then, and it is the caller's next wait that runs out.
    if (!page || !w) return;
    page->scrollArea()->ensureWidgetVisible(w, 0, 80);
    // The click lands at most 24 pixels from the left edge, and at half the width for narrow
    // parts: a row 300 wide is clicked at 24, a button 30 wide at 15.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(24, w->width() / 2), w->height() / 2));
}

// What the contact's page holds: its name, responsible, nickname and phones.
QString contactShows(const QPointer<crm::CrmContactPage>& page) {
    // A page that is gone or has no record yet is described as "nothing", so the callers can print
    // the result without a check of their own.
    if (!page || !page->controller()->record()) return QStringLiteral("nothing");
    const auto& r = *page->controller()->record();
    QString nickname = QStringLiteral("none");
    // A field that exists but holds empty text leaves the nickname at "none", the same as a
    // missing field.
    for (const auto& v : r.customFields)
        if (v.fieldId == 201 && !v.valueText.isEmpty()) nickname = v.valueText;
    QStringList phones;
    // A primary +40722000111 appears as "+40722000111 (primary)"; several numbers are joined with
    // commas.
    for (const auto& p : r.phones) phones << p.number + (p.isPrimary ? QStringLiteral(" (primary)") : QString());
    return QStringLiteral("%1, responsible %2, Nickname %3, phones %4")
        .arg(page->titleLabel()->text(), r.responsible ? r.responsible->name : QStringLiteral("none"), nickname,
             phones.isEmpty() ? QStringLiteral("none") : phones.join(QStringLiteral(", ")));
}

// The contact page opened from the directory row of `row`, once it shows its contact.
QCoro::Task<QPointer<crm::CrmContactPage>> openFromDirectory(ScenarioSteps& steps,
                                                             QPointer<crm::CrmContactsPage> directory, int row) {
    QPointer<crm::CrmContactPage> page;
    crm::CrmDirectoryList* list = directory ? directory->list(crm::CrmRecordType::people) : nullptr;
    if (!list) co_return page;
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // The row is clicked 40 pixels from its left edge at middle height. The rectangle is in
    // viewport coordinates, which is why the viewport gets the click and not the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 40, rect.center().y()));
    co_await steps.until(
        [&] {
            // The page is looked up again at each check. Its state must be empty and its meetings
            // loaded, so that a description or a shot does not catch it half filled. The result of
            // the wait is not tested: the caller gets whatever page the last check found, or null
            // if there was none.
            page = shownWidget<crm::CrmContactPage>();
            return page && page->state().isEmpty() && page->controller()->meetings.loaded &&
                   !page->controller()->meetings.isLoading();
        },
        20000);
    co_await steps.until(windowsAtRest, 5000);
    co_return page;
}

}  // namespace

// The arguments are taken by value and so live in the coroutine's own frame across its
// suspensions. The helper above can take steps by reference because it is awaited from here, while
// this frame still exists.
QCoro::Task<> useCrmContact(ScenarioSteps steps, QPointer<crm::CrmContactsPage> directory) {
    // The row under the letter header of the one person found.
    QPointer<crm::CrmContactPage> contact = co_await openFromDirectory(steps, directory, 1);
    if (!contact) {
        steps.say(QStringLiteral("scenario: crm contact did not open"));
        co_return;
    }
    shoot(QStringLiteral("contact"));
    steps.say(QStringLiteral("scenario: crm contact %1").arg(contactShows(contact)));

    // Its responsible, the first of the users.
    crm::CrmRecordFields* fields = contact->fields();
    reach(contact, fields->row(QStringLiteral("Responsible")));
    QPointer<crm::CrmMultiSelectSheet> users;
    if (!co_await steps.until([&] { return (users = shownWidget<crm::CrmMultiSelectSheet>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: crm contact no users"));
        co_return;
    }
    // The sheet can be up before its users have arrived, so the entries get a wait of their own.
    // Item 0 is read right after.
    co_await steps.until([&] { return users && users->list()->count() > 0; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    QListWidget* list = users->list();
    // Copied before the click, since the sheet and its items may be destroyed once a user is
    // picked. The name goes into the "changed" line further down.
    const QString chosen = list->item(0)->text();
    // A click the list did not take (it was still being laid out) is given
    // again, as a person would; the line tells it happened.
    for (int attempt = 0; attempt < 2 && users && users->isVisible(); ++attempt) {
        if (attempt) steps.say(QStringLiteral("scenario: crm contact users clicked again"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        co_await steps.until([&] { return !users || !users->isVisible(); }, 3000);
    }
    co_await steps.until(
        [&] {
            // The sheet must be closed, no save pending and a responsible present in the record
            // before the next edit starts.
            return contact && !shownWidget<crm::CrmMultiSelectSheet>() &&
                   contact->controller()->savingKeys().isEmpty() && contact->controller()->record()->responsible;
        },
        10000);
    co_await steps.until(windowsAtRest, 5000);

    // Its nickname, typed into the custom field and ended with Enter.
    crm::CrmFieldSection* details = nullptr;
    for (crm::CrmFieldSection* s : contact->fields()->sections())
        if (s->title() == QLatin1String("Details")) details = s;
    // A section that is already open is left alone, because a further click on its header would
    // not be wanted.
    if (details && !details->isExpanded()) {
        reach(contact, details->header());
        co_await steps.until([&] { return details->isExpanded(); }, 5000);
        co_await steps.until(windowsAtRest, 5000);
    }
    crm::CrmFieldRow* nickname = contact->fields()->row(QStringLiteral("Nickname"));
    QLineEdit* edit = nickname ? nickname->findChild<QLineEdit*>() : nullptr;
    if (!edit) {
        steps.say(QStringLiteral("scenario: crm contact no Nickname"));
        co_return;
    }
    contact->scrollArea()->ensureWidgetVisible(edit, 0, 80);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selecting the old text makes the typing replace it. Otherwise a stored "Max" with the cursor
    // at its end would become "MaxRaddy", and the wait below would not find its value.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Raddy"));
    QTest::keyClick(edit, Qt::Key_Return);
    co_await steps.until(
        [&] {
            // Pending saves are tested first, so a value that already shows in the record while it
            // is still being saved does not end the wait.
            if (!contact || !contact->controller()->savingKeys().isEmpty()) return false;
            for (const auto& v : contact->controller()->record()->customFields)
                if (v.fieldId == 201 && v.valueText == QStringLiteral("Raddy")) return true;
            return false;
        },
        10000);

    // A phone: a national number is refused, one with its country code added.
    crm::CrmPhonesCard* card = contact->phonesCard();
    reach(contact, card->addButton());
    // Takes the number to be refused first and the one to be accepted second. A false result ends
    // the scenario here without a further line.
    if (!co_await typePhone(steps, QStringLiteral("contact"), QStringLiteral("0722 000 111"),
                            QStringLiteral("+40 722 000 111")))
        co_return;
    co_await steps.until(
        [&] {
            if (!contact || shownWidget<crm::CrmPhoneSheet>() || !contact->controller()->savingKeys().isEmpty())
                return false;
            for (const auto& p : contact->controller()->record()->phones)
                if (p.number == QLatin1String("+40722000111")) return true;
            return false;
        },
        10000);
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("contact_changed"));
    steps.say(QStringLiteral("scenario: crm contact changed %1 (picked %2)").arg(contactShows(contact), chosen));

    // Its company, from the companies card, and back.
    QWidget* companyRow = contact->companiesCard()->findChild<QWidget*>(QStringLiteral("crmContactCompanyRow"));
    // Without a company row, reach does nothing and the wait below runs its full length before the
    // failure is reported.
    reach(contact, companyRow);
    QPointer<crm::CrmCompanyPage> company;
    co_await steps.until(
        [&] {
            company = shownWidget<crm::CrmCompanyPage>();
            return company && company->state().isEmpty();
        },
        20000);
    co_await steps.until(windowsAtRest, 5000);
    if (!company) {
        steps.say(QStringLiteral("scenario: crm company did not open"));
        co_return;
    }
    shoot(QStringLiteral("company"));
    // The first arg call fills the three strings in one go; the number of phones needs a second
    // call because that overload takes strings only. A contact count that is not known is printed
    // as 0.
    steps.say(QStringLiteral("scenario: crm company %1, %2, %3 contacts, %4 phones")
                  .arg(company->titleLabel()->text(), company->lineLabel()->text(),
                       company->countOf(crm::CrmRecordTab::contacts).value_or(QStringLiteral("0")))
                  .arg(company->phonesCard()->rows().size()));
    pressBack(company);
    // Waits until the company page is destroyed, so that the next press on back goes to the
    // contact page underneath.
    co_await steps.until([&] { return !company; }, 10000);
    co_await steps.until(windowsAtRest, 5000);

    // Closed, and opened again from the directory: what was stored.
    pressBack(contact);
    co_await steps.until([&] { return !contact; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    // The variable is null by now if the old page is gone, so it can take the new one. Row 1 is
    // still right as long as the directory shows the same single result.
    contact = co_await openFromDirectory(steps, directory, 1);
    steps.say(QStringLiteral("scenario: crm contact reopened %1").arg(contactShows(contact)));
    pressBack(contact);
    co_await steps.until([&] { return !contact; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
}

}  // namespace runner_scenarios
