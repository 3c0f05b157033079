/*
 * Draws two small fixed-size marks for the desktop view: a round avatar and a ring that is either
 * open or filled with a check mark. The avatar paints its coloured disc and initials itself and
 * lays an image child over them, which shows while that image is in its Loaded state. Both take
 * their size from sizeHint() in the constructor, so whatever sizeHint() reads has to be set before
 * that call.
 */
#include "crm/desktop/crm_desktop_widgets.h"

#include <QPainter>
#include <QPainterPath>

#include "crm/theme/crm_theme.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/images/custom_network_image_widget.h"

namespace crm {

namespace units = shared::units;

CrmDeskAvatar::CrmDeskAvatar(CrmDeskAvatarArgs args, QWidget* parent)
    : QWidget(parent),
      m_initials(initialsOf(args.name)),
      m_color(args.color.value_or(colorOf(args.seed))),
      m_size(args.size) {
    setObjectName(QStringLiteral("crmDeskAvatar"));
    // Fixed before the photo is made: rect() below must already be the final square, as the
    // photo's geometry and mask are set just once.
    setFixedSize(sizeHint());
    if (args.photoUrl && !args.photoUrl->isEmpty()) {
        m_photo =
            new shared::CustomNetworkImageWidget({.url = *args.photoUrl, .width = m_size, .height = m_size}, this);
        m_photo->setGeometry(rect());
        m_photo->setMask(QRegion(rect(), QRegion::Ellipse));
        // The initials show until the photo is there, and stay when it fails.
        m_photo->setVisible(m_photo->state() == shared::CustomNetworkImageWidget::State::Loaded);
        connect(m_photo, &shared::CustomNetworkImageWidget::stateChanged, this,
                [this](shared::CustomNetworkImageWidget::State state) {
                    if (m_photo) m_photo->setVisible(state == shared::CustomNetworkImageWidget::State::Loaded);
                });
    }
}

QColor CrmDeskAvatar::colorOf(const QString& seed) { return crmAvatarColor(seed); }

QString CrmDeskAvatar::initialsOf(const QString& name) { return crmInitials(name); }

// isHidden() reads the photo's own flag, so the answer also holds while the avatar's window is not
// on screen, where isVisible() would be false.
bool CrmDeskAvatar::showsPhoto() const { return m_photo && !m_photo->isHidden(); }

QSize CrmDeskAvatar::sizeHint() const {
    const int side = qRound(units::h(m_size));
    return {side, side};
}

void CrmDeskAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
    p.setFont(shared::TextStyles::black.builder(units::h(m_size * 0.36), Qt::white).font());
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, m_initials);
}

CrmDeskRing::CrmDeskRing(bool done, QWidget* parent) : QWidget(parent), m_done(done) {
    setObjectName(QStringLiteral("crmDeskRing"));
    setFixedSize(sizeHint());
}

QSize CrmDeskRing::sizeHint() const {
    const int side = qRound(units::h(18));
    return {side, side};
}

void CrmDeskRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = units::h(2);
    // A pen is centred on its path, so the path moves in by half the stroke to keep the outer edge
    // from being cut off. At scale 1 an 18 wide widget with a stroke of 2 gets a path 16 wide,
    // whose outer edge is 18 again.
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setPen(QPen(m_done ? CrmColors::accent : CrmColors::faint, stroke));
    p.setBrush(m_done ? CrmColors::accent : Qt::transparent);
    p.drawEllipse(ring);
    if (!m_done) return;
    const qreal mark = units::h(11);
    shared::AppIcons::simpleCheckMark({.color = Qt::white, .width = mark})
        .paint(p, QRectF(ring.center() - QPointF(mark / 2, mark / 2), QSizeF(mark, mark)));
}

}  // namespace crm
