#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace crm {

// A chevron that turns about its centre: a turn of 0 points down, 0.5 up,
// 0.25 left and -0.25 right. `turnTo` moves it there over the given time
// (scaled by the program's motion factor), `setTurn` at once.
class CrmTurningChevron : public QWidget {
public:
    CrmTurningChevron(QColor color, qreal side, int turnMs, QWidget* parent = nullptr);

    void turnTo(qreal turn);
    void setTurn(qreal turn);
    // Where it is drawn now, and where it is going.
    qreal turn() const { return m_turn; }
    qreal target() const { return m_target; }
    QVariantAnimation* turning() const { return m_turning; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    qreal m_side;
    int m_turnMs;
    qreal m_turn = 0;
    qreal m_target = 0;
    QVariantAnimation* m_turning = nullptr;
};

}  // namespace crm
