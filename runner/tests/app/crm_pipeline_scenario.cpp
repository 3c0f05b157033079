/*
 * Runs the opportunities part of the CRM from end to end: the list is searched, narrowed to a
 * stage, sorted and switched to another pipeline, then a card is dragged across the board and
 * looked for again after a reopening. useCrmPipelines hands its list to useCrmDeal and
 * useCrmFilters and the reopened board to createCrmDeal, so those start from the state left here.
 * settled is the common gate after a change to the list: results are read once the records of the
 * current pipeline have loaded. The order matters, as each filter stays in force for the steps
 * after it.
 */
#include "crm_pipeline_scenario.h"

#include "crm_deal_scenario.h"
#include "crm_filter_scenario.h"
#include "crm_new_deal_scenario.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "crm/pages/create/crm_create_sheet.h"
#include "crm/pages/crm_main_page.h"
#include "crm/pages/pipeline/crm_opportunity_sort_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/pages/pipeline/crm_pipeline_picker_sheet.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace runner_scenarios {

namespace {

void shoot(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

bool settled(const QPointer<crm::CrmPipelinePage>& page) {
    if (!page) return false;
    const auto id = page->controller()->pipelineId.value();
    // `requested` tells records that have loaded from records not asked for yet, since neither is
    // loading. Without a chosen pipeline there is nothing to look up, and the page counts as
    // unsettled.
    return id && page->controller()->recordsOf(*id).requested && !page->controller()->recordsOf(*id).loading.value();
}

// A click on the page's back button.
void goBack(const QPointer<crm::CrmPipelinePage>& page) {
    // The press goes to the first widget inside the back control, or to the control itself when it
    // has no children. A page that is gone is passed over in silence.
    if (QWidget* back = page ? page->findChild<QWidget*>(QStringLiteral("miniAppBack")) : nullptr)
        QTest::mouseClick(back->findChildren<QWidget*>().value(0, back), Qt::LeftButton);
}

QString shownRows(const QPointer<crm::CrmPipelinePage>& page) {
    return page ? QString::number(page->listForm()->model()->rowCount()) : QString();
}

}  // namespace

QCoro::Task<> useCrmPipelines(ScenarioSteps steps, QPointer<crm::CrmMainPage> page) {
    if (!page) co_return;
    QTest::mouseClick(page->bottomNav(), Qt::LeftButton, {},
                      page->bottomNav()->cellRect(crm::CrmTabItem::opportunities).center());
    QPointer<crm::CrmPipelinePage> list;
    // The tab's page is fetched again on each poll, since it may be built only after the tab is
    // pressed. Rows are required too, because the later steps need something to search and sort.
    if (!co_await steps.until(
            [&] {
                list =
                    page ? qobject_cast<crm::CrmPipelinePage*>(page->tabPage(crm::CrmTabItem::opportunities)) : nullptr;
                return settled(list) && list->isVisible() && list->listForm()->model()->rowCount() > 0;
            },
            20000)) {
        steps.say(QStringLiteral("scenario: crm no opportunities"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("opportunities"));
    steps.say(QStringLiteral("scenario: crm opportunities %1 rows, %2").arg(shownRows(list), list->subtitle()));

    // A search, typed.
    QTest::mouseClick(list->searchButton(), Qt::LeftButton);
    co_await steps.until(windowsAtRest, 5000);
    QLineEdit* input = list->searchReveal()->field()->input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("relaunch 150"));
    // The controller's query may lag behind the typing, so the whole text has to have arrived
    // before settled means anything; otherwise the rows of the unsearched list could be counted.
    co_await steps.until([&] { return list && list->controller()->query.value() == "relaunch 150" && settled(list); },
                         10000);
    steps.say(
        QStringLiteral("scenario: crm search %1 rows, %2").arg(shownRows(list), list ? list->subtitle() : QString()));
    // The second press on the same button closes the search and empties the query, so that it does
    // not narrow the steps that follow.
    if (list) QTest::mouseClick(list->searchButton(), Qt::LeftButton);
    co_await steps.until([&] { return list && list->controller()->query.value().isEmpty(); }, 5000);
    co_await steps.until(windowsAtRest, 5000);

    // The stage chip: "Proposal" alone.
    if (!list) co_return;
    QTest::mouseClick(list->stageChip(), Qt::LeftButton);
    QPointer<crm::CrmMultiSelectSheet> stages;
    if (!co_await steps.until([&] { return (stages = shownWidget<crm::CrmMultiSelectSheet>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: crm no stage sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("stage_sheet"));
    if (QListWidgetItem* item = stages->list()->item(stages->rowOf(QStringLiteral("Proposal"))))
        QTest::mouseClick(stages->list()->viewport(), Qt::LeftButton, {},
                          stages->list()->visualItemRect(item).center());
    QTest::mouseClick(stages->doneButton(), Qt::LeftButton);
    // The chip changes with the choice and the records come later, so both are waited for.
    co_await steps.until([&] { return list && list->chipTexts().value(1) == "Stage: Proposal" && settled(list); },
                         10000);
    co_await steps.until(windowsAtRest, 5000);
    // Starts false for an empty list, so zero rows give "no" and not an empty success. Stage 102
    // is also the Proposal column of the board further down.
    bool allProposal = list && list->listForm()->model()->rowCount() > 0;
    if (list)
        for (const auto& o : list->listForm()->model()->rows()) allProposal = allProposal && o.stageId == 102;
    steps.say(QStringLiteral("scenario: crm stage %1 rows, all in Proposal %2")
                  .arg(shownRows(list), allProposal ? QStringLiteral("yes") : QStringLiteral("no")));

    // The sort chip: by value, highest first.
    if (!list) co_return;
    QTest::mouseClick(list->sortChip(), Qt::LeftButton);
    QPointer<crm::CrmOpportunitySortSheet> sort;
    if (!co_await steps.until([&] { return (sort = shownWidget<crm::CrmOpportunitySortSheet>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: crm no sort sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // The direction is set before the key, because the press on the option is the last one made on
    // this sheet.
    QTest::mouseClick(sort->directionHalf(true), Qt::LeftButton);
    QTest::mouseClick(sort->option(crm::CrmOpportunitySort::value), Qt::LeftButton);
    co_await steps.until(
        [&] { return list && list->chipTexts().value(3) == QStringLiteral("Value \u2193") && settled(list); }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("sorted"));
    // Neighbours are compared, and equal values are allowed: 900, 900, 400 is in order, while 400,
    // 900 is not. A list of one row or none counts as ordered.
    bool ordered = list != nullptr;
    if (list) {
        const auto& rows = list->listForm()->model()->rows();
        for (qsizetype i = 1; i < rows.size(); ++i)
            if (crm::CrmOpportunityFilter::valueOf(rows[i]) > crm::CrmOpportunityFilter::valueOf(rows[i - 1]))
                ordered = false;
    }
    steps.say(QStringLiteral("scenario: crm sorted %1 by value %2")
                  .arg(list ? list->chipTexts().value(3) : QString(),
                       ordered ? QStringLiteral("yes") : QStringLiteral("no")));

    // The pipeline chip: "Renewals".
    if (!list) co_return;
    QTest::mouseClick(list->pipelineChip(), Qt::LeftButton);
    QPointer<crm::CrmPipelinePickerSheet> picker;
    if (!co_await steps.until([&] { return (picker = shownWidget<crm::CrmPipelinePickerSheet>()) != nullptr; },
                              10000)) {
        steps.say(QStringLiteral("scenario: crm no pipeline picker"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    shoot(QStringLiteral("pipelines"));
    // A row without the property reads as 0 and so does not match pipeline 11.
    for (QWidget* row : picker->rows())
        if (row->property("pipelineId").toLongLong() == 11) QTest::mouseClick(row, Qt::LeftButton);
    co_await steps.until([&] { return list && list->controller()->pipelineId.value() == 11 && settled(list); }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm pipeline %1, %2 rows")
                  .arg(list ? list->chipTexts().value(0) : QString(), shownRows(list)));
    co_await useCrmDeal(steps, list);

    // The board, from the create sheet's "Deal".
    const auto openBoard = [&]() -> QCoro::Task<QPointer<crm::CrmPipelinePage>> {
        QPointer<crm::CrmPipelinePage> board;
        if (!page) co_return board;
        QTest::mouseClick(page->bottomNav(), Qt::LeftButton, {}, page->bottomNav()->createRect().center());
        QPointer<crm::CrmCreateSheet> sheet;
        if (!co_await steps.until([&] { return (sheet = shownWidget<crm::CrmCreateSheet>()) != nullptr; }, 5000))
            co_return board;
        co_await steps.until(windowsAtRest, 5000);
        QTest::mouseClick(sheet->tile(QStringLiteral("Deal")), Qt::LeftButton);
        // The list is a CrmPipelinePage as well, so the search takes a visible one that is not
        // shown as a list. The pointer is reset on each poll to drop an earlier find, and column
        // 101 needs cards because the drag starts from its first one.
        co_await steps.until(
            [&] {
                board = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets())
                    for (auto* p : top->findChildren<crm::CrmPipelinePage*>())
                        if (p->isVisible() && !p->asList()) board = p;
                return settled(board) && board->column(101) && board->column(101)->cards()->model()->rowCount() > 0;
            },
            20000);
        co_await steps.until(windowsAtRest, 5000);
        co_return board;
    };
    QPointer<crm::CrmPipelinePage> board = co_await openBoard();
    if (!board) {
        steps.say(QStringLiteral("scenario: crm no board"));
        co_return;
    }
    shoot(QStringLiteral("board"));
    crm::CrmPipelineColumn* from = board->column(101);
    crm::CrmPipelineColumn* to = board->column(102);
    QListView* cards = from->cards()->list();
    // The id, name and entry time are copied before the drag, since the card leaves row 0 of this
    // column once it moves. The id finds it again in another column or on another board.
    const qint64 moved = from->cards()->model()->at(0).id;
    const QString name = from->cards()->model()->at(0).name;
    const auto enteredBefore = from->cards()->model()->at(0).stageEnteredAt;
    QWidget* window = board->window();
    // The button is held without moving until the page reports a dragged card; moves sent earlier
    // would come before the drag has begun.
    QTest::mousePress(cards->viewport(), Qt::LeftButton, {}, cards->visualRect(cards->model()->index(0, 0)).center());
    co_await steps.until([&] { return board && board->dragged().has_value(); }, 3000);
    // From here on the events go to the window, so the target is mapped into its coordinates: ten
    // pixels inside the Proposal column, at half its height.
    const QPoint drop = to->mapTo(window, QPoint(10, to->height() / 2));
    // Two moves give the drag a path to follow: with a drop point at x 400 the pointer goes to
    // 370, then to 400.
    QTest::mouseMove(window, drop - QPoint(30, 0));
    QTest::mouseMove(window, drop);
    shoot(QStringLiteral("drag"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
    // Takes the page as a parameter so that the same test serves this board and the reopened one;
    // a null page gives false.
    const auto inProposal = [&](const QPointer<crm::CrmPipelinePage>& p) {
        return p && p->column(102) && p->column(102)->cards()->model()->rowOfId(moved) >= 0;
    };
    co_await steps.until([&] { return inProposal(board); }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    steps.say(QStringLiteral("scenario: crm dragged %1 to Proposal %2")
                  .arg(name, inProposal(board) ? QStringLiteral("yes") : QStringLiteral("no")));
    // Saved when the card takes the service's time of its stage entry; then
    // the board is closed by its back button and opened again.
    co_await steps.until(
        [&] {
            if (!board || !board->column(102)) return false;
            const auto* model = board->column(102)->cards()->model();
            const int row = model->rowOfId(moved);
            return row >= 0 && model->at(row).stageEnteredAt != enteredBefore;
        },
        10000);
    goBack(board);
    // The old board has to be destroyed first, because openBoard takes a visible board wherever it
    // finds one and could return this page again.
    co_await steps.until([&] { return !board; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    QPointer<crm::CrmPipelinePage> again = co_await openBoard();
    // A board that did not open is null here, so the line below says "no" and createCrmDeal
    // returns at once.
    co_await steps.until([&] { return inProposal(again); }, 10000);
    shoot(QStringLiteral("board_again"));
    steps.say(QStringLiteral("scenario: crm reloaded %1 in Proposal %2")
                  .arg(name, inProposal(again) ? QStringLiteral("yes") : QStringLiteral("no")));
    co_await createCrmDeal(steps, again);
    co_await steps.until(windowsAtRest, 5000);
    goBack(again);
    co_await steps.until(windowsAtRest, 5000);

    // The list has stayed open behind the boards and still shows pipeline 11, so the filter steps
    // begin from there.
    co_await useCrmFilters(steps, list);
}

}  // namespace runner_scenarios
