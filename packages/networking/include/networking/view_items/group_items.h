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

struct GroupParentViewItem;
using SectionPtr = std::shared_ptr<GroupParentViewItem>;

// The row that loads a group's next contacts.
struct CTAItem : shared::BaseViewItem {
    qint64 groupId = 0;
    bool isLoading = false;
    // The section whose row it is, when it is one's: a page goes there
    // without a search of the tree.
    std::weak_ptr<GroupParentViewItem> section;
};

using CTAPtr = std::shared_ptr<CTAItem>;
// One entry of a section: a sub-section, a contact or a load-more row.
using SectionChild = std::variant<SectionPtr, ContactViewItem, CTAPtr>;

struct GroupParentViewItem : shared::BaseViewItem, std::enable_shared_from_this<GroupParentViewItem> {
    // The fixed sections' keys.
    static inline const QString kAll = QStringLiteral("All");
    static inline const QString kCrm = QStringLiteral("CRM_CONTACTS");
    static inline const QString kMyNetworking = QStringLiteral("MY_NETWORKING ");  // with its blank

    std::optional<GroupViewItem> group;
    QString title;       // a translation key for the fixed sections, else the group's title
    QString groupTitle;  // the key text the section is found by
    std::optional<shared::VectorIcon> icon;
    // In three runs, in this order: the contacts, the load-more row while the
    // group has more, the sub-sections. Contacts and the load-more row go in
    // through the members below, which keep where each run starts; a list of
    // sub-sections alone may be assigned as it is.
    QList<SectionChild> children;
    qint64 count = 0;
    // The block's open state; `isExpanded` keeps a copy for the next reload.
    std::shared_ptr<shared::Rx<bool>> expandableController = std::make_shared<shared::Rx<bool>>(false);
    bool isExpanded = false;
    bool isSelected = false;
    QString tourKey;  // the anchor the guided tour highlights, empty when none

    bool isOpen() const { return expandableController->value(); }
    // The number of contact children: the first run.
    qsizetype contactCount() const { return m_contacts; }
    // The load-more row, right after the contacts; none when the group has no more.
    const CTAPtr& loadMore() const { return m_loadMore; }
    // Where the sub-sections start in `children`.
    qsizetype subsectionsFrom() const { return m_contacts + (m_loadMore ? 1 : 0); }
    // `contacts` after the contacts shown, before the load-more row.
    void appendContacts(const QList<ContactViewItem>& contacts);
    // Puts `row` in the load-more row's place, or takes the row away for none;
    // the row is told its section.
    void setLoadMore(CTAPtr row);
    void appendSubsection(SectionPtr section) { children.append(std::move(section)); }
    // Sets the open state and its copy.
    void setOpen(bool open);

private:
    qsizetype m_contacts = 0;
    CTAPtr m_loadMore;
};

// What changed in place in the section tree, for the view that shows it:
// entries [from, from + count) of `section`'s children came, went or
// changed, or (header) the section's own row changed. A tree made anew comes
// as a new list of sections instead.
struct SectionChange {
    enum class Kind { inserted, removed, changed, header };
    Kind kind = Kind::changed;
    SectionPtr section;
    qsizetype from = 0;
    qsizetype count = 0;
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
