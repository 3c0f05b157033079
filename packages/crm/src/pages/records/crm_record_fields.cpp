/*
 * Lays out a record's fields as sections: standard rows first, then the created and modified
 * stamps, with custom fields grouped by their definitions. The data comes through the functions in
 * m_args, which are asked again on each pass. refresh() compares shape() with the one last laid
 * out; if it differs, the sections are built anew, otherwise the new texts go into the existing
 * rows. A change of the definitions always lays out again.
 */
#include "crm/pages/records/crm_record_fields.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "crm/widgets/crm_field_groups.h"
#include "crm/widgets/crm_field_layout.h"
#include "crm/widgets/crm_field_sections.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace crm {

namespace units = shared::units;

// Without a time there is no stamp, even if the person is known. A blank name is left out together
// with its separator.
std::optional<QString> crmStampText(const std::optional<common::DateTime>& time,
                                    const std::optional<crm_domain::CrmOpportunityPersonRef>& by) {
    if (!time) return std::nullopt;
    QString text = QLocale().toString(time->toLocal().toQDateTime(), QStringLiteral("d MMM yyyy, HH:mm"));
    if (by && !by->name.trimmed().isEmpty()) text += QStringLiteral(" · ") + by->name;
    return text;
}

// One won opportunity for a client reads "Yes · 1 won opportunity"; zero takes the plural.
QString crmClientLine(bool isClient, qint64 wonCount) {
    return (isClient ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral(" · ") +
           (wonCount == 1 ? QStringLiteral("1 won opportunity")
                          : QString::number(wonCount) + QStringLiteral(" won opportunities"));
}

CrmRecordFields::CrmRecordFields(CrmRecordFieldsArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("crmRecordFields"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // One editor for every layout: a pick or a save under way when the
    // sections are laid out anew still ends through it.
    m_editor = new CrmFieldEditor(this, *m_args.saving, this);
    m_fieldsWatch = m_args.definitions->listen([this](const auto&) { layOut(); }, this);
    layOut();
}

// Describes which rows exist, not what they say, so a changed text alone causes no new layout.
// Empty parts keep their place. With no definitions, a value of field 7 in group Sales adds
// "7@Sales", and one without a group adds "7@-".
QString CrmRecordFields::shape() const {
    QStringList parts{m_args.standardShape ? m_args.standardShape() : QString()};
    parts << (m_args.created() ? QStringLiteral("c") : QString())
          << (m_args.modified() ? QStringLiteral("m") : QString());
    // Without definitions the stored values decide the sections.
    if ((*m_args.definitions)().isEmpty())
        for (const auto& value : m_args.values())
            parts << QString::number(value.fieldId) + u'@' + value.groupName.value_or(QStringLiteral("-"));
    return parts.join(u',');
}

void CrmRecordFields::layOut() {
    ++m_layouts;
    // Must be set before the refresh at the end, which would otherwise see a different shape and
    // lay out again without end.
    m_shape = shape();
    QList<QWidget*> general = m_args.standardRows(*m_editor);
    QList<QWidget*> end;
    // Null when the record has no such stamp, and refresh() goes by that. Each layout replaces
    // both pointers, so they follow the new rows.
    m_created = m_args.created() ? CrmFieldEditor::text(std::nullopt) : nullptr;
    if (m_created) end << m_editor->row(shared::AppIcons::calendar, QStringLiteral("Created"), m_created);
    m_modified = m_args.modified() ? CrmFieldEditor::text(std::nullopt) : nullptr;
    if (m_modified) end << m_editor->row(shared::AppIcons::clockIcon, QStringLiteral("Modified"), m_modified);
    // The content of the previous layout is handed over, and the result becomes the one that later
    // refreshes and lookups use.
    m_layout = crmLayOutFields(this, m_column, m_layout.content,
                               {.editor = m_editor,
                                .general = std::move(general),
                                .generalEnd = std::move(end),
                                .definitions = (*m_args.definitions)(),
                                .values = m_args.values(),
                                .keyOf = crmPrefixedGroupKey,
                                .customSave = m_args.customSave,
                                .open = m_args.open,
                                .full = m_args.full});
    // The stamp rows were made without text and get it here.
    refresh();
}

void CrmRecordFields::refresh() {
    if (shape() != m_shape) return layOut();
    m_args.refreshStandard(*m_editor);
    crmRefreshCustomValues(*m_editor, !(*m_args.definitions)().isEmpty(), m_layout, m_args.values());
    if (m_created) CrmFieldRow::setText(m_created, m_args.created(), QStringLiteral("…"));
    if (m_modified) CrmFieldRow::setText(m_modified, m_args.modified(), QStringLiteral("…"));
}

// Updates the standard rows alone, without the check of the shape or the custom values.
void CrmRecordFields::refreshStandard() { m_args.refreshStandard(*m_editor); }

CrmFieldSection* CrmRecordFields::section(const QString& key) const { return crmSectionOf(m_layout.sections, key); }

CrmFieldRow* CrmRecordFields::row(const QString& label) const { return crmRowOf(m_layout.sections, label); }

}  // namespace crm
