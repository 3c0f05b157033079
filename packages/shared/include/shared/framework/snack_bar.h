#pragma once

#include <functional>

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "shared/theme/text_styles.h"

namespace shared {

class Navigator;

enum class SnackBarPosition { top, bottom };
enum class DismissType { onTap, onSwipe, none };
enum class DismissDirection { up, down, left, right };

// The coloured card of a snack bar: the message on a rounded card with a soft
// shadow. `scale` shrinks the card around its centre (the tap bounce).
class CustomSnackBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 12;
    static constexpr int kShadow = 10;  // room for the shadow around the card

    CustomSnackBar(QString message, QColor background, TextStyle textStyle, Qt::Alignment alignment,
                   QWidget* parent = nullptr);

    const QString& message() const { return m_message; }
    QColor background() const { return m_background; }
    Qt::Alignment alignment() const { return m_alignment; }
    const TextStyle& textStyle() const { return m_style; }

    // Height of the card (without the shadow room) for a card `width` wide.
    int cardHeightForWidth(int width) const;
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_message;
    QColor m_background;
    TextStyle m_style;
    QFont m_font;
    Qt::Alignment m_alignment;
    qreal m_scale = 1.0;
};

// One shown snack bar in a navigator's overlay: slides in over 1200 ms
// (elastic), stays 3 s, slides out over 550 ms, then removes itself. A tap
// bounces it and slides it out; a swipe down slides it out. At most one is
// shown: a newer one removes the older at once.
class TopSnackBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kForwardMs = 1200;
    static constexpr int kReverseMs = 550;
    static constexpr int kDisplayMs = 3000;
    static constexpr int kMargin = 16;
    static constexpr int kMaxWidth = 380;
    static constexpr int kBounceMs = 200;

    TopSnackBar(Navigator* overlay, CustomSnackBar* child, QList<DismissDirection> directions,
                std::function<void()> onTap, SnackBarPosition position);
    ~TopSnackBar() override;

    static TopSnackBar* current();  // process-wide: one top snack bar shows at a time
    CustomSnackBar* card() const { return m_card; }
    // Where the card sits when fully shown (in the overlay's coordinates).
    QRect restingCardRect() const;
    bool isLeaving() const { return m_leaving; }
    // True while the card rests in place: slid in, not yet leaving.
    bool isStaying() const { return m_displayTimer.isActive(); }
    // Removes the entry at once, without the exit animation.
    void removeNow();

signals:
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // follows the overlay's size
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void relayout();
    void leave();

    QPointer<QWidget> m_overlay;  // the navigator it lies over
    CustomSnackBar* m_card;
    QList<DismissDirection> m_directions;
    std::function<void()> m_onTap;
    SnackBarPosition m_position;
    QVariantAnimation m_slide;
    QVariantAnimation m_bounce;
    QTimer m_displayTimer;
    qreal m_offset = 1.0;  // in card heights, 0 when in place
    int m_drag = 0;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_leaving = false;
};

// Inserts `child` as a TopSnackBar into the overlay of `overlay` and returns at once.
TopSnackBar* showTopSnackBar(Navigator* overlay, CustomSnackBar* child, QList<DismissDirection> dismissDirection,
                             std::function<void()> onTap, SnackBarPosition position = SnackBarPosition::bottom);

}  // namespace shared
