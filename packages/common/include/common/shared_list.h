#pragma once

#include <initializer_list>
#include <memory>

#include <QList>

namespace common {

// An unchangeable list held by pointer, for the records that hold lists of
// themselves (a group's sub-groups) or of records that hold them (a group's
// contacts, whose records list their groups): QList cannot hold a type that
// is not complete yet. Copies share the one list; equality compares the
// elements in order.
template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(QList<T> items)  // NOLINT: a list converts implicitly
        : m_items(items.isEmpty() ? nullptr : std::make_shared<const QList<T>>(std::move(items))) {}
    SharedList(std::initializer_list<T> items) : SharedList(QList<T>(items)) {}

    const QList<T>& list() const {
        static const QList<T> none;
        return m_items ? *m_items : none;
    }
    operator const QList<T>&() const { return list(); }  // NOLINT

    qsizetype size() const { return list().size(); }
    bool isEmpty() const { return list().isEmpty(); }
    const T& operator[](qsizetype i) const { return list()[i]; }
    const T& first() const { return list().first(); }
    auto begin() const { return list().begin(); }
    auto end() const { return list().end(); }

    bool operator==(const SharedList& other) const { return list() == other.list(); }

private:
    std::shared_ptr<const QList<T>> m_items;
};

}  // namespace common
