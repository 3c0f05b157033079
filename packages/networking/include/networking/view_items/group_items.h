#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QList>
#include <QString>

#include "networking/view_items/view_items.h"
#include "shared/framework/rx.h"
#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"

namespace networking {

// The contacts tab's section tree: three fixed top sections, the user's
// groups inside the "MY_NETWORKING " one, their sub-groups one level further
// down. Sections and load-more rows are shared objects: the controller and
// the page see the same ones, and a section is told by its identity or its
// key text.

// The row that loads a group's next contacts.
struct CTAItem : shared::BaseViewItem {
    qint64 groupId = 0;
    bool isLoading = false;
};

struct GroupParentViewItem;
using SectionPtr = std::shared_ptr<GroupParentViewItem>;
using CTAPtr = std::shared_ptr<CTAItem>;
// One entry of a section: a sub-section, a contact or a load-more row.
using SectionChild = std::variant<SectionPtr, ContactViewItem, CTAPtr>;

struct GroupParentViewItem : shared::BaseViewItem {
    // The fixed sections' keys.
    static inline const QString kAll = QStringLiteral("All");
    static inline const QString kCrm = QStringLiteral("CRM_CONTACTS");
    static inline const QString kMyNetworking = QStringLiteral("MY_NETWORKING ");  // with its blank

    std::optional<GroupViewItem> group;
    QString title;       // a translation key for the fixed sections, else the group's title
    QString groupTitle;  // the key text the section is found by
    std::optional<shared::VectorIcon> icon;
    QList<SectionChild> children;
    qint64 count = 0;
    // The block's open state; `isExpanded` keeps a copy for the next reload.
    std::shared_ptr<shared::Rx<bool>> expandableController = std::make_shared<shared::Rx<bool>>(false);
    bool isExpanded = false;
    bool isSelected = false;
    QString tourKey;  // the anchor the guided tour highlights, empty when none

    bool isOpen() const { return expandableController->value(); }
    // The number of contact children.
    qsizetype contactCount() const;
    // Sets the open state and its copy.
    void setOpen(bool open);
};

// The three fixed sections, in order: "All", "CRM_CONTACTS", "MY_NETWORKING ".
QList<SectionPtr> fixedSections();
// The section of `sections` whose key text is `key`, none when there is none.
SectionPtr sectionByKey(const QList<SectionPtr>& sections, const QString& key);
// The first section at any depth under `sections` (themselves included) that
// shows group `groupId`.
SectionPtr findSectionOfGroup(const QList<SectionPtr>& sections, qint64 groupId);
// Calls `visit` for every section at every depth, parents before children.
void forEachSection(const QList<SectionPtr>& sections, const std::function<void(const SectionPtr&)>& visit);

}  // namespace networking
