/*
 * Shows one round checkable button per day entry on a white pill and writes each click straight
 * into the caller's item. Button i stands for entry i for as long as the widget lives, since the
 * buttons are made only in the constructor. After changing the item from outside, call refresh()
 * to bring the buttons in line.
 */
#include "networking/view/selectable_week_days_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "networking/util/enums_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

// The item is borrowed, not copied: it must not be null and must outlive this widget.
SelectableWeekDaysWidget::SelectableWeekDaysWidget(WeekDayViewItem* item,
                                                   std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent), m_item(item), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("selectableWeekDays"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int side = int(units::w(40));
    const QFont font = shared::TextStyles::medium.style(colors::ink, 14).font();
    for (int i = 0; i < m_item->days.size(); ++i) {
        const WeekDayEntry& entry = m_item->days.at(i);
        auto* button = new QPushButton(entry.code, this);
        button->setObjectName(QStringLiteral("day_") + entry.code);
        button->setAccessibleName(entry.name.isEmpty() ? entry.code : entry.name);
        button->setCheckable(true);
        button->setFixedSize(side, side);
        button->setFont(font);
        button->setCursor(Qt::PointingHandCursor);
        // A radius of half the side makes a circle: side 40 gives radius 20. The first arg call
        // fills %1 to %3, the second fills %4.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: %4px; color: %2; "
                                             "background: transparent; } QPushButton:checked { background: %3; "
                                             "color: white; } QPushButton:focus { border: 2px solid %1; }")
                                  .arg(colors::ink.name(), colors::ink.name(), colors::secondary.name())
                                  .arg(side / 2));
        // clicked, unlike toggled, isn't sent by setChecked, so refresh() doesn't report back
        // through onChanged.
        connect(button, &QPushButton::clicked, this, [this, i](bool checked) { toggled(i, checked); });
        if (i > 0) row->addStretch(1);
        row->addWidget(button);
        m_buttons << button;
    }
    refresh();
}

void SelectableWeekDaysWidget::refresh() {
    // If the item now has fewer days than there are buttons, the surplus buttons are unchecked.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i < m_item->days.size() && m_item->days.at(i).isSelected);
}

void SelectableWeekDaysWidget::toggled(int index, bool checked) {
    if (index >= m_item->days.size()) return;
    m_item->days[index].isSelected = checked;
    // The codes follow the order of the item, not of the clicks.
    QStringList keys;
    for (const WeekDayEntry& day : m_item->days)
        if (day.isSelected) keys << day.code;
    if (m_onChanged) m_onChanged(keys);
}

void SelectableWeekDaysWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace networking
