#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "shared/framework/view_models.h"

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
    // The user's own visit card, named "ProfileCardPage".
    static void openPersonalCard();
    // The user's e-mail templates, named "TemplatesPage".
    static void openTemplatesPage();
    // One template's details (a new one when `item` is none); `onDone`
    // after a save or a delete.
    static void openTemplateDetailsPage(std::optional<shared::TemplateViewItem> item, std::function<void()> onDone);
    // The user's progress page over the summary the home page loaded.
    static void openProgressPage();
};

// The bar of the settings and profile pages: the mini-app's icon and name on
// #0A1F1D with a white back arrow.
QWidget* simpleNavBarWidget(QWidget* parent = nullptr);

// The main page's bar: the mini-app's tile and name on #0A1F1D, `onBack`,
// and the round settings button.
QWidget* networkingMainNavBarWidget(std::function<void()> onBack, QWidget* parent = nullptr);
// The bar of the mini-app's other full pages: the same without the settings button.
QWidget* networkingPageNavBarWidget(std::function<void()> onBack, QWidget* parent = nullptr);

}  // namespace networking
