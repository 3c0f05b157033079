/*
 * Builds a record's field sections into a column and later refreshes the custom values they show.
 * The General section gets its rows at once, while each group's rows are made when its section
 * first opens. The newest values therefore live in a shared store, which the layout, the row maker
 * and the postponed row makers all hold. A refresh replaces the store first, for rows still to be
 * made, and then updates the rows already on screen through the editor or through the recorded
 * read-only labels.
 */
#include "crm/widgets/crm_field_layout.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "crm/widgets/crm_field_sections.h"
#include "shared/theme/screen_scale.h"

namespace crm {

namespace units = shared::units;

namespace {

// What the rows of a layout are made with, now or when their section opens.
struct RowMaker {
    CrmFieldEditor* editor = nullptr;
    std::function<CrmFieldEditor::CustomSave(qint64 fieldId)> customSave;
    // Shared rather than copied, so a maker kept in a closed section sees values refreshed after
    // the layout was built.
    std::shared_ptr<CrmFieldValues> values;
    QString language;

    // One custom field's row, with the value the record holds now.
    QWidget* make(const CrmCustomFieldEntry& entry) const {
        if (entry.definition) {
            const qint64 id = entry.definition->id;
            const auto it = values->latest.constFind(id);
            return editor->customField(*entry.definition,
                                       it == values->latest.constEnd() ? std::nullopt : std::make_optional(*it),
                                       customSave(id));
        }
        // An entry without a definition comes from the grouping of values, so its value is set.
        // That older value serves only when the store has no newer one for the field.
        const auto it = values->latest.constFind(entry.value->fieldId);
        const crm_domain::CrmCustomFieldDisplay& value = it == values->latest.constEnd() ? *entry.value : *it;
        auto* label = CrmFieldEditor::text(value.valueText);
        // Recorded so that a refresh can rewrite this label; the editor is not told of the field
        // here.
        values->readOnly.append({value.fieldId, label});
        return editor->row(CrmFieldRow::iconOf(value.type), value.labelIn(language), label);
    }
    QList<QWidget*> make(const QList<CrmCustomFieldEntry>& entries) const {
        QList<QWidget*> rows;
        rows.reserve(entries.size());
        for (const auto& entry : entries) rows << make(entry);
        return rows;
    }
};

}  // namespace

CrmFieldLayout crmLayOutFields(QWidget* owner, QVBoxLayout* column, QWidget* previous, CrmFieldLayoutArgs args) {
    // Hidden at once so that old and new content don't show together. Deletion waits for the event
    // loop, which lets a handler running inside the old content finish.
    if (previous) {
        previous->hide();
        previous->deleteLater();
    }
    CrmFieldLayout layout;
    layout.content = new QWidget(owner);
    auto* sections = new QVBoxLayout(layout.content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(qRound(units::h(12)));
    layout.values->latest.reserve(args.values.size());
    // The store must be filled before any row is made, since rows read their values from it. For a
    // repeated field id the last value stays, as in the grouping.
    for (const auto& value : args.values) layout.values->latest.insert(value.fieldId, value);
    const RowMaker maker{.editor = args.editor,
                         .customSave = std::move(args.customSave),
                         .values = layout.values,
                         .language = QLocale().name().section(u'_', 0, 0)};
    const CrmCustomFieldGrouping grouping = crmGroupCustomFields(args.definitions, args.values, args.keyOf);
    QList<QWidget*> general = std::move(args.general);
    // Ungrouped custom fields stand between the caller's leading rows and its closing ones.
    general << maker.make(grouping.general);
    general << args.generalEnd;
    auto* first = crmKeyedSection(QStringLiteral("general"), QStringLiteral("General"), general, *args.open, *args.full,
                                  layout.content);
    layout.sections << first;
    sections->addWidget(first);
    for (const auto& group : grouping.groups) {
        // A closed section's header tells the count; its rows wait until it opens.
        auto* section = crmKeyedSection(group.key, group.title, {}, *args.open, *args.full, layout.content,
                                        {.make = [maker, entries = group.entries] { return maker.make(entries); },
                                         .count = int(group.entries.size())});
        layout.sections << section;
        sections->addWidget(section);
    }
    column->addWidget(layout.content);
    return layout;
}

// Replaces the store instead of merging into it. A field missing from the new values has no value
// when its defined row is made later, while a read-only label already made keeps its old text.
void crmRefreshCustomValues(CrmFieldEditor& editor, bool defined, const CrmFieldLayout& layout,
                            const QList<crm_domain::CrmCustomFieldDisplay>& values) {
    // The rows made later take these.
    QHash<qint64, crm_domain::CrmCustomFieldDisplay>& latest = layout.values->latest;
    latest.clear();
    latest.reserve(values.size());
    for (const auto& value : values) latest.insert(value.fieldId, value);
    // With definitions the rows came from the editor, which updates them itself; the labels below
    // exist only for rows made from values alone.
    if (defined) {
        editor.setCustomValues(values);
        return;
    }
    for (const auto& [id, label] : layout.values->readOnly) {
        const auto it = latest.constFind(id);
        if (it != latest.constEnd()) CrmFieldRow::setText(label, it->valueText, QStringLiteral("…"));
    }
}

}  // namespace crm
