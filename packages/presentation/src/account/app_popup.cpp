/*
 * Opens the account pop-ups as sheets or dialogs through the shared router. Each function needs a
 * navigator: without one it ends, showing nothing and calling none of its callbacks. The callbacks
 * move into the widget that is shown, so a user's choice comes back through them and not through
 * the returned task, which carries no value.
 */
#include "presentation/account/app_popup.h"

#include "code_scanner/scanner_page_pop_up.h"
#include "presentation/account/crm_integration_pop_up_widget.h"
#include "presentation/account/device_pair_pop_up_widget.h"
#include "shared/framework/app_router.h"
#include "shared/popups/app_popup.h"
#include "shared/screens/base_view.h"
#include "shared/screens/base_view_bottom_sheet_widget.h"
#include "shared/widgets/language/language_selection.h"

namespace presentation {

using shared::AppRouter;

QCoro::Task<> AppPopup::openBottomSheet(QWidget* view, bool enableDrag, BottomSheetOptions options) {
    if (!AppRouter::navigator()) {
        // This function takes over the view it is given, so with no navigator to show it, the view
        // has to be freed here.
        delete view;
        co_return;
    }
    auto* sheet = new shared::BaseViewBottomSheetWidget(
        view, {.showCancelButton = false, .contentPadding = options.contentPadding});
    // The sheet is built without a parent, and the builder gives it one when the frame asks for
    // its content.
    auto* frame = new shared::BaseView([sheet](QWidget* parent) {
        sheet->setParent(parent);
        return sheet;
    });
    shared::SheetOptions sheetOptions;
    sheetOptions.backgroundColor = QColor(Qt::transparent);
    sheetOptions.enableDrag = enableDrag;
    sheetOptions.isDismissible = options.isDismissible;
    sheetOptions.isScrollControlled = options.isScrollControlled;
    sheetOptions.settings =
        shared::RouteSettings{options.routeName.value_or(shared::AppPopup::generatedRouteName()), {}};
    co_await AppRouter::showSheetAny(frame, std::move(sheetOptions));
}

QCoro::Task<> AppPopup::openCrmIntegrationPopUpWidgetPopUp(std::function<void()> onConfirm,
                                                           std::optional<QString> version) {
    // The widget is built before the navigator is checked; openBottomSheet deletes it if there is
    // none.
    co_await openBottomSheet(new CrmIntegrationPopUpWidget(std::move(onConfirm), std::move(version)), true,
                             {.isScrollControlled = true});
}

QCoro::Task<> AppPopup::openDeviceParingPopupWidget(shared::VectorIcon icon, std::function<void()> onAllow,
                                                    std::function<void()> onDeny, DevicePairOptions options) {
    // Checked before the pop-up is built, so an early return leaves no widget to free.
    if (!AppRouter::navigator()) co_return;
    auto* popup = new DevicePairPopUpWidget({.icon = std::move(icon),
                                             .onAllow = std::move(onAllow),
                                             .onDeny = std::move(onDeny),
                                             .item = std::move(options.item),
                                             .deviceName = std::move(options.deviceName)});
    co_await shared::AppPopup::showDialog(popup, true);
}

QCoro::Task<> AppPopup::openChangeLanguagePage(QString currentCode, std::function<void(const QString&)> onSelected) {
    if (!AppRouter::navigator()) co_return;
    co_await AppRouter::showSheetAny(new shared::LanguageSheet(currentCode, std::move(onSelected)));
}

QCoro::Task<> AppPopup::openScanCardWidgetPopUp(std::function<void(std::optional<QString>)> onResult) {
    if (!AppRouter::navigator()) co_return;
    shared::SheetOptions sheetOptions;
    sheetOptions.backgroundColor = QColor(Qt::transparent);
    sheetOptions.isScrollControlled = false;
    sheetOptions.settings = shared::RouteSettings{QStringLiteral("PageRoutes.qrScannerPage"), {}};
    // Nothing here closes the sheet after a result. The callback does that itself, as the device
    // page does at the start of onScanned.
    co_await AppRouter::showSheetAny(new code_scanner::ScannerPagePopUp(std::move(onResult)), std::move(sheetOptions));
}

}  // namespace presentation
