#include "hrm/sheets/hrm_candidate_sheets.h"

#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "shared/framework/app_router.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"
#include "sheets/sheet_parts.h"

namespace hrm {

using hrm_domain::HrmNewTask;
using hrm_domain::HrmOptionEntity;
using hrm_domain::HrmOptionKind;
using shared::MiniAppColors;
using sheet_parts::keyOf;
using sheet_parts::labelOf;
namespace units = shared::units;

namespace {

// The sheet's body: its controls one under the other, and a line of two
// halves after the first `before` of them.
QWidget* column(const QList<QWidget*>& controls, QLayout* halves = nullptr, int before = 0) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(units::h(14)));
    for (int i = 0; i < controls.size(); ++i) {
        if (halves && i == before) layout->addLayout(halves);
        layout->addWidget(controls[i]);
    }
    return body;
}

}  // namespace

// ---- HrmRefuseSheet ----

HrmRefuseSheet::HrmRefuseSheet(HrmOptionLoader reasons, QWidget* parent)
    : HrmSheetFrame(QStringLiteral("Refuse candidate"), {}, parent), m_reasons(std::move(reasons)) {
    setObjectName(QStringLiteral("hrmRefuseSheet"));
    m_reasonField =
        new HrmSheetField({QStringLiteral("Reason"), std::nullopt, QStringLiteral("Pick a reason"),
                           [this] { common::detach(pickReason(), QStringLiteral("picking a reason")); }, nullptr});
    m_reasonField->setObjectName(QStringLiteral("refuseReason"));
    m_comment = new HrmSheetTextField(QStringLiteral("Comment"), QStringLiteral("Why, for the team"), 3);
    m_comment->setObjectName(QStringLiteral("refuseComment"));
    m_refuse = new HrmSheetButton(QStringLiteral("Refuse"), MiniAppColors::danger, nullptr);
    m_refuse->setObjectName(QStringLiteral("refuseButton"));
    addChildren({HrmSheetFrame::flexible(sheet_parts::fitScroll(column({m_reasonField, m_comment}))), m_refuse});
    refresh();
}

QCoro::Task<std::optional<HrmRefusal>> HrmRefuseSheet::show(HrmOptionLoader reasons) {
    co_return co_await shared::AppRouter::showSheet<HrmRefusal>(new HrmRefuseSheet(std::move(reasons)),
                                                                {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
}

QCoro::Task<> HrmRefuseSheet::pickReason() {
    auto alive = common::guard(this);
    const auto pick = co_await HrmOptionSheet::show(m_reasons, keyOf(m_reason), QStringLiteral("Reason"));
    if (!alive || !pick) co_return;
    // "Any" clears the choice, and "Refuse" is off again.
    m_reason = pick->option;
    refresh();
}

void HrmRefuseSheet::refresh() {
    m_reasonField->setValue(labelOf(m_reason));
    if (m_reason)
        m_refuse->setOnPressed([this] { shared::AppRouter::pop(this, HrmRefusal{*m_reason, m_comment->text()}); });
    else
        m_refuse->setOnPressed(nullptr);
}

// ---- HrmNewTaskSheet ----

HrmNewTaskSheet::HrmNewTaskSheet(qint64 candidateId, HrmTasksController* tasks, std::function<QDateTime()> now,
                                 QWidget* parent)
    : HrmSheetFrame(QStringLiteral("New task"), {}, parent),
      m_candidateId(candidateId),
      m_tasks(tasks),
      m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("hrmNewTaskSheet"));
    m_title = new HrmSheetTextField(QStringLiteral("Task name"), QStringLiteral("e.g. Fill the HR feedback"), 1);
    m_title->setObjectName(QStringLiteral("newTaskTitle"));
    connect(m_title, &HrmSheetTextField::textChanged, this, [this] { refresh(); });
    const auto field = [](const QString& label, const QString& placeholder, std::function<void()> onTap) {
        return new HrmSheetField({label, std::nullopt, placeholder, std::move(onTap), nullptr});
    };
    m_typeField = field(QStringLiteral("Task type"), QStringLiteral("Pick a type"), [this] {
        common::detach(pick(QStringLiteral("Task type"), HrmOptionKind::taskTypes, &HrmNewTaskSheet::m_type),
                       QStringLiteral("picking a task type"));
    });
    m_typeField->setObjectName(QStringLiteral("newTaskType"));
    m_assigneeField = field(QStringLiteral("Assign to"), QStringLiteral("No one"), [this] {
        common::detach(pick(QStringLiteral("Assign to"), HrmOptionKind::users, &HrmNewTaskSheet::m_assignee),
                       QStringLiteral("picking an assignee"));
    });
    m_assigneeField->setObjectName(QStringLiteral("newTaskAssignee"));
    m_priorityField = field(QStringLiteral("Priority"), QStringLiteral("None"), [this] {
        common::detach(pick(QStringLiteral("Priority"), HrmOptionKind::priorities, &HrmNewTaskSheet::m_priority),
                       QStringLiteral("picking a priority"));
    });
    m_priorityField->setObjectName(QStringLiteral("newTaskPriority"));
    m_deadlineField = field(QStringLiteral("Deadline"), QStringLiteral("None"),
                            [this] { common::detach(pickDeadline(), QStringLiteral("picking a deadline")); });
    m_deadlineField->setObjectName(QStringLiteral("newTaskDeadline"));
    m_description = new HrmSheetTextField(QStringLiteral("Description"), QStringLiteral("What to do"), 3);
    m_description->setObjectName(QStringLiteral("newTaskDescription"));
    m_add = new HrmSheetButton(QStringLiteral("Add task"), MiniAppColors::ink, nullptr);
    m_add->setObjectName(QStringLiteral("newTaskAdd"));

    QWidget* body = column({m_title, m_typeField, m_assigneeField, m_description},
                           sheet_parts::halves(m_priorityField, m_deadlineField), 3);
    addChildren({HrmSheetFrame::flexible(sheet_parts::fitScroll(body)), m_add});
    refresh();
}

QCoro::Task<std::optional<HrmNewTask>> HrmNewTaskSheet::show(qint64 candidateId, HrmTasksController* tasks) {
    co_return co_await shared::AppRouter::showSheet<HrmNewTask>(new HrmNewTaskSheet(candidateId, tasks),
                                                                {.barrierColor = QColor(MiniAppColors::sheetBarrier)});
}

QDateTime HrmNewTaskSheet::deadlineOf(QDate day, std::optional<QTime> time) {
    return QDateTime(day, time.value_or(QTime(23, 59)));
}

QTime HrmNewTaskSheet::initialTime(const std::optional<QDateTime>& deadline) {
    if (!deadline) return QTime(18, 0);
    return QTime(deadline->time().hour(), deadline->time().minute());
}

bool HrmNewTaskSheet::canSave() const {
    return !m_title->text().trimmed().isEmpty() && m_type && m_type->intId().has_value();
}

HrmNewTask HrmNewTaskSheet::task() const {
    HrmNewTask task;
    task.title = m_title->text().trimmed();
    task.typeId = m_type ? m_type->intId().value_or(0) : 0;
    task.candidateId = m_candidateId;
    task.description = m_description->text();
    task.ownerKey = keyOf(m_assignee);
    task.priorityId = m_priority ? m_priority->intId() : std::nullopt;
    if (m_deadline) task.deadline = common::DateTime::fromQDateTime(*m_deadline);
    return task;
}

QCoro::Task<> HrmNewTaskSheet::pick(QString title, HrmOptionKind kind, Choice choice) {
    auto alive = common::guard(this);
    QPointer<HrmTasksController> tasks = m_tasks;
    const auto pick = co_await HrmOptionSheet::show(
        [tasks, kind]() -> QCoro::Task<std::optional<QList<HrmOptionEntity>>> {
            if (!tasks) co_return std::nullopt;
            co_return co_await tasks->optionsOf(kind);
        },
        keyOf(this->*choice), title);
    if (!alive || !pick) co_return;
    this->*choice = pick->option;
    refresh();
}

QCoro::Task<> HrmNewTaskSheet::pickDeadline() {
    auto alive = common::guard(this);
    const QDateTime now = m_now();
    shared::DateSheetArgs args;
    args.title = QStringLiteral("Deadline");
    args.from = m_deadline ? m_deadline->date() : now.date();
    args.firstDay = QDate(now.date().year() - 1, 1, 1);
    args.lastDay = QDate(now.date().year() + 5, 1, 1);
    args.clearable = false;
    args.today = [now] { return now.date(); };
    const auto day = co_await shared::DateSheet::open(args);
    if (!alive || !day || !day->from) co_return;
    const std::optional<QTime> time =
        co_await shared::TimeSheet::pick(initialTime(m_deadline), QStringLiteral("Deadline"));
    if (!alive) co_return;
    m_deadline = deadlineOf(*day->from, time);
    refresh();
}

void HrmNewTaskSheet::refresh() {
    m_typeField->setValue(labelOf(m_type));
    m_assigneeField->setValue(labelOf(m_assignee));
    m_priorityField->setValue(labelOf(m_priority));
    m_deadlineField->setValue(
        m_deadline ? std::optional<QString>(m_deadline->toString(QStringLiteral("dd.MM.yyyy · HH:mm"))) : std::nullopt);
    if (canSave())
        m_add->setOnPressed([this] { shared::AppRouter::pop(this, task()); });
    else
        m_add->setOnPressed(nullptr);
}

}  // namespace hrm
