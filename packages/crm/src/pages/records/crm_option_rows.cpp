/*
 * Builds the record rows whose value is picked from a list, and redraws those values as the record
 * or a pick changes. Each row goes through the editor, and a tap opens its picker, with the chosen
 * id and label handed to the caller's save. The widgets that show the values are kept here, the
 * responsible in a box of its own and plain options by field key, so that the refresh methods can
 * fill them later. A refresh before its row exists draws nothing.
 */
#include "crm/pages/records/crm_option_rows.h"

#include <QHBoxLayout>
#include <QLabel>

#include "common/detach.h"
#include "crm/widgets/crm_photo_avatar.h"
#include "crm/widgets/crm_record_lists.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace crm {

namespace units = shared::units;

QWidget* CrmOptionRows::responsible(CrmFieldEditor& editor, const CrmFieldKey& key, CrmFieldEditor::OptionLoad users,
                                    Save save) {
    m_responsibleBox = new QWidget;
    auto* line = new QHBoxLayout(m_responsibleBox);
    line->setContentsMargins(0, 0, 0, 0);
    m_responsibleShown.clear();
    QPointer<CrmFieldEditor> guard(&editor);
    return editor.row(
        shared::AppIcons::person, QStringLiteral("Responsible"), m_responsibleBox, true,
        [this, guard, key, users, save] {
            if (!guard) return;
            std::optional<qint64> current;
            bool number = false;
            if (m_responsible) {
                // The person's id is text, but the picker wants a number: "12" preselects 12, and
                // text that is no number preselects nothing rather than 0.
                const qint64 id = m_responsible->id.toLongLong(&number);
                if (number) current = id;
            }
            common::detach(
                guard->pickOption(
                    key, users,
                    [save](qint64 id, std::optional<QString> label) { return save(id, label.value_or(QString())); },
                    current, QStringLiteral("Responsible")),
                QStringLiteral("picking the responsible"));
        },
        key);
}

void CrmOptionRows::refreshResponsible(const CrmFieldEditor& editor, const CrmFieldKey& key,
                                       const std::optional<crm_domain::CrmOpportunityPersonRef>& person) {
    // Stored before the box is checked, since a tap on the row reads it to preselect the current
    // person.
    m_responsible = person;
    if (!m_responsibleBox) return;
    const auto pending = editor.shownText(key, std::nullopt);
    const std::optional<QString> name = pending                                       ? pending
                                        : person && !person->name.trimmed().isEmpty() ? std::optional(person->name)
                                                                                      : std::nullopt;
    // Only a stored person brings an id and a photo; a pending pick is known by its name alone.
    const bool own = !pending && person;
    // The value is made anew only when what it shows changes.
    const QString shown = pending ? QStringLiteral("p:") + *pending
                                  : (person ? QStringLiteral("o:") + person->id + u':' + person->name : QString());
    // A pending Ann gives "p:Ann" and a stored Ann with id 7 gives "o:7:Ann", so the switch from
    // one to the other redraws. With no person the text is empty, just like the cleared one, and
    // it is the item count that lets the first draw through.
    if (shown == m_responsibleShown && m_responsibleBox->layout()->count()) return;
    m_responsibleShown = shown;
    crmClearLayout(m_responsibleBox->layout());
    QWidget* value = CrmFieldEditor::person(name, [&](const QString& text) -> QWidget* {
        return own ? new CrmPhotoAvatar(text, person->id, person->photoUrl, units::h(26))
                   : new CrmPhotoAvatar(text, text, std::nullopt, units::h(26));
    });
    value->setParent(m_responsibleBox);
    m_responsibleBox->layout()->addWidget(value);
}

QWidget* CrmOptionRows::option(CrmFieldEditor& editor, shared::IconBuilder icon, const QString& label,
                               const CrmFieldKey& key, CrmFieldEditor::OptionLoad load,
                               std::function<std::optional<qint64>()> currentId, Save save) {
    QLabel* value = CrmFieldEditor::text(std::nullopt);
    // A row made again under the same key takes over from the earlier label.
    m_optionLabels.insert(key, value);
    QPointer<CrmFieldEditor> guard(&editor);
    return editor.row(
        icon, label, value, true,
        [guard, key, load, currentId, save, label] {
            if (!guard) return;
            common::detach(
                guard->pickOption(
                    key, load,
                    [save](qint64 id, std::optional<QString> shown) { return save(id, shown.value_or(QString())); },
                    currentId(), label),
                QStringLiteral("picking an option"));
        },
        key);
}

// A blank name counts as none, so the label gets the placeholder instead of looking empty.
void CrmOptionRows::refreshOption(const CrmFieldEditor& editor, const CrmFieldKey& key,
                                  const std::optional<QString>& name) {
    if (QLabel* label = m_optionLabels.value(key)) {
        const auto shown = editor.shownText(key, name);
        CrmFieldRow::setText(label, shown && !shown->trimmed().isEmpty() ? shown : std::nullopt, QStringLiteral("…"));
    }
}

}  // namespace crm
