/*
 * Builds the options popup of one reminder: a header with icon, title and description, and under
 * it a pill row for each menu action. The constructor first fills m_options and then makes a row
 * for each entry, so a row's number is also its place in that list. A click passes this number to
 * choose(), which looks the action type up again and runs the mapped menu function. Whether the
 * reminder has a parent reminder decides the title, the description, the id acted on and whether
 * the dismiss-all action is offered.
 */
#include "networking/pages/relationships/reminders/reminder_options_popup_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "networking/pages/relationships/reminders/reminder_list_widget.h"
#include "networking/util/enums_icons.h"
#include "networking/util/method_utils.h"
#include "networking/view/popup/menu_popup_widget.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace {
const QColor kOptionsTint(0xE7, 0xF1, 0xF0);
}

// A reminder without a parent shows just its date; one with a parent shows the recurrence text,
// then " | ", then the date.
QString ReminderOptionsPopUpWidget::description(const ReminderViewItem& reminder) {
    const QString start = ReminderRowTexts::displayDate(reminder);
    if (!reminder.parentReminderItem) return start;
    return ReminderRowTexts::recurrenceText(reminder) + QStringLiteral(" | ") + start;
}

// The parent's id wins when there is one, so the action goes to the series and not to the single
// occurrence: a reminder with id 12 under a parent with id 7 gives 7, and without a parent it
// gives 12.
qint64 ReminderOptionsPopUpWidget::actedOnId(const ReminderViewItem& reminder) {
    return reminder.parentReminderItem ? reminder.parentReminderItem->id : reminder.id;
}

QString ReminderOptionsPopUpWidget::title() const {
    return shared::tr(m_reminder.parentReminderItem ? QStringLiteral("recurring_reminder")
                                                    : QStringLiteral("next_reminder"));
}

ReminderOptionsPopUpWidget::ReminderOptionsPopUpWidget(std::function<void()> onChanged, ReminderViewItem reminder,
                                                       QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_reminder(std::move(reminder)) {
    setObjectName(QStringLiteral("reminderOptions"));
    QList<MenuItemType> types{MenuItemType::editReminder, MenuItemType::dismiss};
    // Dismissing all makes sense just for a reminder that belongs to a series, so a single
    // reminder gets two options and a recurring one three.
    if (m_reminder.parentReminderItem) types << MenuItemType::dismissAll;
    for (const MenuItemType type : types) {
        SimpleMenuItemViewItem option;
        // Taken before the append, so the index equals the position the option is about to get: 0,
        // 1, then 2.
        option.index = int(m_options.size());
        option.title = titleKey(type);
        option.type = type;
        m_options << option;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* circle = new QLabel(this);
    circle->setFixedSize(44, 44);
    // The radius is half the label's 44 pixel side, which turns the square into a circle; change
    // both together.
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;").arg(kOptionsTint.name()));
    auto* repeat = new shared::VectorIconWidget(
        shared::AppIcons::repeat({.color = relationship_colors::secondary, .width = 22}), circle);
    // Centres the icon by hand, since the circle has no layout: (44 - 22) / 2 = 11.
    repeat->move(11, 11);
    header->addWidget(circle, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title(), this);
    heading->setObjectName(QStringLiteral("reminderOptionsTitle"));
    heading->setFont(shared::TextStyles::bold.style(relationship_colors::ink, 18).font());
    auto* line = new QLabel(description(m_reminder), this);
    line->setObjectName(QStringLiteral("reminderOptionsDescription"));
    line->setWordWrap(true);
    const shared::TextStyle lineStyle = shared::TextStyles::medium.style(relationship_colors::grey, 13);
    line->setFont(lineStyle.font());
    line->setStyleSheet(QStringLiteral("color: %1;").arg(lineStyle.color.name()));
    texts->addWidget(heading);
    texts->addWidget(line);
    header->addLayout(texts, 1);
    column->addLayout(header);
    for (int i = 0; i < m_options.size(); ++i) {
        auto* row = new MenuPillRow(SimpleMenuPopupWidget::lookOf(m_options.at(i)), this);
        row->setObjectName(QStringLiteral("reminderOption_") +
                           textForm(std::any_cast<MenuItemType>(m_options.at(i).type)));
        // Captures the position and not the option, so m_options must keep its order and size once
        // the rows exist.
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_rows << row;
        column->addWidget(row);
    }
}

void ReminderOptionsPopUpWidget::choose(int row) {
    // The pointer form of any_cast gives null for a value of another type instead of throwing, and
    // the click then does nothing.
    const auto* type = std::any_cast<MenuItemType>(&m_options.at(row).type);
    if (!type) return;
    // The id may be the parent's while reminderViewItem stays the reminder that was opened, so the
    // two can name different reminders. The change callback is handed on as onSave and is not
    // called by this widget itself.
    MapMenuItemTypeIcon::function (*type)(std::nullopt, {.contact = std::nullopt,
                                                         .customReminderId = actedOnId(m_reminder),
                                                         .onSave = m_onChanged,
                                                         .reminderViewItem = m_reminder,
                                                         .menu = this});
}

}  // namespace networking
