/*
 * Draws the bottom bar and turns releases on it into callbacks. The width is split into five
 * cells, with the create button over the middle one and the tabs in the others. Painting and hit
 * testing share the same geometry helpers, so a change to a cell moves both what is seen and what
 * reacts. m_fill holds the opacity of each tab's pill, which setCurrent fades while the selected
 * tab itself changes at once.
 */
#include "crm/widgets/crm_bottom_nav.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "crm/theme/crm_theme.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace crm {

namespace units = shared::units;
using shared::argb;

namespace {
constexpr int kCells = 5;
// The cell index of each tab: the create button takes the middle one.
int cellOf(CrmTabItem tab) {
    // Depends on the numeric order of the enum: values 0 and 1 keep their cell, 2 goes to cell 3
    // and 3 to cell 4.
    const int i = int(tab);
    return i < 2 ? i : i + 1;
}
}  // namespace

QString crmTabLabel(CrmTabItem tab) {
    switch (tab) {
        case CrmTabItem::overview: return QStringLiteral("Overview");
        case CrmTabItem::chats: return QStringLiteral("Chats");
        case CrmTabItem::opportunities: return QStringLiteral("Opportunities");
        case CrmTabItem::more: return QStringLiteral("More");
    }
    return {};
}

// paintEvent calls the returned builder without a check, so a tab added to kCrmTabs needs a case
// here too.
shared::IconBuilder crmTabIcon(CrmTabItem tab) {
    switch (tab) {
        case CrmTabItem::overview: return shared::AppIcons::navHome;
        case CrmTabItem::chats: return shared::AppIcons::messageIcon;
        case CrmTabItem::opportunities: return shared::AppIcons::taskBriefcase;
        case CrmTabItem::more: return shared::AppIcons::moreSquare;
    }
    return nullptr;
}

CrmBottomNav::CrmBottomNav(CrmBottomNavArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("crmBottomNav"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    // The starting tab is shown selected straight away, without a fade.
    for (CrmTabItem tab : kCrmTabs) m_fill[int(tab)] = tab == m_args.current ? 1 : 0;
}

// The height adds up what paintEvent stacks: 10 above the pill, 32 for the pill, a gap of 4, 16
// for the label, 14 below and 1 for the top line, 77 in all before scaling.
QSize CrmBottomNav::sizeHint() const { return {qRound(units::w(360)), qRound(units::h(10 + 32 + 4 + 16 + 14 + 1))}; }

// Does not call onSelect, so the owner can call this from that callback without a loop.
void CrmBottomNav::setCurrent(CrmTabItem tab) {
    if (tab == m_args.current) return;
    const CrmTabItem before = m_args.current;
    // Changed before the fade starts, because both handlers below compare against m_args.current
    // to tell which tab should end up filled.
    m_args.current = tab;
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(shared::motion::duration(180));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Fades may overlap when tabs change quickly, so each tick checks whether its tabs are still
    // the right ones. The max and min let a pill being selected only gain opacity and one being
    // left only lose it; an older fade's target that is no longer current goes to 0.
    connect(fade, &QVariantAnimation::valueChanged, this, [this, before, tab](const QVariant& v) {
        const qreal t = v.toReal();
        m_fill[int(before)] = before == m_args.current ? 1 : std::min(m_fill[int(before)], 1 - t);
        m_fill[int(tab)] = tab == m_args.current ? std::max(m_fill[int(tab)], t) : 0;
        update();
    });
    // Settles every tab at exactly 0 or 1, whatever the ticks left behind. It is connected before
    // start so that a fade ending immediately is caught as well.
    connect(fade, &QVariantAnimation::finished, this, [this] {
        for (CrmTabItem t : kCrmTabs) m_fill[int(t)] = t == m_args.current ? 1 : 0;
        update();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    update();
}

void CrmBottomNav::setBadge(int badge) {
    if (badge == m_args.badge) return;
    m_args.badge = badge;
    update();
}

// Both edges come from the same rounded-down formula, so neighbours meet without gaps or overlap.
// A width of 362 gives edges at 0, 72, 144, 217, 289 and 362. The top starts at 1, under the
// dividing line.
QRect CrmBottomNav::cell(int index) const {
    const int x0 = width() * index / kCells;
    const int x1 = width() * (index + 1) / kCells;
    return {x0, 1, x1 - x0, height() - 1};
}

QRect CrmBottomNav::cellRect(CrmTabItem tab) const { return cell(cellOf(tab)); }
QRect CrmBottomNav::createRect() const {
    const int side = qRound(units::h(56));
    const QRect c = cell(2);
    return {c.center().x() - side / 2, c.top() + qRound(units::h(10)) - qRound(units::h(2)) - side / 4, side, side};
}

QRect CrmBottomNav::pillRect(const QRect& c) const {
    // Keeps the pill inside a narrow cell: a 64 wide pill in a 60 wide cell becomes 56.
    const int w = std::min(qRound(units::h(64)), c.width() - 4);
    const int h = qRound(units::h(32));
    return {c.center().x() - w / 2, c.top() + qRound(units::h(10)), w, h};
}

QString CrmBottomNav::badgeText() const { return m_args.badge > 0 ? QString::number(m_args.badge) : QString(); }

// Empty for a count of zero or less, which paintEvent takes as no badge. The width is never below
// the height, so a single digit sits in a circle and longer numbers stretch it. The font must
// match the one paintEvent draws with, or the text would not fit what was measured.
QRect CrmBottomNav::badgeRect() const {
    if (m_args.badge <= 0) return {};
    const QRect pill = pillRect(cellRect(CrmTabItem::chats));
    const QFont font = shared::TextStyles::bold.builder(units::h(10), Qt::white).font();
    const int h = qRound(units::h(16));
    const int w = std::max(h, QFontMetrics(font).horizontalAdvance(badgeText()) + qRound(units::h(8)));
    return {pill.left() + qRound(units::h(36)), pill.top(), w, h};
}

void CrmBottomNav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), argb(0xFFF7F8FA));
    p.fillRect(QRect(0, 0, width(), 1), argb(0xFFE4E7EB));
    for (CrmTabItem tab : kCrmTabs) {
        const QRect c = cellRect(tab);
        const QRect pill = pillRect(c);
        // Icon and label switch with the selection at once; just the pill behind them fades.
        const bool selected = tab == m_args.current;
        QColor fill = argb(0xFFD3EBE2);
        fill.setAlphaF(m_fill[int(tab)]);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
        const qreal icon = units::h(22);
        crmTabIcon(tab)({.color = selected ? argb(0xFF0B5E48) : argb(0xFF3D4550), .width = icon})
            .paint(p, QRectF(pill.center().x() - icon / 2 + 0.5, pill.center().y() - icon / 2 + 0.5, icon, icon));
        // The label on one line, shrunk to fit the cell.
        qreal size = units::h(12);
        QFont font = (selected ? shared::TextStyles::black : shared::TextStyles::medium)
                         .builder(size, selected ? argb(0xFF1F2328) : argb(0xFF3D4550))
                         .font();
        const int room = c.width() - 4;
        const int advance = QFontMetrics(font).horizontalAdvance(crmTabLabel(tab));
        // Scales the pixel size by the room available: a label 80 wide at size 12 with room for 60
        // drops to 9. Rounding down helps it fit, and the floor of 1 keeps the size valid.
        if (advance > room && advance > 0) font.setPixelSize(std::max(1, int(font.pixelSize() * room / advance)));
        p.setFont(font);
        p.setPen(selected ? argb(0xFF1F2328) : argb(0xFF3D4550));
        p.drawText(QRect(c.left(), pill.bottom() + qRound(units::h(4)), c.width(), qRound(units::h(16))),
                   Qt::AlignHCenter | Qt::AlignTop, crmTabLabel(tab));
    }
    if (const QRect badge = badgeRect(); !badge.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(CrmColors::alert);
        p.drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
        p.setFont(shared::TextStyles::bold.builder(units::h(10), Qt::white).font());
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, badgeText());
    }
    // The create button, raised above the row, with its soft green shadow.
    const QRectF create = createRect();
    QColor shadow = CrmColors::accent;
    // The stacked layers reach from 7 units beyond the button on each side down to just over 1, so
    // the tint builds up towards it.
    for (int i = 6; i > 0; --i) {
        shadow.setAlphaF(0.3 / 12);
        p.setBrush(shadow);
        const qreal grow = units::h(14) * i / 6.0;
        p.drawRoundedRect(create.translated(0, units::h(6)).adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2),
                          units::h(18) + grow / 2, units::h(18) + grow / 2);
    }
    p.setBrush(CrmColors::accent);
    p.drawRoundedRect(create, units::h(18), units::h(18));
    const qreal plus = units::h(28);
    shared::AppIcons::plusIcon({.color = Qt::white, .width = plus})
        .paint(p, QRectF(create.center() - QPointF(plus / 2, plus / 2), QSizeF(plus, plus)));
}

void CrmBottomNav::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // Tested before the tabs because the button has its own width: in a bar 250 wide the cells are
    // 50, and a 56 wide button reaches into both neighbours. The whole middle cell counts as well.
    if (createRect().contains(at) || cell(2).contains(at)) {
        if (m_args.onCreate) m_args.onCreate();
        return;
    }
    for (CrmTabItem tab : kCrmTabs)
        if (cellRect(tab).contains(at)) {
            // Reports the tab without selecting it, and does so for the current tab too; the
            // highlight moves when the owner calls setCurrent.
            if (m_args.onSelect) m_args.onSelect(tab);
            return;
        }
}

}  // namespace crm
