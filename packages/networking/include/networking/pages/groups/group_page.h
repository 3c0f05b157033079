#pragma once

#include <functional>

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/stream.h"
#include "networking/view_items/view_items.h"

class QStackedWidget;
class QVariantAnimation;

namespace shared {
class SmartRefresher;
}

namespace networking {

class GroupController;

// The rows of the groups page: each group's card header and, while the card
// is open, its "add_subgroup" row and one row per sub-group. A card that comes
// with a new list grows in and then fades in; one that a new list lacks fades
// out, shrinks and only then leaves the rows; one that stays but looks other
// than before goes from its old height to its new one while its old look
// fades into the new. Cards are the same card when their groups have the
// same id.
class GroupRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { group, addSubgroup, subgroup };
    struct Row {
        Kind kind = Kind::group;
        int group = 0;      // the group's position
        int subgroup = -1;  // the sub-group's position in it
        bool lastOfCard = false;
    };
    static constexpr int kRowRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // How long a card takes to come or go, and to change.
    static constexpr int kEnterLeaveMs = 1000;
    static constexpr int kChangeMs = 500;

    // A new list of groups: every row again (a new list comes closed). With
    // `transitionMs` above 0 the cards it adds or drops come and go over that
    // time, and with `changeMs` above 0 the cards that stay but changed change
    // over that time; the first list, or one without time, shows as it is at
    // once.
    void setGroups(const QList<GroupViewItem>& groups, int transitionMs = 0, int changeMs = 0);
    // Opens or closes one card in place: only its rows come or go.
    void setExpanded(int group, bool expanded);
    const QList<GroupViewItem>& groups() const { return m_groups; }
    const Row& rowAt(int row) const { return m_rows.at(row); }
    const GroupViewItem& groupOf(const Row& row) const { return m_groups.at(row.group); }
    const GroupViewItem& subgroupOf(const Row& row) const { return m_groups.at(row.group).subgroups.at(row.subgroup); }
    int headerRow(int group) const;
    // How far the card of `group` has come: 1 while it stays, rising from 0
    // while it comes, falling to 0 while it goes.
    qreal presence(int group) const;
    // Whether the card is on its way out: it is shown but takes no clicks.
    bool isLeaving(int group) const;
    // How far the card of `group` has changed: 1 while it is as it looks,
    // rising from 0 while it changes from `before(group)`.
    qreal change(int group) const;
    // The card as it was before the change under way; none when none is.
    const GroupViewItem* before(int group) const;
    // The rows a card shows, open or closed, as if it were at `group`.
    static QList<Row> rowsFor(const GroupViewItem& item, int group);

signals:
    // A card's presence moved: the rows' heights are to be laid out again.
    void motionChanged();

private:
    QList<Row> rowsOf(int group) const { return rowsFor(m_groups.at(group), group); }
    void rebuild();
    // Runs the change of the card `id` from its look `before` over `ms`.
    void startChange(qint64 id, const GroupViewItem& before, int ms);
    void endChange(qint64 id);
    void stopChanges();
    // Runs the presence of the card `id` to `to` over `ms`, from where it is.
    void move(qint64 id, qreal to, int ms);
    void removeLeft(qint64 id);

    QList<GroupViewItem> m_groups;
    QList<Row> m_rows;
    QHash<qint64, QVariantAnimation*> m_motion;  // the cards that come or go, by id
    QSet<qint64> m_leaving;
    struct Changing {
        GroupViewItem before;
        QVariantAnimation* motion = nullptr;
    };
    QHash<qint64, Changing> m_changes;  // the cards that change, by id
};

// Paints the rows; each row's elided texts are kept for the width they were
// made for.
class GroupRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static int heightOf(GroupRowsModel::Kind kind, bool lastOfCard);
    // The height of all the rows of a card as it is drawn.
    static int cardHeight(const GroupViewItem& item);
    // How far a changing card's old look has faded into its new one for how
    // far it has changed, eased in and out.
    static qreal changeOf(qreal change);
    // A coming or going card's height and opacity for its presence: it grows
    // over the first 70 % of its way and fades over the rest, both eased in
    // and out; going, the other way round.
    static qreal sizeOf(qreal presence);
    static qreal opacityOf(qreal presence);
    // Where a row's controls lie, for the row's rectangle.
    static QRect cardOf(const QRect& row, bool lastOfCard);
    static QRect menuOf(const QRect& row);
    static QRect chevronOf(const QRect& row);
    static QRect addButtonOf(const QRect& row);
    static QRect editOf(const QRect& row);
    static QRect removeOf(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // One row of `group` drawn in full into `slot`.
    static void paintRow(QPainter* painter, const QRect& slot, const GroupRowsModel::Row& row,
                         const GroupViewItem& group);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The groups' list: one view over the rows; a click lands on the control
// drawn under it.
class GroupListView : public QListView {
    Q_OBJECT
public:
    explicit GroupListView(QWidget* parent = nullptr);

    GroupRowsModel* rows() const { return m_model; }
    std::function<void(const GroupViewItem&)> onMenu;
    std::function<void(int group)> onToggle;
    std::function<void(const GroupViewItem&)> onAddSubgroup;
    std::function<void(const GroupViewItem&)> onEditSubgroup;
    std::function<void(const GroupViewItem&)> onRemoveSubgroup;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GroupRowsModel* m_model;
};

// The groups of the settings: the toolbar with "groups" and its add button,
// then the cards of the groups controller's items, the loading indicator, or
// "no_groups". Pulling the cards down (a drag or the wheel at the top), or F5,
// fetches the groups from the service again.
class GroupPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupPage(std::function<void()> onClose = {}, QWidget* parent = nullptr);

    // As tall as its list needs and never less than its minimum: the sheet
    // takes its height from here.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The toolbar's add button: a new group.
    void onAdd();
    // A group's menu: "edit_group" and "remove".
    void selectAction(const GroupViewItem& group);
    // The groups again from the service; a pull under way ends once they are in.
    void refresh();

    // The back arrow, "groups" and the add button, for the sheet's header.
    QWidget* toolbar() const { return m_toolbar; }
    GroupListView* list() const { return m_list; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    QStackedWidget* content() const { return m_content; }
    QWidget* emptyState() const { return m_empty; }
    QWidget* loading() const { return m_loading; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showContent();
    void toggle(int group);

    std::function<void()> m_onClose;
    GroupController& m_controller;
    QWidget* m_toolbar = nullptr;
    QStackedWidget* m_content = nullptr;
    GroupListView* m_list = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_loading = nullptr;
    common::Subscription m_itemsSubscription;
    common::Subscription m_loadedSubscription;
    common::Subscription m_refreshSubscription;
};

}  // namespace networking
