#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QMargins>
#include <QString>

#include "presentation/device_manager/device_manager_controller.h"
#include "shared/icons/vector_icon.h"

class QWidget;

namespace presentation {

// The pop-ups of the sign-in and account screens. They open on the app-wide
// navigator (a centred dialog at most 460 wide on the desktop layout, else a
// bottom sheet).
class AppPopup {
public:
    static QCoro::Task<> openCrmIntegrationPopUpWidgetPopUp(std::function<void()> onConfirm,
                                                            std::optional<QString> version);

    struct DevicePairOptions {
        std::optional<QString> deviceName;
        std::optional<SessionDeviceViewItem> item;
    };
    // The request of another device to sign in: allow, deny, or (tap outside) nothing.
    static QCoro::Task<> openDeviceParingPopupWidget(shared::VectorIcon icon, std::function<void()> onAllow,
                                                     std::function<void()> onDeny, DevicePairOptions options = {});

    // The language sheet with the current interface language marked; a chosen
    // other language goes to `onSelected`. Completes when the sheet closes.
    static QCoro::Task<> openChangeLanguagePage(QString currentCode, std::function<void(const QString&)> onSelected);

    // The code scanner as a sheet of the height it needs; each read code goes to `onResult`.
    static QCoro::Task<> openScanCardWidgetPopUp(std::function<void(std::optional<QString>)> onResult);

private:
    struct BottomSheetOptions {
        std::optional<QMargins> contentPadding;
        bool isDismissible = true;
        bool isScrollControlled = false;
        std::optional<QString> routeName;
    };
    static QCoro::Task<> openBottomSheet(QWidget* view, bool enableDrag, BottomSheetOptions options);
};

}  // namespace presentation
