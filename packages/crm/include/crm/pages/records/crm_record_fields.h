#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_field_layout.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "shared/framework/rx.h"

class QLabel;
class QVBoxLayout;

namespace crm {

class CrmFieldSection;

// "d MMM y, HH:mm" of a creation or change time, then " · " and the user
// who made it when known; none without a time.
std::optional<QString> crmStampText(const std::optional<common::DateTime>& time,
                                    const std::optional<crm_domain::CrmOpportunityPersonRef>& by);
// "Yes" or "No", " · ", then "1 won opportunity" or the count and " won
// opportunities".
QString crmClientLine(bool isClient, qint64 wonCount);

// What the field sections of a record's page read of it.
struct CrmRecordFieldsArgs {
    CrmFieldSaving* saving = nullptr;
    shared::RxList<crm_domain::CrmCustomFieldEntity>* definitions = nullptr;
    // The page's open and fully shown sections (they outlive the sections).
    shared::Rx<QSet<QString>>* open = nullptr;
    shared::Rx<QSet<QString>>* full = nullptr;
    // The standard rows, made once a layout with the editor.
    std::function<QList<QWidget*>(CrmFieldEditor&)> standardRows;
    // Which standard rows show ("shown only when" rows): a change lays the
    // sections out anew.
    std::function<QString()> standardShape;
    // Puts the record's standard values into the rows made last, in place.
    std::function<void(CrmFieldEditor&)> refreshStandard;
    std::function<QList<crm_domain::CrmCustomFieldDisplay>()> values;
    std::function<std::optional<QString>()> created;
    std::function<std::optional<QString>()> modified;
    // The save of one custom field.
    std::function<CrmFieldEditor::CustomSave(qint64 fieldId)> customSave;
};

// The save of a standard text row of `c`'s record: the typed text as the
// field's new value, shown meanwhile, told through the sections' `editor`;
// true when it was saved.
template <class Controller, class Field>
CrmInlineText::Save crmTextSave(CrmFieldEditor& editor, Controller* c, Field field) {
    QPointer<CrmFieldEditor> guard(&editor);
    return [guard, c, field](QString text) -> QCoro::Task<bool> {
        if (!guard) co_return false;
        co_return co_await guard->report(c->updateField({field, text}, CrmPendingValue(text)));
    };
}

// What every record's sections read of its controller `c`: the saving, the
// definitions, the custom values with their saves, the creation and the last
// change; with the page's open and fully shown sections. The page adds its
// standard rows.
template <class Controller>
CrmRecordFieldsArgs crmRecordFieldsArgs(Controller* c, shared::Rx<QSet<QString>>* open,
                                        shared::Rx<QSet<QString>>* full) {
    QPointer<Controller> guard(c);
    return {.saving = c,
            .definitions = &c->fields,
            .open = open,
            .full = full,
            .values = [c] { return c->record()->customFields; },
            .created = [c] { return crmStampText(c->record()->createdAt, c->record()->createdBy); },
            .modified = [c] { return crmStampText(c->record()->modifiedAt, c->record()->modifiedBy); },
            .customSave = [guard](qint64 id) -> CrmFieldEditor::CustomSave {
                return [guard, id](QList<crm_domain::CrmCustomFieldValueItem> values,
                                   CrmPendingValue shown) -> QCoro::Task<std::optional<QString>> {
                    if (!guard) co_return std::nullopt;
                    co_return co_await guard->updateCustomField(id, std::move(values), std::move(shown));
                };
            }};
}

// The details tab's field sections of a record (a lead, contact or company): "General" with
// the standard rows, the custom fields without group and "Created" and
// "Modified", then one section per custom-field group (with definitions
// the fields edit in place; without, the stored values read-only). A new
// record updates the rows in place; new definitions, or rows that come or
// go, lay the sections out anew.
class CrmRecordFields : public QWidget {
    Q_OBJECT
public:
    explicit CrmRecordFields(CrmRecordFieldsArgs args, QWidget* parent = nullptr);

    // The record changed: its values go into the rows.
    void refresh();
    // Only the standard rows (what shows a save under way in them).
    void refreshStandard();

    CrmFieldEditor* editor() const { return m_editor; }
    QList<CrmFieldSection*> sections() const { return m_layout.sections; }
    CrmFieldSection* section(const QString& key) const;
    // A row by its label, in any section.
    CrmFieldRow* row(const QString& label) const;
    // How often the sections were laid out (for the benchmarks and tests).
    int layouts() const { return m_layouts; }

private:
    QString shape() const;
    void layOut();

    CrmRecordFieldsArgs m_args;
    QVBoxLayout* m_column = nullptr;
    CrmFieldEditor* m_editor = nullptr;
    CrmFieldLayout m_layout;
    QLabel* m_created = nullptr;
    QLabel* m_modified = nullptr;
    QString m_shape;
    int m_layouts = 0;
    common::Subscription m_fieldsWatch;
};

}  // namespace crm
