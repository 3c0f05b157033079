#pragma once

#include <any>
#include <functional>
#include <optional>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "shared/framework/view_models.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/text_styles.h"

namespace shared {

// The behaviour of a rounded text field; its text form is "EditTextType."
// followed by the value's name.
enum class EditTextType { none, password, selectable, search };
QString toString(EditTextType type);

// The keyboard a one-line field asks for.
enum class TextInputType { text, emailAddress, phone, number };
// What the Enter key of a one-line field does beyond the field's handlers:
// `next` moves the focus on to the next control, `done` keeps it.
enum class TextInputAction { next, done };
enum class TextCapitalization { none, words, sentences, characters };

// A form record that a tutorial can point at: the name of the box that shows
// it and the tutorial's description of the step (the field never reads it).
struct BaseOnboardingItem {
    std::optional<QString> externalKey;
    std::any onboardingConfig;
};

// The configuration and current value of one rounded text field. The
// screen's controller owns it; the field writes the typed text, its error
// and its focus handle back into it.
struct EditTextViewItem : BaseViewItem, BaseOnboardingItem {
    std::optional<QColor> borderColor;  // secondary 0xFF0F766E
    std::optional<qreal> borderRadius;  // 16r
    bool debounce = false;              // hand text on after 400 ms without typing
    bool enabled = true;
    std::optional<QString> errorMessageKey;
    std::optional<qreal> height;  // 46h
    std::optional<QString> hintKey;
    std::optional<QString> hintSubText;
    std::optional<TextStyle> hintTextStyle;  // regular 14 foreground 0xFFB5BCC5
    bool isRequired = true;
    std::optional<QString> keyId;
    TextInputType keyboardType = TextInputType::text;
    std::optional<QColor> labelColor;  // secondary 0xFF115E59
    std::optional<QString> labelKey;
    std::optional<VectorIcon> leftIcon;
    bool multiLine = false;
    std::optional<qreal> multiLineHeight;  // 96h
    std::function<void()> onAdd;
    std::optional<VectorIcon> rightIcon;
    std::optional<QString> text;
    TextCapitalization textCapitalization = TextCapitalization::none;
    TextInputAction textInputAction = TextInputAction::next;
    std::optional<TextStyle> textStyle;
    EditTextType type = EditTextType::none;

    // Set after construction.
    QPointer<QWidget> focusNode;           // the input, once the field is shown
    std::function<void()> onSubmitted;     // the Enter key
    std::function<void()> onRightIconTap;  // the trailing rightIcon
};

}  // namespace shared
