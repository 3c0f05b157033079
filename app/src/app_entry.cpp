// The entry of the application library.
#include <QByteArray>
#include <QList>
#include <QString>

#include "app_shell/desktop_startup.h"
#include "desktop_updater/desktop_updater.h"
#include "desktop_updater/update_banner.h"
#include "desktop_updater/update_manager.h"
#include "engine/app_entry.h"
#include "tessival/multi_app.h"

namespace {

tessival::WindowOptions mainWindowOptions() {
    tessival::WindowOptions options;
    options.size = QSizeF(1280, 820);
    options.minimumSize = QSizeF(900, 640);
    options.titleBarStyle = QStringLiteral("normal");
    options.windowButtonVisibility = true;
    options.title = QStringLiteral("Quorvel");
    return options;
}

}  // namespace

QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    // The updater reads the switch a finished update restarts the program with.
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QByteArray(argv[i]));

    app_shell::DesktopStartupConfig config;
    config.runMultiApp = [](std::function<QWidget*()> buildRoot) {
        tessival::runMultiApp(tessival::MultiAppConfig(mainWindowOptions()),
                              [buildRoot = std::move(buildRoot)](qint64) { return buildRoot(); });
    };
    config.startUpdateCheck = [arguments] { desktop_updater::startUpdateCheck(arguments); };
    config.checkForUpdate = [] { desktop_updater::UpdateManager::instance().checkForUpdate(); };
    config.isUpdateBusy = [] { return desktop_updater::isUpdateBusy(); };
    config.buildUpdateStrip = [] { return new desktop_updater::UpdateStrip; };
    app_shell::runDesktopStartup(std::move(config));
}
