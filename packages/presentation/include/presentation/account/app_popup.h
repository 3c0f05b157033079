#pragma once

#include <functional>
#include <optional>

#include <QMargins>
#include <QString>
#include <qcoro/qcorotask.h>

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
