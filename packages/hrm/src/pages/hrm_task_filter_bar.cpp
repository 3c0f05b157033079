#include "hrm/pages/hrm_task_filter_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include "common/detach.h"
#include "common/guard.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/sheets/hrm_task_filters_sheet.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace hrm {

using hrm_domain::HrmOptionEntity;
using hrm_domain::HrmOptionKind;
namespace units = shared::units;

HrmTaskFilterBar::HrmTaskFilterBar(HrmTasksController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("hrmTaskFilterBar"));
    auto* row = new QWidget;
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(qRound(units::w(16)), 0, qRound(units::w(16)), 0);
    chips->setSpacing(qRound(units::w(8)));
    m_status = new HrmFilterChip({.label = QStringLiteral("Status"),
                                  .onTap = [this] { common::detach(pickStatus(), QStringLiteral("HR status filter")); },
                                  .trailingIcon = shared::AppIcons::taskChevronDown},
                                 row);
    m_status->setObjectName(QStringLiteral("statusChip"));
    m_assignee =
        new HrmFilterChip({.label = QStringLiteral("Assigned to"),
                           .onTap = [this] { common::detach(pickAssignee(), QStringLiteral("HR assignee filter")); },
                           .trailingIcon = shared::AppIcons::taskChevronDown},
                          row);
    m_assignee->setObjectName(QStringLiteral("assigneeChip"));
    m_filters =
        new HrmFilterChip({.label = QStringLiteral("Filters"),
                           .onTap = [this] { common::detach(openFilters(), QStringLiteral("HR filters sheet")); },
                           .leadingIcon = shared::AppIcons::slidersIcon},
                          row);
    m_filters->setObjectName(QStringLiteral("filtersChip"));
    m_clear = new HrmFilterChip({.label = QStringLiteral("Clear"),
                                 .onTap =
                                     [this] {
                                         if (m_controller) m_controller->clearFilters();
                                     },
                                 .leadingIcon = shared::AppIcons::taskClose},
                                row);
    m_clear->setObjectName(QStringLiteral("clearChip"));
    for (HrmFilterChip* chip : {m_status, m_assignee, m_filters, m_clear}) chips->addWidget(chip);
    chips->addStretch(1);

    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("filterStrip"));
    m_strip->setWidget(row);
    m_strip->setWidgetResizable(true);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, qRound(units::h(4)), 0, qRound(units::h(8)));
    outer->addWidget(m_strip);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());

    const auto follow = [this](const auto&) { refresh(); };
    shared::bind<std::optional<bool>>(controller->completed, this, follow);
    shared::bind<std::optional<HrmOptionEntity>>(controller->assignee, this, follow);
    shared::bind<std::optional<HrmOptionEntity>>(controller->author, this, follow);
    shared::bind<std::optional<QDate>>(controller->deadlineFrom, this, follow);
    shared::bind<std::optional<QDate>>(controller->deadlineTo, this, follow);
    shared::bind<std::optional<HrmOptionEntity>>(controller->taskType, this, follow);
    shared::bind<std::optional<HrmOptionEntity>>(controller->priority, this, follow);
}

QSize HrmTaskFilterBar::sizeHint() const {
    return {qRound(units::w(320)), qRound(units::h(HrmFilterChip::kHeight) + units::h(12))};
}

void HrmTaskFilterBar::refresh() {
    if (!m_controller) return;
    const auto completed = m_controller->completed.value();
    m_status->setLabel(!completed   ? QStringLiteral("Status")
                       : *completed ? QStringLiteral("Done")
                                    : QStringLiteral("To Do"));
    m_status->setActive(completed.has_value());
    const auto& assignee = m_controller->assignee.value();
    m_assignee->setLabel(assignee ? assignee->label : QStringLiteral("Assigned to"));
    m_assignee->setActive(assignee.has_value());
    const int more = m_controller->moreFiltersCount();
    m_filters->setLabel(more == 0 ? QStringLiteral("Filters") : QStringLiteral("Filters · %1").arg(more));
    m_filters->setActive(more > 0);
    m_clear->setVisible(m_controller->hasFilters());
}

QCoro::Task<> HrmTaskFilterBar::pickStatus() {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> controller = m_controller;
    if (!controller) co_return;
    const auto completed = controller->completed.value();
    const std::optional<QString> current =
        completed ? std::optional<QString>(*completed ? QStringLiteral("done") : QStringLiteral("todo")) : std::nullopt;
    const auto pick = co_await HrmOptionSheet::show(
        []() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
            co_return QList<HrmOptionEntity>{{QStringLiteral("todo"), QStringLiteral("To Do")},
                                             {QStringLiteral("done"), QStringLiteral("Done")}};
        },
        current, QStringLiteral("Status"), false);
    if (!alive || !controller || !pick) co_return;
    const std::optional<bool> value =
        pick->option ? std::optional<bool>(pick->option->key == QLatin1String("done")) : std::nullopt;
    controller->setFilters([&] { controller->completed.set(value); });
}

QCoro::Task<> HrmTaskFilterBar::pickAssignee() {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> controller = m_controller;
    if (!controller) co_return;
    const auto& assignee = controller->assignee.value();
    const auto pick = co_await HrmOptionSheet::show(
        [controller]() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
            if (!controller) co_return std::nullopt;
            co_return co_await controller->optionsOf(HrmOptionKind::users);
        },
        assignee ? std::optional<QString>(assignee->key) : std::nullopt, QStringLiteral("Assigned to"));
    if (!alive || !controller || !pick) co_return;
    controller->setFilters([&] { controller->assignee.set(pick->option); });
}

QCoro::Task<> HrmTaskFilterBar::openFilters() {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> controller = m_controller;
    if (!controller) co_return;
    const auto draft = co_await HrmTaskFiltersSheet::show(controller);
    if (!alive || !controller || !draft) co_return;
    controller->setFilters([&] {
        controller->author.set(draft->author);
        controller->deadlineFrom.set(draft->deadlineFrom);
        controller->deadlineTo.set(draft->deadlineTo);
        controller->taskType.set(draft->taskType);
        controller->priority.set(draft->priority);
    });
}

}  // namespace hrm
