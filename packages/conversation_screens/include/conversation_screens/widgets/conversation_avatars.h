#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace shared {
class ChatPictures;
}

namespace conversation {

// The avatars of conversations that have no single person behind them,
// painted into a box: the painted lists draw them straight into their rows,
// the widgets below hold one each for screens made of widgets. Sizes are
// logical pixels already scaled by the caller.
struct ConversationAvatars {
    // A rounded square (corner radius 0.3 x side) in `color` with the white
    // two-people mark; `picture`, when given, covers it in the same shape.
    static void paintGroup(QPainter& painter, const QRectF& box, const QColor& color, const QImage* picture = nullptr);
    // The same square with the white megaphone, 0.45 x side high.
    static void paintChannel(QPainter& painter, const QRectF& box, const QColor& color);
    // A circle of `color` at 20 % holding a calendar of 0.48 x side in `color`.
    static void paintMeeting(QPainter& painter, const QRectF& box, const QColor& color);
    // A pale teal circle holding a teal headset of 0.5 x side.
    static void paintExternal(QPainter& painter, const QRectF& box);
    // The agent's picture clipped to the star; without one the teal square
    // with the pale logo mark, clipped the same way.
    static void paintAgent(QPainter& painter, const QRectF& box, const QImage* picture = nullptr);

    // The star of the agents: `points` points whose inner corners lie
    // `inset` x radius inside the outer circle, every corner softened by
    // `cornerRadius` logical pixels.
    static QPainterPath starPath(const QRectF& box, int points = 22, qreal inset = 0.1, qreal cornerRadius = 2);
    // The rounded square of group and channel avatars.
    static QPainterPath squarePath(const QRectF& box);
    // The headset drawn by the external avatar, in a 24 x 24 box.
    static QPainterPath headsetPath();
};

// One avatar as a fixed square widget that takes no input.
class ConversationAvatarWidget : public QWidget {
    Q_OBJECT
public:
    enum class Shape { group, channel, meeting, external };

    // `size` is in logical pixels, already scaled.
    ConversationAvatarWidget(Shape shape, qreal size, QColor color = {}, QString photoUrl = {},
                             QWidget* parent = nullptr);

    Shape shape() const { return m_shape; }
    QColor color() const { return m_color; }
    // True while the picture is drawn (it has loaded).
    bool showsPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
    qreal m_size;
    QColor m_color;
    QString m_photoUrl;
    QPointer<shared::ChatPictures> m_pictures;
};

// The four avatars as the screens name them. Group and channel sizes are
// design sizes (height-scaled here); meeting and external sizes come scaled.
class GroupAvatarWidget : public ConversationAvatarWidget {
    Q_OBJECT
public:
    GroupAvatarWidget(QColor color, qreal size, QString photoUrl = {}, QWidget* parent = nullptr);
};

class ChannelAvatarWidget : public ConversationAvatarWidget {
    Q_OBJECT
public:
    ChannelAvatarWidget(QColor color, qreal size, QWidget* parent = nullptr);
};

class MeetingAvatarWidget : public ConversationAvatarWidget {
    Q_OBJECT
public:
    MeetingAvatarWidget(qreal size, QColor color, QWidget* parent = nullptr);
};

class ExternalAvatarWidget : public ConversationAvatarWidget {
    Q_OBJECT
public:
    explicit ExternalAvatarWidget(qreal size, QWidget* parent = nullptr);
};

}  // namespace conversation
