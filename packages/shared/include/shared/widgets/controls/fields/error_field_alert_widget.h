#pragma once

#include <optional>

#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace shared {

// The error line under a form row: a warning icon and the message. It grows
// from nothing over 500 ms when a message is set and shrinks back when it is
// cleared; without a message it takes no space.
class ErrorFieldAlertWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 500;

    explicit ErrorFieldAlertWidget(std::optional<QString> message = std::nullopt, QWidget* parent = nullptr);

    // The message as shown (already translated), or none.
    void setMessage(const std::optional<QString>& message);
    const std::optional<QString>& message() const { return m_message; }
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int targetHeight() const;
    void animateTo(int height);

    std::optional<QString> m_message;
    QWidget* m_content;
    QLabel* m_label;
    QVariantAnimation m_animation;
    int m_height = 0;
};

// Keeps a floating control above the on-screen keyboard: its child gets a
// bottom padding of the keyboard's height (none with `ignoreKeyboard`),
// animated over 200 ms.
class KeyboardAwareOverlay : public QWidget {
    Q_OBJECT
public:
    KeyboardAwareOverlay(QWidget* child, bool ignoreKeyboard, QWidget* parent = nullptr);

    qreal keyboardHeight() const { return m_keyboardHeight; }
    int bottomPadding() const;

private:
    void updateInset();

    bool m_ignoreKeyboard;
    qreal m_keyboardHeight = 0;
    QVariantAnimation m_animation;
};

}  // namespace shared
