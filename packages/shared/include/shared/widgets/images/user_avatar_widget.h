#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace shared {

class CustomNetworkImageWidget;

// A person as a round photo or, without one (or while it cannot be loaded),
// as the initials of the name on the name's colour.
class UserAvatarWidget : public QWidget {
    Q_OBJECT
public:
    // `size` is the diameter in logical pixels (already scaled: units::h(40));
    // `fontSize` the design size of the initials.
    UserAvatarWidget(const QString& name, const QString& photoUrl, qreal size, qreal fontSize,
                     QWidget* parent = nullptr);

    // Up to four first letters of the name's words, upper-cased.
    static QString initials(const QString& name);

    // The photo widget, or null when the avatar is the initials badge alone.
    CustomNetworkImageWidget* photo() const { return m_photo; }
    QSize sizeHint() const override;

private:
    qreal m_size;
    CustomNetworkImageWidget* m_photo = nullptr;
};

// The round initials badge on its own.
class InitialsBadgeWidget : public QWidget {
    Q_OBJECT
public:
    InitialsBadgeWidget(const QString& name, qreal size, qreal fontSize, QWidget* parent = nullptr);

    const QString& initials() const { return m_initials; }
    const QColor& color() const { return m_color; }
    QSize sizeHint() const override;

    // The badge of `name` painted in `box`, for painted lists.
    static void paint(QPainter& painter, const QRectF& box, const QString& name, qreal fontSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    QColor m_color;
    qreal m_size;
    qreal m_fontSize;
};

}  // namespace shared
