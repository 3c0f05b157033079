/*
 * Opens the program's ready-made popups by wrapping a content widget in a view and giving it to
 * the router as a dialog or a bottom sheet. The confirm and message popups go through showDialog,
 * the action popup through openBottomSheet. The calendar flow chains a date sheet with an optional
 * time sheet and reports through a callback. Some functions can be awaited until the dialog's task
 * ends, while the void ones start their work and return at once.
 */
#include "shared/popups/app_popup.h"

#include <QDateTime>
#include <QPointer>

#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/popups/action_popup_widget.h"
#include "shared/popups/confirm_popup_widget.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/message_popup_widget.h"
#include "shared/popups/time_sheet.h"
#include "shared/screens/base_view.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"

namespace shared {

// Appends the clock's milliseconds to "route", so two calls within the same millisecond get the
// same name.
QString AppPopup::generatedRouteName() {
    return QStringLiteral("route") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<> AppPopup::showDialog(QWidget* content, bool dismissible, std::optional<QString> routeName) {
    Navigator* nav = AppRouter::navigator();
    if (!nav) {
        // The function takes over the content, so without a navigator it has to delete it here; no
        // route would ever own it.
        delete content;
        co_return;
    }
    ModalRoute::Options options;
    options.kind = ModalRoute::Kind::Dialog;
    options.barrierDismissible = dismissible;
    // The caller stays suspended until the task returned by push completes. A name is generated
    // only if none was given.
    co_await nav->push(
        std::make_unique<ModalRoute>(content, options, RouteSettings{routeName.value_or(generatedRouteName()), {}}));
}

void AppPopup::openBottomSheet(QWidget* content, bool enableDrag, bool showDivider, bool showCancelButton,
                               SheetOptions options) {
    auto* sheet = new BaseViewBottomSheetWidget(content, {.titleKey = options.titleKey,
                                                          .showBack = false,
                                                          .showCancelButton = showCancelButton,
                                                          .showDivider = showDivider,
                                                          .allowGradient = false,
                                                          .onRightButtonTap = std::move(options.onRightButtonTap)});
    // The sheet already exists, so the builder just moves it under the given parent and returns
    // it. It yields the same widget at any call and therefore serves one view.
    auto* view = new BaseView([sheet](QWidget* parent) {
        sheet->setParent(parent);
        return sheet;
    });
    // Inside this class the bare name means the type of the options parameter; the qualifier
    // reaches the router's own type.
    shared::SheetOptions sheetOptions;
    sheetOptions.backgroundColor = QColor(Qt::transparent);
    sheetOptions.enableDrag = enableDrag;
    sheetOptions.isScrollControlled = options.isScrollControlled;
    // Fixed here, so callers can switch off dragging but not dismissal.
    sheetOptions.isDismissible = true;
    sheetOptions.settings = RouteSettings{generatedRouteName(), {}};
    AppRouter::showSheetAny(view, std::move(sheetOptions));
}

void AppPopup::actionPopup(const QString& confirmTextKey, const QString& textKey, std::function<void()> onConfirmSync,
                           const QString& titleKey) {
    // Only the synchronous callback is set, so the popup closes before onConfirmSync runs, and
    // cancel does nothing but close.
    auto* content = new ActionPopupWidget({.title = titleKey,
                                           .text = textKey,
                                           .confirmTextKey = confirmTextKey,
                                           .confirmButtonColor = AppColors::danger.s1,
                                           .onConfirmSync = std::move(onConfirmSync),
                                           .textAlign = Qt::AlignCenter});
    // No dragging, but a divider and a cancel button in the sheet's frame, with the other options
    // left at their defaults.
    openBottomSheet(content, false, true, true, {});
}

QCoro::Task<> AppPopup::openConfirmPopup(const QString& title, const QString& message, const QString& confirmText,
                                         std::function<void()> onConfirm, ConfirmPopupOptions options) {
    auto* card = new ConfirmPopupWidget({.title = title,
                                         .message = message,
                                         .confirmText = confirmText,
                                         .onConfirm = std::move(onConfirm),
                                         .icon = options.icon,
                                         .isLoading = options.isLoading,
                                         .canDismiss = options.canDismiss,
                                         .iconInCircle = options.iconInCircle});
    auto* view = new BaseView([card](QWidget* parent) {
        card->setParent(parent);
        return card;
    });
    // canDismiss goes to the card and to the barrier alike, so the two cannot disagree about
    // whether the popup may be left.
    co_await showDialog(view, options.canDismiss, std::move(options.routeName));
}

void AppPopup::openMessagePopupWidget(const QString& titleKey, std::function<void()> action,
                                      MessagePopupOptions options) {
    // The fields are moved out one by one; routeName is left alone here because showDialog still
    // needs it below.
    auto* card = new MessagePopupWidget({.title = titleKey,
                                         .description = std::move(options.description),
                                         .buttonText = std::move(options.buttonText),
                                         .onPressed = std::move(action),
                                         .onCancel = std::move(options.onCancel),
                                         .icon = options.icon,
                                         .doubleButton = options.doubleButton,
                                         .enableButton = options.enableButton,
                                         .buttonColor = options.buttonColor});
    auto* view = new BaseView([card](QWidget* parent) {
        card->setParent(parent);
        return card;
    });
    // Not awaited: the task runs on by itself and the function returns while the dialog is open.
    // The barrier always dismisses this kind.
    showDialog(view, true, std::move(options.routeName));
}

namespace {
// Takes its arguments by value, because the caller returns at the first wait and its own copies
// are gone by then.
QCoro::Task<> runCalendar(bool isFuture, std::function<void(const QList<common::DateTime>&)> onSave,
                          AppPopup::CalendarOptions options) {
    const QDate today = QDate::currentDate();
    DateSheetArgs args{.title = shared::tr(options.titleKey.value_or(QStringLiteral("select_date"))),
                       .isRange = false,
                       .clearable = true};
    // The sheet picks a single day, so both ends of its range start on the same local date.
    if (options.initDate) args.from = args.to = options.initDate->toLocal().date();
    // Today belongs to the future side: if today is the 15th, future picks start at the 15th and
    // past picks end at the 14th.
    if (isFuture)
        args.firstDay = today;
    else
        args.lastDay = today.addDays(-1);
    const std::optional<DateSheetResult> picked = co_await DateSheet::open(std::move(args));
    if (!picked) co_return;  // dismissed
    // A result without a day means the date was cleared. That is reported as an empty list,
    // whereas dismissing the sheet calls nothing.
    if (!picked->from) {
        if (onSave) onSave({});
        co_return;
    }
    const QDate day = *picked->from;
    // Without a time the choice stands for local midnight of that day.
    common::DateTime chosen = common::DateTime::local(day.year(), day.month(), day.day());
    // A time is asked for only with future dates; for past ones showTime has no effect.
    if (options.showTime.value_or(false) && isFuture) {
        // The time sheet opens five minutes ahead of now: at 14:58 it proposes 15:03. Seconds are
        // dropped when the final moment is built.
        const common::DateTime ahead = common::DateTime::now().addSeconds(5 * 60);
        QTime time(ahead.hour(), ahead.minute());
        // A cancelled time sheet keeps the time it started with.
        if (auto t = co_await TimeSheet::pick(time, shared::tr(QStringLiteral("select_time")))) time = *t;
        chosen = common::DateTime::local(day.year(), day.month(), day.day(), time.hour(), time.minute());
    }
    if (onSave) onSave({chosen});
}
}  // namespace

void AppPopup::openCalendarWidgetPopUp(bool isFuture, std::function<void(const QList<common::DateTime>&)> onSave,
                                       CalendarOptions options) {
    // The returned task is dropped, so the answer comes through onSave alone.
    runCalendar(isFuture, std::move(onSave), std::move(options));
}

// Gives the date field its calendar through a function, so the field need not know this popup. The
// function translates between the field's QDateTime and the DateTime used here, in both
// directions.
void AppPopup::installDefaultCalendarOpener() {
    SelectDateRoundedWidget::setDefaultCalendarOpener(
        [](const CalendarPopupRequest& request, std::function<void(const QList<QDateTime>&)> onPicked) {
            CalendarOptions options{.showTime = request.showTime, .titleKey = request.titleKey};
            // Without an initial date the option stays empty, and the sheet opens with no day
            // chosen.
            if (request.initDate) options.initDate = common::DateTime::fromQDateTime(*request.initDate);
            openCalendarWidgetPopUp(
                request.futureDates,
                [onPicked = std::move(onPicked)](const QList<common::DateTime>& dates) {
                    // A cleared date arrives as an empty list and is passed on as one, so the
                    // field can tell it from a dismissal, which does not call back.
                    QList<QDateTime> out;
                    for (const auto& d : dates) out << d.toQDateTime();
                    if (onPicked) onPicked(out);
                },
                std::move(options));
        });
}

}  // namespace shared
