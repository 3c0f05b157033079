#pragma once

#include <any>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QPointer>
#include <QString>

#include "shared/framework/navigator.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/fullscreen_chat_image.h"

namespace shared {

struct SheetOptions {
    std::optional<QColor> backgroundColor;  // accepted and ignored: the content draws its background
    std::optional<QColor> barrierColor;
    bool enableDrag = true;
    bool isDismissible = true;
    bool isScrollControlled = true;
    RouteSettings settings;
};

struct PushOptions {
    QString pageName;
    std::function<bool(const Route&)> predicate;
    bool removeUntil = false;
};

// The navigation operations every feature uses. They act on the app-wide
// navigator: the navigator of the window the user last pressed in.
class AppRouter {
public:
    static constexpr int kDesktopSheetMaxWidth = 460;
    static constexpr QRgb kDesktopSheetBarrier = 0x66000000;
    static constexpr QRgb kBottomSheetBarrier = 0x8A000000;

    static Navigator* navigator();
    static void setNavigator(Navigator* navigator);
    // The app-wide navigator's context, or null when no window has one.
    static QWidget* currentContext() { return navigator(); }

    // Shows `content` as a centred dialog (at most 460 wide) on desktop
    // layouts, else as a bottom sheet. Completes with the value the sheet was
    // closed with, none when dismissed. Takes ownership of `content`.
    static QCoro::Task<std::any> showSheetAny(QWidget* content, SheetOptions options = {});
    template <class T>
    static QCoro::Task<std::optional<T>> showSheet(QWidget* content, SheetOptions options = {}) {
        co_return valueOf<T>(co_await showSheetAny(content, std::move(options)));
    }

    static std::unique_ptr<PageRoute> pageRoute(QWidget* page, RouteSettings settings);

    // Pushes `page` with the page fade on the root navigator; none at once
    // when no navigator exists. Takes ownership of `page`.
    static QCoro::Task<std::any> pushSlideRightAny(QWidget* page, PushOptions options = {});
    template <class T>
    static QCoro::Task<std::optional<T>> pushSlideRight(QWidget* page, PushOptions options = {}) {
        co_return valueOf<T>(co_await pushSlideRightAny(page, std::move(options)));
    }

    // Pushes the full-screen gallery ("FullscreenChatImagePage") on the root
    // navigator over `images`, on `initialIndex` clamped into the list, and
    // completes when it is closed. Nothing without a navigator or pictures.
    // The caller owns `images` and keeps it until then.
    static QCoro::Task<> openFullscreenChatGallery(const Rx<QList<FullscreenChatImage>>* images, int initialIndex = 0,
                                                   std::function<void()> onNearEnd = {});
    // The gallery of one picture.
    static QCoro::Task<> openFullscreenChatImage(QString heroTag, QString source);

    // Closes the top route of the navigator holding `context` with `result`.
    static bool pop(QWidget* context, std::any result = {});

    // Shows `message` (a translation key or a finished text) in a snack bar at
    // the bottom of the app-wide navigator's window: green, or red when
    // `isError`. Nothing happens for none.
    static void showSnackBar(QWidget* context, const std::optional<QString>& message, bool isError = false);

    template <class T>
    static std::optional<T> valueOf(const std::any& value) {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return std::nullopt;
    }
};

}  // namespace shared
