#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QRect>
#include <QSize>

#include "networking/util/enums.h"
#include "networking/view_items/view_items.h"

class QAbstractItemView;
class QPainter;

namespace networking {

// The trailing element of a contact row, as the row's delegate paints it:
// the bordered "add_note" chip, the square "more" mark, or nothing.
class ContactActionElement {
public:
    enum class Kind { nothing, more, addNote };

    ContactActionElement() = default;
    ContactActionElement(Kind kind, int leadingInset) : m_kind(kind), m_leadingInset(leadingInset) {}

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::nothing; }
    // The free space before the element: 16 on CRM and add-note rows, else 0.
    int leadingInset() const { return m_leadingInset; }
    // Empty for nothing; the chip's width follows its translated text.
    QSize size() const;
    // Where the element lies at the right end of `box`, centred in its height;
    // an empty rectangle at the box's right edge for nothing.
    QRect placeIn(const QRect& box) const;
    // How far from `box`'s left edge what comes before the element may reach.
    int contentRight(const QRect& box) const;
    void paint(QPainter& painter, const QRect& where) const;

private:
    Kind m_kind = Kind::nothing;
    int m_leadingInset = 0;
};

struct ContactActionWidgetFactory {
    // addContact: the "add_note" chip; details: the "more" mark; none, crm
    // and no type: nothing.
    static ContactActionElement actionOnContact(std::optional<ContactActionType> type);

    // The entries of a details row's menu, in order: call, edit, share,
    // e-mail; mark as contacted and set reminder for a contact with a contact
    // id; message, WhatsApp; dismiss for an active reminder with an id.
    static QList<MenuItemType> detailsMenu(const ContactViewItem& contact);
    // A tap on the element of a row of `type`: a details row opens its menu
    // with the contact's phone; any other row opens a new interaction with
    // the contact unless its id is 0.
    static void onTap(std::optional<ContactActionType> type, const ContactViewItem& contact);
};

// Takes a left click on a row's trailing element away from a list view
// before the view sees it (neither its press nor its click reach the view)
// and runs `onAction` for the row instead.
class ContactActionClicks : public QObject {
    Q_OBJECT
public:
    // Where the element of `index` lies when its row is painted in `row`; empty without one.
    using ElementOf = std::function<QRect(const QModelIndex& index, const QRect& row)>;
    ContactActionClicks(QAbstractItemView* view, ElementOf elementOf, std::function<void(const QModelIndex&)> onAction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex elementAt(const QPoint& at) const;

    QAbstractItemView* m_view;
    ElementOf m_elementOf;
    std::function<void(const QModelIndex&)> m_onAction;
    QPersistentModelIndex m_pressed;
    bool m_swallowRelease = false;
};

}  // namespace networking
