#include "conversation_screens/actions/popup_menu.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace conversation {

namespace {

constexpr int kPopupEdge = 8;

// The white card of the menu, raised by a shadow as deep as its elevation.
class PopupCard : public QWidget {
public:
    PopupCard(const PopupMenuOptions& options, QWidget* parent) : QWidget(parent), m_radius(options.radius) {
        setObjectName(QStringLiteral("popupMenuCard"));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgba(0x40000000));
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

class PopupMenuRoute;

// The transparent barrier over the whole view, holding the card.
class PopupMenuHost : public QWidget {
public:
    PopupMenuHost(QWidget* parent, PopupMenuRoute& route, const QList<PopupMenuEntry>& entries, QRect position,
                  PopupMenuOptions options);

    QWidget* card() const { return m_card; }
    void place() {
        QSize size = m_card->sizeHint();
        if (m_options.width > 0) size.setWidth(m_options.width);
        size.setWidth(std::max(size.width(), m_options.minWidth));
        size.setWidth(std::min(size.width(), std::max(0, width() - 2 * kPopupEdge)));
        size.setHeight(std::min(size.height(), std::max(0, height() - 2 * kPopupEdge)));
        m_card->setGeometry(popupMenuGeometry(this->size(), size, m_position));
    }
    void close(const std::optional<QString>& value);

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void mousePressEvent(QMouseEvent* e) override {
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
    PopupMenuRoute& m_route;
    QRect m_position;
    PopupMenuOptions m_options;
    QWidget* m_card;
};

class PopupMenuRoute : public shared::Route {
public:
    PopupMenuRoute(QList<PopupMenuEntry> entries, QRect position, PopupMenuOptions options)
        : Route(shared::RouteSettings{QStringLiteral("popupMenu"), {}}),
          m_entries(std::move(entries)),
          m_position(position),
          m_options(options) {}
    bool isOpaque() const override { return false; }

protected:
    QWidget* build(QWidget* host) override { return new PopupMenuHost(host, *this, m_entries, m_position, m_options); }
    void animateIn() override {
        auto* host = static_cast<PopupMenuHost*>(widget());
        host->place();
        host->setFocus();
    }

private:
    QList<PopupMenuEntry> m_entries;
    QRect m_position;
    PopupMenuOptions m_options;
};

PopupMenuHost::PopupMenuHost(QWidget* parent, PopupMenuRoute& route, const QList<PopupMenuEntry>& entries,
                             QRect position, PopupMenuOptions options)
    : QWidget(parent), m_route(route), m_position(position), m_options(options) {
    setObjectName(QStringLiteral("popupMenuBarrier"));
    setFocusPolicy(Qt::StrongFocus);
    m_card = new PopupCard(options, this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, options.padding, 0, options.padding);
    column->setSpacing(0);
    for (const PopupMenuEntry& entry : entries)
        column->addWidget(entry.build(m_card, [this](QString value) { close(std::move(value)); }));
}

void PopupMenuHost::close(const std::optional<QString>& value) {
    shared::Navigator* nav = m_route.navigator();
    if (!nav || nav->topRoute() != &m_route) return;
    if (value)
        nav->pop(*value);
    else
        nav->pop();
}

}  // namespace

QRect popupMenuGeometry(const QSize& view, const QSize& card, const QRect& position) {
    const int x =
        std::clamp(position.left(), kPopupEdge, std::max(kPopupEdge, view.width() - card.width() - kPopupEdge));
    const int y =
        std::clamp(position.top(), kPopupEdge, std::max(kPopupEdge, view.height() - card.height() - kPopupEdge));
    return QRect(QPoint(x, y), card);
}

QCoro::Task<std::optional<QString>> showPopupMenu(QWidget* context, QRect position, QList<PopupMenuEntry> entries,
                                                  PopupMenuOptions options) {
    shared::Navigator* nav = shared::Navigator::rootOf(context);
    if (!nav) nav = shared::AppRouter::navigator();
    if (!nav) co_return std::nullopt;
    co_return shared::AppRouter::valueOf<QString>(
        co_await nav->push(std::make_unique<PopupMenuRoute>(std::move(entries), position, options)));
}

}  // namespace conversation
