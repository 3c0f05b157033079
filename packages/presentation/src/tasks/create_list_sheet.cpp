/*
 * Builds the sheet for creating a project list and ties its fields to CreateListController. Edits
 * flow from the fields into the controller's values, and bindings carry changes back: a derived
 * key into its field, dates and visibility into their buttons, canCreate and isCreating into the
 * main button. The date chips go through pickDate(), which gives the picker limits that keep the
 * start from passing the due date. createList() waits for the controller, then closes the sheet
 * and hands over the new project, or shows why it failed.
 */
#include "presentation/tasks/create_list_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "presentation/tasks/task_styles.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/date_sheet.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "task_form_parts.h"
#include "task_sheet_surface.h"

namespace presentation {

using namespace shared;
using tms_domain::ProjectVisibility;

namespace {

// Only ASCII letters and digits, at most 10, whatever was typed or pasted.
QString keyText(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (ok) kept += c;
    }
    // The cut comes after the filter, so dropped characters do not use up the ten places. "ab-12
    // cd" gives "ab12cd"; the case of the letters is kept.
    return kept.left(10);
}

QString segmentStyle(bool selected) {
    return QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:9px;padding:0 10px;}")
        .arg(selected ? cssColor(AppColors::white.s1) : QStringLiteral("transparent"),
             cssColor(selected ? AppColors::foreground.s1 : AppColors::foreground.s3));
}

}  // namespace

CreateListSheet::CreateListSheet(std::function<void(std::optional<tms_domain::ProjectEntity>)> onCreated,
                                 QWidget* parent)
    : QWidget(parent),
      BaseState([] { return std::make_unique<CreateListController>(); }),
      m_onCreated(std::move(onCreated)) {
    setObjectName(QStringLiteral("createListSheet"));
    initState();
    // The lambdas below hold this plain pointer. Their connections and bindings are tied to the
    // sheet or to one of its fields, so they are not meant to run beyond the sheet's life.
    CreateListController* c = controller();

    m_surface = tasks_detail::fillSheet(this, Qt::white, [](int window) { return window - 8; });
    QVBoxLayout* column = m_surface->column();
    column->addWidget(tasks_detail::sheetHeader(QStringLiteral("list_new"), this, &m_close));

    QWidget* body = nullptr;
    // scrollBody() hands back two widgets: the scroll area, which goes into the sheet's column at
    // the end of the form, and through the last argument the body, which carries the form's layout
    // and is the parent of its fields.
    QWidget* scroll = tasks_detail::scrollBody(this, QStringLiteral("createListBody"), &body);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(qRound(units::w(20)), qRound(units::h(4)), qRound(units::w(20)), qRound(units::h(8)));
    form->setSpacing(qRound(units::h(6)));

    // Name and key side by side.
    auto* names = new QGridLayout;
    names->setHorizontalSpacing(qRound(units::w(10)));
    names->setVerticalSpacing(qRound(units::h(6)));
    m_name = tasks_detail::textField(QStringLiteral("list_name_hint"), body);
    m_name->setObjectName(QStringLiteral("listName"));
    m_key = tasks_detail::textField(QStringLiteral("list_key_hint"), body);
    m_key->setObjectName(QStringLiteral("listKey"));
    m_key->setFixedWidth(qRound(units::w(120)));
    names->addWidget(tasks_detail::fieldLabel(QStringLiteral("name"), body), 0, 0);
    names->addWidget(tasks_detail::fieldLabel(QStringLiteral("list_key"), body), 0, 1);
    names->addWidget(m_name, 1, 0);
    names->addWidget(m_key, 1, 1);
    // Only the name's column stretches; the key keeps its fixed width, so extra room goes to the
    // name.
    names->setColumnStretch(0, 1);
    form->addLayout(names);
    form->addSpacing(qRound(units::h(8)));

    form->addWidget(tasks_detail::fieldLabel(QStringLiteral("task_description"), body));
    m_description = tasks_detail::textArea(QStringLiteral("list_description_hint"), 2, 5, body);
    m_description->setObjectName(QStringLiteral("listDescription"));
    form->addWidget(m_description);
    form->addSpacing(qRound(units::h(8)));

    // The dates: start, an arrow, due.
    form->addWidget(tasks_detail::fieldLabel(QStringLiteral("list_dates"), body));
    auto* dates = new QHBoxLayout;
    dates->setSpacing(qRound(units::w(8)));
    m_start = tasks_detail::chipButton(body);
    m_start->setObjectName(QStringLiteral("listStart"));
    m_due = tasks_detail::chipButton(body);
    m_due->setObjectName(QStringLiteral("listDue"));
    for (QPushButton* b : {m_start, m_due})
        b->setIcon(taskIcon(QStringLiteral("calendar"), shared::AppColors::foreground.s3, units::h(16)).icon());
    auto* arrow = taskIcon(QStringLiteral("arrow_right"), argb(0xFF8A95A4), units::h(16)).widget(body);
    dates->addWidget(m_start, 1);
    dates->addWidget(arrow);
    dates->addWidget(m_due, 1);
    form->addLayout(dates);
    form->addSpacing(qRound(units::h(8)));

    // The hours budget: a clock before, "h" after.
    form->addWidget(tasks_detail::fieldLabel(QStringLiteral("list_hours_budget"), body));
    m_hours = tasks_detail::textField(QStringLiteral("list_hours_budget"), body);
    m_hours->setObjectName(QStringLiteral("listHours"));
    m_hours->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The validator limits the characters, not the shape of the number. "1.2.3" can be typed, and
    // budgetMinutes() then finds no number in it and the list is created without a budget.
    m_hours->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_hours));
    m_hours->addAction(taskIcon(QStringLiteral("clock"), argb(0xFF8A95A4), units::h(16)).icon(),
                       QLineEdit::LeadingPosition);
    auto* unit = new QLabel(QStringLiteral("h"), m_hours);
    TextStyles::medium.style({.color = AppColors::foreground.s3, .size = 17}).applyTo(unit);
    auto* hoursRow = new QHBoxLayout;
    hoursRow->addWidget(m_hours, 1);
    hoursRow->addWidget(unit);
    form->addLayout(hoursRow);
    form->addSpacing(qRound(units::h(8)));

    // Visibility: two segments, the chosen one raised in white.
    form->addWidget(tasks_detail::fieldLabel(QStringLiteral("list_visibility"), body));
    auto* segments = new QWidget(body);
    segments->setObjectName(QStringLiteral("listVisibility"));
    // The id selector keeps the grey ground on the container alone. The two buttons inside get
    // their own style from showVisibility(), which runs again at each change of the choice.
    segments->setStyleSheet(
        QStringLiteral("#listVisibility{background:%1;border-radius:12px;}").arg(cssColor(AppColors::surface.s7)));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(3, 3, 3, 3);
    segmentRow->setSpacing(3);
    m_public = new QPushButton(segments);
    m_public->setObjectName(QStringLiteral("listPublic"));
    m_private = new QPushButton(segments);
    m_private->setObjectName(QStringLiteral("listPrivate"));
    for (QPushButton* b : {m_public, m_private}) {
        b->setFixedHeight(qRound(units::h(38)));
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(TextStyles::medium.style({.size = 16}).font());
        b->setIconSize(QSize(qRound(units::h(16)), qRound(units::h(16))));
        segmentRow->addWidget(b, 1);
    }
    m_public->setIcon(taskIcon(QStringLiteral("globe"), argb(0xFF3F4A5A), units::h(16)).icon());
    m_private->setIcon(taskIcon(QStringLiteral("lock"), argb(0xFF3F4A5A), units::h(16)).icon());
    onLanguage(m_public, [this] { m_public->setText(shared::tr(QStringLiteral("list_visibility_public"))); });
    onLanguage(m_private, [this] { m_private->setText(shared::tr(QStringLiteral("list_visibility_private"))); });
    form->addWidget(segments);
    m_visibilityHint = new QLabel(body);
    m_visibilityHint->setObjectName(QStringLiteral("listVisibilityHint"));
    m_visibilityHint->setWordWrap(true);
    TextStyles::regular.style({.color = AppColors::foreground.s3, .size = 15}).applyTo(m_visibilityHint);
    form->addWidget(m_visibilityHint);
    form->addStretch();
    column->addWidget(scroll, 1);

    const tasks_detail::ButtonPair buttons = tasks_detail::buttonPair(QStringLiteral("list_create"), 2, this);
    m_cancel = buttons.cancel;
    m_create = buttons.main;
    column->addWidget(buttons.row);
    auto* spinner = new LoadingIndicatorWidget(units::h(20), Qt::white, m_create);
    spinner->setObjectName(QStringLiteral("listCreating"));
    spinner->hide();

    // The fields write into the form; the key also hears the derivation.
    connect(m_name, &QLineEdit::textChanged, this, [c](const QString& text) { c->name.set(text); });
    // textEdited fires for the user's input but not for setText(). A derived key written into the
    // field is therefore not mistaken for a key typed by hand, which would stop the derivation.
    connect(m_key, &QLineEdit::textEdited, this, [this, c](const QString& typed) {
        const QString kept = keyText(typed);
        // The field is rewritten only when something was dropped, because setText() moves the
        // cursor to the end. Typing in the middle of a valid key thus keeps its place.
        if (kept != typed) m_key->setText(kept);
        // The filtered text decides whether the key counts as edited. Input with nothing but
        // dropped characters, such as "--", leaves an empty key, and the name goes on deriving it.
        c->onKeyEdited(kept);
        c->key.set(kept);
    });
    shared::bind<QString>(c->key, m_key, [this](const QString& key) {
        // While the user types, the field already holds the value being set. Without the
        // comparison each keystroke would call setText() and throw the cursor to the end.
        if (m_key->text() != key) m_key->setText(key);
    });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this, c] { c->description.set(m_description->toPlainText()); });
    connect(m_hours, &QLineEdit::textChanged, this, [c](const QString& text) { c->hours.set(text); });
    connect(m_start, &QPushButton::clicked, this,
            [this] { common::detach(pickDate(true), QStringLiteral("picking the start date")); });
    connect(m_due, &QPushButton::clicked, this,
            [this] { common::detach(pickDate(false), QStringLiteral("picking the due date")); });
    connect(m_public, &QPushButton::clicked, this, [c] { c->visibility.set(ProjectVisibility::public_); });
    connect(m_private, &QPushButton::clicked, this, [c] { c->visibility.set(ProjectVisibility::private_); });
    // Cancel does nothing during a request, so the sheet stays to receive the answer and show an
    // error if there is one.
    connect(m_cancel, &QPushButton::clicked, this, [this, c] {
        if (!c->isCreating.value()) AppRouter::pop(this);
    });
    // A second click must stop here: create() would return its default result at once while the
    // first request is still running, and createList() could then report a failure that has not
    // happened.
    connect(m_create, &QPushButton::clicked, this, [this, c] {
        if (c->canCreate.value() && !c->isCreating.value())
            common::detach(createList(), QStringLiteral("creating a list"));
    });

    shared::bind<std::optional<QDate>>(c->startDate, this, [this](const auto&) { showDates(); });
    shared::bind<std::optional<QDate>>(c->dueDate, this, [this](const auto&) { showDates(); });
    onLanguage(this, [this] {
        showDates();
        showVisibility();
    });
    shared::bind<ProjectVisibility>(c->visibility, this, [this](const ProjectVisibility&) { showVisibility(); });
    // Both flags are read afresh and the argument is ignored, so one function can serve both
    // bindings. During a request the text is emptied and the spinner stands in its place.
    auto showCreate = [this, c, spinner](const bool&) {
        tasks_detail::styleMainButton(m_create, c->canCreate.value());
        const bool creating = c->isCreating.value();
        m_create->setText(creating ? QString() : shared::tr(QStringLiteral("list_create")));
        // The spinner is in no layout, so it is centred by hand from the button's size at this
        // moment: in a button 200 wide, a spinner of 20 starts at 90.
        spinner->setGeometry((m_create->width() - spinner->sizeHint().width()) / 2,
                             (m_create->height() - spinner->sizeHint().height()) / 2, spinner->sizeHint().width(),
                             spinner->sizeHint().height());
        spinner->setVisible(creating);
    };
    shared::bind<bool>(c->canCreate, this, showCreate);
    shared::bind<bool>(c->isCreating, this, showCreate);

    // The name takes the focus once the sheet is shown.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

// dispose() runs here while the child widgets still exist; the QWidget base deletes them
// afterwards.
CreateListSheet::~CreateListSheet() { dispose(); }

QWidget* CreateListSheet::dragHandle() const { return m_surface->dragHandle(); }

// Shows each date, or the translated placeholder in a paler colour when it is not set. It also
// runs on a language change, since both the placeholder and the date's text are made here.
void CreateListSheet::showDates() {
    auto show = [](QPushButton* button, const std::optional<QDate>& date, const QString& placeholderKey) {
        button->setText(date ? taskDateText(*date, QStringLiteral("d MMM yyyy")) : shared::tr(placeholderKey));
        // Only the text colour is exchanged inside the chip's existing style sheet, so its other
        // rules stay. The pattern needs a colour with six hex digits after "color:", and the
        // replaced value must match it again next time.
        button->setStyleSheet(button->styleSheet().replace(
            QRegularExpression(QStringLiteral("color:#[0-9A-Fa-f]{6}")),
            QStringLiteral("color:") + cssColor(date ? AppColors::foreground.s1 : AppColors::foreground.s4)));
    };
    show(m_start, controller()->startDate.value(), QStringLiteral("task_start"));
    show(m_due, controller()->dueDate.value(), QStringLiteral("task_due"));
}

void CreateListSheet::showVisibility() {
    const bool isPublic = controller()->visibility.value() == ProjectVisibility::public_;
    m_public->setStyleSheet(segmentStyle(isPublic));
    m_private->setStyleSheet(segmentStyle(!isPublic));
    m_visibilityHint->setText(shared::tr(isPublic ? QStringLiteral("list_visibility_public_hint")
                                                  : QStringLiteral("list_visibility_private_hint")));
}

// Opens on the field's own date, else on the other one, else today. A set start is the first day
// for due, and a set due is the last day for start. Otherwise the limits come from the current
// year: in 2030 they are the first of January 2025 and of 2040.
CreateListSheet::PickerBounds CreateListSheet::boundsFor(bool start) const {
    const auto& startDate = controller()->startDate.value();
    const auto& dueDate = controller()->dueDate.value();
    const QDate today = TaskClock::today();
    PickerBounds bounds;
    const auto& own = start ? startDate : dueDate;
    const auto& other = start ? dueDate : startDate;
    bounds.initial = own ? *own : other ? *other : today;
    bounds.first = (!start && startDate) ? *startDate : QDate(today.year() - 5, 1, 1);
    bounds.last = (start && dueDate) ? *dueDate : QDate(today.year() + 10, 1, 1);
    return bounds;
}

QCoro::Task<> CreateListSheet::pickDate(bool start) {
    auto alive = common::guard(this);
    // The limits are taken before the wait, from the dates as they stand when the picker opens.
    const PickerBounds bounds = boundsFor(start);
    const auto picked = co_await DateSheet::open(
        {.title = shared::tr(start ? QStringLiteral("task_start") : QStringLiteral("task_due")),
         .from = bounds.initial,
         .firstDay = bounds.first,
         .clearable = false,
         .lastDay = bounds.last,
         .today = [] { return TaskClock::today(); }});
    // Closing the picker without a day leaves the date as it was. The guard is tested first,
    // because the sheet may have gone while the picker was open.
    if (!alive || !picked || !picked->from) co_return;
    (start ? controller()->startDate : controller()->dueDate).set(*picked->from);
}

QCoro::Task<> CreateListSheet::createList() {
    auto alive = common::guard(this);
    const CreateListResult result = co_await controller()->create();
    if (!alive) co_return;
    if (result.created) {
        // The callback is copied before the pop, since the sheet and its members may not outlast
        // it. From there on the code uses just this copy and the local result.
        auto onCreated = m_onCreated;
        AppRouter::pop(this);
        if (onCreated) onCreated(result.project);
        co_return;
    }
    // An empty name or key means the form could not be sent, so no failure is reported. Otherwise
    // the server's own text is shown when there is one, else a general message.
    if (controller()->canCreate.value())
        AppRouter::showSnackBar(this, result.error.value_or(shared::tr(QStringLiteral("list_create_failed"))), true);
}

}  // namespace presentation
