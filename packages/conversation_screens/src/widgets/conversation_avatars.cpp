/*
 * Draws the round, square and star-shaped avatars of conversations, and wraps four of the shapes
 * in fixed-size widgets. The static painters share one pattern: fill a shape inside the given box,
 * then put a centred icon on it, or, for groups and agents, a picture clipped to the shape. The
 * widget picks the painter by its shape in paintEvent. A group with a photo address also holds a
 * picture source, whose ready signal triggers a repaint that can replace the icon.
 */
#include "conversation_screens/widgets/conversation_avatars.h"

#include <cmath>

#include <QPainter>
#include <QtMath>

#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/chat/chat_pictures.h"

namespace conversation {

namespace {

const QColor kAvatarTeal = shared::AppColors::secondary.s2;
const QColor kExternalFill(0xE6F2F0);

// The height is given and the width follows the icon's own proportions: a 24 x 12 icon drawn 20
// high comes out 40 wide. An icon without a natural height is treated as square, which avoids a
// division by zero.
void paintIconCentred(QPainter& painter, const shared::VectorIcon& icon, const QRectF& box, qreal height) {
    const QSizeF natural = icon.naturalSize();
    const qreal width = natural.height() > 0 ? height * natural.width() / natural.height() : height;
    icon.paint(painter, QRectF(box.center().x() - width / 2, box.center().y() - height / 2, width, height));
}

// The clip is intersected with whatever clip the painter already has, so a caller's limits still
// hold, and the save and restore pair keeps it from affecting later drawing. The image is
// stretched to the box, whatever its proportions.
void paintPicture(QPainter& painter, const QPainterPath& clip, const QRectF& box, const QImage& picture) {
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.drawImage(box, picture);
    painter.restore();
}

}  // namespace

QPainterPath ConversationAvatars::squarePath(const QRectF& box) {
    QPainterPath path;
    // The rounding grows with the avatar: a 40 wide box gets corners of radius 12.
    const qreal radius = 0.3 * box.width();
    path.addRoundedRect(box, radius, radius);
    return path;
}

// Places 2 * points corners around the centre, alternating between the outer and the inner radius,
// beginning at the top and going clockwise because y grows downwards. With 5 points they stand 36
// degrees apart; in a 40 pixel box an inset of 0.2 gives radii of 20 and 16.
QPainterPath ConversationAvatars::starPath(const QRectF& box, int points, qreal inset, qreal cornerRadius) {
    const QPointF centre = box.center();
    const qreal outer = qMin(box.width(), box.height()) / 2;
    const qreal inner = outer * (1 - inset);
    QList<QPointF> corners;
    for (int i = 0; i < points * 2; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const qreal r = i % 2 == 0 ? outer : inner;
        corners << QPointF(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    }
    // Each corner is cut `cornerRadius` along both of its edges and joined by
    // a curve through the corner itself.
    const auto towards = [cornerRadius](QPointF from, QPointF to) {
        const QPointF d = to - from;
        const qreal length = std::hypot(d.x(), d.y());
        // The cut stops at half the edge, so the cuts from its two ends can meet but not cross. On
        // an edge 10 long, a radius of 3 gives 0.3 and a radius of 8 is held at 0.5. Coinciding
        // corners give 0 instead of dividing by zero.
        const qreal t = length > 0 ? qMin(0.5, cornerRadius / length) : 0;
        return from + d * t;
    };
    QPainterPath path;
    const int n = int(corners.size());
    for (int i = 0; i < n; ++i) {
        const QPointF corner = corners[i];
        // Adding n before the modulo keeps the index from going negative at the first corner,
        // whose predecessor is the last one.
        const QPointF in = towards(corner, corners[(i + n - 1) % n]);
        const QPointF out = towards(corner, corners[(i + 1) % n]);
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        // The corner serves as the control point: it pulls the curve towards itself, but the
        // outline passes inside it.
        path.quadTo(corner, out);
    }
    path.closeSubpath();
    return path;
}

// The coordinates belong to a 24 x 24 square; paintExternal() scales them to the avatar. The path
// is meant to be stroked, as the band and the microphone's arm are open lines.
QPainterPath ConversationAvatars::headsetPath() {
    QPainterPath path;
    // The band over the head.
    path.moveTo(4, 14);
    path.lineTo(4, 12);
    // Starts at the left end, 180 degrees, and the negative sweep runs clockwise over the top to
    // (20, 12), where the next line continues.
    path.arcTo(QRectF(4, 4, 16, 16), 180, -180);
    path.lineTo(20, 14);
    // The ear cups.
    path.addRoundedRect(QRectF(3, 13, 4, 6), 1.5, 1.5);
    path.addRoundedRect(QRectF(17, 13, 4, 6), 1.5, 1.5);
    // The microphone's arm and head.
    path.moveTo(19, 19);
    path.cubicTo(19, 21, 17, 21.5, 14.5, 21.5);
    path.addRoundedRect(QRectF(11, 20.5, 3.5, 2), 1, 1);
    return path;
}

void ConversationAvatars::paintGroup(QPainter& painter, const QRectF& box, const QColor& color, const QImage* picture) {
    const QPainterPath square = squarePath(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour goes down before the picture too, so it shows through transparent parts of the
    // image. A null pointer and a null image both lead to the icon.
    painter.fillPath(square, color);
    if (picture && !picture->isNull()) {
        paintPicture(painter, square, box, *picture);
    } else {
        paintIconCentred(painter, shared::AppIcons::twoPeople({.color = Qt::white}), box, box.height() / 2);
    }
    painter.restore();
}

void ConversationAvatars::paintChannel(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(squarePath(box), color);
    paintIconCentred(painter, shared::AppIcons::channelMegaphone({.color = Qt::white}), box, 0.45 * box.height());
    painter.restore();
}

void ConversationAvatars::paintMeeting(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    // Replaces the alpha the colour came with; the icon below still uses the unchanged colour.
    fill.setAlphaF(0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(box);
    paintIconCentred(painter, shared::AppIcons::taskCalendarMonth({.color = color}), box, 0.48 * box.height());
    painter.restore();
}

void ConversationAvatars::paintExternal(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kExternalFill);
    painter.drawEllipse(box);
    const qreal side = 0.5 * box.height();
    // The move comes before the scaling so that its offset counts in box units. In a 40 pixel box
    // the drawing is 20 wide, the scale is 20 / 24, and the 1.8 pen shrinks with it to 1.5 pixels.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24, side / 24);
    QPen pen(kAvatarTeal, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(headsetPath());
    painter.restore();
}

// Unlike paintGroup(), the star is filled only when there is no picture, so transparent parts of a
// picture show what lies behind the avatar.
void ConversationAvatars::paintAgent(QPainter& painter, const QRectF& box, const QImage* picture) {
    const QPainterPath star = starPath(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (picture && !picture->isNull()) {
        paintPicture(painter, star, box, *picture);
    } else {
        painter.fillPath(star, kAvatarTeal);
        QColor pale(Qt::white);
        pale.setAlphaF(0.85);
        paintIconCentred(painter, shared::AppIcons::logoPlaceholder({.color = pale}), box, box.height() / 2);
    }
    painter.restore();
}

ConversationAvatarWidget::ConversationAvatarWidget(Shape shape, qreal size, QColor color, QString photoUrl,
                                                   QWidget* parent)
    : QWidget(parent), m_shape(shape), m_size(size), m_color(color), m_photoUrl(std::move(photoUrl)) {
    // A fractional size is rounded up so that the edge isn't cut off, while painting keeps the
    // exact m_size: 36.4 gives a 37 pixel widget. Mouse events pass through to the widget
    // underneath.
    setFixedSize(qCeil(size), qCeil(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tests the member because the parameter has already been moved from. For the other shapes,
    // and for a group without an address, m_pictures has to stay null, which showsPicture() and
    // paintEvent() check.
    if (m_shape == Shape::group && !m_photoUrl.isEmpty()) {
        m_pictures = new shared::ChatPictures(this);
        connect(m_pictures, &shared::ChatPictures::pictureReady, this, [this] { update(); });
    }
}

bool ConversationAvatarWidget::showsPicture() const {
    if (!m_pictures) return false;
    // Has to ask for the same pixel size as paintEvent(), so that the answer is about the picture
    // being painted. A size of 36 at a device ratio of 1.5 asks for 54 x 54.
    const QSize pixels = (QSizeF(m_size, m_size) * devicePixelRatioF()).toSize();
    return m_pictures->picture(m_photoUrl, pixels) != nullptr;
}

void ConversationAvatarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box(0, 0, m_size, m_size);
    switch (m_shape) {
        case Shape::group: {
            const QImage* picture = nullptr;
            if (m_pictures) picture = m_pictures->picture(m_photoUrl, (box.size() * devicePixelRatioF()).toSize());
            ConversationAvatars::paintGroup(painter, box, m_color, picture);
            break;
        }
        case Shape::channel: ConversationAvatars::paintChannel(painter, box, m_color); break;
        case Shape::meeting: ConversationAvatars::paintMeeting(painter, box, m_color); break;
        case Shape::external: ConversationAvatars::paintExternal(painter, box); break;
    }
}

// Group and channel sizes go through units::h here, so callers pass them unscaled; the meeting and
// external widgets use their size as given.
GroupAvatarWidget::GroupAvatarWidget(QColor color, qreal size, QString photoUrl, QWidget* parent)
    : ConversationAvatarWidget(Shape::group, shared::units::h(size), color, std::move(photoUrl), parent) {}

ChannelAvatarWidget::ChannelAvatarWidget(QColor color, qreal size, QWidget* parent)
    : ConversationAvatarWidget(Shape::channel, shared::units::h(size), color, {}, parent) {}

MeetingAvatarWidget::MeetingAvatarWidget(qreal size, QColor color, QWidget* parent)
    : ConversationAvatarWidget(Shape::meeting, size, color, {}, parent) {}

ExternalAvatarWidget::ExternalAvatarWidget(qreal size, QWidget* parent)
    : ConversationAvatarWidget(Shape::external, size, {}, {}, parent) {}

}  // namespace conversation
