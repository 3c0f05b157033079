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
    // The relationship manager's settings, "SettingsPage". `context` is the
    // window the button was pressed in.
    static void openSettingsPage(QWidget* context = nullptr);
    // The user's profile card and the e-mail templates; until they are part
    // of this build they say so.
    static void openPersonalCard();
    static void openTemplatesPage();
};

// The bar of the settings and profile pages: the mini-app's icon and name on
// #0A1F1D with a white back arrow.
QWidget* simpleNavBarWidget(QWidget* parent = nullptr);

// The main page's bar: the mini-app's tile and name on #0A1F1D, `onBack`,
// and the round settings button.
QWidget* networkingMainNavBarWidget(std::function<void()> onBack, QWidget* parent = nullptr);

}  // namespace networking
