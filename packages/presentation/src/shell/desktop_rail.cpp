/*
 * Lays out and paints the vertical strip of controls that switches the desktop between its
 * sections, with notifications, help and the account at its foot. The rail decides nothing about
 * what is selected: a tap only runs a callback from its arguments, and the owner answers through
 * DesktopRail::update(), which hands selection, unread count and visibility to the tiles. Tiles
 * and account button keep just what they need to paint and repaint themselves when it changes.
 * Mouse and keyboard end in the same callback for each control.
 */
#include "presentation/shell/desktop_rail.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/controls_focus.h"
#include "shared/widgets/images/custom_network_image_widget.h"

namespace presentation {

using namespace shared;

namespace desktop_rail_parts {

// Written as 0xAARRGGBB. They are turned into colours with QColor::fromRgba(), which keeps the
// alpha byte; the plain QColor(QRgb) constructor would drop it.
constexpr QRgb kBorder = 0xFFE1E5E9;
constexpr QRgb kDivider = 0xFFD0D5DB;
constexpr QRgb kHelpHover = 0xFFF1F3F5;
constexpr QRgb kSelectedTile = 0xFFD3EBE2;
constexpr QRgb kSelectedIcon = 0xFF0B5E48;
constexpr QRgb kIcon = 0xFF3D4550;
constexpr QRgb kBadgeRed = 0xFFC9372C;
constexpr QRgb kAvatarViolet = 0xFF7C3AED;
constexpr QRgb kInCallRed = 0xFFEF4444;
constexpr QRgb kOnlineGreen = 0xFF22A447;

// The widths differ from section to section, so RailTile::paintEvent() centres each icon by its
// own size. There is no default case, which lets the compiler point out a section added without an
// icon; a value outside the enum gets an empty icon.
VectorIcon sectionIcon(DesktopSection section, QColor color) {
    switch (section) {
        case DesktopSection::office: return AppIcons::navOffice({.color = color, .width = 20});
        case DesktopSection::chat: return AppIcons::navConversations({.color = color, .width = 20});
        case DesktopSection::tasks: return AppIcons::navTasks({.color = color, .width = 20});
        case DesktopSection::calendar: return AppIcons::taskCalendarMonth({.color = color, .width = 21});
        case DesktopSection::mail: return AppIcons::mailIcon({.color = color, .width = 20});
        case DesktopSection::crm: return AppIcons::tileCrm({.color = color, .width = 19});
        case DesktopSection::activity: return AppIcons::syncTime({.color = color, .width = 20});
        case DesktopSection::apps: return AppIcons::widgetIcon({.color = color, .width = 20});
    }
    return {};
}

// A button at the rail's foot (notifications, help): its icon, with a
// rounded grey box under the pointer and nothing else around it.
class FootButton : public QAbstractButton {
public:
    FootButton(const QString& name, IconBuilder icon, QWidget* parent)
        : QAbstractButton(parent), m_icon(std::move(icon)) {
        setObjectName(name);
        setFixedSize(qRound(units::h(44)), qRound(units::h(40)));
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves, which paintEvent() relies
        // on for its underMouse() test.
        setAttribute(Qt::WA_Hover);
        // The keyboard reaches it; a click leaves no ring behind.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // Painted from back to front: hover box, focus ring, icon. The icon is made anew on each
    // paint, so it takes the screen scale of that moment.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (underMouse()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kHelpHover));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        if (hasFocus()) paintFocusRing(p, QRectF(rect()), 10);
        const VectorIcon icon = m_icon({.color = QColor::fromRgba(kIcon), .width = units::h(21)});
        const QSizeF size = icon.size();
        // Centre minus half the size gives the top-left corner. In a 44 by 40 button the centre is
        // (22, 20), so an icon of 21 by 21 starts at (11.5, 9.5).
        icon.paint(p, QRectF(QRectF(rect()).center() - QPointF(size.width() / 2, size.height() / 2), size));
    }

    void keyPressEvent(QKeyEvent* event) override {
        // click() emits clicked(), the same signal a mouse click gives, so the rail connects only
        // once. Repeats from a held key go to the base class and do not click again here.
        if (isActivationKey(event) && !event->isAutoRepeat()) return click();
        QAbstractButton::keyPressEvent(event);
    }

private:
    IconBuilder m_icon;
};

// Enter, Return or Space on a focused rail control: its tap.
bool tapOnKey(QKeyEvent* event, const std::function<void()>& onTap) {
    // False tells the caller that the key was not used, and the caller then passes it to QWidget,
    // which ignores it so that a parent can have it. That also happens for a held key's repeats
    // and for a control without a callback.
    if (!isActivationKey(event) || event->isAutoRepeat() || !onTap) return false;
    onTap();
    return true;
}

}  // namespace desktop_rail_parts

RailTile::RailTile(DesktopSection section, QWidget* parent) : QWidget(parent), m_section(section) {
    setObjectName(QStringLiteral("railTile_") + labelKey(section));
    // 70 by 40, not scaled. The width beyond the 36 wide box leaves room for the badge, which
    // reaches 10 past the box's right edge.
    setFixedSize(72 - 2, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    onLanguage(this, [this] { setToolTip(shared::tr(labelKey(m_section))); });
}

// The key serves twice, as the translation key of the tooltip and as the end of the object name
// ("crm" gives "railTile_crm"), so changing one here changes both.
QString RailTile::labelKey(DesktopSection section) {
    switch (section) {
        case DesktopSection::office: return QStringLiteral("office");
        case DesktopSection::chat: return QStringLiteral("chat");
        case DesktopSection::tasks: return QStringLiteral("tasks");
        case DesktopSection::calendar: return QStringLiteral("calendar");
        case DesktopSection::mail: return QStringLiteral("mail");
        case DesktopSection::crm: return QStringLiteral("crm");
        case DesktopSection::activity: return QStringLiteral("activity");
        case DesktopSection::apps: return QStringLiteral("apps");
    }
    return {};
}

// DesktopRail::update() calls this on every tile at each refresh; leaving early on an equal value
// limits the repaint to the tiles that changed.
void RailTile::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    QWidget::update();
}

// Keeps the full count; it is shortened only when painted, in badgeText().
void RailTile::setBadge(qint64 count) {
    if (count == m_badge) return;
    m_badge = count;
    QWidget::update();
}

// Zero and negative counts give an empty string, which paintEvent() takes as "no badge". 99 is
// shown as "99", while 100 and above become "99+".
QString RailTile::badgeText() const {
    if (m_badge <= 0) return {};
    return m_badge >= 100 ? QStringLiteral("99+") : QString::number(m_badge);
}

void RailTile::paintEvent(QPaintEvent*) {
    using namespace desktop_rail_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With the width of 70 the box starts at (70 - 36) / 2 = 17, so it covers 17 to 53 across and
    // 2 to 38 down. Icon, ring and badge are all placed from it.
    const QRectF box(QPointF((width() - 36) / 2.0, 2), QSizeF(36, 36));
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kSelectedTile));
        p.drawRoundedRect(box, 10, 10);
    }
    const VectorIcon icon = sectionIcon(m_section, QColor::fromRgba(m_selected ? kSelectedIcon : kIcon));
    const QSizeF size = icon.size();
    icon.paint(p, QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size));
    // The ring stands 2 outside the box, and its radius grows by the same 2, from 10 to 12, to
    // keep the corners parallel. It then uses the tile's full height of 40.
    if (hasFocus()) paintFocusRing(p, box.adjusted(-2, -2, 2, 2), 12);
    const QString text = badgeText();
    if (text.isEmpty()) return;
    const TextStyle style = TextStyles::black.builder(10, Qt::white);
    const QFontMetricsF metrics(style.font());
    // The minimum of 20 equals the pill's height, so a short count looks round: text 6 wide would
    // need 14 and gets 20, text 22 wide gets 30. The right edge is tied to the box, so a longer
    // count grows to the left.
    const qreal w = std::max<qreal>(20, metrics.horizontalAdvance(text) + 8);
    // The pill's top-right corner sits 9 above and 10 right of the box's.
    const QRectF pill(box.right() + 10 - w, box.top() - 9 + 6, w, 20);
    // The pen is 2 wide and centred on the outline, so the shape is drawn 1 inside the pill to
    // keep the white rim within it.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor::fromRgba(kBadgeRed));
    p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 9, 9);
    p.setFont(style.font());
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, text);
}

// The tap comes on release, and only with the pointer still over the tile, so pressing and then
// dragging off cancels it.
void RailTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
}

void RailTile::keyPressEvent(QKeyEvent* event) {
    using namespace desktop_rail_parts;
    if (!tapOnKey(event, onTap)) QWidget::keyPressEvent(event);
}

AccountButton::AccountButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accountButton"));
    const int side = qRound(units::h(34));
    // The avatar is drawn at (2, 2), and the extra 4 leaves 2 on every side for the focus ring: a
    // side of 34 makes a widget of 38.
    setFixedSize(side + 4, side + 4);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Passes the stored name back in, so the whole tooltip is put together again with the current
    // translations.
    onLanguage(this, [this] { setWorkspace(m_workspace); });
}

// Takes the first character of each name that is there: "mia" and "berg" give "MB", "mia" alone
// gives "M", and no names give an empty string, which leaves the disc blank.
QString AccountButton::initials(const std::optional<QString>& firstName, const std::optional<QString>& lastName) {
    QString out;
    for (const auto& name : {firstName, lastName})
        if (name && !name->isEmpty()) out += name->left(1).toUpper();
    return out;
}

// Replaces everything shown about the user at once. The old photo widget is deleted on each call,
// even for the same address, and the pointer is cleared so that an empty address leaves only the
// initials.
void AccountButton::setUser(const QString& initials, const QString& photo, bool inCall) {
    m_initials = initials;
    m_inCall = inCall;
    delete m_photo;
    m_photo = nullptr;
    if (!photo.isEmpty()) {
        const int side = qRound(units::h(34));
        m_photo = new CustomNetworkImageWidget(
            {.url = photo, .fit = ImageFit::Cover, .width = qreal(side), .height = qreal(side)}, this);
        m_photo->setGeometry(2, 2, side, side);
        // Cuts the square image down to the round shape of the disc beneath it.
        m_photo->setMask(QRegion(0, 0, side, side, QRegion::Ellipse));
        // Clicks pass through the photo to the button, whose mouseReleaseEvent() handles them.
        m_photo->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until it is shown. It is
        // also stacked above its older siblings, hence the lower() that follows.
        m_photo->show();
        m_photo->lower();  // under the presence dot
    }
    // The repaint covers the children too, so the presence dot reads the new call state without
    // being told.
    QWidget::update();
}

// The name is stored for the language callback set up in the constructor. An empty name leaves the
// tooltip at its first line, the settings label.
void AccountButton::setWorkspace(const QString& workspaceName) {
    m_workspace = workspaceName;
    QString tip = shared::tr(QStringLiteral("settings"));
    if (!workspaceName.isEmpty())
        tip += u'\n' + shared::tr(QStringLiteral("workspace")) + QStringLiteral(": ") + workspaceName;
    setToolTip(tip);
}

// The disc and initials are painted whether or not there is a photo; the photo is a child widget
// and stands over them.
void AccountButton::paintEvent(QPaintEvent*) {
    using namespace desktop_rail_parts;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = units::h(34);
    const QRectF disc(2, 2, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kAvatarViolet));
    p.drawEllipse(disc);
    p.setPen(Qt::white);
    p.setFont(TextStyles::black.builder(12, Qt::white).font());
    p.drawText(disc, Qt::AlignCenter, m_initials);
    if (hasFocus()) paintFocusRing(p, QRectF(rect()), width() / 2.0);
}

void AccountButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
}

void AccountButton::keyPressEvent(QKeyEvent* event) {
    using namespace desktop_rail_parts;
    if (!tapOnKey(event, onTap)) QWidget::keyPressEvent(event);
}

// The presence dot is a child so that it stands over the photo.
class PresenceDot : public QWidget {
public:
    explicit PresenceDot(AccountButton* button) : QWidget(button), m_button(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(11, 11);
        // 1 outside the avatar's bottom-right corner.
        const int side = qRound(units::h(34));
        // For a side of 34 the dot starts at 26 and ends at 37, while the avatar ends at 36.
        move(2 + side - 10, 2 + side - 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace desktop_rail_parts;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        // Asked at each paint, so the dot holds no state of its own. The button is its parent and
        // therefore outlives it.
        p.setBrush(QColor::fromRgba(m_button->inCall() ? kInCallRed : kOnlineGreen));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    AccountButton* m_button;
};

DesktopRail::DesktopRail(DesktopRailArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    using namespace desktop_rail_parts;
    setObjectName(QStringLiteral("desktopRail"));
    setFixedWidth(qRound(units::h(72)));
    auto* column = new QVBoxLayout(this);
    const int pad = qRound(units::h(10));
    // The right margin of 1 keeps the controls off the border line that paintEvent() draws in the
    // last pixel column.
    column->setContentsMargins(0, pad, 1, pad);
    column->setSpacing(0);
    for (DesktopSection s : {DesktopSection::office, DesktopSection::chat, DesktopSection::tasks,
                             DesktopSection::calendar, DesktopSection::mail, DesktopSection::activity}) {
        auto* tile = new RailTile(s, this);
        // The section is captured by value, because the loop variable is gone by the time of a
        // tap. The tile does not mark itself as selected; that comes back through update().
        tile->onTap = [this, s] {
            if (m_args.onSelect) m_args.onSelect(s);
        };
        m_tiles << tile;
        column->addWidget(tile, 0, Qt::AlignHCenter);
    }
    // A line 6 below the top of its 13 high place, painted by the rail.
    m_divider = new QWidget(this);
    m_divider->setFixedSize(32, 13);
    m_divider->setObjectName(QStringLiteral("railDivider"));
    column->addWidget(m_divider, 0, Qt::AlignHCenter);
    // The CRM and, after it, the applications pane with every application.
    for (DesktopSection s : {DesktopSection::crm, DesktopSection::apps}) {
        auto* tile = new RailTile(s, this);
        tile->onTap = [this, s] {
            if (m_args.onSelect) m_args.onSelect(s);
        };
        m_tiles << tile;
        column->addWidget(tile, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, which pushes what follows to the foot of the rail.
    column->addStretch(1);

    auto* bell = new FootButton(QStringLiteral("railNotifications"), AppIcons::settingsNotifications, this);
    onLanguage(bell, [bell] { bell->setToolTip(shared::tr(QStringLiteral("notifications"))); });
    connect(bell, &QAbstractButton::clicked, this, [this] {
        if (m_args.onNotifications) m_args.onNotifications();
    });
    m_notifications = bell;
    column->addWidget(bell, 0, Qt::AlignHCenter);
    auto* help = new FootButton(QStringLiteral("railHelp"), AppIcons::questionIcon, this);
    onLanguage(help, [help] { help->setToolTip(shared::tr(QStringLiteral("help_key"))); });
    connect(help, &QAbstractButton::clicked, this, [this] {
        if (m_args.onHelp) m_args.onHelp();
    });
    m_help = help;
    column->addWidget(help, 0, Qt::AlignHCenter);
    column->addSpacing(qRound(units::h(8)));
    m_account = new AccountButton(this);
    // Made after the button, which is its parent and deletes it, so no pointer is kept.
    new PresenceDot(m_account);
    m_account->onTap = [this] {
        if (m_args.onAccount) m_args.onAccount();
    };
    column->addWidget(m_account, 0, Qt::AlignHCenter);
    column->addSpacing(qRound(units::h(4)));
}

// Takes the section really shown, which may differ from the one last asked for. Only chat, tasks
// and CRM can be hidden: with chat on and the other two off, six of the eight tiles remain.
void DesktopRail::update(DesktopSection effective, bool chat, qint64 chatBadge, bool tasks, bool crm) {
    for (RailTile* tile : m_tiles) {
        tile->setSelected(tile->section() == effective);
        bool shown = true;
        if (tile->section() == DesktopSection::chat) {
            shown = chat;
            tile->setBadge(chatBadge);
        }
        if (tile->section() == DesktopSection::tasks) shown = tasks;
        if (tile->section() == DesktopSection::crm) shown = crm;
        tile->setVisible(shown);
    }
    // The line goes with the CRM tile, so without it the applications tile follows the upper group
    // directly.
    m_divider->setVisible(crm);
}

// Uses isHidden(), which tells whether a tile itself was hidden, so the answer is right even
// before the window is on screen. The order is that of the layout.
QList<RailTile*> DesktopRail::shownTiles() const {
    QList<RailTile*> out;
    for (RailTile* tile : m_tiles)
        if (!tile->isHidden()) out << tile;
    return out;
}

RailTile* DesktopRail::tile(DesktopSection section) const {
    for (RailTile* tile : m_tiles)
        if (tile->section() == section) return tile;
    return nullptr;
}

void DesktopRail::paintEvent(QPaintEvent*) {
    using namespace desktop_rail_parts;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(kBorder));
    // Row 6 of the 13 high place leaves 6 rows above the line and 6 below it. The divider widget
    // only reserves the space and gives the position.
    if (m_divider->isVisible())
        p.fillRect(QRect(m_divider->x(), m_divider->y() + 6, m_divider->width(), 1), QColor::fromRgba(kDivider));
}

}  // namespace presentation
