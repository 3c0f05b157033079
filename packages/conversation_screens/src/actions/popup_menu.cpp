/*
 * Shows a menu card near a given rectangle and returns the chosen string, or nothing when it is
 * dismissed. showPopupMenu() pushes a MenuRoute, whose build() creates a MenuHost covering the
 * view, and the host fills a Card with the widgets the entries build. An entry's callback, a press
 * outside the card and Escape all end in MenuHost::close(), which pops the route and so resumes
 * the awaiting caller. Sizing happens in place(), while popupMenuGeometry() decides the position.
 */
#include "conversation_screens/actions/popup_menu.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace conversation {

namespace popup_menu_parts {

constexpr int kEdge = 8;

// The white card of the menu, raised by a shadow as deep as its elevation.
class Card : public QWidget {
public:
    Card(const PopupMenuOptions& options, QWidget* parent) : QWidget(parent), m_radius(options.radius) {
        setObjectName(QStringLiteral("popupMenuCard"));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgba(0x40000000));
        // The numbers follow the elevation: 8 gives an offset of 4 and a blur radius of 16.
        shadow->setOffset(0, options.elevation / 2.0);
        shadow->setBlurRadius(options.elevation * 2.0);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    qreal m_radius;
};

class MenuRoute;

// The transparent barrier over the whole view, holding the card.
class MenuHost : public QWidget {
public:
    MenuHost(QWidget* parent, MenuRoute& route, const QList<PopupMenuEntry>& entries, QRect position,
             PopupMenuOptions options);

    QWidget* card() const { return m_card; }
    // The order of the steps sets the priority: a fixed width replaces the hint, minWidth can
    // raise it, and the view has the last word. In a view 200 wide, a minWidth of 240 ends up as
    // 184, which leaves kEdge free on both sides.
    void place() {
        QSize size = m_card->sizeHint();
        if (m_options.width > 0) size.setWidth(m_options.width);
        size.setWidth(std::max(size.width(), m_options.minWidth));
        size.setWidth(std::min(size.width(), std::max(0, width() - 2 * kEdge)));
        size.setHeight(std::min(size.height(), std::max(0, height() - 2 * kEdge)));
        m_card->setGeometry(popupMenuGeometry(this->size(), size, m_position));
    }
    void close(const std::optional<QString>& value);

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void mousePressEvent(QMouseEvent* e) override {
        // Accepted even on the card's own padding, so a press never reaches the widgets behind the
        // barrier.
        e->accept();
        if (!m_card->geometry().contains(e->position().toPoint())) close(std::nullopt);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            close(std::nullopt);
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // Held by reference, so the route has to outlive this widget.
    MenuRoute& m_route;
    QRect m_position;
    PopupMenuOptions m_options;
    QWidget* m_card;
};

class MenuRoute : public shared::Route {
public:
    MenuRoute(QList<PopupMenuEntry> entries, QRect position, PopupMenuOptions options)
        : Route(shared::RouteSettings{QStringLiteral("popupMenu"), {}}),
          m_entries(std::move(entries)),
          m_position(position),
          m_options(options) {}
    bool isOpaque() const override { return false; }

protected:
    QWidget* build(QWidget* host) override { return new MenuHost(host, *this, m_entries, m_position, m_options); }
    // There is no animation: the card is placed and the host takes the focus, without which Escape
    // would not arrive. The cast relies on build() returning a MenuHost.
    void animateIn() override {
        auto* host = static_cast<MenuHost*>(widget());
        host->place();
        host->setFocus();
    }

private:
    QList<PopupMenuEntry> m_entries;
    QRect m_position;
    PopupMenuOptions m_options;
};

MenuHost::MenuHost(QWidget* parent, MenuRoute& route, const QList<PopupMenuEntry>& entries, QRect position,
                   PopupMenuOptions options)
    : QWidget(parent), m_route(route), m_position(position), m_options(options) {
    setObjectName(QStringLiteral("popupMenuBarrier"));
    setFocusPolicy(Qt::StrongFocus);
    m_card = new Card(options, this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, options.padding, 0, options.padding);
    column->setSpacing(0);
    // Each entry builds its own row and receives the callback that closes the menu with its value.
    for (const PopupMenuEntry& entry : entries)
        column->addWidget(entry.build(m_card, [this](QString value) { close(std::move(value)); }));
}

// Pops only while this route is on top. A second tap after the menu has closed, or one made with
// another route above it, would otherwise pop a route that is not this one.
void MenuHost::close(const std::optional<QString>& value) {
    shared::Navigator* nav = m_route.navigator();
    if (!nav || nav->topRoute() != &m_route) return;
    if (value)
        nav->pop(*value);
    else
        nav->pop();
}

}  // namespace popup_menu_parts

// Lines the card up with the rectangle's top left corner and pulls it back inside the margins. In
// a view 400 wide, a card of 200 asked for at 300 lands at 192. The inner max keeps the upper
// bound from dropping below kEdge, which std::clamp does not allow: a card of 390 would give 2, so
// 8 is used.
QRect popupMenuGeometry(const QSize& view, const QSize& card, const QRect& position) {
    using namespace popup_menu_parts;
    const int x = std::clamp(position.left(), kEdge, std::max(kEdge, view.width() - card.width() - kEdge));
    const int y = std::clamp(position.top(), kEdge, std::max(kEdge, view.height() - card.height() - kEdge));
    return QRect(QPoint(x, y), card);
}

QCoro::Task<std::optional<QString>> showPopupMenu(QWidget* context, QRect position, QList<PopupMenuEntry> entries,
                                                  PopupMenuOptions options) {
    using namespace popup_menu_parts;
    shared::Navigator* nav = shared::Navigator::rootOf(context);
    if (!nav) nav = shared::AppRouter::navigator();
    // With no navigator there is nowhere to show the menu, and the caller gets the same empty
    // result as for a dismissal.
    if (!nav) co_return std::nullopt;
    co_return shared::AppRouter::valueOf<QString>(
        co_await nav->push(std::make_unique<MenuRoute>(std::move(entries), position, options)));
}

}  // namespace conversation
