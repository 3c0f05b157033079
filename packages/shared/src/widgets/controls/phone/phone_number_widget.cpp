#include "shared/widgets/controls/phone/phone_number_widget.h"

#include <qcoro/qcorofuture.h>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "common/logger.h"
#include "common/service_locator.h"
#include "countries/phone_numbers_entry.h"
#include "countries/phone_numbers_module.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"

namespace shared {

// libphonenumber does the parsing in the phone-number module; a module that
// cannot be opened reads no text as a number.
std::optional<PhoneParseResult> parsePhoneNumber(const QString& text, const QString& region) {
    const QString trimmed = text.trimmed();
    const QString regionCode = region.isEmpty() ? QStringLiteral("ZZ") : region.toUpper();
    PhoneParseResult result;
    QString numberRegion;
    try {
        if (!phoneNumbersModule().function<ParsePhoneEntry>("quorvel_parse_phone")(
                &trimmed, &regionCode, &result.e164, &result.international, &numberRegion))
            return std::nullopt;
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("phone numbers: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    if (numberRegion != QLatin1String("ZZ") && numberRegion != QLatin1String("001"))
        result.regionCode = numberRegion.toLower();
    return result;
}

bool PhoneNumberViewItem::validatePhone() { return stateKey ? stateKey->validatePhone() : false; }

namespace {

// The parser set in place of libphonenumber's for one wiring; none in a
// reset locator.
struct SetPhoneParser {
    PhoneParser parser;
};

PhoneParser& currentParser() { return common::wiringState<SetPhoneParser>()->parser; }

// A white rounded box whose outline follows the number input's focus.
class PhoneBox : public QWidget {
public:
    explicit PhoneBox(std::function<QColor()> border) : m_border(std::move(border)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = units::h(1);
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath path;
        path.addRoundedRect(box, units::r(16), units::r(16));
        painter.fillPath(path, AppColors::white.s1);
        painter.setPen(QPen(m_border(), width));
        painter.drawPath(path);
    }

private:
    std::function<QColor()> m_border;
};

// The selected country's flag in a round 22h box; empty without a country.
class FlagBox : public QWidget {
public:
    std::optional<VectorIcon> flag;
    QSize sizeHint() const override {
        const int side = qRound(units::h(22));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!flag) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        const qreal radius = qMin(units::r(20), width() / 2.0);
        clip.addRoundedRect(QRectF(rect()), radius, radius);
        painter.setClipPath(clip);
        VectorIcon cover(flag->relativePath(), std::nullopt, std::nullopt, IconFit::Cover);
        cover.paint(painter, QRectF(rect()));
    }
};

}  // namespace

void PhoneNumberWidget::setParser(PhoneParser parser) { currentParser() = std::move(parser); }

PhoneNumberWidget::PhoneNumberWidget(std::shared_ptr<PhoneNumberViewItem> item, std::optional<qreal> height,
                                     QWidget* parent, std::optional<QList<CountryViewItem>> countries)
    : QWidget(parent), m_item(std::move(item)), m_countries(countries ? *countries : phoneCountries()) {
    m_item->stateKey = this;
    const int boxHeight = qRound(height.value_or(units::h(48)));
    const int inset = qRound(units::h(16));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("phoneLabel"));
    m_label->setWordWrap(true);
    TextStyles::medium.style(AppColors::greyS800White(), 14).applyTo(m_label);
    column->addWidget(m_label);
    column->addSpacing(qRound(units::h(10)));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(units::w(12)));

    m_countryBox = new PhoneBox([this] { return borderColor(); });
    m_countryBox->setFixedHeight(boxHeight);
    auto* countryRow = new QHBoxLayout(m_countryBox);
    countryRow->setContentsMargins(inset, 0, inset, 0);
    countryRow->setSpacing(qRound(units::h(10)));
    auto* flag = new FlagBox;
    m_flag = flag;
    m_flag->setObjectName(QStringLiteral("phoneFlag"));
    m_flag->setFixedSize(flag->sizeHint());
    countryRow->addWidget(m_flag);
    auto* chevron = AppIcons::chevronDown({.color = AppColors::greyS900Blue()}).widget();
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    countryRow->addWidget(chevron);
    m_countryTap = new BouncingWidget(m_countryBox, [this] { onCountryTap(); });
    m_countryTap->setObjectName(QStringLiteral("phoneCountry"));
    m_countryTap->setFocusRadius(units::r(16));
    row->addWidget(m_countryTap);

    m_numberBox = new PhoneBox([this] { return borderColor(); });
    m_numberBox->setFixedHeight(boxHeight);
    auto* numberRow = new QHBoxLayout(m_numberBox);
    numberRow->setContentsMargins(inset, 0, inset, 0);
    numberRow->setSpacing(qRound(units::h(4)));
    m_prefix = new QLabel;
    m_prefix->setObjectName(QStringLiteral("phonePrefix"));
    TextStyles::medium.style(AppColors::grey.s400, 16).applyTo(m_prefix);
    numberRow->addWidget(m_prefix);
    m_input = new QLineEdit;
    m_input->setObjectName(QStringLiteral("phoneInput"));
    m_input->setFrame(false);
    m_input->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    const TextStyle style = TextStyles::medium.style(AppColors::black.s1, 16);
    style.applyTo(m_input);
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::PlaceholderText, AppColors::grey.s400);
    palette.setColor(QPalette::Base, Qt::transparent);
    m_input->setPalette(palette);
    numberRow->addWidget(m_input, 1);
    row->addWidget(m_numberBox, 1);
    column->addLayout(row);

    m_error = new ErrorFieldAlertWidget;
    m_error->setObjectName(QStringLiteral("phoneError"));
    column->addWidget(m_error);

    setFocusProxy(m_input);
    m_item->focusNode = m_input;
    m_input->installEventFilter(this);
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_item->phone = text;
        m_item->errorMessageKey.reset();
        initData(text, false);
        rebuild();
    });
    if (m_item->phone) setInput(*m_item->phone);
    rebuild();
    QTimer::singleShot(0, this, [this] { firstFrame(); });
}

PhoneNumberWidget::~PhoneNumberWidget() { m_input->removeEventFilter(this); }

const CountryViewItem* PhoneNumberWidget::findCountry(const QString& alpha2) const {
    for (const CountryViewItem& country : m_countries) {
        if (country.alpha2.compare(alpha2, Qt::CaseInsensitive) == 0) return &country;
    }
    return nullptr;
}

QString PhoneNumberWidget::prefixText() const {
    return m_item->country ? QStringLiteral("+%1 ").arg(m_item->country->dialCode) : QStringLiteral("+ ");
}

QColor PhoneNumberWidget::borderColor() const { return m_isFocused ? AppColors::secondary.s2 : AppColors::sepBlueS2(); }

void PhoneNumberWidget::setInput(const QString& text) {
    if (m_input->text() != text) m_input->setText(text);
}

void PhoneNumberWidget::rebuild() {
    m_label->setText(shared::tr(m_item->labelKey));
    m_input->setPlaceholderText(shared::tr(m_item->hintKey));
    m_prefix->setText(prefixText());
    auto* flag = static_cast<FlagBox*>(m_flag);
    flag->flag = m_item->country ? std::optional<VectorIcon>(m_item->country->flag()) : std::nullopt;
    flag->update();
    m_error->setMessage(m_item->errorMessageKey ? std::optional<QString>(shared::tr(*m_item->errorMessageKey))
                                                : std::nullopt);
    m_countryBox->update();
    m_numberBox->update();
}

void PhoneNumberWidget::firstFrame() {
    if (!m_item->country) {
        if (const CountryViewItem* country = findCountry(m_item->defaultCountryCode)) m_item->country = *country;
    }
    if (m_item->phone && !m_item->phone->isEmpty()) {
        initData(m_item->phone, true);
    } else {
        rebuild();
    }
}

QCoro::Task<> PhoneNumberWidget::initData(std::optional<QString> text, bool fromInitial) {
    // The record outlives the row; a parse that lands after the row went
    // still updates it, and only the newest parse of the record lands.
    std::shared_ptr<PhoneNumberViewItem> item = m_item;
    QPointer<PhoneNumberWidget> self(this);
    const quint64 ticket = ++item->parseTicket;
    if (!text) {
        item->phone.reset();
        item->e164.reset();
        setInput(QString());
        rebuild();
        co_return;
    }
    const QString region = item->country ? item->country->alpha2 : QString();
    const QList<CountryViewItem> countries = m_countries;
    const QString input = *text;
    PhoneParser parser = currentParser() ? currentParser() : PhoneParser(parsePhoneNumber);
    const std::optional<PhoneParseResult> result =
        co_await QtConcurrent::run([parser, input, region] { return parser(input, region); });
    if (ticket != item->parseTicket) co_return;  // a later input won

    if (result) {
        if (fromInitial) {
            static const QRegularExpression callingCode(QStringLiteral("^\\+\\d+\\s"));
            QString national = result->international;
            national.remove(callingCode);
            item->phone = national;
            if (self) self->setInput(national);
        }
        item->e164 = result->e164;
        item->country.reset();
        for (const CountryViewItem& country : countries) {
            if (country.alpha2 == result->regionCode) {
                item->country = country;
                break;
            }
        }
    } else {
        item->e164.reset();
        if (fromInitial) {
            item->phone = input;
            if (self) self->setInput(input);
        }
    }
    if (self) self->rebuild();
}

void PhoneNumberWidget::onCountryTap() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    if (!m_item->onCountryTap) return;
    std::weak_ptr<PhoneNumberViewItem> weakItem = m_item;
    QPointer<PhoneNumberWidget> self(this);
    m_item->onCountryTap([weakItem, self] {
        auto item = weakItem.lock();
        if (!item) return;
        item->e164.reset();
        item->errorMessageKey.reset();
        if (self) {
            self->rebuild();
            self->initData(item->phone, false);
        }
    });
}

bool PhoneNumberWidget::validatePhone() {
    if (!m_item->phone || m_item->phone->isEmpty()) {
        m_item->errorMessageKey = QStringLiteral("field_required");
        rebuild();
        return false;
    }
    if (!m_item->e164 || m_item->e164->isEmpty()) {
        m_item->errorMessageKey = QStringLiteral("invalid_phone");
        rebuild();
        return false;
    }
    return true;
}

bool PhoneNumberWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_isFocused = event->type() == QEvent::FocusIn;
        rebuild();
        // each loss of focus validates once, while the row is still shown
        if (!m_isFocused) QTimer::singleShot(kValidateDelayMs, this, [this] { validatePhone(); });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace shared
