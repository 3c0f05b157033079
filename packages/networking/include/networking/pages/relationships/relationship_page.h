#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include "networking/pages/relationships/relationship_controller.h"
#include "networking/pages/relationships/reminders/keyed_list_model.h"

class QLabel;
class QStackedLayout;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace shared {
class ButtonWidget;
class EditTextRoundedWidget;
class ScrollAwayHeaderWidget;
}  // namespace shared

namespace networking {

class CrmOptionsWidget;
class HorizontalGroupListWidget;
class HorizontalTagListWidget;
class ReminderListWidget;

using InteractionListModel = KeyedListModel<InteractionViewItem>;

// Paints one interaction row: the kind's icon, its title and date, and the
// message on as many lines as it takes. Each row's layout is kept for the
// width it was made for and the row's revision.
class InteractionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    qsizetype cachedRows() const { return m_cache.size(); }

private:
    struct Layout {
        int width = 0;
        quint64 revision = 0;
        int height = 0;
        QString title;
        QStringList message;
    };
    const Layout& layoutOf(const QModelIndex& index, int width) const;

    mutable QHash<quintptr, Layout> m_cache;
};

// A contact's interactions, newest as given, one painted list; the empty
// state "empty_interactions" when there are none. A new list is taken in place.
class InteractionListWidget : public QWidget {
    Q_OBJECT
public:
    explicit InteractionListWidget(QWidget* parent = nullptr);
    void setInteractions(const QList<InteractionViewItem>& interactions);
    QListView* listView() const { return m_list; }
    InteractionListModel* model() const { return m_model; }
    InteractionRowDelegate* delegate() const { return m_delegate; }
    bool showsEmpty() const;

private:
    InteractionListModel* m_model;
    InteractionRowDelegate* m_delegate;
    QListView* m_list;
    QLabel* m_empty;
    QStackedLayout* m_stack;
};

// The contact-details tab: one row per detail (a tap copies its value) and
// the general notes field. The field's text goes to `onChanged` 600 ms after
// it settles; a newer text starts the wait again.
class ContactDetailsTabPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNotesWaitMs = 600;

    explicit ContactDetailsTabPage(std::function<void(const QString& key, const QString& text)> onChanged,
                                   QWidget* parent = nullptr);
    void setItems(const ContactInfoItems& items);
    QList<QWidget*> rows() const { return m_rows; }
    shared::EditTextRoundedWidget* notesField() const { return m_notes; }

private:
    std::function<void(const QString&, const QString&)> m_onChanged;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QWidget*> m_rows;
    shared::EditTextRoundedWidget* m_notes = nullptr;
    QTimer m_wait;
    QString m_key;
    QString m_text;
};

// One contact's relationship page: its card, the three summary tiles, its
// tags and groups (the header scrolls away with the list under it), the tabs
// "contact_details", "crm" (for a CRM contact), "all_interactions" and
// "all_reminders", and the buttons "get_in_touch" and "mark_as_contacted".
// A reload updates every part in place.
class RelationshipPage : public QWidget {
    Q_OBJECT
public:
    RelationshipPage(std::optional<qint64> contactId, std::optional<qint64> crmId = std::nullopt,
                     std::optional<ContactViewItem> model = std::nullopt, QWidget* parent = nullptr);
    ~RelationshipPage() override;

    RelationshipController& controller() { return m_controller; }
    // The sheet's details button: the contact menu.
    void detailsCallBack();
    void selectInteractionType(const InteractionsInfoViewItem& tile);
    IntentViewItem getViewItem() const;
    // The menu entries of the two menus, in order.
    QList<MenuItemType> contactMenuItems() const;
    static QList<MenuItemType> getInTouchItems();

    const QStringList& tabLabels() const { return m_tabs; }
    QTabBar* tabBar() const { return m_tabBar; }
    QList<QWidget*> tiles() const { return m_tiles; }
    HorizontalTagListWidget* tagRow() const { return m_tagRow; }
    HorizontalGroupListWidget* groupRow() const { return m_groupRow; }
    ContactDetailsTabPage* detailsTab() const { return m_details; }
    CrmOptionsWidget* crmTab() const { return m_crm; }
    InteractionListWidget* interactionsTab() const { return m_interactions; }
    ReminderListWidget* remindersTab() const { return m_reminders; }
    shared::ScrollAwayHeaderWidget* scrollAway() const { return m_scrollAway; }
    shared::ButtonWidget* getInTouchButton() const { return m_getInTouch; }
    shared::ButtonWidget* markContactedButton() const { return m_markContacted; }
    QLabel* nameLabel() const { return m_name; }

private:
    void start();
    void onLoaded();
    void buildContent();
    void showState();
    void showCard();
    void showTiles();
    void showTagsAndGroups();

    RelationshipController m_controller;
    std::optional<qint64> m_contactId;
    std::optional<qint64> m_crmId;
    std::optional<ContactViewItem> m_model;
    QStringList m_tabs;
    bool m_tabsCreated = false;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_waiting = nullptr;
    QWidget* m_content = nullptr;
    shared::ScrollAwayHeaderWidget* m_scrollAway = nullptr;
    QWidget* m_avatarBox = nullptr;
    QString m_avatarKey;
    QLabel* m_name = nullptr;
    QLabel* m_company = nullptr;
    QList<QWidget*> m_tiles;
    HorizontalTagListWidget* m_tagRow = nullptr;
    HorizontalGroupListWidget* m_groupRow = nullptr;
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_body = nullptr;
    ContactDetailsTabPage* m_details = nullptr;
    CrmOptionsWidget* m_crm = nullptr;
    InteractionListWidget* m_interactions = nullptr;
    ReminderListWidget* m_reminders = nullptr;
    shared::ButtonWidget* m_getInTouch = nullptr;
    shared::ButtonWidget* m_markContacted = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace networking
