#include "hrm/pages/hrm_candidate_tasks_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "hrm/controllers/hrm_tasks_controller.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm/widgets/hrm_task_row.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace hrm {

using shared::MiniAppColors;
namespace units = shared::units;

HrmCandidateTasksTab::HrmCandidateTasksTab(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("candidateTasksTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(12)));
    m_search = new shared::MiniAppSearchField(
        shared::tr(QStringLiteral("search")),
        [this](const QString& text) {
            if (m_tasks) m_tasks->setSearch(text);
        },
        false, this);
    m_search->setObjectName(QStringLiteral("candidateTaskSearch"));
    column->addWidget(m_search);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(qRound(units::w(8)));
    m_deadline = new HrmFilterChip({.label = rangeLabel(std::nullopt, std::nullopt),
                                    .onTap =
                                        [this] {
                                            if (m_actions.onPickRange) m_actions.onPickRange();
                                        },
                                    .leadingIcon = shared::AppIcons::taskCalendarMonth},
                                   this);
    m_deadline->setObjectName(QStringLiteral("deadlineChip"));
    m_clear = new HrmFilterChip({.label = QStringLiteral("Clear"),
                                 .onTap =
                                     [this] {
                                         if (!m_tasks) return;
                                         m_tasks->setFilters([this] {
                                             m_tasks->deadlineFrom.set(std::nullopt);
                                             m_tasks->deadlineTo.set(std::nullopt);
                                         });
                                     },
                                 .leadingIcon = shared::AppIcons::taskClose},
                                this);
    m_clear->setObjectName(QStringLiteral("deadlineClear"));
    m_add = new HrmSheetButton(QStringLiteral("Add task"), MiniAppColors::ink, m_actions.onAddTask, this);
    m_add->setObjectName(QStringLiteral("addTask"));
    m_add->setIcons(shared::AppIcons::taskPlus);
    m_add->setFixedHeight(qRound(units::h(HrmFilterChip::kHeight)));
    m_add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_add->setFixedWidth(m_add->sizeHint().width());
    tools->addWidget(m_deadline);
    tools->addStretch(1);
    tools->addWidget(m_clear);
    tools->addWidget(m_add);
    column->addLayout(tools);

    // Under the tools the list, or what stands for it. The list stays shown,
    // none high while it has no rows: showing it again with its rows would
    // cost more than the rows themselves.
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_progress = new shared::LoadingIndicatorWidget(units::h(28), MiniAppColors::accent, m_body);
    m_progress->setObjectName(QStringLiteral("candidateTasksProgress"));
    body->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_failed = shared::makeMiniAppEmptyCard(QStringLiteral("Couldn't load the tasks"),
                                            QStringLiteral("Pull down to try again."), {}, m_body);
    m_failed->setObjectName(QStringLiteral("candidateTasksFailed"));
    m_empty = shared::makeMiniAppEmptyCard(QStringLiteral("No tasks"),
                                           QStringLiteral("Tasks about this candidate show here."), {}, m_body);
    m_empty->setObjectName(QStringLiteral("candidateTasksEmpty"));
    body->addWidget(m_failed);
    body->addWidget(m_empty);
    column->addWidget(m_body);
    m_clear->hide();
    refresh();
}

void HrmCandidateTasksTab::attach(HrmTasksController* tasks) {
    if (m_tasks || !tasks) return;
    m_tasks = tasks;
    m_list = new HrmTaskListView(&tasks->tasks, m_body);
    m_list->setFitsRows(true);
    m_list->setRowInset(0);
    // Tapping a row here does nothing.
    m_list->setOnTap(nullptr);
    m_list->viewport()->setCursor(Qt::ArrowCursor);
    static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(0, m_list);
    const auto follow = [this](const auto&) { refresh(); };
    shared::bind<QList<hrm_domain::TaskEntity>>(tasks->tasks, this, follow);
    shared::bind<bool>(tasks->loading, this, follow);
    shared::bind<bool>(tasks->failed, this, follow);
    shared::bind<bool>(tasks->creating, this, follow);
    shared::bind<std::optional<QDate>>(tasks->deadlineFrom, this, follow);
    shared::bind<std::optional<QDate>>(tasks->deadlineTo, this, follow);
    refresh();
}

QString HrmCandidateTasksTab::rangeLabel(const std::optional<QDate>& from, const std::optional<QDate>& to) {
    if (!from && !to) return QStringLiteral("Deadline start → end");
    const auto day = [](const std::optional<QDate>& d, const char* none) {
        return d ? d->toString(QStringLiteral("dd.MM")) : QString::fromLatin1(none);
    };
    return day(from, "start") + QStringLiteral(" → ") + day(to, "end");
}

QString HrmCandidateTasksTab::shownState() const {
    if (!m_tasks) return QStringLiteral("progress");
    if (!m_tasks->tasks.isEmpty()) return QStringLiteral("list");
    if (m_tasks->loading.value()) return QStringLiteral("progress");
    if (m_tasks->failed.value()) return QStringLiteral("failed");
    return QStringLiteral("empty");
}

void HrmCandidateTasksTab::refresh() {
    const QString state = shownState();
    m_progress->setVisible(state == u"progress");
    m_failed->setVisible(state == u"failed");
    m_empty->setVisible(state == u"empty");
    if (!m_tasks) return;
    const auto from = m_tasks->deadlineFrom.value();
    const auto to = m_tasks->deadlineTo.value();
    const bool ranged = from || to;
    m_deadline->setLabel(rangeLabel(from, to));
    m_deadline->setActive(ranged);
    m_clear->setVisible(ranged);
    m_add->setEnabled(!m_tasks->creating.value());
}

}  // namespace hrm
