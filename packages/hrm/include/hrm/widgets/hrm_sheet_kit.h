#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/widgets/controls/buttons/icon_button.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// The small controls every HR sheet and filter row is built from, so that
// they all look alike. Sizes are design sizes scaled by the view.
namespace hrm {

// The white frame of an HR sheet: rounded top corners, at most 80 % of the
// window's height, a grab handle only where the sheet is a bottom sheet
// (not inside the desktop dialog), the title, then the children stretched to
// the full width. A child marked flexible (a list) shrinks and scrolls when
// the height limit is reached; the others keep their height.
class HrmSheetFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeightShare = 0.8;

    HrmSheetFrame(const QString& title, QList<QWidget*> children, QWidget* parent = nullptr);

    // Marks `child` to be shrunk by the frame's height limit; returns it.
    static QWidget* flexible(QWidget* child);

    QLabel* titleLabel() const { return m_title; }
    QWidget* grabHandle() const { return m_handle; }
    // The frame's height limit: 80 % of the window holding it.
    int heightLimit() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    // For sheets that are a frame themselves: their children after the title.
    void addChildren(QList<QWidget*> children);
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_title;
    QWidget* m_handle;
};

// A picker field of a sheet: the label over a 46-high box with the value in
// dark text (the placeholder in grey without one) and an expand icon; a tap
// on the box runs onTap. With onClear, a set value shows a small clear
// button instead of the icon, which runs onClear and leaves the sheet open.
class HrmSheetField : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString label;
        std::optional<QString> value;
        QString placeholder;
        std::function<void()> onTap;
        std::function<void()> onClear;
    };
    explicit HrmSheetField(Args args, QWidget* parent = nullptr);

    void setValue(const std::optional<QString>& value);
    const std::optional<QString>& value() const { return m_args.value; }
    // The text the box shows: the value, or the placeholder.
    QString shownText() const;
    bool showsPlaceholder() const { return !m_args.value.has_value(); }

    QLabel* labelWidget() const { return m_label; }
    QAbstractButton* box() const { return m_box; }
    // Shown while a value is set and the field can be cleared.
    shared::IconButton* clearButton() const { return m_clear; }

private:
    void refresh();

    Args m_args;
    QLabel* m_label;
    QAbstractButton* m_box;
    shared::IconButton* m_clear = nullptr;
};

// A labelled text input: a line for one line, else a box that grows with
// its text up to `maxLines` lines (Enter starts a new line). The border turns
// green while it has the focus.
class HrmSheetTextField : public QWidget {
    Q_OBJECT
public:
    HrmSheetTextField(const QString& label, const QString& hint, int maxLines, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The widget that takes the typing: a QLineEdit or a QPlainTextEdit.
    QWidget* input() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_edit; }
    QLabel* labelWidget() const { return m_label; }
    int maxLines() const { return m_maxLines; }

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();
    void restyle(bool focused);

    QLabel* m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    int m_maxLines;
};

// The confirm button at the foot of a sheet: full width, 48 high, the label
// bold in white on `color`; without an action it is greyed and ignores presses.
class HrmSheetButton : public QPushButton {
    Q_OBJECT
public:
    HrmSheetButton(const QString& label, QColor color, std::function<void()> onPressed, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    QColor fillColor() const;
    QColor labelColor() const;
    // A small turning indicator in place of the label and icons (the button
    // stays as it is).
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Icons of 18 before and after the label, in the label's colour.
    void setIcons(shared::IconBuilder leading, shared::IconBuilder trailing = nullptr);
    // White with a 1-pixel border and the label in `color` (grey while
    // disabled), instead of filled.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    std::function<void()> m_onPressed;
    shared::IconBuilder m_leading = nullptr;
    shared::IconBuilder m_trailing = nullptr;
    bool m_outlined = false;
    bool m_busy = false;
    int m_turn = 0;
    class QTimer* m_spin = nullptr;
};

// A chip of an HR filter row: 36 high, as narrow as its content and at most
// 200 wide (the label then cut with an ellipsis), white with a grey border,
// or green while active.
class HrmFilterChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Args {
        QString label;
        std::function<void()> onTap;
        bool active = false;
        shared::IconBuilder leadingIcon = nullptr;
        shared::IconBuilder trailingIcon = nullptr;
    };
    static constexpr qreal kHeight = 36;
    static constexpr qreal kMaxWidth = 200;

    explicit HrmFilterChip(Args args, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setActive(bool active);
    QString label() const { return m_args.label; }
    bool isActive() const { return m_args.active; }
    // The label as painted at the chip's width.
    QString shownLabel() const;
    QColor inkColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal iconSize() const;
    qreal contentWidth() const;

    Args m_args;
};

}  // namespace hrm
