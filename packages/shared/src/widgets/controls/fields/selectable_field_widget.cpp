#include "shared/widgets/controls/fields/selectable_field_widget.h"

#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/service_locator.h"
#include "shared/icons/app_icons.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace shared {

SelectableFieldWidget::SelectableFieldWidget(SelectableRoundedItemBase* item, std::function<void()> onTap,
                                             QWidget* parent)
    : QWidget(parent), m_item(item) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fillEditItem();
    m_field = new EditTextRoundedWidget(&m_editItem, {.onPressed = std::move(onTap)});
    layout->addWidget(m_field);
    setFocusProxy(m_field->findChild<QWidget*>(QStringLiteral("fieldTap")));
}

void SelectableFieldWidget::fillEditItem() {
    m_editItem.type = EditTextType::selectable;
    m_editItem.enabled = true;
    m_editItem.multiLine = false;
    m_editItem.labelKey = m_item->labelKey;
    m_editItem.hintKey = m_item->hintKey;
    m_editItem.text = m_item->text;
    m_editItem.rightIcon = m_item->rightIcon;
    m_editItem.errorMessageKey = m_item->errorMessageKey;
    m_editItem.hintTextStyle = TextStyles::medium.style(AppColors::grey.s400, 14);
    m_editItem.textStyle =
        TextStyles::medium.style(m_item->hasValue() ? AppColors::black.s1 : AppColors::grey.s400, 14);
}

void SelectableFieldWidget::refresh() {
    fillEditItem();
    m_field->refresh();
}

QString formatYMd(const QDate& date) {
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // Numeric fields only: a locale whose short form names the month or the
    // weekday gets the plain month/day/year order.
    static const QRegularExpression named(QStringLiteral("M{3,}|d{3,}"));
    if (pattern.contains(named)) pattern = QStringLiteral("M/d/yyyy");
    // the short form may carry a two-digit year; the numeric form has four
    static const QRegularExpression years(QStringLiteral("y+"));
    pattern.replace(years, QStringLiteral("yyyy"));
    return QLocale().toString(date, pattern);
}

DateTimeViewItem::DateTimeViewItem(std::optional<QString> labelKey_, bool enable_)
    : labelKey(std::move(labelKey_)), enable(enable_) {
    selectItem.rightIcon = AppIcons::calendar({.color = AppColors::grey.s4});
    const QString today = formatYMd(QDate::currentDate());
    selectItem.text = today;
    selectItem.hintKey = today;
}

void DateTimeViewItem::initData(const QDateTime& date) {
    selectItem.value = date;
    selectItem.errorMessageKey.reset();
    selectItem.text = formatYMd(date.date());
    if (labelKey) selectItem.labelKey = labelKey;
}

namespace {
// The calendar pop-up of one wiring: the shared module's start installs it,
// a reset locator has none.
struct DefaultCalendarOpener {
    CalendarPopupOpener opener;
};

CalendarPopupOpener& defaultOpener() { return common::wiringState<DefaultCalendarOpener>()->opener; }
}  // namespace

void SelectDateRoundedWidget::setDefaultCalendarOpener(CalendarPopupOpener opener) {
    defaultOpener() = std::move(opener);
}

const CalendarPopupOpener& SelectDateRoundedWidget::defaultCalendarOpener() { return defaultOpener(); }

SelectDateRoundedWidget::SelectDateRoundedWidget(DateTimeViewItem* item, bool futureDates, bool showTime,
                                                 QWidget* parent, CalendarPopupOpener opener)
    : QWidget(parent), m_item(item), m_futureDates(futureDates), m_showTime(showTime), m_opener(std::move(opener)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new SelectableFieldWidget(&m_item->selectItem, [this] { openCalendar(); });
    layout->addWidget(m_field);
    setFocusProxy(m_field);
}

void SelectDateRoundedWidget::refresh() { m_field->refresh(); }

void SelectDateRoundedWidget::openCalendar() {
    const CalendarPopupOpener opener = m_opener ? m_opener : defaultOpener();
    if (!opener) return;
    QPointer<SelectDateRoundedWidget> self(this);
    DateTimeViewItem* item = m_item;
    opener(CalendarPopupRequest{.futureDates = m_futureDates,
                                .initDate = std::nullopt,
                                .showTime = m_showTime,
                                .titleKey = m_item->labelKey},
           [self, item](const QList<QDateTime>& dates) {
               // A field that went away while the pop-up was open takes no pick.
               if (!self || dates.isEmpty() || !dates.first().isValid()) return;
               item->selectItem.value = dates.first();
               item->selectItem.errorMessageKey.reset();
               item->selectItem.text = formatYMd(dates.first().date());
               self->refresh();
           });
}

}  // namespace shared
