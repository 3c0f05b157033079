#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include "common/date_time.h"

namespace shared {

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

    // A red confirm-or-cancel sheet; texts are translation keys.
    static void actionPopup(const QString& confirmTextKey, const QString& textKey, std::function<void()> onConfirmSync,
                            const QString& titleKey);

    struct CalendarOptions {
        std::optional<common::DateTime> initDate;
        std::optional<bool> showTime;
        std::optional<QString> titleKey;  // none: "select_date"
    };
    // The date (and time) picking sheet; its Save hands the chosen dates to `onSave`.
    static void openCalendarWidgetPopUp(bool isFuture, std::function<void(const QList<common::DateTime>&)> onSave,
                                        CalendarOptions options = {});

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
