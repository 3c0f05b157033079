/*
 * Builds and paints the mail sidebar: the mailbox card, the compose button, three foldable groups
 * of rows and a foot with buttons. State lives in the controller, and the sidebar binds to it: a
 * new mailbox runs rebuildRows and then refresh, while the other bound values run refresh alone.
 * The refresh pushes a complete look into the folder and tag rows, and a row repaints only if its
 * look differs from the last one. Taps and drops travel the other way, through callbacks that
 * carry a folder or tag id and call the controller. In the collapsed form, the rail, rows show
 * icons without names and fold states are ignored.
 */
#include "mail/pages/widgets/mail_sidebar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "mail/pages/mail_controller.h"
#include "mail/pages/widgets/mail_controls.h"
#include "mail/pages/widgets/mail_theme.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"
#include "shared/widgets/controls/controls_focus.h"

namespace mail {

using mail_domain::MailFolderEntity;
using mail_domain::MailFolderKind;
using mail_domain::MailTagEntity;

namespace {

// These keys serve twice: group() finds a group by them and the group header translates them for
// its title, so a changed key needs a matching translation.
const QString kFoldersGroup = QStringLiteral("mail_folders");
const QString kOwnGroup = QStringLiteral("mail_your_folders");
const QString kTagsGroup = QStringLiteral("mail_tags");

// Maps a folder kind to its icon; custom leaves the switch and gets the plain folder icon, as
// would a value that no case lists.
QStringList folderIcon(MailFolderKind kind) {
    switch (kind) {
        case MailFolderKind::inbox: return MailIcons::inbox;
        case MailFolderKind::starred: return MailIcons::star;
        case MailFolderKind::drafts: return MailIcons::page;
        case MailFolderKind::scheduled: return MailIcons::clock;
        case MailFolderKind::sent: return MailIcons::plane;
        case MailFolderKind::archive: return MailIcons::archive;
        case MailFolderKind::spam: return MailIcons::spam;
        case MailFolderKind::trash: return MailIcons::trash;
        case MailFolderKind::custom: break;
    }
    return MailIcons::folder;
}

// The folder's badge and its grey number.
std::pair<int, int> pillAndCount(const MailFolderEntity& f) {
    // At most one of the two numbers is set, because a wide row paints the count only when the
    // pill is 0. An inbox with 5 unread gives {5, 0}, drafts holding 3 mails give {0, 3}, and a
    // custom folder with 2 unread out of 40 gives {0, 2}.
    switch (f.kind) {
        case MailFolderKind::inbox: return {f.unreadEmails, 0};
        case MailFolderKind::starred: return {0, 0};
        case MailFolderKind::drafts:
        case MailFolderKind::scheduled: return {0, f.totalEmails};
        default: return {0, f.unreadEmails};
    }
}

void soon(QWidget* context) { shared::AppRouter::showSnackBar(context, QStringLiteral("coming_soon")); }

// After a drop: the number of changes the server refused, as an error snack
// bar while the sidebar is still there.
QCoro::Task<> tellRefused(QPointer<QWidget> context, QCoro::Task<int> task, QString one, QString other) {
    // The parameters are taken by value because the coroutine outlives the call that started it,
    // and references would dangle after the suspension. The widget can be destroyed during the
    // wait, so the pointer is tested only after it. With 1 refusal the text comes from one; with 3
    // it comes from other, with "3" filled in.
    const int refused = co_await std::move(task);
    if (!context || refused == 0) co_return;
    shared::AppRouter::showSnackBar(
        context, refused == 1 ? shared::tr(one) : shared::tr(other, {QString::number(refused)}), true);
}

// The chevron of a group's header, turned a quarter counter-clockwise when folded.
class MailChevron : public QWidget {
public:
    explicit MailChevron(QWidget* parent) : QWidget(parent) {
        setFixedSize(14, 14);
        // Lets a press on the chevron fall through to the header row beneath, which owns the fold
        // tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setAngle(qreal angle) {
        m_angle = angle;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the centre before the rotation, so the icon turns about its own
        // middle; that is why its rectangle runs from -7 to 7.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_angle);
        paintMailIcon(p, QRectF(-7, -7, 14, 14), MailIcons::chevronDown, MailColors::muted);
    }

private:
    qreal m_angle = 0;
};

}  // namespace

// The square of the mailbox card with the placeholder logo and, once a
// mailbox has loaded, the green status dot.
class MailCardLogo : public QWidget {
public:
    explicit MailCardLogo(QWidget* parent) : QWidget(parent) { setFixedSize(30, 30); }
    void setOnline(bool online) {
        // The sidebar calls this on every refresh, so an unchanged state must not cost a repaint.
        if (online == m_online) return;
        m_online = online;
        update();
    }
    bool online() const { return m_online; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF square(1, 1, 26, 26);
        p.setPen(QPen(MailColors::line, 1));
        p.setBrush(MailColors::ground);
        p.drawRoundedRect(square, 7, 7);
        shared::AppIcons::logoPlaceholder({.width = 16})
            .paint(p, QRectF(square.center() - QPointF(8, 8), QSizeF(16, 16)));
        if (!m_online) return;
        // The white outline sets the dot apart from the square it overlaps. The dot spans 20 to
        // 29, and with half the pen width outside it reaches 29.75, still inside the 30 pixel
        // widget.
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(shared::AppColors::success.s1);
        p.drawEllipse(QRectF(20, 20, 9, 9));
    }

private:
    bool m_online = false;
};

// MailSidebarRow

MailSidebarRow::MailSidebarRow(std::function<void()> onTap, QWidget* parent)
    : MailTapArea(std::move(onTap), parent), m_tooltip(new QTimer(this)) {
    setFixedHeight(30);
    // Makes Qt repaint the row when the pointer enters or leaves; without it the hover fill, which
    // paintEvent derives from underMouse, could appear late or linger.
    setAttribute(Qt::WA_Hover);
    m_tooltip->setSingleShot(true);
    m_tooltip->setInterval(kTooltipDelayMs);
    connect(m_tooltip, &QTimer::timeout, this, [this] {
        // Tested again when the delay ends, since the pointer may have left or the sidebar may
        // have been expanded while the timer ran.
        if (underMouse() && m_look.rail)
            QToolTip::showText(mapToGlobal(QPoint(width() + 4, 4)), mailPlainToolTip(m_look.name), this);
    });
}

void MailSidebarRow::setLook(Look look) {
    // Looks are compared as a whole, so the sidebar can resend all of them after any change and
    // only the rows that differ repaint.
    if (look == m_look) return;
    m_look = std::move(look);
    setAccessibleName(m_look.name);
    update();
}

void MailSidebarRow::setDropHandlers(std::function<bool(const MailDragData&)> accepts, std::function<void(bool)> onOver,
                                     std::function<void(const MailDragData&)> onDrop) {
    // The handlers are optional. A row that never gets them, such as a tag row, refuses drops
    // because accepts() tests for an empty function first; calling an empty std::function would
    // throw.
    m_accepts = std::move(accepts);
    m_onOver = std::move(onOver);
    m_onDrop = std::move(onDrop);
}

QSize MailSidebarRow::sizeHint() const { return {m_look.rail ? 40 : 200, 30}; }

void MailSidebarRow::dragEntered(const MailDragData&) {
    if (m_onOver) m_onOver(true);
}

void MailSidebarRow::dragLeft() {
    if (m_onOver) m_onOver(false);
}

bool MailSidebarRow::accepts(const MailDragData& data) const { return m_accepts && m_accepts(data); }

void MailSidebarRow::dropped(const MailDragData& data) {
    // Acceptance is asked again at the moment of the drop, because the mailbox may have changed
    // since the drag entered the row.
    if (m_onDrop && accepts(data)) m_onDrop(data);
}

bool MailSidebarRow::event(QEvent* event) {
    switch (event->type()) {
        // Reporting the event as handled keeps Qt's default tooltip away; the row shows its own
        // through the timer, and only in the rail.
        case QEvent::ToolTip: return true;
        case QEvent::Enter:
            // Outside the rail the name is painted in the row itself, so no tooltip is scheduled.
            if (m_look.rail) m_tooltip->start();
            break;
        case QEvent::Leave:
            m_tooltip->stop();
            if (QToolTip::isVisible() && QToolTip::text() == m_look.name) QToolTip::hideText();
            break;
        default: break;
    }
    return QWidget::event(event);
}

void MailSidebarRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look& l = m_look;
    // A row is hot while an acceptable drag is over it. This state wins over selection, and
    // selection wins over hover; hover is left out during a drag.
    const bool hot = l.dragging && l.accepting && l.over;
    // The opacity stays on the painter for the rest of this method, so the fill, icon, numbers,
    // name and focus ring of a refusing row all fade together.
    if (l.dragging && !l.accepting) p.setOpacity(0.4);
    // The half pixel inset puts the one pixel outline on pixel centres, so it stays crisp and is
    // not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Qt::transparent;
    if (hot)
        fill = mailTintOverWhite(MailColors::accent, 0.1);
    else if (l.selected)
        fill = MailColors::checkedRow;
    else if (underMouse() && !l.dragging)
        fill = MailColors::hoveredRow;
    p.setBrush(fill);
    // Each accepting row is outlined for the length of the drag, faintly at 0.35 and fully while
    // the drag is over it, so the possible targets can be seen before one is reached.
    if (l.dragging && l.accepting) {
        QColor outline = MailColors::accent;
        outline.setAlphaF(l.over ? 1.0 : 0.35);
        p.setPen(QPen(outline, 1));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawRoundedRect(box, 6, 6);
    const QColor text = hot ? MailColors::accent : (l.selected ? MailColors::ink : MailColors::strongSecondary);
    // The hot colour beats the row's own tint, and the tint beats the selected or normal colour; a
    // tag therefore keeps its colour when selected.
    const QColor iconColor =
        hot ? MailColors::accent : l.tint.value_or(l.selected ? MailColors::ink : MailColors::secondary);
    if (l.rail) {
        const QRectF icon(width() / 2.0 - 9, 6, 18, 18);
        paintMailIcon(p, icon, l.icon, iconColor);
        // There is no room for digits in the rail, so any positive pill becomes a dot on the
        // icon's upper right corner, and the grey count is not shown at all.
        if (l.pill > 0) {
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(MailColors::accent);
            p.drawEllipse(QRectF(icon.right() - 3, icon.top() - 3, 8, 8));
        }
    } else {
        paintMailIcon(p, QRectF(8, 6, 18, 18), l.icon, iconColor);
        // This is the free right edge, which moves left as numbers are painted. In a row 200 wide
        // it starts at 192; a badge whose digits measure 7 is 17 wide and starts at 175, so the
        // edge moves to 169 and the name gets 169 - 34 = 135 pixels.
        qreal right = width() - 8;
        if (l.pill > 0) {
            const QString number = QString::number(l.pill);
            const QFont font = mailText(11, Qt::white, 600).font();
            // The minimum of 16 equals the badge's height, so a narrow digit still gives a full
            // circle with the corner radius of 8.
            const qreal w = std::max<qreal>(16, QFontMetricsF(font).horizontalAdvance(number) + 10);
            const QRectF badge(right - w, 7, w, 16);
            p.setPen(Qt::NoPen);
            p.setBrush(MailColors::accent);
            p.drawRoundedRect(badge, 8, 8);
            p.setPen(Qt::white);
            p.setFont(font);
            p.drawText(badge, Qt::AlignCenter, number);
            right = badge.left() - 6;
        } else if (l.count > 0) {
            const QString number = QString::number(l.count);
            const QFont font = mailText(11, MailColors::muted, 500).font();
            const qreal w = QFontMetricsF(font).horizontalAdvance(number);
            p.setPen(hot ? MailColors::accent : MailColors::muted);
            p.setFont(font);
            p.drawText(QRectF(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, number);
            right -= w + 6;
        }
        const QFont font = mailText(13, text, l.selected ? 500 : 400).font();
        p.setFont(font);
        p.setPen(text);
        // The lower bound of 0 keeps the width from turning negative in a very narrow row; longer
        // names are elided to whatever is left.
        const QRectF name(34, 0, std::max<qreal>(0, right - 34), height());
        p.drawText(name, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(l.name, Qt::ElideRight, name.width()));
    }
    if (hasFocus()) shared::paintFocusRing(p, QRectF(rect()), 6);
}

// MailSidebarGroup

MailSidebarGroup::MailSidebarGroup(QString key, std::function<void()> onToggle, std::function<void()> onAdd,
                                   bool divider, QWidget* parent)
    : QWidget(parent), m_key(std::move(key)), m_turn(new QVariantAnimation(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_divider = new QWidget(this);
    m_divider->setFixedHeight(9);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background:transparent;border-top:1px solid %1;margin:4px 8px 4px 8px;")
                                 .arg(MailColors::line.name()));
    m_divider->setVisible(false);
    // A height of 0 also records that this group has no divider: setRail reads the maximum height
    // to decide whether it may show one.
    if (!divider) m_divider->setFixedHeight(0);
    column->addWidget(m_divider);

    // A tap on the chevron and the title folds the group.
    auto* header = new MailSidebarRow(std::move(onToggle), this);
    header->setObjectName(QStringLiteral("mailGroupHeader"));
    header->setFixedHeight(28);
    m_header = header;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 0, 2, 0);
    row->setSpacing(4);
    m_chevron = new MailChevron(header);
    row->addWidget(m_chevron);
    m_title = mailLabel({}, mailText(11, MailColors::secondary, 500), header);
    // Without this the label would take the press, and tapping the title would not fold the group.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title, 1);
    // An empty onAdd means no button is made, so later uses of m_add test for null. The button
    // does receive the mouse, unlike the chevron and title, so pressing it is separate from
    // folding.
    if (onAdd) {
        m_add = new MailIconButton(
            {.icon = MailIcons::plus, .tooltip = {}, .onTap = std::move(onAdd), .iconSize = 14, .box = 22}, header);
        row->addWidget(m_add);
    }
    shared::onLanguage(this, [this] {
        m_title->setText(shared::tr(m_key));
        if (m_add) m_add->setHint(shared::tr(QStringLiteral("mail_new")));
    });
    column->addWidget(header);
    m_body = new QWidget(this);
    m_rows = new QVBoxLayout(m_body);
    m_rows->setContentsMargins(0, 0, 0, 4);
    m_rows->setSpacing(1);
    column->addWidget(m_body);
    m_turn->setEasingCurve(shared::easeOutCurve());
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The current angle is kept here so that setRail can start the next turn from wherever
        // this one was interrupted.
        m_angle = v.toReal();
        static_cast<MailChevron*>(m_chevron)->setAngle(m_angle);
    });
}

void MailSidebarGroup::setRail(bool rail, bool folded) {
    // The rail overrides folding, because its headers are hidden and a folded group could not be
    // opened there. The sidebar keeps the folded keys itself, so the fold returns when the rail is
    // left.
    const bool foldedNow = folded && !rail;
    if (foldedNow != m_folded) {
        // The running turn is stopped before its values change. If folding is interrupted at -40
        // degrees, the unfolding runs from -40 to 0 instead of jumping to -90 first. Calls that
        // leave the fold state as it was skip this block, so a refresh does not restart the
        // animation.
        m_turn->stop();
        m_turn->setDuration(shared::motion::duration(150));
        m_turn->setStartValue(m_angle);
        m_turn->setEndValue(foldedNow ? -90.0 : 0.0);
        m_turn->start();
        // With a duration of 0 there is nothing to animate, so the end angle is set directly and
        // the chevron cannot be left at its old position.
        if (m_turn->duration() == 0) {
            m_turn->stop();
            m_angle = foldedNow ? -90.0 : 0.0;
            static_cast<MailChevron*>(m_chevron)->setAngle(m_angle);
        }
    }
    m_folded = foldedNow;
    m_rail = rail;
    m_header->setVisible(!rail);
    // The divider stands in for the hidden header in the rail, but only in groups created with
    // one.
    m_divider->setVisible(rail && m_divider->maximumHeight() > 0);
    m_body->setVisible(!m_folded);
}

// MailSidebar

MailSidebar::MailSidebar(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("mailSidebar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 8);
    column->setSpacing(10);

    // The mailbox card.
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("mailboxCard"));
    m_card->setFixedHeight(40);
    auto* card = new QHBoxLayout(m_card);
    card->setContentsMargins(5, 4, 8, 4);
    card->setSpacing(8);
    m_logo = new MailCardLogo(m_card);
    card->addWidget(m_logo);
    m_cardTexts = new QWidget(m_card);
    auto* texts = new QVBoxLayout(m_cardTexts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    m_address = mailLabel({}, mailText(13, MailColors::ink, 600), m_cardTexts);
    m_address->setObjectName(QStringLiteral("mailboxAddress"));
    m_address->setMinimumWidth(0);
    // The ignored horizontal policy lets the layout squeeze the label below the width of its text,
    // so a long address cannot force the sidebar wider.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_address);
    m_mailboxLabel = mailLabel({}, mailText(11, MailColors::secondary), m_cardTexts);
    texts->addWidget(m_mailboxLabel);
    card->addWidget(m_cardTexts, 1);
    m_chevron = new MailIcon(MailIcons::chevronUpDown, 14, MailColors::muted, false, m_card);
    card->addWidget(m_chevron);
    column->addWidget(m_card);

    m_compose = new MailFilledButton(
        MailIcons::compose, {},
        [this] {
            if (m_args.onCompose) m_args.onCompose();
        },
        this);
    m_compose->setObjectName(QStringLiteral("mailCompose"));
    column->addWidget(m_compose);

    // The groups.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(m_scroll);
    inner->setObjectName(QStringLiteral("mailSidebarGroups"));
    m_groups = new QVBoxLayout(inner);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(4);
    // The order of this list is the order on screen. The key is captured by value in the fold
    // callback, since the loop variable is gone by the time a header is tapped.
    for (const QString& key : {kFoldersGroup, kOwnGroup, kTagsGroup}) {
        std::function<void()> onAdd;
        if (key != kFoldersGroup) onAdd = [this] { soon(this); };
        auto* group = new MailSidebarGroup(
            key, [this, key] { toggleFold(key); }, std::move(onAdd), key != kFoldersGroup, inner);
        m_groupList.append(group);
        m_groups->addWidget(group);
    }
    // The stretch takes the spare height, so the groups stay together at the top when they are
    // shorter than the scroll area.
    m_groups->addStretch(1);
    m_scroll->setWidget(inner);
    // This has to follow setWidget, which turns the automatic background fill on for the widget it
    // receives. With the fill off here and on the viewport, the white painted by the sidebar shows
    // through.
    inner->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    // The foot.
    m_foot = new QWidget(this);
    m_foot->setObjectName(QStringLiteral("mailSidebarFoot"));
    m_footLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_foot);
    m_footLayout->setContentsMargins(0, 6, 0, 0);
    m_footLayout->setSpacing(4);
    m_settings =
        new MailIconButton({.icon = MailIcons::settings, .tooltip = {}, .onTap = [this] { soon(this); }}, m_foot);
    m_footLayout->addWidget(m_settings, 0, Qt::AlignHCenter);
    m_footLayout->addStretch(1);
    // Only the wide form can collapse. Otherwise the button stays null, which refresh checks, and
    // isRail ignores the controller's collapsed flag.
    if (m_args.wide) {
        m_collapse = new MailIconButton(
            {.icon = MailIcons::panelClose,
             .tooltip = {},
             .onTap =
                 [this] { m_args.controller->sidebarCollapsed.set(!m_args.controller->sidebarCollapsed.value()); }},
            m_foot);
        m_collapse->setObjectName(QStringLiteral("mailCollapse"));
        m_footLayout->addWidget(m_collapse, 0, Qt::AlignHCenter);
    }
    column->addWidget(m_foot);

    MailController* c = m_args.controller;
    // The rows must be brought in line with the new mailbox first, because refresh looks them up
    // by id and skips an id that has no row.
    shared::bind<std::optional<mail_domain::MailboxEntity>>(c->mailbox, this, [this](const auto&) {
        rebuildRows();
        refresh();
    });
    // These values change how rows look but not which rows exist, so a refresh is enough.
    const auto again = [this](const auto&) { refresh(); };
    shared::bind<QString>(c->folderId, this, again);
    shared::bind<std::optional<QString>>(c->tagId, this, again);
    shared::bind<bool>(c->sidebarCollapsed, this, again);
    shared::bind<std::optional<MailDragData>>(c->dragData, this, again);
    shared::bind<std::optional<QString>>(c->dropHint, this, again);
    shared::onLanguage(this, [this] { refresh(); });
}

MailSidebar::~MailSidebar() = default;

bool MailSidebar::isRail() const { return m_args.wide && m_args.controller->sidebarCollapsed.value(); }

bool MailSidebar::hasStatusDot() const { return m_logo->online(); }

MailSidebarGroup* MailSidebar::group(const QString& key) const {
    // An unknown key gives null. rebuildRows uses the result without a test and relies on the
    // constructor having made a group for each of the three keys.
    for (MailSidebarGroup* g : m_groupList)
        if (g->key() == key) return g;
    return nullptr;
}

// Besides being shown to the user, this text is what dropHint holds while a drag is over a folder.
// Both refresh and the leave handler compare against it, so the hint must be built here and
// nowhere else.
QString MailSidebar::actionOf(const MailFolderEntity& folder) {
    if (folder.id == mail_domain::kStarredFolderId) return shared::tr(QStringLiteral("mail_drop_star"));
    return shared::tr(QStringLiteral("mail_drop_move_to"), {folder.name});
}

bool MailSidebar::folderAccepts(const MailFolderEntity& folder, const MailDragData& data) {
    // Dropping messages on the folder they were dragged from would change nothing, so it is
    // refused before the kind is looked at.
    if (folder.id == data.folderId) return false;
    if (folder.kind == MailFolderKind::drafts || folder.kind == MailFolderKind::scheduled ||
        folder.kind == MailFolderKind::sent)
        return false;
    // The starred folder accepts if at least one dragged message still lacks a star: with two of
    // three starred the drop is accepted, with all three starred it is refused. An empty drag is
    // refused too, as any_of is false for it.
    if (folder.kind == MailFolderKind::starred)
        return std::any_of(data.messages.begin(), data.messages.end(),
                           [](const mail_domain::MailMessageEntity& m) { return !m.isStarred; });
    return true;
}

void MailSidebar::toggleFold(const QString& key) {
    // The removal reports whether the key was present, so one call both tests and unfolds; only a
    // key that was absent is inserted.
    if (!m_folded.remove(key)) m_folded.insert(key);
    refresh();
}

void MailSidebar::rebuildRows() {
    const auto& box = m_args.controller->mailbox.value();
    QStringList keys;
    if (box) {
        // The list records ids in their order, so adding, removing or reordering forces a rebuild,
        // while a new name or number does not. The prefixes keep a folder and a tag with the same
        // id apart: "f:7" and "t:7".
        for (const MailFolderEntity& f : box->folders) keys << QStringLiteral("f:") + f.id;
        for (const MailTagEntity& t : box->tags) keys << QStringLiteral("t:") + t.id;
    }
    if (keys == m_rowKeys) return;  // the same rows: they update in place
    m_rowKeys = keys;
    // Deleting a row widget also takes it out of its parent and layout. The maps are cleared right
    // afterwards, before anything can look up a deleted row, and with no mailbox they stay empty.
    qDeleteAll(m_folderRows);
    qDeleteAll(m_tagRows);
    m_folderRows.clear();
    m_tagRows.clear();
    if (!box) return;
    for (const MailFolderEntity& f : box->folders) {
        // The id is copied because the callbacks outlive this loop, and f refers into a mailbox
        // value that the controller can replace.
        const QString id = f.id;
        MailSidebarGroup* g = group(f.kind == MailFolderKind::custom ? kOwnGroup : kFoldersGroup);
        auto* row = new MailSidebarRow(
            [this, id] {
                m_args.controller->selectFolder(id);
                if (m_args.onPicked) m_args.onPicked();
            },
            g);
        row->setObjectName(QStringLiteral("mailFolder_") + id);
        // Looks the folder up at the time of the call. Rows survive changes of name and numbers,
        // so a captured entity would go stale; a folder that has vanished gives nullopt, which the
        // handlers treat as refusal or ignore.
        const auto folderNow = [this, id]() -> std::optional<MailFolderEntity> {
            const auto& b = m_args.controller->mailbox.value();
            if (!b) return std::nullopt;
            for (const MailFolderEntity& x : b->folders)
                if (x.id == id) return x;
            return std::nullopt;
        };
        row->setDropHandlers(
            [folderNow](const MailDragData& data) {
                const auto folder = folderNow();
                return folder && folderAccepts(*folder, data);
            },
            [this, folderNow](bool over) {
                const auto folder = folderNow();
                if (!folder) return;
                const auto& drag = m_args.controller->dragData.value();
                const QString action = actionOf(*folder);
                // Entering sets the hint, or clears it if this folder refuses the drag. Leaving
                // clears it only while it still holds this folder's text, so if the next row has
                // already set its own hint, a late leave from this one does not wipe it.
                if (over)
                    m_args.controller->dropHint.set(drag && folderAccepts(*folder, *drag) ? std::optional(action)
                                                                                          : std::nullopt);
                else if (m_args.controller->dropHint.value() == action)
                    m_args.controller->dropHint.set(std::nullopt);
                refresh();
            },
            [this, folderNow](const MailDragData& data) {
                if (const auto folder = folderNow()) drop(*folder, data);
            });
        g->rows()->addWidget(row);
        m_folderRows.insert(id, row);
    }
    for (const MailTagEntity& t : box->tags) {
        const QString id = t.id;
        // Tag rows get no drop handlers, so messages cannot be dropped on them.
        auto* row = new MailSidebarRow(
            [this, id] {
                m_args.controller->selectTag(id);
                if (m_args.onPicked) m_args.onPicked();
            },
            group(kTagsGroup));
        row->setObjectName(QStringLiteral("mailTag_") + id);
        group(kTagsGroup)->rows()->addWidget(row);
        m_tagRows.insert(id, row);
    }
}

// Recomputes everything visible from the controller's present state and keeps no record of what
// changed, so it can be called at any time and repeated without harm. Without a mailbox the row
// loops are skipped and the card loses its label and status dot.
void MailSidebar::refresh() {
    MailController* c = m_args.controller;
    const bool rail = isRail();
    const auto& box = c->mailbox.value();
    const auto me = c->me();
    m_logo->setOnline(box.has_value());
    m_address->setText(me ? me->email : QString());
    m_mailboxLabel->setText(box ? shared::tr(QStringLiteral("mail_personal_mailbox")) : QString());
    m_cardTexts->setVisible(!rail);
    m_chevron->setVisible(!rail);
    // The id selector limits the border to the card; a bare rule would be inherited by the logo
    // and labels inside it.
    m_card->setStyleSheet(
        rail ? QString()
             : QStringLiteral("#mailboxCard{border:1px solid %1;border-radius:8px;}").arg(MailColors::line.name()));
    m_card->setAttribute(Qt::WA_StyledBackground, !rail);
    // The caption moves from the label to the hint in the rail, so the button is named in one
    // place or the other, never both.
    m_compose->setLabel(rail ? QString() : shared::tr(QStringLiteral("mail_compose")));
    m_compose->setHint(rail ? shared::tr(QStringLiteral("mail_compose")) : QString());
    for (MailSidebarGroup* g : m_groupList) g->setRail(rail, m_folded.contains(g->key()));
    const auto& drag = c->dragData.value();
    if (box) {
        for (const MailFolderEntity& f : box->folders) {
            MailSidebarRow* row = m_folderRows.value(f.id);
            if (!row) continue;
            const auto [pill, count] = pillAndCount(f);
            const bool accepting = drag && folderAccepts(f, *drag);
            // A folder counts as selected only while no tag is chosen, so a folder and a tag are
            // not highlighted together. The over flag also requires acceptance, and it recognises
            // the row by comparing the hint with this folder's action text.
            row->setLook({.name = f.name,
                          .icon = folderIcon(f.kind),
                          .tint = std::nullopt,
                          .pill = pill,
                          .count = count,
                          .selected = !c->tagId.value() && f.id == c->folderId.value(),
                          .rail = rail,
                          .dragging = drag.has_value(),
                          .accepting = accepting,
                          .over = accepting && c->dropHint.value() == actionOf(f)});
        }
        for (const MailTagEntity& t : box->tags) {
            MailSidebarRow* row = m_tagRows.value(t.id);
            if (!row) continue;
            // Tags carry no pill or count here, and their stored colour, alpha included, becomes
            // the icon's tint.
            row->setLook({.name = t.name,
                          .icon = MailIcons::tag,
                          .tint = QColor::fromRgba(t.color),
                          .selected = c->tagId.value() == t.id,
                          .rail = rail,
                          .dragging = drag.has_value()});
        }
    }
    m_settings->setHint(shared::tr(QStringLiteral("mail_settings")));
    if (m_collapse) {
        m_collapse->setIcon(rail ? MailIcons::panelOpen : MailIcons::panelClose);
        m_collapse->setHint(
            shared::tr(rail ? QStringLiteral("mail_expand_menu") : QStringLiteral("mail_collapse_menu")));
    }
    // The foot buttons stand above each other in the rail, which is too narrow to hold them side
    // by side.
    m_footLayout->setDirection(rail ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout()->setContentsMargins(rail ? 6 : 8, 10, rail ? 6 : 8, 8);
}

void MailSidebar::drop(const MailFolderEntity& folder, const MailDragData& data) {
    const int n = int(data.messages.size());
    MailController* c = m_args.controller;
    // Dropping on the starred folder adds stars and moves nothing, so it returns before the move
    // below.
    if (folder.id == mail_domain::kStarredFolderId) {
        shared::AppRouter::showSnackBar(
            this, n == 1 ? shared::tr(QStringLiteral("mail_drop_starred_one"))
                         : shared::tr(QStringLiteral("mail_drop_starred_other"), {QString::number(n)}));
        // The task is detached so that the drop handler returns at once. tellRefused holds the
        // sidebar through a QPointer, so closing the sidebar meanwhile only drops the error
        // message and does not stop the starring.
        common::detach(tellRefused(this, c->starMessages(data.messages), QStringLiteral("mail_star_failed_one"),
                                   QStringLiteral("mail_star_failed_other")),
                       QStringLiteral("star the dropped messages"));
        return;
    }
    // Told at once: the messages leave the list before the server answers.
    shared::AppRouter::showSnackBar(
        this, n == 1 ? shared::tr(QStringLiteral("mail_drop_moved_one"), {folder.name})
                     : shared::tr(QStringLiteral("mail_drop_moved_other"), {QString::number(n), folder.name}));
    // The success text above is already on screen by now; if the server refuses some of the
    // messages, a second snack bar follows with their number.
    common::detach(tellRefused(this, c->moveMessages(data.messages, folder.id), QStringLiteral("mail_move_failed_one"),
                               QStringLiteral("mail_move_failed_other")),
                   QStringLiteral("move the dropped messages"));
}

void MailSidebar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), MailColors::white); }

}  // namespace mail
