#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "common/record_form.h"
#include "common/record_json.h"

namespace office_data {

// A JSON map of a wire record, kept in the order the keys arrived: readers
// that walk a map "in the map's order" see the server's order. Compares
// entry by entry in order; its text form is "{key: value, ...}".
template <class V>
struct WireMap {
    QList<std::pair<QString, V>> entries;

    bool operator==(const WireMap&) const = default;

    QString toString() const {
        QStringList parts;
        for (const auto& [key, value] : entries)
            parts.append(key + QStringLiteral(": ") + common::record_form::valueText(value));
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }

    common::Json toJson() const {
        common::Json object = common::Json::object();
        for (const auto& [key, value] : entries) object[key.toStdString()] = common::JsonTreeWriter::toTree(value);
        return object;
    }

    // Reads the map under `key` with `readValue` for each value; none when the
    // key is missing or null, a TypeError when it is not a map or a value
    // does not read.
    template <class Read>
    static std::optional<WireMap> read(const common::Json& object, const char* key, Read readValue) {
        const common::Json& value = common::json::at(object, key);
        if (value.is_null()) return std::nullopt;
        if (!value.is_object()) throw common::TypeError(std::string("\"") + key + "\" is not a map");
        WireMap out;
        out.entries.reserve(qsizetype(value.size()));
        for (auto it = value.begin(); it != value.end(); ++it)
            out.entries.append({common::toQString(it.key()), readValue(it.value())});
        return out;
    }
};

template <class V>
size_t qHash(const WireMap<V>& map, size_t seed = 0) {
    size_t h = qHashMulti(seed, map.entries.size());
    for (const auto& [key, value] : map.entries)
        h = qHashMulti(h, common::record_form::valueHash(key), common::record_form::valueHash(value));
    return h;
}

}  // namespace office_data
