#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace shared {

// The inputs of ActionPopupWidget; texts are translation keys.
struct ActionPopupArgs {
    QString title;
    QString text;                           // may carry the rich-text markup of CustomRichTextWidget
    std::optional<QString> confirmTextKey;  // none: "confirm"
    QColor confirmButtonColor = QColor::fromRgba(0xFFEF4444);
    QWidget* iconWidget = nullptr;
    // Runs on Confirm; the sheet closes when it completes (and stays open if it throws).
    std::function<QCoro::Task<>()> onConfirm;
    std::function<void()> onConfirmSync;
    std::function<void()> onCancelSync;
    Qt::Alignment textAlign = Qt::AlignCenter;
};

// A confirm-or-cancel sheet content: optional icon, title, text and a row of
// Cancel and a coloured confirm button.
class ActionPopupWidget : public QWidget {
    Q_OBJECT
public:
    explicit ActionPopupWidget(ActionPopupArgs args, QWidget* parent = nullptr);

    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* confirmButton() const { return m_confirm; }
    bool isRunning() const { return m_running; }

private:
    QCoro::Task<> confirm();

    ActionPopupArgs m_args;
    QAbstractButton* m_cancel;
    QAbstractButton* m_confirm;
    bool m_running = false;
};

}  // namespace shared
