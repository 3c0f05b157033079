#pragma once

// The frame the date and time sheets share: the white surface with its drag
// handle and title, and the footer buttons.

#include <QAbstractButton>
#include <QVBoxLayout>
#include <QWidget>

namespace shared::detail {

// A footer button: 50h high, radius 14r, bold 15 label. Primary is filled
// 0xFF0F7B5F (0xFFB5BCC5 while disabled) with a white label; secondary is
// white with a thin 0xFFE4E7EB border. Enter and Space press it.
class PickerSheetButton : public QAbstractButton {
    Q_OBJECT
public:
    PickerSheetButton(const QString& text, bool primary, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }
    QColor fillColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_primary;
};

// The white surface of a picking sheet: top corners 24r (every corner in the
// desktop dialog), the drag handle on phone layouts only, the title, and a
// column the sheet fills; bottom inset 12h.
class PickerSheetFrame : public QWidget {
    Q_OBJECT
public:
    explicit PickerSheetFrame(const QString& title, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    QWidget* handle() const { return m_handle; }
    // A row of equal-width buttons 10w apart, 16h side margins, 12h above.
    void addFooter(const QList<QWidget*>& buttons);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    void updateForm();

    QWidget* m_handle;
    QVBoxLayout* m_column;
};

}  // namespace shared::detail
