#pragma once

#include <QList>
#include <QPair>
#include <QString>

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
    common::Json toJson() const {
        common::Json object = common::Json::object();
        for (const Entry& e : m_entries) object[e.first.toStdString()] = e.second.toJson();
        return object;
    }

private:
    QList<Entry> m_entries;
};

}  // namespace conversation_data
