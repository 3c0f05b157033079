/*
 * Builds two rows: a help row that can be tapped, with a highlight painted behind its outlined
 * box, and a row with the current user's round picture, name and subtitle. In the help row,
 * initLoop() starts a sweep animation and a tick timer; the one moves the position of the light
 * band, the other switches the bar's colour, and each asks for a repaint that paintEvent() draws
 * from both. The user row is laid out once from its item and keeps no state of its own.
 */
#include "shared/widgets/rows/support_row_widget.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/custom_network_image_widget.h"
#include "shared/widgets/images/user_avatar_widget.h"
#include "widgets/widget_parts.h"

namespace shared {

SupportRowWidget::SupportRowWidget(std::function<void()> onTap, bool withPadding, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("supportRow"));
    const int pad = withPadding ? int(units::h(16)) : 0;
    // Kept because paintEvent() takes the same margins off to find the box; the layout and the
    // painted bar have to agree.
    m_padding = QMargins(pad, pad, pad, 0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m_padding);
    auto* press = new widget_parts::PressArea(
        [this] {
            if (m_onTap) m_onTap();
        },
        this);
    press->setObjectName(QStringLiteral("supportRowPress"));
    auto* pl = new QVBoxLayout(press);
    pl->setContentsMargins(0, 0, 0, 0);
    m_box =
        new widget_parts::DecoratedBox({.border = AppColors::grey.s5, .borderWidth = 1, .radius = units::r(12)}, press);
    // The box covers the whole press area, so it lets the mouse through for the tap to arrive
    // there.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(int(units::h(12)), int(units::h(8)), int(units::h(12)), int(units::h(8)));
    row->setSpacing(0);
    row->addWidget(AppIcons::messageQuestion({.color = AppColors::grey.s4}).widget(m_box));
    row->addSpacing(int(units::w(8)));
    auto* label = widget_parts::styledLabel(shared::tr(QStringLiteral("how_it_works")),
                                            TextStyles::regular.style(AppColors::grey.s4, 16), m_box);
    label->setObjectName(QStringLiteral("supportRowText"));
    row->addWidget(label, 1);
    pl->addWidget(m_box);
    outer->addWidget(press);
    m_shimmerKey = QDateTime::currentMSecsSinceEpoch();
    // The bar's colour depends on whether there is a count, so each new value needs a repaint.
    shared::bind<std::optional<int>>(m_countDown, this, [this](const std::optional<int>&) { update(); });
}

SupportRowWidget::~SupportRowWidget() { cancelCountDownTimer(); }

// Can be called again at any time: the sweep starts over, while a tick timer that is still running
// goes on with its count.
void SupportRowWidget::initLoop() {
    ++m_shimmerKey;
    // The former animation has to stop, or two of them would write m_sweep in turn.
    if (m_sweepAnim) m_sweepAnim->stop();
    m_sweep = 0;
    QPointer<SupportRowWidget> self(this);
    // The value runs evenly from 0 to kSweeps: its whole part counts the finished sweeps and its
    // fraction is the position within the current one. 1.25 is a quarter of the way through the
    // second.
    m_sweepAnim = widget_parts::animate(this, 0, kSweeps, kSweepMs * kSweeps, QEasingCurve::Linear, [self](qreal v) {
        if (!self) return;
        // The end value is a whole number, which would put the band back at its start; -1 marks
        // the sweep as over, and paintEvent() then leaves the band out.
        self->m_sweep = v >= kSweeps ? -1 : v;
        self->update();
    });
    startCountDownTimer();
}

// Despite the name, the ticks count up from 1 to kLastTick. There is no value until the first
// tick, so the bar takes its colour only after kTickMs.
void SupportRowWidget::startCountDownTimer() {
    if (m_countDownTimer && m_countDownTimer->isActive()) return;
    delete m_countDownTimer;
    m_tick = 0;
    m_countDownTimer = new QTimer(this);
    m_countDownTimer->setInterval(kTickMs);
    connect(m_countDownTimer, &QTimer::timeout, this, [this] {
        ++m_tick;
        m_countDown.set(m_tick);
        // The last value is cleared in the same call that set it, so the colour goes at this tick.
        if (m_tick >= kLastTick) cancelCountDownTimer();
    });
    m_countDownTimer->start();
}

void SupportRowWidget::cancelCountDownTimer() {
    if (m_countDownTimer) {
        m_countDownTimer->stop();
        // This can run inside the timer's own timeout signal, where deleting it directly would
        // destroy the sender in mid-call. The pointer is cleared at once, so a new timer can be
        // made right away.
        m_countDownTimer->deleteLater();
        m_countDownTimer = nullptr;
    }
    m_countDown.set(std::nullopt);
}

bool SupportRowWidget::isCountingDown() const { return m_countDownTimer && m_countDownTimer->isActive(); }
bool SupportRowWidget::isSweeping() const { return m_sweep >= 0; }

// Without a count the fill is fully transparent and changes nothing, so paintEvent() needs no case
// for it.
QColor SupportRowWidget::baseColor() const {
    if (!m_countDown.value()) return Qt::transparent;
    QColor c = AppColors::blue.s4;
    c.setAlphaF(0.6);
    return c;
}

void SupportRowWidget::paintEvent(QPaintEvent*) {
    // The highlight under the outlined box: a 38h bar, white at 50 %, over
    // which the shimmer's base colour shows and the band sweeps.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The same area as the outlined box. A parent paints before its children, which puts the
    // highlight under the box.
    const QRectF area = QRectF(rect()).marginsRemoved(m_padding.toMarginsF());
    const qreal h = units::h(38);
    const QRectF bar(area.left(), area.center().y() - h / 2, area.width(), h);
    QPainterPath path;
    path.addRoundedRect(bar, units::r(12), units::r(12));
    QColor white = Qt::white;
    white.setAlphaF(0.5);
    p.fillPath(path, white);
    p.fillPath(path, baseColor());
    if (m_sweep < 0) return;
    const qreal phase = m_sweep - std::floor(m_sweep);
    const qreal bandWidth = bar.width() * 0.4;
    // For a bar at 0 and 100 wide the band is 40 wide and its left edge runs from -40 to 100, so
    // it comes in from the left and leaves on the right. Half-way it stands at 30.
    const qreal x = bar.left() - bandWidth + phase * (bar.width() + bandWidth);
    QLinearGradient band(QPointF(x, bar.top()), QPointF(x + bandWidth, bar.bottom()));
    QColor hi = AppColors::sep.s3;
    hi.setAlphaF(0);
    // The same colour is used at all three stops and only its opacity changes. Beyond its ends a
    // gradient goes on with the end colours, here transparent, so filling the whole bar paints
    // just the band.
    band.setColorAt(0, hi);
    hi.setAlphaF(0.2);
    band.setColorAt(0.5, hi);
    hi.setAlphaF(0);
    band.setColorAt(1, hi);
    p.fillPath(path, band);
}

// ---- CurrentUserRowWidget ----

namespace {
// The grey initials circle shown while the user has no photo.
class InitialsPlaceholder : public widget_parts::DecoratedBox {
public:
    // A radius of half the side turns the box into a circle, provided it is shown as a square of
    // that side.
    InitialsPlaceholder(const QString& name, qreal side, QWidget* parent)
        : DecoratedBox({.fill = AppColors::grey.s2, .radius = side / 2}, parent), m_side(side) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        auto* label = widget_parts::styledLabel(UserAvatarWidget::initials(name),
                                                TextStyles::bold.style(AppColors::foreground.s1, 28), this);
        label->setObjectName(QStringLiteral("currentUserInitials"));
        label->setAlignment(Qt::AlignCenter);
        l->addWidget(label);
    }
    // Asks for the full square whatever the size of the initials in it.
    QSize sizeHint() const override { return QSizeF(m_side, m_side).toSize(); }

private:
    qreal m_side;
};
}  // namespace

CurrentUserRowWidget::CurrentUserRowWidget(CurrentUserRowViewItem item, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("currentUserRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const qreal side = units::h(80);
    const QString name = item.name;
    NetworkImageViewItem image;
    if (!item.image.isEmpty()) image.url = item.image;
    image.width = side;
    image.height = side;
    // The name and side are captured by value, because the function may be called after this
    // constructor has returned.
    image.placeholder = [name, side](QWidget* parent) -> QWidget* {
        return new InitialsPlaceholder(name, side, parent);
    };
    auto* avatar = new CustomNetworkImageWidget(image, this);
    avatar->setFixedSize(QSizeF(side, side).toSize());
    // The mask cuts the picture to a circle in the widget's own coordinates, so it has to match
    // the fixed size set above.
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, side, side));
    avatar->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    row->addWidget(avatar);
    row->addSpacing(int(units::w(12)));
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    // This stretch and the one at the end share the spare height, which centres the two lines
    // beside the picture.
    column->addStretch();
    auto* n = widget_parts::styledLabel(item.name, TextStyles::bold.style(AppColors::foreground.s1, 20), this);
    n->setObjectName(QStringLiteral("currentUserName"));
    column->addWidget(n);
    column->addSpacing(int(units::h(6)));
    auto* s = widget_parts::styledLabel(item.subtitle, TextStyles::regular.style(AppColors::foreground.s1, 14), this);
    s->setObjectName(QStringLiteral("currentUserSubtitle"));
    column->addWidget(s);
    column->addStretch();
    row->addLayout(column, 1);
}

}  // namespace shared
