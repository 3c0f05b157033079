/*
 * Shows a contact as a record page, with notices, phones, editable fields and linked companies in
 * its details. buildDetails creates the cards once, and refreshDetails fills them from the record
 * and from pending edits. An edit passes to the controller's updateField with the value to send
 * and the value to show while it is being saved. Adding a company follows the same path:
 * addCompany saves the extended list, and refreshCompanies shows the pending name until the save
 * is over.
 */
#include "crm/pages/records/crm_contact_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_detail_widgets.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_record_lists.h"
#include "crm/widgets/crm_record_picker_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmContactField;
using crm_domain::CrmContactPhoneEntity;
using shared::argb;
using shared::MiniAppText;

namespace {

CrmFieldKey contactKey(CrmContactField field) { return crmStandardFieldKey(field); }

// A notice over the details: an icon and a text on a tint, and a link.
QWidget* banner(const shared::MiniAppTint& tint, shared::IconBuilder icon, QLabel*& text, QWidget* link = nullptr) {
    // The label is handed back through the text parameter, so the caller sets the wording, at once
    // or on a later refresh.
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_StyledBackground);
    box->setObjectName(QStringLiteral("crmBanner"));
    // The selector names the box itself, which keeps the background and the rounding off the
    // labels inside it. HexArgb keeps the alpha part of the colour: 0xFFFFF4E5 is written as
    // #fffff4e5.
    box->setStyleSheet(QStringLiteral("#crmBanner{background:%1;border-radius:%2px;}")
                           .arg(tint.background.name(QColor::HexArgb))
                           .arg(qRound(units::r(12))));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(qRound(units::w(12)), qRound(units::h(10)), qRound(units::w(12)), qRound(units::h(10)));
    line->setSpacing(qRound(units::w(10)));
    auto* glyph = new QLabel(box);
    // The icon is drawn for the device's pixel ratio, so that it stays sharp on dense screens.
    glyph->setPixmap(icon({.color = tint.foreground, .width = units::h(18)}).pixmap(glyph->devicePixelRatioF()));
    // Top alignment keeps the icon beside the first line when the text wraps. The text takes the
    // spare width, and the link stays centred.
    line->addWidget(glyph, 0, Qt::AlignTop);
    text = new QLabel(box);
    text->setWordWrap(true);
    MiniAppText::small({.color = tint.foreground, .weight = 600}).applyTo(text);
    line->addWidget(text, 1);
    if (link) {
        link->setParent(box);
        line->addWidget(link, 0, Qt::AlignVCenter);
    }
    return box;
}

constexpr shared::MiniAppTint kAmber{argb(0xFFFFF4E5), argb(0xFF7A4100)};
constexpr shared::MiniAppTint kRed{argb(0xFFFDECEC), argb(0xFFA8261D)};

}  // namespace

// One field takes the singular; 3 gives "3 fields have no data origin". A count of zero would also
// use the plural, but the notice is hidden then.
QString CrmContactPage::originText(int count) {
    return count == 1 ? QStringLiteral("1 field has no data origin")
                      : QString::number(count) + QStringLiteral(" fields have no data origin");
}

CrmContactPage::CrmContactPage(CrmContactPageArgs args, QWidget* parent)
    : CrmRecordPage({.title = QStringLiteral("Contact"),
                     .failed = QStringLiteral("Couldn't load the contact"),
                     .activityHint = QStringLiteral("The contact's calls, messages, notes and changes will show here."),
                     .noTasks = QStringLiteral("No tasks linked to this contact"),
                     .noMeetings = QStringLiteral("No meetings yet"),
                     .noMeetingsHint = QStringLiteral("Use Meeting above to schedule one.")},
                    {CrmRecordTab::details, CrmRecordTab::activity, CrmRecordTab::opportunities, CrmRecordTab::leads,
                     CrmRecordTab::meetings, CrmRecordTab::tasks, CrmRecordTab::documents},
                    args.onBack, parent),
      m_args(std::move(args)) {
    // args was moved into m_args after the base class had read args.onBack, so the body reads the
    // id from m_args.
    setObjectName(QStringLiteral("crmContactPage"));
    own(m_controller, std::make_unique<CrmContactController>(m_args.contactId), QStringLiteral("crm_contact_"));
}

// Removal happens here, before the members of this page are destroyed.
CrmContactPage::~CrmContactPage() { removeController(); }

CrmRecordHeader CrmContactPage::header() const {
    const auto& r = record();
    const QString name = r.name();
    CrmRecordHeader h;
    // A contact without a name is titled by its id, such as "#42". The avatar still gets the empty
    // name, not this replacement.
    h.title = name.isEmpty() ? u'#' + QString::number(r.id) : name;
    h.avatarName = name;
    h.avatarSeed = QString::number(r.id);
    h.photoUrl = r.avatarUrl;
    h.chips << shared::MiniAppChipArgs{.label = QStringLiteral("Contact"), .tint = CrmColors::blue};
    if (r.isClient) h.chips << shared::MiniAppChipArgs{.label = QStringLiteral("Client"), .tint = CrmColors::green};
    if (r.responsible && !r.responsible->name.isEmpty()) h.owner = r.responsible->name;
    // The key is the one saveTags saves under, so the header can show the new tags and the busy
    // mark during that save.
    h.tags = shownTags(contactKey(CrmContactField::tags), r.tags);
    h.tagsBusy = m_controller->isSaving(contactKey(CrmContactField::tags));
    return h;
}

QCoro::Task<> CrmContactPage::saveTags(QList<crm_domain::CrmOpportunityTagRef> tags) {
    // Ids are sent, and full tags are kept as the pending value for display.
    co_await m_editor->report(m_controller->updateField({CrmContactField::tags, idsOf(tags)}, CrmPendingValue(tags)));
}

QList<CrmLinkedRecord> CrmContactPage::linked(CrmRecordTab tab) const {
    QList<CrmLinkedRecord> out;
    const auto& links = tab == CrmRecordTab::opportunities ? record().opportunities : record().leads;
    // For tabs other than opportunities, links refers to the leads, so this return has to come
    // before the loop. Otherwise the meetings tab would list leads.
    if (tab != CrmRecordTab::opportunities && tab != CrmRecordTab::leads) return out;
    for (const auto& l : links) out << CrmLinkedRecord{l.id, l.name};
    return out;
}

crm_domain::CrmNewTask CrmContactPage::newTask() const {
    crm_domain::CrmNewTask task;
    // Taken from the page arguments, so it does not depend on the record being loaded.
    task.contact = m_args.contactId;
    return task;
}

// Adds the widgets in display order: two notices, phones, fields, companies, next meeting. Both
// notices are always created; refreshDetails decides whether they are visible.
QWidget* CrmContactPage::buildDetails(QWidget* parent) {
    auto* details = new QWidget(parent);
    details->setObjectName(QStringLiteral("crmContactDetails"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(12)));

    QLabel* originText = nullptr;
    auto* review = shared::makeMiniAppTextButton(QStringLiteral("Review"), [this] { showComingSoon(); });
    review->setObjectName(QStringLiteral("crmOriginReview"));
    m_origin = banner(kAmber, shared::AppIcons::infoCircle, originText, review);
    // The label is kept because its text depends on the number of fields and is set again with
    // each new record. The GDPR text is fixed, so its label needs no member.
    m_originText = originText;
    column->addWidget(m_origin);
    QLabel* gdprText = nullptr;
    m_gdpr = banner(kRed, shared::AppIcons::lock, gdprText);
    gdprText->setText(QStringLiteral("Not informed under GDPR in time: they can't be contacted."));
    column->addWidget(m_gdpr);

    // Guards the phones callback, which may be called when the page no longer exists; it then
    // returns no message.
    QPointer<CrmContactPage> self(this);
    m_phones = makePhonesCard(
        QStringLiteral("Primary"),
        [self](QList<CrmContactPhoneEntity> phones) -> QCoro::Task<std::optional<QString>> {
            if (!self) co_return std::nullopt;
            co_return co_await self->m_controller->updateField({CrmContactField::phones, phones},
                                                               CrmPendingValue(phones));
        },
        details);
    column->addWidget(m_phones);

    CrmContactController* c = m_controller;
    // The text from the second callback stands for the optional row: "emails" when there are
    // additional addresses, empty otherwise. It must follow the same condition as the "Other
    // emails" row in standardRows.
    m_fields = makeFields(
        c, [this](CrmFieldEditor& editor) { return standardRows(editor); },
        [c] { return c->record()->additionalEmails.isEmpty() ? QString() : QStringLiteral("emails"); },
        [this](CrmFieldEditor& editor) { refreshStandard(editor); }, details);
    column->addWidget(m_fields);

    auto* companies = new QWidget;
    // Left empty here; refreshCompanies puts in the heading and the rows.
    m_companyRows = new QVBoxLayout(companies);
    m_companyRows->setContentsMargins(0, 0, 0, 0);
    m_companyRows->setSpacing(0);
    m_companies = new shared::MiniAppCard({companies}, details);
    m_companies->setObjectName(QStringLiteral("crmContactCompanies"));
    column->addWidget(m_companies);
    column->addWidget(nextMeetingCard(details));
    return details;
}

// Makes the rows in display order. The editable ones also need a line in refreshStandard to follow
// later changes of the record.
QList<QWidget*> CrmContactPage::standardRows(CrmFieldEditor& editor) {
    const auto& r = record();
    QPointer<CrmContactPage> self(this);
    const auto save = [&editor, c = m_controller](CrmContactField field) { return crmTextSave(editor, c, field); };
    QList<QWidget*> rows;
    // The chosen person's id is converted to text for the change, so 15 is sent as "15", while the
    // label is shown during the save.
    rows << responsibleRow(editor, contactKey(CrmContactField::responsible),
                           [self](qint64 id, QString label) -> QCoro::Task<std::optional<QString>> {
                               if (!self) co_return std::nullopt;
                               co_return co_await self->m_controller->updateField(
                                   {CrmContactField::responsible, QString::number(id)}, CrmPendingValue(label));
                           });
    rows << editor.textRow(shared::AppIcons::mailIcon, contactKey(CrmContactField::email), QStringLiteral("Email"),
                           save(CrmContactField::email), r.email, CrmKeyboard::email);
    // These addresses are shown one per line and cannot be edited here, as the row has no key and
    // no save callback.
    if (!r.additionalEmails.isEmpty())
        rows << editor.row(shared::AppIcons::mailIcon, QStringLiteral("Other emails"),
                           CrmFieldEditor::text(r.additionalEmails.join(u'\n')));
    rows << editor.textRow(shared::AppIcons::phoneIcon, contactKey(CrmContactField::landline),
                           QStringLiteral("Landline"), save(CrmContactField::landline), r.landline, CrmKeyboard::phone);
    rows << editor.textRow(shared::AppIcons::briefcase, contactKey(CrmContactField::jobTitle),
                           QStringLiteral("Position"), save(CrmContactField::jobTitle), r.jobTitle);
    rows << editor.textRow(shared::AppIcons::link, contactKey(CrmContactField::linkedin), QStringLiteral("LinkedIn"),
                           save(CrmContactField::linkedin), r.linkedin, CrmKeyboard::url);
    // The client row starts without a value and gets it from refreshClient.
    rows << clientRow(editor);
    return rows;
}

// Updates the rows in place, using the same keys standardRows gave them; a different key would
// miss the row.
void CrmContactPage::refreshStandard(CrmFieldEditor& editor) {
    const auto& r = record();
    editor.setCurrentText(contactKey(CrmContactField::email), r.email);
    editor.setCurrentText(contactKey(CrmContactField::landline), r.landline);
    editor.setCurrentText(contactKey(CrmContactField::jobTitle), r.jobTitle);
    editor.setCurrentText(contactKey(CrmContactField::linkedin), r.linkedin);
    refreshResponsible(editor, contactKey(CrmContactField::responsible), r.responsible);
    refreshClient(r.isClient, r.wonDealsCount);
}

// The notices depend only on the record, so they are touched only when it changed. Phones,
// standard fields and companies can also show an edit in progress, so they are refreshed on every
// call.
void CrmContactPage::refreshDetails(bool recordChanged) {
    const auto& r = record();
    if (recordChanged) {
        m_origin->setVisible(!r.undocumentedFields.isEmpty());
        m_originText->setText(originText(int(r.undocumentedFields.size())));
        m_gdpr->setVisible(r.gdprBlocked);
    }
    refreshPhones(m_phones, contactKey(CrmContactField::phones), r.phones);
    if (recordChanged)
        m_fields->refresh();
    else
        m_fields->refreshStandard();
    refreshCompanies();
}

// Draws the companies card from three sources: the linked companies, a company whose save is still
// running, and whether the full list was asked for.
void CrmContactPage::refreshCompanies() {
    const auto& r = record();
    const CrmFieldKey key = contactKey(CrmContactField::companies);
    const bool saving = m_controller->isSaving(key);
    QPointer<CrmContactPage> self(this);

    // addCompany passes the company's name as the pending value, and it is read back here under
    // the companies key. The type is tested first, because a pending value can hold other types,
    // such as a list of tags.
    const auto pendingName = [&]() -> std::optional<QString> {
        const auto& pending = m_controller->pendingValues();
        const auto shown = pending.constFind(key);
        if (shown != pending.constEnd() && std::holds_alternative<QString>(*shown)) return std::get<QString>(*shown);
        return std::nullopt;
    }();
    // The card is made again only when what it shows changed.
    QStringList shape{saving ? QStringLiteral("saving") : QString(), pendingName.value_or(QString()),
                      m_allCompanies ? QStringLiteral("all") : QString()};
    // The shape starts with three fixed slots, empty when unused, followed by the companies. While
    // "Acme" is being added to client company 5, "Beta", it reads "saving", "Acme", "", "5:Beta+".
    // Anything new shown in a row must be added here, or the early return would leave the old rows
    // standing.
    for (const auto& company : r.companies)
        shape << QString::number(company.id) + u':' + company.name + (company.isClient ? u'+' : u'-');
    if (m_companyRows->count() && shape.join(u'\n') == m_companiesShape) return;
    m_companiesShape = shape.join(u'\n');
    crmClearLayout(m_companyRows);

    auto* add = shared::makeMiniAppTextButton(QStringLiteral("+ Add"), [self] {
        if (self) common::detach(addCompany(self), QStringLiteral("adding a company"));
    });
    add->setObjectName(QStringLiteral("crmAddCompany"));
    // Adding is blocked during a save because addCompany builds its list from the loaded record.
    // With companies 1 and 2 linked and 3 being saved, a second add of 4 would build 1, 2, 4 and
    // leave out 3.
    add->setEnabled(!saving);
    if (saving) add->setStyleSheet(QStringLiteral("QPushButton{color:#B5BCC5;}"));
    auto* head = crmCardHead(QStringLiteral("Companies"), r.companies.size(), add);
    m_companyRows->addWidget(head);

    // With a pending company the empty text would be wrong, so the first company being added goes
    // on to its own row below.
    if (r.companies.isEmpty() && !pendingName) {
        m_companyRows->addWidget(
            crmCardLine(QStringLiteral("Not linked to a company"), QStringLiteral("crmNoCompany")));
        return;
    }
    // Five companies give three rows and a "show all" row. Once the full list is asked for, more
    // is false and all five are shown.
    const bool more = r.companies.size() > 3 && !m_allCompanies;
    const qsizetype shownCount = more ? 3 : r.companies.size();
    for (qsizetype i = 0; i < shownCount; ++i) {
        const auto& company = r.companies[i];
        QList<QWidget*> trailing;
        if (company.isClient)
            trailing << shared::makeMiniAppChip({.label = QStringLiteral("Client"), .tint = CrmColors::green});
        trailing << crmChevronMark();
        // Copied for the tap handler, which can run after the record, and company with it, has
        // been replaced.
        const qint64 id = company.id;
        // A company row is marked last only when neither a pending row nor the "show all" row
        // follows it.
        m_companyRows->addWidget(crmListRow(
            {.leading = new CrmPhotoAvatar(company.name, QStringLiteral("company:") + QString::number(id), std::nullopt,
                                           units::h(32), true),
             .title = company.name,
             .titleStyle = MiniAppText::rowTitle(),
             .name = QStringLiteral("crmContactCompany"),
             .isLast = i + 1 == shownCount && !pendingName && !more,
             .onTap = [id] { common::detach(CrmAppRouter::openCompanyPage(id), QStringLiteral("opening a company")); },
             .trailing = trailing}));
    }
    // The pending row has a spinner and no tap action. Its avatar seed is made from the name,
    // since the pending value holds no id.
    if (pendingName) {
        auto* spinner = new shared::LoadingIndicatorWidget(16, CrmColors::accent);
        spinner->setFixedSize(qRound(units::h(16)), qRound(units::h(16)));
        m_companyRows->addWidget(
            crmListRow({.leading = new CrmPhotoAvatar(*pendingName, QStringLiteral("company:") + *pendingName,
                                                      std::nullopt, units::h(32), true),
                        .title = *pendingName,
                        .titleStyle = MiniAppText::rowTitle(),
                        .name = QStringLiteral("crmPendingCompany"),
                        .isLast = !more,
                        .trailing = {spinner}}));
    }
    if (more)
        m_companyRows->addWidget(crmShowAllRow(
            r.companies.size(),
            [self] {
                if (!self) return;
                // The flag is part of the shape, so the refresh on the next line sees a difference
                // and draws the longer list. Without that slot it would return early.
                self->m_allCompanies = true;
                self->refreshCompanies();
            },
            QStringLiteral("crmShowAllCompanies")));
}

// Takes a guarded pointer as its parameter because the page can be closed while the picker is open
// or the save is running. The pointer is tested again after each wait.
QCoro::Task<> CrmContactPage::addCompany(QPointer<CrmContactPage> self) {
    const auto pick = co_await CrmRecordPickerSheet::company(std::nullopt);
    // Ends quietly when nothing was picked, the page is gone or no record is loaded. self is
    // tested before it is used to reach the controller.
    if (!pick || !pick->record || !self || !self->m_controller->record()) co_return;
    // The reference stays valid across the next wait, because pick lives in the coroutine's own
    // frame.
    const auto& chosen = *pick->record;
    // The change carries the full list of company ids, not only the new one. With 3 and 8 linked,
    // choosing 12 sends 3, 8, 12. Choosing 8 shows a notice and saves nothing, so no id is sent
    // twice.
    QList<qint64> ids;
    for (const auto& company : self->record().companies) {
        if (company.id == chosen.id) {
            shared::AppRouter::showSnackBar(self, QStringLiteral("Already linked to ") + chosen.name);
            co_return;
        }
        ids << company.id;
    }
    ids << chosen.id;
    const auto message =
        co_await self->m_controller->updateField({CrmContactField::companies, ids}, CrmPendingValue(chosen.name));
    // A returned text is the message for the user; without one, nothing is shown.
    if (message && self) shared::AppRouter::showSnackBar(self, *message, true);
}

}  // namespace crm
