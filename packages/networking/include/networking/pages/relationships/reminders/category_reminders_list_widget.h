#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/stream.h"
#include "networking/pages/relationships/reminders/keyed_list_model.h"
#include "networking/util/enums.h"
#include "networking/view_items/view_items.h"

class QLabel;
class QStackedLayout;

namespace networking {

using ContactRowsModel = KeyedListModel<ContactViewItem>;

// Paints a contact of a reminder category: the initials in a tinted circle,
// the name, the company or phone below in grey, and the "more" mark. Each
// row's texts are kept for the width they were elided to and the row's
// revision.
class ReminderContactDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect moreMarkOf(const QRect& row);
    static QString initialsOf(const ContactViewItem& contact);
    static QString secondLineOf(const ContactViewItem& contact);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    qsizetype cachedRows() const { return m_cache.size(); }

private:
    struct Layout {
        QString initials;
        QString name;
        QString second;
    };
    const Layout& layoutOf(const QModelIndex& index, int width) const;
    mutable RowLayoutCache<Layout> m_cache;
};

// One reminder category's contacts (or, while searching, the contact
// search's results; the CRM's imported contacts, while there are any, in
// place of either) as one list with painted rows, followed in place. With a
// limit the list is cut to that many rows and takes only their height. With
// no rows: nothing while the categories load, else "empty_contacts" for the
// recent category and "empty_reminders" for the others. A row's tap runs
// `onRowTap` when given, else opens the contact's action menu; after a
// change made there the categories load again.
class CategoryRemindersListWidget : public QWidget {
    Q_OBJECT
public:
    CategoryRemindersListWidget(ReminderCategoryType category, bool searching,
                                std::function<void(const ContactViewItem&)> onRowTap = {},
                                std::optional<int> limit = std::nullopt, QWidget* parent = nullptr);

    ReminderCategoryType category() const { return m_category; }
    void setSearching(bool searching);
    bool searching() const { return m_searching; }

    QListView* listView() const { return m_list; }
    ContactRowsModel* model() const { return m_model; }
    QLabel* emptyView() const { return m_empty; }
    bool showsEmpty() const;
    // The action menu's entries for a category's contact.
    static QList<MenuItemType> menuOf(const ContactViewItem& contact);
    // With a limit: the height the rows (or the empty line) take.
    int contentHeight() const;

signals:
    // The rows were set again (their number may have changed).
    void rowsChanged();

private:
    void follow();
    void update();

    ReminderCategoryType m_category;
    bool m_searching;
    std::function<void(const ContactViewItem&)> m_onRowTap;
    std::optional<int> m_limit;
    ContactRowsModel* m_model;
    ReminderContactDelegate* m_delegate;
    QListView* m_list;
    QLabel* m_empty;
    QStackedLayout* m_stack;
    common::Subscription m_listSubscription;
    common::Subscription m_searchSubscription;
    common::Subscription m_pendingSubscription;
    common::Subscription m_crmSubscription;
    common::Subscription m_networkSubscription;
};

}  // namespace networking
