#pragma once

#include <functional>

#include <QWidget>

#include "shared/framework/rx.h"

namespace shared {

class ButtonWidget;

struct ConfirmPopupArgs {
    QString title;        // shown as given
    QString message;      // shown as given
    QString confirmText;  // a translation key or a finished text
    std::function<void()> onConfirm;
    QWidget* icon = nullptr;  // shown above the title; the card takes it over
    // While this flag is true the confirm button shows its spinner.
    const Rx<bool>* isLoading = nullptr;
    bool canDismiss = true;  // Cancel button, Escape and barrier close it
    bool iconInCircle = true;
};

// The centred confirmation card: optional icon, title, message, Cancel and a
// confirm button. The card does not close itself on confirm: the caller does.
// At most 400 wide on desktop layouts.
class ConfirmPopupWidget : public QWidget {
    Q_OBJECT
public:
    explicit ConfirmPopupWidget(ConfirmPopupArgs args, QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }
    ButtonWidget* cancelButton() const { return m_cancel; }
    ButtonWidget* confirmButton() const { return m_confirm; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    ConfirmPopupArgs m_args;
    QWidget* m_card;
    ButtonWidget* m_cancel = nullptr;
    ButtonWidget* m_confirm;
};

}  // namespace shared
