/*
 * Opens the networking screens and builds the navigation bars that go with them. Each open
 * function creates a new page, gives it to AppRouter under a fixed page name and detaches the
 * result, so a caller gets nothing back to wait on. The two mini-app bars share navBar(), which
 * fixes icon, title and colours, and differ in their action buttons and object names. The settings
 * button on the main bar leads back into the router through openSettingsPage().
 */
#include "networking/routing/networking_app_router.h"

#include <memory>

#include <QHBoxLayout>
#include <QPointer>

#include "common/detach.h"
#include "networking/pages/main/main_page.h"
#include "networking/pages/profile/profile_card_page.h"
#include "networking/pages/progress/user_progress_page.h"
#include "networking/pages/settings/settings_page.h"
#include "networking/pages/templates/templates_page.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"

namespace networking {

namespace units = shared::units;

void NetworkingAppRouter::openMainPage() {
    common::detach(shared::AppRouter::pushSlideRightAny(new MainPage, {.pageName = QStringLiteral("MainPage")}),
                   QStringLiteral("opening the relationship manager"));
}

void NetworkingAppRouter::openSettingsPage(QWidget*) {
    common::detach(shared::AppRouter::pushSlideRightAny(new SettingsPage, {.pageName = QStringLiteral("SettingsPage")}),
                   QStringLiteral("opening the relationship settings"));
}

// Builds the title, arrow and right-hand widgets without a parent and passes them to the bar
// together; only the bar itself is given the caller's parent.
QWidget* simpleNavBarWidget(QWidget* parent) {
    auto* middle = new QWidget;
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(shared::AppIcons::appNetworkingIcon({.width = units::w(24)}).widget());
    // A layout spacing is a whole number of pixels, so int() drops the fraction of the scaled
    // value: 9.6 would become 9.
    row->addSpacing(int(units::w(8)));
    auto* back = new QWidget;
    auto* backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->addWidget(shared::AppIcons::arrowBack({.color = Qt::white, .width = units::w(20)}).widget());
    back->setObjectName(QStringLiteral("networkingBack"));
    // The arrow is a picture without text, so this translated name is what a screen reader can
    // announce for it.
    back->setAccessibleName(shared::tr(QStringLiteral("back")));
    // Nothing on the right; as wide as the arrow so that the title stays centred.
    auto* right = new QWidget;
    // Uses the same 20 units as the arrow's width above; change both together or the title shifts
    // sideways.
    right->setFixedSize(int(units::w(20)), int(units::w(20)));
    // This bar takes the title as a translation key, whereas navBar() passes text that
    // shared::tr() has already translated.
    auto* bar = new shared::SimpleNavBarWidget({.backgroundColorNavBar = relationship_colors::page,
                                                .textColor = Qt::white,
                                                .rightWidget = right,
                                                .middleWidget = middle,
                                                .backWidget = back,
                                                .showBack = false,
                                                .titleKey = QStringLiteral("app_name"),
                                                .showBottomLine = false,
                                                .textStyle = shared::TextStyles::regular.style(Qt::white, 16)},
                                               parent);
    bar->setObjectName(QStringLiteral("networkingSimpleNavBar"));
    return bar;
}

void NetworkingAppRouter::openPersonalCard() {
    common::detach(
        shared::AppRouter::pushSlideRightAny(new ProfileCardPage, {.pageName = QStringLiteral("ProfileCardPage")}),
        QStringLiteral("opening the profile card"));
}

void NetworkingAppRouter::openTemplatesPage() {
    common::detach(
        shared::AppRouter::pushSlideRightAny(new TemplatesPage, {.pageName = QStringLiteral("TemplatesPage")}),
        QStringLiteral("opening the templates"));
}

void NetworkingAppRouter::openTemplateDetailsPage(std::optional<shared::TemplateViewItem> item,
                                                  std::function<void()> onDone) {
    // Both arguments are moved into the page, which then holds the callback; an empty item is
    // passed on as it is.
    common::detach(shared::AppRouter::pushSlideRightAny(new TemplateDetailsPage(std::move(item), std::move(onDone)),
                                                        {.pageName = QStringLiteral("TemplateDetailsPage")}),
                   QStringLiteral("opening a template"));
}

namespace {
// Common base of the two mini-app bars. The callback and the action widgets are moved in, so the
// caller's copies must not be used afterwards.
shared::MiniAppNavBarWidget* navBar(std::function<void()> onBack, QList<QWidget*> actions, QWidget* parent) {
    return new shared::MiniAppNavBarWidget(
        {.icon = shared::AppIcons::tileNetworking({.color = Qt::white, .width = units::w(15)}).widget(),
         .iconColor = relationship_colors::tile,
         .title = shared::tr(QStringLiteral("app_name")),
         .background = relationship_colors::page,
         .onClose = std::move(onBack),
         .actions = std::move(actions),
         .dark = true},
        parent);
}
}  // namespace

QWidget* networkingPageNavBarWidget(std::function<void()> onBack, QWidget* parent) {
    // The empty list means a bar without action buttons; onBack becomes the bar's close handler.
    QWidget* bar = navBar(std::move(onBack), {}, parent);
    bar->setObjectName(QStringLiteral("networkingPageNavBar"));
    return bar;
}

void NetworkingAppRouter::openProgressPage() {
    common::detach(
        shared::AppRouter::pushSlideRightAny(new UserProgressPage, {.pageName = QStringLiteral("UserProgressPage")}),
        QStringLiteral("opening the progress page"));
}

QWidget* networkingMainNavBarWidget(std::function<void()> onBack, QWidget* parent) {
    // The settings button reports in the window the bar is shown in.
    auto button = std::make_shared<QPointer<QWidget>>();
    // The click handler needs the button that this very call is about to return. It therefore
    // captures the shared holder made above, which is still empty here and is filled in right
    // after the call. The holder contains a QPointer, so it reads as null once the button has been
    // destroyed.
    auto* settings = shared::MiniAppNavBarWidget::roundAction(
        true, shared::AppIcons::settingsOutline({.color = Qt::white, .width = units::w(20)}),
        [button] { NetworkingAppRouter::openSettingsPage(button->data()); });
    *button = settings;
    settings->setObjectName(QStringLiteral("networkingSettings"));
    settings->setAccessibleName(shared::tr(QStringLiteral("settings")));
    // The button has to exist and be named before this call, because the bar receives its actions
    // at construction.
    auto* bar = navBar(std::move(onBack), {settings}, parent);
    bar->setObjectName(QStringLiteral("networkingMainNavBar"));
    return bar;
}

}  // namespace networking
