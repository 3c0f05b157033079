/*
 * Draws the mail pages' small controls and wires up their input. Free paint functions do the
 * drawing for icons, avatars, checkboxes and tag chips, and the widget classes call them from
 * paintEvent, so code that paints rows directly gets the same look without creating widgets.
 * Buttons share one base that runs a stored callback on click, shows a delayed tooltip and tracks
 * keyboard focus. The popup menu reports a chosen value to the callback given at its latest
 * opening. The unavailable view turns an optional error into translated texts, and the spinner
 * runs its timer only while shown.
 */
#include "mail/pages/widgets/mail_controls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/controls_focus.h"

namespace mail {

using mail_domain::MailAccessError;
using mail_domain::MailAddressEntity;
using mail_domain::MailTagEntity;

namespace {

// Rendered icons by paths, colour, size and scale: the painted rows draw the
// same few icons many times a frame.
QPixmap iconPixmap(const QStringList& paths, const QColor& color, bool filled, QSizeF size, qreal scale) {
    // One cache for the whole process. QPixmap belongs to the GUI thread and nothing here locks,
    // so paint only from that thread.
    static QHash<QString, QPixmap> cache;
    // Everything that changes the pixels has to be in the key, or one icon would be served for
    // another. An unfilled opaque white icon of 16 by 16 at scale 2 ends in "ffffffffs16x16@2".
    const QString key = paths.join(u'|') + QString::number(color.rgba(), 16) + (filled ? u'f' : u's') +
                        QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@' +
                        QString::number(scale);
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    // The pixmap is sized in device pixels: 16 by 16 at scale 1.5 gives 24 by 24.
    QPixmap pixmap((size * scale).toSize());
    // Set before the painter is opened, so that the drawing below works in logical units and the
    // icon keeps its size on dense screens.
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap has undefined contents, and the icon covers only part of it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(mailIconSvg(paths, color, filled));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), size));
    // The painter must release the pixmap before it is copied into the cache and returned.
    p.end();
    // The cache is emptied as a whole, with no tracking of what was used last. The check comes
    // before the insert, so it holds at most 513 entries. Pixmaps already handed out stay valid,
    // because QPixmap copies share their data by reference count.
    if (cache.size() > 512) cache.clear();
    cache.insert(key, pixmap);
    return pixmap;
}

}  // namespace

// Fits the icon into the largest centred square, so a box that is not square never stretches it:
// in a 32 by 20 box it is 20 wide and starts 6 from the left. The device's pixel ratio picks the
// rendering, with 1.0 when the painter has no device.
void paintMailIcon(QPainter& painter, const QRectF& box, const QStringList& paths, const QColor& color, bool filled) {
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(square.topLeft(), iconPixmap(paths, color, filled, square.size(), scale));
}

// The initials scale with the box, at 38% of its height: a 40 high avatar gets size 15.2. Pen,
// brush, font and render hint are restored for the caller, who may be in the middle of painting a
// row.
void paintMailAvatar(QPainter& painter, const QRectF& box, const MailAddressEntity& address) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(MailColors::avatarOf(address.email));
    painter.drawEllipse(box);
    painter.setPen(MailColors::white);
    painter.setFont(mailText(box.height() * 0.38, MailColors::white, 600).font());
    painter.drawText(box, Qt::AlignCenter, address.initials());
    painter.restore();
}

// Three states: true draws a check, false an empty box, and no value a dash. The square is 15 wide
// whatever the box, which only decides where its centre lies.
void paintMailCheckbox(QPainter& painter, const QRectF& box, std::optional<bool> state) {
    const QRectF square(box.center() - QPointF(7.5, 7.5), QSizeF(15, 15));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Comparing an empty optional with false gives "not equal", so the state without a value is
    // filled with the accent colour just like true.
    const bool on = state != false;
    painter.setPen(QPen(on ? MailColors::accent : MailColors::controlBorder, 1));
    painter.setBrush(on ? MailColors::accent : MailColors::white);
    // The half-pixel inset puts the centre of the 1 wide pen in the middle of a pixel, which keeps
    // the straight edges sharp and inside the square.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.restore();
    if (state == true) paintMailIcon(painter, square.adjusted(1.5, 1.5, -1.5, -1.5), MailIcons::check, Qt::white);
    if (!state) paintMailIcon(painter, square.adjusted(1.5, 1.5, -1.5, -1.5), MailIcons::dash, Qt::white);
}

// Blends each channel with white and returns an opaque colour, so whatever lies under the chip
// does not show through. A channel of 100 at opacity 0.22 becomes 22 + 198.9, rounded to 221. The
// colour's own alpha is ignored.
QColor mailTintOverWhite(const QColor& color, qreal opacity) {
    const auto mix = [&](int c) { return int(std::lround(c * opacity + 255 * (1 - opacity))); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

// The 14 is padding, 7 on each side because the name is drawn centred. The font must stay the same
// as in paintMailTagChip(), or names get clipped or sit loosely.
qreal mailTagChipWidth(const MailTagEntity& tag) {
    return QFontMetricsF(mailText(11, MailColors::ink, 500).font()).horizontalAdvance(tag.name) + 14;
}

// Border and fill are tints of the tag's own colour at 22% and 9%, and the name uses the colour
// itself. The chip takes its width from the name, so a caller laying out several in a row advances
// by mailTagChipWidth().
void paintMailTagChip(QPainter& painter, const QPointF& topLeft, const MailTagEntity& tag) {
    const QColor color = QColor::fromRgba(tag.color);
    const QRectF chip(topLeft, QSizeF(mailTagChipWidth(tag), 20));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mailTintOverWhite(color, 0.22), 1));
    painter.setBrush(mailTintOverWhite(color, 0.09));
    painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setPen(color);
    painter.setFont(mailText(11, color, 500).font());
    painter.drawText(chip, Qt::AlignCenter, tag.name);
    painter.restore();
}

QLabel* mailLabel(const QString& text, const shared::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Keeps QLabel from guessing the format: text that looks like markup is shown literally
    // instead of being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    style.applyTo(label);
    return label;
}

// MailIcon

MailIcon::MailIcon(QStringList paths, int size, std::optional<QColor> color, bool filled, QWidget* parent)
    : QWidget(parent), m_paths(std::move(paths)), m_size(size), m_color(color), m_filled(filled) {
    setFixedSize(size, size);
    // Clicks and hover go through to the widget underneath, so an icon placed on a clickable
    // parent does not swallow its input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Replaces colour and fill along with the paths, so a caller must pass them again to keep them.
// The widget's size stays as constructed.
void MailIcon::setIcon(QStringList paths, std::optional<QColor> color, bool filled) {
    m_paths = std::move(paths);
    m_color = color;
    m_filled = filled;
    update();
}

void MailIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintMailIcon(p, rect(), m_paths, color(), m_filled);
}

// MailAvatar

MailAvatar::MailAvatar(MailAddressEntity address, int diameter, QWidget* parent)
    : QWidget(parent), m_address(std::move(address)), m_diameter(diameter) {
    setFixedSize(diameter, diameter);
}

void MailAvatar::setAddress(MailAddressEntity address) {
    if (address == m_address) return;
    m_address = std::move(address);
    update();
}

void MailAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintMailAvatar(p, QRectF(rect()), m_address);
}

// MailTagChip

MailTagChip::MailTagChip(MailTagEntity tag, QWidget* parent) : QWidget(parent), m_tag(std::move(tag)) {
    // Measured once, from the name the chip is built with.
    setFixedSize(sizeHint());
    setToolTip(mailPlainToolTip(m_tag.name));
}

// Rounded up so that a fractional text width is not cut: 40.2 + 14 gives 55.
QSize MailTagChip::sizeHint() const { return {int(std::ceil(mailTagChipWidth(m_tag))), 20}; }

void MailTagChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintMailTagChip(p, QPointF(0, 0), m_tag);
}

// MailTapArea

// MailCheckbox

MailCheckbox::MailCheckbox(std::optional<bool> state, std::function<void()> onTap, QWidget* parent)
    : MailTapArea(std::move(onTap), parent), m_state(state) {
    setFixedSize(sizeHint());
}

// Only changes what is shown. The tap callback is not run, so a callback may set the state itself
// without looping.
void MailCheckbox::setState(std::optional<bool> state) {
    if (state == m_state) return;
    m_state = state;
    update();
}

void MailCheckbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintMailCheckbox(p, QRectF(rect()), m_state);
    // The ring needs both tests: the flag tells how focus arrived and is not cleared when focus
    // leaves, while hasFocus() tells whether it is still here.
    if (hasFocus() && m_keyboardFocus) shared::paintFocusRing(p, QRectF(rect()), 5);
}

void MailCheckbox::focusInEvent(QFocusEvent* event) {
    // Focus that comes by Tab, Shift+Tab or a shortcut counts as keyboard focus. Other reasons,
    // such as a mouse click or a window being activated, show no ring.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    QWidget::focusInEvent(event);
}

// MailButtonBase

MailButtonBase::MailButtonBase(QWidget* parent) : QAbstractButton(parent), m_tooltip(new QTimer(this)) {
    // Tab reaches the button but a click does not move focus to it, so a text field keeps its
    // cursor while a button is clicked.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave, which the subclasses rely on when their paintEvent
    // reads underMouse().
    setAttribute(Qt::WA_Hover);
    m_tooltip->setSingleShot(true);
    m_tooltip->setInterval(kTooltipDelayMs);
    connect(m_tooltip, &QTimer::timeout, this, [this] {
        // The pointer is checked again when the timer fires, and an empty hint shows nothing. The
        // tooltip is placed from 4 below the button's lower edge.
        if (underMouse() && !m_hint.isEmpty()) QToolTip::showText(mapToGlobal(QPoint(0, height() + 4)), m_hint, this);
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calls a copy, because the action may itself call setAction(). That would otherwise
        // destroy the function while it is running.
        if (const auto action = m_action) action();
    });
}

// The hint is also the button's name for screen readers, which matters for buttons that show only
// an icon.
void MailButtonBase::setHint(const QString& hint) {
    m_hint = hint;
    setAccessibleName(hint);
}

// The enabled state follows the action: an empty function disables the button, and a real one
// enables it, even if setEnabled(false) was called before.
void MailButtonBase::setAction(std::function<void()> action) {
    m_action = std::move(action);
    setEnabled(bool(m_action));
    update();
}

// Runs the tooltip's timer from hover events, then passes everything but Qt's own tooltip request
// to the base class, which still needs these events for its button behaviour.
bool MailButtonBase::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip: return true;  // shown after our own pause
        case QEvent::Enter: m_tooltip->start(); break;
        case QEvent::Leave:
            m_tooltip->stop();
            // Tooltips are shared by the whole application, so this one is hidden only if its text
            // is ours. Another widget's tooltip stays up.
            if (QToolTip::isVisible() && QToolTip::text() == m_hint) QToolTip::hideText();
            break;
        // A press cancels a pending tooltip, so it does not pop up over whatever the click opens.
        case QEvent::MouseButtonPress: m_tooltip->stop(); break;
        default: break;
    }
    return QAbstractButton::event(event);
}

void MailButtonBase::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void MailButtonBase::focusOutEvent(QFocusEvent* event) {
    // Cleared here, so later focus by other means starts without a ring.
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void MailButtonBase::paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius) const {
    if (keyboardFocus()) shared::paintFocusRing(painter, rect, radius);
}

// MailIconButton

MailIconButton::MailIconButton(Args args, QWidget* parent) : MailButtonBase(parent), m_args(std::move(args)) {
    setFixedSize(m_args.box, m_args.box);
    setHint(m_args.tooltip);
    setAction(m_args.onTap);
}

void MailIconButton::setIcon(QStringList icon, std::optional<QColor> color, bool filled) {
    m_args.icon = std::move(icon);
    m_args.color = color;
    m_args.filled = filled;
    update();
}

// Keeps the stored arguments in step with the active action. An empty function disables the
// button, which also mutes its icon.
void MailIconButton::setOnTap(std::function<void()> onTap) {
    m_args.onTap = onTap;
    setAction(std::move(onTap));
}

// Being disabled wins over a colour given by the caller. Without such a colour the strong
// secondary one is used.
QColor MailIconButton::iconColor() const {
    if (!isEnabled()) return MailColors::muted;
    return m_args.color.value_or(MailColors::strongSecondary);
}

void MailIconButton::setDot(bool dot) {
    if (dot == m_dot) return;
    m_dot = dot;
    update();
}

void MailIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (isEnabled() && underMouse()) {
        QColor hover = MailColors::ink;
        // The background is the ink colour at 5% when hovered and 9% when pressed, so it darkens
        // whatever lies behind it instead of covering it.
        hover.setAlphaF(isDown() ? 0.09 : 0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawRoundedRect(box, 6, 6);
    }
    const qreal s = m_args.iconSize;
    paintMailIcon(p, QRectF(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s)), m_args.icon, iconColor(),
                  m_args.filled);
    if (m_dot) {
        p.setPen(Qt::NoPen);
        p.setBrush(MailColors::accent);
        // A 6 wide dot, 1 from the top and right edges. In a 28 wide box it spans 21 to 27. It is
        // drawn after the icon so that it lies on top.
        p.drawEllipse(QRectF(box.right() - 7, box.top() + 1, 6, 6));
    }
    paintFocusRing(p, box, 6);
}

// MailOutlinedButton

MailOutlinedButton::MailOutlinedButton(QStringList icon, QString label, std::function<void()> onTap, QWidget* parent)
    : MailButtonBase(parent), m_icon(std::move(icon)) {
    setText(label);
    setAction(std::move(onTap));
    setFixedHeight(28);
}

// Adds 10 on the left, 16 for the icon, a gap of 6, the label and 12 on the right: a label of 40
// gives 84 with an icon and 62 without. The offsets must match those in paintEvent().
QSize MailOutlinedButton::sizeHint() const {
    const qreal label = QFontMetricsF(mailText(13, MailColors::ink, 500).font()).horizontalAdvance(text());
    // Without an icon the label alone, as the composer's "Cc" and "Bcc".
    return {int(std::ceil((m_icon.isEmpty() ? 10 : 10 + 16 + 6) + label + 12)), 28};
}

void MailOutlinedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(MailColors::controlBorder, 1));
    p.setBrush(underMouse() ? MailColors::hoveredRow : MailColors::white);
    p.drawRoundedRect(box, 6, 6);
    // 32 is the left margin, icon and gap from sizeHint(), 10 + 16 + 6.
    const qreal textLeft = m_icon.isEmpty() ? 10 : 32;
    if (!m_icon.isEmpty()) paintMailIcon(p, QRectF(10, (height() - 16) / 2.0, 16, 16), m_icon, MailColors::ink);
    p.setPen(MailColors::ink);
    p.setFont(mailText(13, MailColors::ink, 500).font());
    p.drawText(QRectF(textLeft, 0, width() - textLeft - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusRing(p, QRectF(rect()), 6);
}

// MailFilledButton

MailFilledButton::MailFilledButton(QStringList icon, QString label, std::function<void()> onTap, QWidget* parent)
    : MailButtonBase(parent), m_icon(std::move(icon)) {
    setText(label);
    setAction(std::move(onTap));
    setFixedHeight(28);
}

// The width depends on the text, so the layout has to be told to ask for sizeHint() again, besides
// the repaint.
void MailFilledButton::setLabel(const QString& label) {
    setText(label);
    updateGeometry();
    update();
}

// Only swaps the icon for an arc. The button stays enabled and its action still runs on a click,
// so blocking a second start is up to the caller.
void MailFilledButton::setBusy(bool busy) {
    m_busy = busy;
    update();
}

QSize MailFilledButton::sizeHint() const {
    // With no label the button is a square holding just the icon.
    if (text().isEmpty()) return {28, 28};
    const qreal label = QFontMetricsF(mailText(13, MailColors::white, 500).font()).horizontalAdvance(text());
    // Without an icon the label alone, as the composer's "Cc" and "Bcc".
    return {int(std::ceil((m_icon.isEmpty() ? 10 : 10 + 16 + 6) + label + 12)), 28};
}

void MailFilledButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = MailColors::accent;
    // Disabled is tested first, so a disabled button does not react to the pointer.
    if (!isEnabled())
        fill.setAlphaF(0.6);
    else if (underMouse())
        fill = fill.darker(110);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    // Without a label the icon is centred: in a 28 wide button it starts at 6. With one it keeps
    // the left margin of 10.
    const qreal iconLeft = text().isEmpty() ? (width() - 16) / 2.0 : 10;
    const QRectF iconBox(iconLeft, (height() - 16) / 2.0, 16, 16);
    if (m_busy) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This starts at the top and runs three quarters of a turn clockwise. No timer drives it,
        // so it stands still.
        p.drawArc(iconBox.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
    } else {
        paintMailIcon(p, iconBox, m_icon, Qt::white);
    }
    if (!text().isEmpty()) {
        p.setPen(Qt::white);
        p.setFont(mailText(13, Qt::white, 500).font());
        p.drawText(QRectF(32, 0, width() - 32 - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    paintFocusRing(p, QRectF(rect()), 6);
}

// MailMenu

namespace {

// One entry of a mail menu, 30 high. A click on it, or Enter while the menu
// has it active, chooses it.
class MailMenuRow : public QWidget {
public:
    MailMenuRow(QWidgetAction* action, QStringList icon, bool danger, QMenu* menu)
        : QWidget(menu), m_action(action), m_menu(menu), m_icon(std::move(icon)), m_danger(danger) {
        setFixedHeight(30);
        // The label is read from the action here, so its text must be set before the row is built.
        // Painting uses 44 beside the label, 36 before and 8 after, which leaves at least 15 spare
        // of the 60.
        setMinimumWidth(int(QFontMetricsF(mailText(13).font()).horizontalAdvance(action->text())) + 60);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The active action covers moving through the menu with the arrow keys, where the pointer
        // is elsewhere.
        if (underMouse() || m_menu->activeAction() == m_action) {
            p.setPen(Qt::NoPen);
            p.setBrush(MailColors::hoveredRow);
            p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 5, 5);
        }
        const QColor iconColor = m_danger ? MailColors::danger : MailColors::secondary;
        const QColor textColor = m_danger ? MailColors::danger : MailColors::ink;
        paintMailIcon(p, QRectF(12, 7, 16, 16), m_icon, iconColor);
        p.setPen(textColor);
        p.setFont(mailText(13, textColor).font());
        p.drawText(QRectF(36, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, m_action->text());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releasing outside the row chooses nothing, so a press can be taken back by dragging
        // away.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
        // The menu closes before the action runs, so the callback can open a dialog or another
        // popup without this one still being up.
        m_menu->hide();
        m_action->trigger();
    }

private:
    // Neither pointer is owned. The action owns this row as its default widget, and the menu owns
    // the action, so both are there as long as the row is in use.
    QWidgetAction* m_action;
    QMenu* m_menu;
    QStringList m_icon;
    bool m_danger;
};

}  // namespace

MailMenu::MailMenu(QWidget* parent) : QObject(parent), m_menu(new QMenu(parent)) {
    // The style sheet selects by this name, which keeps the border and padding off the widgets
    // inside the menu.
    m_menu->setObjectName(QStringLiteral("mailMenu"));
    m_menu->setStyleSheet(QStringLiteral("QMenu#mailMenu{background:%1;border:1px solid %2;border-radius:8px;"
                                         "padding:4px 0;}")
                              .arg(MailColors::white.name(), MailColors::line.name()));
}

// The menu is a child of the parent widget, not of this object, so it has to be deleted here.
MailMenu::~MailMenu() { delete m_menu; }

// A click on the row and Enter in the menu both end in the action's triggered signal, so one
// connection serves both. The value is kept twice: captured for the callback, and as the action's
// data for values().
void MailMenu::addItem(const QString& value, const QString& label, const QStringList& icon, bool danger) {
    auto* action = new QWidgetAction(m_menu);
    action->setData(value);
    action->setText(label);
    action->setDefaultWidget(new MailMenuRow(action, icon, danger, m_menu));
    connect(action, &QAction::triggered, this, [this, value] {
        // Called through a copy, since the callback may open the menu again and so replace
        // m_onChosen while it runs.
        if (const auto chosen = m_onChosen) chosen(value);
    });
    // Any change of the active entry repaints each row, so the one that was active before also
    // loses its highlight.
    connect(m_menu, &QMenu::hovered, action->defaultWidget(), qOverload<>(&QWidget::update));
    m_menu->addAction(action);
}

// Puts a widget of the caller's into the menu as one more entry and hands its ownership to the
// action. Existing entries stay. The action has no data, so values() skips the panel, and choosing
// it does not reach the callback.
void MailMenu::setPanel(QWidget* panel) {
    auto* action = new QWidgetAction(m_menu);
    action->setDefaultWidget(panel);
    action->setEnabled(true);
    m_menu->addAction(action);
}

// Returns at once, and the callback runs later if an entry is chosen. It replaces the one from the
// previous opening, so one menu can serve several anchors. With an anchor 28 high and a gap of 4
// the menu is asked to open 32 below the anchor's top.
void MailMenu::popupBelow(QWidget* anchor, std::function<void(const QString&)> onChosen, int gap) {
    m_onChosen = std::move(onChosen);
    m_menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + gap)));
}

// Lists the values in the order the entries were added, leaving out entries whose value is empty.
QStringList MailMenu::values() const {
    QStringList out;
    for (const QAction* a : m_menu->actions())
        if (!a->data().toString().isEmpty()) out << a->data().toString();
    return out;
}

// MailUnavailableView

MailUnavailableView::MailUnavailableView(std::optional<MailAccessError> error, std::function<void()> onRetry,
                                         QWidget* parent)
    : QWidget(parent), m_error(error) {
    setObjectName(QStringLiteral("mailUnavailable"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(8);
    column->addWidget(new MailIcon(MailIcons::padlock, 32, MailColors::muted, false, this), 0, Qt::AlignHCenter);
    // Both labels start empty, and retext() fills them in.
    m_title = mailLabel({}, mailText(14, MailColors::ink, 600), this);
    m_title->setObjectName(QStringLiteral("mailUnavailableTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    m_text = mailLabel({}, mailText(12, MailColors::secondary), this);
    m_text->setObjectName(QStringLiteral("mailUnavailableText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(320);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    auto* retry = new QPushButton(this);
    retry->setObjectName(QStringLiteral("mailRetry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setFlat(true);
    retry->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:4px 8px;color:%1;}"
                                        "QPushButton:focus{outline:none;border:2px solid %1;border-radius:6px;}")
                             .arg(MailColors::accent.name()));
    retry->setFont(mailText(13, MailColors::accent, 600).font());
    // The callback is captured by value, so it lives as long as the connection. If it is empty, a
    // click does nothing.
    connect(retry, &QPushButton::clicked, this, [onRetry] {
        if (onRetry) onRetry();
    });
    m_retry = retry;
    column->addSpacing(4);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    // Registered last because retext() writes to both labels and the button, which must exist by
    // then.
    shared::onLanguage(this, [this] { retext(); });
}

void MailUnavailableView::setError(std::optional<MailAccessError> error) {
    m_error = error;
    retext();
}

QString MailUnavailableView::title() const { return m_title->text(); }
QString MailUnavailableView::text() const { return m_text->text(); }

// Picks translation keys from the error and sets all texts anew, so it serves a changed error and
// a changed language alike. No error and the value "other" both keep the general "not loaded"
// texts.
void MailUnavailableView::retext() {
    QString title = QStringLiteral("mail_not_loaded");
    QString text = QStringLiteral("mail_not_loaded_text");
    if (m_error) switch (*m_error) {
            case MailAccessError::notAMember: title = QStringLiteral("mail_no_access"); break;
            case MailAccessError::noMailbox: title = QStringLiteral("mail_no_mailbox"); break;
            case MailAccessError::mailboxSuspended: title = QStringLiteral("mail_mailbox_suspended"); break;
            case MailAccessError::mailSuspended: title = QStringLiteral("mail_off"); break;
            case MailAccessError::other: break;
        }
    // Each specific title has a matching text under the same key plus "_text": notAMember gives
    // "mail_no_access" and "mail_no_access_text". A new error case therefore needs both
    // translations.
    if (title != QLatin1String("mail_not_loaded")) text = title + QStringLiteral("_text");
    m_title->setText(shared::tr(title));
    m_text->setText(shared::tr(text));
    m_retry->setText(shared::tr(QStringLiteral("try_again")));
    // Trying again is offered only for the general failure. The four specific errors hide the
    // button.
    m_retry->setVisible(!m_error || *m_error == MailAccessError::other);
}

// MailSpinner

MailSpinner::MailSpinner(int size, QColor color, QWidget* parent)
    : QWidget(parent), m_size(size), m_color(std::move(color)), m_timer(new QTimer(this)) {
    setFixedSize(size, size);
    // A tick about every 16 ms turns the arc by 8 degrees, so a full turn takes 45 ticks, or
    // roughly 0.7 seconds.
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void MailSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is a tenth of the size but at least 1.5: a size of 32 gives 3.2, and a size of 12
    // gives 1.5.
    const qreal w = std::max(1.5, m_size / 10.0);
    p.setPen(QPen(m_color, w, Qt::SolidLine, Qt::RoundCap));
    // The inset keeps the stroke and its round ends inside the widget. The angle is negated
    // because Qt counts counter-clockwise, so a growing m_angle turns the arc clockwise.
    p.drawArc(QRectF(rect()).adjusted(w, w, -w, -w), -m_angle * 16, 270 * 16);
}

void MailSpinner::showEvent(QShowEvent* event) {
    // With animations turned off the timer never starts, and the arc is shown standing still.
    if (!shared::motion::animationsDisabled()) m_timer->start();
    QWidget::showEvent(event);
}

void MailSpinner::hideEvent(QHideEvent* event) {
    // A hidden spinner causes no wake-ups. The angle is kept, so it goes on from there when shown
    // again.
    m_timer->stop();
    QWidget::hideEvent(event);
}

}  // namespace mail
