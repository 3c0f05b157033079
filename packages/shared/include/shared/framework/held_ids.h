#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include <QList>
#include <QSet>

#include "shared/framework/rx.h"

namespace shared {

namespace detail {
// A number no held list had before, for every list of the program.
inline quint64 nextHeldStamp() {
    static std::atomic<quint64> last{0};
    return ++last;
}
}  // namespace detail

// The ids of the rows an RxList holds, kept beside it so that a page looks
// up only its own rows. The owner changes the list through it (a first
// page, a page more, rows changed in place or taken out); a change made
// elsewhere is seen as it is told, and the ids are taken again from the
// list once, when they are next needed. Declare it after its list: it
// listens to the list while it lives. Its stamp tells a follower, such as
// a list model, whether the list changed other than by rows added at its
// end.
//
//     RxList<Row> items;
//     HeldIds<Row, QString> held{items, [](const Row& r) { return r.id; }};
//     held.assign(firstPage);
//     const QList<Row> added = held.addNew(nextPage);  // repeats dropped
template <class T, class Id>
class HeldIds {
public:
    HeldIds(RxList<T>& list, std::function<Id(const T&)> idOf)
        : m_list(list), m_idOf(std::move(idOf)), m_watch(list.listen([this](const QList<T>&) {
              if (m_changing) return;
              m_stale = true;
              m_stamp = detail::nextHeldStamp();
          })) {}
    HeldIds(const HeldIds&) = delete;
    HeldIds& operator=(const HeldIds&) = delete;

    // Replaces the rows of the list with `rows`.
    void assign(QList<T> rows) {
        m_ids.clear();
        m_ids.reserve(rows.size());
        for (const T& row : rows) m_ids.insert(m_idOf(row));
        m_stale = false;
        m_stamp = detail::nextHeldStamp();
        own([&] { m_list.assignAll(std::move(rows)); });
    }

    // Adds at the end of the list the rows of `page` it does not hold yet,
    // each once; the rows added.
    QList<T> addNew(const QList<T>& page) {
        follow();
        QList<T> added;
        added.reserve(page.size());
        for (const T& row : page) {
            const qsizetype before = m_ids.size();
            m_ids.insert(m_idOf(row));
            if (m_ids.size() > before) added.append(row);
        }
        own([&] { m_list.addAll(added); });
        return added;
    }

    // Changes rows of the list in place without changing their ids.
    template <class Change>
    void update(Change&& change) {
        m_stamp = detail::nextHeldStamp();
        own([&] { m_list.update(std::forward<Change>(change)); });
    }

    // Takes out of the list the rows for which `pred` holds; their number.
    template <class Pred>
    qsizetype removeWhere(const Pred& pred) {
        follow();
        QList<Id> gone;
        for (const T& row : m_list.value())
            if (pred(row)) gone.append(m_idOf(row));
        if (gone.isEmpty()) return 0;
        for (const Id& id : gone) m_ids.remove(id);
        m_stamp = detail::nextHeldStamp();
        qsizetype removed = 0;
        own([&] { removed = m_list.removeWhere(pred); });
        return removed;
    }

    bool contains(const Id& id) {
        follow();
        return m_ids.contains(id);
    }

    // Changes, to a number no list of the program had, whenever the list
    // changes other than by rows added at its end: a follower that saw this
    // stamp has only to take the rows after those it holds.
    quint64 stamp() const { return m_stamp; }

private:
    // Takes the ids from the list again if it changed elsewhere.
    void follow() {
        if (!m_stale) return;
        m_ids.clear();
        m_ids.reserve(m_list.size());
        for (const T& row : m_list.value()) m_ids.insert(m_idOf(row));
        m_stale = false;
    }
    template <class F>
    void own(F&& change) {
        m_changing = true;
        change();
        m_changing = false;
    }

    RxList<T>& m_list;
    std::function<Id(const T&)> m_idOf;
    QSet<Id> m_ids;
    bool m_stale = true;  // the list changed elsewhere since the ids were taken
    bool m_changing = false;
    quint64 m_stamp = detail::nextHeldStamp();
    common::Subscription m_watch;
};

}  // namespace shared
