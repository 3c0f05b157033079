/*
 * Decides whether this process is the first instance and carries messages from later ones to it.
 * The first listens on a local server named after the instance; a later one finds that name held
 * and sends one line, which arrives at the first as a signal. Call claim() before forwarding,
 * since its answer tells which side this process is on.
 */
#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "tessival_plugin/instance_channel.h"

namespace runner {

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
}

bool SingleInstance::claim() {
    m_server = tessival::listenInstanceServer(m_name, this);
    if (!m_server) {
        // Held by a live server: another instance runs. A server that could not
        // be created for another reason does not stop the start.
        QLocalSocket probe;
        // An answer within a second means a live instance, so the claim fails. Without one it
        // succeeds with no server, and this process then receives no messages.
        probe.connectToServer(tessival::instanceSocketPath(m_name));
        return !probe.waitForConnected(1000);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all are taken.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            tessival::serveInstanceConnection(socket, [this](const QByteArray& line) -> QByteArray {
                if (line == kShowMainWindowMessage) {
                    emit showMainWindowRequested();
                    return "ok";
                }
                const QByteArray linkPrefix = QByteArray(kOpenLinkMessage) + ' ';
                if (line.startsWith(linkPrefix)) {
                    const QString link =
                        QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(linkPrefix.size())));
                    if (link.isEmpty()) return "unknown";
                    emit linkReceived(link);
                    return "ok";
                }
                return "unknown";
            });
        }
    });
    return true;
}

bool SingleInstance::forwardShowMainWindow() { return tessival::sendInstanceMessage(m_name, kShowMainWindowMessage); }

// For example, the link "a b" travels as "Quorvel.OpenLink a%20b".
bool SingleInstance::forwardLink(const QString& link) {
    return tessival::sendInstanceMessage(m_name,
                                         QByteArray(kOpenLinkMessage) + ' ' + link.toUtf8().toPercentEncoding());
}

}  // namespace runner
