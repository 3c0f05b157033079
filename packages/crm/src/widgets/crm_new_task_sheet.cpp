/*
 * Collects a title, description, due date and responsible user, creates the task and answers
 * whether it was created. The pickers and clear buttons change m_deadline and m_owner, and
 * refresh() then copies the state into the widgets, locking them while m_saving is set. create()
 * runs detached from the sheet and records its outcome in the shared PendingCreate. That lets
 * show() wait for the result even when the sheet is dismissed first. The detached coroutines hold
 * the sheet through a QPointer and test it after waiting, before they touch it again.
 */
#include "crm/widgets/crm_new_task_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/service_locator.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_field_saving.h"
#include "crm/widgets/crm_multi_select_sheet.h"
#include "crm_domain/modules/tasks/usecases/create_task_use_case.h"
#include "shared/framework/app_router.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/time_sheet.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmNewTask;
using shared::MiniAppColors;

namespace {

// Outlined, 12 corners, 1.5 green while focused; medium 16.
QString fieldStyle(const char* type) {
    // The type is used as the style sheet selector, so it has to be the Qt class name of the
    // field. The colours fill %2 to %5 in the order border, text, focused border, disabled text.
    return QStringLiteral(
               "%1{border:1px solid %2;border-radius:12px;padding:10px 12px;background:white;color:%3;}"
               "%1:focus{border:1.5px solid %4;}%1:disabled{color:%5;}")
        .arg(QLatin1String(type), MiniAppColors::border.name(), MiniAppColors::ink.name(), CrmColors::accent.name(),
             MiniAppColors::muted.name());
}

// A scroll area as tall as its content wants, so that the sheet fits its
// fields while there is room and scrolls them when there is not.
class FittingScrollArea : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Before setWidget() there is no content to measure, so the base class hint is used.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    // A zero minimum lets the layout squeeze the area below its content's height, which is when
    // scrolling starts.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// A description that grows with its text from two lines to five.
class DescriptionEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Counts lines as wrapped on screen, not just paragraphs: two one-line paragraphs and one that
    // wraps into two make four lines. A block not laid out yet counts as one. One line still gets
    // the height of two, and seven get the height of five and scroll inside the field.
    void fit() {
        const qreal line = fontMetrics().lineSpacing();
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        const int margins = qRound(document()->documentMargin() * 2) + contentsMargins().top() +
                            contentsMargins().bottom() + qRound(units::h(20));
        setFixedHeight(qRound(line * std::clamp(lines, 2, 5)) + margins);
    }
};

}  // namespace

// ---- the pick rows ----

CrmTaskPickRow::CrmTaskPickRow(const QString& label, bool dueIcon, std::function<void()> onTap,
                               std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(qRound(units::h(48)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(units::w(4)), 0, 0, 0);
    row->setSpacing(qRound(units::w(10)));
    const shared::IconArgs args{.color = MiniAppColors::muted, .width = units::h(20)};
    row->addWidget((dueIcon ? shared::AppIcons::calendar(args) : shared::AppIcons::person(args)).widget(this));
    auto* name = new QLabel(label, this);
    shared::TextStyles::medium.builder(units::h(15), MiniAppColors::ink).applyTo(name);
    row->addWidget(name);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("crmTaskPickValue"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label's own text width is ignored in the layout, so a long value cannot widen the row.
    // The stretch given below hands it the space that is left.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_value, 1);
    m_clear = new QPushButton(this);
    m_clear->setObjectName(QStringLiteral("crmTaskPickClear"));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFlat(true);
    m_clear->setIcon(shared::AppIcons::closeThin({.color = MiniAppColors::muted, .width = units::h(14)}).icon());
    m_clear->setFixedSize(qRound(units::h(28)), qRound(units::h(28)));
    m_clear->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    // The button handles its own clicks, so clearing a value does not also count as a tap on the
    // row.
    connect(m_clear, &QPushButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
    row->addWidget(m_clear);
    m_chevron = shared::AppIcons::chevronDown({.color = MiniAppColors::muted, .width = units::h(16)}).widget(this);
    row->addWidget(m_chevron);
    setValue(std::nullopt, true);
}

// The full text is kept in the tooltip because the label may hold a shortened one, and value()
// reads it back from there. A missing value shows as a faint ellipsis with an empty tooltip.
void CrmTaskPickRow::setValue(const std::optional<QString>& value, bool enabled) {
    m_enabled = enabled;
    m_value->setText(value.value_or(QStringLiteral("…")));
    m_value->setToolTip(value.value_or(QString()));
    // The font has to be set before the text is shortened below, since the cut is measured with
    // the label's font metrics.
    shared::TextStyles::medium.builder(units::h(15), value ? MiniAppColors::ink : MiniAppColors::faint)
        .applyTo(m_value);
    // The clear button and the chevron take turns: the button shows for a value that may be
    // changed, the chevron in the other cases. A saving sheet therefore offers no clearing.
    m_clear->setVisible(value && enabled);
    m_chevron->setVisible(!(value && enabled));
    // The value is cut with an ellipsis when it does not fit.
    m_value->setText(m_value->fontMetrics().elidedText(m_value->text(), Qt::ElideRight,
                                                       std::max(m_value->width(), qRound(units::w(160)))));
}

QString CrmTaskPickRow::value() const { return m_value->toolTip(); }

// The row takes the press, so that the release that taps it comes here.
void CrmTaskPickRow::mousePressEvent(QMouseEvent* event) { event->setAccepted(event->button() == Qt::LeftButton); }

// Releasing outside the row cancels the tap, and a disabled row ignores it.
void CrmTaskPickRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_enabled) m_onTap();
}

void CrmTaskPickRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(MiniAppColors::rowDivider);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// ---- the sheet ----

CrmNewTaskSheet::CrmNewTaskSheet(CrmNewTask task, LoadUsers loadUsers, QWidget* parent)
    : CrmSheetFrame(QStringLiteral("New task"), parent), m_task(std::move(task)), m_loadUsers(std::move(loadUsers)) {
    setObjectName(QStringLiteral("crmNewTaskSheet"));
    setHeightShare(0.9);
    // Everything below the heading scrolls when the sheet is taller than its room.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("crmNewTaskContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the rule does not reach the fields and rows inside
    // it.
    content->setStyleSheet(QStringLiteral("#crmNewTaskContent{background:white;}"));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(column()->spacing());
    auto* scroll = new FittingScrollArea(this);
    scroll->setWidget(content);
    column()->addWidget(scroll, 1);
    rows->addWidget(buildTitle());
    // The layout adds its own spacing between the two fields as well, so just the difference is
    // inserted. With a spacing of 5 and a wanted gap of 8, 3 is added.
    rows->addSpacing(qRound(units::h(8)) - rows->spacing());
    rows->addWidget(buildDescription());
    rows->addSpacing(qRound(units::h(8)) - rows->spacing());
    m_due = new CrmTaskPickRow(
        QStringLiteral("Due"), true, [this] { pickDeadline(); },
        [this] {
            // The row does not clear itself: it shows what refresh() gives it, so the state is
            // changed first and then pushed. The responsible row works the same way.
            m_deadline.reset();
            refresh();
        },
        this);
    m_due->setObjectName(QStringLiteral("crmTaskDue"));
    rows->addWidget(m_due);
    m_ownerRow = new CrmTaskPickRow(
        QStringLiteral("Responsible"), false, [this] { pickOwner(); },
        [this] {
            m_owner.reset();
            refresh();
        },
        this);
    m_ownerRow->setObjectName(QStringLiteral("crmTaskOwner"));
    rows->addWidget(m_ownerRow);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("crmTaskError"));
    m_error->setWordWrap(true);
    shared::TextStyles::medium.builder(units::h(13), CrmColors::alert).applyTo(m_error);
    rows->addWidget(m_error);

    m_create = new QPushButton(QStringLiteral("Create"), this);
    m_create->setObjectName(QStringLiteral("crmTaskCreate"));
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setFixedHeight(qRound(units::h(50)));
    m_create->setDefault(true);
    shared::TextStyles::bold.builder(units::h(16), Qt::white).applyTo(m_create);
    m_create->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:14px;}")
                                .arg(CrmColors::accent.name()));
    // The button gets a layout of its own to centre the spinner on it. refresh() blanks the
    // caption while the spinner shows, so the two do not overlap.
    auto* inside = new QHBoxLayout(m_create);
    inside->setContentsMargins(0, 0, 0, 0);
    m_spinner = new shared::LoadingIndicatorWidget(20, QColor(Qt::white), m_create);
    inside->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    rows->addWidget(m_create);
    // Comes last because refresh() touches the fields, both rows, the error label, the button and
    // the spinner, which must all exist by then.
    refresh();
}

QLineEdit* CrmNewTaskSheet::buildTitle() {
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("crmTaskTitle"));
    m_title->setPlaceholderText(QStringLiteral("Title"));
    shared::TextStyles::medium.builder(units::h(16), MiniAppColors::ink).applyTo(m_title);
    m_title->setStyleSheet(fieldStyle("QLineEdit"));
    // textEdited fires for the user's typing and not for setText(), so an error goes away as soon
    // as the title is edited.
    connect(m_title, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
    // The keyboard's action moves on to the description.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { m_description->setFocus(); });
    return m_title;
}

QPlainTextEdit* CrmNewTaskSheet::buildDescription() {
    // The local pointer keeps the derived type, which is needed to call fit() here and in the
    // handler.
    auto* description = new DescriptionEdit(this);
    m_description = description;
    m_description->setObjectName(QStringLiteral("crmTaskDescription"));
    m_description->setPlaceholderText(QStringLiteral("Description (optional)"));
    m_description->setTabChangesFocus(true);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shared::TextStyles::medium.builder(units::h(16), MiniAppColors::ink).applyTo(m_description);
    m_description->setStyleSheet(fieldStyle("QPlainTextEdit"));
    connect(m_description, &QPlainTextEdit::textChanged, this, [this, description] {
        description->fit();
        // textChanged also fires for changes made by code, so focus is used to tell the user's
        // typing apart.
        if (m_description->hasFocus()) setError(std::nullopt);
    });
    // No change signal has come yet, so the empty field is given its two-line height here.
    description->fit();
    return m_description;
}

QCoro::Task<bool> CrmNewTaskSheet::show(CrmNewTask task, LoadUsers loadUsers) {
    auto* sheet = new CrmNewTaskSheet(std::move(task), std::move(loadUsers));
    // Taken before the wait, because the sheet may be gone by the time the answer arrives. The
    // shared pointer keeps the record alive for both this coroutine and the one in create().
    const std::shared_ptr<PendingCreate> pending = sheet->m_pending;
    QPointer<CrmNewTaskSheet> guard(sheet);
    // Queued so that the focus is set on a later turn of the event loop, once showSheet() below
    // has been called. The guard covers a sheet that is deleted before then.
    QMetaObject::invokeMethod(
        sheet,
        [guard] {
            if (guard) guard->m_title->setFocus();
        },
        Qt::QueuedConnection);
    const std::optional<bool> answer =
        co_await shared::AppRouter::showSheet<bool>(sheet, {.barrierColor = MiniAppColors::sheetBarrier});
    // create() pops true on success, so a given answer is final and needs no look at the pending
    // record.
    if (answer) co_return *answer;
    // Dismissed while its create ran: the create's outcome is the answer.
    if (pending->running) co_await pending->ended.future();
    // If a create failed and the user then closed the sheet, this is the false recorded by that
    // attempt.
    co_return pending->created;
}

// Converts to local time before formatting, with padded digits: 9:07 reads 09:07.
QString CrmNewTaskSheet::deadlineText(const common::DateTime& deadline) {
    return deadline.toLocal().toQDateTime().toString(QStringLiteral("dd.MM.yyyy · HH:mm"));
}

// Copies state to widgets and never the other way. Call it after changing m_deadline, m_owner,
// m_saving or the error text, since nothing else updates the view.
void CrmNewTaskSheet::refresh() {
    m_title->setEnabled(!m_saving);
    m_description->setEnabled(!m_saving);
    m_due->setValue(m_deadline ? std::optional(deadlineText(*m_deadline)) : std::nullopt, !m_saving);
    m_ownerRow->setValue(m_owner ? std::optional(m_owner->name) : std::nullopt, !m_saving);
    m_error->setVisible(!m_error->text().isEmpty());
    m_create->setEnabled(!m_saving);
    m_create->setText(m_saving ? QString() : QStringLiteral("Create"));
    m_spinner->setVisible(m_saving);
}

void CrmNewTaskSheet::setError(std::optional<QString> error) {
    // No error is the same as an empty text here, so typing with no error showing ends at this
    // test instead of refreshing the sheet on each key.
    if (m_error->text() == error.value_or(QString())) return;
    m_error->setText(error.value_or(QString()));
    refresh();
}

void CrmNewTaskSheet::pickDeadline() {
    if (m_saving) return;
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    // The lambda captures nothing and takes the sheet as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would die with the lambda object at the end of this
    // statement.
    common::detach(
        [](QPointer<CrmNewTaskSheet> self) -> QCoro::Task<> {
            // Remembered before the first wait, as it seeds both the day and the time picker.
            const std::optional<common::DateTime> before = self->m_deadline;
            const auto day = co_await shared::DateSheet::pickDay(
                before ? std::optional(before->toLocal().date()) : std::nullopt, QStringLiteral("Due"));
            // Dismissing the day picker keeps the deadline as it was, and a sheet that has gone
            // must not be touched.
            if (!day || !self) co_return;
            // An answer without a day is a choice too: it removes the deadline and skips the time
            // picker.
            if (!day->from) {
                self->m_deadline.reset();
                self->refresh();
                co_return;
            }
            // A task that had no deadline is offered noon.
            const QTime initial = before ? before->toLocal().toQDateTime().time() : QTime(12, 0);
            const auto time = co_await shared::TimeSheet::pick(initial, QStringLiteral("Due"));
            // The deadline is written after both answers are in, so dismissing the time picker
            // also drops the day just chosen.
            if (!time || !self) co_return;
            self->m_deadline = common::DateTime::local(day->from->year(), day->from->month(), day->from->day(),
                                                       time->hour(), time->minute());
            self->refresh();
        }(this),
        QStringLiteral("picking the due date"));
}

void CrmNewTaskSheet::pickOwner() {
    if (m_saving) return;
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    common::detach(
        [](QPointer<CrmNewTaskSheet> self) -> QCoro::Task<> {
            // A copy of the loader lives in this frame for as long as its answer is awaited.
            const LoadUsers loadUsers = self->m_loadUsers;
            const QList<CrmFilterOptionEntity> users = co_await loadUsers();
            if (!self) co_return;
            // An empty list is treated as a failed load, so the picker does not open with nothing
            // in it.
            if (users.isEmpty()) {
                shared::AppRouter::showSnackBar(self, QStringLiteral("Couldn't load the users"), true);
                co_return;
            }
            QList<CrmPickOption> options;
            for (const CrmFilterOptionEntity& user : users)
                options << CrmPickOption{std::nullopt, QString::number(user.id), user.label};
            QList<QString> picked;
            if (self->m_owner) picked << QString::number(self->m_owner->id);
            // Single mode closes on the first tap, so an answer holds one id. The current owner is
            // passed in to show as picked.
            const auto answer =
                co_await CrmMultiSelectSheet::show(options, picked, QStringLiteral("Responsible"), true);
            if (!answer || !self) co_return;
            // Turns the picked text back into a number. mid() copes with an empty answer, which
            // then ends at the next test.
            const QList<qint64> ids = CrmMultiSelectSheet::idsOf(answer->mid(0, 1));
            if (ids.isEmpty()) co_return;
            // The picker returns just the id, so the name is looked up again in the users loaded
            // above. If none matches, the owner stays as it was.
            for (const CrmFilterOptionEntity& user : users)
                if (user.id == ids.first()) self->m_owner = Owner{user.id, user.label};
            self->refresh();
        }(this),
        QStringLiteral("picking the responsible"));
}

void CrmNewTaskSheet::create() {
    if (m_saving) return;
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        setError(QStringLiteral("Give it a title"));
        return;
    }
    // Set before the request starts, so a second press returns at the top and the fields and
    // pickers are locked meanwhile.
    m_saving = true;
    m_error->clear();
    refresh();
    // The title is trimmed but the description is sent as typed. The lead, opportunity, contact
    // and company come from the task given to show(), since this sheet has no fields for them.
    CrmNewTask task{.title = title,
                    .description = m_description->toPlainText(),
                    .deadline = m_deadline,
                    .owner = m_owner ? std::optional(QString::number(m_owner->id)) : std::nullopt,
                    .lead = m_task.lead,
                    .opportunity = m_task.opportunity,
                    .contact = m_task.contact,
                    .company = m_task.company};
    // Marked before the coroutine starts, so a dismissal from here on makes show() wait. Each
    // attempt gets a new completer, because a failed one before it has already completed its own.
    m_pending->running = true;
    m_pending->ended = common::Completer<bool>();
    common::detach(
        [](QPointer<CrmNewTaskSheet> self, std::shared_ptr<PendingCreate> pending, CrmNewTask task) -> QCoro::Task<> {
            auto useCase = common::ServiceLocator::instance().get<crm_domain::CreateTaskUseCase>();
            const auto answer = co_await useCase->call(std::move(task));
            // The outcome is stored before the completer fires, as show() reads it once woken. All
            // three steps come before the test for the sheet, so a dismissed sheet still gets its
            // answer through.
            pending->created = answer.isRight();
            pending->running = false;
            pending->ended.complete(true);
            if (!self) co_return;
            if (answer.isRight()) {
                shared::AppRouter::pop(self, true);
                co_return;
            }
            // Unlocks the sheet with its entries intact, so the user can try again. The error text
            // is set directly because refresh() has to run anyway to show the new state.
            self->m_saving = false;
            self->m_error->setText(
                CrmFieldSaving::serverMessage(answer.left()).value_or(QStringLiteral("Couldn't create it")));
            self->refresh();
        }(this, m_pending, std::move(task)),
        QStringLiteral("creating a task"));
}

}  // namespace crm
