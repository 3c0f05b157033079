#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "crm/widgets/crm_field_editing.h"
#include "crm/widgets/crm_field_groups.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "shared/framework/rx.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace crm {

class CrmFieldSection;

// What a record's field sections show and how they are kept.
struct CrmFieldLayoutArgs {
    CrmFieldEditor* editor = nullptr;
    // "General": these rows, the custom fields without group, then `generalEnd`.
    QList<QWidget*> general;
    QList<QWidget*> generalEnd;
    QList<crm_domain::CrmCustomFieldEntity> definitions;
    QList<crm_domain::CrmCustomFieldDisplay> values;
    CrmGroupKeyRule keyOf;
    // The save of one custom field.
    std::function<CrmFieldEditor::CustomSave(qint64 fieldId)> customSave;
    // The page's open and fully shown sections.
    shared::Rx<QSet<QString>>* open = nullptr;
    shared::Rx<QSet<QString>>* full = nullptr;
};

// What the rows of one layout are made from and kept current with: the
// record's latest custom values by field id and, without definitions, the
// read-only values shown so far.
struct CrmFieldValues {
    QHash<qint64, crm_domain::CrmCustomFieldDisplay> latest;
    QList<std::pair<qint64, QLabel*>> readOnly;
};

// One layout of the sections.
struct CrmFieldLayout {
    QWidget* content = nullptr;
    QList<CrmFieldSection*> sections;
    std::shared_ptr<CrmFieldValues> values = std::make_shared<CrmFieldValues>();
};

// Lays the sections out anew in `column` of `owner`: `previous` (the last
// layout's content) goes once the event in hand is over, and "General"
// comes first, then one section per custom-field group. A group's section
// that is closed makes its rows when it first opens, from the values the
// record holds then.
CrmFieldLayout crmLayOutFields(QWidget* owner, QVBoxLayout* column, QWidget* previous, CrmFieldLayoutArgs args);

// The record's new custom values into the rows of `layout`, in place; only
// the rows whose value changed are touched.
void crmRefreshCustomValues(CrmFieldEditor& editor, bool defined, const CrmFieldLayout& layout,
                            const QList<crm_domain::CrmCustomFieldDisplay>& values);

}  // namespace crm
