#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <type_traits>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/date_time.h"
#include "conversation_domain/entities/indirect.h"
#include "conversation_domain/entities/json_object.h"
#include "conversation_domain/entities/text_map.h"

// The text form and the hash of a record, both driven by one list of its
// fields (a `fieldsOf(record, visit)` overload calling `visit(name, value)`
// for every field in declaration order), so the two can never disagree on
// which fields a record has. The hash follows the records' equality: lists in
// order, maps and JSON payloads whatever their key order.
namespace conversation_domain::record_form {

// The Qt hashes of texts and numbers, which the records' own `qHash`
// overloads in the enclosing namespace would otherwise hide.
using ::qHash;

// The text of one field's value. Forward-declared together so that nested
// lists and optionals of any of these find each other.
inline QString valueText(const QString& value) { return value; }
inline QString valueText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString valueText(qint64 value) { return QString::number(value); }
inline QString valueText(const common::DateTime& value) { return value.toIso8601String(); }
inline QString valueText(std::chrono::milliseconds value) {
    return QString::number(value.count()) + QStringLiteral("ms");
}
inline QString valueText(std::chrono::seconds value) { return QString::number(value.count()) + u's'; }
inline QString valueText(const JsonObject& value) { return common::jsonTextForm(value.value()); }
QString valueText(const TextMap& value);
template <class T>
QString valueText(const std::optional<T>& value);
template <class T>
QString valueText(const Indirect<T>& value);
template <class T>
QString valueText(const QList<T>& values);
template <class K, class V>
QString valueText(const QMap<K, V>& values);
template <class T>
requires std::is_enum_v<T> QString valueText(T value) { return toString(value); }
template <class T>
requires requires(const T& r) { r.toString(); }
QString valueText(const T& record) { return record.toString(); }

template <class T>
QString valueText(const std::optional<T>& value) {
    return value ? valueText(*value) : QStringLiteral("null");
}
template <class T>
QString valueText(const Indirect<T>& value) {
    return value ? valueText(*value) : QStringLiteral("null");
}
template <class T>
QString valueText(const QList<T>& values) {
    QStringList parts;
    for (const T& value : values) parts.append(valueText(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
template <class K, class V>
QString valueText(const QMap<K, V>& values) {
    QStringList parts;
    for (auto it = values.begin(); it != values.end(); ++it)
        parts.append(valueText(it.key()) + QStringLiteral(": ") + valueText(it.value()));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

// The hash of one field's value, in agreement with the field's equality.
inline size_t valueHash(const QString& value) { return qHash(value); }
inline size_t valueHash(bool value) { return qHash(value); }
inline size_t valueHash(qint64 value) { return qHash(value); }
inline size_t valueHash(const common::DateTime& value) {
    return qHashMulti(0, value.microsecondsSinceEpoch(), value.isUtc());
}
template <class Rep, class Period>
size_t valueHash(std::chrono::duration<Rep, Period> value) {
    return qHash(qint64(value.count()));
}
template <class T>
size_t valueHash(const std::optional<T>& value);
template <class T>
size_t valueHash(const Indirect<T>& value);
template <class T>
size_t valueHash(const QList<T>& values);
template <class K, class V>
size_t valueHash(const QMap<K, V>& values);
template <class T>
requires std::is_enum_v<T> size_t valueHash(T value) { return qHash(std::underlying_type_t<T>(value)); }
// Records, text maps and JSON objects: their own `qHash`, found by lookup
// in their namespace.
template <class T>
requires std::is_class_v<T> size_t valueHash(const T& value) { return qHash(value, 0); }

template <class T>
size_t valueHash(const std::optional<T>& value) {
    return value ? qHashMulti(1, valueHash(*value)) : 0;
}
template <class T>
size_t valueHash(const Indirect<T>& value) {
    return value ? qHashMulti(1, valueHash(*value)) : 0;
}
template <class T>
size_t valueHash(const QList<T>& values) {
    size_t h = qHash(values.size());
    for (const T& value : values) h = qHashMulti(h, valueHash(value));
    return h;
}
template <class K, class V>
size_t valueHash(const QMap<K, V>& values) {
    // A QMap iterates in key order, so equal maps fold in the same order.
    size_t h = qHash(values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        h = qHashMulti(h, valueHash(it.key()), valueHash(it.value()));
    return h;
}

// "Name(first: value, second: value)".
template <class R>
QString recordText(const char* name, const R& record) {
    QStringList parts;
    fieldsOf(record, [&](const char* field, const auto& value) {
        parts.append(QLatin1String(field) + QStringLiteral(": ") + valueText(value));
    });
    return QLatin1String(name) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

template <class R>
size_t recordHash(const R& record, size_t seed) {
    size_t h = seed;
    fieldsOf(record, [&](const char*, const auto& value) { h = qHashMulti(h, valueHash(value)); });
    return h;
}

// "Type.value", the value's name taken from `names` in declaration order.
template <class E, size_t N>
QString enumText(const char* type, const std::array<const char*, N>& names, E value) {
    return QLatin1String(type) + u'.' + QLatin1String(names.at(size_t(value)));
}

}  // namespace conversation_domain::record_form
