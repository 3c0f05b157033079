#pragma once

#include <functional>

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace shared {

class BounceScaleEffect;
class FocusRingOverlay;

// The press wrapper of tappable controls: `child` shrinks a little while
// pressed, and `onPressed` runs at most once per burst of taps (a tap less
// than 400 ms after the previous one only animates and extends the window).
// Tab reaches it when it can be pressed; Enter, Return or Space tap it; a
// ring shows where the keyboard focus is.
//
//     auto* tap = new BouncingWidget(icon, [this] { close(); });
class BouncingWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kScaleFactor = 0.9;
    static constexpr qreal kMaxValue = 0.1;
    static constexpr int kAnimationMs = 100;
    static constexpr int kReleaseDelayMs = 100;
    static constexpr int kBurstMs = 400;

    // Takes ownership of `child`. Without `onPressed` a tap only animates.
    explicit BouncingWidget(QWidget* child, std::function<void()> onPressed = nullptr, bool enabled = true,
                            QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    void setOnPressed(std::function<void()> onPressed);
    bool hasOnPressed() const { return bool(m_onPressed); }
    // False: taps neither animate nor call, and the wrapper takes no focus.
    void setPressEnabled(bool enabled);
    bool isPressEnabled() const { return m_enabled; }
    // Corner radius of the focus ring, to follow the child's shape.
    void setFocusRadius(qreal radius);

    // The child's current scale: 1 at rest, 0.91 fully pressed.
    qreal scale() const { return 1.0 - kScaleFactor * m_value; }
    // True from a call until kBurstMs after the last tap of its burst: taps
    // then only animate.
    bool inBurst() const { return m_debounce; }
    // A completed tap's call, with the burst rule. Errors of `onPressed`
    // pass through to the caller; the wrapper stays ready for the next burst.
    void triggerOnPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTapDown();
    void onTapUp();
    void onTapCancel();
    void onTapDebounce();
    void onPressCall();
    void reverseAnimation();
    void runTo(qreal target);
    void updateFocusPolicy();

    QWidget* m_child = nullptr;
    FocusRingOverlay* m_ring = nullptr;
    QPointer<BounceScaleEffect> m_effect;
    std::function<void()> m_onPressed;
    bool m_enabled = true;
    bool m_pressed = false;
    bool m_debounce = false;
    qreal m_value = 0;
    QVariantAnimation m_animation;
    QTimer m_debounceTimer;
    QTimer m_releaseTimer;
};

// The "pop" of a badge whose number changed: given the progress t of a run
// from 0 to 1, the scale goes from 1.0 up to 1.3 (ease out) over the first
// 35 % and back to 1.0 (elastic out) over the rest.
struct BounceOnChangeWidget {
    static qreal scaleAnimation(qreal t);
};

}  // namespace shared
