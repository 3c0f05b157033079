/*
 * Takes one deal from the pipeline list through its page: a stage forward, then lost with a
 * reason, a typed note, a linked company and a new task, and at last reopens it to print what was
 * kept. Actions go through the widgets, while the waits and printed lines read the page's
 * controller. Many waits here are not checked for failure; the next step guards itself against
 * null and the printed line shows the state reached, so one missed step need not end the run. The
 * order matters, as the final line gathers the results of the earlier steps.
 */
#include "crm_deal_scenario.h"

#include "crm_filter_scenario.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "crm/pages/opportunity/crm_opportunity_fields.h"
#include "crm/pages/opportunity/crm_opportunity_page.h"
#include "crm/pages/opportunity/crm_opportunity_stage_bar.h"
#include "crm/pages/opportunity/crm_stage_picker_sheet.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm/widgets/crm_new_task_sheet.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace runner_scenarios {

namespace {

// The page counts as loaded only when the deal, the stages and the field definitions are all
// there, since the steps below use the stage bar and the field rows as well as the record.
bool loaded(const QPointer<crm::CrmOpportunityPage>& page) {
    return page && page->isVisible() && page->controller()->opportunity() && !page->controller()->stages().isEmpty() &&
           !page->controller()->fields().isEmpty();
}

// Gives an empty string when the page, its deal or the stage is missing. Waits that compare it
// with a stage name then simply go on, without a null check of their own.
QString stageOf(const QPointer<crm::CrmOpportunityPage>& page) {
    const auto& record = page ? page->controller()->opportunity() : std::nullopt;
    return record && record->stage ? record->stage->name : QString();
}

// Text of the custom field with this id, or empty when the page, the deal or the field is missing.
QString valueOf(const QPointer<crm::CrmOpportunityPage>& page, qint64 fieldId) {
    if (!page || !page->controller()->opportunity()) return {};
    for (const auto& v : page->controller()->opportunity()->customFields)
        if (v.fieldId == fieldId) return v.valueText;
    return {};
}

// Opens the deal `id` from the list by a click on its row.
QCoro::Task<QPointer<crm::CrmOpportunityPage>> openDeal(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> list,
                                                        qint64 id) {
    QPointer<crm::CrmOpportunityPage> page;
    if (!list) co_return page;
    const int row = list->listForm()->model()->rowOfId(id);
    // A negative row means the model does not hold the deal. The null page is returned at once,
    // without waiting, so callers must be sure the list is filled first.
    if (row < 0) co_return page;
    QListView* view = list->listForm()->list();
    // visualRect gives a position within the viewport, so the row has to be scrolled into view
    // before the rectangle is asked for; a row further down would otherwise be clicked outside the
    // visible area.
    view->scrollTo(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    co_await steps.until(
        [&] {
            page = shownWidget<crm::CrmOpportunityPage>();
            return loaded(page);
        },
        20000);
    co_await steps.until(windowsAtRest, 5000);
    co_return page;
}

// A click on the page's back button.
void leave(const QPointer<crm::CrmOpportunityPage>& page) {
    // Clicks the first child widget of the back control, or the control itself when it has none. A
    // null page is accepted and does nothing.
    if (QWidget* back = page ? page->findChild<QWidget*>(QStringLiteral("miniAppBack")) : nullptr)
        QTest::mouseClick(back->findChildren<QWidget*>().value(0, back), Qt::LeftButton);
}

}  // namespace

QCoro::Task<> useCrmDeal(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> list) {
    if (!list) co_return;
    // A deal up for renewal that takes moves.
    std::optional<qint64> id;
    QString name;
    // The test on id keeps the first match. The deal named "Locked renewal" sits in the same stage
    // but is passed over, because the steps below need one that can be moved.
    for (const auto& o : list->listForm()->model()->rows())
        if (!id && o.stageId == 111 && o.name != QLatin1String("Locked renewal")) {
            id = o.id;
            name = o.name;
        }
    if (!id) {
        steps.say(QStringLiteral("scenario: crm deal none up for renewal"));
        co_return;
    }
    QPointer<crm::CrmOpportunityPage> page = co_await openDeal(steps, list, *id);
    if (!page) {
        steps.say(QStringLiteral("scenario: crm deal not opened"));
        co_return;
    }
    crmShoot(QStringLiteral("deal"));
    steps.say(QStringLiteral("scenario: crm deal %1 at %2").arg(name, stageOf(page)));

    // One stage on.
    QTest::mouseClick(page->stageBar()->forwardButton(), Qt::LeftButton);
    // Reading the controller after the comparison is fine even if the page goes away: stageOf is
    // then empty, the comparison fails and the right side is not evaluated. The move must also
    // have ended, so that the next one does not start on top of it.
    co_await steps.until([&] { return stageOf(page) == QLatin1String("Renewed") && !page->controller()->moving(); },
                         10000);
    steps.say(QStringLiteral("scenario: crm deal stepped to %1").arg(stageOf(page)));

    // Lost, with a reason.
    if (!page) co_return;
    QTest::mouseClick(page->stageBar()->stageButton(), Qt::LeftButton);
    QPointer<crm::CrmStagePickerSheet> picker;
    co_await steps.until([&] { return (picker = shownWidget<crm::CrmStagePickerSheet>()) != nullptr; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("deal_move_to"));
    // Rows are recognised by their "label" property, so the choice does not depend on the order of
    // the stages.
    if (picker)
        for (QWidget* row : picker->stageRows())
            if (row->property("label").toString() == QLatin1String("Churned")) QTest::mouseClick(row, Qt::LeftButton);
    QPointer<crm::CrmMultiSelectSheet> reasons;
    co_await steps.until([&] { return (reasons = shownWidget<crm::CrmMultiSelectSheet>()) != nullptr; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    // A reason that is not in the list gives no item, and the click is skipped. The wait below
    // then runs out and the printed line shows the stage the deal is really in.
    if (reasons)
        if (QListWidgetItem* item = reasons->list()->item(reasons->rowOf(QStringLiteral("Went with a competitor"))))
            QTest::mouseClick(reasons->list()->viewport(), Qt::LeftButton, {},
                              reasons->list()->visualItemRect(item).center());
    co_await steps.until([&] { return stageOf(page) == QLatin1String("Churned"); }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    // The conditional yields an optional of its own, kept alive by the reference. It is a snapshot
    // from this moment: later changes to the deal do not show in it, and it stays readable if the
    // page closes.
    const auto& lost = page ? page->controller()->opportunity() : std::nullopt;
    steps.say(QStringLiteral("scenario: crm deal lost %1, %2")
                  .arg(stageOf(page), lost && lost->reason ? lost->reason->name : QStringLiteral("no reason")));

    // A custom field of the "Details" section, opened by its header, typed
    // in; it saves when the focus leaves.
    QPointer<crm::CrmFieldSection> details;
    if (page)
        for (crm::CrmFieldSection* section : page->fields()->sections())
            if (section->title() == QLatin1String("Details")) details = section;
    if (details && !details->isExpanded()) {
        page->scrollArea()->ensureWidgetVisible(details->header());
        co_await steps.until(windowsAtRest, 2000);
        QTest::mouseClick(details->header(), Qt::LeftButton);
        // Being expanded is not enough: the section makes its rows separately, and the lookup of
        // "Close notes" below needs them to exist.
        co_await steps.until([&] { return details && details->isExpanded() && details->rowsMade(); }, 5000);
        co_await steps.until(windowsAtRest, 2000);
        crmShoot(QStringLiteral("deal_details_open"));
    }
    crm::CrmFieldRow* notes = page ? page->fields()->row(QStringLiteral("Close notes")) : nullptr;
    auto* entry = notes ? notes->findChild<QPlainTextEdit*>() : nullptr;
    if (entry) {
        page->scrollArea()->ensureWidgetVisible(notes);
        co_await steps.until(windowsAtRest, 2000);
        QTest::mouseClick(entry->viewport(), Qt::LeftButton);
        // The new text replaces the old one. Without this an existing note would stay beside the
        // typed words, and the exact comparison below would fail.
        entry->selectAll();
        QTest::keyClicks(entry, QStringLiteral("Two-year term agreed"));
        QTest::mouseClick(page->stageBar(), Qt::LeftButton, {}, QPoint(2, 2));
        // Takes the focus off the entry even if the click on the stage bar left it there. Without
        // a change of focus the note would not be saved.
        page->setFocus();
    }
    // Compares the value in the controller's record, not the text in the entry, so the typed words
    // alone do not satisfy it.
    co_await steps.until([&] { return valueOf(page, 402) == QLatin1String("Two-year term agreed"); }, 10000);
    steps.say(QStringLiteral("scenario: crm deal field Close notes %1").arg(valueOf(page, 402)));

    // A company linked from the picker.
    QWidget* change = page ? page->findChild<QWidget*>(QStringLiteral("crmCompanyLink")) : nullptr;
    if (change) {
        page->scrollArea()->ensureWidgetVisible(change);
        co_await steps.until(windowsAtRest, 2000);
        // Looks for the button that changes a linked company, then for the one that adds a first
        // company, and falls back to a click on the whole link widget.
        QWidget* button = change->findChild<QWidget*>(QStringLiteral("crmLinkChange"));
        if (!button) button = change->findChild<QWidget*>(QStringLiteral("crmLinkAdd"));
        QTest::mouseClick(button ? button : change, Qt::LeftButton);
    }
    QPointer<crm::CrmRecordPickerSheet> companies;
    co_await steps.until(
        [&] {
            companies = shownWidget<crm::CrmRecordPickerSheet>();
            // At least three titles are required, so rows 0 and 1 both exist when one of them is
            // chosen below.
            return companies && companies->titles().size() > 2;
        },
        10000);
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("deal_company_picker"));
    QString company;
    if (companies) {
        const QStringList titles = companies->titles();
        // Avoids the company already marked, since picking it again would change nothing. If the
        // titles are A, B, C and A is marked, row 1 is taken and B expected; if B is marked, row 0
        // gives A.
        const int row = titles.value(0) == companies->marked() ? 1 : 0;
        company = titles.value(row);
        QTest::mouseClick(companies->list()->viewport(), Qt::LeftButton, {}, companies->rowRect(row).center());
    }
    co_await steps.until(
        [&] {
            const auto& r = page ? page->controller()->opportunity() : std::nullopt;
            // The record must name the chosen company and no save may be pending, or the tasks
            // step would begin while the link is still being stored.
            return r && r->company && r->company->name == company && !page->controller()->savingKeys().size();
        },
        10000);
    const auto& linked = page ? page->controller()->opportunity() : std::nullopt;
    steps.say(QStringLiteral("scenario: crm deal company %1")
                  .arg(linked && linked->company ? linked->company->name : QStringLiteral("none")));

    // A task added from the tasks tab.
    if (!page) co_return;
    QTest::mouseClick(page->tabBar()->tabAt(int(crm::CrmOpportunityTab::tasks)), Qt::LeftButton);
    // The count has to be known before it is taken as the starting value. Read too early it would
    // count as 0, and if 3 existing tasks then arrived, 3 > 0 would look like a task had been
    // added.
    co_await steps.until([&] { return page && page->controller()->tasks.count().has_value(); }, 10000);
    const int before = page ? page->controller()->tasks.count().value_or(0) : 0;
    QWidget* add = page ? page->findChild<QWidget*>(QStringLiteral("crmAddTask")) : nullptr;
    if (add) QTest::mouseClick(add, Qt::LeftButton);
    QPointer<crm::CrmNewTaskSheet> sheet;
    co_await steps.until([&] { return (sheet = shownWidget<crm::CrmNewTaskSheet>()) != nullptr; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    if (sheet) {
        sheet->titleField()->setFocus();
        QTest::keyClicks(sheet->titleField(), QStringLiteral("Send the renewal terms"));
        crmShoot(QStringLiteral("deal_new_task"));
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    }
    // The count must rise above the earlier one: from 3, it takes at least 4. A page that is gone
    // does not satisfy it.
    co_await steps.until([&] { return page && page->controller()->tasks.count().value_or(0) > before; }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("deal_tasks"));
    steps.say(QStringLiteral("scenario: crm deal tasks %1 after %2")
                  .arg(page ? page->controller()->tasks.count().value_or(0) : 0)
                  .arg(before));

    // Left and opened again: what the service stored.
    leave(page);
    // The pointer becomes null once the page is destroyed, so the deal opened below is shown by a
    // new page and not by the old one.
    co_await steps.until([&] { return !page; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    // The list may not hold the deal at this moment, and openDeal looks for its row just once, so
    // the wait comes first. The id kept from the start finds the deal even if its row has changed.
    co_await steps.until([&] { return list && list->listForm()->model()->rowOfId(*id) >= 0; }, 10000);
    page = co_await openDeal(steps, list, *id);
    if (page) {
        QTest::mouseClick(page->tabBar()->tabAt(int(crm::CrmOpportunityTab::tasks)), Qt::LeftButton);
        // The tasks are counted anew for the new page; without this wait the last line could print
        // 0 for a count that has not arrived.
        co_await steps.until([&] { return page && page->controller()->tasks.count().has_value(); }, 10000);
    }
    const auto& again = page ? page->controller()->opportunity() : std::nullopt;
    // Missing parts are printed as empty strings here, not as "none" or "no reason" as in the
    // lines above. The four strings go in first and the task count, a number, in a second call.
    steps.say(QStringLiteral("scenario: crm deal reopened %1, %2, %3, %4, tasks %5")
                  .arg(stageOf(page), again && again->reason ? again->reason->name : QString(), valueOf(page, 402),
                       again && again->company ? again->company->name : QString())
                  .arg(page ? page->controller()->tasks.count().value_or(0) : 0));
    crmShoot(QStringLiteral("deal_again"));
    leave(page);
    // If the deal did not reopen, page is already null, leave did nothing and this wait has
    // nothing to wait for.
    co_await steps.until([&] { return !page; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
}

}  // namespace runner_scenarios
