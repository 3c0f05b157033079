#include "crm/pages/lead/crm_lead_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/contacts/crm_directory_rows.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_field_groups.h"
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
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
}

constexpr shared::MiniAppTint kGreyTint{shared::argb(0xFFF1F3F5), shared::argb(0xFF3D4550)};

}  // namespace

CrmLeadPage::StatusChip CrmLeadPage::statusChipOf(const std::optional<crm_domain::CrmLeadStatusRef>& status,
                                                  const std::optional<QString>& pending, bool busy) {
    if (pending && !pending->trimmed().isEmpty()) return {*pending, kGreyTint, busy};
    const QString name = status ? status->name : QString();
    return {name.isEmpty() ? QStringLiteral("No status") : name,
            CrmDirectoryRows::statusTint(status ? status->color : std::nullopt), busy};
}

CrmLeadPage::CrmLeadPage(CrmLeadPageArgs args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_tag(QStringLiteral("crm_lead_") + QString::number(quintptr(this))) {
    setObjectName(QStringLiteral("crmLeadPage"));
    m_controller = shared::Controllers::put(std::make_unique<CrmLeadController>(m_args.leadId), m_tag);
    m_editor = new CrmFieldEditor(this, *m_controller, this);
    build();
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
    refresh();
}

CrmLeadPage::~CrmLeadPage() {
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

    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    m_spinner = new shared::LoadingIndicatorWidget(28, CrmColors::accent, waiting);
    waitingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);

    auto* failure = new QWidget;
    auto* failureColumn = new QVBoxLayout(failure);
    const int side = qRound(units::w(16));
    failureColumn->setContentsMargins(side, side, side, side);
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

    m_tabs = new shared::MiniAppTabBar({});
    m_tabs->setObjectName(QStringLiteral("crmLeadTabs"));
    body->addWidget(m_tabs);

    // Details: the phone, the links, the fields.
    m_details = new QWidget;
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(qRound(units::h(12)));
    QPointer<CrmLeadPage> self(this);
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
    m_fieldsBox = new QWidget;
    auto* fields = new QVBoxLayout(m_fieldsBox);
    fields->setContentsMargins(0, 0, 0, 0);
    details->addWidget(m_fieldsBox);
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
            common::detach(
                [](QPointer<CrmLeadPage> page) -> QCoro::Task<> {
                    QPointer<CrmLeadController> controller(page->m_controller);
                    crm_domain::CrmNewTask task;
                    task.lead = controller->leadId;
                    const bool created = co_await CrmNewTaskSheet::show(
                        task, [controller] { return controller->options(crm_domain::CrmFilterOptionKind::users); });
                    if (created && page && controller) co_await controller->loadTasks();
                }(self),
                QStringLiteral("adding a lead's task"));
        },
        44, m_tasks));
    body->addWidget(m_tasks);
    body->addStretch(1);
    m_scroll->setWidget(content);
    m_stack->addWidget(m_scroll);
    select(CrmLeadTab::details);
}

QString CrmLeadPage::state() const {
    switch (m_stack->currentIndex()) {
        case 0: return QStringLiteral("loading");
        case 1: return QStringLiteral("failed");
        default: return {};
    }
}

void CrmLeadPage::select(CrmLeadTab tab) {
    m_tab = tab;
    m_details->setVisible(tab == CrmLeadTab::details);
    m_tasks->setVisible(tab == CrmLeadTab::tasks);
    m_controller->open(tab);
    refreshTasks();
}

void CrmLeadPage::refresh() {
    const auto& record = m_controller->record();
    m_stack->setCurrentIndex(record ? 2 : m_controller->failed() ? 1 : 0);
    if (!record) return;
    refreshHeader();
    // The phone: the list being saved, else the lead's one number.
    const auto& pending = m_controller->pendingValues();
    QList<CrmContactPhoneEntity> phones;
    const auto shownPhones = pending.constFind(leadKey(CrmLeadField::phone));
    if (shownPhones != pending.constEnd() && std::holds_alternative<QStringList>(*shownPhones)) {
        for (const QString& number : std::get<QStringList>(*shownPhones))
            phones << CrmContactPhoneEntity{std::nullopt, number, phones.isEmpty()};
    } else if (record->phone && !record->phone->isEmpty()) {
        phones << CrmContactPhoneEntity{std::nullopt, *record->phone, true};
    }
    m_phones->setArgs({.phones = phones,
                       .busy = m_controller->isSaving(leadKey(CrmLeadField::phone)),
                       .onChanged = m_phones->args().onChanged,
                       .mainLabel = QStringLiteral("Primary"),
                       .single = true});
    refreshLinks();
    refreshFields();
    refreshTasks();
}

void CrmLeadPage::refreshHeader() {
    const auto& record = *m_controller->record();
    m_name->setText(record.name);
    static_cast<CrmPhotoAvatar*>(m_avatar)->setPerson(record.name, QStringLiteral("lead:") + QString::number(record.id),
                                                      std::nullopt);
    const StatusChip chip =
        statusChipOf(record.status, m_editor->shownText(leadKey(CrmLeadField::status), std::nullopt),
                     m_controller->isSaving(leadKey(CrmLeadField::status)));
    m_statusChip->setStyleSheet(QStringLiteral("#crmLeadStatus{background:%1;border-radius:%2px;}")
                                    .arg(chip.tint.background.name(QColor::HexArgb))
                                    .arg(qRound(units::r(6))));
    m_statusLabel->setText(chip.label);
    MiniAppText::tiny({.color = chip.tint.foreground, .weight = 700, .size = 12}).applyTo(m_statusLabel);
    m_statusBusy->setVisible(chip.busy);
    static_cast<QLabel*>(m_statusArrow)
        ->setPixmap(shared::AppIcons::chevronDown({.color = chip.tint.foreground, .width = units::h(16)})
                        .pixmap(devicePixelRatioF()));
    m_statusArrow->setVisible(!chip.busy);
    const auto& tasks = m_controller->tasks;
    const std::optional<int> count = tasks.count();
    m_tabs->setArgs({.tabs = {{QStringLiteral("Details"), std::nullopt},
                              {QStringLiteral("Tasks"), count ? std::optional(QString::number(*count)) : std::nullopt}},
                     .selected = int(m_tab),
                     .onSelect = [this](int index) { select(index == 1 ? CrmLeadTab::tasks : CrmLeadTab::details); }});
}

void CrmLeadPage::pickStatus() {
    const auto& record = m_controller->record();
    if (!record || m_controller->isSaving(leadKey(CrmLeadField::status))) return;
    QPointer<CrmLeadController> controller(m_controller);
    common::detach(m_editor->pickOption(
                       leadKey(CrmLeadField::status), [controller] { return controller->statuses(); },
                       [controller](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                           if (!controller) co_return std::nullopt;
                           co_return co_await controller->updateField(
                               {CrmLeadField::status, id},
                               label ? std::optional<CrmPendingValue>(*label) : std::optional<CrmPendingValue>());
                       },
                       record->status ? std::optional(record->status->id) : std::nullopt, QStringLiteral("Status")),
                   QStringLiteral("picking a lead's status"));
}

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
    const bool openable = !hasPending && (contact ? record.contact.has_value() : record.company.has_value());
    QWidget* leading = nullptr;
    if (contact && name)
        leading = new CrmPhotoAvatar(*name, openable ? QString::number(record.contact->id) : *name, std::nullopt,
                                     units::h(38));
    else
        leading = shared::makeMiniAppTintedIcon(
            {.tint = kGreyTint, .icon = contact ? shared::AppIcons::person : shared::AppIcons::building4, .size = 38});
    QWidget* trailing = nullptr;
    const qint64 id = contact ? (record.contact ? record.contact->id : 0) : (record.company ? record.company->id : 0);
    const std::optional<qint64> current = id ? std::optional(id) : std::nullopt;
    const auto pick = [this, contact, current] { pickLink(contact, current); };
    if (busy)
        trailing = new shared::LoadingIndicatorWidget(18, CrmColors::accent);
    else if (name)
        trailing = new CrmIconButton(shared::AppIcons::chevronRightThin, pick, 22);
    else
        trailing = new CrmSmallButton(QStringLiteral("Add"), pick);
    std::optional<QString> subtitle;
    if (contact && openable) subtitle = record.contact->phone ? record.contact->phone : record.contact->email;
    auto* row = new CrmLinkRow({.leading = leading,
                                .caption = contact ? QStringLiteral("Contact") : QStringLiteral("Company"),
                                .value = name.value_or(QStringLiteral("None linked")),
                                .subtitle = subtitle,
                                .muted = !name,
                                .trailing = trailing,
                                .onTap =
                                    [busy, openable, contact, id, pick] {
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

void CrmLeadPage::pickLink(bool contact, std::optional<qint64> current) {
    common::detach(
        [](QPointer<CrmLeadPage> page, bool contact, std::optional<qint64> current) -> QCoro::Task<> {
            // The chosen record's id and name; none for "Remove".
            std::optional<std::pair<std::optional<qint64>, QString>> chosen;
            if (contact) {
                const auto pick = co_await CrmRecordPickerSheet::contact(current);
                if (pick)
                    chosen = pick->record ? std::pair{std::optional(pick->record->id), pick->record->name()}
                                          : std::pair{std::optional<qint64>(), QString()};
            } else {
                const auto pick = co_await CrmRecordPickerSheet::company(current);
                if (pick)
                    chosen = pick->record ? std::pair{std::optional(pick->record->id), pick->record->name}
                                          : std::pair{std::optional<qint64>(), QString()};
            }
            if (!chosen || !page || chosen->first == current) co_return;
            const CrmLeadField field = contact ? CrmLeadField::contact : CrmLeadField::company;
            const crm_domain::CrmRecordChangeValue value =
                chosen->first ? crm_domain::CrmRecordChangeValue(*chosen->first) : crm_domain::CrmRecordChangeValue();
            const std::optional<QString> message =
                co_await page->m_controller->updateField({field, value}, CrmPendingValue(chosen->second));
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
    const auto& record = *m_controller->record();
    // The sections are made again only when the fields they hold change.
    QStringList shape;
    for (const auto& d : m_controller->fields()) shape << QString::number(d.id);
    shape << QStringLiteral("|");
    if (m_controller->fields().isEmpty())
        for (const auto& v : record.customFields) shape << QString::number(v.fieldId);
    const QString key = shape.join(u',');
    const auto ownerKey = leadKey(CrmLeadField::owner);
    if (key != m_fieldsShape || !m_fieldsContent) {
        m_fieldsShape = key;
        dropPart(m_fieldsContent);
        m_fieldsContent = new QWidget(m_fieldsBox);
        auto* column = new QVBoxLayout(m_fieldsContent);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(qRound(units::h(12)));
        QList<QWidget*> general;
        m_responsible = new QWidget;
        auto* line = new QHBoxLayout(m_responsible);
        line->setContentsMargins(0, 0, 0, 0);
        QPointer<CrmLeadController> controller(m_controller);
        general << m_editor->row(
            shared::AppIcons::person, QStringLiteral("Responsible"), m_responsible, true,
            [this, controller] {
                const auto& r = controller->record();
                if (!r) return;
                bool number = false;
                const qint64 owner = r->owner ? r->owner->id.toLongLong(&number) : 0;
                common::detach(
                    m_editor->pickOption(
                        leadKey(CrmLeadField::owner),
                        [controller] { return controller->options(crm_domain::CrmFilterOptionKind::users); },
                        [controller](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                            if (!controller) co_return std::nullopt;
                            co_return co_await controller->updateField(
                                {CrmLeadField::owner, QString::number(id)},
                                label ? std::optional<CrmPendingValue>(*label) : std::optional<CrmPendingValue>());
                        },
                        number ? std::optional(owner) : std::nullopt, QStringLiteral("Responsible")),
                    QStringLiteral("picking a lead's responsible"));
            },
            ownerKey);
        const CrmCustomFieldGrouping grouping =
            crmGroupCustomFields(m_controller->fields(), record.customFields, crmPrefixedGroupKey);
        const auto entryRow = [this, controller](const CrmCustomFieldEntry& entry) -> QWidget* {
            if (entry.definition) {
                const qint64 id = entry.definition->id;
                return m_editor->customField(
                    *entry.definition, entry.value, [controller, id](auto values, CrmPendingValue shown) {
                        return controller->updateCustomField(id, std::move(values), std::move(shown));
                    });
            }
            return m_editor->row(CrmFieldRow::iconOf(entry.value->type),
                                 entry.value->labelIn(QLocale().name().section(u'_', 0, 0)),
                                 CrmFieldEditor::text(entry.value->valueText));
        };
        for (const auto& entry : grouping.general) general << entryRow(entry);
        column->addWidget(crmKeyedSection(QStringLiteral("general"), QStringLiteral("General"), general, m_openSections,
                                          m_fullSections, m_fieldsContent));
        for (const auto& group : grouping.groups) {
            QList<QWidget*> rows;
            for (const auto& entry : group.entries) rows << entryRow(entry);
            column->addWidget(
                crmKeyedSection(group.key, group.title, rows, m_openSections, m_fullSections, m_fieldsContent));
        }
        m_fieldsBox->layout()->addWidget(m_fieldsContent);
    } else if (!m_controller->fields().isEmpty()) {
        m_editor->setCustomValues(record.customFields);
    }
    // The responsible person: the name being saved, else the owner's.
    const std::optional<QString> pendingName = m_editor->shownText(ownerKey, std::nullopt);
    const std::optional<QString> name = pendingName ? pendingName
                                        : record.owner && !record.owner->name.isEmpty()
                                            ? std::optional(record.owner->name)
                                            : std::nullopt;
    const bool own = !pendingName && record.owner;
    QLayoutItem* old = m_responsible->layout()->takeAt(0);
    if (old) {
        dropPart(old->widget());
        delete old;
    }
    m_responsible->layout()->addWidget(CrmFieldEditor::person(name, [&](const QString& shown) -> QWidget* {
        return own ? new CrmPhotoAvatar(shown, record.owner->id, record.owner->photoUrl, units::h(26))
                   : new CrmPhotoAvatar(shown, shown, std::nullopt, units::h(26));
    }));
}

void CrmLeadPage::refreshTasks() {
    if (!m_taskColumn) return;
    const auto& tasks = m_controller->tasks;
    dropPart(m_taskContent);
    const CrmSectionShows shows =
        crmSectionShows(!tasks.items().isEmpty(), tasks.isLoading(), tasks.loaded, tasks.hasError());
    if (shows == CrmSectionShows::items) {
        QPointer<CrmLeadPage> self(this);
        m_taskContent = crmTaskCard(
            tasks.items(), common::DateTime::now(),
            [self](const crm_domain::TaskEntity& task) {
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
    m_taskColumn->insertWidget(0, m_taskContent);
    if (m_controller->record()) refreshHeader();
}

}  // namespace crm
