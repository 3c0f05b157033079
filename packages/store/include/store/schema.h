#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "store/value.h"

namespace store {

class Transaction;

// Who gives a new object its id.
enum class IdAssignment {
    // An object put with the id 0 gets the next free id, written back into it.
    Store,
    // The object's id is fixed when it is made; putting one with the id 0 fails
    // (the store would hand it an id that the object cannot take).
    Fixed,
};

// An index of a box on one or more of its properties, in that order; for
// example a conversation and a creation time serve "the messages of one
// conversation by time". It is made with the box's table.
struct Index {
    QList<QString> properties;
};

// The type-free description of one box: its table, id column and columns.
struct TableSpec {
    QString name;
    QString idName;
    IdAssignment assignment = IdAssignment::Store;
    QList<QString> columns;
    QList<ColumnType> types;
    QList<Index> indexes;
    QList<QString> links;  // names of the to-many links, each kept in a table of its own

    // The column's index, -1 for the id, -2 when there is no such property.
    int indexOf(const QString& property) const;
};

// One stored property of T: how to read it from an object and write it back,
// and for a to-one link how to fill in the targets of many objects at once
// once they are read.
template <class T>
struct Property {
    QString name;
    ColumnType type;
    std::function<Value(const T&)> read;
    std::function<void(T&, const Value&)> write;
    std::function<void(Transaction&, const QList<T*>&)> resolve;
};

// One to-many link of T (see store/links.h): how to keep an object's targets
// in the link's table, and how to read them back, or only count them, for
// many objects at once (one query for all of them).
template <class T>
struct Link {
    QString name;
    std::function<void(Transaction&, const TableSpec& source, qint64 id, const T&)> save;
    // For the objects and their ids, in the same order.
    std::function<void(Transaction&, const TableSpec& source, const QList<qint64>& ids, const QList<T*>&)> resolve;
    std::function<void(Transaction&, const TableSpec& source, const QList<qint64>& ids, const QList<T*>&)> count;
};

namespace detail {

template <class M>
struct Member {
    static constexpr bool optional = false;
    using Plain = M;
};
template <class M>
struct Member<std::optional<M>> {
    static constexpr bool optional = true;
    using Plain = M;
};

// Date-times are stored as whole milliseconds since the epoch, rounded down
// (an instant before 1970 goes to the earlier millisecond); lists of integers
// as the text "[1,2,3]", so that an empty list ("[]") differs from none.
qint64 floorMilliseconds(const common::DateTime& moment);
QString integerListText(const QList<qint64>& list);
QList<qint64> integerListFrom(const QString& text);

template <class P>
constexpr ColumnType columnTypeOf() {
    if constexpr (std::is_same_v<P, common::DateTime>)
        return ColumnType::Integer;
    else if constexpr (std::is_same_v<P, QList<qint64>>)
        return ColumnType::Text;
    else if constexpr (std::is_same_v<P, bool>)
        return ColumnType::Bool;
    else if constexpr (std::is_integral_v<P>)
        return ColumnType::Integer;
    else if constexpr (std::is_floating_point_v<P>)
        return ColumnType::Real;
    else {
        static_assert(std::is_same_v<P, QString>,
                      "stored properties are integers, reals, bools, texts, date-times or lists of integers");
        return ColumnType::Text;
    }
}

template <class P>
Value toValue(const P& v) {
    if constexpr (std::is_same_v<P, common::DateTime>)
        return Value(floorMilliseconds(v));
    else if constexpr (std::is_same_v<P, QList<qint64>>)
        return Value(integerListText(v));
    else if constexpr (std::is_same_v<P, bool>)
        return Value(v);
    else if constexpr (std::is_integral_v<P>)
        return Value(qint64(v));
    else if constexpr (std::is_floating_point_v<P>)
        return Value(double(v));
    else
        return Value(v);
}

// A stored value as P; unset gives P's empty value (a date-time: the epoch,
// read as local time).
template <class P>
P fromValue(const Value& v) {
    if constexpr (std::is_same_v<P, common::DateTime>) {
        const auto* ms = std::get_if<qint64>(&v);
        return common::DateTime::fromMillisecondsSinceEpoch(ms ? *ms : 0, false);
    } else if constexpr (std::is_same_v<P, QList<qint64>>) {
        const auto* text = std::get_if<QString>(&v);
        return text ? integerListFrom(*text) : QList<qint64>();
    } else if constexpr (std::is_same_v<P, bool>) {
        if (auto b = std::get_if<bool>(&v)) return *b;
        if (auto i = std::get_if<qint64>(&v)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<P>) {
        if (auto i = std::get_if<qint64>(&v)) return P(*i);
        if (auto d = std::get_if<double>(&v)) return P(*d);
        return P{};
    } else if constexpr (std::is_floating_point_v<P>) {
        if (auto d = std::get_if<double>(&v)) return P(*d);
        if (auto i = std::get_if<qint64>(&v)) return P(*i);
        return P{};
    } else {
        if (auto s = std::get_if<QString>(&v)) return *s;
        return QString();
    }
}

}  // namespace detail

// A property stored from a data member. An std::optional member is stored
// unset (NULL) when empty and read back as none; a plain member reads an
// unset value as its empty value (0, false, the empty text, the epoch, the
// empty list). Date-times come back as local time.
template <class T, class M>
Property<T> property(QString name, M T::*member) {
    using Info = detail::Member<M>;
    using P = typename Info::Plain;
    Property<T> p;
    p.name = std::move(name);
    p.type = detail::columnTypeOf<P>();
    p.read = [member](const T& object) -> Value {
        if constexpr (Info::optional) {
            const auto& v = object.*member;
            return v ? detail::toValue<P>(*v) : Value{};
        } else {
            return detail::toValue<P>(object.*member);
        }
    };
    p.write = [member](T& object, const Value& value) {
        if constexpr (Info::optional) {
            if (isNull(value))
                (object.*member).reset();
            else
                object.*member = detail::fromValue<P>(value);
        } else {
            object.*member = detail::fromValue<P>(value);
        }
    };
    return p;
}

// Everything the store needs to keep objects of T in one box: the box's name
// (its table), the id member and who assigns it, and the other properties.
template <class T>
class EntitySchema {
public:
    EntitySchema(QString name, QString idName, qint64 T::*id, IdAssignment assignment, QList<Property<T>> properties,
                 QList<Index> indexes = {}, QList<Link<T>> links = {})
        : m_id(id), m_properties(std::move(properties)), m_links(std::move(links)) {
        m_spec.name = std::move(name);
        m_spec.idName = std::move(idName);
        m_spec.assignment = assignment;
        m_spec.indexes = std::move(indexes);
        for (const auto& p : m_properties) {
            m_spec.columns << p.name;
            m_spec.types << p.type;
        }
        for (const auto& link : m_links) m_spec.links << link.name;
    }

    const TableSpec& spec() const { return m_spec; }
    qint64 idOf(const T& object) const { return object.*m_id; }
    void setId(T& object, qint64 id) const { object.*m_id = id; }

    QList<Value> values(const T& object) const {
        QList<Value> out;
        out.reserve(m_properties.size());
        for (const auto& p : m_properties) out << p.read(object);
        return out;
    }
    T make(qint64 id, const QList<Value>& values) const {
        T object{};
        object.*m_id = id;
        for (qsizetype i = 0; i < m_properties.size() && i < values.size(); ++i)
            m_properties[i].write(object, values[i]);
        return object;
    }

    // Fills in the targets of the objects' links as they are in `tx`, each
    // link for all the objects in one query. The targets' own to-many links
    // are counted, not read.
    void resolveLinks(Transaction& tx, const QList<T*>& objects) const {
        if (objects.isEmpty()) return;
        for (const auto& p : m_properties)
            if (p.resolve) p.resolve(tx, objects);
        if (m_links.isEmpty()) return;
        const QList<qint64> ids = idsOf(objects);
        for (const auto& link : m_links) link.resolve(tx, m_spec, ids, objects);
    }
    // Counts the targets of the objects' to-many links, without reading them.
    void countLinks(Transaction& tx, const QList<T*>& objects) const {
        if (objects.isEmpty() || m_links.isEmpty()) return;
        const QList<qint64> ids = idsOf(objects);
        for (const auto& link : m_links) link.count(tx, m_spec, ids, objects);
    }
    bool hasLinks() const { return !m_links.isEmpty(); }
    // Writes the object's to-many links (its to-one links are columns).
    void saveLinks(Transaction& tx, qint64 id, const T& object) const {
        for (const auto& link : m_links) link.save(tx, m_spec, id, object);
    }

private:
    QList<qint64> idsOf(const QList<T*>& objects) const {
        QList<qint64> ids;
        ids.reserve(objects.size());
        for (const T* object : objects) ids << idOf(*object);
        return ids;
    }

    TableSpec m_spec;
    qint64 T::*m_id;
    QList<Property<T>> m_properties;
    QList<Link<T>> m_links;
};

}  // namespace store
