#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "shared/countries/country_list.h"
#include "shared/framework/view_models.h"

class QLabel;
class QLineEdit;

namespace shared {

class BouncingWidget;
class ErrorFieldAlertWidget;
class PhoneNumberWidget;

// What the phone-number parser makes of a text.
struct PhoneParseResult {
    QString e164;           // "+37369123456"
    QString international;  // "+373 69 123 456"
    QString regionCode;     // lower case, "md"; empty when the number belongs to no one region
};

// Parses `text` as a phone number; a text without a leading "+" is read as a
// number of `region` (alpha-2, any case; empty for none). None when the text
// is no valid number. Thread-safe; callers run it off the UI thread.
std::optional<PhoneParseResult> parsePhoneNumber(const QString& text, const QString& region);
using PhoneParser = std::function<std::optional<PhoneParseResult>(const QString& text, const QString& region)>;

// The record of one phone-number row: its configuration and values, owned
// by the form and shared with the row.
struct PhoneNumberViewItem : BaseViewItem {
    QString labelKey = QStringLiteral("phone_number");
    QString hintKey = QStringLiteral("example_phone");
    std::optional<QString> phone;   // as typed; before the row is shown, the number to show
    QPointer<QLineEdit> focusNode;  // the number input while a row shows the record
    std::optional<QString> errorMessageKey;
    std::optional<QString> e164;  // from the last parse; none when it failed
    std::optional<CountryViewItem> country;
    QString keyId = QStringLiteral("phone");
    QString defaultCountryCode = QStringLiteral("md");
    // The owner's country picker: sets `country`, then calls the completion.
    std::function<void(std::function<void()> done)> onCountryTap;
    // The row that shows the record, while one does.
    QPointer<PhoneNumberWidget> stateKey;

    // Asks the row to validate; false when no row shows the record.
    bool validatePhone();

    // Orders the row's parses: only the newest one lands.
    quint64 parseTicket = 0;
};

// A form row for one phone number: label, country button, number box and
// error line. Typed text is parsed off the UI thread into E.164 form for the
// selected country; the row validates itself 600 ms after losing the focus.
class PhoneNumberWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kValidateDelayMs = 600;

    // The parser every row runs off the UI thread; none restores
    // parsePhoneNumber. Must be thread-safe.
    static void setParser(PhoneParser parser);

    // `countries` is the list the default and the parsed countries are taken
    // from: by default every country the phone-number library knows.
    PhoneNumberWidget(std::shared_ptr<PhoneNumberViewItem> item, std::optional<qreal> height = std::nullopt,
                      QWidget* parent = nullptr, std::optional<QList<CountryViewItem>> countries = std::nullopt);
    ~PhoneNumberWidget() override;

    const std::shared_ptr<PhoneNumberViewItem>& item() const { return m_item; }
    bool isFocused() const { return m_isFocused; }

    // True when the number is valid; otherwise false with the reason in the
    // record's error.
    bool validatePhone();
    // Parses `text` and updates the record; with `fromInitial` the input shows
    // the number's international form without its calling code.
    QCoro::Task<> initData(std::optional<QString> text, bool fromInitial);

    // For tests and screens: the parts as shown.
    QLineEdit* input() const { return m_input; }
    QString prefixText() const;
    QColor borderColor() const;
    ErrorFieldAlertWidget* errorLine() const { return m_error; }
    BouncingWidget* countryButton() const { return m_countryTap; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstFrame();
    void onCountryTap();
    void rebuild();
    void setInput(const QString& text);
    const CountryViewItem* findCountry(const QString& alpha2) const;

    std::shared_ptr<PhoneNumberViewItem> m_item;
    QList<CountryViewItem> m_countries;
    bool m_isFocused = false;
    QLabel* m_label;
    QWidget* m_countryBox;
    BouncingWidget* m_countryTap;
    QWidget* m_flag;
    QWidget* m_numberBox;
    QLabel* m_prefix;
    QLineEdit* m_input;
    ErrorFieldAlertWidget* m_error;
};

}  // namespace shared
