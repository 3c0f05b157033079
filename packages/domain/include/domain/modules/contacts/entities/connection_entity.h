#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace domain {

// The kinds of node in a contact's connections graph, in this order.
enum class ConnectionType { lead, contact, opportunity };

QString toString(ConnectionType type);
// The text a connection record's "type" carries: "lead", "contact", "opportunity".
QString wireText(ConnectionType type);

// One node of a contact's connections graph with the nodes it links to.
struct ConnectionEntity {
    std::optional<qint64> id;
    ConnectionType connectinType = ConnectionType::contact;  // so spelled
    std::optional<QString> name;
    std::optional<QString> phone;
    QList<qint64> linkIds;

    bool operator==(const ConnectionEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ConnectionEntity& record, size_t seed = 0);

}  // namespace domain
