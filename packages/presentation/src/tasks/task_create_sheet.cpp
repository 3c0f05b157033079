/*
 * Builds the sheet in which a task is written and keeps it in step with its controller. Typed text
 * and menu choices are written to the controller's observable values, and the bindings on those
 * values call showChoices, which draws the chips and the add button again. The description stays
 * outside this loop: it is read from its text area only when the task is added. The pick
 * coroutines wait for a popup and write their result only if the sheet still exists. Adding builds
 * the row, hands it to the callback and then closes the sheet.
 */
#include "presentation/tasks/task_create_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "presentation/tasks/task_styles.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/menus/desktop_action_menu.h"
#include "task_form_parts.h"
#include "task_sheet_surface.h"

namespace presentation {

using namespace shared;

namespace {

const QRgb kAccent = shared::AppColors::secondary.s2.rgba();

// The menus are placed by this rectangle, in the coordinates of the root navigator. Without a
// navigator the widget's own rectangle is given, so its corner is then at 0,0.
QRectF anchorOf(QWidget* widget) {
    Navigator* root = Navigator::rootOf(widget);
    if (!root) return QRectF(widget->rect());
    return QRectF(QPointF(widget->mapTo(root, QPoint(0, 0))), QSizeF(widget->size()));
}

// The pixmap has twice the pixels of its logical size: a side of 16 makes 32 by 32 pixels, painted
// in units from 0 to 16. The square takes the middle 60 percent, from 3.2 to 12.8.
QIcon squareIcon(const QColor& color, qreal side) {
    QPixmap pixmap(QSize(qCeil(side * 2), qCeil(side * 2)));
    // Has to be set before the painter opens, or the drawing below would count in pixels and fill
    // only a quarter of the pixmap.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(side * 0.2, side * 0.2, side * 0.6, side * 0.6), 2, 2);
    return QIcon(pixmap);
}

// Drawn at double density as in squareIcon, but the circle fills the whole side. The letters are
// half the side in size, so a side of 20 gives a text size of 10.
QIcon initialsIcon(const QString& initials, qreal side) {
    QPixmap pixmap(QSize(qCeil(side * 2), qCeil(side * 2)));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFF7C3AED));
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setPen(Qt::white);
    p.setFont(TextStyles::bold.style({.size = side * 0.5}).font());
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, initials);
    return QIcon(pixmap);
}

// T is the type handed back when the entry is chosen, so one function serves the kind, status and
// priority menus. Only the current value gets the check mark in the accent colour; the others get
// a grey circle.
template <class T>
DesktopMenuItem<T> menuItem(T value, const QString& labelKey, bool current) {
    return {value,
            taskIcon(current ? QStringLiteral("check") : QStringLiteral("circle"),
                     current ? QColor::fromRgba(kAccent) : argb(0xFFB5BCC5), units::h(16)),
            shared::tr(labelKey), std::nullopt};
}

}  // namespace

// The order matters: initState comes before the first use of the controller, and the bindings come
// last because showChoices writes to all the chips and to the add button, which must exist by
// then.
TaskCreateSheet::TaskCreateSheet(QString taskKey, QString initials, std::function<void(const TaskRow&)> onAdd,
                                 QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<TaskCreateController>(); }),
      m_taskKey(std::move(taskKey)),
      m_initials(std::move(initials)),
      m_onAdd(std::move(onAdd)) {
    setObjectName(QStringLiteral("taskCreateSheet"));
    initState();
    TaskCreateController* c = controller();

    m_surface = tasks_detail::fillSheet(this, Qt::white, [](int window) { return window - 8; });
    QVBoxLayout* column = m_surface->column();

    // The header: the title and the kind button.
    auto* header = tasks_detail::sheetHeader(QStringLiteral("task_new"), this, nullptr);
    m_kind = tasks_detail::chipButton(header);
    m_kind->setObjectName(QStringLiteral("taskKind"));
    m_kind->setIcon(taskIcon(QStringLiteral("tag"), argb(0xFF3F4A5A), units::h(16)).icon());
    // Keeps the icon before the text and the arrow after it, even when the application is laid out
    // from right to left.
    m_kind->setLayoutDirection(Qt::LeftToRight);
    header->layout()->addWidget(m_kind);
    column->addWidget(header);

    QWidget* body = nullptr;
    QWidget* scroll = tasks_detail::scrollBody(this, QStringLiteral("taskCreateBody"), &body);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(qRound(units::w(20)), qRound(units::h(4)), qRound(units::w(20)), qRound(units::h(8)));
    form->setSpacing(qRound(units::h(6)));

    form->addWidget(tasks_detail::fieldLabel(QStringLiteral("task_name"), body));
    m_name = tasks_detail::textField(QString(), body);
    m_name->setObjectName(QStringLiteral("taskName"));
    form->addWidget(m_name);
    auto* help = new QLabel(body);
    TextStyles::regular.style({.color = AppColors::foreground.s4, .size = 14.5}).applyTo(help);
    onLanguage(help, [help] { help->setText(shared::tr(QStringLiteral("task_name_hint"))); });
    form->addWidget(help);
    form->addSpacing(qRound(units::h(8)));

    // The five chips.
    auto* chips = new QWidget(body);
    auto* flow = new tasks_detail::FlowLayout(chips, qRound(units::w(8)));
    m_due = tasks_detail::chipButton(chips);
    m_due->setObjectName(QStringLiteral("taskDueChip"));
    m_due->setIcon(taskIcon(QStringLiteral("calendar"), argb(0xFF3F4A5A), units::h(16)).icon());
    m_assignee = tasks_detail::chipButton(chips);
    m_assignee->setObjectName(QStringLiteral("taskAssigneeChip"));
    m_assignee->setIcon(initialsIcon(m_initials, units::h(20)));
    m_assignee->setIconSize(QSize(qRound(units::h(20)), qRound(units::h(20))));
    m_associate = tasks_detail::chipButton(chips);
    m_associate->setObjectName(QStringLiteral("taskAssociateChip"));
    m_associate->setIcon(taskIcon(QStringLiteral("arrow_north_east"), argb(0xFF3F4A5A), units::h(16)).icon());
    m_status = tasks_detail::chipButton(chips);
    m_status->setObjectName(QStringLiteral("taskStatusChip"));
    m_priority = tasks_detail::chipButton(chips);
    m_priority->setObjectName(QStringLiteral("taskPriorityChip"));
    for (QPushButton* chip : {m_due, m_assignee, m_associate, m_status, m_priority}) flow->addWidget(chip);
    form->addWidget(chips);
    form->addSpacing(qRound(units::h(8)));

    // The description, "(optional)" in a lighter style.
    auto* descriptionLabel = new QLabel(body);
    descriptionLabel->setTextFormat(Qt::RichText);
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 16}).applyTo(descriptionLabel);
    onLanguage(descriptionLabel, [descriptionLabel] {
        // The label reads its text as HTML, so both translations are escaped; otherwise a "<" or
        // "&" in a translation would be taken for markup.
        descriptionLabel->setText(
            shared::tr(QStringLiteral("task_description")).toHtmlEscaped() +
            QStringLiteral(" <span style=\"color:%1;font-weight:400\">").arg(cssColor(AppColors::foreground.s5)) +
            shared::tr(QStringLiteral("task_optional")).toHtmlEscaped() + QStringLiteral("</span>"));
    });
    form->addWidget(descriptionLabel);
    m_description = tasks_detail::textArea(QStringLiteral("task_description_hint"), 3, 3, body);
    m_description->setObjectName(QStringLiteral("taskDescription"));
    form->addWidget(m_description);
    form->addStretch();
    // Only the scrolled body has a stretch factor, so it takes the spare height while the header
    // and the buttons keep theirs.
    column->addWidget(scroll, 1);

    const tasks_detail::ButtonPair buttons = tasks_detail::buttonPair(QStringLiteral("task_add"), 1, this);
    m_cancel = buttons.cancel;
    m_add = buttons.main;
    column->addWidget(buttons.row);

    // Each change of the text goes to the controller, and its binding comes back through
    // showChoices, which decides anew whether the task can be added.
    connect(m_name, &QLineEdit::textChanged, this, [c](const QString& text) { c->name.set(text); });
    // Return moves on to the description and does not add the task.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_description->setFocus(Qt::TabFocusReason); });
    // A click handler cannot wait for a coroutine, so the work is detached under a name that tells
    // what was running. The other pickers do the same.
    connect(m_kind, &QPushButton::clicked, this, [this] { common::detach(pickKind(), QStringLiteral("kind menu")); });
    connect(m_due, &QPushButton::clicked, this, [this] { common::detach(pickDate(), QStringLiteral("due day")); });
    for (QPushButton* later : {m_assignee, m_associate})
        connect(later, &QPushButton::clicked, this,
                [this] { AppRouter::showSnackBar(this, QStringLiteral("coming_soon")); });
    connect(m_status, &QPushButton::clicked, this, [this] {
        common::detach(pickFrom<TaskStatus>(m_status, kTaskStatuses, &TaskStatusStyle::labelKey, &controller()->status),
                       QStringLiteral("status menu"));
    });
    connect(m_priority, &QPushButton::clicked, this, [this] {
        common::detach(
            pickFrom<TaskPriority>(m_priority, kTaskPriorities, &TaskPriorityStyle::labelKey, &controller()->priority),
            QStringLiteral("priority menu"));
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { AppRouter::pop(this); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // Asked again at the click itself, apart from the enabled state that showChoices last gave
        // the button.
        if (controller()->canAdd()) add();
    });

    shared::bind<QString>(c->name, this, [this](const QString&) { showChoices(); });
    shared::bind<std::optional<TaskSource>>(c->source, this, [this](const auto&) { showChoices(); });
    shared::bind<QDate>(c->dueDate, this, [this](const QDate&) { showChoices(); });
    shared::bind<TaskStatus>(c->status, this, [this](const TaskStatus&) { showChoices(); });
    shared::bind<TaskPriority>(c->priority, this, [this](const TaskPriority&) { showChoices(); });
    onLanguage(this, [this] { showChoices(); });
    // The focus is asked for on the next turn of the event loop, after the constructor has
    // returned. The field is the timer's context, so the call is dropped if the field goes first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

// Runs while the members and the child widgets still exist; QWidget deletes the children only
// after this body.
TaskCreateSheet::~TaskCreateSheet() { dispose(); }

QWidget* TaskCreateSheet::dragHandle() const { return m_surface->dragHandle(); }

// Draws everything from the controller's present values, whichever of them changed. It only reads
// the controller, so a binding that calls it cannot set off another round.
void TaskCreateSheet::showChoices() {
    const TaskCreateController* c = controller();
    const auto& source = c->source.value();
    // The kind may be unset; the button then shows the general word for a task type in its place.
    m_kind->setText(shared::tr(source ? TaskSourceStyle::tagKey(*source) : QStringLiteral("task_type")) +
                    QStringLiteral("  ▾"));
    m_due->setText(taskCreateDueLabel(c->dueDate.value()));
    m_assignee->setText(shared::tr(QStringLiteral("task_assigned_to_you")));
    m_associate->setText(shared::tr(QStringLiteral("task_associate")));
    m_status->setText(shared::tr(TaskStatusStyle::labelKey(c->status.value())));
    // Takes the third colour of the status's set, the same one that the detail page uses for its
    // pill when it falls back to the row's status.
    m_status->setIcon(squareIcon(TaskStatusStyle::colors(c->status.value())[2], units::h(16)));
    m_priority->setText(shared::tr(TaskPriorityStyle::labelKey(c->priority.value())));
    m_priority->setIcon(
        taskIcon(QStringLiteral("flag_filled"), TaskPriorityStyle::colors(c->priority.value())[2], units::h(16))
            .icon());
    tasks_detail::styleMainButton(m_add, c->canAdd());
    m_add->setEnabled(c->canAdd());
}

// Expects canAdd to have been checked by the caller. The description comes from the text area and
// the key from the constructor; the controller supplies the rest.
void TaskCreateSheet::add() {
    const TaskRow row = makeTaskRow(controller()->buildTask(m_description->toPlainText(), m_taskKey));
    // Called through a copy, so the running function stays whole even if the member changes during
    // the call. Without a callback the sheet just closes.
    auto onAdd = m_onAdd;
    if (onAdd) onAdd(row);
    AppRouter::pop(this);
}

QCoro::Task<> TaskCreateSheet::pickDate() {
    auto alive = common::guard(this);
    // The limits are fixed at opening: today up to the same day five years on. The current day is
    // passed as a function, so a call after midnight gets the new date.
    const QDate today = TaskClock::today();
    const auto picked = co_await DateSheet::open({.title = shared::tr(QStringLiteral("task_due")),
                                                  .from = controller()->dueDate.value(),
                                                  .firstDay = today,
                                                  .clearable = false,
                                                  .lastDay = today.addYears(5),
                                                  .today = [] { return TaskClock::today(); }});
    // The guard is tested first, as nothing of this sheet may be touched once it is gone. A
    // dismissed popup or a result without a day leaves the due date as it was.
    if (!alive || !picked || !picked->from) co_return;
    controller()->dueDate.set(*picked->from);
}

QCoro::Task<> TaskCreateSheet::pickKind() {
    auto alive = common::guard(this);
    QList<DesktopMenuEntry<TaskSource>> items;
    // The source is optional, unlike the values that pickFrom handles, so this menu has its own
    // loop. With no kind chosen yet the comparison is false for each entry and none gets the check
    // mark.
    for (TaskSource s : kTaskSources)
        items << menuItem(s, TaskSourceStyle::tagKey(s), controller()->source.value() == s);
    const auto chosen = co_await showDesktopActionMenu<TaskSource>(this, anchorOf(m_kind), items, true);
    if (alive && chosen) controller()->source.set(*chosen);
}

// Shared by the status and priority menus; labelKey turns a value into its translation key. The
// value pointer leads into the controller, so after the wait it is used only if the sheet is
// alive. Closing the menu without a choice writes nothing.
template <class T, class Values>
QCoro::Task<> TaskCreateSheet::pickFrom(QWidget* anchor, const Values& values, QString (*labelKey)(T),
                                        shared::Rx<T>* value, bool alignEnd) {
    auto alive = common::guard(this);
    QList<DesktopMenuEntry<T>> items;
    for (T v : values) items << menuItem(v, labelKey(v), value->value() == v);
    const auto chosen = co_await showDesktopActionMenu<T>(this, anchorOf(anchor), items, alignEnd);
    if (alive && chosen) value->set(*chosen);
}

}  // namespace presentation
