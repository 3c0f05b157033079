/*
 * Shows one lead: a top bar over a stack of loading, failure and content views, the content having
 * a header card and two tabs, details and tasks. build makes the fixed widgets once, then
 * listeners on the controller call refresh for the record and its saves, or refreshTasks for the
 * task list. Edits go to the controller's updateField, directly or through the field editor, and
 * the page follows by listening. While a save runs, the controller's pending values are drawn in
 * place of the record's. Since record is optional, the refresh helpers that dereference it run
 * only once it is set.
 */
#include "crm/pages/lead/crm_lead_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_field_sections.h"
#include "crm/widgets/crm_new_task_sheet.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_record_lists.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/tap_area.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmContactPhoneEntity;
using crm_domain::CrmLeadChange;
using crm_domain::CrmLeadField;
using shared::MiniAppColors;
using shared::MiniAppText;

namespace {

CrmFieldKey leadKey(CrmLeadField field) { return crmStandardFieldKey(field); }

// Takes a part out of the page; it goes once the event in hand is over (a
// tap on it may be what changed it).
void dropPart(QWidget* part) {
    if (!part) return;
    // Hidden first, because a widget without a parent is a window of its own to Qt. Losing the
    // parent also takes it out of its layout at once, while the object itself lives on until
    // deleteLater runs.
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
}

// The neutral tint, used where no colour from the record applies, such as a status that is still
// being saved.
constexpr shared::MiniAppTint kGreyTint{shared::argb(0xFFF1F3F5), shared::argb(0xFF3D4550)};

}  // namespace

// A pending label goes before the record's status and is drawn grey, as just its text is at hand
// and not its colour. A blank pending label counts as none: with pending "  " and status "New" the
// chip says "New", and with neither it says "No status".
CrmLeadPage::StatusChip CrmLeadPage::statusChipOf(const std::optional<crm_domain::CrmLeadStatusRef>& status,
                                                  const std::optional<QString>& pending, bool busy) {
    if (pending && !pending->trimmed().isEmpty()) return {*pending, kGreyTint, busy};
    const QString name = status ? status->name : QString();
    return {name.isEmpty() ? QStringLiteral("No status") : name,
            CrmDirectoryRows::statusTint(status ? status->color : std::nullopt), busy};
}

// The order matters: the editor takes the controller, build hands both to its callbacks, and the
// listeners expect the widgets to be there. The tag holds the page's address, so two pages on the
// same lead have a controller each.
CrmLeadPage::CrmLeadPage(CrmLeadPageArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_tag(QStringLiteral("crm_lead_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmLeadPage"));
    m_controller = shared::Controllers::put(std::make_unique<CrmLeadController>(m_args.leadId), m_tag);
    m_editor = new CrmFieldEditor(this, *m_controller, this);
    build();
    // Generic, because the observables below carry different value types and the value itself is
    // not used; refresh reads the controller afresh.
    const auto changed = [this](const auto&) { refresh(); };
    m_subscriptions.push_back(m_controller->record.listen(changed, this));
    m_subscriptions.push_back(m_controller->isLoading.listen(changed, this));
    m_subscriptions.push_back(m_controller->failed.listen(changed, this));
    m_subscriptions.push_back(m_controller->savingKeys.listen(changed, this));
    m_subscriptions.push_back(m_controller->pendingValues.listen(changed, this));
    m_subscriptions.push_back(m_controller->fields.listen(changed, this));
    const auto tasksChanged = [this](const auto&) { refreshTasks(); };
    m_subscriptions.push_back(m_controller->tasks.items.listen(tasksChanged, this));
    m_subscriptions.push_back(m_controller->tasks.isLoading.listen(tasksChanged, this));
    m_subscriptions.push_back(m_controller->tasks.hasError.listen(tasksChanged, this));
    // The listeners report changes from here on, so the state reached so far is drawn by hand.
    refresh();
}

CrmLeadPage::~CrmLeadPage() {
    // The listeners go before the controller is removed, so nothing it does on its way out calls
    // into a page being destroyed.
    m_subscriptions.clear();
    shared::Controllers::remove<CrmLeadController>(m_tag);
}

void CrmLeadPage::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CrmDetailTopBar(QStringLiteral("Lead"), m_args.onBack, this));
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);

    // The order of adding sets the stack's index: 0 waiting, 1 failure, 2 content. refresh and
    // state rely on these numbers.
    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    m_spinner = new shared::LoadingIndicatorWidget(28, CrmColors::accent, waiting);
    waitingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);

    auto* failure = new QWidget;
    auto* failureColumn = new QVBoxLayout(failure);
    const int side = qRound(units::w(16));
    failureColumn->setContentsMargins(side, side, side, side);
    // The failure view stays up during the retry, since the controller resets `failed` when a load
    // succeeds and not when it starts.
    m_retry = shared::makeMiniAppTextButton(QStringLiteral("Try again"), [this] {
        common::detach(m_controller->load(), QStringLiteral("reloading a lead"));
    });
    m_retry->setObjectName(QStringLiteral("crmLeadRetry"));
    m_failure = shared::makeMiniAppEmptyCard(QStringLiteral("Couldn't load the lead"),
                                             QStringLiteral("Check the connection and try again."), {m_retry}, failure);
    failureColumn->addWidget(m_failure);
    failureColumn->addStretch(1);
    m_stack->addWidget(failure);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("crmLeadScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The content follows the width of the view, so scrolling is vertical only.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("crmLeadContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, CrmColors::page);
    content->setPalette(palette);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(side, side, side, side);
    body->setSpacing(qRound(units::h(12)));

    // The header: the lead's badge, its name and its status.
    auto* head = new QWidget;
    auto* headLine = new QHBoxLayout(head);
    const int pad = qRound(units::h(14));
    headLine->setContentsMargins(pad, pad, pad, pad);
    headLine->setSpacing(qRound(units::w(12)));
    // The name is empty until the record is there; refreshHeader then sets the person, with the id
    // again in the "lead:" form.
    m_avatar = new CrmPhotoAvatar(QString(), QStringLiteral("lead:") + QString::number(m_args.leadId), std::nullopt,
                                  units::h(52), false, head);
    headLine->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* headTexts = new QVBoxLayout;
    headTexts->setSpacing(qRound(units::h(6)));
    m_name = new CrmClampedLabel(QString(), 2, head);
    m_name->setObjectName(QStringLiteral("crmLeadName"));
    MiniAppText::cardTitle().applyTo(m_name);
    headTexts->addWidget(m_name);
    auto* chip = new shared::TapArea([this] { pickStatus(); }, head);
    chip->setObjectName(QStringLiteral("crmLeadStatus"));
    // Without this attribute a plain QWidget subclass does not paint the background its style
    // sheet gives it, and refreshHeader colours the chip that way. The rule there selects the chip
    // by the object name set above, so the two must match.
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setFixedHeight(qRound(units::h(22)));
    auto* chipLine = new QHBoxLayout(chip);
    chipLine->setContentsMargins(qRound(units::w(8)), 0, qRound(units::w(4)), 0);
    chipLine->setSpacing(qRound(units::w(2)));
    m_statusLabel = new QLabel(chip);
    m_statusLabel->setObjectName(QStringLiteral("crmLeadStatusLabel"));
    chipLine->addWidget(m_statusLabel);
    m_statusBusy = new shared::LoadingIndicatorWidget(10, kGreyTint.foreground, chip);
    chipLine->addWidget(m_statusBusy);
    m_statusArrow = new QLabel(chip);
    chipLine->addWidget(m_statusArrow);
    m_statusChip = chip;
    headTexts->addWidget(chip, 0, Qt::AlignLeft);
    headLine->addLayout(headTexts, 1);
    body->addWidget(new shared::MiniAppCard({head}));

    // Empty for now: refreshHeader fills in the labels, the count and the callback.
    m_tabs = new shared::MiniAppTabBar({});
    m_tabs->setObjectName(QStringLiteral("crmLeadTabs"));
    body->addWidget(m_tabs);

    // Details: the phone, the links, the fields.
    m_details = new QWidget;
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(qRound(units::h(12)));
    // A guarded copy for callbacks that may run, or resume after a wait, when the page is gone.
    QPointer<CrmLeadPage> self(this);
    // A lead has one phone while the card works with a list, so the first number is sent as the
    // value and an emptied list sends an empty string. The whole list becomes the pending value,
    // which refresh reads to draw the card during the save.
    m_phones = new CrmPhonesCard({.onChanged = [self](QList<CrmContactPhoneEntity> phones) -> QCoro::Task<> {
                                      if (!self) co_return;
                                      QStringList numbers;
                                      for (const auto& p : phones) numbers << p.number;
                                      const QString number = phones.isEmpty() ? QString() : phones.first().number;
                                      co_await self->m_editor->report(self->m_controller->updateField(
                                          {CrmLeadField::phone, number}, CrmPendingValue(numbers)));
                                  },
                                  .mainLabel = QStringLiteral("Primary"),
                                  .single = true});
    details->addWidget(m_phones);
    auto* links = new QWidget;
    m_linkColumn = new QVBoxLayout(links);
    m_linkColumn->setContentsMargins(0, 0, 0, 0);
    m_linkColumn->setSpacing(0);
    details->addWidget(new shared::MiniAppCard({links}));
    // The field sections follow once the lead came.
    m_detailsColumn = details;
    body->addWidget(m_details);

    // Tasks: the list's state or rows, then "+ Add task".
    m_tasks = new QWidget;
    m_tasks->setObjectName(QStringLiteral("crmLeadTasks"));
    m_taskColumn = new QVBoxLayout(m_tasks);
    m_taskColumn->setContentsMargins(0, 0, 0, 0);
    m_taskColumn->setSpacing(qRound(units::h(12)));
    m_taskColumn->addWidget(new CrmDashedButton(
        QStringLiteral("+ Add task"), nullptr,
        [self] {
            if (!self) return;
            // The page is passed as a parameter and not captured: a coroutine copies its
            // parameters into its own frame, while the captures of this temporary lambda would be
            // gone after the first suspension.
            common::detach(
                [](QPointer<CrmLeadPage> page) -> QCoro::Task<> {
                    // Kept apart from the page, because the sheet's option loader uses the
                    // controller alone.
                    QPointer<CrmLeadController> controller(page->m_controller);
                    crm_domain::CrmNewTask task;
                    task.lead = controller->leadId;
                    const bool created = co_await CrmNewTaskSheet::show(
                        task, [controller] { return controller->options(crm_domain::CrmFilterOptionKind::users); });
                    // The sheet may stay open for long, so page and controller are both checked
                    // again. The list is reloaded just when a task was really created.
                    if (created && page && controller) co_await controller->loadTasks();
                }(self),
                QStringLiteral("adding a lead's task"));
        },
        44, m_tasks));
    body->addWidget(m_tasks);
    body->addStretch(1);
    m_scroll->setWidget(content);
    m_stack->addWidget(m_scroll);
    // Comes last because select touches both tabs' widgets and, through refreshTasks, the task
    // column.
    select(CrmLeadTab::details);
}

// Names the view on top; the content view gives an empty string.
QString CrmLeadPage::state() const {
    switch (m_stack->currentIndex()) {
        case 0: return QStringLiteral("loading");
        case 1: return QStringLiteral("failed");
        default: return {};
    }
}

// The controller starts the first task load when the tasks tab opens. refreshTasks then also
// redraws the header if there is a record, which is how the tab bar learns the new selection.
void CrmLeadPage::select(CrmLeadTab tab) {
    m_tab = tab;
    m_details->setVisible(tab == CrmLeadTab::details);
    m_tasks->setVisible(tab == CrmLeadTab::tasks);
    m_controller->open(tab);
    refreshTasks();
}

void CrmLeadPage::refresh() {
    const auto& record = m_controller->record();
    // The record is asked first, so a lead already loaded stays on view while a reload runs or
    // after it fails. Without one, the failure view beats the waiting view.
    m_stack->setCurrentIndex(record ? 2 : m_controller->failed() ? 1 : 0);
    if (!record) return;
    refreshHeader();
    // The phone: the list being saved, else the lead's one number.
    const auto& pending = m_controller->pendingValues();
    QList<CrmContactPhoneEntity> phones;
    // During a phone save the pending value is a list of numbers; another kind of value under this
    // key is passed over in favour of the record.
    const auto shownPhones = pending.constFind(leadKey(CrmLeadField::phone));
    if (shownPhones != pending.constEnd() && std::holds_alternative<QStringList>(*shownPhones)) {
        // The last member marks the main number: the list is still empty just for the first one,
        // so "111" and "222" get true and false.
        for (const QString& number : std::get<QStringList>(*shownPhones))
            phones << CrmContactPhoneEntity{std::nullopt, number, phones.isEmpty()};
    } else if (record->phone && !record->phone->isEmpty()) {
        phones << CrmContactPhoneEntity{std::nullopt, *record->phone, true};
    }
    // setArgs takes a whole new set of arguments, so the callback given in build is carried over;
    // left out, edits on the card would no longer be saved.
    m_phones->setArgs({.phones = phones,
                       .busy = m_controller->isSaving(leadKey(CrmLeadField::phone)),
                       .onChanged = m_phones->args().onChanged,
                       .mainLabel = QStringLiteral("Primary"),
                       .single = true});
    refreshLinks();
    refreshFields();
    refreshTasks();
}

// Draws the name, avatar, status chip and tab bar. Needs a record, which it dereferences without a
// check; refresh and refreshTasks both test for one first.
void CrmLeadPage::refreshHeader() {
    const auto& record = *m_controller->record();
    m_name->setFullText(record.name);
    static_cast<CrmPhotoAvatar*>(m_avatar)->setPerson(record.name, QStringLiteral("lead:") + QString::number(record.id),
                                                      std::nullopt);
    // The chip takes the label being saved from the editor, so a newly picked status shows before
    // the answer arrives.
    const StatusChip chip =
        statusChipOf(record.status, m_editor->shownText(leadKey(CrmLeadField::status), std::nullopt),
                     m_controller->isSaving(leadKey(CrmLeadField::status)));
    // HexArgb keeps the tint's alpha in the colour string. The selector names the chip, so the
    // labels inside it do not take the background.
    m_statusChip->setStyleSheet(QStringLiteral("#crmLeadStatus{background:%1;border-radius:%2px;}")
                                    .arg(chip.tint.background.name(QColor::HexArgb))
                                    .arg(qRound(units::r(6))));
    m_statusLabel->setText(chip.label);
    MiniAppText::tiny({.color = chip.tint.foreground, .weight = 700, .size = 12}).applyTo(m_statusLabel);
    // The spinner and the arrow share one place: while a save runs the spinner shows and the arrow
    // is hidden.
    m_statusBusy->setVisible(chip.busy);
    // Drawn anew on each refresh because the icon's colour follows the status tint; the pixel
    // ratio keeps it sharp on dense screens.
    static_cast<QLabel*>(m_statusArrow)
        ->setPixmap(shared::AppIcons::chevronDown({.color = chip.tint.foreground, .width = units::h(16)})
                        .pixmap(devicePixelRatioF()));
    m_statusArrow->setVisible(!chip.busy);
    const auto& tasks = m_controller->tasks;
    // No count means no number beside "Tasks", which is not the same as a count of 0.
    const std::optional<int> count = tasks.count();
    m_tabs->setArgs({.tabs = {{QStringLiteral("Details"), std::nullopt},
                              {QStringLiteral("Tasks"), count ? std::optional(QString::number(*count)) : std::nullopt}},
                     .selected = int(m_tab),
                     .onSelect = [this](int index) { select(index == 1 ? CrmLeadTab::tasks : CrmLeadTab::details); }});
}

void CrmLeadPage::pickStatus() {
    const auto& record = m_controller->record();
    // A tap is ignored while there is no lead or while a status is still being saved, so two
    // status saves do not overlap from here.
    if (!record || m_controller->isSaving(leadKey(CrmLeadField::status))) return;
    QPointer<CrmLeadController> controller(m_controller);
    common::detach(m_editor->pickOption(
                       leadKey(CrmLeadField::status), [controller] { return controller->statuses(); },
                       [controller](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                           // With the controller gone there is nothing to save and no message to
                           // show.
                           if (!controller) co_return std::nullopt;
                           co_return co_await controller->updateField(
                               {CrmLeadField::status, id},
                               label ? std::optional<CrmPendingValue>(*label) : std::optional<CrmPendingValue>());
                       },
                       record->status ? std::optional(record->status->id) : std::nullopt, QStringLiteral("Status")),
                   QStringLiteral("picking a lead's status"));
}

// Builds the contact or the company row from the record and any pending value. A link being saved
// shows its new name; a pending empty text means the link is being removed, so `name` stays unset
// and the row reads "None linked" with no fallback to the record.
QWidget* CrmLeadPage::linkRow(bool contact) {
    const auto& record = *m_controller->record();
    const CrmFieldKey key = leadKey(contact ? CrmLeadField::contact : CrmLeadField::company);
    const bool busy = m_controller->isSaving(key);
    const auto& pending = m_controller->pendingValues();
    const auto shown = pending.constFind(key);
    const bool hasPending = shown != pending.constEnd() && std::holds_alternative<QString>(*shown);
    std::optional<QString> name;
    if (hasPending) {
        const QString text = std::get<QString>(*shown);
        if (!text.isEmpty()) name = text;
    } else if (contact && record.contact) {
        name = record.contact->name;
    } else if (!contact && record.company) {
        name = record.company->name;
    }
    // While a value is pending, the record still holds the old link, so its id must not be opened
    // under the new name.
    const bool openable = !hasPending && (contact ? record.contact.has_value() : record.company.has_value());
    QWidget* leading = nullptr;
    // For the same reason the avatar gets the contact's id just when the row is openable, and the
    // name otherwise.
    if (contact && name)
        leading = new CrmPhotoAvatar(*name, openable ? QString::number(record.contact->id) : *name, std::nullopt,
                                     units::h(38));
    else
        leading = shared::makeMiniAppTintedIcon(
            {.tint = kGreyTint, .icon = contact ? shared::AppIcons::person : shared::AppIcons::building4, .size = 38});
    QWidget* trailing = nullptr;
    // 0 stands for no link here and becomes nullopt in `current`, which the picker takes as the
    // present choice.
    const qint64 id = contact ? (record.contact ? record.contact->id : 0) : (record.company ? record.company->id : 0);
    const std::optional<qint64> current = id ? std::optional(id) : std::nullopt;
    const auto pick = [this, contact, current] { pickLink(contact, current); };
    // The trailing part has its own action: the arrow opens the picker to change the link, while a
    // tap on the row itself opens the linked record. "Add" appears when no name is shown.
    if (busy)
        trailing = new shared::LoadingIndicatorWidget(18, CrmColors::accent);
    else if (name)
        trailing = new CrmIconButton(shared::AppIcons::chevronRightThin, pick, 22);
    else
        trailing = new CrmSmallButton(QStringLiteral("Add"), pick);
    std::optional<QString> subtitle;
    // The phone, or the email when there is no phone. Left out while a save is pending, as both
    // belong to the old contact.
    if (contact && openable) subtitle = record.contact->phone ? record.contact->phone : record.contact->email;
    auto* row = new CrmLinkRow({.leading = leading,
                                .caption = contact ? QStringLiteral("Contact") : QStringLiteral("Company"),
                                .value = name.value_or(QStringLiteral("None linked")),
                                .subtitle = subtitle,
                                .muted = !name,
                                .trailing = trailing,
                                .onTap =
                                    [busy, openable, contact, id, pick] {
                                        // Three cases: a row being saved does nothing, a row with
                                        // nothing to open starts the picker, and a linked row
                                        // opens its page.
                                        if (busy) return;
                                        if (!openable) return pick();
                                        common::detach(contact ? CrmAppRouter::openContactPage(id)
                                                               : CrmAppRouter::openCompanyPage(id),
                                                       QStringLiteral("opening a lead's link"));
                                    },
                                .isLast = !contact});
    row->setObjectName(contact ? QStringLiteral("crmLeadContact") : QStringLiteral("crmLeadCompany"));
    return row;
}

// Lets the user choose a contact or company and saves the choice as the lead's link. Written as a
// coroutine with parameters, because it waits for a sheet and the page may close meanwhile.
void CrmLeadPage::pickLink(bool contact, std::optional<qint64> current) {
    common::detach(
        [](QPointer<CrmLeadPage> page, bool contact, std::optional<qint64> current) -> QCoro::Task<> {
            // The chosen record's id and name; none for "Remove".
            std::optional<std::pair<std::optional<qint64>, QString>> chosen;
            if (contact) {
                const auto pick = co_await CrmRecordPickerSheet::contact(current);
                // The two levels of optional are different answers: no pick at all leaves `chosen`
                // unset and changes nothing, while a pick without a record asks for the link to be
                // removed.
                if (pick)
                    chosen = pick->record ? std::pair{std::optional(pick->record->id), pick->record->name()}
                                          : std::pair{std::optional<qint64>(), QString()};
            } else {
                const auto pick = co_await CrmRecordPickerSheet::company(current);
                if (pick)
                    chosen = pick->record ? std::pair{std::optional(pick->record->id), pick->record->name}
                                          : std::pair{std::optional<qint64>(), QString()};
            }
            // Choosing the present link again saves nothing. The same test covers "Remove" when
            // nothing was linked, as both sides are then nullopt.
            if (!chosen || !page || chosen->first == current) co_return;
            const CrmLeadField field = contact ? CrmLeadField::contact : CrmLeadField::company;
            // A removal is sent as a default-constructed value, not as an id of 0.
            const crm_domain::CrmRecordChangeValue value =
                chosen->first ? crm_domain::CrmRecordChangeValue(*chosen->first) : crm_domain::CrmRecordChangeValue();
            // The pending value is the chosen name, or an empty text for a removal, which linkRow
            // draws as "None linked".
            const std::optional<QString> message =
                co_await page->m_controller->updateField({field, value}, CrmPendingValue(chosen->second));
            // The page is checked once more after the save, since the snack bar needs it.
            if (message && page) shared::AppRouter::showSnackBar(page, *message, true);
        }(this, contact, current),
        QStringLiteral("linking a lead"));
}

void CrmLeadPage::refreshLinks() {
    // The two rows say little and take no input: a change makes them anew.
    dropPart(m_contactRow);
    dropPart(m_companyRow);
    m_contactRow = linkRow(true);
    m_companyRow = linkRow(false);
    m_linkColumn->addWidget(m_contactRow);
    m_linkColumn->addWidget(m_companyRow);
}

void CrmLeadPage::refreshFields() {
    // Made when the first record arrives and refreshed from then on. Unlike the link rows, these
    // take input, so they are not rebuilt here on each change.
    if (m_fields) return m_fields->refresh();
    CrmLeadController* c = m_controller;
    CrmRecordFieldsArgs args = crmRecordFieldsArgs(c, &m_openSections, &m_fullSections);
    args.standardRows = [this](CrmFieldEditor& editor) { return standardRows(editor); };
    // The rows shown only when the lead has a value.
    args.standardShape = [c] {
        const auto& r = *c->record();
        const auto has = [](const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); };
        return QString::fromLatin1(has(r.subIndustryName) ? "s" : "-") + (has(r.reasonName) ? u'r' : u'-') +
               (r.demoDate ? u'd' : u'-') + (r.conversionAt ? u'c' : u'-');
    };
    args.refreshStandard = [this](CrmFieldEditor& editor) { refreshStandard(editor); };
    m_fields = new CrmRecordFields(std::move(args), m_details);
    m_detailsColumn->addWidget(m_fields);
}

// Makes the standard rows in display order. Values are read from the record now, while the getters
// for the current option read it when called and so give the id of that moment.
QList<QWidget*> CrmLeadPage::standardRows(CrmFieldEditor& editor) {
    const auto& r = *m_controller->record();
    CrmLeadController* c = m_controller;
    const auto typed = [&editor, c](CrmLeadField field) { return crmTextSave(editor, c, field); };
    // This helper and readOnly capture by reference and are for use inside this call; the
    // callbacks they pass on hold copies.
    const auto picked = [&](shared::IconBuilder icon, const QString& label, CrmLeadField field,
                            CrmFieldEditor::OptionLoad load, std::function<std::optional<qint64>()> current) {
        QPointer<CrmLeadController> controller(c);
        return m_picked.option(editor, icon, label, leadKey(field), std::move(load), std::move(current),
                               [controller, field](qint64 id, QString shown) -> QCoro::Task<std::optional<QString>> {
                                   if (!controller) co_return std::nullopt;
                                   co_return co_await controller->updateField({field, id}, CrmPendingValue(shown));
                               });
    };
    const auto list = [c](crm_domain::CrmFilterOptionKind kind) -> CrmFieldEditor::OptionLoad {
        return [c, kind] { return c->options(kind); };
    };
    // A read-only row, kept to take the lead's later values.
    const auto readOnly = [&](shared::IconBuilder icon, const QString& label, const std::optional<QString>& text) {
        // Stored under the visible label, which refreshStandard uses to find the value again, so a
        // label changed here must be changed there too.
        QLabel* value = CrmFieldEditor::text(text);
        m_readOnly.insert(label, value);
        return editor.row(icon, label, value);
    };
    const auto has = [](const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); };
    // Labels from an earlier build belong to rows that are being replaced, so they are forgotten
    // before new ones are added.
    m_readOnly.clear();

    QList<QWidget*> rows;
    QPointer<CrmLeadController> controller(c);
    // The owner's id is sent as text, 42 as "42", unlike the other picked fields, which send the
    // number itself.
    rows << m_picked.responsible(editor, leadKey(CrmLeadField::owner), list(crm_domain::CrmFilterOptionKind::users),
                                 [controller](qint64 id, QString label) -> QCoro::Task<std::optional<QString>> {
                                     if (!controller) co_return std::nullopt;
                                     co_return co_await controller->updateField(
                                         {CrmLeadField::owner, QString::number(id)}, CrmPendingValue(label));
                                 });
    // Statuses come from their own loader and not from `list`, because they depend on the lead's
    // type.
    rows << picked(
        shared::AppIcons::taskFlagFilled, QStringLiteral("Status"), CrmLeadField::status, [c] { return c->statuses(); },
        [c] { return c->record()->status ? std::optional(c->record()->status->id) : std::nullopt; });
    rows << picked(shared::AppIcons::globeIcon, QStringLiteral("Source"), CrmLeadField::source,
                   list(crm_domain::CrmFilterOptionKind::sources), [c] { return c->record()->sourceId; });
    rows << editor.textRow(shared::AppIcons::mailIcon, leadKey(CrmLeadField::email), QStringLiteral("Email"),
                           typed(CrmLeadField::email), r.email, CrmKeyboard::email);
    rows << editor.textRow(shared::AppIcons::languageSquare, leadKey(CrmLeadField::website), QStringLiteral("Website"),
                           typed(CrmLeadField::website), r.website, CrmKeyboard::url);
    rows << editor.textRow(shared::AppIcons::link, leadKey(CrmLeadField::linkedin), QStringLiteral("LinkedIn"),
                           typed(CrmLeadField::linkedin), r.linkedin, CrmKeyboard::url);
    rows << editor.textRow(shared::AppIcons::calendarPlace, leadKey(CrmLeadField::address), QStringLiteral("Address"),
                           typed(CrmLeadField::address), r.address);
    rows << editor.textRow(shared::AppIcons::building4, leadKey(CrmLeadField::city), QStringLiteral("City"),
                           typed(CrmLeadField::city), r.city);
    rows << picked(shared::AppIcons::taskFlag, QStringLiteral("Country"), CrmLeadField::country,
                   list(crm_domain::CrmFilterOptionKind::countries), [c] { return c->record()->countryId; });
    rows << picked(shared::AppIcons::tileAiFactory, QStringLiteral("Industry"), CrmLeadField::industry,
                   list(crm_domain::CrmFilterOptionKind::industries), [c] { return c->record()->industryId; });
    // Read-only rows exist just for values the lead has; a text made of spaces counts as missing.
    if (has(r.subIndustryName))
        rows << readOnly(shared::AppIcons::arrowRightIcon, QStringLiteral("Sub-industry"), r.subIndustryName);
    rows << picked(shared::AppIcons::people, QStringLiteral("Size"), CrmLeadField::size,
                   list(crm_domain::CrmFilterOptionKind::companySizes), [c] { return c->record()->sizeId; });
    rows << editor.textRow(shared::AppIcons::documentText, leadKey(CrmLeadField::comment), QStringLiteral("Comment"),
                           typed(CrmLeadField::comment), r.comment, std::nullopt, true);
    if (has(r.reasonName))
        rows << readOnly(shared::AppIcons::questionIcon, QStringLiteral("Close reason"), r.reasonName);
    if (r.demoDate)
        rows << readOnly(shared::AppIcons::calendarTick, QStringLiteral("Demo"),
                         crmStampText(r.demoDate, std::nullopt));
    if (r.conversionAt)
        rows << readOnly(shared::AppIcons::repeat, QStringLiteral("Converted"),
                         crmStampText(r.conversionAt, std::nullopt));
    return rows;
}

// Brings existing rows up to date after the record changed, without making new ones: first the
// typed fields, then the picked ones by their display names, then the read-only ones.
void CrmLeadPage::refreshStandard(CrmFieldEditor& editor) {
    const auto& r = *m_controller->record();
    for (const auto& [field, value] : {std::pair{CrmLeadField::email, r.email},
                                       {CrmLeadField::website, r.website},
                                       {CrmLeadField::linkedin, r.linkedin},
                                       {CrmLeadField::address, r.address},
                                       {CrmLeadField::city, r.city},
                                       {CrmLeadField::comment, r.comment}})
        editor.setCurrentText(leadKey(field), value);
    m_picked.refreshOption(editor, leadKey(CrmLeadField::status),
                           r.status ? std::optional(r.status->name) : std::nullopt);
    m_picked.refreshOption(editor, leadKey(CrmLeadField::source), r.sourceName);
    m_picked.refreshOption(editor, leadKey(CrmLeadField::country), r.countryName);
    m_picked.refreshOption(editor, leadKey(CrmLeadField::industry), r.industryName);
    m_picked.refreshOption(editor, leadKey(CrmLeadField::size), r.sizeName);
    m_picked.refreshResponsible(editor, leadKey(CrmLeadField::owner), r.owner);
    // Rows that standardRows left out are not in m_readOnly, so the lookup gives null and they are
    // skipped.
    for (const auto& [label, value] : {std::pair{QStringLiteral("Sub-industry"), r.subIndustryName},
                                       {QStringLiteral("Close reason"), r.reasonName},
                                       {QStringLiteral("Demo"), crmStampText(r.demoDate, std::nullopt)},
                                       {QStringLiteral("Converted"), crmStampText(r.conversionAt, std::nullopt)}})
        if (QLabel* shown = m_readOnly.value(label)) CrmFieldRow::setText(shown, value, QStringLiteral("…"));
}

// Replaces the part above the "+ Add task" button with the task card or with the card for the
// list's present state. The old part goes through dropPart, as a tap inside it may have led here.
void CrmLeadPage::refreshTasks() {
    if (!m_taskColumn) return;
    const auto& tasks = m_controller->tasks;
    dropPart(m_taskContent);
    // The choice rests on four facts: whether there are tasks, a load is running, a load was
    // completed before, and the last one failed.
    const CrmSectionShows shows =
        crmSectionShows(!tasks.items().isEmpty(), tasks.isLoading(), tasks.loaded, tasks.hasError());
    if (shows == CrmSectionShows::items) {
        QPointer<CrmLeadPage> self(this);
        m_taskContent = crmTaskCard(
            tasks.items(), common::DateTime::now(),
            [self](const crm_domain::TaskEntity& task) {
                // Opening a task is awaited and the list is then reloaded, because the task may
                // have been changed meanwhile. Page and task are parameters, so they live in the
                // coroutine's frame.
                common::detach(
                    [](QPointer<CrmLeadPage> page, crm_domain::TaskEntity t) -> QCoro::Task<> {
                        co_await CrmAppRouter::openTask(std::move(t));
                        if (page) co_await page->m_controller->loadTasks();
                    }(self, task),
                    QStringLiteral("opening a lead's task"));
            },
            m_tasks);
    } else {
        m_taskContent = crmSectionState(
            shows,
            [] {
                return shared::makeMiniAppEmptyCard(QStringLiteral("No tasks linked to this lead"), std::nullopt, {});
            },
            [this] { common::detach(m_controller->loadTasks(), QStringLiteral("reloading a lead's tasks")); }, m_tasks);
    }
    // Position 0 keeps the list above the add button, which has been in the column since build.
    m_taskColumn->insertWidget(0, m_taskContent);
    // The tab bar's task count is drawn by refreshHeader, which needs a record; tasks may arrive
    // before there is one.
    if (m_controller->record()) refreshHeader();
}

}  // namespace crm
