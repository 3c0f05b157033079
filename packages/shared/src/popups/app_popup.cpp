#include "shared/popups/app_popup.h"

#include <QDateTime>
#include <QPointer>

#include "shared/framework/app_router.h"
#include "shared/popups/action_popup_widget.h"
#include "shared/popups/calendar_pop_up_widget.h"
#include "shared/screens/base_view.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/theme/app_colors.h"

namespace shared {

QString AppPopup::generatedRouteName() {
    return QStringLiteral("route") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<> AppPopup::showDialog(QWidget* content, bool dismissible, std::optional<QString> routeName) {
    Navigator* nav = AppRouter::navigator();
    if (!nav) {
        delete content;
        co_return;
    }
    ModalRoute::Options options;
    options.kind = ModalRoute::Kind::Dialog;
    options.barrierDismissible = dismissible;
    co_await nav->push(std::make_unique<ModalRoute>(content, options,
                                                    RouteSettings{routeName.value_or(generatedRouteName()), {}}));
}

void AppPopup::openBottomSheet(QWidget* content, bool enableDrag, bool showDivider, bool showCancelButton,
                               SheetOptions options) {
    auto* sheet = new BaseViewBottomSheetWidget(content, {.titleKey = options.titleKey,
                                                          .showBack = false,
                                                          .showCancelButton = showCancelButton,
                                                          .showDivider = showDivider,
                                                          .allowGradient = false,
                                                          .onRightButtonTap = std::move(options.onRightButtonTap)});
    auto* view = new BaseView([sheet](QWidget* parent) {
        sheet->setParent(parent);
        return sheet;
    });
    shared::SheetOptions sheetOptions;
    sheetOptions.backgroundColor = QColor(Qt::transparent);
    sheetOptions.enableDrag = enableDrag;
    sheetOptions.isScrollControlled = options.isScrollControlled;
    sheetOptions.isDismissible = true;
    sheetOptions.settings = RouteSettings{generatedRouteName(), {}};
    AppRouter::showSheetAny(view, std::move(sheetOptions));
}

void AppPopup::actionPopup(const QString& confirmTextKey, const QString& textKey, std::function<void()> onConfirmSync,
                           const QString& titleKey) {
    auto* content = new ActionPopupWidget({.title = titleKey,
                                           .text = textKey,
                                           .confirmTextKey = confirmTextKey,
                                           .confirmButtonColor = AppColors::danger.s1,
                                           .onConfirmSync = std::move(onConfirmSync),
                                           .textAlign = Qt::AlignCenter});
    openBottomSheet(content, false, true, true, {});
}

void AppPopup::openCalendarWidgetPopUp(bool isFuture, std::function<void(const QList<common::DateTime>&)> onSave,
                                       CalendarOptions options) {
    auto* calendar = new CalendarPopUpWidget({.onSave =
                                                  [onSave = std::move(onSave)](const QList<common::DateTime>& dates) {
                                                      if (onSave) onSave(dates);
                                                  },
                                              .showTime = options.showTime,
                                              .isFuture = isFuture,
                                              .initDate = options.initDate});
    QPointer<CalendarPopUpWidget> key(calendar);
    openBottomSheet(calendar, true, false, false,
                    {.isScrollControlled = true,
                     .onRightButtonTap =
                         [key] {
                             if (!key) return;
                             key->save();
                             AppRouter::pop(key);
                         },
                     .titleKey = options.titleKey.value_or(QStringLiteral("select_date"))});
}

}  // namespace shared
