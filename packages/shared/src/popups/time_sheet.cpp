/*
 * Lets the user choose a time on two endless drum wheels, one for hours and one for minutes in
 * fixed steps. A wheel keeps an unbounded fractional offset, which dragging sets directly and an
 * animation moves for keys, mouse wheel and clicks. Whenever another item reaches the centre the
 * wheel emits centredItemChanged; the sheet stores that index and calls setSelected() so the item
 * is drawn as chosen. Done closes the sheet with the stored choice, and pick() wraps this as an
 * awaitable call.
 */
#include "shared/popups/time_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

#include "popups/picker_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/date_sheet.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {
constexpr QRgb kSelectedText = 0xFF0B5E48;
constexpr QRgb kOtherText = 0xFF5B6470;
constexpr QRgb kSelectedBand = 0xFFD3EBE2;
// An odd number leaves one item exactly at the centre. It also sets the height of the wheel block
// and the size of a page step.
constexpr int kVisibleItems = 5;
constexpr qreal kDiameterRatio = 1.6;

// The plain remainder is negative for a negative a; for -1 and 24 this gives (-1 + 24) % 24 = 23,
// so a wheel can turn backwards past zero.
int floorMod(int a, int n) { return ((a % n) + n) % n; }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

// ---- DrumWheel ----

DrumWheel::DrumWheel(int count, std::function<QString(int)> label, int start, QWidget* parent)
    : QWidget(parent),
      m_count(count),
      m_label(std::move(label)),
      m_offset(start),
      m_selected(start),
      m_reported(start) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(motion::duration(160));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset(v.toReal()); });
}

qreal DrumWheel::itemHeight() const { return units::h(44); }

QSize DrumWheel::sizeHint() const { return {qRound(units::h(72)), qRound(kVisibleItems * itemHeight())}; }

// The offset counts items without wrapping: with 24 items, 24.4 rounds to 24 and becomes 0, and
// -0.6 rounds to -1 and becomes 23.
int DrumWheel::centredItem() const { return floorMod(int(std::lround(m_offset)), m_count); }

void DrumWheel::setSelected(int index) {
    // Changes only which item is drawn as chosen and does not turn the wheel.
    m_selected = index;
    update();
}

void DrumWheel::setOffset(qreal offset) {
    m_offset = offset;
    const int item = centredItem();
    // Many small offset changes pass while one item stays at the centre; the signal goes out only
    // when the item differs from the last one reported.
    if (item != m_reported) {
        m_reported = item;
        emit centredItemChanged(item);
    }
    update();
}

void DrumWheel::animateTo(qreal target) {
    m_animation->stop();
    // Starting from the present offset lets a new target take over in mid-motion without a jump.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->start();
}

void DrumWheel::scrollBy(int items) {
    const qreal base =
        m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toReal() : std::round(m_offset);
    animateTo(base + items);
}

void DrumWheel::wheelEvent(QWheelEvent* e) {
    // One notch is 120 units. Turning towards the user gives -120, thus -1 notch, and the negated
    // step moves on to the next item.
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0) scrollBy(-notches);
    e->accept();
}

void DrumWheel::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Up: scrollBy(-1); return;
        case Qt::Key_Down: scrollBy(1); return;
        case Qt::Key_PageUp: scrollBy(-kVisibleItems); return;
        case Qt::Key_PageDown: scrollBy(kVisibleItems); return;
        default: QWidget::keyPressEvent(e);
    }
}

void DrumWheel::mousePressEvent(QMouseEvent* e) {
    // Pressing catches a moving wheel where it stands, possibly between two items; the release
    // then settles it on a whole one.
    m_animation->stop();
    m_dragY = e->position().y();
    m_dragStartOffset = m_offset;
    setFocus(Qt::MouseFocusReason);
}

void DrumWheel::mouseMoveEvent(QMouseEvent* e) {
    // m_dragY has a value only between press and release, so it also marks whether a drag is in
    // progress.
    if (!m_dragY) return;
    // Measured from the start of the drag, so rounding does not add up. Dragging up raises the
    // offset: 88 pixels at an item height of 44 is two items.
    setOffset(m_dragStartOffset - (e->position().y() - *m_dragY) / itemHeight());
}

void DrumWheel::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_dragY) return;
    const qreal moved = e->position().y() - *m_dragY;
    m_dragY.reset();
    if (std::abs(moved) < 4) {
        // A click on an item above or below the centre brings it to the centre.
        const int items = int(std::lround((e->position().y() - height() / 2.0) / itemHeight()));
        animateTo(std::round(m_offset) + items);
        return;
    }
    animateTo(std::round(m_offset));
}

void DrumWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal centreY = height() / 2.0;
    const qreal radius = kDiameterRatio * height() / 2.0;
    const QFont selectedFont = TextStyles::black.style(QColor(kSelectedText), 22).font();
    const QFont otherFont = TextStyles::medium.style(QColor(kOtherText), 20).font();
    // Ten items around the centre are considered, more than fit, so none is missing at the edges
    // while the wheel is between two items.
    const int first = int(std::floor(m_offset)) - 4;
    for (int i = first; i <= first + 9; ++i) {
        const qreal distance = (i - m_offset) * itemHeight();  // along the drum's surface
        const qreal angle = distance / radius;
        // A quarter turn or more away, an item would lie on the back of the drum, where the cosine
        // is zero or negative and the text would be flattened or turned over.
        if (std::abs(angle) >= M_PI / 2) continue;
        // At a height of 220 the radius is 176. An item one step (44) away has an angle of 0.25,
        // sits about 43.5 pixels from the centre and is squashed to about 0.97.
        const qreal y = centreY + radius * std::sin(angle);
        const qreal squash = std::cos(angle);
        const int index = floorMod(i, m_count);
        p.save();
        p.translate(width() / 2.0, y);
        p.scale(1.0, squash);
        p.setOpacity(0.35 + 0.65 * squash);
        const bool selected = index == m_selected;
        p.setFont(selected ? selectedFont : otherFont);
        p.setPen(QColor::fromRgba(selected ? kSelectedText : kOtherText));
        const QRectF box(-width() / 2.0, -itemHeight() / 2, width(), itemHeight());
        p.drawText(box, Qt::AlignCenter, m_label(index));
        p.restore();
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(0xFF0F7B5F), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2, centreY - itemHeight() / 2 + 2, width() - 4, itemHeight() - 4), 8, 8);
    }
}

// ---- TimeSheet ----

namespace {
// The wheel block: the selection band behind the wheels.
class WheelBlock : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal band = units::h(44);
        const qreal side = units::h(16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kSelectedBand));
        // The band is as high as one wheel item and centred like it, so the two figures must
        // change together. The wheels paint no background, which lets it show through.
        p.drawRoundedRect(QRectF(side, (height() - band) / 2, width() - 2 * side, band), units::r(12), units::r(12));
    }
};
}  // namespace

TimeSheet::TimeSheet(const QString& title, QTime initial, int minuteStep, QWidget* parent)
    : QWidget(parent), m_minuteStep(minuteStep) {
    setObjectName(QStringLiteral("timeSheet"));
    // The step must not be zero, and it has to divide 60 for the wheel to cover the whole hour: 5
    // gives 12 items, 0 to 55.
    m_minuteCount = 60 / minuteStep;
    const int startMinuteIndex = int(std::lround(double(initial.minute()) / minuteStep));
    m_minuteIndex = floorMod(startMinuteIndex, m_minuteCount);
    // Rounding the minutes up can carry into the hour. With a step of 5, 23:58 gives index 12,
    // which wraps to minute 0 and adds one hour, and 24 wraps to 0, so the sheet opens at 00:00.
    m_hour = (initial.hour() + startMinuteIndex / m_minuteCount) % 24;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new detail::PickerSheetFrame(title, this);
    outer->addWidget(frame);

    m_block = new WheelBlock(this);
    m_block->setObjectName(QStringLiteral("wheelBlock"));
    m_block->setFixedHeight(qRound(kVisibleItems * units::h(44)));
    auto* row = new QHBoxLayout(m_block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_hours = new DrumWheel(24, twoDigits, m_hour, m_block);
    m_hours->setObjectName(QStringLiteral("hourWheel"));
    const int step = minuteStep;
    m_minutes = new DrumWheel(
        m_minuteCount, [step](int i) { return twoDigits(i * step); }, m_minuteIndex, m_block);
    m_minutes->setObjectName(QStringLiteral("minuteWheel"));
    auto* colon = new QLabel(QStringLiteral(":"), m_block);
    colon->setAlignment(Qt::AlignCenter);
    colon->setFixedWidth(qRound(units::h(24)));
    TextStyles::black.style(QColor(kSelectedText), 22).applyTo(colon);
    row->addStretch(1);
    row->addWidget(m_hours);
    row->addWidget(colon);
    row->addWidget(m_minutes);
    row->addStretch(1);
    frame->column()->addWidget(m_block);
    connect(m_hours, &DrumWheel::centredItemChanged, this, [this](int i) {
        // Runs while the wheel is still turning, so the stored hour follows the item nearest the
        // centre and does not wait for it to settle. The minute wheel does the same; passing 55 to
        // 00 does not change the hour.
        m_hour = i;
        m_hours->setSelected(i);
    });
    connect(m_minutes, &DrumWheel::centredItemChanged, this, [this](int i) {
        m_minuteIndex = i;
        m_minutes->setSelected(i);
    });

    m_cancel = new detail::PickerSheetButton(shared::tr(QStringLiteral("cancel")), false);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done = new detail::PickerSheetButton(shared::tr(QStringLiteral("done")), true);
    m_done->setObjectName(QStringLiteral("doneButton"));
    // The buttons are created without a parent and become children of the frame through its
    // layout.
    frame->addFooter({m_cancel, m_done});
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { AppRouter::pop(this); });
    connect(m_done, &QAbstractButton::clicked, this, [this] { AppRouter::pop(this, std::any(chosenTime())); });
    // Focus given to the sheet goes to the hour wheel, so the arrow keys work at once.
    setFocusProxy(m_hours);
}

QCoro::Task<std::optional<QTime>> TimeSheet::pick(QTime initial, const QString& title) {
    SheetOptions options;
    options.barrierColor = QColor::fromRgba(DateSheet::kBarrier);
    options.settings = RouteSettings{QStringLiteral("timeSheet"), {}};
    // The step is fixed at 5 here, so an initial time between steps opens on the nearest one.
    co_return co_await AppRouter::showSheet<QTime>(new TimeSheet(title, initial, 5), std::move(options));
}

// Draws nothing because the frame fills the sheet edge to edge and paints the surface; a fill here
// would show behind its rounded corners.
void TimeSheet::paintEvent(QPaintEvent*) {}

}  // namespace shared
