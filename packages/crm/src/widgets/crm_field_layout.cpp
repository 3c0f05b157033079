#include "crm/widgets/crm_field_layout.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "crm/widgets/crm_field_sections.h"
#include "shared/theme/screen_scale.h"

namespace crm {

namespace units = shared::units;

CrmFieldLayout crmLayOutFields(QWidget* owner, QVBoxLayout* column, QWidget* previous, CrmFieldLayoutArgs args) {
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
    CrmFieldLayout layout;
    layout.content = new QWidget(owner);
    auto* sections = new QVBoxLayout(layout.content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(qRound(units::h(12)));
    CrmFieldEditor* editor = args.editor;
    const QString language = QLocale().name().section(u'_', 0, 0);
    const auto entryRow = [&](const CrmCustomFieldEntry& entry) -> QWidget* {
        if (entry.definition)
            return editor->customField(*entry.definition, entry.value, args.customSave(entry.definition->id));
        auto* value = CrmFieldEditor::text(entry.value->valueText);
        layout.readOnly.append({entry.value->fieldId, value});
        return editor->row(CrmFieldRow::iconOf(entry.value->type), entry.value->labelIn(language), value);
    };
    const CrmCustomFieldGrouping grouping = crmGroupCustomFields(args.definitions, args.values, args.keyOf);
    QList<QWidget*> general = std::move(args.general);
    for (const auto& entry : grouping.general) general << entryRow(entry);
    general << args.generalEnd;
    auto* first = crmKeyedSection(QStringLiteral("general"), QStringLiteral("General"), general, *args.open, *args.full,
                                  layout.content);
    layout.sections << first;
    sections->addWidget(first);
    for (const auto& group : grouping.groups) {
        QList<QWidget*> rows;
        for (const auto& entry : group.entries) rows << entryRow(entry);
        auto* section = crmKeyedSection(group.key, group.title, rows, *args.open, *args.full, layout.content);
        layout.sections << section;
        sections->addWidget(section);
    }
    column->addWidget(layout.content);
    return layout;
}

void crmRefreshCustomValues(CrmFieldEditor& editor, bool defined, const CrmFieldLayout& layout,
                            const QList<crm_domain::CrmCustomFieldDisplay>& values) {
    if (defined) {
        editor.setCustomValues(values);
        return;
    }
    for (const auto& [id, label] : layout.readOnly)
        for (const auto& value : values)
            if (value.fieldId == id) CrmFieldRow::setText(label, value.valueText, QStringLiteral("…"));
}

}  // namespace crm
