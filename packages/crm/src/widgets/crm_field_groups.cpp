/*
 * Sorts custom fields into one general list plus named groups, and builds the collapsible sections
 * that show such lists. The grouping starts from the field definitions when there are any, and
 * from the values alone otherwise. Two shared sets of section keys remember which sections are
 * open and which show all their rows. A tap on a section changes only these sets, and the section
 * then follows through its listeners, so sections built with one key over the same sets stay in
 * step.
 */
#include "crm/widgets/crm_field_groups.h"

#include <QPointer>

#include "crm/widgets/crm_field_sections.h"

namespace crm {

using crm_domain::CrmCustomFieldDisplay;

QString crmPlainGroupKey(const QString& key) { return key; }

QString crmPrefixedGroupKey(const QString& key) { return QStringLiteral("group:") + key; }

namespace {

// Finds the group with this key or appends an empty one, so groups keep the order in which their
// first field came and the title given then. The reference points into the list and holds only
// until the next append; callers use it at once.
CrmCustomFieldGroup& groupOf(CrmCustomFieldGrouping& grouping, const QString& key, const QString& title) {
    for (auto& group : grouping.groups)
        if (group.key == key) return group;
    grouping.groups.append({.key = key, .title = title, .entries = {}});
    return grouping.groups.last();
}

}  // namespace

CrmCustomFieldGrouping crmGroupCustomFields(const QList<crm_domain::CrmCustomFieldEntity>& definitions,
                                            const QList<CrmCustomFieldDisplay>& values, const CrmGroupKeyRule& keyOf) {
    CrmCustomFieldGrouping grouping;
    if (!definitions.isEmpty()) {
        for (const auto& definition : definitions) {
            std::optional<CrmCustomFieldDisplay> value;
            // The loop runs to its end without a break, so when two values carry the same field id
            // the last one wins. A definition with no value still gets an entry, with an empty
            // value.
            for (const auto& v : values)
                if (v.fieldId == definition.id) value = v;
            CrmCustomFieldEntry entry{.definition = definition, .value = value};
            // Groups are keyed by id here, so two groups with the same name stay apart. In the
            // branch without definitions the name is the key, and equal names fall together.
            if (!definition.group)
                grouping.general << entry;
            else
                groupOf(grouping, keyOf(QString::number(definition.group->id)), definition.group->name).entries
                    << entry;
        }
        return grouping;
    }
    for (const auto& value : values) {
        CrmCustomFieldEntry entry{.definition = std::nullopt, .value = value};
        if (!value.groupName)
            grouping.general << entry;
        else
            groupOf(grouping, keyOf(*value.groupName), *value.groupName).entries << entry;
    }
    return grouping;
}

CrmFieldSection* crmSectionOf(const QList<CrmFieldSection*>& sections, const QString& key) {
    for (CrmFieldSection* s : sections)
        if (s->property("sectionKey").toString() == key) return s;
    return nullptr;
}

// Labels need not be unique: the first match in section order, then row order, is returned, and
// widgets that are not field rows are passed over.
CrmFieldRow* crmRowOf(const QList<CrmFieldSection*>& sections, const QString& label) {
    for (CrmFieldSection* s : sections)
        for (QWidget* w : s->rows())
            if (auto* r = qobject_cast<CrmFieldRow*>(w); r && r->label() == label) return r;
    return nullptr;
}

// Both sets are captured by reference in the tap handlers, so they must outlive the section.
CrmFieldSection* crmKeyedSection(const QString& key, const QString& title, QList<QWidget*> rows,
                                 shared::Rx<QSet<QString>>& open, shared::Rx<QSet<QString>>& full, QWidget* parent,
                                 CrmLaterRows later) {
    const auto flip = [key](shared::Rx<QSet<QString>>& set) {
        set.update([&](QSet<QString>& keys) {
            // Removing tells whether the key was there: an open section's key goes, a closed one's
            // comes in.
            if (!keys.remove(key)) keys.insert(key);
        });
    };
    auto* section = new CrmFieldSection({.title = title,
                                         .rows = std::move(rows),
                                         .expanded = open().contains(key),
                                         .onToggle = [&open, flip] { flip(open); },
                                         .showAll = full().contains(key),
                                         .onShowMore = [&full, flip] { flip(full); },
                                         .makeRows = std::move(later.make),
                                         .count = later.count},
                                        parent);
    section->setProperty("sectionKey", key);
    // The section follows the sets in place.
    QPointer<CrmFieldSection> guard(section);
    // As a child of the section the holder is deleted with it. The guard turns null once the
    // section is gone, so a late notification does nothing.
    auto* holder = new shared::BindingHolder(section);
    holder->keep(open.listen(
        [guard, key](const QSet<QString>& keys) {
            if (guard) guard->setExpanded(keys.contains(key));
        },
        section));
    holder->keep(full.listen(
        [guard, key](const QSet<QString>& keys) {
            if (guard) guard->setShowAll(keys.contains(key));
        },
        section));
    return section;
}

}  // namespace crm
