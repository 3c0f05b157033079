/*
 * Builds a small floating row of buttons for a message: quick reactions, an emoji picker, reply,
 * forward and a menu button, with the sections depending on which callbacks the constructor
 * receives. Each button reports a left click or an activation key through one callback, which
 * either calls the owner directly or starts a detached coroutine. The two coroutines, openMenu()
 * and pickEmoji(), wait through heldWhile(), which tells a surrounding host how long something
 * opened from the toolbar is still showing. The toolbar may be destroyed during those waits, so
 * what runs afterwards either checks a guard or uses only copies held in the coroutine.
 */
#include "conversation_screens/actions/message_hover_toolbar.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "common/completer.h"
#include "common/detach.h"
#include "common/guard.h"
#include "conversation_screens/actions/emoji_pickers.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/hover_actions.h"
#include "shared/widgets/controls/controls_focus.h"
#include "widgets/painted_card.h"

namespace conversation {

namespace message_hover_toolbar_parts {

constexpr QColor kIcon = shared::argb(0xFF3F4A5A);
constexpr QColor kActive = shared::argb(0xFFF1F5F9);
constexpr QColor kLine = shared::argb(0xFFD7DCE2);

// Takes the completer by value, so the coroutine frame keeps its own copy for as long as the host
// waits on it.
QCoro::Task<> completionOf(common::Completer<> done) { co_await done.future(); }

// Hands a pending menu to the host around the toolbar, when there is one, and
// completes `done` once the menu has closed, whatever it ended with.
template <class T>
QCoro::Task<T> heldWhile(const QWidget* toolbar, QCoro::Task<T> pending) {
    // The toolbar pointer is read only here, before the first suspension, so the widget may be
    // gone by the time the menu closes.
    common::Completer<> done;
    if (const shared::HoverToolbarHold::Hold hold = shared::HoverToolbarHold::maybeOf(toolbar))
        hold(completionOf(done));
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(pending);
            done.complete();
        } else {
            // The result is parked in a local so that the hold ends before the caller receives the
            // value.
            T value = co_await std::move(pending);
            done.complete();
            co_return value;
        }
    } catch (...) {
        // A failed menu has to end the hold as well, or the host would go on waiting for a
        // completion that never comes. The exception then continues to the caller.
        done.complete();
        throw;
    }
}

// A one-pixel line at x = 4 in a width of 9, which leaves 4 free pixels on either side. The layout
// has no spacing of its own, so this width is the whole gap.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(9, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(4, 0, 1, 18), kLine);
    }
};

}  // namespace message_hover_toolbar_parts

HoverToolbarButton::HoverToolbarButton(QString name, QString icon, QString emoji,
                                       std::function<void(HoverToolbarButton*)> onTap, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_emoji(std::move(emoji)), m_onTap(std::move(onTap)) {
    setObjectName(name);
    // With this attribute Qt repaints the button when the pointer enters or leaves. paintEvent()
    // reads underMouse() for its background and relies on that repaint.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The chat list walks the buttons with its keys (the list keeps the
    // focus); the button itself answers the activation keys.
    setProperty(shared::HoverActions::kControlProperty, true);
    setFixedSize(30, 30);
    m_toolTip.setSingleShot(true);
    m_toolTip.setInterval(kToolTipMs);
    // The state is checked again on timeout because the button may have been hidden, or its tip
    // cleared, since the pointer entered. The tip appears 4 pixels below the button, starting from
    // its horizontal middle.
    connect(&m_toolTip, &QTimer::timeout, this, [this] {
        if (isVisible() && underMouse() && !toolTip().isEmpty())
            QToolTip::showText(mapToGlobal(QPoint(width() / 2, height() + 4)), toolTip(), this);
    });
}

HoverToolbarButton::~HoverToolbarButton() { dropToolTip(); }

// Stops a tip that is still waiting and takes down one already on screen. Qt has a single tip for
// the whole application, so the text is compared first, to leave a tip with other text alone.
void HoverToolbarButton::dropToolTip() {
    m_toolTip.stop();
    if (QToolTip::isVisible() && QToolTip::text() == toolTip()) QToolTip::hideText();
}

bool HoverToolbarButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter: m_toolTip.start(); break;
        case QEvent::Leave:
            m_toolTip.stop();
            QToolTip::hideText();
            break;
        case QEvent::Hide: dropToolTip(); break;
        // Returning true keeps QWidget from showing the tip on Qt's own timing, which would
        // compete with m_toolTip.
        case QEvent::ToolTip: return true;  // the button's own delay decides
        default: break;
    }
    return QWidget::event(event);
}

void HoverToolbarButton::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    update();
}

void HoverToolbarButton::paintEvent(QPaintEvent*) {
    using namespace message_hover_toolbar_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover and the active state share one background, so an active button looks the same whether
    // or not the pointer is on it.
    if (m_active || underMouse()) cards::roundedBox(p, QRectF(rect()), 7, kActive);
    if (!m_emoji.isEmpty()) {
        p.setFont(emojiFont(18));
        p.setPen(cards::kDark);
        p.drawText(rect(), Qt::AlignCenter, m_emoji);
    } else {
        // An 18-pixel icon in the 30-pixel button leaves 6 on each side. The icon is used only
        // when no emoji was given.
        cards::paintIcon(p, m_icon, QRectF(6, 6, 18, 18), kIcon);
    }
}

void HoverToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
    // The release has to land inside the button, so pressing and then dragging off cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_onTap(this);
}

void HoverToolbarButton::keyPressEvent(QKeyEvent* event) {
    if (!shared::isActivationKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted before the callback runs, so the key does not travel on to the parent. Nothing of
    // the button is used after the callback returns.
    event->accept();
    m_onTap(this);
}

// The list order is the button order. Each emoji string is also the button's object name, the
// value passed to onReact and the key looked up in the reacted set. That lookup is an exact match,
// so the heart counts as reacted only when the set holds it together with its U+FE0F selector.
const QList<MessageHoverToolbar::Quick>& MessageHoverToolbar::quickReactions() {
    static const QList<Quick> list{{QString::fromUtf16(u"\U0001F44D"), QStringLiteral("reaction_like")},
                                   {QString::fromUtf16(u"\u2764\uFE0F"), QStringLiteral("reaction_love")},
                                   {QString::fromUtf16(u"\U0001F602"), QStringLiteral("reaction_laugh")},
                                   {QString::fromUtf16(u"\U0001F62E"), QStringLiteral("reaction_wow")}};
    return list;
}

MessageHoverToolbar::MessageHoverToolbar(QSet<QString> reacted, std::function<void(QString)> onReact,
                                         std::function<void()> onReply, std::function<void()> onForward,
                                         std::function<QCoro::Task<>(QRect)> onMore, QWidget* parent)
    : QWidget(parent), m_onReact(std::move(onReact)), m_onMore(std::move(onMore)) {
    using namespace message_hover_toolbar_parts;
    setObjectName(QStringLiteral("messageHoverToolbar"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgba(0x42000000));
    shadow->setOffset(0, 1.5);
    shadow->setBlurRadius(6);
    setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(0);
    // Records a name for each widget as it is added, so m_layout mirrors the row from left to
    // right. With every callback set it reads: four emojis, add_reaction, |, reply, forward, more.
    const auto add = [&](QWidget* widget, const QString& name) {
        row->addWidget(widget);
        m_layout << name;
    };
    if (m_onReact) {
        for (const Quick& quick : quickReactions()) {
            const QString emoji = quick.emoji;
            // The lambda captures its own copy of the emoji, since it is called long after the
            // loop has moved on.
            auto* button = new HoverToolbarButton(
                emoji, {}, emoji, [this, emoji](HoverToolbarButton*) { m_onReact(emoji); }, this);
            const bool mine = reacted.contains(emoji);
            button->setActive(mine);
            // A reaction already given gets the removal text, although a tap sends the same emoji
            // through the same callback. Telling adding from removing is left to the receiver.
            button->setToolTip(shared::tr(mine ? QStringLiteral("remove_reaction") : quick.nameKey));
            add(button, emoji);
        }
        auto* picker = new HoverToolbarButton(
            QStringLiteral("add_reaction"), QStringLiteral("message_add_reaction.svg"), {},
            [this](HoverToolbarButton* button) { common::detach(pickEmoji(button), QStringLiteral("react")); }, this);
        picker->setToolTip(shared::tr(QStringLiteral("add_reaction")));
        add(picker, QStringLiteral("add_reaction"));
        add(new Divider(this), QStringLiteral("|"));
    }
    if (onReply) {
        auto* reply = new HoverToolbarButton(
            QStringLiteral("reply"), QStringLiteral("message_reply.svg"), {},
            [onReply](HoverToolbarButton*) { onReply(); }, this);
        reply->setToolTip(shared::tr(QStringLiteral("reply")));
        add(reply, QStringLiteral("reply"));
    }
    if (onForward) {
        auto* forward = new HoverToolbarButton(
            QStringLiteral("forward"), QStringLiteral("message_forward.svg"), {},
            [onForward](HoverToolbarButton*) { onForward(); }, this);
        forward->setToolTip(shared::tr(QStringLiteral("forward")));
        add(forward, QStringLiteral("forward"));
    }
    // Without the reactions there is no divider either, so a gap of 2 stands before the menu
    // button, recorded as "_". With only the menu button in the row, no gap is added.
    if (!m_onReact && (onReply || onForward)) {
        row->addSpacing(2);
        m_layout << QStringLiteral("_");
    }
    m_more = new HoverToolbarButton(
        QStringLiteral("more"), QStringLiteral("dots_icon.svg"), {},
        [this](HoverToolbarButton*) { common::detach(openMenu(), QStringLiteral("message menu")); }, this);
    add(m_more, QStringLiteral("more"));
    // Must follow the creation of m_more, which it dereferences. It also gives the button its
    // first tooltip.
    setMenuOpen(false);
    adjustSize();
}

// Returns null for a button that was not built, for example "reply" when no onReply was given.
HoverToolbarButton* MessageHoverToolbar::button(const QString& name) const {
    return findChild<HoverToolbarButton*>(name, Qt::FindDirectChildrenOnly);
}

QStringList MessageHoverToolbar::layoutNames() const { return m_layout; }

// The tooltip is emptied while the menu is open, and the button's timer skips empty tips, so none
// can appear over the menu.
void MessageHoverToolbar::setMenuOpen(bool open) {
    m_menuOpen = open;
    m_more->setActive(open);
    m_more->setToolTip(open ? QString() : shared::tr(QStringLiteral("more")));
}

QCoro::Task<> MessageHoverToolbar::openMenu() {
    using namespace message_hover_toolbar_parts;
    // A second tap while the menu is open ends here, so two menus cannot be pending at once.
    if (!m_onMore || m_menuOpen) co_return;
    auto alive = common::guard(this);
    // The button's rectangle is in window coordinates, not global ones, and is taken before the
    // wait while the button surely exists.
    const QRect rect(m_more->mapTo(m_more->window(), QPoint(0, 0)), m_more->size());
    setMenuOpen(true);
    co_await heldWhile(this, m_onMore(rect));
    // The toolbar may have been destroyed while the menu was open, and setMenuOpen() would then
    // touch a dead m_more.
    if (!alive) co_return;
    setMenuOpen(false);
}

QCoro::Task<> MessageHoverToolbar::pickEmoji(HoverToolbarButton* button) {
    using namespace message_hover_toolbar_parts;
    // The toolbar may go as the picker closes (the pointer is elsewhere by
    // then): the pick still reaches the message.
    const std::function<void(QString)> onReact = m_onReact;
    // From here on only locals are used, which is why this method needs no guard where openMenu()
    // does. An empty result means nothing was picked and no reaction is sent.
    const std::optional<QString> emoji = co_await heldWhile(this, showEmojiPicker(button));
    if (emoji && onReact) onReact(*emoji);
}

void MessageHoverToolbar::paintEvent(QPaintEvent*) {
    using namespace message_hover_toolbar_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke centred on the widget's very edge would lose its outer half; the half-pixel inset
    // keeps a one-pixel outline whole.
    cards::roundedBox(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, Qt::white, kLine);
}

}  // namespace conversation
