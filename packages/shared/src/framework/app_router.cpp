/*
 * Opens sheets and pages, closes them and shows snack bars through one navigator kept in the
 * wiring state. The methods that open something take over the widget handed in: it goes into a
 * route, or is deleted when no navigator is set. Their task ends with the result of the push, or
 * with an empty std::any when there was nothing to push on.
 */
#include "shared/framework/app_router.h"

#include <QDateTime>

#include "common/service_locator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"

namespace shared {

namespace {
// The app-wide navigator of one wiring: a reset locator has none.
struct AppNavigator {
    // Turns null by itself when the navigator is destroyed, so users of navigator() must check for
    // null.
    QPointer<Navigator> navigator;
};
}  // namespace

Navigator* AppRouter::navigator() { return common::wiringState<AppNavigator>()->navigator; }

void AppRouter::setNavigator(Navigator* navigator) { common::wiringState<AppNavigator>()->navigator = navigator; }

QCoro::Task<std::any> AppRouter::showSheetAny(QWidget* content, SheetOptions options) {
    Navigator* nav = navigator();
    if (!nav) {
        // No window can hold the sheet.
        delete content;
        co_return std::any{};
    }
    ModalRoute::Options modal;
    modal.barrierDismissible = options.isDismissible;
    // The form is chosen once, from the layout at the time of opening: a dialog on desktop, a
    // bottom sheet otherwise. enableDrag and isScrollControlled are passed on only for the bottom
    // sheet.
    if (isDesktopLayout(nav)) {
        modal.kind = ModalRoute::Kind::Dialog;
        modal.maxWidth = kDesktopSheetMaxWidth;
        modal.barrierColor = options.barrierColor.value_or(QColor::fromRgba(kDesktopSheetBarrier));
        content = new DesktopSheetDialog(content, kDesktopSheetMaxWidth);
    } else {
        modal.kind = ModalRoute::Kind::BottomSheet;
        modal.barrierColor = options.barrierColor.value_or(QColor::fromRgba(kBottomSheetBarrier));
        modal.enableDrag = options.enableDrag;
        modal.isScrollControlled = options.isScrollControlled;
        content = new DesktopSheetDialog(content, 0, DesktopSheetDialog::Form::bottomSheet);
    }
    co_return co_await nav->push(std::make_unique<ModalRoute>(content, modal, std::move(options.settings)));
}

std::unique_ptr<PageRoute> AppRouter::pageRoute(QWidget* page, RouteSettings settings) {
    return std::make_unique<PageRoute>(page, std::move(settings));
}

QCoro::Task<std::any> AppRouter::pushSlideRightAny(QWidget* page, PushOptions options) {
    Navigator* nav = navigator();
    if (!nav) {
        delete page;
        co_return std::any{};
    }
    // A page without a name is named after the current time in milliseconds, so its route still
    // has a name that is not empty.
    const QString name =
        options.pageName.isEmpty() ? QString::number(QDateTime::currentMSecsSinceEpoch()) : options.pageName;
    Navigator* root = Navigator::rootOf(nav);
    auto route = pageRoute(page, RouteSettings{name, {}});
    if (options.removeUntil)
        co_return co_await root->pushAndRemoveUntil(std::move(route), std::move(options.predicate));
    co_return co_await root->push(std::move(route));
}

bool AppRouter::pop(QWidget* context, std::any result) {
    Navigator* nav = Navigator::of(context);
    // The navigator around the context comes first here and the app-wide one is the fallback; with
    // neither, the result is false.
    if (!nav) nav = navigator();
    return nav && nav->pop(std::move(result));
}

void AppRouter::showSnackBar(QWidget* context, const std::optional<QString>& message, bool isError) {
    if (!message) return;
    // The other way round from pop(): the app-wide navigator comes first, and the context is asked
    // only when there is none.
    Navigator* overlay = navigator();
    if (!overlay) overlay = Navigator::rootOf(context);
    if (!overlay) return;
    const QString text = tr(*message);
    auto* card = new CustomSnackBar(text, isError ? AppColors::red.s1 : AppColors::primary.s1,
                                    TextStyles::medium.style(AppColors::white.s1),
                                    isError ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    showTopSnackBar(
        overlay, card, {DismissDirection::down}, [] {}, SnackBarPosition::bottom);
}

}  // namespace shared
