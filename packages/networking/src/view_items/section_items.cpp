#include "networking/view_items/section_items.h"

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"

namespace networking {

SetReminderViewItem::SetReminderViewItem(qint64 contactId_, QString externalKey_,
                                         std::optional<OnboardingConfigItem> onboardingConfig_, qint64 reminderId_)
    : reminderId(reminderId_),
      contactId(contactId_),
      externalKey(std::move(externalKey_)),
      onboardingConfig(std::move(onboardingConfig_)) {
    field.labelKey = shared::tr(QStringLiteral("add_specific_reminder"));
    field.hintKey = shared::tr(QStringLiteral("set_reminder"));
    field.rightIcon = shared::AppIcons::calendarIcon({.color = QColor(0x99, 0xA5, 0xB3)});
}

void SetReminderViewItem::initDate(const QString& text) {
    field.value = text;
    field.text = text;
    field.labelKey = shared::tr(QStringLiteral("add_specific_reminder"));
    field.errorMessageKey.reset();
}

void SetReminderViewItem::initReminder(const QString& text, qint64 id) {
    reminderText = text;
    reminderId = id;
}

RecurrencyReminderViewItem::RecurrencyReminderViewItem(QString externalKey_,
                                                       std::optional<OnboardingConfigItem> onboardingConfig_)
    : externalKey(std::move(externalKey_)), onboardingConfig(std::move(onboardingConfig_)) {
    field.labelKey = shared::tr(QStringLiteral("reminder_question"));
    field.hintKey = shared::tr(QStringLiteral("reminder_question"));
    field.rightIcon = shared::AppIcons::calendarIcon();
}

void RecurrencyReminderViewItem::initDate(const ReminderViewModel& reminder) {
    field.value = reminder;
    field.labelKey = shared::tr(QStringLiteral("reminder_question_short"));
    multiLine = true;
    field.errorMessageKey.reset();
}

SelectedContactedDateViewItem::SelectedContactedDateViewItem() {
    field.value = ContactedDateType::today;
    field.text = shared::tr(QStringLiteral("today"));
    field.hintKey = QStringLiteral("set_reminder");
    field.rightIcon = shared::AppIcons::chevronDown({.width = shared::units::w(10)});
}

void selectListMenuValue(QList<ListMenuViewItem>& rows, const QString& value) {
    for (ListMenuViewItem& row : rows) row.isSelected = row.value == value;
}

}  // namespace networking
