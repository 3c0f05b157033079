#pragma once

#include <functional>

#include <QColor>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include "task_form_parts.h"

namespace presentation::tasks_detail {

// A segmented bar over labelled values: equal shares of the width, the
// chosen label bold in the accent colour, an underline that slides under it.
class SegmentedTabBar : public QWidget {
    Q_OBJECT
public:
    SegmentedTabBar(std::function<QStringList()> labels, int height, qreal labelSize, std::function<void(int)> onChoose,
                    QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    // The rectangle of segment `index`.
    QRect segmentRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<QStringList()> m_labels;
    int m_height;
    qreal m_labelSize;
    std::function<void(int)> m_onChoose;
    int m_current = 0;
    qreal m_underline = 0;  // the underline's segment position, animated
    QVariantAnimation m_slide;
};

// A pill: the colour at 12 % behind a bold text in the colour, a leading
// mark (a small square, or an icon), and a chevron when it can be tapped.
class Pill : public Tappable {
    Q_OBJECT
public:
    explicit Pill(QWidget* parent = nullptr);

    void set(const QString& text, const QColor& color, const QString& leadingIcon, std::function<void()> onTap);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_color;
    QString m_icon;  // empty: the square dot
};

}  // namespace presentation::tasks_detail
