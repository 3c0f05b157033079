#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QWidget>

namespace shared {

struct DesktopPopupMenuItem {
    std::function<QWidget*()> icon;  // builds the icon shown in a 20 x 20 box
    QString label;                   // already translated
    std::function<void()> onTap;     // not run for an item with a submenu
    QList<DesktopPopupMenuItem> children;
};

// The drop-down menu of the desktop layouts. It shows the anchor that
// `builder` makes; `toggle` opens a card of rows hung 8 below the anchor with
// the right edges flush (kept inside the window). A row with children opens
// its submenu beside it as the pointer enters it (to the left when it would
// not fit on the right). Escape, a press outside the menu and a pick close it;
// a pick runs the item's action after the menu has closed. Up and Down move
// between rows, Enter or Space picks.
class DesktopPopupMenu : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* parent, bool isOpen, std::function<void()> toggle)>;

    DesktopPopupMenu(QList<DesktopPopupMenuItem> items, Builder builder, int width = 240, QWidget* parent = nullptr);
    ~DesktopPopupMenu() override;

    bool isOpen() const { return m_card != nullptr; }
    void toggle();
    void open();
    void close();

    QWidget* anchor() const { return m_anchor; }
    QWidget* card() const { return m_card; }
    QWidget* submenuCard() const { return m_submenu; }
    // The rows of the card, in order.
    QList<QWidget*> rows() const;
    const DesktopPopupMenuItem* openSubmenuItem() const { return m_openItem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PopupMenuRow;
    void rebuildAnchor();
    void place();
    void hover(const DesktopPopupMenuItem* item);
    void tapSubmenuRow(const DesktopPopupMenuItem* item);
    void pick(const DesktopPopupMenuItem* item);
    void showSubmenu();
    QWidget* makeCard(const QList<DesktopPopupMenuItem>& items, bool withHover);
    bool insideMenu(const QPoint& globalPos) const;

    QList<DesktopPopupMenuItem> m_items;
    Builder m_builder;
    int m_width;
    QWidget* m_anchor = nullptr;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_submenu;
    const DesktopPopupMenuItem* m_openItem = nullptr;
};

}  // namespace shared
