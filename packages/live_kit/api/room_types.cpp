/*
 * Holds the room layer's stateless helpers: fixed strings for connection states and disconnect
 * reasons, the merge rule for participant attributes, and a shortened server address for log
 * lines. They share no data and can be called in any order. FakeCallRoom::setAttributes() applies
 * the merge to its local participant.
 */
#include "live_kit/room/room_types.h"

#include <QUrl>

namespace live_kit {

QString toString(RoomConnectionState state) {
    switch (state) {
        case RoomConnectionState::Disconnected: return QStringLiteral("disconnected");
        case RoomConnectionState::Connecting: return QStringLiteral("connecting");
        case RoomConnectionState::Reconnecting: return QStringLiteral("reconnecting");
        case RoomConnectionState::Connected: return QStringLiteral("connected");
    }
    // Reached only by a value outside the cases above, such as an integer cast to the enum.
    // Without a default label, a compiler that checks enum switches can report a new enumerator
    // left unhandled.
    return QStringLiteral("disconnected");
}

QString toString(RoomDisconnectReason reason) {
    switch (reason) {
        case RoomDisconnectReason::Unknown: return QStringLiteral("UNKNOWN_REASON");
        case RoomDisconnectReason::ClientInitiated: return QStringLiteral("CLIENT_INITIATED");
        case RoomDisconnectReason::DuplicateIdentity: return QStringLiteral("DUPLICATE_IDENTITY");
        case RoomDisconnectReason::ServerShutdown: return QStringLiteral("SERVER_SHUTDOWN");
        case RoomDisconnectReason::ParticipantRemoved: return QStringLiteral("PARTICIPANT_REMOVED");
        case RoomDisconnectReason::RoomDeleted: return QStringLiteral("ROOM_DELETED");
        case RoomDisconnectReason::StateMismatch: return QStringLiteral("STATE_MISMATCH");
        case RoomDisconnectReason::JoinFailure: return QStringLiteral("JOIN_FAILURE");
        case RoomDisconnectReason::Migration: return QStringLiteral("MIGRATION");
        case RoomDisconnectReason::SignalClose: return QStringLiteral("SIGNAL_CLOSE");
        case RoomDisconnectReason::RoomClosed: return QStringLiteral("ROOM_CLOSED");
        case RoomDisconnectReason::UserUnavailable: return QStringLiteral("USER_UNAVAILABLE");
        case RoomDisconnectReason::UserRejected: return QStringLiteral("USER_REJECTED");
        case RoomDisconnectReason::SipTrunkFailure: return QStringLiteral("SIP_TRUNK_FAILURE");
        case RoomDisconnectReason::ConnectionTimeout: return QStringLiteral("CONNECTION_TIMEOUT");
        case RoomDisconnectReason::MediaFailure: return QStringLiteral("MEDIA_FAILURE");
    }
    return QStringLiteral("UNKNOWN_REASON");
}

// An empty value asks for removal and is not stored: {a: 1, b: 2} merged with {a: empty, c: 3}
// leaves {b: 2, c: 3}.
void mergeAttributes(std::map<QString, QString>& attributes, const std::map<QString, QString>& changes) {
    for (const auto& [key, value] : changes) {
        if (value.isEmpty())
            attributes.erase(key);
        else
            attributes[key] = value;
    }
}

// Rebuilds the address from host, port and path alone, so user info and the query, where
// credentials may sit, stay out of the log.
QString roomAddressForLog(const QString& url) {
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty()) return QStringLiteral("(invalid address)");
    QString text = parsed.host();
    // QUrl::port() gives -1 when the URL names no port.
    if (parsed.port() >= 0) text += QLatin1Char(':') + QString::number(parsed.port());
    return text + parsed.path();
}

}  // namespace live_kit
