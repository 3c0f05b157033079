#include "networking/view_items/group_items.h"

#include <algorithm>

#include "shared/icons/app_icons.h"

namespace networking {

void GroupParentViewItem::appendContacts(const QList<ContactViewItem>& contacts) {
    // Room made once at the end of the run: only the entries after it move.
    children.insert(m_contacts, contacts.size(), SectionChild());
    std::copy(contacts.cbegin(), contacts.cend(), children.begin() + m_contacts);
    m_contacts += contacts.size();
}

void GroupParentViewItem::setLoadMore(CTAPtr row) {
    if (row) row->section = weak_from_this();
    if (m_loadMore && row)
        children[m_contacts] = row;
    else if (m_loadMore)
        children.removeAt(m_contacts);
    else if (row)
        children.insert(m_contacts, row);
    m_loadMore = std::move(row);
}

void GroupParentViewItem::setOpen(bool open) {
    isExpanded = open;
    expandableController->set(open);
}

QList<SectionPtr> fixedSections() {
    struct Fixed {
        const char* title;
        QString key;
        shared::VectorIcon (*icon)(const shared::IconArgs&);
    };
    const Fixed fixed[] = {{"all_contacts", GroupParentViewItem::kAll, &shared::AppIcons::book},
                           {"crm", GroupParentViewItem::kCrm, &shared::AppIcons::crmContactsIcon},
                           {"my_networking", GroupParentViewItem::kMyNetworking, &shared::AppIcons::book}};
    QList<SectionPtr> sections;
    for (const Fixed& f : fixed) {
        auto section = std::make_shared<GroupParentViewItem>();
        section->title = QString::fromLatin1(f.title);
        section->groupTitle = f.key;
        section->icon = f.icon({});
        GroupViewItem group;
        group.id = -1;
        group.isPublic = true;
        group.title = f.key;
        group.expandableController = std::make_shared<shared::Rx<bool>>(false);
        section->group = std::move(group);
        sections.append(std::move(section));
    }
    return sections;
}

SectionPtr sectionByKey(const QList<SectionPtr>& sections, const QString& key) {
    for (const SectionPtr& s : sections)
        if (s->groupTitle == key) return s;
    return nullptr;
}

void forEachSection(const QList<SectionPtr>& sections, const std::function<void(const SectionPtr&)>& visit) {
    for (const SectionPtr& s : sections) {
        visit(s);
        QList<SectionPtr> inner;
        for (qsizetype i = s->subsectionsFrom(); i < s->children.size(); ++i)
            if (const auto* sub = std::get_if<SectionPtr>(&s->children.at(i))) inner.append(*sub);
        if (!inner.isEmpty()) forEachSection(inner, visit);
    }
}

SectionPtr findSectionOfGroup(const QList<SectionPtr>& sections, qint64 groupId) {
    SectionPtr found;
    forEachSection(sections, [&](const SectionPtr& s) {
        if (!found && s->group && s->group->id == groupId) found = s;
    });
    return found;
}

}  // namespace networking
