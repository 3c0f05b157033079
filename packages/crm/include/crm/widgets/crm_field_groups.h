#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "shared/framework/rx.h"

namespace crm {

class CrmFieldRow;
class CrmFieldSection;

// One custom field of a record page: its definition with the record's
// value (none when it holds none), or, without definitions, a stored value
// shown as it is and not editable.
struct CrmCustomFieldEntry {
    std::optional<crm_domain::CrmCustomFieldEntity> definition;
    std::optional<crm_domain::CrmCustomFieldDisplay> value;
};

struct CrmCustomFieldGroup {
    QString key;
    QString title;  // may be empty: the section then says "Other"
    QList<CrmCustomFieldEntry> entries;
};

// A record's custom fields by section: those without group go to the
// general section, the others to one section per group, in the order of the
// group's first field.
struct CrmCustomFieldGrouping {
    QList<CrmCustomFieldEntry> general;
    QList<CrmCustomFieldGroup> groups;
};

// Turns a group's own key (its id as decimal text with definitions, its
// name without) into the key of its section.
using CrmGroupKeyRule = std::function<QString(const QString&)>;
// The keys as they stand (the opportunity page's).
QString crmPlainGroupKey(const QString& key);
// "group:" and the key (the contact, company and lead pages').
QString crmPrefixedGroupKey(const QString& key);

// With definitions: each in the order given, with its value from `values`,
// sections keyed by the group's id; values without a definition are not
// shown. Without definitions: the values alone, sections keyed by the
// group's name.
CrmCustomFieldGrouping crmGroupCustomFields(const QList<crm_domain::CrmCustomFieldEntity>& definitions,
                                            const QList<crm_domain::CrmCustomFieldDisplay>& values,
                                            const CrmGroupKeyRule& keyOf);

// The section of `key` among a page's sections; none without one.
CrmFieldSection* crmSectionOf(const QList<CrmFieldSection*>& sections, const QString& key);
// A row by its label, in any of the sections; none without one.
CrmFieldRow* crmRowOf(const QList<CrmFieldSection*>& sections, const QString& label);

// A section's rows made when it first opens: their count and their maker.
struct CrmLaterRows {
    std::function<QList<QWidget*>()> make;
    int count = 0;
};

// A section whose open and show-all state live in the two sets of its page
// (they survive rebuilds and new records): open while `open` holds the key,
// all rows shown while `full` holds it; its header and footer flip the key.
// With `later`, its rows are those `later` makes once it opens.
CrmFieldSection* crmKeyedSection(const QString& key, const QString& title, QList<QWidget*> rows,
                                 shared::Rx<QSet<QString>>& open, shared::Rx<QSet<QString>>& full,
                                 QWidget* parent = nullptr, CrmLaterRows later = {});

}  // namespace crm
