#pragma once

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <memory>

#include <cstdio>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QString>

#include "../devices/test_devices.h"
#include "testing/await.h"

namespace live_kit::rtc::e2e {

// Where the stand-in SFU of testing/livekit/in-namespace.sh listens, with its
// key; empty when the test does not run inside it.
struct StandIn {
    QString url;
    QString key;
    QString secret;
    bool valid() const { return !url.isEmpty() && !secret.isEmpty(); }
    // An unset variable reads as an empty string, which is what valid() looks for.
    static StandIn fromEnvironment() {
        return {qEnvironmentVariable("QUORVEL_LIVEKIT_URL"), qEnvironmentVariable("QUORVEL_LIVEKIT_KEY"),
                qEnvironmentVariable("QUORVEL_LIVEKIT_SECRET")};
    }

    // A LiveKit access token (HS256) for `identity` in `room`.
    QString token(const QString& identity, const QString& room) const {
        // A token's parts are base64url without the trailing "=" signs, so that they can stand in
        // a URL and be split at the dots.
        const auto part = [](const QJsonObject& object) {
            return QJsonDocument(object)
                .toJson(QJsonDocument::Compact)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        // The token holds from ten seconds ago, which allows for clocks slightly apart, until an
        // hour from now: at 1000 the limits are 990 and 4600.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The signature covers exactly these bytes, header, dot and payload, so the text is built
        // once and used both for signing and in the result.
        const QByteArray unsigned_ = part({{"alg", "HS256"}, {"typ", "JWT"}}) + '.' +
                                     part({{"iss", key},
                                           {"sub", identity},
                                           {"name", identity},
                                           {"nbf", now - 10},
                                           {"exp", now + 3600},
                                           {"video", QJsonObject{{"room", room},
                                                                 {"roomJoin", true},
                                                                 {"canPublish", true},
                                                                 {"canSubscribe", true},
                                                                 {"canPublishData", true},
                                                                 {"canUpdateOwnMetadata", true}}}});
        const QByteArray signature =
            QMessageAuthenticationCode::hash(unsigned_, secret.toUtf8(), QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        return QString::fromLatin1(unsigned_ + '.' + signature);
    }

    // Sends a command to the stand-in's control endpoint; true when it took it.
    bool control(const QJsonObject& command) const;
};

// LiveKit's own client (testing/livekit/peer.mjs on @livekit/rtc-node, or
// the fake agent agent.mjs as `script`) as a child process: commands in,
// events out.
class LiveKitPeer {
public:
    // Returns without waiting for the process or the room; callers wait for the "connected" event
    // before they rely on the peer.
    LiveKitPeer(const StandIn& standIn, const QString& room, const QString& identity, const QStringList& extra = {},
                const QString& script = QStringLiteral("peer.mjs")) {
        m_process.setWorkingDirectory(QStringLiteral(QUORVEL_LIVEKIT_DIR));
        // Error text stays out of the event lines and can be read through errors().
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            // One signal may bring several lines or half of one. The loop takes all complete lines
            // and leaves the rest in the buffer; a line that is not a JSON object parses to an
            // empty object and is dropped.
            while (m_process.canReadLine()) {
                const auto object = QJsonDocument::fromJson(m_process.readLine()).object();
                if (object.contains(QStringLiteral("event"))) events.append(object);
            }
        });
        m_process.start(QStringLiteral("node"),
                        QStringList{script, QStringLiteral("--url"), standIn.url, QStringLiteral("--room"), room,
                                    QStringLiteral("--identity"), identity, QStringLiteral("--key"), standIn.key,
                                    QStringLiteral("--secret"), standIn.secret} +
                            extra);
    }
    ~LiveKitPeer() {
        if (m_process.state() == QProcess::NotRunning) return;
        // The end of its input lets the script finish by itself. If it has not after 10 s it is
        // killed, so the destructor can block for up to 15 s.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Compact JSON has no line breaks, so the newline marks the end of the command.
    void send(const QJsonObject& command) {
        m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    }

    // The first event from `from` on that `match` accepts; none after the deadline.
    std::optional<QJsonObject> waitFor(const std::function<bool(const QJsonObject&)>& match,
                                       std::chrono::milliseconds deadline = std::chrono::seconds(30),
                                       qsizetype from = 0) {
        // Events are never removed, so one that came before this call matches too, and the same
        // one can match again. Passing the current events.size() as `from` accepts only later
        // ones.
        std::optional<QJsonObject> found;
        testing_support::processEventsUntil(
            [&] {
                for (qsizetype i = from; i < events.size() && !found; ++i)
                    if (match(events[i])) found = events[i];
                // A peer that has exited ends the wait early instead of using up the deadline.
                return found.has_value() || m_process.state() == QProcess::NotRunning;
            },
            deadline);
        // Looks once more, for events that arrived just as the wait ended.
        if (!found) {
            for (qsizetype i = from; i < events.size() && !found; ++i)
                if (match(events[i])) found = events[i];
        }
        return found;
    }
    std::optional<QJsonObject> waitForEvent(const QString& name,
                                            std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
        return waitFor([&](const QJsonObject& e) { return e.value(QStringLiteral("event")).toString() == name; },
                       deadline);
    }
    // Reading empties the buffer, so a second call returns only newer text.
    QByteArray errors() { return m_process.readAllStandardError(); }

    // Declared before m_process and so destroyed after it, since the process's output handler
    // appends here.
    QList<QJsonObject> events;

private:
    QProcess m_process;
};

// Prints a line of the calls' figures, and appends it to the file that
// QUORVEL_CALLS_FIGURES names: ctest shows no output of a test that passes,
// and scripts/test prints that file.
inline void printFigures(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    if (const QString path = qEnvironmentVariable("QUORVEL_CALLS_FIGURES"); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::Append)) file.write((line + QLatin1Char('\n')).toUtf8());
    }
}

// The test plug-in's functions, once GStreamer has loaded it.
struct TestDevices {
    QuorvelTestToneFunction* tone = nullptr;
    QuorvelTestHearingFunction* hearing = nullptr;
    QuorvelTestResetFunction* resetHearing = nullptr;

    static TestDevices open() {
        TestDevices devices;
        // RTLD_NOLOAD gives a handle only if the library is already loaded, so these functions act
        // on the copy GStreamer uses. The handle is not closed, which keeps the function pointers
        // usable.
        void* plugin = dlopen(QUORVEL_TEST_GST_PLUGIN_DIR "/libgstquorveltestdevices.so", RTLD_NOW | RTLD_NOLOAD);
        if (!plugin) return devices;
        devices.tone = reinterpret_cast<QuorvelTestToneFunction*>(dlsym(plugin, "quorvel_test_tone"));
        devices.hearing = reinterpret_cast<QuorvelTestHearingFunction*>(dlsym(plugin, "quorvel_test_hearing"));
        devices.resetHearing = reinterpret_cast<QuorvelTestResetFunction*>(dlsym(plugin, "quorvel_test_reset_hearing"));
        return devices;
    }
    bool valid() const { return tone && hearing && resetHearing; }
    // Needs valid() to be true, as the function pointer is called without a check.
    QuorvelTestHearing heard() const {
        QuorvelTestHearing h{};
        hearing(&h);
        return h;
    }
};

}  // namespace live_kit::rtc::e2e
