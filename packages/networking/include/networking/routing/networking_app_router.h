#pragma once

#include <functional>

#include <QWidget>

namespace networking {

// Pushes the relationship manager's full pages on the root navigator, sliding
// in from the right, over the pages below.
class NetworkingAppRouter {
public:
    // A new main page, named "MainPage".
    static void openMainPage();
    // The settings page is not part of this build yet: says so.
    static void openSettingsPage(QWidget* context);
    // The user's progress page over the summary the home page loaded.
    static void openProgressPage();
};

// The main page's bar: the mini-app's tile and name on #0A1F1D, `onBack`,
// and the round settings button.
QWidget* networkingMainNavBarWidget(std::function<void()> onBack, QWidget* parent = nullptr);

}  // namespace networking
