#pragma once

#include <functional>

#include <QColor>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

namespace crm {

// A segmented choice: equal segments on a light grey track, the selected one
// white with a faint shadow and a bold label. Its owner keeps the selection:
// a tap (or Left and Right with the focus) reports the index, and setSelected
// moves the white segment there over 150 ms.
class CrmSegmented : public QWidget {
    Q_OBJECT
public:
    CrmSegmented(QStringList labels, int selected, std::function<void(int)> onChanged,
                 QColor track = QColor::fromRgba(0xFFEEF0F3), qreal labelSize = 13, QWidget* parent = nullptr);

    const QStringList& labels() const { return m_labels; }
    int selected() const { return m_selected; }
    void setSelected(int index);
    // The segment of `index`, in widget coordinates.
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList m_labels;
    int m_selected;
    std::function<void(int)> m_onChanged;
    QColor m_track;
    qreal m_labelSize;
    qreal m_position;  // where the white segment stands, in segments
    QVariantAnimation m_slide;
};

// An on/off switch: a pill track, green when on and grey when off, and a
// white knob at the right end when on. Its owner keeps the value: a tap (or
// Space and Enter with the focus) reports the opposite value, and setValue
// slides the knob over 150 ms.
class CrmSwitch : public QWidget {
    Q_OBJECT
public:
    CrmSwitch(bool value, std::function<void(bool)> onChanged, qreal width = 52, qreal height = 32,
              QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    // 0 with the knob at the left end, 1 at the right.
    qreal knobPosition() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_value;
    std::function<void(bool)> m_onChanged;
    QSizeF m_size;
    qreal m_position;
    QVariantAnimation m_slide;
};

}  // namespace crm
