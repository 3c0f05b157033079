#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

namespace shared {

class BouncingWidget;

enum class ContentSize { max, min };

// The parameters of ButtonWidget; unset values take the button's defaults.
struct ButtonWidgetArgs {
    std::function<void()> onPressed;
    std::optional<VectorIcon> icon = std::nullopt;    // before the text
    std::optional<VectorIcon> suffix = std::nullopt;  // after the text
    // A translation key, a finished text, or a marked-up text holding "%{".
    std::optional<QString> text = std::nullopt;
    std::optional<QColor> color = std::nullopt;  // secondary 0xFF115E59
    QColor borderColor = Qt::transparent;
    std::optional<qreal> height = std::nullopt;      // 48h
    std::optional<qreal> fontSize = std::nullopt;    // design size 16
    std::optional<QColor> textColor = std::nullopt;  // white
    std::optional<TextStyle> textStyle = std::nullopt;
    bool enabled = true;
    // Only its presence counts: without icon and suffix the text gets 5h at each side.
    std::optional<qreal> sidePadding = std::nullopt;
    bool gradient = false;
    ContentSize contentSize = ContentSize::max;
    std::optional<qreal> borderRadius = std::nullopt;  // 50r
    bool loading = false;                              // a spinner instead of the content; presses still count
};

// The standard pill-shaped button: text with optional icon and suffix, a
// disabled look, a busy spinner and the brand gradient, pressed through
// BouncingWidget (400 ms burst rule).
class ButtonWidget : public QWidget {
    Q_OBJECT
public:
    using Args = ButtonWidgetArgs;

    explicit ButtonWidget(Args args, QWidget* parent = nullptr);

    const Args& args() const { return m_args; }
    // Rebuilds the button with new parameters.
    void setArgs(Args args);

    BouncingWidget* bouncing() const { return m_bouncing; }
    // The text as shown (translated unless marked up), or empty.
    QString shownText() const;
    QColor backgroundColor() const;
    QColor shownTextColor() const;
    bool isBusy() const { return m_busy; }

private:
    void rebuild();
    void onPressed();

    Args m_args;
    BouncingWidget* m_bouncing = nullptr;
    bool m_busy = false;
};

// The footer pair of a pop-up: a light cancel button and a solid confirm
// button of equal width, 8w apart.
struct TwoButtonsRowArgs {
    std::optional<QString> cancelText = std::nullopt;  // the text of "cancel"
    QString confirmText;
    std::function<void()> onCancel;
    std::function<void()> onConfirm;
    std::optional<VectorIcon> cancelIcon = std::nullopt;
    std::optional<qreal> fontSize = std::nullopt;
    bool confirmEnabled = true;
    bool cancelEnabled = true;
    bool cancelLoading = false;
    bool confirmLoading = false;
    std::optional<QColor> cancelColor = std::nullopt;        // grey 0xFFDFE0E4
    std::optional<QColor> cancelBorderColor = std::nullopt;  // transparent
};

class TwoButtonsRowWidget : public QWidget {
    Q_OBJECT
public:
    using Args = TwoButtonsRowArgs;

    explicit TwoButtonsRowWidget(Args args, QWidget* parent = nullptr);

    ButtonWidget* cancelButton() const { return m_cancel; }
    ButtonWidget* confirmButton() const { return m_confirm; }

private:
    ButtonWidget* m_cancel;
    ButtonWidget* m_confirm;
};

}  // namespace shared
