#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QTime>
#include <QWidget>

class QAbstractButton;
class QVariantAnimation;

namespace shared {

// A looping drum list of `count` labelled items that snaps to whole items.
// The mouse wheel and the Up / Down keys move it one item; a drag moves it
// freely and snaps on release. Reports the centred item (0 … count - 1).
class DrumWheel : public QWidget {
    Q_OBJECT
public:
    DrumWheel(int count, std::function<QString(int)> label, int start, QWidget* parent = nullptr);

    int count() const { return m_count; }
    // The centred item, reduced to 0 … count - 1.
    int centredItem() const;
    void setSelected(int index);
    // Moves by `items` (negative: up), animated to the snapped position.
    void scrollBy(int items);
    qreal itemHeight() const;

    QSize sizeHint() const override;

signals:
    void centredItemChanged(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void setOffset(qreal offset);
    void animateTo(qreal target);

    int m_count;
    std::function<QString(int)> m_label;
    qreal m_offset;  // in items; the centred item is round(offset) modulo count
    int m_selected;
    int m_reported;
    QVariantAnimation* m_animation;
    std::optional<qreal> m_dragY;
    qreal m_dragStartOffset = 0;
};

// The time-of-day picker: hour and minute wheels (minutes in `minuteStep`
// steps), Cancel and Done. The initial minute is rounded to the nearest step;
// rounding up to 60 moves to the next hour (23:58 opens on 00:00).
class TimeSheet : public QWidget {
    Q_OBJECT
public:
    TimeSheet(const QString& title, QTime initial, int minuteStep = 5, QWidget* parent = nullptr);

    // Shows the sheet through AppRouter::showSheet; the chosen time, or none
    // on Cancel or dismissal.
    static QCoro::Task<std::optional<QTime>> pick(QTime initial, const QString& title);

    int hour() const { return m_hour; }
    int minuteIndex() const { return m_minuteIndex; }
    QTime chosenTime() const { return QTime(m_hour, m_minuteIndex * m_minuteStep); }

    DrumWheel* hourWheel() const { return m_hours; }
    DrumWheel* minuteWheel() const { return m_minutes; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* doneButton() const { return m_done; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_minuteStep;
    int m_minuteCount;
    int m_hour;
    int m_minuteIndex;
    QWidget* m_block;
    DrumWheel* m_hours;
    DrumWheel* m_minutes;
    QAbstractButton* m_cancel;
    QAbstractButton* m_done;
};

}  // namespace shared
