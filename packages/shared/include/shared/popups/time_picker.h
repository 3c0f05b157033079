#pragma once

#include <optional>

#include <QTime>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QSpinBox;
class QAbstractButton;

namespace shared {

// A time-of-day picker on the 12-hour clock: hour and minute fields, AM and
// PM, Cancel and Confirm. Its dialog closes its route with the picked time,
// or with none when cancelled or dismissed.
class TimePicker : public QWidget {
    Q_OBJECT
public:
    explicit TimePicker(QTime initial, QWidget* parent = nullptr);

    QTime time() const;
    void setTime(QTime time);

    QSpinBox* hourField() const { return m_hour; }
    QSpinBox* minuteField() const { return m_minute; }
    QAbstractButton* amButton() const { return m_am; }
    QAbstractButton* pmButton() const { return m_pm; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* confirmButton() const { return m_confirm; }

    // Shows the picker as a dialog on the app-wide navigator, starting at
    // `initial`; none when the user cancels or no window can show it.
    static QCoro::Task<std::optional<QTime>> pick(QTime initial);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void setPm(bool pm);

    QSpinBox* m_hour;
    QSpinBox* m_minute;
    QAbstractButton* m_am;
    QAbstractButton* m_pm;
    QAbstractButton* m_cancel;
    QAbstractButton* m_confirm;
    bool m_isPm = false;
};

}  // namespace shared
