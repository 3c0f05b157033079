/*
 * Creates a deal through the new-deal sheet and checks that it lands at the top of a board column.
 * createCrmDeal first presses Create on the empty sheet to get the refusal, then fills three
 * custom fields by their row ids and presses it again. The snack bar carries the outcome of both
 * presses, and the name in the second message is what the board's columns are searched for. The
 * sheet and board can vanish during a wait, so their pointers are tested again after it where the
 * steps go on using them.
 */
#include "crm_new_deal_scenario.h"

#include "crm_filter_scenario.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "crm/pages/pipeline/crm_new_opportunity_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace runner_scenarios {

QCoro::Task<> createCrmDeal(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> board) {
    if (!board) co_return;
    QTest::mouseClick(board->addButton(), Qt::LeftButton);
    QPointer<crm::CrmNewOpportunitySheet> sheet;
    // The custom fields arrive after the sheet does, so the wait also asks for the row of field
    // 405, the first one filled in below.
    if (!co_await steps.until(
            [&] {
                sheet = shownWidget<crm::CrmNewOpportunitySheet>();
                return sheet && !sheet->controller()->fields.isEmpty() && sheet->row(405);
            },
            10000)) {
        steps.say(QStringLiteral("scenario: crm no new deal sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("new_deal"));
    steps.say(QStringLiteral("scenario: crm new deal sheet %1, %2")
                  .arg(sheet->titleLabel()->text(), sheet->nameHint()->text()));

    // Nothing filled in: the required fields are named, and nothing is sent.
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // The message's beginning is enough, as the rest lists the fields.
    co_await steps.until([] { return crmShownSnack().startsWith(QStringLiteral("Fill in")); }, 5000);
    steps.say(QStringLiteral("scenario: crm new deal refused: %1").arg(crmShownSnack()));
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("new_deal_missing"));

    // The PO number typed, the budget approved, a deal size picked.
    if (!sheet) co_return;
    // The cast gives null if the row's editor is not a line edit; the typing is then skipped and
    // the run goes on.
    auto* po = qobject_cast<QLineEdit*>(sheet->row(405)->valueView());
    if (po) {
        QTest::mouseClick(po, Qt::LeftButton);
        QTest::keyClicks(po, QStringLiteral("PO-2041"));
    }
    // A person's next press comes after the previous one has settled.
    co_await steps.until([] { return false; }, 450);
    if (!sheet) co_return;
    if (auto* flag = sheet->row(406)->valueView()->findChild<shared::AnimatedSwitch*>())
        QTest::mouseClick(flag, Qt::LeftButton);
    co_await steps.until([] { return false; }, 450);
    if (!sheet) co_return;
    // This row is optional: without it the deal is created with the other fields.
    if (QWidget* size = sheet->row(408) ? sheet->row(408)->valueView() : nullptr) {
        QTest::mouseClick(size, Qt::LeftButton);
        QPointer<crm::CrmMultiSelectSheet> picker;
        co_await steps.until([&] { return (picker = shownWidget<crm::CrmMultiSelectSheet>()) != nullptr; }, 5000);
        co_await steps.until(windowsAtRest, 5000);
        if (picker)
            if (QListWidgetItem* item = picker->list()->item(picker->rowOf(QStringLiteral("Large"))))
                QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                                  picker->list()->visualItemRect(item).center());
        // There is no Done press here, unlike in the responsible filter: choosing the item is
        // expected to close the sheet by itself.
        co_await steps.until([&] { return !shownWidget<crm::CrmMultiSelectSheet>(); }, 5000);
        co_await steps.until(windowsAtRest, 5000);
    }
    // Counted before the press, because a successful Create destroys the sheet.
    const int sent = sheet ? int(sheet->customValues().size()) : 0;
    if (sheet) QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // Both signs are needed: the sheet gone, and a message that cannot be the earlier "Fill in"
    // one.
    co_await steps.until([&] { return !sheet && crmShownSnack().startsWith(QStringLiteral("Created ")); }, 10000);
    // "Created " is eight characters long, so "Created Office lease" leaves "Office lease".
    const QString name = crmShownSnack().mid(8);
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("new_deal_made"));
    QString stage;
    bool tops = false;
    // Only the first card of each column is compared, so a new deal placed further down gives "no"
    // and an empty stage. Empty columns are skipped before row 0 is read.
    if (board)
        for (crm::CrmPipelineColumn* column : board->columns())
            if (column->cards()->model()->rowCount() > 0 && column->cards()->model()->at(0).name == name) {
                tops = true;
                stage = column->stage().name;
            }
    steps.say(QStringLiteral("scenario: crm created %1 with %2 fields, tops %3 %4")
                  .arg(name)
                  .arg(sent)
                  .arg(stage, tops ? QStringLiteral("yes") : QStringLiteral("no")));
}

}  // namespace runner_scenarios
