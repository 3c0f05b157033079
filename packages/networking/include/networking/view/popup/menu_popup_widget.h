#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QByteArray>
#include <QList>
#include <QWidget>

#include "networking/util/enums.h"
#include "networking/util/enums_icons.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"

namespace networking {

// The label key of a contact menu entry.
QString titleKey(MenuItemType type);

// One pill of the relationship menus: an optional icon, the title and, below
// it, an optional description; a fill or a thin border. Painted, so a long
// menu is a handful of widgets.
class MenuPillRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        std::optional<IconSpec> icon;
        QString title;                       // shown as given
        std::optional<QString> description;  // shown as given
        QColor titleColor;
        QColor border;  // transparent: none
        QColor fill;    // transparent: none
    };
    explicit MenuPillRow(Look look, QWidget* parent = nullptr);
    void setLook(Look look);
    const Look& look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

// The contact action menu: one row per entry, in the order given; each row
// closes the menu and runs its action.
class MenuPopupWidget : public QWidget {
    Q_OBJECT
public:
    MenuPopupWidget(QList<MenuItemType> items, std::optional<ContactViewItem> contact,
                    std::optional<QString> phoneNumber, std::function<void()> onSave, QWidget* parent = nullptr);
    // The row of `type` (the first one), or null.
    MenuPillRow* rowOf(MenuItemType type) const;
    const QList<MenuItemType>& items() const { return m_items; }

private:
    QList<MenuItemType> m_items;
    QList<MenuPillRow*> m_rows;
};

// A titled list of choices: a tap flips the entry, keeps selected only the
// entries with its id, closes the sheet and reports the entry.
class SimpleMenuPopupWidget : public QWidget {
    Q_OBJECT
public:
    SimpleMenuPopupWidget(QList<SimpleMenuItemViewItem> items,
                          std::function<void(const SimpleMenuItemViewItem&)> onChoose, QWidget* parent = nullptr);
    const QList<SimpleMenuItemViewItem>& items() const { return m_items; }
    const QList<MenuPillRow*>& rows() const { return m_rows; }
    const std::optional<SimpleMenuItemViewItem>& chosen() const { return m_chosen; }

    // How an entry's row looks.
    static MenuPillRow::Look lookOf(const SimpleMenuItemViewItem& item);

private:
    void choose(int row);

    QList<SimpleMenuItemViewItem> m_items;
    QList<MenuPillRow*> m_rows;
    std::function<void(const SimpleMenuItemViewItem&)> m_onChoose;
    std::optional<SimpleMenuItemViewItem> m_chosen;
};

// The contact's QR picture with "share_qr_code", which runs the share
// action, and "close".
class ShareContactPopUpWidget : public QWidget {
    Q_OBJECT
public:
    ShareContactPopUpWidget(QByteArray image, std::function<void()> onShare, QWidget* parent = nullptr);
};

}  // namespace networking
