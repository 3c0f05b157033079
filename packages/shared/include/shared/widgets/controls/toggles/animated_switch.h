#pragma once

#include <optional>

#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace shared {

// A rounded track with a sliding knob. A tap, Space or Enter flips it (when
// it takes input); `setValue` moves it from outside. The knob slides over
// 200 ms either way.
class AnimatedSwitch : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QSizeF size;
        qreal radius = 15;
        QColor onColor;
        QColor offColor;
        std::optional<QPixmap> onImage = std::nullopt;   // drawn on the track while on
        std::optional<QPixmap> offImage = std::nullopt;  // drawn on the track while off
        qreal disabledOpacity = 0.5;
    };

    AnimatedSwitch(bool value, Look look, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    // Moves the knob to `value` (animated); no signal.
    void setValue(bool value);
    // False draws the switch at the disabled opacity and refuses input.
    void setSwitchEnabled(bool enabled);
    bool isSwitchEnabled() const { return m_enabled; }
    // False: the switch only shows its value and takes neither taps nor focus.
    void setTakesInput(bool takesInput);
    // Where the knob is: 0 off, 1 on.
    qreal knobPosition() const { return m_position; }

    QSize sizeHint() const override;

signals:
    void toggled(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void flip();
    void updateFocusPolicy();

    bool m_value;
    Look m_look;
    bool m_enabled = true;
    bool m_takesInput = true;
    qreal m_position;
    QVariantAnimation m_slide;
};

}  // namespace shared
