/*
 * Builds and paints the strip that tells the user about an update: a mark, a title, a detail text
 * and buttons in one centred row, chosen by the stage in the arguments. A banner is made for one
 * stage and one progress value; continueFrom() then takes the banner it replaces, so that the
 * symbol cross-fades and the progress line moves on from where it stood. User actions leave
 * through the callbacks in the arguments. The ripples are a sibling of the update button, outside
 * the layout, and follow it through an event filter.
 */
#include "desktop_updater/desktop_update_banner.h"

#include <cmath>

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/motion.h"
#include "shared/theme/text_styles.h"

namespace desktop_updater {

using shared::TextStyles;

namespace {

const QColor kGreen = shared::AppColors::workspace.green;
const QColor kGreenDark = shared::AppColors::workspace.greenDark;
const QColor kGreenPale = shared::AppColors::workspace.greenPale;
const QColor kRed = shared::AppColors::workspace.red;
const QColor kInk = shared::AppColors::workspace.ink;
const QColor kGrey = shared::AppColors::foreground.s3;
const QColor kBorder = shared::AppColors::border.s1;
const QColor kHoverGrey = shared::AppColors::workspace.hoverGrey;

// Ease-out: cubic Bézier (0, 0, 0.58, 1).
QEasingCurve easeOut() {
    // Starts fast and slows towards the end: at half the time the curve has reached about 0.68.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Replaces the colour's own alpha; it does not multiply it.
QColor withAlpha(QColor c, qreal alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidingLabel : public QLabel {
public:
    // The whole text is kept apart because the label's own text is the cut one after a resize.
    ElidingLabel(QString text, QWidget* parent) : QLabel(parent), m_full(std::move(text)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setText(m_full);
    }
    // Lets the layout shrink the label down to the ellipsis alone.
    QSize minimumSizeHint() const override { return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2, 0}; }
    // Measured on the whole text: measured on the cut one, the label would never ask for its room
    // back once the strip widens.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full) + 2, fontMetrics().height()}; }
    const QString& fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Cuts from the whole text each time, and the hints do not depend on the result, so
        // setting the text here does not change the size asked for.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

}  // namespace

// ---- mark

BannerMark::BannerMark(DesktopUpdateStage stage, double progress, QWidget* parent)
    : QWidget(parent), m_stage(stage), m_progress(progress) {
    setFixedSize(kSize, kSize);
    m_fade.setDuration(shared::motion::duration(kFadeMs));
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // With the old symbol dropped, paintEvent() draws the current one alone at full opacity.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_previous.reset();
        update();
    });
    // One full turn a second, repeated until the mark is destroyed.
    m_spin.setDuration(1000);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The ring turns without a value until the download reports progress.
    if (stage == DesktopUpdateStage::downloading && progress <= 0) shared::motion::startLoop(m_spin);
}

void BannerMark::fadeFrom(DesktopUpdateStage previous) {
    // A new banner for the same stage, as for each step of a download, shows no fade.
    if (previous == m_stage) return;
    // Set before the start, because an animation with a duration of 0 can finish inside start(),
    // and its finished handler has to find the symbol it drops.
    m_previous = previous;
    m_fade.start();
}

void BannerMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool failed = m_stage == DesktopUpdateStage::failed;
    p.setPen(Qt::NoPen);
    p.setBrush(failed ? withAlpha(kRed, 0.12) : kGreenPale);
    p.drawEllipse(rect());
    // Both symbols share one fade value: at 0.25 the old one is drawn at 0.75 and the new one at
    // 0.25. Without an old symbol the new one is opaque.
    const qreal t = m_previous ? m_fade.currentValue().toDouble() : 1.0;
    if (m_previous) paintSymbol(p, *m_previous, 1 - t);
    paintSymbol(p, m_stage, t);
}

void BannerMark::paintSymbol(QPainter& p, DesktopUpdateStage stage, qreal opacity) const {
    if (opacity <= 0) return;
    const QColor ink = stage == DesktopUpdateStage::failed ? kRed : kGreen;
    // Paired with restore() below, so the opacity and pen of the fading symbol do not carry over
    // to the second call.
    p.save();
    p.setOpacity(opacity);
    const QRectF box(QPointF(0, 0), QSizeF(17, 17));
    // The symbols are laid out in a 17 by 17 box centred in the disc, so their offsets do not
    // depend on the disc's size.
    const QRectF r = QRectF(box).translated(QRectF(rect()).center() - box.center());
    QPen pen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (stage) {
        case DesktopUpdateStage::available:
            p.drawLine(QPointF(c.x(), r.top() + 2), QPointF(c.x(), r.bottom() - 2));
            p.drawPolyline(QPolygonF{QPointF(c.x() - 5, c.y() + 1), QPointF(c.x(), r.bottom() - 2),
                                     QPointF(c.x() + 5, c.y() + 1)});
            break;
        case DesktopUpdateStage::downloading: {
            // Drawn one pixel inside the box, half the pen's width, so the stroke is not wider
            // than the box.
            const QRectF ring = r.adjusted(1, 1, -1, -1);
            p.setPen(QPen(withAlpha(ink, 0.2), 2));
            p.drawEllipse(ring);
            p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
            if (m_progress > 0) {
                // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. 90 *
                // 16 is the top and a negative span runs clockwise: a progress of 0.25 gives
                // -1440, a quarter turn.
                p.drawArc(ring, 90 * 16, -int(std::round(std::clamp(m_progress, 0.0, 1.0) * 360 * 16)));
            } else {
                // Without progress an arc of 100 degrees circles clockwise: at a spin value of 90
                // the start is 1440 - 1440 = 0, three o'clock.
                const int start = 90 * 16 - int(m_spin.currentValue().toDouble() * 16);
                p.drawArc(ring, start, -100 * 16);
            }
            break;
        }
        case DesktopUpdateStage::ready:
            p.drawPolyline(QPolygonF{QPointF(r.left() + 3, c.y()), QPointF(c.x() - 1.5, r.bottom() - 4),
                                     QPointF(r.right() - 2.5, r.top() + 4)});
            break;
        case DesktopUpdateStage::failed:
            // An exclamation mark: the stroke here, then a filled dot without a pen.
            p.drawLine(QPointF(c.x(), r.top() + 2.5), QPointF(c.x(), c.y() + 2));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(c.x(), r.bottom() - 2.5), 1.3, 1.3);
            break;
    }
    p.restore();
}

// ---- button

BannerButton::BannerButton(QString label, std::function<void()> onTap, bool primary, bool restartIcon, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap)), m_primary(primary), m_icon(restartIcon) {
    setFixedHeight(kHeight);
    // The text group gives way when room runs short; a button keeps its label whole.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_hover.setDuration(shared::motion::duration(kHoverMs));
    m_hover.setStartValue(0.0);
    m_hover.setEndValue(1.0);
    connect(&m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

// Has to use the same font and distances as paintEvent(): 14 on each side, and 17 for the icon
// plus a gap of 6. A label 60 wide gives 88, or 111 with the icon.
QSize BannerButton::sizeHint() const {
    QFont font = TextStyles::bold.style({.size = 14}).font();
    const int text = QFontMetrics(font).horizontalAdvance(m_label);
    return {text + 2 * 14 + (m_icon ? 17 + 6 : 0), kHeight};
}

QColor BannerButton::fill() const {
    // The animation's value counts only while it runs; at rest the hover flag decides, so a button
    // never hovered has its plain fill.
    const qreal t = m_hover.state() == QAbstractAnimation::Running ? m_hover.currentValue().toDouble()
                    : m_hovered                                    ? 1.0
                                                                   : 0.0;
    // White with zero alpha, not transparent black: the channels are blended one by one, and black
    // would darken the half-way colours.
    const QColor from = m_primary ? kGreen : QColor(255, 255, 255, 0);
    const QColor to = m_primary ? kGreenDark : kHoverGrey;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

void BannerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres and keeps it within the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_primary ? Qt::NoPen : QPen(kBorder, 1));
    p.setBrush(fill());
    p.drawRoundedRect(r, 8, 8);
    const QColor ink = m_primary ? QColor(Qt::white) : QColor::fromRgb(0x3D4550);
    QFont font = TextStyles::bold.style({.size = 14}).font();
    p.setFont(font);
    p.setPen(ink);
    QRectF textBox = QRectF(rect()).adjusted(14, 0, -14, 0);
    if (m_icon) {
        const QRectF icon(textBox.left(), (height() - 17) / 2.0, 17, 17);
        shared::AppIcons::taskRefresh({.color = ink, .width = 17}).paint(p, icon);
        // With the icon the text starts at 14 + 17 + 6 = 37, the room sizeHint() has added for it.
        textBox.setLeft(icon.right() + 6);
    }
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

void BannerButton::enterEvent(QEnterEvent*) {
    m_hovered = true;
    // A running animation turns round at the value it has reached, so a quick pass of the pointer
    // causes no jump. A stopped one is started, from the end that suits its direction.
    m_hover.setDirection(QAbstractAnimation::Forward);
    if (m_hover.state() != QAbstractAnimation::Running) m_hover.start();
}

void BannerButton::leaveEvent(QEvent*) {
    m_hovered = false;
    m_hover.setDirection(QAbstractAnimation::Backward);
    if (m_hover.state() != QAbstractAnimation::Running) m_hover.start();
}

void BannerButton::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release within the button, so moving off it before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
}

// ---- ripples

BannerRipples::BannerRipples(QWidget* button) : QWidget(button->parentWidget()), m_button(button) {
    // The rings reach beyond the button, so the widget is a child of the button's parent and lets
    // the mouse through to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_controller.setDuration(kPeriodMs);
    m_controller.setStartValue(0.0);
    m_controller.setEndValue(1.0);
    m_controller.setLoopCount(-1);
    // Only this widget's own area repaints on a tick.
    connect(&m_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The layout places the button only later and moves it on each resize; the filter keeps the
    // rings around it.
    button->installEventFilter(this);
    // Follows a change of the motion setting while the banner is on screen.
    connect(&shared::motion::PlatformMotion::instance(), &shared::motion::PlatformMotion::changed, this,
            [this] { applyMotion(); });
    follow();
    // Needs both widgets to have the same parent. The button then covers the inner part of the
    // rings.
    stackUnder(button);
    applyMotion();
}

void BannerRipples::applyMotion() {
    if (shared::motion::animationsDisabled()) {
        // Stopping keeps the current value, so the rings stand still and do not vanish.
        m_controller.stop();
    } else if (m_controller.state() != QAbstractAnimation::Running) {
        m_controller.start();
    }
}

// Grows the button's outline by up to 8 pixels on each side: 100 by 36 becomes 108 by 44 at t =
// 0.5.
QRectF BannerRipples::ringRect(const QRectF& button, qreal t) { return button.adjusted(-8 * t, -8 * t, 8 * t, 8 * t); }

void BannerRipples::follow() {
    if (!m_button) return;
    // kReach must be at least 8.5: the last ring lies 8 pixels out and half of its one-pixel pen
    // comes on top, and painting is clipped to this widget.
    setGeometry(m_button->geometry().adjusted(-kReach, -kReach, kReach, kReach));
    show();
}

bool BannerRipples::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_button && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) follow();
    if (watched == m_button && event->type() == QEvent::Show) follow();
    if (watched == m_button && event->type() == QEvent::Hide) hide();
    // The events are only observed; the button still receives them.
    return QWidget::eventFilter(watched, event);
}

void BannerRipples::paintEvent(QPaintEvent*) {
    if (!m_button) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The button's outline in this widget's coordinates, which begin kReach further left and up.
    const QRectF button(kReach, kReach, m_button->width(), m_button->height());
    const QEasingCurve curve = easeOut();
    for (const qreal phase : {0.0, 0.5}) {
        // Two rings run half a period apart: at 0.7 the first is at 0.7 and the second at 0.2, as
        // 1.2 wraps round. The easing is applied after the wrap, so each ring slows down at its
        // own end.
        const qreal t = curve.valueForProgress(std::fmod(m_controller.currentValue().toDouble() + phase, 1.0));
        const QRectF r = ringRect(button, t);
        // The corner radius grows with the distance, which keeps the gap to the button even at the
        // corners, but not beyond a half circle.
        const qreal radius = std::min(8 + 8 * t, r.height() / 2);
        // A ring fades from 0.55 to nothing while its line thins from 2 pixels to 1.
        p.setPen(QPen(withAlpha(kGreen, 0.55 * (1 - t)), 2 - t));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
    }
}

// ---- what's new

BannerWhatsNew::BannerWhatsNew(QString notes, QWidget* parent)
    : QLabel(shared::tr(QStringLiteral("app_update_whats_new")), parent), m_notes(std::move(notes)) {
    TextStyles::bold.style({.color = kGreen, .size = 13}).applyTo(this);
    setCursor(Qt::WhatsThisCursor);
    // The tip appears only after the pointer has stayed for kRestMs; leaving earlier stops the
    // timer.
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        if (!m_tip) {
            // Made at the first showing and kept for later ones. It is a window without a parent,
            // so the strip does not clip it.
            m_tip = new QLabel(m_notes, nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            m_tip->setObjectName(QStringLiteral("whatsNewTip"));
            m_tip->setWordWrap(true);
            m_tip->setMaximumWidth(kTipWidth);
            m_tip->setStyleSheet(
                QStringLiteral("QLabel { background: #1F2933; color: white; padding: 8px 10px; "
                               "border-radius: 6px; }"));
        }
        m_tip->adjustSize();
        // Placed anew at each showing, 6 pixels below the link, because the main window may have
        // moved since.
        m_tip->move(mapToGlobal(QPoint(0, height() + 6)));
        m_tip->show();
    });
}

// The tip has no parent to delete it, so it is deleted here; it is null if it was never shown.
BannerWhatsNew::~BannerWhatsNew() { delete m_tip; }

void BannerWhatsNew::enterEvent(QEnterEvent*) { m_rest.start(); }

void BannerWhatsNew::leaveEvent(QEvent*) {
    m_rest.stop();
    if (m_tip) m_tip->hide();
}

// ---- banner

QString DesktopUpdateBanner::sizeText(qint64 bytes) {
    // An unknown size gives an empty text, and the banner then has no detail label.
    if (bytes <= 0) return {};
    // A megabyte is 1024 * 1024 bytes here: 1572864 bytes give "1.5 MB".
    return QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

QString DesktopUpdateBanner::percentText(double progress) {
    // Rounds to the nearest whole number: 0.456 gives "46%". The value is not limited to 0 to 1
    // here, as it is for the ring and the line.
    return QString::number(std::lround(progress * 100)) + u'%';
}

DesktopUpdateBanner::DesktopUpdateBanner(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setFixedHeight(kHeight);
    // Qt does not clear the background with this attribute, so paintEvent() has to fill the whole
    // strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const bool available = m_args.stage == DesktopUpdateStage::available;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    // This stretch and the one at the end share the spare width equally, which centres the row.
    row->addStretch(1);
    m_mark = new BannerMark(m_args.stage, m_args.progress, this);
    row->addWidget(m_mark);
    row->addSpacing(12);

    auto* title = new ElidingLabel(titleText(), this);
    m_title = title;
    title->setObjectName(QStringLiteral("title"));
    TextStyles::bold.style({.color = kInk, .size = 15}).applyTo(title);
    row->addWidget(title);
    if (m_args.required && available) {
        row->addSpacing(8);
        auto* tag = new QLabel(shared::tr(QStringLiteral("app_update_required")), this);
        tag->setObjectName(QStringLiteral("required"));
        TextStyles::bold.style({.color = kRed, .size = 12}).applyTo(tag);
        tag->setStyleSheet(
            QStringLiteral("QLabel { color: #C9372C; background: rgba(201, 55, 44, 26); "
                           "border-radius: 9px; padding: 2px 8px; }"));
        // A pill at its own height: the row would stretch it to the strip's.
        row->addWidget(tag, 0, Qt::AlignVCenter);
    }
    const QString subtitle = subtitleText();
    if (!subtitle.isEmpty()) {
        row->addSpacing(10);
        auto* detail = new ElidingLabel(subtitle, this);
        m_subtitle = detail;
        detail->setObjectName(QStringLiteral("subtitle"));
        TextStyles::regular.style({.color = kGrey, .size = 14}).applyTo(detail);
        row->addWidget(detail);
    }
    // Notes of nothing but white space count as none, so no link appears for them.
    const QString notes = m_args.releaseNotes.trimmed();
    if (available && !notes.isEmpty()) {
        row->addSpacing(12);
        auto* link = new BannerWhatsNew(notes, this);
        link->setObjectName(QStringLiteral("whatsNew"));
        row->addWidget(link);
    }

    QList<BannerButton*> buttons;
    // The key serves both as the translation key and as the object name. An action without a
    // callback gets no button, and the result is null.
    const auto add = [&](const char* key, const std::function<void()>& action, bool primary, bool icon = false) {
        if (!action) return static_cast<BannerButton*>(nullptr);
        auto* b = new BannerButton(shared::tr(QString::fromLatin1(key)), action, primary, icon, this);
        b->setObjectName(QString::fromLatin1(key));
        buttons << b;
        return b;
    };
    BannerButton* updateButton = nullptr;
    switch (m_args.stage) {
        case DesktopUpdateStage::available:
            // A required update offers no way to put it off.
            if (!m_args.required) add("app_update_later", m_args.onLater, false);
            updateButton = add("update", m_args.onUpdate, true);
            break;
        case DesktopUpdateStage::downloading: break;
        case DesktopUpdateStage::ready: add("app_update_restart", m_args.onRestart, true, true); break;
        case DesktopUpdateStage::failed:
            add("dismiss", m_args.onDismiss, false);
            add("try_again", m_args.onRetry, true);
            break;
    }
    if (!buttons.isEmpty()) {
        row->addSpacing(20);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (i > 0) row->addSpacing(12);
            row->addWidget(buttons[i]);
        }
    }
    row->addStretch(1);
    // Kept out of the row, so the rings take no room in it. Without an update callback there is no
    // button and no ripple.
    if (updateButton) m_ripples = new BannerRipples(updateButton);

    // Begins at the given progress, so a banner that never gets continueFrom() still shows the
    // right line.
    m_shownProgress = m_args.stage == DesktopUpdateStage::downloading ? std::clamp(m_args.progress, 0.0, 1.0) : 0;
    m_progressLine.setDuration(shared::motion::duration(kProgressMs));
    m_progressLine.setEasingCurve(easeOut());
    connect(&m_progressLine, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shownProgress = v.toDouble();
        // Repaints the two bottom pixel rows only, not the whole strip at every tick.
        update(QRect(0, height() - 2, width(), 2));
    });
}

// To be called while the previous banner still exists; its values are read here and no reference
// to it is kept.
void DesktopUpdateBanner::continueFrom(const DesktopUpdateBanner& previous) {
    m_mark->fadeFrom(previous.m_args.stage);
    if (m_args.stage != DesktopUpdateStage::downloading) return;
    // Takes the position on screen, not the previous target: if the old line had reached 0.30 on
    // its way to 0.40 and the new progress is 0.45, the line runs from 0.30 to 0.45. After any
    // other stage it starts at 0.
    const double from = previous.m_args.stage == DesktopUpdateStage::downloading ? previous.m_shownProgress : 0.0;
    const double to = std::clamp(m_args.progress, 0.0, 1.0);
    // Replaces the value from the constructor, so the first paint does not jump ahead to the
    // target.
    m_shownProgress = from;
    if (from == to) return;
    m_progressLine.setStartValue(from);
    m_progressLine.setEndValue(to);
    m_progressLine.start();
}

QString DesktopUpdateBanner::titleText() const {
    switch (m_args.stage) {
        case DesktopUpdateStage::available: return shared::tr(QStringLiteral("app_update_available"), {m_args.version});
        case DesktopUpdateStage::downloading: return shared::tr(QStringLiteral("app_update_downloading"));
        case DesktopUpdateStage::ready: return shared::tr(QStringLiteral("app_update_ready"));
        case DesktopUpdateStage::failed: return shared::tr(QStringLiteral("app_update_failed"));
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new stage is not handled.
    return {};
}

QString DesktopUpdateBanner::subtitleText() const {
    switch (m_args.stage) {
        case DesktopUpdateStage::available: return sizeText(m_args.sizeBytes);
        // The figure shows the new progress at once, while the line below glides to it.
        case DesktopUpdateStage::downloading: return percentText(m_args.progress);
        case DesktopUpdateStage::ready: return shared::tr(QStringLiteral("app_update_ready_hint"));
        case DesktopUpdateStage::failed: return m_args.errorText;
    }
    return {};
}

// Shares a room too small for both texts; the title is sure of a third and the detail of the rest.
// In a room of 300, widths 80 and 400 give 80 and 220, 200 and 150 give 150 and 150, 400 and 400
// give 100 and 200. The remainder of the division goes to the detail, so the two add up to the
// room.
std::pair<int, int> DesktopUpdateBanner::textWidths(int room, int title, int subtitle) {
    room = std::max(0, room);
    if (title + subtitle <= room) return {title, subtitle};
    if (title <= room / 3) return {title, room - title};
    if (subtitle <= room - room / 3) return {room - subtitle, subtitle};
    return {room / 3, room - room / 3};
}

void DesktopUpdateBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shareTextRoom();
}

void DesktopUpdateBanner::shareTextRoom() {
    // A title on its own needs no sharing; the layout shrinks it through its size hints.
    if (!m_subtitle) return;
    // The room the row leaves the two texts: the strip less every other item at its own width.
    int others = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // Spacers are layout items too and count with their width, a stretch with 0. The row's own
    // spacing is 0, so nothing is missing from the sum.
    for (int i = 0; i < layout()->count(); ++i) {
        QLayoutItem* item = layout()->itemAt(i);
        if (item->widget() == m_title || item->widget() == m_subtitle) continue;
        // isHidden() and not !isVisible(): before the strip is first shown its children are not
        // visible, yet they take room.
        if (item->widget() && item->widget()->isHidden()) continue;
        others += item->sizeHint().width();
    }
    const auto [title, subtitle] =
        textWidths(width() - others, m_title->sizeHint().width(), m_subtitle->sizeHint().width());
    // The limits come from the hints for the whole texts, so running this again at the same width
    // gives the same result.
    m_title->setMaximumWidth(title);
    m_subtitle->setMaximumWidth(subtitle);
}

void DesktopUpdateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers every pixel first, as the opaque-paint attribute demands; the border and the progress
    // line go on top.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgb(0xE3E8EE));
    if (m_args.stage == DesktopUpdateStage::downloading) {
        const QRectF line(0, height() - 2, width(), 2);
        painter.fillRect(line, kGreenPale);
        // At a width of 800 and a shown progress of 0.25 the first 200 pixels are filled. The line
        // is two pixels high and lies over the border.
        painter.fillRect(QRectF(0, line.top(), width() * m_shownProgress, 2), kGreen);
    }
}

}  // namespace desktop_updater
