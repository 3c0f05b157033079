#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "shared/icons/vector_icon.h"

namespace shared {
class ButtonWidget;
}

namespace app_shell {

// The centred confirmation card of the root view's questions: an optional
// icon, a title, a description, "cancel" (only when it may be dismissed) and
// a confirm button. Texts are translation keys.
struct ConfirmPopupOptions {
    QString titleKey;
    QString descriptionKey;
    QString confirmKey;
    std::function<void()> onConfirm;
    bool canDismiss = true;
    std::optional<shared::VectorIcon> icon;
    bool iconInCircle = true;
    // The confirm button is busy while the app-wide pending list holds this id.
    std::optional<QString> busyWhilePending;
    std::optional<QString> routeName;
};

class ConfirmPopupWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;

    explicit ConfirmPopupWidget(ConfirmPopupOptions options, QWidget* parent = nullptr);

    shared::ButtonWidget* confirmButton() const { return m_confirm; }
    shared::ButtonWidget* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void updateBusy();

    ConfirmPopupOptions m_options;
    shared::ButtonWidget* m_confirm = nullptr;
    shared::ButtonWidget* m_cancel = nullptr;
    common::Subscription m_pendingSubscription;
};

// Shows the card as a dialog on the app-wide navigator; the barrier and the
// back action close it only when it may be dismissed. Completes when it closes.
QCoro::Task<> openConfirmPopup(ConfirmPopupOptions options);

}  // namespace app_shell
