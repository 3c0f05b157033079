/*
 * Shows a company as a record page: header, details tab, contacts tab and lists of linked records.
 * buildDetails makes the cards once, and refreshDetails then fills them from the controller's
 * record, so nothing may rely on their content before the first refresh. Edits go the other way: a
 * row or card calls updateField with the value to send and a pending value to show while the save
 * runs. Both directions find a field by the same key. Lists are compared by a text fingerprint, so
 * they are built again only when needed.
 */
#include "crm/pages/records/crm_company_page.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/contacts/crm_phones_card.h"
#include "crm/pages/records/crm_record_fields.h"
#include "crm/routing/crm_router.h"
#include "crm/theme/crm_theme.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_record_lists.h"
#include "shared/framework/controller.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmCompanyField;
using crm_domain::CrmContactPhoneEntity;
using crm_domain::CrmFilterOptionKind;
using shared::MiniAppText;

namespace {

// updateField files a save under crmStandardFieldKey of the changed field, so a key made here
// finds the pending value and busy state of that same field.
CrmFieldKey companyKey(CrmCompanyField field) { return crmStandardFieldKey(field); }

}  // namespace

// Joins the job title with one way to reach the contact. The email is used only when the phone is
// unset: "Buyer" with a phone "123" gives "Buyer · 123", and the email is left out. Blank parts
// are skipped, so no separator is left dangling, and with no parts the result is nullopt.
std::optional<QString> CrmCompanyPage::contactSubtitle(const crm_domain::CrmCompanyContactRef& contact) {
    QStringList parts;
    for (const auto& part : {contact.jobTitle, contact.phone ? contact.phone : contact.email})
        if (part && !part->trimmed().isEmpty()) parts << *part;
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

// A company stores plain numbers, while the phones card works with entities, so they are converted
// here. isEmpty() is read before the new entry is appended, so the flag is true for the first
// number and false for the rest: {"111", "222"} gives true, false.
QList<CrmContactPhoneEntity> CrmCompanyPage::phonesOf(const QList<QString>& numbers) {
    QList<CrmContactPhoneEntity> phones;
    for (const QString& number : numbers) phones << CrmContactPhoneEntity{std::nullopt, number, phones.isEmpty()};
    return phones;
}

CrmCompanyPage::CrmCompanyPage(CrmCompanyPageArgs args, QWidget* parent)
    : CrmRecordPage({.title = QStringLiteral("Company"),
                     .failed = QStringLiteral("Couldn't load the company"),
                     .activityHint = QStringLiteral("The company's calls, messages, notes and changes will show here."),
                     .noTasks = QStringLiteral("No tasks linked to this company"),
                     .noMeetings = QStringLiteral("No meetings yet"),
                     .noMeetingsHint = std::nullopt,
                     .squareAvatar = true},
                    {CrmRecordTab::details, CrmRecordTab::activity, CrmRecordTab::contacts, CrmRecordTab::opportunities,
                     CrmRecordTab::leads, CrmRecordTab::meetings, CrmRecordTab::tasks, CrmRecordTab::documents},
                    args.onBack, parent),
      m_args(std::move(args)) {
    // The base class is built before m_args, so args.onBack was read while args was still whole.
    // From here on args has been moved from, and the body must use m_args.
    setObjectName(QStringLiteral("crmCompanyPage"));
    own(m_controller, std::make_unique<CrmCompanyController>(m_args.companyId), QStringLiteral("crm_company_"));
}

// The controller is removed in the destructor body, while the members of this page still exist.
CrmCompanyPage::~CrmCompanyPage() { removeController(); }

CrmRecordHeader CrmCompanyPage::header() const {
    const auto& r = record();
    CrmRecordHeader h;
    h.title = r.name;
    // City and country are joined only when they have text: "Riga" and "Latvia" give "Riga,
    // Latvia", "Riga" alone gives "Riga". With neither, the line stays unset.
    QStringList place;
    for (const auto& part : {r.city, r.countryName})
        if (part && !part->trimmed().isEmpty()) place << *part;
    if (!place.isEmpty()) h.line = place.join(QStringLiteral(", "));
    h.avatarName = r.name;
    // The prefix keeps a company's seed apart from that of a contact with the same id: company 42
    // gives "company:42", contact 42 gives "42". The contact page uses the same form for its
    // company rows, so both places must change together.
    h.avatarSeed = QStringLiteral("company:") + QString::number(r.id);
    h.chips << shared::MiniAppChipArgs{.label = QStringLiteral("Company"), .tint = CrmColors::violet};
    if (r.isClient) h.chips << shared::MiniAppChipArgs{.label = QStringLiteral("Client"), .tint = CrmColors::green};
    if (r.responsible && !r.responsible->name.isEmpty()) h.owner = r.responsible->name;
    // Tags are looked up by key as well as passed from the record, since saveTags hands over a
    // pending list under this key. The busy flag below must use the same key.
    h.tags = shownTags(companyKey(CrmCompanyField::tags), r.tags);
    h.tagsBusy = m_controller->isSaving(companyKey(CrmCompanyField::tags));
    return h;
}

QCoro::Task<> CrmCompanyPage::saveTags(QList<crm_domain::CrmOpportunityTagRef> tags) {
    // The change carries only the tag ids, while the pending value keeps the whole tags, because
    // the header needs more than ids to draw them.
    co_await m_editor->report(m_controller->updateField({CrmCompanyField::tags, idsOf(tags)}, CrmPendingValue(tags)));
}

// Gives the id and name of the records linked under a tab. Contacts, opportunities and leads have
// such links here; for other tabs the list is empty.
QList<CrmLinkedRecord> CrmCompanyPage::linked(CrmRecordTab tab) const {
    QList<CrmLinkedRecord> out;
    if (tab == CrmRecordTab::contacts) {
        for (const auto& c : record().contacts) out << CrmLinkedRecord{c.id, c.name};
        return out;
    }
    // This check must stay ahead of the loop, whose condition treats whatever is not opportunities
    // as leads. Without it the tasks tab, for example, would get the leads.
    if (tab != CrmRecordTab::opportunities && tab != CrmRecordTab::leads) return out;
    for (const auto& l : tab == CrmRecordTab::opportunities ? record().opportunities : record().leads)
        out << CrmLinkedRecord{l.id, l.name};
    return out;
}

crm_domain::CrmNewTask CrmCompanyPage::newTask() const {
    crm_domain::CrmNewTask task;
    // The id comes from the page arguments, so a task can be prepared without reading the loaded
    // record.
    task.company = m_args.companyId;
    return task;
}

// Builds one contact line, used by both the short card in the details and the full contacts tab.
// What it shows must also be part of listShape, or a change to it would not cause a rebuild.
QWidget* CrmCompanyPage::contactRow(const crm_domain::CrmCompanyContactRef& contact, bool isLast) const {
    QList<QWidget*> trailing;
    if (contact.isPrimary)
        trailing << shared::makeMiniAppChip({.label = QStringLiteral("Primary"), .tint = CrmColors::green});
    trailing << crmChevronMark();
    // The tap handler keeps a copy of the id, because contact refers to an entry of the record,
    // which a later load or save can replace.
    const qint64 id = contact.id;
    return crmListRow(
        {.leading = new CrmPhotoAvatar(contact.name, QString::number(id), std::nullopt, units::h(36)),
         .title = contact.name,
         .titleStyle = MiniAppText::rowTitle({.weight = 700}),
         .meta = contactSubtitle(contact),
         .metaStyle = MiniAppText::small(),
         .name = QStringLiteral("crmCompanyContact"),
         .isLast = isLast,
         .onTap = [id] { common::detach(CrmAppRouter::openContactPage(id), QStringLiteral("opening a contact")); },
         .trailing = trailing});
}

// Returns true when the tab was filled here, which includes the empty card, and false for tabs
// this page does not fill itself.
bool CrmCompanyPage::fillTab(CrmRecordTab tab, QVBoxLayout* column, QWidget* page) {
    if (tab != CrmRecordTab::contacts) return false;
    const auto& contacts = record().contacts;
    if (contacts.isEmpty()) {
        column->addWidget(shared::makeMiniAppEmptyCard(QStringLiteral("Nothing here yet"),
                                                       QStringLiteral("No contacts at this company."), {}, page));
        return true;
    }
    QList<QWidget*> rows;
    // Only the final row is marked last: with four contacts that is i = 3. Unlike the card in the
    // details, this list has no limit of three.
    for (qsizetype i = 0; i < contacts.size(); ++i) rows << contactRow(contacts[i], i + 1 == contacts.size());
    auto* card = new shared::MiniAppCard(rows, page);
    card->setObjectName(QStringLiteral("crmCompanyContactsList"));
    column->addWidget(card);
    return true;
}

// Creates the cards in the order they appear on screen and keeps pointers to those that
// refreshDetails updates later.
QWidget* CrmCompanyPage::buildDetails(QWidget* parent) {
    auto* details = new QWidget(parent);
    details->setObjectName(QStringLiteral("crmCompanyDetails"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(12)));

    // The pointer turns null once the page is destroyed, so the save callback can be called late
    // without reaching a deleted page.
    QPointer<CrmCompanyPage> self(this);
    m_phones = makePhonesCard(
        QStringLiteral("Main"),
        [self](QList<CrmContactPhoneEntity> phones) -> QCoro::Task<std::optional<QString>> {
            // nullopt is also what stands for "no message", so a save asked for after the page is
            // gone ends quietly.
            if (!self) co_return std::nullopt;
            co_return co_await self->m_controller->updateField({CrmCompanyField::phones, phones},
                                                               CrmPendingValue(phones));
        },
        details);
    column->addWidget(m_phones);

    CrmCompanyController* c = m_controller;
    // The second callback returns a text that tells which optional rows exist: "sub" when there is
    // a sub-industry, empty otherwise. Its condition has to match the one in standardRows that
    // adds the row.
    m_fields = makeFields(
        c, [this](CrmFieldEditor& editor) { return standardRows(editor); },
        [c] {
            const auto& sub = c->record()->subIndustryName;
            return sub && !sub->isEmpty() ? QStringLiteral("sub") : QString();
        },
        [this](CrmFieldEditor& editor) { refreshStandard(editor); }, details);
    column->addWidget(m_fields);

    auto* contacts = new QWidget;
    // This layout stays empty until refreshContacts runs, which uses its zero count to recognise
    // the first call.
    m_contactRows = new QVBoxLayout(contacts);
    m_contactRows->setContentsMargins(0, 0, 0, 0);
    m_contactRows->setSpacing(0);
    m_contacts = new shared::MiniAppCard({contacts}, details);
    m_contacts->setObjectName(QStringLiteral("crmCompanyContacts"));
    column->addWidget(m_contacts);
    column->addWidget(nextMeetingCard(details));
    return details;
}

// Builds the editable rows in display order. A text row added here also needs an entry in
// refreshStandard, or it would keep its first value after the record changes.
QList<QWidget*> CrmCompanyPage::standardRows(CrmFieldEditor& editor) {
    const auto& r = record();
    QPointer<CrmCompanyPage> self(this);
    const auto save = [&editor, c = m_controller](CrmCompanyField field) { return crmTextSave(editor, c, field); };
    // Makes the save callback for a row with options. The id is what gets sent, and the label is
    // what is shown meanwhile: picking "Latvia" with id 7 sends {country, 7} and shows "Latvia".
    const auto saveOption = [self](CrmCompanyField field) -> PickOption {
        return [self, field](qint64 id, QString label) -> QCoro::Task<std::optional<QString>> {
            if (!self) co_return std::nullopt;
            co_return co_await self->m_controller->updateField({field, id}, CrmPendingValue(label));
        };
    };
    CrmCompanyController* c = m_controller;
    QList<QWidget*> rows;
    // Unlike the other options, the responsible person's id is sent as text: 15 goes out as "15",
    // where a country would go out as the number 15. That is why saveOption is not used here.
    rows << responsibleRow(editor, companyKey(CrmCompanyField::responsible),
                           [self](qint64 id, QString label) -> QCoro::Task<std::optional<QString>> {
                               if (!self) co_return std::nullopt;
                               co_return co_await self->m_controller->updateField(
                                   {CrmCompanyField::responsible, QString::number(id)}, CrmPendingValue(label));
                           });
    rows << editor.textRow(shared::AppIcons::mailIcon, companyKey(CrmCompanyField::email), QStringLiteral("Email"),
                           save(CrmCompanyField::email), r.email, CrmKeyboard::email);
    rows << editor.textRow(shared::AppIcons::languageSquare, companyKey(CrmCompanyField::website),
                           QStringLiteral("Website"), save(CrmCompanyField::website), r.website, CrmKeyboard::url);
    rows << editor.textRow(shared::AppIcons::calendarPlace, companyKey(CrmCompanyField::address),
                           QStringLiteral("Address"), save(CrmCompanyField::address), r.address);
    rows << editor.textRow(shared::AppIcons::building4, companyKey(CrmCompanyField::city), QStringLiteral("City"),
                           save(CrmCompanyField::city), r.city);
    // The current id is read through a callback and not captured as a value, so a picker opened
    // after a save sees the record as it is then.
    rows << optionRow(
        editor, shared::AppIcons::taskFlag, QStringLiteral("Country"), companyKey(CrmCompanyField::country),
        CrmFilterOptionKind::countries, [c] { return c->record()->countryId; }, saveOption(CrmCompanyField::country));
    rows << optionRow(
        editor, shared::AppIcons::tileAiFactory, QStringLiteral("Industry"), companyKey(CrmCompanyField::industry),
        CrmFilterOptionKind::industries, [c] { return c->record()->industryId; },
        saveOption(CrmCompanyField::industry));
    // The sub-industry has neither a key nor a save callback, so it is only displayed. The row
    // exists only when there is text for it.
    if (r.subIndustryName && !r.subIndustryName->isEmpty())
        rows << editor.row(shared::AppIcons::arrowRightIcon, QStringLiteral("Sub-industry"),
                           CrmFieldEditor::text(r.subIndustryName));
    rows << optionRow(
        editor, shared::AppIcons::people, QStringLiteral("Size"), companyKey(CrmCompanyField::size),
        CrmFilterOptionKind::companySizes, [c] { return c->record()->sizeId; }, saveOption(CrmCompanyField::size));
    rows << editor.textRow(shared::AppIcons::fileText, companyKey(CrmCompanyField::vatCode), QStringLiteral("VAT code"),
                           save(CrmCompanyField::vatCode), r.vatCode);
    rows << editor.textRow(shared::AppIcons::link, companyKey(CrmCompanyField::linkedin), QStringLiteral("LinkedIn"),
                           save(CrmCompanyField::linkedin), r.linkedin, CrmKeyboard::url);
    rows << editor.textRow(shared::AppIcons::documentText, companyKey(CrmCompanyField::notes), QStringLiteral("Notes"),
                           save(CrmCompanyField::notes), r.notes, std::nullopt, true);
    // No value is passed for the client row; refreshStandard supplies it through refreshClient.
    rows << clientRow(editor);
    return rows;
}

// Brings existing rows up to date without making them again.
void CrmCompanyPage::refreshStandard(CrmFieldEditor& editor) {
    const auto& r = record();
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // can then be plain braces.
    for (const auto& [field, value] : {std::pair{CrmCompanyField::email, r.email},
                                       {CrmCompanyField::website, r.website},
                                       {CrmCompanyField::address, r.address},
                                       {CrmCompanyField::city, r.city},
                                       {CrmCompanyField::vatCode, r.vatCode},
                                       {CrmCompanyField::linkedin, r.linkedin},
                                       {CrmCompanyField::notes, r.notes}})
        editor.setCurrentText(companyKey(field), value);
    // Option rows are refreshed with the name to display, while their pickers read the matching id
    // from the record.
    refreshOption(editor, companyKey(CrmCompanyField::country), r.countryName);
    refreshOption(editor, companyKey(CrmCompanyField::industry), r.industryName);
    refreshOption(editor, companyKey(CrmCompanyField::size), r.sizeName);
    refreshResponsible(editor, companyKey(CrmCompanyField::responsible), r.responsible);
    refreshClient(r.isClient, r.wonDealsCount);
}

// Runs both when a new record arrives and when only the state of an edit changed. Phones and
// standard fields can show pending values, so they are refreshed in both cases. Contacts come from
// the record alone and are left as they are when it has not changed.
void CrmCompanyPage::refreshDetails(bool recordChanged) {
    const auto& r = record();
    refreshPhones(m_phones, companyKey(CrmCompanyField::phones), phonesOf(r.phones));
    if (!recordChanged) {
        m_fields->refreshStandard();
        return;
    }
    m_fields->refresh();
    refreshContacts();
}

// Describes the contacts list as text, so that two states can be compared cheaply. Contact 7,
// "Ann", a buyer and primary, gives "7:Ann:Buyer+"; without the primary mark the line ends in "-".
// Order counts too, as the lines are joined in sequence. Other tabs use the base version.
QString CrmCompanyPage::listShape(CrmRecordTab tab) const {
    if (tab != CrmRecordTab::contacts) return CrmRecordPage::listShape(tab);
    QStringList shape;
    for (const auto& c : record().contacts)
        shape << QString::number(c.id) + u':' + c.name + u':' + contactSubtitle(c).value_or(QString()) +
                     (c.isPrimary ? u'+' : u'-');
    return shape.join(u'\n');
}

void CrmCompanyPage::refreshContacts() {
    const auto& contacts = record().contacts;
    // The card is made again only when what it shows changed.
    const QString shape = listShape(CrmRecordTab::contacts);
    // The count matters on the first call: a company with no contacts has an empty shape, equal to
    // a still empty m_contactsShape, and without this test the heading and the empty line would
    // never be added.
    if (m_contactRows->count() && shape == m_contactsShape) return;
    m_contactsShape = shape;
    crmClearLayout(m_contactRows);
    QPointer<CrmCompanyPage> self(this);
    auto* add = shared::makeMiniAppTextButton(QStringLiteral("+ Add"), [self] {
        if (self) self->showComingSoon();
    });
    add->setObjectName(QStringLiteral("crmAddContact"));
    // The heading gets the full number of contacts, not the number of rows shown below it.
    m_contactRows->addWidget(crmCardHead(QStringLiteral("Contacts"), contacts.size(), add));
    if (contacts.isEmpty()) {
        m_contactRows->addWidget(
            crmCardLine(QStringLiteral("No contacts at this company"), QStringLiteral("crmNoContact")));
        return;
    }
    // At most three contacts are listed. With three, the third row is marked last and nothing
    // follows. With five, three rows are shown, none of them marked last, because the "show all"
    // row closes the card and opens the contacts tab.
    const bool more = contacts.size() > 3;
    const qsizetype shownCount = more ? 3 : contacts.size();
    for (qsizetype i = 0; i < shownCount; ++i)
        m_contactRows->addWidget(contactRow(contacts[i], i + 1 == shownCount && !more));
    if (more)
        m_contactRows->addWidget(crmShowAllRow(
            contacts.size(),
            [self] {
                if (self) self->select(CrmRecordTab::contacts);
            },
            QStringLiteral("crmShowAllContacts")));
}

}  // namespace crm
