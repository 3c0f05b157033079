#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/date_time.h"
#include "shared/framework/rx.h"

namespace shared {

struct ConfirmPopupOptions {
    bool canDismiss = true;
    QWidget* icon = nullptr;
    bool iconInCircle = true;
    const Rx<bool>* isLoading = nullptr;  // the confirm button's spinner
    std::optional<QString> routeName;
};

struct MessagePopupOptions {
    std::optional<QString> description;
    std::optional<QString> buttonText;
    QWidget* icon = nullptr;
    bool doubleButton = false;
    bool enableButton = false;
    std::optional<QColor> buttonColor;
    std::function<void()> onCancel;
    std::optional<QString> routeName;
};

// The pop-ups many features open. All open on the app-wide navigator, so
// they appear in the window the user is working in; the sheets go through
// AppRouter::showSheet (a centred dialog at most 460 wide on desktop
// layouts). Escape and a press outside close them when they may be dismissed.
class AppPopup {
public:
    // A dialog on the app-wide navigator around `content`: the barrier (and
    // Escape) closes it only when `dismissible`; the route is named
    // `routeName`, or "route" and the epoch milliseconds. Completes when the
    // dialog closes. The confirmation and message pop-ups open through it.
    static QCoro::Task<> showDialog(QWidget* content, bool dismissible = true,
                                    std::optional<QString> routeName = std::nullopt);

    // The confirmation card as a dialog; the barrier and Escape close it only
    // when `canDismiss`. Completes when the dialog closes; the caller closes
    // it from `onConfirm`.
    static QCoro::Task<> openConfirmPopup(const QString& title, const QString& message, const QString& confirmText,
                                          std::function<void()> onConfirm, ConfirmPopupOptions options = {});

    // The message card as a dialog the barrier closes.
    static void openMessagePopupWidget(const QString& titleKey, std::function<void()> action,
                                       MessagePopupOptions options = {});

    // A red confirm-or-cancel sheet; texts are translation keys.
    static void actionPopup(const QString& confirmTextKey, const QString& textKey, std::function<void()> onConfirmSync,
                            const QString& titleKey);

    struct CalendarOptions {
        std::optional<common::DateTime> initDate;
        std::optional<bool> showTime;
        std::optional<QString> titleKey;  // none: "select_date"
    };
    // The date sheet (and, with `showTime`, the time sheet after it). With
    // `isFuture` only today and later can be picked and the day takes the
    // picked time (initially five minutes from now), else only days before
    // today. Clear hands on an empty list; dismissing calls nothing.
    static void openCalendarWidgetPopUp(bool isFuture, std::function<void(const QList<common::DateTime>&)> onSave,
                                        CalendarOptions options = {});

    // Makes the date sheet the calendar every date field opens.
    static void installDefaultCalendarOpener();

    // "route" followed by the current time in milliseconds since the epoch.
    static QString generatedRouteName();

private:
    struct SheetOptions {
        bool isScrollControlled = false;
        std::function<void()> onRightButtonTap;
        std::optional<QString> titleKey;
    };
    static void openBottomSheet(QWidget* content, bool enableDrag, bool showDivider, bool showCancelButton,
                                SheetOptions options);
};

}  // namespace shared
