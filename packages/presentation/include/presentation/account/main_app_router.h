#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QSize>
#include <QString>

class QWidget;

namespace presentation {

// The desktop dialogs some pages open as (on the desktop layout).
enum class DesktopDialog { deviceManager, settings };

struct DesktopDialogStyle {
    int width = 0;
    int minHeight = 0;
    int maxHeight = 0;
    QRgb background = 0;
    qreal radius = 16;
    QRgb barrier = 0x66000000;
};

// The static operations that open the pages and sheets of the sign-in and
// account screens. Each does nothing when the application has no navigator.
class MainAppRouter {
public:
    static constexpr const char* kSignInPageName = "sign_in";
    static constexpr const char* kMainPageName = "MainIncludedPage";

    static DesktopDialogStyle dialogStyle(DesktopDialog dialog);
    // The dialog's size in a window `screenHeight` high: its width, and the
    // height less 80 clamped to the dialog's range.
    static QSize dialogSize(DesktopDialog dialog, int screenHeight);
    // Shows `page` as a modal desktop dialog over the whole window: rounded,
    // clipped, on its background; completes when it closes.
    static QCoro::Task<> openDesktopDialog(DesktopDialog dialog, QWidget* page);

    // Pushes the sign-in page (named "sign_in"), or makes it the only page when `removeUntil`.
    static QCoro::Task<> openSignInPage(std::optional<QString> domainName = std::nullopt,
                                        std::optional<QString> email = std::nullopt, bool removeUntil = false);
    // Replaces every route with the onboarding page.
    static QCoro::Task<> openIncludedOnboardingPage();
    static QCoro::Task<> openForgotPasswordPage(std::optional<QString> email);
    static QCoro::Task<> openResetPasswordPage(QString token);
    static QCoro::Task<> openCreateNewPasswordPage();
    // Replaces every route with the workspace's main page.
    static QCoro::Task<> openSuperMainPage();
    // Desktop layout: a dialog; phone layout: a pushed page.
    static QCoro::Task<> openDeviceManagerPage();
    // The in-app web page, in a window and process of its own (web_view::WebPageProcess).
    static QCoro::Task<> openWebViewPage(QString address, QString title);
};

}  // namespace presentation
