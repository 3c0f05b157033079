#pragma once

#include <QWidget>

namespace shared {

// The design system's focus ring over a control that a style paints (a push
// or tool button) rather than the control itself: a child covering the
// control, letting the pointer through, that draws the ring while the control
// has the keyboard focus and stays above the control's other children.
//
//     new FocusRingOverlay(button, 8);
class FocusRingOverlay : public QWidget {
    Q_OBJECT
public:
    FocusRingOverlay(QWidget* control, qreal radius);

    void setRadius(qreal radius);
    qreal radius() const { return m_radius; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};

}  // namespace shared
