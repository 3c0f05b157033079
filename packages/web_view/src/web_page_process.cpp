/*
 * Starts the page program for one address: open() logs and checks the address, then runs program()
 * with arguments(). The loopback flag exists only in this process's memory, so it travels as an
 * option and must be set before open() is called.
 */
#include "web_view/web_page_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include "common/logger.h"
#include "web_view/web_address_policy.h"

namespace web_view {

QProcess* WebPageProcess::open(const QString& title, const QString& url) {
    common::consoleLog(QStringLiteral("get url ") + WebAddressPolicy::forLog(QUrl(url)));
    if (!WebAddressPolicy::isAllowed(QUrl(url))) {
        common::consoleLog(QStringLiteral("web view refused ") + WebAddressPolicy::forLog(QUrl(url)));
        return nullptr;
    }
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // QProcess does not emit finished when the program fails to start, so the error handler below
    // covers that case. Other errors are left to finished, which keeps the clean-up in one place
    // for each outcome.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        common::consoleLog(QStringLiteral("web page program did not start: ") + process->errorString());
        process->deleteLater();
    });
    // start() does not wait, so a returned pointer means only that a launch was attempted. The
    // object deletes itself later, and callers must not keep the bare pointer beyond that.
    process->start(program(), arguments(title, url));
    return process;
}

QString WebPageProcess::program() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvel-webpage"));
}

QStringList WebPageProcess::arguments(const QString& title, const QString& url) {
    QStringList arguments{QStringLiteral("--title"), title};
    if (WebAddressPolicy::allowLoopbackHttp()) arguments << QStringLiteral("--allow-loopback-http");
    // The address goes after "--", so that no address is read as an option.
    arguments << QStringLiteral("--") << url;
    return arguments;
}

}  // namespace web_view
