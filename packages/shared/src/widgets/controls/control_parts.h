#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include "shared/theme/text_styles.h"

namespace shared {

// One line of text, centred, whose font shrinks in steps of 1 pixel (from the
// style's size, held between `minPx` and `maxPx`) while the text does not fit.
class ShrinkTextLabel : public QWidget {
public:
    ShrinkTextLabel(QString text, TextStyle style, qreal minPx, qreal maxPx, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QColor color() const { return m_style.color; }
    // The pixel size the text is drawn at in the current width.
    qreal fittedPixelSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontAt(qreal px) const;

    QString m_text;
    TextStyle m_style;
    qreal m_minPx;
    qreal m_maxPx;
};

// A circular progress spinner `diameter` across, turning while shown.
class SpinnerWidget : public QWidget {
public:
    SpinnerWidget(qreal diameter, QColor color, qreal stroke, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_diameter;
    QColor m_color;
    qreal m_stroke;
    QVariantAnimation m_turn;
};

}  // namespace shared
