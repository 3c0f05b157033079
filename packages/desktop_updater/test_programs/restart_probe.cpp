// A program that updates itself the way the real one does, for the tests of
// how it ends: it queues a slow write on a worker thread (as the object store
// and the credential store do), installs the given package and restarts into
// it, and then leaves through its event loop, finishing the write on the way
// out.
//
//   restart_probe <work folder> <program folder> <package> <signature, Base64>
//                 <public key, Base64> <written file> <orderly|hang>
//
// "hang" never finishes its shutdown: the updater's watchdog must end it.
#include <chrono>
#include <thread>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "desktop_updater/platform_updater.h"

namespace {

using desktop_updater::PackageCheck;
using desktop_updater::PlatformUpdater;

// A write that takes longer than the old fixed exit delay of 500 ms.
void slowWrite(const QString& file) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write("written");
}

QCoro::Task<> update(PlatformUpdater& updater, QString package, PackageCheck check) {
    if (!co_await updater.installUpdate(package, check)) {
        QCoreApplication::exit(2);
        co_return;
    }
    if (co_await updater.restartApp(package, check)) QCoreApplication::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) return 64;

    PlatformUpdater::Options options = PlatformUpdater::defaultOptions(args[1]);
    options.targetFolder = args[2];
    options.programFileName = QStringLiteral("Quorvel");
    options.publicKey = QByteArray::fromBase64(args[5].toLatin1());
    options.exitWatchdog = std::chrono::milliseconds(2000);
    PlatformUpdater updater(options);
    const PackageCheck check{QByteArray::fromBase64(args[4].toLatin1()),
                             {QStringLiteral("1.2.0"), QStringLiteral("130")},
                             {QStringLiteral("1.1.8"), QStringLiteral("129")}};

    // The worker runs posted jobs until it is asked to stop; stopping waits for them.
    QThread worker;
    worker.start();
    QObject writer;
    writer.moveToThread(&worker);
    QMetaObject::invokeMethod(
        &writer, [file = args[6]] { slowWrite(file); }, Qt::QueuedConnection);

    QTimer::singleShot(0, &app, [&] { (void)update(updater, args[3], check); });
    const int code = app.exec();

    worker.quit();
    worker.wait();
    if (args[7] == QLatin1String("hang")) std::this_thread::sleep_for(std::chrono::hours(1));
    return code;
}
