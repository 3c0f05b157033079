#pragma once

#include <array>
#include <chrono>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/date_time.h"
#include "common/json.h"
#include "common/shared_list.h"

// The text form and the hash of a plain record, both made from one list of
// its fields, so the two never disagree on which fields a record has.
//
// A record lists its fields with a `fieldsOf(record, out)` overload in its own
// namespace (found by argument-dependent lookup) that calls, in declaration
// order, `out.field(name, value)` for every field, or `out.field(name, key,
// value)` when the record is a wire record whose JSON writer reads the same
// list (common/record_json.h). The record then gets its text form and hash
// with RECORD_TEXT_FORM / RECORD_TEXT_AND_HASH in its source file.
//
// The text form is "Name(first: value, second: value)": texts as they are,
// numbers in decimal, no value as "null", date-times in ISO-8601, lists as
// "[a, b]", maps as "{key: value}", JSON as common::jsonTextForm,
// enumerations by their `toString(value)`, a list of pairs as a map and every other value by its own
// `toString()`. The hash agrees with equality: lists in order, nested records
// and other values by their own `qHash`.
namespace common::record_form {

// The Qt hashes of texts and numbers, which a record's own `qHash` in the
// enclosing namespaces would otherwise hide.
using ::qHash;

// A value that may be absent: std::optional and the like.
template <class T>
concept Nullable = !std::is_pointer_v<T> && requires(const T& value) {
    bool(value);
    *value;
};

// The text of one field's value. The templates are declared together so that
// nested lists and optionals of any of these find each other.
inline QString valueText(const QString& value) { return value; }
inline QString valueText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
template <std::integral T>
QString valueText(T value) {
    return QString::number(value);
}
inline QString valueText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
inline QString valueText(const DateTime& value) { return value.toIso8601String(); }
inline QString valueText(std::chrono::milliseconds value) {
    return QString::number(value.count()) + QStringLiteral("ms");
}
inline QString valueText(std::chrono::seconds value) { return QString::number(value.count()) + u's'; }
inline QString valueText(const Json& value) { return jsonTextForm(value); }
template <Nullable T>
QString valueText(const T& value);
template <class T>
QString valueText(const QList<T>& values);
template <class K, class V>
QString valueText(const QList<std::pair<K, V>>& pairs);
template <class T>
QString valueText(const SharedList<T>& values);
template <class K, class V>
QString valueText(const QMap<K, V>& values);
template <class T>
requires std::is_enum_v<T> QString valueText(T value) { return toString(value); }
template <class T>
requires(!Nullable<T>) && requires(const T& v) { v.toString(); }
QString valueText(const T& value) { return value.toString(); }

template <Nullable T>
QString valueText(const T& value) {
    return value ? valueText(*value) : QStringLiteral("null");
}
template <class T>
QString valueText(const QList<T>& values) {
    QStringList parts;
    for (const T& value : values) parts.append(valueText(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
// Pairs in their order, written as a map is.
template <class K, class V>
QString valueText(const QList<std::pair<K, V>>& pairs) {
    QStringList parts;
    for (const auto& [key, value] : pairs) parts.append(valueText(key) + QStringLiteral(": ") + valueText(value));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}
template <class T>
QString valueText(const SharedList<T>& values) {
    return valueText(values.list());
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
template <class T>
requires std::is_arithmetic_v<T> size_t valueHash(T value) { return qHash(value); }
inline size_t valueHash(const Json& value) { return std::hash<Json>{}(value); }
inline size_t valueHash(const DateTime& value) { return qHashMulti(0, value.microsecondsSinceEpoch(), value.isUtc()); }
template <class Rep, class Period>
size_t valueHash(std::chrono::duration<Rep, Period> value) {
    return qHash(qint64(value.count()));
}
template <Nullable T>
size_t valueHash(const T& value);
template <class T>
size_t valueHash(const QList<T>& values);
template <class T>
size_t valueHash(const SharedList<T>& values);
template <class K, class V>
size_t valueHash(const QMap<K, V>& values);
template <class T>
requires std::is_enum_v<T> size_t valueHash(T value) { return qHash(std::underlying_type_t<T>(value)); }
// Records and the other values that carry their own `qHash`, found by lookup
// in their namespace.
template <class T>
requires(std::is_class_v<T> && !Nullable<T>) size_t valueHash(const T& value) { return qHash(value, 0); }

template <Nullable T>
size_t valueHash(const T& value) {
    return value ? qHashMulti(1, valueHash(*value)) : 0;
}
template <class T>
size_t valueHash(const QList<T>& values) {
    size_t h = qHash(values.size());
    for (const T& value : values) h = qHashMulti(h, valueHash(value));
    return h;
}
template <class T>
size_t valueHash(const SharedList<T>& values) {
    return valueHash(values.list());
}
template <class K, class V>
size_t valueHash(const QMap<K, V>& values) {
    // A QMap iterates in key order, so equal maps fold in the same order.
    size_t h = qHash(values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        h = qHashMulti(h, valueHash(it.key()), valueHash(it.value()));
    return h;
}

// Collects "name: value" for every field.
class TextSink {
public:
    template <class T>
    void field(const char* name, const T& value) {
        m_parts.append(QLatin1String(name) + QStringLiteral(": ") + valueText(value));
    }
    template <class T>
    void field(const char* name, const char* /*key*/, const T& value) {
        field(name, value);
    }
    QString text(const char* record) const {
        return QLatin1String(record) + u'(' + m_parts.join(QStringLiteral(", ")) + u')';
    }

private:
    QStringList m_parts;
};

// Folds every field's hash into one.
class HashSink {
public:
    explicit HashSink(size_t seed) : m_hash(seed) {}

    template <class T>
    void field(const char*, const T& value) {
        m_hash = qHashMulti(m_hash, valueHash(value));
    }
    template <class T>
    void field(const char* name, const char* /*key*/, const T& value) {
        field(name, value);
    }
    size_t hash() const { return m_hash; }

private:
    size_t m_hash;
};

// "Name(first: value, second: value)".
template <class R>
QString recordText(const char* name, const R& record) {
    TextSink out;
    fieldsOf(record, out);
    return out.text(name);
}

template <class R>
size_t recordHash(const R& record, size_t seed) {
    HashSink out(seed);
    fieldsOf(record, out);
    return out.hash();
}

// "Type.value", the value's name taken from `names` in declaration order.
template <class E, size_t N>
QString enumText(const char* type, const std::array<const char*, N>& names, E value) {
    return QLatin1String(type) + u'.' + QLatin1String(names.at(size_t(value)));
}

// The value whose name in `names` (declaration order) equals `text`; none
// for none and for a text that names no value.
template <class E, size_t N>
std::optional<E> enumFromName(const std::array<const char*, N>& names, const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    for (size_t i = 0; i < N; ++i)
        if (*text == QLatin1String(names[i])) return E(i);
    return std::nullopt;
}

}  // namespace common::record_form

// `Record::toString()` from the record's field list; used in the namespace of
// the record, after its `fieldsOf`.
#define RECORD_TEXT_FORM(Record) \
    QString Record::toString() const { return ::common::record_form::recordText(#Record, *this); }

// The text form and `qHash(const Record&, size_t)`, both from the field list.
#define RECORD_TEXT_AND_HASH(Record) \
    RECORD_TEXT_FORM(Record)         \
    size_t qHash(const Record& record, size_t seed) { return ::common::record_form::recordHash(record, seed); }
