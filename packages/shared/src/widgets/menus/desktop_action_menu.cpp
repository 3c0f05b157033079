/*
 * Shows a list of actions beside an anchor rectangle and hands the chosen value back to the
 * awaiting caller. The entry coroutine pushes a route whose host lies over the view and holds the
 * card of rows. Clicks and shortcut letters end in choose(), Escape and a press outside the card
 * in dismiss(), and both pop the route to finish the wait. Focus and arrow keys find the rows by
 * their object name, "menuRow", so that name has to stay the same in each place.
 */
#include "shared/widgets/menus/desktop_action_menu.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "shared/framework/navigator.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "widgets/widget_parts.h"

namespace shared {

namespace {

// Margin kept to the view's edges; kGap below is the space between the anchor and the card.
constexpr int kEdge = 8;
constexpr int kGap = 6;
constexpr int kMinWidth = 200;
constexpr int kMaxWidth = 280;
constexpr int kFadeMs = 110;
constexpr QRgb kOutline = 0xFFD7DCE2;
constexpr QRgb kHover = 0xFFF1F5F9;
constexpr QRgb kLabel = 0xFF0B1420;
constexpr QRgb kIcon = 0xFF3F4A5A;
constexpr QRgb kDanger = 0xFFEF4444;
constexpr QRgb kShortcut = 0xFF8A95A4;

// One action: 34 high, hover colour, icon, label and shortcut letter.
class MenuRow : public widget_parts::PressArea {
public:
    MenuRow(const DesktopMenuAnyEntry& entry, std::function<void()> onTap, QWidget* parent)
        : PressArea(std::move(onTap), parent), m_entry(entry) {
        setObjectName(QStringLiteral("menuRow"));
        // Makes Qt repaint the row when the pointer enters or leaves, so the highlight read from
        // underMouse() stays current.
        setAttribute(Qt::WA_Hover);
        setFixedHeight(34);
        m_font = TextStyles::regular.style(QColor(kLabel), 14).font();
        m_shortcutFont = TextStyles::regular.style(QColor(kShortcut), 13).font();
    }
    const DesktopMenuAnyEntry& entry() const { return m_entry; }

    QSize sizeHint() const override {
        // Mirrors the offsets in paintEvent: 6 inset, 10 padding, 16 icon, 10 gap, label, 10
        // padding, 6 inset. A label 100 wide asks for 158, and the text box there is again 158 -
        // 58 = 100. Change both together, or labels are cut early.
        int w = 6 + 10 + 16 + 10 + QFontMetrics(m_font).horizontalAdvance(m_entry.label) + 10 + 6;
        if (m_entry.shortcut) w += 24 + QFontMetrics(m_shortcutFont).horizontalAdvance(m_entry.shortcut->toUpper());
        return {w, 34};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(6, 0, -6, 0);
        if (underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kHover));
            p.drawRoundedRect(area, 8, 8);
        }
        const QColor colour = QColor::fromRgba(m_entry.destructive ? kDanger : kLabel);
        const QColor iconColour = QColor::fromRgba(m_entry.destructive ? kDanger : kIcon);
        VectorIcon icon(m_entry.icon.relativePath(), iconColour, 16);
        icon.paint(p, QRectF(area.left() + 10, (height() - 16) / 2.0, 16, 16));
        qreal right = area.right() - 10;
        // The letter goes first because it decides where the label must end: 24 before it. A label
        // that needs more room is cut with an ellipsis.
        if (m_entry.shortcut) {
            const QString letter = m_entry.shortcut->toUpper();
            p.setFont(m_shortcutFont);
            p.setPen(QColor::fromRgba(kShortcut));
            const qreal w = QFontMetricsF(m_shortcutFont).horizontalAdvance(letter);
            p.drawText(QRectF(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, letter);
            right -= w + 24;
        }
        p.setFont(m_font);
        p.setPen(colour);
        const QRectF text(area.left() + 36, 0, right - area.left() - 36, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(m_font).elidedText(m_entry.label, Qt::ElideRight, int(text.width())));
    }

private:
    DesktopMenuAnyEntry m_entry;
    QFont m_font;
    QFont m_shortcutFont;
};

class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // One pixel at offset 4 of the 9, which leaves 4 clear above and 4 below.
        p.fillRect(QRect(0, 4, width(), 1), QColor::fromRgba(kOutline));
    }
};

// The card: white, radius 12, a thin outline, raised by a shadow.
class MenuCard : public QWidget {
public:
    explicit MenuCard(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("actionMenuCard"));
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor::fromRgba(0x330B1420));
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(16);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(kOutline), 1));
        p.setBrush(Qt::white);
        // A pen of width 1 is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

class ActionMenuRoute;

// The transparent barrier over the whole view, holding the card.
class ActionMenuHost : public QWidget {
public:
    ActionMenuHost(QWidget* parent, ActionMenuRoute& route, const QList<DesktopMenuAnyEntry>& items, QRectF anchor,
                   bool alignEnd);

    QWidget* card() const { return m_card; }
    // Sizes the card from its hint, then positions it. The width is held to 200..280; in a view
    // narrower than 200 + 2 * 8 = 216 it becomes the view less both margins, so a view 180 wide
    // gives 164. The height is capped the same way, and max(0, ...) keeps a tiny view from giving
    // a negative size.
    void place() {
        QSize card = m_card->sizeHint();
        card.setWidth(std::clamp(card.width(), kMinWidth, kMaxWidth));
        if (width() < kMinWidth + 2 * kEdge) card.setWidth(std::max(0, width() - 2 * kEdge));
        card.setHeight(std::min(card.height(), std::max(0, height() - 2 * kEdge)));
        m_card->setGeometry(desktopActionMenuGeometry(size(), card, m_anchor, m_alignEnd));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    // Presses that the card or a divider leaves unhandled climb up to here too, so the geometry
    // test is what keeps the menu open for them. Accepting the event stops it from reaching the
    // widgets behind the barrier.
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (!m_card->geometry().contains(e->position().toPoint())) dismiss();
    }
    void keyPressEvent(QKeyEvent* e) override;

private:
    void choose(const std::any& value);
    void dismiss();

    ActionMenuRoute& m_route;
    QList<DesktopMenuAnyEntry> m_items;
    QRectF m_anchor;
    bool m_alignEnd;
    QWidget* m_card;
};

class ActionMenuRoute : public Route {
public:
    ActionMenuRoute(QList<DesktopMenuAnyEntry> items, QRectF anchor, bool alignEnd)
        : Route(RouteSettings{QStringLiteral("desktopActionMenu"), {}}),
          m_items(std::move(items)),
          m_anchor(anchor),
          m_alignEnd(alignEnd) {}
    bool isOpaque() const override { return false; }

protected:
    QWidget* build(QWidget* host) override { return new ActionMenuHost(host, *this, m_items, m_anchor, m_alignEnd); }
    // Needs the widget from build(). The card is placed before the fade starts, so the first frame
    // already shows it in position. A menu without action rows gives the focus to the host
    // instead, so Escape still works.
    void animateIn() override {
        auto* host = static_cast<ActionMenuHost*>(widget());
        host->place();
        auto* fade = new QGraphicsOpacityEffect(host);
        host->setGraphicsEffect(fade);
        auto* animation = new QPropertyAnimation(fade, "opacity", host);
        animation->setDuration(motion::duration(kFadeMs));
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        // Connected before start(), because an animation of zero duration finishes inside that
        // call. Clearing the effect also deletes it, and the host then paints directly again
        // instead of through an offscreen image.
        QObject::connect(animation, &QPropertyAnimation::finished, host, [host] { host->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        // The first action takes the focus, so keys reach the menu.
        if (auto* row = host->card()->findChild<QWidget*>(QStringLiteral("menuRow")))
            row->setFocus();
        else
            host->setFocus();
    }

private:
    QList<DesktopMenuAnyEntry> m_items;
    QRectF m_anchor;
    bool m_alignEnd;
};

ActionMenuHost::ActionMenuHost(QWidget* parent, ActionMenuRoute& route, const QList<DesktopMenuAnyEntry>& items,
                               QRectF anchor, bool alignEnd)
    : QWidget(parent), m_route(route), m_items(items), m_anchor(anchor), m_alignEnd(alignEnd) {
    setObjectName(QStringLiteral("actionMenuBarrier"));
    setFocusPolicy(Qt::StrongFocus);
    m_card = new MenuCard(this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    for (const auto& entry : m_items) {
        // Dividers get no "menuRow" name, so the arrow keys step over them.
        if (entry.divider) {
            column->addWidget(new Divider(m_card));
            continue;
        }
        // The row's callback holds its own copy of the value and does not refer to the loop's
        // entry.
        const std::any value = entry.value;
        column->addWidget(new MenuRow(
            entry, [this, value] { choose(value); }, m_card));
    }
}

// Receives the keys that the focused row does not handle itself. Shortcuts are tried first, then
// Escape and the arrows; the rest goes to the base class.
void ActionMenuHost::keyPressEvent(QKeyEvent* e) {
    // Repeats of a held key are swallowed: holding Down moves one row, and a letter still held
    // from before the menu opened picks nothing.
    if (e->isAutoRepeat()) return;
    const QString letter = e->text().toLower();
    // Skips the search for keys whose text is empty or a control character.
    if (!letter.isEmpty() && letter.at(0).isLetterOrNumber()) {
        for (const auto& entry : m_items) {
            if (entry.divider || !entry.shortcut) continue;
            // Compared in lower case on both sides, so "D" and "d" both match. If two entries
            // share a letter, the earlier one wins.
            if (entry.shortcut->toLower() == letter) {
                choose(entry.value);
                return;
            }
        }
    }
    if (e->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    // Up and Down move between the actions.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        const QList<QWidget*> rows = m_card->findChildren<QWidget*>(QStringLiteral("menuRow"));
        if (rows.isEmpty()) return;
        int at = int(rows.indexOf(QApplication::focusWidget()));
        // Wraps at both ends; adding the size keeps the remainder from going negative. With 3
        // rows, Up from 0 gives (0 - 1 + 3) % 3 = 2 and Down from 2 gives 6 % 3 = 0. If no row has
        // the focus, the first one gets it.
        at = at < 0 ? 0 : (at + (e->key() == Qt::Key_Down ? 1 : -1) + int(rows.size())) % int(rows.size());
        rows[at]->setFocus(Qt::TabFocusReason);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Pops only while this route is on top. A second click or key after the menu has closed, or with
// another route above it, would otherwise pop the wrong route.
void ActionMenuHost::choose(const std::any& value) {
    if (auto* nav = m_route.navigator(); nav && nav->topRoute() == &m_route) nav->pop(value);
}

void ActionMenuHost::dismiss() {
    if (auto* nav = m_route.navigator(); nav && nav->topRoute() == &m_route) nav->pop();
}

}  // namespace

// Works in the view's coordinates, so the anchor must be given in them. With a view of 800x600, a
// card of 200x180 and an anchor at (700, 500) sized 40x30, below would start at 536 and end at
// 716, past 592, so y flips to 500 - 6 - 180 = 314. Then x = 700 is pulled back to 800 - 200 - 8 =
// 592.
QRect desktopActionMenuGeometry(const QSize& view, const QSize& card, const QRectF& anchor, bool alignEnd) {
    qreal y = anchor.bottom() + kGap;
    if (y + card.height() > view.height() - kEdge) y = anchor.top() - kGap - card.height();
    qreal x = alignEnd ? anchor.right() - card.width() : anchor.left();
    // The inner max keeps the upper bound from dropping under the lower one, which std::clamp does
    // not allow. A card too big for the view therefore starts at 8.
    x = std::clamp<qreal>(x, kEdge, std::max<qreal>(kEdge, view.width() - card.width() - kEdge));
    y = std::clamp<qreal>(y, kEdge, std::max<qreal>(kEdge, view.height() - card.height() - kEdge));
    return QRect(qRound(x), qRound(y), card.width(), card.height());
}

QCoro::Task<std::any> showDesktopActionMenuAny(QWidget* context, QRectF anchor, QList<DesktopMenuAnyEntry> items,
                                               bool alignEnd) {
    // The context is used only before the coroutine suspends, so it need not outlive the menu.
    // Without a navigator the caller gets an empty value at once.
    Navigator* nav = Navigator::rootOf(context);
    if (!nav) nav = AppRouter::navigator();
    if (!nav) co_return std::any{};
    co_return co_await nav->push(std::make_unique<ActionMenuRoute>(std::move(items), anchor, alignEnd));
}

}  // namespace shared
