#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace live_kit::rtc::testing {

// Runs a script of the LiveKit test peer's folder with Node and gives what it
// printed; `exitCode` is -1 when it did not finish within 60 s.
struct NodeResult {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline NodeResult runNode(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess node;
    node.setWorkingDirectory(QStringLiteral(QUORVEL_LIVEKIT_DIR));
    node.start(QStringLiteral("node"), arguments);
    NodeResult result;
    if (!node.waitForStarted(20000)) return result;
    node.write(input);
    node.closeWriteChannel();
    if (!node.waitForFinished(60000)) {
        node.kill();
        node.waitForFinished();
        return result;
    }
    result.exitCode = node.exitStatus() == QProcess::NormalExit ? node.exitCode() : -1;
    result.output = node.readAllStandardOutput();
    result.errors = node.readAllStandardError();
    return result;
}

}  // namespace live_kit::rtc::testing
