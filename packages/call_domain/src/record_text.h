/*
 * Picks the text and the hash of a field value by overload. The optional and list versions call
 * textOf or hashOf again for what they hold, so nested values work without extra code. RecordText
 * joins named field texts into one line, while fieldsHash folds the field hashes together in
 * argument order.
 */
#pragma once

#include <optional>
#include <type_traits>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "call_domain/entities/call_enums.h"
#include "common/date_time.h"

// What the call records' text forms and hashes are made of: one text and one
// hash per kind of field value, and a builder that lists the fields.
namespace call_domain::record_text {

inline QString textOf(const QString& value) { return value; }
inline QString textOf(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString textOf(qint64 value) { return QString::number(value); }
inline QString textOf(const common::DateTime& value) { return value.toIso8601String(); }
// toString is found through the enum's own namespace.
template <class E>
requires std::is_enum_v<E> QString textOf(E value) { return toString(value); }
template <class R>
requires requires(const R& r) { r.toString(); }
QString textOf(const R& record) { return record.toString(); }
template <class T>
QString textOf(const std::optional<T>& value) {
    // A text field that holds "null" looks the same as an absent one: the form is for reading, not
    // for parsing back.
    return value ? textOf(*value) : QStringLiteral("null");
}
template <class T>
QString textOf(const QList<T>& values) {
    QStringList parts;
    for (const T& value : values) parts.append(textOf(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// "Name(first: value, second: value)", field after field.
class RecordText {
public:
    explicit RecordText(const char* name) : m_text(QLatin1String(name) + u'(') {}

    template <class T>
    RecordText& add(const char* field, const T& value) {
        // The separator goes in front of every field but the first, so no trailing comma has to be
        // removed.
        if (m_fields++ > 0) m_text += QStringLiteral(", ");
        m_text += QLatin1String(field) + QStringLiteral(": ") + textOf(value);
        return *this;
    }
    // The bracket is added to a copy, so more fields can still be added after a call.
    QString text() const { return m_text + u')'; }

private:
    QString m_text;
    int m_fields = 0;
};

inline size_t hashOf(const QString& value) { return ::qHash(value); }
inline size_t hashOf(bool value) { return ::qHash(value); }
inline size_t hashOf(qint64 value) { return ::qHash(value); }
// The UTC flag is hashed too, so one instant in UTC and in local form counts as two values.
inline size_t hashOf(const common::DateTime& value) {
    return qHashMulti(0, value.microsecondsSinceEpoch(), value.isUtc());
}
template <class E>
requires std::is_enum_v<E> size_t hashOf(E value) { return ::qHash(int(value)); }
// QString, DateTime, optionals and lists are classes as well, but their own overloads are a better
// match, which leaves this one to the records.
template <class R>
requires std::is_class_v<R> size_t hashOf(const R& record) { return qHash(record, 0); }
template <class T>
size_t hashOf(const std::optional<T>& value) {
    // Mixing in 1 keeps a present value whose hash is 0 apart from none.
    return value ? qHashMulti(1, hashOf(*value)) : 0;
}
template <class T>
size_t hashOf(const QList<T>& values) {
    size_t h = ::qHash(values.size());
    // The running hash is the next seed, so the order of the elements counts.
    for (const T& value : values) h = qHashMulti(h, hashOf(value));
    return h;
}

// The hash of a record from its fields, in agreement with its equality.
template <class... Fields>
size_t fieldsHash(size_t seed, const Fields&... fields) {
    // Equal fields give equal hashes only with the same seed and the same argument order.
    size_t h = seed;
    ((h = qHashMulti(h, hashOf(fields))), ...);
    return h;
}

}  // namespace call_domain::record_text
