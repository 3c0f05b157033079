#pragma once

#include <QWidget>

namespace shared {

// The frame AppRouter::showSheet puts around a sheet. On desktop layouts it
// turns the sheet into a centred dialog card: at most `maxWidth` wide and the
// view's height less 80 high, corners rounded 16, a soft shadow. Below the
// desktop width the same class holds the bottom sheet, rounded on top only.
// A sheet asks isShown() to leave out its phone-only parts (the drag handle).
class DesktopSheetDialog : public QWidget {
    Q_OBJECT
public:
    enum class Form { dialog, bottomSheet };
    static constexpr int kRadius = 16;
    static constexpr int kViewMargin = 80;

    DesktopSheetDialog(QWidget* child, int maxWidth, Form form = Form::dialog, QWidget* parent = nullptr);

    // True when `context` sits inside the dialog form of this frame.
    static bool isShown(const QWidget* context);

    Form form() const { return m_form; }
    int maxWidth() const { return m_maxWidth; }
    QWidget* child() const { return m_child; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int heightLimit() const;

    QWidget* m_child;
    int m_maxWidth;
    Form m_form;
};

}  // namespace shared
