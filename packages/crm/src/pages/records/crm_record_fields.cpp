#include "crm/pages/records/crm_record_fields.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "crm/widgets/crm_field_groups.h"
#include "crm/widgets/crm_field_sections.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace crm {

namespace units = shared::units;

std::optional<QString> crmStampText(const std::optional<common::DateTime>& time,
                                    const std::optional<crm_domain::CrmOpportunityPersonRef>& by) {
    if (!time) return std::nullopt;
    QString text = QLocale().toString(time->toLocal().toQDateTime(), QStringLiteral("d MMM yyyy, HH:mm"));
    if (by && !by->name.trimmed().isEmpty()) text += QStringLiteral(" · ") + by->name;
    return text;
}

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
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_sections.clear();
    m_readOnly.clear();
    m_shape = shape();
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(units::h(12)));
    CrmFieldEditor* editor = m_editor;

    QList<QWidget*> general = m_args.standardRows(*editor);
    const QString language = QLocale().name().section(u'_', 0, 0);
    const auto entryRow = [&](const CrmCustomFieldEntry& entry) -> QWidget* {
        if (entry.definition)
            return editor->customField(*entry.definition, entry.value, m_args.customSave(entry.definition->id));
        auto* value = CrmFieldEditor::text(entry.value->valueText);
        m_readOnly.append({entry.value->fieldId, value});
        return editor->row(CrmFieldRow::iconOf(entry.value->type), entry.value->labelIn(language), value);
    };
    const CrmCustomFieldGrouping grouping =
        crmGroupCustomFields((*m_args.definitions)(), m_args.values(), crmPrefixedGroupKey);
    for (const auto& entry : grouping.general) general << entryRow(entry);
    m_created = m_args.created() ? CrmFieldEditor::text(std::nullopt) : nullptr;
    if (m_created) general << editor->row(shared::AppIcons::calendar, QStringLiteral("Created"), m_created);
    m_modified = m_args.modified() ? CrmFieldEditor::text(std::nullopt) : nullptr;
    if (m_modified) general << editor->row(shared::AppIcons::clockIcon, QStringLiteral("Modified"), m_modified);

    auto* generalSection = crmKeyedSection(QStringLiteral("general"), QStringLiteral("General"), general, *m_args.open,
                                           *m_args.full, m_content);
    m_sections << generalSection;
    column->addWidget(generalSection);
    for (const auto& group : grouping.groups) {
        QList<QWidget*> rows;
        for (const auto& entry : group.entries) rows << entryRow(entry);
        auto* section = crmKeyedSection(group.key, group.title, rows, *m_args.open, *m_args.full, m_content);
        m_sections << section;
        column->addWidget(section);
    }
    m_column->addWidget(m_content);
    refresh();
}

void CrmRecordFields::refresh() {
    if (shape() != m_shape) return layOut();
    m_args.refreshStandard(*m_editor);
    const auto values = m_args.values();
    if (!(*m_args.definitions)().isEmpty()) {
        m_editor->setCustomValues(values);
    } else {
        for (const auto& [id, label] : m_readOnly)
            for (const auto& value : values)
                if (value.fieldId == id) CrmFieldRow::setText(label, value.valueText, QStringLiteral("…"));
    }
    if (m_created) CrmFieldRow::setText(m_created, m_args.created(), QStringLiteral("…"));
    if (m_modified) CrmFieldRow::setText(m_modified, m_args.modified(), QStringLiteral("…"));
}

void CrmRecordFields::refreshStandard() { m_args.refreshStandard(*m_editor); }

CrmFieldSection* CrmRecordFields::section(const QString& key) const { return crmSectionOf(m_sections, key); }

CrmFieldRow* CrmRecordFields::row(const QString& label) const { return crmRowOf(m_sections, label); }

}  // namespace crm
