#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

#include "shared/theme/app_colors.h"

class QLabel;
class QVBoxLayout;

namespace conversation {

// A white card with a thin light border and corners of 12 that clips what
// it holds: the rows of a picker and the fields beside them.
class PickerCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 12;

    explicit PickerCard(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child;
};

// The bar of a picker page on phone layouts, 56 high: the back button, the
// centred title and, at the right, the action.
class PickerHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    PickerHeader(const QString& title, QWidget* action = nullptr, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QWidget* backButton() const { return m_back; }
    QWidget* action() const { return m_action; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QLabel* m_title;
    QWidget* m_back;
    QWidget* m_action;
};

// A picker inside the desktop picker dialog: a title row with a close
// button, the body over the remaining height, and a footer with "cancel"
// and the action at its end. Closing by either returns no result.
class PickerDialogLayout : public QWidget {
    Q_OBJECT
public:
    PickerDialogLayout(const QString& title, QWidget* body, QWidget* action = nullptr, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QWidget* closeButton() const { return m_close; }
    QWidget* cancelButton() const { return m_cancel; }
    QWidget* body() const { return m_body; }
    QWidget* action() const { return m_action; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_title;
    QWidget* m_close;
    QWidget* m_cancel;
    QWidget* m_body;
    QWidget* m_action;
    QWidget* m_footer;
};

// The pill-shaped action of a picker, 36 high: teal with a white label
// while enabled, light grey with a grey label and deaf to taps while not.
class PickerActionButton : public QWidget {
    Q_OBJECT
public:
    static inline const QRgb kEnabledFill = shared::AppColors::secondary.s2.rgba();
    static constexpr QRgb kDisabledFill = 0xFFE3E8EE;
    static constexpr QRgb kDisabledLabel = 0xFF8A95A4;

    PickerActionButton(const QString& label, bool enabled, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    QColor fill() const;
    QColor labelColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
};

}  // namespace conversation
