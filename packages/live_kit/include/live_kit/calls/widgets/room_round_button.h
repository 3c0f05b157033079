#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QIcon>
#include <QTimer>
#include <QVariantAnimation>

#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace live_kit {

// What a round call button shows and does.
struct RoomRoundButtonArgs {
    // Drawn in the icon colour at 0.42 of the diameter.
    QIcon icon;
    std::function<void()> onTap;
    // A long press runs this instead of the tap, when given.
    std::function<void()> onLongPress;
    // The "on" look (a closed microphone, for one).
    bool highlighted = false;
    // Design units, scaled.
    qreal diameter = 56;
    std::optional<QColor> fill;
    std::optional<QColor> iconColor;
    bool darkBackground = false;
    QString tooltip;
};

// The circular control button of the call screens. Taps go through the
// design system's press feedback; colour and size changes animate.
class RoomRoundButton : public shared::BouncingWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor icon;
        // A 1-pixel light grey ring (light style, no fill given, not highlighted).
        bool border = false;
        bool operator==(const Look&) const = default;
    };
    // The colours the arguments ask for.
    static Look lookFor(const RoomRoundButtonArgs& args);

    explicit RoomRoundButton(RoomRoundButtonArgs args, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    void setColors(std::optional<QColor> fill, std::optional<QColor> iconColor);
    void setDiameter(qreal diameter);
    void setIcon(const QIcon& icon);
    const RoomRoundButtonArgs& args() const { return m_args; }
    // The look being drawn (on its way to lookFor(args()) while it animates).
    Look shownLook() const;

    static constexpr int kAnimationMs = 200;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animateTo(const RoomRoundButtonArgs& next);

    RoomRoundButtonArgs m_args;
    Look m_from;
    Look m_to;
    qreal m_fromDiameter = 0;
    QVariantAnimation m_animation;
    QTimer m_longPress;
    bool m_longPressed = false;
};

}  // namespace live_kit
