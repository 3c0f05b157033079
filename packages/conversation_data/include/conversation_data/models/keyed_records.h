#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/json.h"

namespace conversation_data {

// Records under text keys (mentioned users by SSO id, counters by kind), in
// the order the JSON object listed them. Equality is that of maps: the same
// keys with equal records, in any order.
template <class V>
class KeyedRecords {
public:
    using Entry = QPair<QString, V>;

    void insert(const QString& key, V value) {
        for (Entry& e : m_entries) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        m_entries.append({key, std::move(value)});
    }
    const V* find(const QString& key) const {
        for (const Entry& e : m_entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const QList<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

    bool operator==(const KeyedRecords& other) const {
        if (m_entries.size() != other.m_entries.size()) return false;
        for (const Entry& e : m_entries) {
            const V* theirs = other.find(e.first);
            if (!theirs || !(*theirs == e.second)) return false;
        }
        return true;
    }

    // Reads an object whose every value is an object read by V::fromJson.
    static KeyedRecords fromJson(const common::Json& object, const char* what) {
        common::json::expectObject(object, what);
        KeyedRecords records;
        for (auto it = object.begin(); it != object.end(); ++it)
            records.insert(common::toQString(it.key()), V::fromJson(it.value()));
        return records;
    }
    // "{key: record, ...}" in the object's order.
    QString toString() const {
        QStringList parts;
        for (const Entry& e : m_entries) parts.append(e.first + QStringLiteral(": ") + e.second.toString());
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    common::Json toJson() const {
        common::Json object = common::Json::object();
        for (const Entry& e : m_entries) object[e.first.toStdString()] = e.second.toJson();
        return object;
    }

private:
    QList<Entry> m_entries;
};

// Agrees with the equality: a sum of the entries' hashes does not depend on
// their order.
template <class V>
size_t qHash(const KeyedRecords<V>& records, size_t seed = 0) {
    size_t sum = 0;
    for (const auto& [key, value] : records.entries()) sum += qHashMulti(0, key, qHash(value, 0));
    return qHashMulti(seed, sum);
}

}  // namespace conversation_data
