#pragma once

#include <optional>

#include <QList>

#include "store/schema.h"
#include "store/transaction.h"

namespace store {

// A link from a stored object to one object of another box. The target's id
// is a column of the holder's box (so queries can select by it); the target
// is filled in when the holder is read, and a link whose target is absent or
// removed reads back as id 0 and no target.
template <class Target>
struct ToOne {
    qint64 targetId = 0;
    std::optional<Target> target;  // filled in on read

    bool operator==(const ToOne&) const = default;
};

// An ordered link from a stored object to several objects of another box,
// kept in a table of its own and written with the object. An id appears
// once; targets removed from their box drop out when the object is read.
template <class Target>
class ToMany {
public:
    ToMany() = default;
    ToMany(std::initializer_list<qint64> ids) { replace(ids); }

    const QList<qint64>& targetIds() const { return m_ids; }
    // The linked objects as the last read found them; add, remove and
    // replace change the ids, and the next read the targets.
    const QList<Target>& targets() const { return m_targets; }

    // Links `id` at the end; an id already linked keeps its place.
    void add(qint64 id) {
        if (id != 0 && !m_ids.contains(id)) m_ids << id;
    }
    void remove(qint64 id) { m_ids.removeAll(id); }
    void replace(const QList<qint64>& ids) {
        m_ids.clear();
        for (qint64 id : ids) add(id);
    }

    // Set by the store when it reads the holder.
    void setResolved(QList<qint64> ids, QList<Target> targets) {
        m_ids = std::move(ids);
        m_targets = std::move(targets);
    }

    bool operator==(const ToMany&) const = default;

private:
    QList<qint64> m_ids;
    QList<Target> m_targets;
};

// A to-one link stored from a data member, as the column `name`.
template <class T, class Target>
Property<T> toOne(QString name, ToOne<Target> T::*member, const EntitySchema<Target>& target) {
    Property<T> p;
    p.name = std::move(name);
    p.type = ColumnType::Integer;
    p.read = [member](const T& object) -> Value {
        const qint64 id = (object.*member).targetId;
        return id == 0 ? Value{} : Value(id);
    };
    p.write = [member](T& object, const Value& value) {
        object.*member = ToOne<Target>{detail::fromValue<qint64>(value), std::nullopt};
    };
    p.resolve = [member, schema = &target](Transaction& tx, T& object) {
        ToOne<Target>& link = object.*member;
        if (link.targetId != 0) link.target = tx.getWithoutLinks(*schema, link.targetId);
        if (!link.target) link.targetId = 0;
    };
    return p;
}

// A to-many link stored from a data member, in the table "<box>.<name>".
template <class T, class Target>
Link<T> toMany(QString name, ToMany<Target> T::*member, const EntitySchema<Target>& target) {
    Link<T> link;
    link.name = name;
    link.save = [name, member](Transaction& tx, const TableSpec& source, qint64 id, const T& object) {
        tx.setLinks(source, name, id, (object.*member).targetIds());
    };
    link.resolve = [name, member, schema = &target](Transaction& tx, const TableSpec& source, qint64 id, T& object) {
        QList<qint64> ids = tx.linkedIds(source, name, id, schema->spec());
        QList<Target> targets;
        targets.reserve(ids.size());
        for (qint64 targetId : ids) targets << *tx.getWithoutLinks(*schema, targetId);
        (object.*member).setResolved(std::move(ids), std::move(targets));
    };
    return link;
}

}  // namespace store
