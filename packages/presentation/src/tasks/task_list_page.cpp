/*
 * Shows the task list of one project as a full page and connects its controller to the list view.
 * Data flows one way: the controller's rows, loading and failure values are bound to the view's
 * setters. User actions go back through callbacks, where opening a row routes to the detail page
 * and a refresh calls the controller's load().
 */
#include "presentation/tasks/task_list_page.h"

#include <QVBoxLayout>

#include "common/detach.h"
#include "presentation/account/main_app_router.h"
#include "presentation/tasks/task_list_view.h"
#include "shared/screens/base_page.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

namespace presentation {

using namespace shared;

TaskListPage::TaskListPage(qint64 projectId, QWidget* parent)
    : QWidget(parent), BaseState([projectId] { return std::make_unique<TaskListController>(projectId); }) {
    setObjectName(QStringLiteral("taskListPage"));
    // Comes before the first use of controller(), and dispose() in the destructor is its
    // counterpart.
    initState();
    TaskListController* c = controller();
    auto* bar = new SimpleNavBarWidget({.backgroundColorNavBar = argb(0xFFF4F6F8),
                                        .titleKey = QStringLiteral("recent_task_list"),
                                        .showBottomLine = false});
    auto* page =
        new BasePage({.body =
                          [this, c](QWidget* context) {
                              // The binds at the end of this constructor use m_list, so this
                              // builder must have run before they are reached.
                              m_list = new TaskListView({.color = c->color(),
                                                         .onOpen =
                                                             [](const TaskRow& row) {
                                                                 common::detach(MainAppRouter::openTaskDetailPage(row),
                                                                                QStringLiteral("opening a task"));
                                                             },
                                                         .onRefresh = [c] { return c->load(); }},
                                                        context);
                              return m_list;
                          },
                      .appBar = bar,
                      .backgroundColor = argb(0xFFF4F6F8),
                      .bodyColor = argb(0xFFF4F6F8)});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // The three values are bound separately and can change in any order; the view works out what
    // to show from all of them after each change.
    shared::bind<QList<TaskRow>>(c->tasks, m_list, [this](const QList<TaskRow>& rows) { m_list->setTasks(rows); });
    shared::bind<bool>(c->loading, m_list, [this](const bool& loading) { m_list->setLoading(loading); });
    shared::bind<bool>(c->failed, m_list, [this](const bool& failed) { m_list->setFailed(failed); });
}

TaskListPage::~TaskListPage() { dispose(); }

}  // namespace presentation
