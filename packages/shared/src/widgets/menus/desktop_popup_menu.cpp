/*
 * Puts a drop-down card, with one level of submenu, under an anchor widget supplied by a builder.
 * Opening and closing build and drop the cards and then rebuild the anchor, so that it can show
 * the new state. The cards are children of the window, not of the menu, while their rows point
 * into the menu's item list. While the menu is open, an application-wide event filter watches for
 * outside presses, navigation keys and moves of the anchor or window. Hover, tap and placement all
 * lead to showSubmenu(), which rebuilds the submenu from m_openItem.
 */
#include "shared/widgets/menus/desktop_popup_menu.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "shared/theme/text_styles.h"

namespace shared {

namespace {
constexpr int kRowHeight = 40;
constexpr int kPadding = 6;
constexpr int kAnchorGap = 8;
// Measured from the row, not the card: less the card's padding of 6, it leaves 4 between the two
// cards.
constexpr int kSubmenuGap = 10;
constexpr QRgb kBorder = 0xFFE4E7EB;
constexpr QRgb kHighlight = 0xFFF5F6F8;
constexpr QRgb kItemLabel = 0xFF1F2328;
constexpr QRgb kChevron = 0xFF5B6470;

class PopupCard : public QWidget {
public:
    explicit PopupCard(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("popupMenuCard"));
        setFocusPolicy(Qt::StrongFocus);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgba(0x29111827));
        shadow->setOffset(0, 16);
        shadow->setBlurRadius(36);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(kBorder), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }  // empty space does nothing
};
}  // namespace

// One row: icon, label and, for a submenu, a chevron.
class PopupMenuRow : public QWidget {
public:
    // The item is not copied: it must stay in the menu's list for as long as the row uses it.
    // withHover is true for rows of the main card and false for those of a submenu.
    PopupMenuRow(DesktopPopupMenu* menu, const DesktopPopupMenuItem* item, bool withHover, QWidget* parent)
        : QWidget(parent), m_menu(menu), m_item(item), m_withHover(withHover) {
        setObjectName(QStringLiteral("popupMenuRow"));
        setFixedHeight(kRowHeight);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(10);
        auto* box = new QWidget(this);
        box->setFixedSize(20, 20);
        // The factory runs anew for each card, and the icon is deleted along with its row. The box
        // stays when there is no icon.
        if (item->icon) {
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            QWidget* icon = item->icon();
            icon->setParent(box);
            l->addWidget(icon, 0, Qt::AlignCenter);
        }
        row->addWidget(box);
        row->addStretch(1);
        m_font = TextStyles::medium.style(QColor(kItemLabel), 14).font();
    }
    const DesktopPopupMenuItem* item() const { return m_item; }
    // False for rows inside a submenu, even if their item has children, so nesting ends at one
    // level. m_menu is tested first because m_item may dangle once the menu is gone.
    bool hasSubmenu() const { return m_menu && m_withHover && !m_item->children.isEmpty(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // A closed card waits for its deletion and can outlive the menu,
        // whose items the rows point into.
        if (!m_menu) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Keeps the parent row lit after the pointer has moved on into its submenu.
        const bool highlighted = hasSubmenu() && m_menu->openSubmenuItem() == m_item;
        if (highlighted || underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kHighlight));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        // Right end of the label. On a row 240 wide it is 230; with a chevron, centred at 221, it
        // drops to 202, so the label gets 202 - 40 = 162. The 40 is the 10 margin, the 20 icon box
        // and 10 spacing.
        qreal right = width() - 10;
        if (hasSubmenu()) {
            const QPointF c(right - 9, height() / 2.0);
            QPainterPath chevron;
            chevron.moveTo(c + QPointF(-2.5, -5));
            chevron.lineTo(c + QPointF(2.5, 0));
            chevron.lineTo(c + QPointF(-2.5, 5));
            p.setPen(QPen(QColor::fromRgba(kChevron), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(chevron);
            right -= 18 + 10;
        }
        p.setFont(m_font);
        p.setPen(QColor::fromRgba(kItemLabel));
        const QRectF text(40, 0, right - 40, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(m_font).elidedText(m_item->label, Qt::ElideRight, int(text.width())));
    }
    void enterEvent(QEnterEvent* e) override {
        QWidget::enterEvent(e);
        // Entering a row without children closes an open submenu. Submenu rows do not report, or
        // moving into the submenu would close it.
        if (m_withHover && m_menu) m_menu->hover(m_item);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Dragging off the row before letting go cancels the click.
        if (rect().contains(e->position().toPoint())) activate();
    }
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space: activate(); return;
            case Qt::Key_Right:
                // activate() toggles, so without this test Right would close a submenu that
                // hovering had already opened. Once it is open, its first row takes the focus.
                if (hasSubmenu() && m_menu->openSubmenuItem() != m_item) activate();
                if (hasSubmenu() && m_menu->submenuCard()) {
                    if (auto* first = m_menu->submenuCard()->findChild<QWidget*>(QStringLiteral("popupMenuRow")))
                        first->setFocus(Qt::TabFocusReason);
                }
                return;
            default: QWidget::keyPressEvent(e);
        }
    }

private:
    void activate() {
        // The row's card is only scheduled for deletion on close, so an event may still arrive
        // after the menu has been destroyed.
        if (!m_menu) return;
        if (hasSubmenu())
            m_menu->tapSubmenuRow(m_item);
        else
            m_menu->pick(m_item);
    }

    QPointer<DesktopPopupMenu> m_menu;
    const DesktopPopupMenuItem* m_item;
    bool m_withHover;
    QFont m_font;
};

DesktopPopupMenu::DesktopPopupMenu(QList<DesktopPopupMenuItem> items, Builder builder, int width, QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_builder(std::move(builder)), m_width(width) {
    setObjectName(QStringLiteral("desktopPopupMenu"));
    // The layout has to exist before rebuildAnchor(), which adds the anchor to it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuildAnchor();
}

// The window owns the cards, so they would outlive the menu if not deleted here. The guarded
// pointers are null if the window has deleted them first.
DesktopPopupMenu::~DesktopPopupMenu() {
    qApp->removeEventFilter(this);
    delete m_submenu.data();
    delete m_card.data();
}

// open() and close() call this last, after m_card has changed, so the builder is told the new
// state. Without a builder an empty widget stands in as the anchor.
void DesktopPopupMenu::rebuildAnchor() {
    QWidget* old = m_anchor;
    m_anchor = m_builder ? m_builder(this, isOpen(), [this] { toggle(); }) : new QWidget(this);
    m_anchor->setParent(this);
    layout()->addWidget(m_anchor);
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Replaced in one step, not on the next turn of the event loop: a press
    // that comes first finds the new anchor shown in its place (and inside
    // the menu), not the old one, which would close the menu and reopen it.
    m_anchor->show();
    layout()->activate();
}

// Rows of the main card only, in the order they were added. Callers cast them to PopupMenuRow on
// the strength of the object name.
QList<QWidget*> DesktopPopupMenu::rows() const {
    QList<QWidget*> out;
    if (m_card)
        for (auto* row : m_card->findChildren<QWidget*>(QStringLiteral("popupMenuRow"))) out << row;
    return out;
}

// Whether to open or close is decided when the timer fires, so two calls in a row open and then
// close. The call is dropped if the menu is destroyed first.
void DesktopPopupMenu::toggle() {
    // The anchor's own press arrives here; defer so the anchor is not
    // replaced while it is still handling the event.
    QTimer::singleShot(0, this, [this] { isOpen() ? close() : open(); });
}

// The rows keep pointers to the list's elements, so pass a list that outlives the card, such as
// m_items or an item's children, never a temporary.
QWidget* DesktopPopupMenu::makeCard(const QList<DesktopPopupMenuItem>& items, bool withHover) {
    auto* card = new PopupCard(window());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    for (const auto& item : items) column->addWidget(new PopupMenuRow(this, &item, withHover, card));
    // With the width fixed first, adjustSize() settles the height: 3 rows give 3 * 40 + 2 * 6 =
    // 132.
    card->setFixedWidth(m_width);
    card->adjustSize();
    card->installEventFilter(this);
    return card;
}

void DesktopPopupMenu::open() {
    if (isOpen()) return;
    m_card = makeCard(m_items, true);
    place();
    m_card->show();
    m_card->raise();
    // Installed on the application because a press that should close the menu can land on any
    // widget.
    qApp->installEventFilter(this);
    rebuildAnchor();
    // Focus from the next turn of the event loop, so Escape reaches the menu.
    QTimer::singleShot(0, m_card, [card = m_card] {
        if (card) card->setFocus(Qt::PopupFocusReason);
    });
}

void DesktopPopupMenu::close() {
    if (!isOpen()) return;
    // Otherwise the next open() would bring the old submenu back, since place() ends in
    // showSubmenu().
    m_openItem = nullptr;
    qApp->removeEventFilter(this);
    // Hidden at once: a card waiting for deletion is never painted again.
    if (m_submenu) {
        m_submenu->hide();
        m_submenu->deleteLater();
    }
    m_card->hide();
    // Deferred because pick() can get here from a row's own event handler, which still has to
    // return.
    m_card->deleteLater();
    m_submenu = nullptr;
    m_card = nullptr;
    rebuildAnchor();
}

// Lines up the card's right edge with the anchor's, 8 below it. An anchor ending at (500, 60) puts
// a card 240 wide at (260, 68). Near the window's edge the card is pushed back inside, even if it
// then covers the anchor.
void DesktopPopupMenu::place() {
    if (!m_card) return;
    QWidget* view = window();
    const QPoint corner = m_anchor->mapTo(view, QPoint(m_anchor->width(), m_anchor->height()));
    int x = corner.x() - m_card->width();
    int y = corner.y() + kAnchorGap;
    x = std::clamp(x, 0, std::max(0, view->width() - m_card->width()));
    y = std::clamp(y, 0, std::max(0, view->height() - m_card->height()));
    m_card->move(x, y);
    // The submenu's position depends on the card's, so it is rebuilt after each move.
    showSubmenu();
}

void DesktopPopupMenu::hover(const DesktopPopupMenuItem* item) {
    const DesktopPopupMenuItem* target = item && !item->children.isEmpty() ? item : nullptr;
    // Entering the same row again leaves its submenu as it is instead of building it anew.
    if (target == m_openItem) return;
    m_openItem = target;
    showSubmenu();
}

// A toggle: clicking a row whose submenu was opened by hovering closes it.
void DesktopPopupMenu::tapSubmenuRow(const DesktopPopupMenuItem* item) {
    m_openItem = m_openItem == item ? nullptr : item;
    showSubmenu();
}

void DesktopPopupMenu::showSubmenu() {
    if (m_submenu) {
        m_submenu->removeEventFilter(this);
        m_submenu->hide();
        m_submenu->deleteLater();
        m_submenu = nullptr;
    }
    // Repaints the rows, whose highlight depends on m_openItem, also when no submenu follows.
    if (m_card) m_card->update();
    if (!m_card || !m_openItem) return;
    QWidget* row = nullptr;
    for (auto* r : rows())
        if (static_cast<PopupMenuRow*>(r)->item() == m_openItem) row = r;
    if (!row) return;
    m_submenu = makeCard(m_openItem->children, false);
    m_submenu->setObjectName(QStringLiteral("popupSubmenuCard"));
    QWidget* view = window();
    const QPoint topRight = row->mapTo(view, QPoint(row->width(), 0));
    const QPoint topLeft = row->mapTo(view, QPoint(0, 0));
    // The 6 + 4 equals kSubmenuGap, so the test matches the x used next. For a row from 266 to 494
    // and a width of 240, the right side needs 744: a window 800 wide gives x = 504, one 700 wide
    // goes left to 266 - 10 - 240 = 16.
    const bool fitsRight = topRight.x() + kPadding + 4 + m_width <= view->width();
    int x = fitsRight ? topRight.x() + kSubmenuGap : topLeft.x() - kSubmenuGap - m_submenu->width();
    // Moves up by the padding, so the first submenu row is level with its parent row.
    int y = topRight.y() - kPadding;
    // A window too narrow for either side still shows the whole submenu.
    x = std::clamp(x, 0, std::max(0, view->width() - m_submenu->width()));
    y = std::clamp(y, 0, std::max(0, view->height() - m_submenu->height()));
    m_submenu->move(x, y);
    m_submenu->show();
    m_submenu->raise();
}

void DesktopPopupMenu::pick(const DesktopPopupMenuItem* item) {
    // Copied because the action may destroy the menu and its items while it runs. For the same
    // reason nothing touches the menu after the call.
    std::function<void()> action = item->onTap;
    close();
    if (action) action();
}

bool DesktopPopupMenu::insideMenu(const QPoint& globalPos) const {
    // The anchor counts as inside: its press goes to toggle(), and closing here first would make
    // that toggle open the menu again.
    for (QWidget* w : {static_cast<QWidget*>(m_anchor), m_card.data(), m_submenu.data()})
        if (w && w->isVisible() && w->rect().contains(w->mapFromGlobal(globalPos))) return true;
    return false;
}

bool DesktopPopupMenu::eventFilter(QObject* watched, QEvent* event) {
    // The code below uses m_card unchecked. A dropped card still has this filter installed until
    // it is deleted, so calls can come after closing.
    if (!isOpen()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The event is not consumed, so the press that closes the menu also reaches the widget
            // it landed on.
            if (!insideMenu(e->globalPosition().toPoint())) close();
            break;
        }
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            // Keys are taken only when they go to a card or something inside one; typing elsewhere
            // in the application passes untouched.
            if (watched != m_card && watched != m_submenu &&
                !(qobject_cast<QWidget*>(watched) &&
                  (m_card->isAncestorOf(static_cast<QWidget*>(watched)) ||
                   (m_submenu && m_submenu->isAncestorOf(static_cast<QWidget*>(watched))))))
                break;
            if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
                close();
                return true;
            }
            if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
                QWidget* focused = QApplication::focusWidget();
                // Up and Down stay within the card that holds the focus and wrap at its ends. If
                // the card itself has the focus, either key goes to the first row.
                QWidget* owner = m_submenu && m_submenu->isAncestorOf(focused) ? m_submenu.data() : m_card.data();
                const QList<QWidget*> list = owner->findChildren<QWidget*>(QStringLiteral("popupMenuRow"));
                if (list.isEmpty()) return true;
                int at = int(list.indexOf(focused));
                at = at < 0 ? 0 : (at + (e->key() == Qt::Key_Down ? 1 : -1) + int(list.size())) % int(list.size());
                list[at]->setFocus(Qt::TabFocusReason);
                return true;
            }
            // Returns to the parent row and leaves the submenu open.
            if (e->key() == Qt::Key_Left && m_submenu && m_submenu->isAncestorOf(QApplication::focusWidget())) {
                for (auto* r : rows())
                    if (static_cast<PopupMenuRow*>(r)->item() == m_openItem) r->setFocus(Qt::TabFocusReason);
                return true;
            }
            break;
        }
        case QEvent::Resize:
        case QEvent::Move:
            if (watched == window() || watched == m_anchor) place();
            break;
        default: break;
    }
    return false;
}

}  // namespace shared
