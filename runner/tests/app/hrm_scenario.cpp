#include "hrm_scenario.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "hrm/pages/hrm_main_page.h"
#include "hrm/pages/hrm_task_filter_bar.h"
#include "hrm/pages/hrm_tasks_page.h"
#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm/widgets/hrm_task_row.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/view_models.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace runner_scenarios {

namespace {

template <class T>
T* shownHrm() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* w : top->findChildren<T*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// Whether the windows are still: no slide, fade or sheet animation that
// ends runs in them (a turning progress indicator never ends).
bool hrmSettled() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* animation : top->findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) return false;
    return true;
}

void shootHrm(const QString& what) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (!window || top->width() > window->width())) window = top;
    if (window) window->grab().save(folder + QStringLiteral("/sign_in_e2e_hrm_") + what + QStringLiteral(".png"));
}

}  // namespace

QCoro::Task<> useHrm(ScenarioSteps steps) {
    shared::rootPersistentController().addNewEvent(shared::EventViewModel("openHrm"));
    QPointer<hrm::HrmMainPage> main;
    if (!co_await steps.until([&] { return (main = shownHrm<hrm::HrmMainPage>()) != nullptr; }, 15000)) {
        steps.say(QStringLiteral("scenario: hrm no main page"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("main"));
    steps.say(QStringLiteral("scenario: hrm main page"));
    if (main) QTest::mouseClick(main->tasksCard(), Qt::LeftButton);

    QPointer<hrm::HrmTasksPage> page;
    const auto rows = [&] { return page ? page->list()->taskModel()->rowCount() : 0; };
    if (!co_await steps.until([&] { return (page = shownHrm<hrm::HrmTasksPage>()) != nullptr && rows() > 0; }, 15000)) {
        steps.say(QStringLiteral("scenario: hrm no tasks"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("tasks"));
    steps.say(QStringLiteral("scenario: hrm tasks shown %1 of %2")
                  .arg(rows())
                  .arg(page ? page->controller()->total.value().value_or(-1) : -1));

    // The assignee picker: the second person of the list.
    if (page) QTest::mouseClick(page->filterBar()->assigneeChip(), Qt::LeftButton);
    QPointer<hrm::HrmOptionSheet> picker;
    if (!co_await steps.until(
            [&] {
                return (picker = shownHrm<hrm::HrmOptionSheet>()) && picker->isLoaded() && picker->rows().size() > 2;
            },
            10000)) {
        steps.say(QStringLiteral("scenario: hrm no people"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("picker"));
    if (!picker) co_return;
    const QString person = picker->rows()[2].label;
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->rowRect(2).center());
    const auto ownedByPerson = [&] {
        if (!page || rows() == 0 || page->controller()->loading.value()) return false;
        for (const auto& task : page->controller()->tasks.value())
            if (!task.owner || task.owner->name != person) return false;
        return page->controller()->assignee.value().has_value();
    };
    if (!co_await steps.until(ownedByPerson, 10000)) {
        steps.say(QStringLiteral("scenario: hrm not filtered"));
        co_return;
    }
    steps.say(QStringLiteral("scenario: hrm filtered by %1 %2").arg(person).arg(rows()));

    // Down the list to its last page.
    const auto atEnd = [&] {
        if (!page) return true;
        QScrollBar* bar = page->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        return !page->controller()->nextPage() &&
               page->listRefresher()->footerStatus() != shared::LoadStatus::loading &&
               rows() == page->controller()->total.value().value_or(-1);
    };
    if (!co_await steps.until(atEnd, 20000)) {
        steps.say(QStringLiteral("scenario: hrm no last page"));
        co_return;
    }
    co_await steps.until(hrmSettled, 5000);
    shootHrm(QStringLiteral("last_page"));
    steps.say(QStringLiteral("scenario: hrm last page %1 tasks").arg(rows()));
}

}  // namespace runner_scenarios
