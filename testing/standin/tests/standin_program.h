#pragma once

// The stand-in as a program of its own (build/bin/quorvel-standin), as
// scripts/run starts it: the hosts file it writes once it listens, its
// console on standard input and output, and whether it still runs.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "common/json.h"
#include "testing/await.h"

class StandinProgram {
public:
    // Starts it with `arguments` after the port and the hosts file; started()
    // says whether it came up and wrote its hosts file in time.
    explicit StandinProgram(const QStringList& arguments = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVEL_STANDIN_VOICE_AGENT"), QStringLiteral("off"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                         [this] { m_output += m_process.readAllStandardOutput(); });
        m_process.start(QStringLiteral(QUORVEL_STANDIN_PROGRAM),
                        QStringList{QStringLiteral("0"), QStringLiteral("--hosts-file"), hostsFile()} + arguments);
        if (!m_process.waitForStarted()) return;
        if (!testing_support::processEventsUntil([&] { return QFile(hostsFile()).size() > 0 || !running(); },
                                                 std::chrono::seconds(30)))
            return;
        QFile file(hostsFile());
        if (!running() || !file.open(QIODevice::ReadOnly)) return;
        m_hosts = common::parseJson(file.readAll());
    }
    ~StandinProgram() {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool started() const { return m_hosts.is_object(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // An address of the hosts file ("core", "chat", "voiceAgent", ...).
    QString host(const char* name) const { return QString::fromStdString(m_hosts.value(name, "")); }
    // The server's base address ("http://127.0.0.1:<port>/").
    QString baseUrl() const { return host("core").chopped(QStringLiteral("core/").size()); }

    // Writes to its console in one go.
    void type(const QByteArray& lines) {
        m_process.write(lines);
        m_process.waitForBytesWritten();
    }
    // What it printed so far.
    const QByteArray& output() const { return m_output; }
    QProcess& process() { return m_process; }
    QString hostsFile() const { return m_dir.filePath(QStringLiteral("hosts.json")); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    common::Json m_hosts;
    QByteArray m_output;
};
