/*
 * Builds the main window's widget tree from the inside out: a centred title and subtitle, a
 * navigator registration around them, and the application entry around that. The same navigator
 * key goes to both wrappers, so they refer to one navigator. Each call makes a new tree.
 */
#include "root_widget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shared/desktop/desktop_windows.h"
#include "shared/framework/navigator.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_styles.h"
#include "tessival/app_shell.h"

namespace app {

using shared::AppColors;
using shared::TextStyles;

namespace {

QWidget* buildHome() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("appRoot"));
    // As a child, a plain widget paints no background of its own unless this is set, and the
    // palette colour below would not show.
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, AppColors::surface.s3);
    root->setPalette(palette);

    auto* layout = new QVBoxLayout(root);
    layout->setAlignment(Qt::AlignCenter);
    // Both labels are children of root, so deleting root deletes them too.
    auto* title = new QLabel(QStringLiteral("Quorvel"), root);
    title->setObjectName(QStringLiteral("appTitle"));
    TextStyles::bold.style(AppColors::foreground.s1, 40).applyTo(title);
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(QObject::tr("Your workspace is getting ready."), root);
    subtitle->setObjectName(QStringLiteral("appSubtitle"));
    TextStyles::regular.style(AppColors::foreground.s3, 16).applyTo(subtitle);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return root;
}

}  // namespace

QWidget* buildRootWidget() {
    // The application object of the main window: its navigator is the main
    // one, and secondary windows copy its settings.
    using shared::DesktopWindows;
    return new tessival::AppEntry(tessival::AppEntryKind::cupertino, {}, DesktopWindows::mainNavigatorKey(),
                                  new shared::WindowNavigatorRegistration(DesktopWindows::mainNavigatorKey(), buildHome()));
}

}  // namespace app
