#include "hrm/pages/hrm_tasks_page.h"

#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "hrm/pages/hrm_task_filter_bar.h"
#include "hrm/routing/hrm_app_router.h"
#include "hrm/widgets/hrm_task_row.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

namespace hrm {

using hrm_domain::TaskEntity;
using shared::MiniAppColors;
namespace units = shared::units;

namespace {

QString subtitleOf(const std::optional<qint64>& total) {
    if (!total) return QStringLiteral("HRM tasks");
    return QStringLiteral("%1 %2").arg(*total).arg(*total == 1 ? QStringLiteral("task") : QStringLiteral("tasks"));
}

}  // namespace

HrmTasksPage::HrmTasksPage(std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), BaseState([] { return std::make_unique<HrmTasksController>(); }) {
    setObjectName(QStringLiteral("hrmTasksPage"));
    initState();
    HrmTasksController* c = controller();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new shared::MiniAppPageHeader(
        {.title = QStringLiteral("Tasks"),
         .subtitleOf = [c] { return subtitleOf(c->total.value()); },
         .watchSubtitle =
             [c](std::function<void()> onChange) {
                 return c->total.listen([onChange](const std::optional<qint64>&) { onChange(); });
             },
         .onBack = std::move(onBack)},
        this);
    m_header->setContentsMargins(qRound(units::w(16)), qRound(units::h(12)), qRound(units::w(16)), qRound(units::h(8)));
    column->addWidget(m_header);
    m_bar = new HrmTaskFilterBar(c, this);
    column->addWidget(m_bar);

    m_stack = new QStackedWidget(this);
    m_list = new HrmTaskListView(&c->tasks);
    m_list->setContentsMargins(0, 0, 0, qRound(units::h(24)));
    m_list->setOnTap([](const TaskEntity& task) {
        if (task.candidate) HrmAppRouter::openCandidatePage(task.candidate->id);
    });
    m_listRefresher = new shared::SmartRefresher(
        m_list,
        {.enablePullUp = true,
         .onRefresh = [this] { common::detach(refresh(m_listRefresher), QStringLiteral("refreshing HR tasks")); },
         .onLoading = [this] { common::detach(loadMore(), QStringLiteral("next HR tasks")); }},
        m_stack);
    m_stack->addWidget(m_listRefresher);
    // A new first page starts the footer over.
    connect(m_list->taskModel(), &QAbstractItemModel::modelReset, m_listRefresher,
            [this] { m_listRefresher->resetNoData(); });

    auto* states = new QWidget;
    states->setAutoFillBackground(false);
    auto* stateColumn = new QVBoxLayout(states);
    stateColumn->setContentsMargins(qRound(units::w(16)), qRound(units::h(8)), qRound(units::w(16)),
                                    qRound(units::h(24)));
    m_tryAgain = shared::makeMiniAppTextButton(QStringLiteral("Try again"),
                                               [c] { common::detach(c->load(), QStringLiteral("loading HR tasks")); });
    m_tryAgain->setObjectName(QStringLiteral("tasksTryAgain"));
    m_error = shared::makeMiniAppEmptyCard(QStringLiteral("Couldn't load the tasks"),
                                           QStringLiteral("Check the connection and try again."), {m_tryAgain}, states);
    m_error->setObjectName(QStringLiteral("tasksError"));
    m_progress = new shared::LoadingIndicatorWidget(units::h(28), MiniAppColors::accent, states);
    m_progress->setObjectName(QStringLiteral("tasksProgress"));
    m_clearFilters = shared::makeMiniAppTextButton(QStringLiteral("Clear filters"), [c] { c->clearFilters(); });
    m_clearFilters->setObjectName(QStringLiteral("tasksClearFilters"));
    m_filtered = shared::makeMiniAppEmptyCard(QStringLiteral("No tasks match these filters"),
                                              QStringLiteral("Change them, or clear them to see every task."),
                                              {m_clearFilters}, states);
    m_filtered->setObjectName(QStringLiteral("tasksFiltered"));
    m_empty = shared::makeMiniAppEmptyCard(QStringLiteral("No tasks yet"),
                                           QStringLiteral("Tasks set up in the HRM show here."), {}, states);
    m_empty->setObjectName(QStringLiteral("tasksEmpty"));
    stateColumn->addWidget(m_error);
    stateColumn->addSpacing(qRound(units::h(40)));
    stateColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    stateColumn->addWidget(m_filtered);
    stateColumn->addWidget(m_empty);
    stateColumn->addStretch(1);
    auto* stateScroll = new QScrollArea;
    stateScroll->setObjectName(QStringLiteral("tasksStateScroll"));
    stateScroll->setWidget(states);
    stateScroll->setWidgetResizable(true);
    stateScroll->setFrameShape(QFrame::NoFrame);
    stateScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own grey shows through.
    stateScroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_stateRefresher = new shared::SmartRefresher(
        stateScroll,
        {.onRefresh = [this] { common::detach(refresh(m_stateRefresher), QStringLiteral("refreshing HR tasks")); }},
        m_stack);
    m_stack->addWidget(m_stateRefresher);
    column->addWidget(m_stack, 1);

    const auto follow = [this](const auto&) { updateState(); };
    shared::bind<QList<TaskEntity>>(c->tasks, this, follow);
    shared::bind<bool>(c->loading, this, follow);
    shared::bind<bool>(c->failed, this, follow);
    shared::bind<std::optional<bool>>(c->completed, this, follow);
    shared::bind<std::optional<hrm_domain::HrmOptionEntity>>(c->assignee, this, follow);
    shared::bind<std::optional<hrm_domain::HrmOptionEntity>>(c->author, this, follow);
    shared::bind<std::optional<QDate>>(c->deadlineFrom, this, follow);
    shared::bind<std::optional<QDate>>(c->deadlineTo, this, follow);
    shared::bind<std::optional<hrm_domain::HrmOptionEntity>>(c->taskType, this, follow);
    shared::bind<std::optional<hrm_domain::HrmOptionEntity>>(c->priority, this, follow);
}

HrmTasksPage::~HrmTasksPage() { dispose(); }

QString HrmTasksPage::getTag() const {
    return QStringLiteral("hrm_tasks_") + QString::number(reinterpret_cast<quintptr>(this));
}

QString HrmTasksPage::shownState() const {
    HrmTasksController* c = controller();
    if (!c->tasks.isEmpty()) return QStringLiteral("list");
    if (c->failed.value()) return QStringLiteral("error");
    if (c->loading.value()) return QStringLiteral("progress");
    if (c->hasFilters()) return QStringLiteral("filtered");
    return QStringLiteral("empty");
}

void HrmTasksPage::updateState() {
    const QString state = shownState();
    m_stack->setCurrentWidget(state == u"list" ? m_listRefresher : m_stateRefresher);
    m_error->setVisible(state == u"error");
    m_progress->setVisible(state == u"progress");
    m_filtered->setVisible(state == u"filtered");
    m_empty->setVisible(state == u"empty");
}

QCoro::Task<> HrmTasksPage::refresh(shared::SmartRefresher* refresher) {
    auto alive = common::guard(this);
    QPointer<shared::SmartRefresher> indicator = refresher;
    co_await controller()->load();
    // The indicator closes once the answer is handled, whatever it was.
    if (alive && indicator) indicator->refreshCompleted();
}

QCoro::Task<> HrmTasksPage::loadMore() {
    auto alive = common::guard(this);
    const std::optional<bool> more = co_await controller()->loadMore();
    if (!alive) co_return;
    if (!more)
        m_listRefresher->loadFailed();
    else if (*more)
        m_listRefresher->loadComplete();
    else
        m_listRefresher->loadNoData();
}

}  // namespace hrm
