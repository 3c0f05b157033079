#include "crm_records_scenario.h"

#include <QLineEdit>
#include <QTest>

#include "crm/pages/contacts/crm_contacts_controller.h"
#include "crm/pages/contacts/crm_contacts_page.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/more/crm_more_page.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace runner_scenarios {

namespace {

void shootRecords(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

// The titles of the first `count` rows the list shows, headers as "[X]".
QString firstRows(crm::CrmDirectoryList* list, int count) {
    QStringList out;
    const crm::CrmDirectoryModel* model = list ? list->directory() : nullptr;
    for (int row = 0; model && row < model->rowCount() && out.size() < count; ++row)
        out << (model->isHeader(row) ? u'[' + model->headerAt(row) + u']' : model->entryAt(row).title);
    return out.join(QStringLiteral(", "));
}

}  // namespace

QCoro::Task<> useCrmRecords(ScenarioSteps steps, QPointer<crm::CrmMainPage> page) {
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
    steps.say(QStringLiteral("scenario: crm directory Companies %1, field \"%2\": %3")
                  .arg(directory->countOf(crm::CrmRecordType::companies).value_or(QString()), input->text(),
                       firstRows(directory->list(crm::CrmRecordType::companies), 3)));

    QWidget* back = directory->findChild<QWidget*>(QStringLiteral("miniAppBack"));
    QWidget* button = back ? back->findChild<QWidget*>() : nullptr;
    if (button) QTest::mouseClick(button->focusProxy() ? button->focusProxy() : button, Qt::LeftButton);
    if (!co_await steps.until([&] { return !directory && more && more->isVisible(); }, 10000)) {
        steps.say(QStringLiteral("scenario: crm directory stays"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm directory closed, back on More"));
}

}  // namespace runner_scenarios
