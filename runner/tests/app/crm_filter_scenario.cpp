/*
 * Drives the opportunity filter page with simulated clicks and keys: it picks a responsible
 * person, saves the filter as a named view, reopens the page and applies that view. useCrmFilters
 * goes through openFilters both times and compares the person shown before saving with the one
 * shown after the view is applied. Waits on visible state separate the main steps, and a page or
 * sheet that does not show ends the run with a line naming it. crmShownSnack and crmShoot are
 * shared with other scenarios.
 */
#include "crm_filter_scenario.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "crm/pages/pipeline/crm_opportunity_filter_page.h"
#include "crm/pages/pipeline/crm_pipeline_page.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "shared/framework/snack_bar.h"

namespace runner_scenarios {

namespace {

QStringList viewNames(const QPointer<crm::CrmOpportunityFilterPage>& page) {
    QStringList names;
    if (page)
        for (const auto& chip : page->viewChips()->chips()) names << chip.label;
    return names;
}

// Opens the filter page from the list's chip once its saved views are in.
QCoro::Task<QPointer<crm::CrmOpportunityFilterPage>> openFilters(ScenarioSteps& steps,
                                                                 const QPointer<crm::CrmPipelinePage>& list) {
    // Both parameters are references held across the waits below. That works because useCrmFilters
    // awaits this call at once and keeps the two objects in its own coroutine frame.
    QPointer<crm::CrmOpportunityFilterPage> page;
    if (!list) co_return page;
    QTest::mouseClick(list->filtersChip(), Qt::LeftButton);
    co_await steps.until([&] { return (page = shownWidget<crm::CrmOpportunityFilterPage>()) != nullptr; }, 10000);
    // A null result means the page did not show. If only the views row stays hidden until the time
    // runs out, the page is still returned.
    co_await steps.until([&] { return page && page->viewsRow()->isVisible(); }, 10000);
    co_await steps.until(windowsAtRest, 5000);
    co_return page;
}

}  // namespace

QString crmShownSnack() {
    auto* bar = shared::TopSnackBar::current();
    // With no bar or no card the text is empty, so callers can poll it with startsWith and simply
    // get false.
    return bar && bar->card() ? bar->card()->message() : QString();
}

void crmShoot(const QString& what) { saveScenarioShot(QStringLiteral("crm"), what); }

QCoro::Task<> useCrmFilters(ScenarioSteps steps, QPointer<crm::CrmPipelinePage> list) {
    QPointer<crm::CrmOpportunityFilterPage> page = co_await openFilters(steps, list);
    if (!page) {
        steps.say(QStringLiteral("scenario: crm no filter page"));
        co_return;
    }
    crmShoot(QStringLiteral("filters"));
    steps.say(QStringLiteral("scenario: crm filters on %1, views %2")
                  .arg(page->chosenPipeline().name, viewNames(page).join(QStringLiteral(", "))));

    // From a clean filter, a responsible person picked in the multi-select.
    QTest::mouseClick(page->clearAllButton(), Qt::LeftButton);
    crm::CrmFilterField* responsible = page->field(QStringLiteral("Responsible"));
    // With nobody chosen the field shows its own name, so the text "Responsible" is the sign that
    // the clearing has taken effect.
    co_await steps.until([&] { return page && responsible->shownText() == QStringLiteral("Responsible"); }, 10000);
    QTest::mouseClick(responsible, Qt::LeftButton);
    QPointer<crm::CrmMultiSelectSheet> people;
    if (!co_await steps.until([&] { return (people = shownWidget<crm::CrmMultiSelectSheet>()) != nullptr; }, 10000)) {
        steps.say(QStringLiteral("scenario: crm no responsible sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    // Item views take mouse input on their viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there and not to the list widget itself.
    if (QListWidgetItem* first = people->list()->item(0))
        QTest::mouseClick(people->list()->viewport(), Qt::LeftButton, {},
                          people->list()->visualItemRect(first).center());
    QTest::mouseClick(people->doneButton(), Qt::LeftButton);
    // The page is tested first because `responsible` is a plain pointer to one of its fields and
    // is not cleared when the page goes.
    co_await steps.until([&] { return page && responsible->showsValue() && !shownWidget<crm::CrmMultiSelectSheet>(); },
                         5000);
    co_await steps.until(windowsAtRest, 5000);
    // Kept as text, since this page is closed before the comparison at the end.
    const QString person = page ? responsible->shownText() : QString();

    // Saved under a name typed in the naming sheet.
    if (!page) co_return;
    QTest::mouseClick(page->saveViewButton(), Qt::LeftButton);
    QPointer<crm::CrmViewNameSheet> naming;
    if (!co_await steps.until([&] { return (naming = shownWidget<crm::CrmViewNameSheet>()) != nullptr; }, 5000)) {
        steps.say(QStringLiteral("scenario: crm no naming sheet"));
        co_return;
    }
    co_await steps.until(windowsAtRest, 5000);
    QTest::keyClicks(naming->input(), QStringLiteral(" My renewals "));
    crmShoot(QStringLiteral("view_name"));
    QTest::keyClick(naming->input(), Qt::Key_Return);
    co_await steps.until([&] { return crmShownSnack().startsWith(QStringLiteral("Saved")); }, 10000);
    steps.say(QStringLiteral("scenario: crm view saved %1").arg(crmShownSnack()));
    co_await steps.until(windowsAtRest, 5000);

    // Closed, and opened again: the views come anew from the service.
    if (page) QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    // The QPointer turns null when the page is destroyed. Waiting for that keeps openFilters from
    // picking up the old page in place of a new one.
    co_await steps.until([&] { return !page; }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    page = co_await openFilters(steps, list);
    if (!page) {
        steps.say(QStringLiteral("scenario: crm no filter page again"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: crm views again %1").arg(viewNames(page).join(QStringLiteral(", "))));
    // Applying it from a clean filter: the list shows the view's filter.
    QTest::mouseClick(page->clearAllButton(), Qt::LeftButton);
    // Box 0 is the first chip, the place where the view just saved is expected.
    QTest::mouseClick(page->viewChips(), Qt::LeftButton, {}, page->viewChips()->boxOf(0).center().toPoint());
    // Read before Apply is pressed, because the page is gone afterwards and its field with it.
    const QString shown = page ? page->field(QStringLiteral("Responsible"))->shownText() : QString();
    crmShoot(QStringLiteral("view_applied"));
    QTest::mouseClick(page->applyButton(), Qt::LeftButton);
    // Applying has worked when the page is destroyed and the list's Filters chip is active; either
    // one alone is not enough.
    co_await steps.until([&] { return !page && list && list->chipActive(list->filtersChip()); }, 5000);
    co_await steps.until(windowsAtRest, 5000);
    crmShoot(QStringLiteral("filtered"));
    const bool same = shown == person;
    steps.say(QStringLiteral("scenario: crm view applied %1 on %2, same person %3")
                  .arg(list ? list->chipTexts().value(2) : QString(), list ? list->chipTexts().value(0) : QString(),
                       same ? QStringLiteral("yes") : QStringLiteral("no")));
}

}  // namespace runner_scenarios
