/*
 * Paints a group as a chip and lays such chips out in a row that scrolls sideways. A chip is
 * either an outlined title or a capsule, where the title sits in a gradient pill and the sub-group
 * titles follow it. Measuring and painting go through the same helpers for the pill's width and
 * the sub-group text, so a change to one must keep the other in step. The row is rebuilt whole for
 * each new list and may end in a button that counts the groups left out.
 */
#include "networking/view/groups/group_chip_widget.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "networking/view_items/group_selection.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace units = shared::units;

namespace {

constexpr qreal kPad = 12;
constexpr qreal kGap = 6;

shared::TextStyle titleStyle(bool filled) {
    return shared::TextStyles::medium.style(filled ? QColor(Qt::white) : relationship_colors::ink, 14);
}

shared::TextStyle subgroupStyle() { return shared::TextStyles::regular.style(relationship_colors::ink, 12); }

}  // namespace

GroupChipWidget::GroupChipWidget(GroupChipViewItem chip, QWidget* parent) : QWidget(parent), m_chip(std::move(chip)) {
    setObjectName(QStringLiteral("groupChip"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Fixed in both directions makes sizeHint the chip's actual size, so the painting can rely on
    // the widths added up there.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The painted text is not visible to assistive tools, so it is repeated here, for example as
    // "Friends: Anna, Ben".
    setAccessibleName(isCapsule() ? m_chip.title + QStringLiteral(": ") + subgroupText() : m_chip.title);
}

QString GroupChipWidget::subgroupText() const {
    QStringList titles;
    for (const SubGroupViewItem& sub : m_chip.subgroups) titles << sub.title;
    return titles.join(QStringLiteral(", "));
}

// The filled flag changes just the text colour, so the width is the same for both forms. With a
// scale of 1, a title 40 wide gives 40 + 2 * 12 = 64.
qreal GroupChipWidget::pillWidth() const {
    return QFontMetricsF(titleStyle(isCapsule()).font()).horizontalAdvance(m_chip.title) + 2 * units::w(kPad);
}

// Continuing that example, sub-group text 50 wide gives 64 + 6 + 50 + 12 + 2 = 134, and the last 2
// make up for the one-pixel inset on each side in paintEvent: 136. Rounding up keeps fractional
// text widths from being cut.
QSize GroupChipWidget::sizeHint() const {
    qreal width = pillWidth();
    if (isCapsule())
        width += units::w(kGap) + QFontMetricsF(subgroupStyle().font()).horizontalAdvance(subgroupText()) +
                 units::w(kPad) + 2;
    return QSize(int(std::ceil(width)) + 2, int(std::ceil(units::h(kHeight))));
}

void GroupChipWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = box.height() / 2;
    if (!isCapsule()) {
        painter.setPen(QPen(relationship_colors::divider, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
        const shared::TextStyle style = titleStyle(false);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(box, Qt::AlignCenter, m_chip.title);
        return;
    }
    painter.setPen(QPen(relationship_colors::divider, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, radius, radius);
    // One pixel inside the capsule, so its outline stays visible around the pill.
    const QRectF pill(box.left() + 1, box.top() + 1, pillWidth(), box.height() - 2);
    QLinearGradient gradient(pill.topLeft(), pill.topRight());
    gradient.setColorAt(0, relationship_colors::secondary);
    gradient.setColorAt(1, relationship_colors::primary);
    // The pill has no outline of its own; the pen is set again below for the text.
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const shared::TextStyle style = titleStyle(true);
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(pill, Qt::AlignCenter, m_chip.title);
    const shared::TextStyle small = subgroupStyle();
    painter.setFont(small.font());
    painter.setPen(small.color);
    // What is left of the capsule after the pill and the gap. In the 136 wide example the pill
    // ends at 66 and the text runs from 72 to 135, 63 for a text of 50.
    const QRectF rest(pill.right() + units::w(kGap), box.top(), box.right() - pill.right() - units::w(kGap),
                      box.height());
    painter.drawText(rest, Qt::AlignVCenter | Qt::AlignLeft, subgroupText());
}

HorizontalGroupListWidget::HorizontalGroupListWidget(QList<GroupChipViewItem> groups, std::function<void()> onTap,
                                                     QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("horizontalGroupList"));
    setFixedHeight(int(units::h(kHeight)));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget;
    // The layout attaches itself to m_row. It must be there before setGroups, which fetches it
    // back and casts it.
    new QHBoxLayout(m_row);
    outer->addWidget(sidewaysScroll(m_row, this));
    setGroups(std::move(groups));
}

void HorizontalGroupListWidget::setGroups(QList<GroupChipViewItem> groups) {
    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    clearLayout(row);
    // The stored pointers describe the row just cleared, so they are dropped before new chips are
    // added.
    m_chips.clear();
    m_more = nullptr;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(units::w(4)));
    // Together with the stretch at the end this centres the chips while they are narrower than the
    // view.
    row->addStretch(1);
    // The cut depends on the total length, not on the number of groups, so it can apply to a list
    // of one or two. That is why the count is limited by the list's size here and the size is
    // tested again before the button is added.
    const bool cut = groupChipsTotalLength(groups) > 2;
    const qsizetype shown = cut ? std::min<qsizetype>(2, groups.size()) : groups.size();
    for (qsizetype i = 0; i < shown; ++i) {
        auto* chip = new GroupChipWidget(groups.at(i));
        m_chips.append(chip);
        // The callback is read at the moment of the tap and may be empty, in which case a tap does
        // nothing more.
        auto* tap = new shared::BouncingWidget(chip, [this] {
            if (m_onTap) m_onTap();
        });
        tap->setContentsMargins(cut ? int(units::w(4)) : 0, 0, cut ? int(units::w(4)) : 0, 0);
        row->addWidget(tap);
    }
    // Five groups that are cut show two chips and "+3"; a cut list of one or two shows its chips
    // and no button.
    if (cut && groups.size() > 2) {
        row->addSpacing(int(units::w(6)));
        auto* more = new shared::ButtonWidget({.onPressed =
                                                   [this] {
                                                       if (m_onTap) m_onTap();
                                                   },
                                               .text = u'+' + QString::number(groups.size() - 2),
                                               .color = Qt::white,
                                               .borderColor = relationship_colors::divider,
                                               .height = units::h(GroupChipWidget::kHeight),
                                               .fontSize = 14,
                                               .textColor = relationship_colors::ink,
                                               .contentSize = shared::ContentSize::min});
        more->setObjectName(QStringLiteral("groupListMore"));
        m_more = more;
        row->addWidget(more);
    }
    row->addStretch(1);
}

}  // namespace networking
