/*
 * Draws a rounded dark card with a centred avatar whose opacity pulses, and two text lines pinned
 * to the bottom edge. No layout manager is involved: the resize handler sets each child's
 * geometry. The animation is tied to visibility, starting in the show event and stopping in the
 * hide event, and its value reaches the avatar through a shared opacity effect.
 */
#include "live_kit/calls/widgets/call_ringing_tile.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "shared/framework/translations.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/images/user_avatar_widget.h"

namespace live_kit {

namespace {
constexpr QRgb kRingingCard = 0xFF1B2430;
constexpr qreal kPulseLow = 0.4;
constexpr qreal kPulseHigh = 0.9;
}  // namespace

CallRingingTile::CallRingingTile(const QString& name, const QString& photoUrl, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_avatar = new shared::UserAvatarWidget(name, photoUrl, shared::units::h(88), 30, this);
    m_avatar->setObjectName(QStringLiteral("ringingAvatar"));
    // The avatar takes ownership of this effect when it is set, so the pointer is valid only while
    // the avatar keeps it.
    m_opacity = new QGraphicsOpacityEffect(m_avatar);
    m_opacity->setOpacity(kPulseLow);
    m_avatar->setGraphicsEffect(m_opacity);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("ringingName"));
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    m_name->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Keeps the whole name apart from the label's text, which resizeEvent shortens. Eliding the
    // already shortened text would stop the name growing back on a wider tile.
    m_name->setProperty("fullText", name);
    m_calling = new QLabel(this);
    m_calling->setObjectName(QStringLiteral("ringingCalling"));
    QFont callingFont = m_calling->font();
    callingFont.setPixelSize(12);
    m_calling->setFont(callingFont);
    m_calling->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 153); background: transparent;"));
    shared::onLanguage(this, [this] { m_calling->setText(shared::tr(QStringLiteral("call_calling"))); });

    // Forth and back, a second each way, while shown.
    m_pulse.setDuration(2 * kPulseMs);
    m_pulse.setStartValue(kPulseLow);
    m_pulse.setKeyValueAt(0.5, kPulseHigh);
    m_pulse.setEndValue(kPulseLow);
    m_pulse.setLoopCount(-1);
    // The curve bends the whole loop, not each half: a quarter of the way in, the eased progress
    // is about 0.146, so the opacity is about 0.55. Start and end values match, so the loop
    // repeats without a jump.
    m_pulse.setEasingCurve(QEasingCurve::InOutSine);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_opacity->setOpacity(value.toReal()); });
}

qreal CallRingingTile::pictureOpacity() const { return m_opacity->opacity(); }

void CallRingingTile::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shared::motion::startLoop(m_pulse);
}

void CallRingingTile::hideEvent(QHideEvent* event) {
    m_pulse.stop();
    QWidget::hideEvent(event);
}

void CallRingingTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize avatar = m_avatar->sizeHint();
    m_avatar->setGeometry((width() - avatar.width()) / 2, (height() - avatar.height()) / 2, avatar.width(),
                          avatar.height());
    const int margin = 12;
    const int textWidth = qMax(0, width() - 2 * margin);
    const QFontMetrics nameMetrics(m_name->font());
    m_name->setText(nameMetrics.elidedText(m_name->property("fullText").toString(), Qt::ElideRight, textWidth));
    const int callingHeight = QFontMetrics(m_calling->font()).height();
    // Laid out from the bottom up: the name's position below is read from this label's y, so this
    // must come first.
    m_calling->setGeometry(margin, height() - margin - callingHeight, textWidth, callingHeight);
    m_name->setGeometry(margin, m_calling->y() - 2 - nameMetrics.height(), textWidth, nameMetrics.height());
}

void CallRingingTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = shared::units::r(20);
    QPainterPath card;
    card.addRoundedRect(rect(), radius, radius);
    painter.fillPath(card, QColor::fromRgba(kRingingCard));
}

}  // namespace live_kit
