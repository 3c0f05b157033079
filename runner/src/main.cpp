// The program: one process, one event loop, the main window and its tray icon.
#include <QApplication>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QTextStream>

#include "common/app_link.h"
#include "common/package_info.h"
#include "common/process_wait.h"
#include "engine/engine.h"
#include "runner_window.h"
#include "single_instance.h"
#include "tessival_plugin/runner_hooks.h"

namespace {

// The arguments after the program name, as UTF-8; an argument that is not
// valid UTF-8 becomes an empty text in its place.
QList<QByteArray> CommandLineArgumentsUtf8(int argc, char** argv) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(raw);
        arguments.push_back(decoder.hasError() ? QByteArray() : raw);
    }
    return arguments;
}

engine::EngineProperties BuildProject(int argc, char** argv) {
    engine::EngineProperties project;
    project.assetsPath = QStringLiteral("data/assets");
    project.icuDataPath = QStringLiteral("data/icudtl.dat");
    project.aotLibraryPath = QStringLiteral("data/app.so");
    project.entrypointArguments = CommandLineArgumentsUtf8(argc, argv);
    return project;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The application's in-app web pages (Qt WebEngine) share the GL
    // contexts of the program; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    const common::PackageInfo package = common::currentPackageInfo();
    QApplication::setApplicationVersion(package.version + u'+' + package.buildNumber);
    QApplication::setDesktopFileName(QStringLiteral("Quorvel"));
    // Hiding the last window into the notification area must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    TessivalInitializeShellIntegration();
    if (TessivalTryForwardTaskbarMenuActivation()) return 0;

    // Started by the updater in place of an older instance: let that one end
    // first, so that this one becomes the single instance.
    if (const auto replaced = common::finishUpdateProcessId(CommandLineArgumentsUtf8(argc, argv)))
        common::waitForProcessEnd(*replaced, std::chrono::seconds(30));

    runner::SingleInstance instance;
    if (!instance.claim()) {
        instance.forwardShowMainWindow();
        if (const auto link = common::appLinkFromArguments(QCoreApplication::arguments().mid(1)))
            instance.forwardLink(*link);
        return 0;
    }

    auto* window = new runner::RunnerWindow(BuildProject(argc, argv));
    QPointer<runner::RunnerWindow> guard = window;
    if (!window->Create(QStringLiteral("Quorvel"), QPoint(10, 10), QSize(1400, 900))) {
        delete window;
        return 1;
    }
    window->SetQuitOnDestroy(false);
    QObject::connect(&instance, &runner::SingleInstance::showMainWindowRequested, window,
                     &runner::RunnerWindow::ShowMainWindow);
    // A link opened while the program runs goes to the application's link channel.
    QObject::connect(&instance, &runner::SingleInstance::linkReceived, &app, [](const QString& link) {
        if (engine::Engine* engine = TessivalGetEngineRef())
            engine->messenger()->send(engine::Side::App, QStringLiteral("quorvel/app_links"),
                                      engine::MethodCall{QStringLiteral("onLink"), engine::Value(link)});
    });

    if (qEnvironmentVariable("QUORVEL_STARTUP_TRACE") == QLatin1String("1")) {
        if (engine::Engine* engine = TessivalGetEngineRef()) {
            if (engine::View* view = engine->view(TessivalGetMainViewId())) {
                QObject::connect(view, &engine::View::firstFrame, &app, [sinceStart](qint64) {
                    QTextStream(stdout) << "startup: first frame of the main view after " << sinceStart.elapsed()
                                        << " ms" << Qt::endl;
                });
            }
        }
    }

    app.exec();
    delete guard.data();
    return 0;
}
