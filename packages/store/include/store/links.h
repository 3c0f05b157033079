#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QHash>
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
//
// A list is either loaded (its ids known, and its targets once the holder
// was read with its links) or only counted: the holder was read as the
// target of another link, and the store gave the number of its targets
// without reading them. A counted list cannot be changed by add or remove,
// and putting its holder leaves the stored links as they are; replace loads
// it with the ids given.
//
// The targets are held apart from the list, so that two boxes may hold
// lists of each other (a contact its groups, a group its contacts).
template <class Target>
class ToMany {
public:
    ToMany() = default;
    ToMany(std::initializer_list<qint64> ids) { replace(ids); }
    ToMany(const ToMany& other)
        : m_ids(other.m_ids),
          m_targets(other.m_targets ? std::make_unique<QList<Target>>(*other.m_targets) : nullptr),
          m_count(other.m_count),
          m_loaded(other.m_loaded) {}
    ToMany(ToMany&&) noexcept = default;
    ToMany& operator=(const ToMany& other) {
        if (this != &other) *this = ToMany(other);
        return *this;
    }
    ToMany& operator=(ToMany&&) noexcept = default;
    ~ToMany() = default;

    const QList<qint64>& targetIds() const { return m_ids; }
    // The linked objects as the last read found them; add, remove and
    // replace change the ids, and the next read the targets.
    const QList<Target>& targets() const {
        static const QList<Target> none;
        return m_targets ? *m_targets : none;
    }
    // For reading the targets' own links in a later step of the same read.
    QList<Target>& targetsForUpdate() {
        if (!m_targets) m_targets = std::make_unique<QList<Target>>();
        return *m_targets;
    }

    bool isLoaded() const { return m_loaded; }
    // How many targets the list holds, loaded or only counted.
    qint64 count() const { return m_loaded ? m_ids.size() : m_count; }

    // Links `id` at the end; an id already linked keeps its place.
    void add(qint64 id) {
        requireLoaded();
        if (id != 0 && !m_ids.contains(id)) m_ids << id;
    }
    void remove(qint64 id) {
        requireLoaded();
        m_ids.removeAll(id);
    }
    void replace(const QList<qint64>& ids) {
        m_loaded = true;
        m_count = 0;
        m_ids.clear();
        for (qint64 id : ids)
            if (id != 0 && !m_ids.contains(id)) m_ids << id;
    }

    // Set by the store when it reads the holder.
    void setResolved(QList<qint64> ids, QList<Target> targets) {
        m_loaded = true;
        m_count = 0;
        m_ids = std::move(ids);
        m_targets = targets.isEmpty() ? nullptr : std::make_unique<QList<Target>>(std::move(targets));
    }
    void setCounted(qint64 count) {
        m_loaded = false;
        m_count = count;
        m_ids.clear();
        m_targets.reset();
    }

    bool operator==(const ToMany& other) const {
        return m_loaded == other.m_loaded && m_count == other.m_count && m_ids == other.m_ids &&
               targets() == other.targets();
    }

private:
    void requireLoaded() const {
        if (!m_loaded) throw std::logic_error("a counted link cannot be changed; replace it instead");
    }

    QList<qint64> m_ids;
    std::unique_ptr<QList<Target>> m_targets;
    qint64 m_count = 0;
    bool m_loaded = true;
};

// The schema of a link's target, named by a function so that boxes may link
// each other, or themselves, while their schemas are being built.
template <class Target>
using SchemaOf = const EntitySchema<Target>& (*)();

namespace detail {

template <class Target>
using TargetSchema = std::function<const EntitySchema<Target>&()>;

template <class Target>
TargetSchema<Target> fixedSchema(const EntitySchema<Target>& target) {
    return [schema = &target]() -> const EntitySchema<Target>& { return *schema; };
}

template <class T, class Target>
Property<T> toOneProperty(QString name, ToOne<Target> T::*member, TargetSchema<Target> target) {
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
    p.resolve = [member, target](Transaction& tx, const QList<T*>& objects) {
        QList<qint64> ids;
        for (T* object : objects)
            if ((object->*member).targetId != 0) ids << (object->*member).targetId;
        const EntitySchema<Target>& schema = target();
        QHash<qint64, Target> found;
        for (Row& row : tx.rowsWithIds(schema.spec(), ids)) found.insert(row.id, schema.make(row.id, row.values));
        QList<Target*> targets;
        for (T* object : objects) {
            ToOne<Target>& link = object->*member;
            const auto it = found.constFind(link.targetId);
            link.target = it == found.cend() ? std::nullopt : std::optional<Target>(*it);
            if (!link.target)
                link.targetId = 0;
            else
                targets << &*link.target;
        }
        schema.countLinks(tx, targets);
    };
    return p;
}

template <class T, class Target>
Link<T> toManyLink(QString name, ToMany<Target> T::*member, TargetSchema<Target> target) {
    Link<T> link;
    link.name = name;
    link.save = [name, member](Transaction& tx, const TableSpec& source, qint64 id, const T& object) {
        const ToMany<Target>& list = object.*member;
        // A list that was only counted leaves the stored links alone.
        if (list.isLoaded()) tx.setLinks(source, name, id, list.targetIds());
    };
    link.resolve = [name, member, target](Transaction& tx, const TableSpec& source, const QList<qint64>& ids,
                                          const QList<T*>& objects) {
        const EntitySchema<Target>& schema = target();
        // Where each holder stands in `objects` (the same holder may stand
        // more than once: `next` chains its other places).
        QHash<qint64, qsizetype> first;
        first.reserve(ids.size());
        QList<qsizetype> next(ids.size(), -1);
        for (qsizetype i = ids.size() - 1; i >= 0; --i) {
            const auto it = first.find(ids[i]);
            if (it != first.end()) {
                next[i] = *it;
                *it = i;
            } else {
                first.insert(ids[i], i);
            }
        }
        std::vector<QList<qint64>> targetIds(size_t(objects.size()));
        std::vector<QList<Target>> targets(size_t(objects.size()));
        qint64 lastSource = 0;
        qsizetype lastPlace = -1;
        tx.eachLinkedRow(source, name, ids, schema.spec(), [&](qint64 holder, qint64 id, const QList<Value>& values) {
            if (lastPlace < 0 || holder != lastSource) {
                lastSource = holder;
                lastPlace = first.value(holder, -1);
            }
            for (qsizetype i = lastPlace; i >= 0; i = next[i]) {
                targetIds[size_t(i)] << id;
                targets[size_t(i)] << schema.make(id, values);
            }
        });
        for (qsizetype i = 0; i < objects.size(); ++i)
            (objects[i]->*member).setResolved(std::move(targetIds[size_t(i)]), std::move(targets[size_t(i)]));
        if (!schema.hasLinks()) return;
        QList<Target*> all;
        for (T* object : objects)
            for (Target& t : (object->*member).targetsForUpdate()) all << &t;
        schema.countLinks(tx, all);
    };
    link.count = [name, member, target](Transaction& tx, const TableSpec& source, const QList<qint64>& ids,
                                        const QList<T*>& objects) {
        const QHash<qint64, qint64> counts = tx.linkCounts(source, name, ids, target().spec());
        for (qsizetype i = 0; i < objects.size(); ++i) (objects[i]->*member).setCounted(counts.value(ids[i]));
    };
    return link;
}

}  // namespace detail

// A to-one link stored from a data member, as the column `name`; the target
// may be named by a function as for toMany.
template <class T, class Target>
Property<T> toOne(QString name, ToOne<Target> T::*member, const EntitySchema<Target>& target) {
    return detail::toOneProperty(std::move(name), member, detail::fixedSchema(target));
}
template <class T, class Target>
Property<T> toOne(QString name, ToOne<Target> T::*member, SchemaOf<Target> target) {
    return detail::toOneProperty<T, Target>(std::move(name), member, target);
}

// A to-many link stored from a data member, in the table "<box>.<name>". Its
// target may be named by a function: `toMany("groups", &Contact::groups,
// &groupSchema)` while groupSchema() itself links back to contacts.
template <class T, class Target>
Link<T> toMany(QString name, ToMany<Target> T::*member, const EntitySchema<Target>& target) {
    return detail::toManyLink(std::move(name), member, detail::fixedSchema(target));
}
template <class T, class Target>
Link<T> toMany(QString name, ToMany<Target> T::*member, SchemaOf<Target> target) {
    return detail::toManyLink<T, Target>(std::move(name), member, target);
}

}  // namespace store
