/*
 * Shows a round avatar: a photo when there is an address for one, otherwise a coloured disc with
 * initials. The same badge also serves as the photo's placeholder. Both widgets take their size
 * from one number rounded to a square, and the painting is shared with a function that draws a
 * badge on a painter supplied by the caller.
 */
#include "shared/widgets/images/user_avatar_widget.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/images/custom_network_image_widget.h"

namespace shared {

namespace {
// Both sides come from one rounded value, for example 39.5 gives 40 by 40, so the ellipse inside
// is a true circle.
QSize squareOf(qreal size) {
    const int side = int(std::lround(size));
    return QSize(side, side);
}
}  // namespace

// Takes the first character of each space-separated piece: "red  blue green" gives "RBG", the
// double space adding nothing. Gathering stops once four characters are held.
QString UserAvatarWidget::initials(const QString& name) {
    QString gathered;
    const QStringList pieces = name.trimmed().split(u' ');
    for (const QString& piece : pieces) {
        if (gathered.size() >= 4) break;
        if (piece.trimmed().isEmpty()) continue;
        // A piece that begins with other white space gives nothing.
        gathered += QString(piece.front()).trimmed();
    }
    return gathered.trimmed().toUpper();
}

UserAvatarWidget::UserAvatarWidget(const QString& name, const QString& photoUrl, qreal size, qreal fontSize,
                                   QWidget* parent)
    : QWidget(parent), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size must be set first, since the child geometry and the mask below are taken from
    // rect().
    resize(sizeHint());
    if (photoUrl.isEmpty()) {
        auto* badge = new InitialsBadgeWidget(name, size, fontSize, this);
        badge->setObjectName(QStringLiteral("initialsBadge"));
        badge->setGeometry(rect());
        return;
    }
    NetworkImageViewItem item;
    item.url = photoUrl;
    // Name and sizes are captured by value, so the placeholder can be built after the
    // constructor's arguments have gone.
    item.placeholder = [name, size, fontSize](QWidget* parent) -> QWidget* {
        auto* badge = new InitialsBadgeWidget(name, size, fontSize, parent);
        badge->setObjectName(QStringLiteral("initialsBadge"));
        return badge;
    };
    item.width = size;
    item.height = size;
    m_photo = new CustomNetworkImageWidget(std::move(item), this);
    m_photo->setGeometry(rect());
    // Clips the photo to a circle. The mask is computed once from the present size and does not
    // follow a later resize.
    m_photo->setMask(QRegion(rect(), QRegion::Ellipse));
}

QSize UserAvatarWidget::sizeHint() const { return squareOf(m_size); }

InitialsBadgeWidget::InitialsBadgeWidget(const QString& name, qreal size, qreal fontSize, QWidget* parent)
    : QWidget(parent),
      m_initials(UserAvatarWidget::initials(name)),
      m_color(ColorUtils::colorForString(name)),
      m_size(size),
      m_fontSize(fontSize) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

QSize InitialsBadgeWidget::sizeHint() const { return squareOf(m_size); }

namespace {

// Saves and restores the painter, so a caller's pen, brush, font and render hints survive the
// call.
void paintInitials(QPainter& painter, const QRectF& box, const QString& initials, const QColor& color, qreal fontSize) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(box);
    const TextStyle style = TextStyles::bold.style({.color = AppColors::white.s1, .size = fontSize});
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(box, Qt::AlignCenter, initials);
    painter.restore();
}

}  // namespace

// Works from its arguments alone and derives initials and colour on each call, whereas the
// widget's own painting uses the values stored at construction.
void InitialsBadgeWidget::paint(QPainter& painter, const QRectF& box, const QString& name, qreal fontSize) {
    paintInitials(painter, box, UserAvatarWidget::initials(name), ColorUtils::colorForString(name), fontSize);
}

void InitialsBadgeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintInitials(painter, QRectF(rect()), m_initials, m_color, m_fontSize);
}

}  // namespace shared
