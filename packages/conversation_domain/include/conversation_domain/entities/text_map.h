#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace conversation_domain {

// A map from text to text that keeps insertion order (mentions and reacting
// users are shown in the order the chat service listed them) but compares and
// hashes as a map: the same pairs in another order are equal.
class TextMap {
public:
    using Entry = QPair<QString, QString>;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries);

    // Sets `key` to `value`; a key already present keeps its place.
    void insert(const QString& key, const QString& value);
    bool contains(const QString& key) const;
    QString value(const QString& key) const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }
    QList<QString> keys() const;

    bool operator==(const TextMap& other) const;
    // "{key: value, ...}" in insertion order.
    QString toString() const;

private:
    QList<Entry> m_entries;
};

size_t qHash(const TextMap& map, size_t seed = 0);

}  // namespace conversation_domain
