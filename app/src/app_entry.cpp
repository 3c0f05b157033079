// The entry of the application library.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "app_shell/desktop_startup.h"
#include "desktop_updater/desktop_updater.h"
#include "desktop_updater/update_banner.h"
#include "desktop_updater/update_manager.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "presentation/startup/deep_link.h"
#include "shared/framework/controller.h"
#include "shared/theme/motion.h"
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

// The link the program was started with, and the channel on which the
// program hands over links opened while it runs.
void listenForLinks(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromUtf8(argv[i]));
    presentation::AppLinks::instance().setInitialLink(presentation::AppLinks::linkFromArguments(arguments));
    engine::Engine* engine = engine::Engine::instance();
    if (!engine) return;
    engine->messenger()->setHandler(
        engine::Side::App, QStringLiteral("quorvel/app_links"),
        [](const engine::MethodCall& call, engine::MethodResult result) {
            if (call.method != QLatin1String("onLink") || call.arguments.typeId() != QMetaType::QString) {
                result.notImplemented();
                return;
            }
            presentation::AppLinks::instance().deliver(call.arguments.toString());
            result.success();
        });
}

// The permanent controllers live as long as the program: when its event loop
// ends they are closed and deleted, the newest first.
void closeControllersAtExit() {
    QCoreApplication* app = QCoreApplication::instance();
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { shared::Controllers::shutdown(); });
}

}  // namespace

// The arguments are read for a link to open and for the switch a finished
// update restarts the program with.
QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    listenForLinks(argc, argv);
    closeControllersAtExit();
    shared::motion::PlatformMotion::instance().follow();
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
