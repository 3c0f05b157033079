#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QTreeView>
#include <QWidget>

#include "common/stream.h"
#include "networking/pages/contacts/section_tree_model.h"
#include "networking/view/row_presence.h"

class QListView;
class QStackedWidget;
class QTimer;

namespace shared {
class CoachMarkOverlay;
class LoadingIndicatorWidget;
class SmartRefresher;
class SupportRowWidget;
struct CoachTarget;
}  // namespace shared

namespace networking {

class SectionHeaderWidget;

// The section tree's view: one painted row per entry, open blocks as the
// sections' controllers say. A tap (or Enter or Space on the current row)
// activates a row; a long press on a group's header asks for its menu.
//
// It has no window: every contact a group paged in stays a row until the
// sections are loaded again. A group pages from an offset, the number of its
// contacts shown, so rows let go in the middle of a group would shift every
// later page; a row is a small node over its section's entry, and a group
// grows by five rows per tap of its load-more row.
class SectionTreeView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    // A section's rows grow and fade in as it opens and fade and shrink as it
    // closes, and so do the rows a page adds to an open section; standing
    // still when animations are disabled.
    static constexpr int kOpenCloseMs = 250;

    explicit SectionTreeView(QWidget* parent = nullptr);

    SectionTreeModel* sectionModel() const { return m_model; }
    // Rebuilds the rows from `sections`, keeping the scroll position.
    void setSections(const QList<SectionPtr>& sections);
    // Follows one change made in place (a page of a group, a row's state):
    // only the rows it names change, and what is open, current and scrolled
    // to stays; rows that come into an open section come in as a page does.
    void take(const SectionChange& change);
    // The visual rectangle of the header of `section` (empty when not shown).
    QRect rectOf(const SectionPtr& section) const;
    // How present the row of `node` is: below 1 while it comes or goes.
    qreal presenceOf(const SectionNode& node) const;
    // No row is coming or going: every row has its full height.
    bool isResting() const { return m_presence->isEmpty(); }
    // Lays out again the rows whose heights move with a way under way, and
    // those of a way that ended since the last time: one frame's layout.
    void layOutMovingRows();

    std::function<void(const QModelIndex& index, const QPoint& at)> onActivate;
    std::function<void(const QModelIndex& index)> onLongPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followControllers();
    // Opens the section of `index` as its controller says, and follows it.
    void follow(const QModelIndex& index);
    // Opens or closes the rows of `section`, animated while the tree is shown.
    void showOpen(const SectionPtr& section, bool open);
    // The keys of the rows shown under open sections, by the sections' identity.
    QSet<QString> shownRowKeys() const;
    // The row the press began on, found again after a rebuild.
    QModelIndex pressedIndex() const;

    SectionTreeModel* m_model = nullptr;
    PresenceAnimations* m_presence = nullptr;
    QSet<QString> m_movingParents;             // the sections some of whose own rows come by themselves
    QSet<QString> m_laidOutMoving;             // the sections whose rows the last frame laid out
    std::vector<common::Subscription> m_open;  // one per shown section's controller
    QTimer* m_longPress = nullptr;
    // The pressed row's section or load-more row: the rows may be rebuilt under the finger.
    SectionPtr m_pressedSection;
    CTAPtr m_pressedLoadMore;
    QPersistentModelIndex m_pressed;
    QPoint m_pressAt;
    bool m_longPressed = false;
};

// The found contacts as painted contact rows.
class FilteredContactsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setContacts(const QList<ContactViewItem>& contacts);
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::unique_ptr<SectionNode>> m_rows;
};

// The relationship manager's contacts tab: the header (its reset action
// while a search found contacts), the support row, then the found contacts
// or the three sections with their groups and contacts. `onReset` is called
// after the header's reset cleared the search.
class ContactsPage : public QWidget {
    Q_OBJECT
public:
    explicit ContactsPage(std::function<void()> onReset, QWidget* parent = nullptr);

    // The tab was shown: the first time it only remembers that; later it
    // drops the search and reloads the groups.
    void onVisibilityGained();
    // Scrolls the sections to their start (at once while animations are off).
    void animateToTop();
    // The long-pressed group's menu: "edit_group" and "remove"; `parent` is
    // the fixed section whose block holds the group.
    void selectAction(const GroupViewItem& group, const GroupParentViewItem& parent);
    // A row of the found contacts: the contact form for a CRM person or one
    // without an id, else the contact's relationship pop-up.
    static void openFoundContact(const ContactViewItem& contact);

    // The guided tour of the sections, from its first step: all contacts,
    // CRM, my network and, when my network has a group, its first group;
    // each step is added as the one before it is left.
    void createTutorial();
    // Ends a running tour (leaving the main page does).
    void finishTutorial();
    shared::CoachMarkOverlay* tour() const { return m_tour; }
    // The running tour's steps; empty when no tour runs.
    const QList<shared::CoachTarget>& tourSteps() const { return *m_steps; }

    SectionHeaderWidget* header() const { return m_header; }
    shared::SupportRowWidget* supportRow() const { return m_support; }
    SectionTreeView* sectionsView() const { return m_tree; }
    QListView* filteredView() const { return m_filtered; }
    QStackedWidget* listRegion() const { return m_stack; }
    // The sections, inside their pull-to-refresh, are what the list region shows.
    bool showsSections() const;
    shared::SmartRefresher* refresher() const { return m_refresher; }

private:
    void activate(const QModelIndex& index, const QPoint& at);
    void longPress(const QModelIndex& index);
    void showList();
    void initOnboarding();
    // Opens "MY_NETWORKING " and closes its first group for the tour; whether it has one.
    bool validateMyNetworking();
    // The header of the section keyed `key` (the first group's for an empty key) in the overlay's coordinates.
    QRect anchorOf(const QString& key, const QWidget* overlay) const;

    std::function<void()> m_onReset;
    SectionHeaderWidget* m_header = nullptr;
    shared::SupportRowWidget* m_support = nullptr;
    QStackedWidget* m_stack = nullptr;
    shared::LoadingIndicatorWidget* m_loading = nullptr;
    SectionTreeView* m_tree = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QListView* m_filtered = nullptr;
    FilteredContactsModel* m_filteredModel = nullptr;
    bool m_firstVisibility = true;
    std::shared_ptr<QList<shared::CoachTarget>> m_steps;
    shared::CoachMarkOverlay* m_tour = nullptr;
};

}  // namespace networking
