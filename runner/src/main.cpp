// The program: one process, one event loop, the main window and its tray icon.
#include <QApplication>
#include <QStringDecoder>
#include <QThread>

#include "common/app_link.h"
#include "common/package_info.h"
#include "common/process_wait.h"
#include "common/startup_trace.h"
#include "engine/engine.h"
#include "engine/library_preload.h"
#include "runner_window.h"
#include "single_instance.h"
#include "tessival_plugin/runner_hooks.h"

namespace {

// The application library, in the program's folder.
const QString kAppLibrary = QStringLiteral("data/app.so");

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
    project.aotLibraryPath = kAppLibrary;
    project.entrypointArguments = CommandLineArgumentsUtf8(argc, argv);
    return project;
}

}  // namespace

int main(int argc, char** argv) {
    // No GL context and no web engine here: in-app web pages run in a process
    // of their own (quorvel-webpage), so the first screen needs neither.
    common::StartupTrace::mark(QStringLiteral("main"));
    // The application library is mapped and linked on a thread of its own
    // while the application object connects to the display; the engine's load
    // of it then finds it loaded. Its static constructors only build values.
    // Qt takes the first thread that asks for its thread as the main one: this
    // one asks before the preload's thread can.
    (void)QThread::currentThread();
    engine::LibraryPreload appLibrary(engine::programFilePath(kAppLibrary));
    QApplication app(argc, argv);
    common::StartupTrace::mark(QStringLiteral("application object"));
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

    common::StartupTrace::mark(QStringLiteral("single instance claimed"));
    auto* window = new runner::RunnerWindow(BuildProject(argc, argv));
    QPointer<runner::RunnerWindow> guard = window;
    if (!window->Create(QStringLiteral("Quorvel"), QPoint(10, 10), QSize(1400, 900))) {
        delete window;
        return 1;
    }
    window->SetQuitOnDestroy(false);
    common::StartupTrace::mark(QStringLiteral("main window and engine created"));
    QObject::connect(&instance, &runner::SingleInstance::showMainWindowRequested, window,
                     &runner::RunnerWindow::ShowMainWindow);
    // A link opened while the program runs goes to the application's link channel.
    QObject::connect(&instance, &runner::SingleInstance::linkReceived, &app, [](const QString& link) {
        if (engine::Engine* engine = TessivalGetEngineRef())
            engine->messenger()->send(engine::Side::App, QStringLiteral("quorvel/app_links"),
                                      engine::MethodCall{QStringLiteral("onLink"), engine::Value(link)});
    });

    if (common::StartupTrace::enabled()) {
        if (engine::Engine* engine = TessivalGetEngineRef()) {
            if (engine::View* view = engine->view(TessivalGetMainViewId())) {
                QObject::connect(view, &engine::View::firstFrame, &app, [](qint64) {
                    common::StartupTrace::mark(QStringLiteral("first frame of the main view"));
                });
            }
        }
    }

    // The program ends with the code its event loop was ended with.
    const int exitCode = app.exec();
    // Work that was waiting when the loop ended (a credential store read, a
    // request) is told so through queued events; deliver those, so that its
    // coroutines end and free what they hold before the windows go.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete guard.data();
    // The engine, its plug-ins and the windows they opened go while the
    // application object still stands: a widget needs it to end (a child of
    // the application object would go only after it).
    delete TessivalGetEngineRef();
    return exitCode;
}
