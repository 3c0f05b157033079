// The entry of the application library.
#include <QString>

#include "app_shell/desktop_startup.h"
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

// The command-line arguments are not read.
QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    app_shell::DesktopStartupConfig config;
    config.runMultiApp = [](std::function<QWidget*()> buildRoot) {
        tessival::runMultiApp(tessival::MultiAppConfig(mainWindowOptions()),
                              [buildRoot = std::move(buildRoot)](qint64) { return buildRoot(); });
    };
    app_shell::runDesktopStartup(std::move(config));
}
