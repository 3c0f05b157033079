/*
 * Shows an opportunity's standard and custom fields as editable rows and sends the edits to the
 * controller. layOut() builds the rows, setRecord() fills them from the record, and refreshShown()
 * updates those that can show a value still being saved. Listeners choose between them: new field
 * definitions lay everything out again, a new record usually just refills the rows, and a change
 * in pending values calls refreshShown() alone. Edits of standard fields pass through save(),
 * those of custom fields go straight to updateCustomField, and a single CrmFieldEditor serves all
 * layouts.
 */
#include "crm/pages/opportunity/crm_opportunity_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/detach.h"
#include "crm/pages/opportunity/crm_opportunity_controller.h"
#include "crm/widgets/crm_field_groups.h"
#include "crm/widgets/crm_field_layout.h"
#include "crm/widgets/crm_field_sections.h"
#include "shared/icons/app_icons.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/toggles/animated_switch.h"

namespace crm {

namespace units = shared::units;
using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmOpportunityDetailEntity;
using crm_domain::CrmOpportunityField;

namespace {

CrmFieldKey fieldKey(CrmOpportunityField field) { return crmStandardFieldKey(field); }

// Formats in local time. A missing time gives an empty string, which nonEmpty then turns into "no
// value" for the row.
QString dayTimeOf(const std::optional<common::DateTime>& time, const QString& pattern) {
    return time ? time->toLocal().toQDateTime().toString(pattern) : QString();
}

// Treats blank text as no value, so that a row shows its placeholder. Text that is kept is
// returned untrimmed: " Web " stays " Web ", while "  " becomes empty.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty() ? text : std::nullopt;
}

}  // namespace

CrmOpportunityFields::CrmOpportunityFields(CrmOpportunityController& controller, Avatar avatar, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_avatar(std::move(avatar)) {
    setObjectName(QStringLiteral("crmOpportunityFields"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // One editor for every layout: a pick or a save under way when the
    // sections are laid out anew still ends through it.
    m_editor = new CrmFieldEditor(this, m_controller, this);
    // Must follow the creation of m_column and m_editor, as layOut uses both.
    layOut();
    m_fieldsWatch = controller.fields.listen([this](const auto&) { layOut(); }, this);
    m_recordWatch = controller.opportunity.listen(
        [this](const auto& record) {
            // A cleared record leaves the rows as they are; the steps below read record(), which
            // needs one.
            if (!record) return;
            // Without definitions the stored values decide the sections.
            if (m_controller.fields().isEmpty() && valuesShape() != m_shape)
                layOut();
            else
                setRecord();
        },
        this);
    // A pending value changes what is displayed but not which rows exist, so no new layout is
    // needed.
    m_pendingWatch = controller.pendingValues.listen([this](const auto&) { refreshShown(); }, this);
}

// Needs a loaded record, since the optional is dereferenced without a check; callers test for it
// or run from rows built out of a record. The reference points at the controller's current record,
// which a save or reload can replace, so do not hold it across a co_await.
const CrmOpportunityDetailEntity& CrmOpportunityFields::record() const { return *m_controller.opportunity(); }

// Describes which custom fields the record holds and in which groups, leaving out their values.
// Field 7 in group "Legal" and field 9 without a group give "7@Legal,9@-". Editing a value thus
// keeps the shape, while a field that is added, moved to another group or reordered changes it.
QString CrmOpportunityFields::valuesShape() const {
    QStringList shape;
    for (const auto& value : record().customFields)
        shape << QString::number(value.fieldId) + u'@' + value.groupName.value_or(QStringLiteral("-"));
    return shape.join(u',');
}

// The common way out for standard fields: value is what is sent, shown is what the row displays
// while the save runs.
QCoro::Task<std::optional<QString>> CrmOpportunityFields::save(CrmOpportunityField field,
                                                               crm_domain::CrmChangeValue value,
                                                               std::optional<CrmPendingValue> shown) {
    return m_controller.updateField({.field = field, .value = std::move(value)}, std::move(shown));
}

// Makes all rows anew, for the first display and whenever the sections themselves change. It stops
// without a record. Most rows start out empty and get their text from setRecord() at the end.
void CrmOpportunityFields::layOut() {
    if (!m_controller.opportunity()) return;
    ++m_layouts;
    // Remembered so that the record listener can tell whether the next record needs a new layout.
    m_shape = valuesShape();
    CrmFieldEditor* editor = m_editor;
    const CrmOpportunityDetailEntity& r = record();
    // Saves and sheets can outlast this widget, so the callbacks that may run later hold a guarded
    // pointer and check it first.
    QPointer<CrmOpportunityFields> self(this);
    // Makes the save function for one text field. textSave(phone), for example, returns a function
    // that sends the typed text as the phone and shows that same text as pending; report() turns
    // the outcome into the bool that the inline text expects.
    const auto textSave = [self](CrmOpportunityField field) -> CrmInlineText::Save {
        return [self, field](QString text) -> QCoro::Task<bool> {
            if (!self) co_return false;
            co_return co_await self->m_editor->report(self->save(field, text, CrmPendingValue(text)));
        };
    };

    QList<QWidget*> general;
    m_responsibleBox = new QWidget;
    auto* responsibleLine = new QHBoxLayout(m_responsibleBox);
    responsibleLine->setContentsMargins(0, 0, 0, 0);
    // The new box is empty, so the remembered key must go too. With the old key in place
    // refreshShown() would see no change and leave the row blank. No real key is empty, so the
    // next comparison always differs.
    m_responsibleShown.clear();
    general << editor->row(
        shared::AppIcons::person, QStringLiteral("Responsible"), m_responsibleBox, true, [this] { pickResponsible(); },
        fieldKey(CrmOpportunityField::owner));
    m_source = CrmFieldEditor::text(std::nullopt);
    general << editor->row(
        shared::AppIcons::globeIcon, QStringLiteral("Source"), m_source, true, [this] { pickSource(); },
        fieldKey(CrmOpportunityField::source));
    general << editor->textRow(shared::AppIcons::phoneIcon, fieldKey(CrmOpportunityField::phone),
                               QStringLiteral("Phone"), textSave(CrmOpportunityField::phone), r.phone,
                               CrmKeyboard::phone);
    general << editor->textRow(shared::AppIcons::documentText, fieldKey(CrmOpportunityField::notes),
                               QStringLiteral("Notes"), textSave(CrmOpportunityField::notes), r.notes, std::nullopt,
                               true);
    // Gets neither a tap handler nor a field key, because the creation time is not edited here.
    m_created = CrmFieldEditor::text(std::nullopt);
    general << editor->row(shared::AppIcons::calendar, QStringLiteral("Created At"), m_created);
    // The tap handler captures the guarded pointer and passes it on, as pickCloseDate waits for a
    // sheet and works without this.
    m_closeDate = CrmFieldEditor::text(std::nullopt);
    general << editor->row(
        shared::AppIcons::clockIcon, QStringLiteral("Close Date"), m_closeDate, false,
        [self] { common::detach(pickCloseDate(self), QStringLiteral("picking the close date")); },
        fieldKey(CrmOpportunityField::closeDate));
    m_reason = CrmFieldEditor::text(std::nullopt);
    general << editor->row(
        shared::AppIcons::taskFlag, QStringLiteral("Close reason"), m_reason, true, [this] { pickReason(); },
        fieldKey(CrmOpportunityField::reason));
    general << editor->textRow(shared::AppIcons::chatSimpleIcon, fieldKey(CrmOpportunityField::closeComment),
                               QStringLiteral("Close comment"), textSave(CrmOpportunityField::closeComment),
                               r.closeComment, std::nullopt, true);

    // Starts as off; refreshShown() sets the real state once the layout is done. A toggle sends
    // the new state both as the value and as the pending one.
    m_tender = CrmFieldEditor::switchValue(false, [self](bool on) {
        if (!self) return;
        common::detach(self->m_editor->report(self->save(CrmOpportunityField::isTender, on, CrmPendingValue(on))),
                       QStringLiteral("saving the tender flag"));
    });
    QList<QWidget*> end{editor->row(shared::AppIcons::squareCheckedIcon, QStringLiteral("Is tender"), m_tender, false,
                                    {}, fieldKey(CrmOpportunityField::isTender))};
    // Takes the previous content along with the new rows. The open and full states are pointers
    // into the controller, so they outlast a new layout of this widget, and the controller must
    // outlive the sections that use them. Each custom field gets a save function bound to its id,
    // which returns no message if this widget is gone.
    m_layout = crmLayOutFields(this, m_column, m_layout.content,
                               {.editor = editor,
                                .general = std::move(general),
                                .generalEnd = std::move(end),
                                .definitions = m_controller.fields(),
                                .values = r.customFields,
                                .keyOf = crmPlainGroupKey,
                                .customSave = [self](qint64 id) -> CrmFieldEditor::CustomSave {
                                    return [self, id](QList<crm_domain::CrmCustomFieldValueItem> values,
                                                      CrmPendingValue shown) -> QCoro::Task<std::optional<QString>> {
                                        if (!self) co_return std::nullopt;
                                        co_return co_await self->m_controller.updateCustomField(id, std::move(values),
                                                                                                std::move(shown));
                                    };
                                },
                                .open = &m_controller.openSections,
                                .full = &m_controller.fullSections});
    // Comes last because it writes into the rows and the m_layout made above.
    setRecord();
}

// Fills the existing rows from the record without rebuilding them. The three text rows, the custom
// values and the creation time are set here; rows whose display can be overridden by a pending
// value are left to refreshShown().
void CrmOpportunityFields::setRecord() {
    const CrmOpportunityDetailEntity& r = record();
    m_editor->setCurrentText(fieldKey(CrmOpportunityField::phone), r.phone);
    m_editor->setCurrentText(fieldKey(CrmOpportunityField::notes), r.notes);
    m_editor->setCurrentText(fieldKey(CrmOpportunityField::closeComment), r.closeComment);
    // The flag tells whether definitions are loaded, the same condition by which the record
    // listener decides between a new layout and a refill.
    crmRefreshCustomValues(*m_editor, !m_controller.fields().isEmpty(), m_layout, r.customFields);
    CrmFieldRow::setText(m_created, nonEmpty(dayTimeOf(r.createdAt, CrmFieldEditor::kDayTime)), QStringLiteral("…"));
    refreshShown();
}

// Builds the person shown as responsible. A pending name wins over the saved owner, and with
// neither the name is empty.
QWidget* CrmOpportunityFields::responsibleValue() const {
    const CrmOpportunityDetailEntity& r = record();
    const auto pending = nonEmpty(m_editor->shownText(fieldKey(CrmOpportunityField::owner), std::nullopt));
    const std::optional<QString> name = pending ? pending : r.owner ? nonEmpty(r.owner->name) : std::nullopt;
    // The photo and id belong to the saved owner, so they are used only when nothing is pending. A
    // pending pick is known by its name alone; the avatar then gets no photo and the name in place
    // of the id.
    const bool own = !pending && r.owner;
    return CrmFieldEditor::person(name, [this, own, &r](const QString& shown) -> QWidget* {
        if (!m_avatar) return nullptr;
        return own ? m_avatar(shown, r.owner->photoUrl, r.owner->id) : m_avatar(shown, std::nullopt, shown);
    });
}

void CrmOpportunityFields::refreshShown() {
    // Pending values can change before anything is laid out, and the row pointers are not usable
    // then.
    if (!m_controller.opportunity() || !m_layout.content) return;
    const CrmOpportunityDetailEntity& r = record();
    // The person row is made anew only when what it shows changes.
    const auto pending = m_editor->shownText(fieldKey(CrmOpportunityField::owner), std::nullopt);
    // The prefixes keep the cases apart: "p:" plus the name for a pending pick, "o:12:" plus the
    // name for saved owner 12, "-" for nobody. When a pick has been saved, the key therefore
    // changes even though the name is the same, and the row is rebuilt with the owner's photo and
    // id.
    const QString shownKey =
        pending ? QStringLiteral("p:") + *pending
                : (r.owner ? QStringLiteral("o:") + r.owner->id + u':' + r.owner->name : QStringLiteral("-"));
    if (shownKey != m_responsibleShown) {
        m_responsibleShown = shownKey;
        auto* line = m_responsibleBox->layout();
        // takeAt hands over the layout item, which has to be deleted here; that does not delete
        // the widget inside, so the widget is released separately. deleteLater keeps it alive
        // until control is back in the event loop.
        while (QLayoutItem* item = line->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        QWidget* value = responsibleValue();
        value->setParent(m_responsibleBox);
        line->addWidget(value);
    }
    // A pending text goes before the record's own, and a blank result shows the placeholder. The
    // close date and the reason below follow the same pattern.
    CrmFieldRow::setText(m_source, nonEmpty(m_editor->shownText(fieldKey(CrmOpportunityField::source), r.sourceName)),
                         QStringLiteral("…"));
    // Formatted without a conversion to local time, unlike the creation time. pickCloseDate reads
    // the day in the same way, so the row and the sheet agree on it.
    const QString closeDate = r.closeDate ? r.closeDate->toQDateTime().toString(CrmFieldEditor::kDay) : QString();
    CrmFieldRow::setText(m_closeDate,
                         nonEmpty(m_editor->shownText(fieldKey(CrmOpportunityField::closeDate), closeDate)),
                         QStringLiteral("…"));
    CrmFieldRow::setText(m_reason,
                         nonEmpty(m_editor->shownText(fieldKey(CrmOpportunityField::reason),
                                                      r.reason ? std::optional(r.reason->name) : std::nullopt)),
                         QStringLiteral("…"));
    m_tender->setValue(m_editor->shownBool(fieldKey(CrmOpportunityField::isTender), r.isTender));
}

// Lets the user pick an owner, with the current one passed as the selection.
void CrmOpportunityFields::pickResponsible() {
    const CrmOpportunityDetailEntity& r = record();
    std::optional<qint64> current;
    bool number = false;
    if (r.owner) {
        // Owner ids are text while options have numeric ids. "42" becomes 42 and can be
        // preselected; an id that is not a number leaves the sheet without a selection. The save
        // below turns the picked number back into text.
        const qint64 id = r.owner->id.toLongLong(&number);
        if (number) current = id;
    }
    CrmOpportunityController* c = &m_controller;
    QPointer<CrmOpportunityFields> self(this);
    common::detach(m_editor->pickOption(
                       fieldKey(CrmOpportunityField::owner), [c] { return c->options(CrmFilterOptionKind::users); },
                       [self](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                           if (!self) co_return std::nullopt;
                           co_return co_await self->save(CrmOpportunityField::owner, QString::number(id),
                                                         CrmPendingValue(label.value_or(QString())));
                       },
                       current, QStringLiteral("Responsible")),
                   QStringLiteral("picking the responsible"));
}

// Works like pickResponsible, but the source id is numeric already, so it is passed and saved
// without conversion. If the option brings no label, the pending text is empty.
void CrmOpportunityFields::pickSource() {
    CrmOpportunityController* c = &m_controller;
    QPointer<CrmOpportunityFields> self(this);
    common::detach(m_editor->pickOption(
                       fieldKey(CrmOpportunityField::source), [c] { return c->options(CrmFilterOptionKind::sources); },
                       [self](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                           if (!self) co_return std::nullopt;
                           co_return co_await self->save(CrmOpportunityField::source, id,
                                                         CrmPendingValue(label.value_or(QString())));
                       },
                       record().sourceId, QStringLiteral("Source")),
                   QStringLiteral("picking the source"));
}

// Offers the lost reasons as options and saves the picked id as the record's reason. The current
// reason is copied into the call before the sheet is awaited, so a record that arrives meanwhile
// does no harm to it.
void CrmOpportunityFields::pickReason() {
    CrmOpportunityController* c = &m_controller;
    QPointer<CrmOpportunityFields> self(this);
    const auto& reason = record().reason;
    common::detach(m_editor->pickOption(
                       fieldKey(CrmOpportunityField::reason), [c] { return c->lostReasons(); },
                       [self](qint64 id, std::optional<QString> label) -> QCoro::Task<std::optional<QString>> {
                           if (!self) co_return std::nullopt;
                           co_return co_await self->save(CrmOpportunityField::reason, id,
                                                         CrmPendingValue(label.value_or(QString())));
                       },
                       reason ? std::optional(reason->id) : std::nullopt, QStringLiteral("Close reason")),
                   QStringLiteral("picking the close reason"));
}

// Receives a guarded pointer instead of relying on this, because the widget can disappear while
// the date sheet is open.
QCoro::Task<> CrmOpportunityFields::pickCloseDate(QPointer<CrmOpportunityFields> self) {
    if (!self) co_return;
    const auto& closeDate = self->record().closeDate;
    // Copied into its own date before the wait, as the record it comes from may be replaced during
    // it.
    const std::optional<QDate> current =
        closeDate ? std::optional(closeDate->toQDateTime().date()) : std::optional<QDate>();
    const auto day = co_await shared::DateSheet::pickDay(current, QStringLiteral("Close Date"));
    // No result means that the sheet ended without a choice, so nothing is saved. The widget is
    // checked again because time has passed since the first check.
    if (!day || !self) co_return;
    // A result without a day clears the date: an empty value is sent, and the empty pending text
    // makes the row show its placeholder right away.
    if (!day->from) {
        co_await self->m_editor->report(
            self->save(CrmOpportunityField::closeDate, std::monostate{}, CrmPendingValue(QString())));
        co_return;
    }
    // A picked day is sent as a date, while the pending text uses the format of refreshShown(), so
    // the display does not change its form when the saved record arrives.
    co_await self->m_editor->report(self->save(CrmOpportunityField::closeDate, *day->from,
                                               CrmPendingValue(day->from->toString(CrmFieldEditor::kDay))));
}

// Searches the sections of the current layout. layOut() replaces them, so look the section up
// again after a new layout instead of keeping the pointer; the same goes for row().
CrmFieldSection* CrmOpportunityFields::section(const QString& key) const {
    return crmSectionOf(m_layout.sections, key);
}

CrmFieldRow* CrmOpportunityFields::row(const QString& label) const { return crmRowOf(m_layout.sections, label); }

}  // namespace crm
