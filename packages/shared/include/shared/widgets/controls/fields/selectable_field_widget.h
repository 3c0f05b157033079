#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace shared {

class EditTextRoundedWidget;

// What a picker field shows, whatever the type of its picked value.
struct SelectableRoundedItemBase : BaseViewItem {
    std::optional<QString> labelKey;
    std::optional<QString> hintKey;
    std::optional<QString> text;          // shown without translation
    std::optional<VectorIcon> rightIcon;  // in place of the chevron
    std::optional<QString> errorMessageKey;

    virtual bool hasValue() const = 0;
};

// The record of one picker field; owner and field share it.
template <class T>
struct SelectableRoundedItemViewItem : SelectableRoundedItemBase {
    std::optional<T> value;  // none: nothing picked yet
    bool hasValue() const override { return value.has_value(); }
};

// A field that looks like a text field but opens the screen's picker: a tap
// anywhere on its box (or Enter while it has the focus) calls `onTap`. The
// value is grey until the record holds a value, then black.
class SelectableFieldWidget : public QWidget {
    Q_OBJECT
public:
    SelectableFieldWidget(SelectableRoundedItemBase* item, std::function<void()> onTap, QWidget* parent = nullptr);

    // Shows the record again after the owner changed it.
    void refresh();
    SelectableRoundedItemBase* item() const { return m_item; }
    EditTextRoundedWidget* field() const { return m_field; }

private:
    void fillEditItem();

    SelectableRoundedItemBase* m_item;
    EditTextViewItem m_editItem;
    EditTextRoundedWidget* m_field;
};

// A date in the locale's numeric year-month-day form ("12/15/2026" in US
// English): four-digit years, no time of day.
QString formatYMd(const QDate& date);

// The owner record of a date field.
struct DateTimeViewItem : BaseViewItem {
    std::optional<QString> labelKey;  // the label, and the calendar's title
    bool enable = true;
    // Shows today's date as placeholder (in the hint colour) until a date is set.
    SelectableRoundedItemViewItem<QDateTime> selectItem;

    explicit DateTimeViewItem(std::optional<QString> labelKey = std::nullopt, bool enable = true);

    // Loads `date` into the field, with the record's label.
    void initData(const QDateTime& date);
};

// What the date field asks of the calendar pop-up.
struct CalendarPopupRequest {
    bool futureDates = false;
    std::optional<QDateTime> initDate;
    std::optional<bool> showTime;
    std::optional<QString> titleKey;
};
// Opens the calendar pop-up and later calls `onPicked` with the chosen dates
// (an empty list when none was chosen); dismissing calls nothing.
using CalendarPopupOpener =
    std::function<void(const CalendarPopupRequest& request, std::function<void(const QList<QDateTime>&)> onPicked)>;

// A picker field for one date: a tap opens the calendar pop-up, and the
// first picked day is written into `item->selectItem`.
class SelectDateRoundedWidget : public QWidget {
    Q_OBJECT
public:
    // The pop-up every date field opens unless it is given its own; the
    // application installs the calendar sheet here at start-up.
    static void setDefaultCalendarOpener(CalendarPopupOpener opener);
    static const CalendarPopupOpener& defaultCalendarOpener();

    SelectDateRoundedWidget(DateTimeViewItem* item, bool futureDates, bool showTime, QWidget* parent = nullptr,
                            CalendarPopupOpener opener = nullptr);

    SelectableFieldWidget* field() const { return m_field; }
    void refresh();

private:
    void openCalendar();

    DateTimeViewItem* m_item;
    bool m_futureDates;
    bool m_showTime;
    CalendarPopupOpener m_opener;
    SelectableFieldWidget* m_field;
};

}  // namespace shared
