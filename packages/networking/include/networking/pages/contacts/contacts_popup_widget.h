#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include "networking/pages/contacts/section_tree_model.h"
#include "networking/view/lists/az_index_bar.h"
#include "networking/view/lists/contacts_list_containers.h"
#include "networking/view_items/view_items.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace shared {
class ButtonWidget;
class SmartRefresher;
}  // namespace shared

namespace networking {

// The A-Z entries of a contact list: only contacts with a phone and a first or
// last name, tagged by the first letter of the first name ("#" for any other
// first character, no tag without a first name), in tag order with "#" after
// Z, the first entry of each tag marked as its group's start.
QList<ContactSuspensionBean> azEntries(const QList<ContactViewItem>& contacts);

// The contact picker's rows: a header entry drawn as nothing, then one row
// per entry. In plain mode (the CRM list) the rows carry no letter headers.
class AzListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(const QList<ContactSuspensionBean>& entries, bool plain);
    const ContactSuspensionBean* entryAt(int row) const;
    const SectionNode* nodeAt(int row) const;
    // The row of the first entry of `tag`; -1 when none has it.
    int rowOfTag(const QString& tag) const;
    QStringList tags() const;
    bool plain() const { return m_plain; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ContactSuspensionBean> m_entries;
    std::vector<std::unique_ptr<SectionNode>> m_nodes;  // the painted contact rows, with their width caches
    bool m_plain = false;
};

// Paints a letter header above the first entry of each tag (a divider above
// every header but the first) and the contact row below it.
class AzRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = kAzHeaderHeight;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the contact row lies in a list row.
    static QRect contactRectOf(const AzListModel& model, int row, const QRect& rect);
};

// The picker's search field: the text after 400 ms without a keystroke, a
// clear icon, and, when asked for and while the field has no focus, the
// add-person button with "add contact" and "manage contacts".
class SearchWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 400;
    SearchWidget(bool showAddButton, std::function<void()> onClear, std::function<void(const QString&)> onChange,
                 QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QWidget* clearButton() const { return m_clear; }
    QWidget* addButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAddButton();

    bool m_showAdd;
    QLineEdit* m_field;
    QWidget* m_clear;
    shared::ButtonWidget* m_add = nullptr;
    QTimer* m_debounce;
};

// The contact picker: the search field above the contacts from A to Z (the
// search results while searching), or, in CRM mode, the CRM import in
// reverse order. Picking a person opens what comes next 300 ms later.
class ContactsPopUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenDelayMs = 300;
    explicit ContactsPopUpWidget(bool fromCrm, QWidget* parent = nullptr);
    ~ContactsPopUpWidget() override;

    SearchWidget* search() const { return m_search; }
    QListView* list() const { return m_list; }
    AzListModel* model() const { return m_model; }
    AzIndexBar* indexBar() const { return m_bar; }
    QLabel* emptyState() const { return m_empty; }
    // In CRM mode, the pull-to-refresh and load-more around the list.
    shared::SmartRefresher* refresher() const { return m_refresher; }
    bool isSearch() const { return m_isSearch; }

private:
    void rebuild();
    // A picked person: their relationship pop-up when they are in the
    // network, else the contact form pre-filled with them; in CRM mode the
    // picker closes first, except for a CRM person with leads.
    void onTap(int row);

    bool m_fromCrm;
    bool m_isSearch = false;
    // In CRM mode, each row's own action type (the rows show them all as CRM rows).
    QList<std::optional<ContactActionType>> m_ownActions;
    SearchWidget* m_search;
    QListView* m_list;
    AzListModel* m_model;
    AzIndexBar* m_bar;
    QLabel* m_empty;
    shared::SmartRefresher* m_refresher = nullptr;
};

}  // namespace networking
