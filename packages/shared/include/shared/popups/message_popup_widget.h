#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QWidget>

#include "shared/widgets/controls/checkbox/check_box_widget.h"

namespace shared {

class ButtonWidget;
class TwoButtonsRowWidget;

struct MessagePopupArgs {
    QString title;                       // translation key
    std::optional<QString> description;  // translation key
    std::optional<QString> buttonText;   // none: the text of "close"
    std::function<void()> onPressed;     // the single button, or Yes
    std::function<void()> onCancel;      // the close icon, before the card closes
    QWidget* icon = nullptr;             // shown at the top; the card takes it over
    bool doubleButton = false;           // No / Yes instead of the single button
    bool enableButton = false;           // the single button waits for the terms box
    std::optional<QColor> buttonColor;   // none: red 0xFFFF5C33
};

// A rounded message card with a close icon in its corner, a title, a
// description and either one button or a No / Yes pair. The single button
// leaves the card open; callers close it in their action when they want to.
class MessagePopupWidget : public QWidget {
    Q_OBJECT
public:
    explicit MessagePopupWidget(MessagePopupArgs args, QWidget* parent = nullptr);

    ButtonWidget* button() const { return m_button; }
    TwoButtonsRowWidget* buttonRow() const { return m_row; }
    CheckBoxWidget* termsBox() const { return m_terms; }
    QWidget* closeIcon() const { return m_close; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateButton();

    MessagePopupArgs m_args;
    CheckBoxListViewItem m_termsList;
    ButtonWidget* m_button = nullptr;
    TwoButtonsRowWidget* m_row = nullptr;
    CheckBoxWidget* m_terms = nullptr;
    QWidget* m_close = nullptr;
};

}  // namespace shared
