#include "hrm/sheets/hrm_task_filters_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "shared/framework/app_router.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "sheets/sheet_parts.h"

namespace hrm {

using hrm_domain::HrmOptionEntity;
using hrm_domain::HrmOptionKind;
using shared::MiniAppColors;
using sheet_parts::keyOf;
using sheet_parts::labelOf;
namespace units = shared::units;

namespace {

std::optional<QString> dayOf(const std::optional<QDate>& day) {
    if (!day) return std::nullopt;
    return day->toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

HrmTaskFiltersSheet::HrmTaskFiltersSheet(HrmTasksController* controller, QWidget* parent)
    : HrmSheetFrame(QStringLiteral("Filters"), {}, parent), m_controller(controller) {
    setObjectName(QStringLiteral("hrmTaskFiltersSheet"));
    m_draft = {controller->author.value(), controller->deadlineFrom.value(), controller->deadlineTo.value(),
               controller->taskType.value(), controller->priority.value()};
    const QString any = QStringLiteral("Any");
    const auto field = [&](const QString& label, std::function<void()> onTap, std::function<void()> onClear) {
        return new HrmSheetField({label, std::nullopt, any, std::move(onTap), std::move(onClear)});
    };
    using Member = std::optional<HrmOptionEntity> HrmTaskFiltersDraft::*;
    const auto optionField = [&](const QString& label, HrmOptionKind kind, Member member) {
        return field(
            label,
            [this, label, kind, member] {
                common::detach(pickOption(kind, label, member), QStringLiteral("picking an HR filter"));
            },
            [this, member] {
                m_draft.*member = std::nullopt;
                refresh();
            });
    };
    m_author = optionField(QStringLiteral("Author"), HrmOptionKind::users, &HrmTaskFiltersDraft::author);
    m_from = field(
        QStringLiteral("Deadline from"),
        [this] { common::detach(pickDay(true), QStringLiteral("picking an HR deadline")); },
        [this] {
            m_draft.deadlineFrom.reset();
            refresh();
        });
    m_to = field(
        QStringLiteral("Deadline to"),
        [this] { common::detach(pickDay(false), QStringLiteral("picking an HR deadline")); },
        [this] {
            m_draft.deadlineTo.reset();
            refresh();
        });
    m_type = optionField(QStringLiteral("Task type"), HrmOptionKind::taskTypes, &HrmTaskFiltersDraft::taskType);
    m_priority = optionField(QStringLiteral("Priority"), HrmOptionKind::priorities, &HrmTaskFiltersDraft::priority);
    m_author->setObjectName(QStringLiteral("filterAuthor"));
    m_from->setObjectName(QStringLiteral("filterDeadlineFrom"));
    m_to->setObjectName(QStringLiteral("filterDeadlineTo"));
    m_type->setObjectName(QStringLiteral("filterTaskType"));
    m_priority->setObjectName(QStringLiteral("filterPriority"));

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(14)));
    column->addWidget(m_author);
    column->addLayout(sheet_parts::halves(m_from, m_to));
    column->addWidget(m_type);
    column->addWidget(m_priority);

    m_reset = sheet_parts::outlinedButton(QStringLiteral("Reset"),
                                          [this] { shared::AppRouter::pop(this, HrmTaskFiltersDraft{}); });
    m_reset->setObjectName(QStringLiteral("filtersReset"));
    m_apply = new HrmSheetButton(QStringLiteral("Apply"), MiniAppColors::accent,
                                 [this] { shared::AppRouter::pop(this, m_draft); });
    m_apply->setObjectName(QStringLiteral("filtersApply"));
    m_apply->setFixedHeight(qRound(units::h(46)));
    auto* buttons = new QWidget;
    buttons->setLayout(sheet_parts::halves(m_reset, m_apply));

    addChildren({HrmSheetFrame::flexible(sheet_parts::fitScroll(fields)), buttons});
    refresh();
}

QCoro::Task<std::optional<HrmTaskFiltersDraft>> HrmTaskFiltersSheet::show(HrmTasksController* controller) {
    co_return co_await shared::AppRouter::showSheet<HrmTaskFiltersDraft>(
        new HrmTaskFiltersSheet(controller), {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
}

void HrmTaskFiltersSheet::setDeadlineEnd(HrmTaskFiltersDraft& draft, bool start, QDate day) {
    if (start) {
        draft.deadlineFrom = day;
        if (draft.deadlineTo && *draft.deadlineTo < day) draft.deadlineTo = day;
    } else {
        draft.deadlineTo = day;
        if (draft.deadlineFrom && *draft.deadlineFrom > day) draft.deadlineFrom = day;
    }
}

QCoro::Task<> HrmTaskFiltersSheet::pickOption(HrmOptionKind kind, QString title,
                                              std::optional<HrmOptionEntity> HrmTaskFiltersDraft::*member) {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> controller = m_controller;
    const auto current = m_draft.*member;
    const auto pick = co_await HrmOptionSheet::show(
        [controller, kind]() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
            if (!controller) co_return std::nullopt;
            co_return co_await controller->optionsOf(kind);
        },
        keyOf(current), title);
    if (!alive || !pick) co_return;
    m_draft.*member = pick->option;
    refresh();
}

QCoro::Task<> HrmTaskFiltersSheet::pickDay(bool start) {
    auto alive = common::guard(this);
    const QDate today = QDate::currentDate();
    const std::optional<QDate> current = start ? m_draft.deadlineFrom : m_draft.deadlineTo;
    shared::DateSheetArgs args;
    args.title = start ? QStringLiteral("Deadline from") : QStringLiteral("Deadline to");
    args.from = current.value_or(today);
    args.firstDay = QDate(today.year() - 5, 1, 1);
    args.lastDay = QDate(today.year() + 5, 1, 1);
    args.clearable = false;
    const auto picked = co_await shared::DateSheet::open(args);
    if (!alive || !picked || !picked->from) co_return;
    setDeadlineEnd(m_draft, start, *picked->from);
    refresh();
}

void HrmTaskFiltersSheet::refresh() {
    m_author->setValue(labelOf(m_draft.author));
    m_from->setValue(dayOf(m_draft.deadlineFrom));
    m_to->setValue(dayOf(m_draft.deadlineTo));
    m_type->setValue(labelOf(m_draft.taskType));
    m_priority->setValue(labelOf(m_draft.priority));
}

}  // namespace hrm
