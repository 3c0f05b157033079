#include "networking/view_items/group_items.h"

#include "shared/icons/app_icons.h"

namespace networking {

qsizetype GroupParentViewItem::contactCount() const {
    qsizetype n = 0;
    for (const SectionChild& child : children)
        if (std::holds_alternative<ContactViewItem>(child)) ++n;
    return n;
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
        for (const SectionChild& child : s->children)
            if (const auto* sub = std::get_if<SectionPtr>(&child)) inner.append(*sub);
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
