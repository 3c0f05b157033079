/*
 * Offers a 12-hour clock dialog with an hour field, a minute field and an AM/PM pair. The hour
 * field holds 1 to 12 and m_isPm holds the half of the day; setTime() splits a 24-hour time into
 * these and time() joins them again. pick() pushes the picker as a modal route and waits: confirm
 * pops it with the chosen time, cancel pops it without one.
 */
#include "shared/popups/time_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include "framework/desktop_sheet_frame.h"
#include "screens/sheet_parts.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {

// A clock number shown with two digits.
class ClockField : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Pads to two digits in base ten, so 7 shows as 07; the stored value stays a plain number.
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox* clockField(int min, int max, QWidget* parent) {
    auto* field = new ClockField(parent);
    field->setRange(min, max);
    // Stepping past an end continues at the other: minute 59 goes to 0 and hour 12 to 1. The AM/PM
    // choice is not touched by this.
    field->setWrapping(true);
    field->setAlignment(Qt::AlignCenter);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setFixedSize(96, 72);
    field->setFont(TextStyles::medium.style(AppColors::foreground.s1, 56).font());
    // The four colours are passed in one arg() call so that they fill %1 to %4 in order:
    // background and text at rest, then background and text with focus.
    field->setStyleSheet(QStringLiteral("QSpinBox { background: %1; border: none; border-radius: 8px; color: %2; }"
                                        "QSpinBox:focus { background: %3; color: %4; }")
                             .arg(AppColors::grey.s3.name(), AppColors::foreground.s1.name(),
                                  AppColors::primary.s2.name(), AppColors::secondary.s3.name()));
    return field;
}

}  // namespace

TimePicker::TimePicker(QTime initial, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto* title = new QLabel(shared::tr(QStringLiteral("time")), this);
    TextStyles::medium.style(AppColors::grey.s500, 14).applyTo(title);
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_hour = clockField(1, 12, this);
    m_hour->setObjectName(QStringLiteral("hourField"));
    m_minute = clockField(0, 59, this);
    m_minute->setObjectName(QStringLiteral("minuteField"));
    auto* colon = new QLabel(QStringLiteral(":"), this);
    TextStyles::medium.style(AppColors::foreground.s1, 56).applyTo(colon);
    row->addWidget(m_hour);
    row->addWidget(colon);
    row->addWidget(m_minute);

    auto* halves = new QVBoxLayout;
    halves->setSpacing(4);
    auto* am = new detail::PillButton(QStringLiteral("AM"), {AppColors::white.s1, AppColors::foreground.s1, 34, 8}, this);
    auto* pm = new detail::PillButton(QStringLiteral("PM"), {AppColors::white.s1, AppColors::foreground.s1, 34, 8}, this);
    am->setObjectName(QStringLiteral("amButton"));
    pm->setObjectName(QStringLiteral("pmButton"));
    am->setCheckable(true);
    pm->setCheckable(true);
    am->setFixedWidth(56);
    pm->setFixedWidth(56);
    m_am = am;
    m_pm = pm;
    // A checkable button flips its own state on a click before this runs. setPm() then sets both
    // buttons outright, so clicking the half already chosen leaves it checked.
    connect(am, &QAbstractButton::clicked, this, [this] { setPm(false); });
    connect(pm, &QAbstractButton::clicked, this, [this] { setPm(true); });
    halves->addWidget(am);
    halves->addWidget(pm);
    row->addSpacing(8);
    row->addLayout(halves);
    row->addStretch(1);
    column->addLayout(row);

    auto* cancel = detail::lightButton(shared::tr(QStringLiteral("cancel")), 40);
    auto* confirm = detail::solidButton(shared::tr(QStringLiteral("confirm")), AppColors::primary.s1, 40, false);
    m_cancel = cancel;
    m_confirm = confirm;
    connect(cancel, &QAbstractButton::clicked, this, [this] { AppRouter::pop(this); });
    // The value is read at the moment of the click, from the fields and m_isPm together.
    connect(confirm, &QAbstractButton::clicked, this, [this] { AppRouter::pop(this, time()); });
    column->addWidget(detail::makeButtonRow(cancel, confirm, 8, this));

    // This must come last, because setTime() writes to both fields and both half buttons. An
    // invalid initial time is replaced by the current time.
    setTime(initial.isValid() ? initial : QTime::currentTime());
}

QTime TimePicker::time() const {
    // On a 12-hour clock 12 stands for zero: 12:30 AM gives 0 and 0:30, 12:30 PM gives 0 + 12 and
    // 12:30, and 5 PM gives 17.
    const int hour12 = m_hour->value() % 12;
    return QTime(hour12 + (m_isPm ? 12 : 0), m_minute->value());
}

void TimePicker::setTime(QTime time) {
    const int h = time.hour() % 12;
    // The reverse of time(): hours 0 and 12 both show as 12, told apart by the PM flag, and 13
    // shows as 1. Seconds are dropped.
    m_hour->setValue(h == 0 ? 12 : h);
    m_minute->setValue(time.minute());
    setPm(time.hour() >= 12);
}

void TimePicker::setPm(bool pm) {
    m_isPm = pm;
    m_am->setChecked(!pm);
    m_pm->setChecked(pm);
    auto mark = [](QAbstractButton* button, bool chosen) {
        // The cast relies on the constructor storing only PillButtons in m_am and m_pm.
        static_cast<detail::PillButton*>(button)->setColors(chosen ? AppColors::primary.s2 : AppColors::white.s1,
                                                            chosen ? AppColors::secondary.s3 : AppColors::grey.s500);
    };
    mark(m_am, !pm);
    mark(m_pm, pm);
    update();
}

void TimePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One outline around the AM / PM pair.
    const QRectF pair = QRectF(m_am->geometry()).united(QRectF(m_pm->geometry())).adjusted(-2, -2, 2, 2);
    QPainterPath path;
    path.addRoundedRect(pair, 10, 10);
    p.setPen(QPen(AppColors::border.s1, 1));
    p.drawPath(path);
}

QCoro::Task<std::optional<QTime>> TimePicker::pick(QTime initial) {
    Navigator* nav = AppRouter::navigator();
    // Without a navigator there is nowhere to show the dialog, so the caller gets an empty result
    // at once and no widget is created.
    if (!nav) co_return std::nullopt;
    auto* picker = new TimePicker(initial);
    auto* frame = new DesktopSheetFrame(picker);
    ModalRoute::Options options;
    options.kind = ModalRoute::Kind::Dialog;
    options.maxWidth = 360;
    // The coroutine is suspended here until the route is popped; valueOf() then turns the untyped
    // result into an optional QTime.
    const std::any result = co_await nav->push(std::make_unique<ModalRoute>(frame, options, RouteSettings{"timePicker", {}}));
    co_return AppRouter::valueOf<QTime>(result);
}

}  // namespace shared
