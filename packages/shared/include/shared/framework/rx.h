#pragma once

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include <QList>
#include <QObject>

#include "common/stream.h"

namespace shared {

// An observable value. Listeners run synchronously inside set()/refresh(), in
// the order they subscribed; a listener given a context object stops when the
// object is destroyed. Everything runs on the UI thread.
//
//     Rx<int> count{0};
//     auto sub = count.listen([](const int& v) { ... });
//     count.set(1);           // listeners see 1
//     count.set(1);           // equal value: nobody is told
//     count.refresh();        // tells every listener again
template <class T>
class Rx {
public:
    Rx() : Rx(T{}) {}
    explicit Rx(T value) : m_value(std::move(value)) {}
    Rx(const Rx&) = delete;
    Rx& operator=(const Rx&) = delete;

    const T& value() const { return m_value; }
    const T& operator()() const { return m_value; }

    // Stores the value and tells the listeners, unless it equals the current one.
    void set(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value) return;
        }
        m_value = std::move(value);
        refresh();
    }
    Rx& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Changes the value in place and tells the listeners.
    template <class F>
    void update(F&& change) {
        change(m_value);
        refresh();
    }

    void refresh() { m_changes.add(m_value); }

    [[nodiscard]] common::Subscription listen(std::function<void(const T&)> onChange,
                                              QObject* context = nullptr) const {
        return m_changes.stream().listen(std::move(onChange), context);
    }
    bool hasListeners() const { return m_changes.hasListener(); }

protected:
    T m_value;

private:
    common::StreamController<T> m_changes{common::StreamDelivery::Sync};
};

// An observable list: every change tells the listeners once with the whole list.
template <class T>
class RxList : public Rx<QList<T>> {
public:
    RxList() = default;
    explicit RxList(QList<T> items) : Rx<QList<T>>(std::move(items)) {}

    qsizetype size() const { return this->m_value.size(); }
    bool isEmpty() const { return this->m_value.isEmpty(); }
    const T& at(qsizetype i) const { return this->m_value.at(i); }
    bool contains(const T& item) const { return this->m_value.contains(item); }

    void add(T item) {
        this->m_value.append(std::move(item));
        this->refresh();
    }
    void addAll(const QList<T>& items) {
        if (items.isEmpty()) return;
        this->m_value.append(items);
        this->refresh();
    }
    // Removes every element for which `pred` holds; tells only when one went.
    template <class Pred>
    qsizetype removeWhere(Pred&& pred) {
        const qsizetype removed = this->m_value.removeIf(std::forward<Pred>(pred));
        if (removed > 0) this->refresh();
        return removed;
    }
    void assignAll(QList<T> items) {
        this->m_value = std::move(items);
        this->refresh();
    }
    void clear() {
        if (this->m_value.isEmpty()) return;
        this->m_value.clear();
        this->refresh();
    }
};

// Keeps subscriptions alive exactly as long as the QObject it is parented to.
class BindingHolder : public QObject {
public:
    explicit BindingHolder(QObject* owner) : QObject(owner) {}
    void keep(common::Subscription sub) { m_subs.push_back(std::move(sub)); }

private:
    std::vector<common::Subscription> m_subs;
};

// Applies `apply` to the current value now and after every change, until
// `owner` (typically the widget showing the value) is destroyed.
//
//     bind(controller->title, label, [label](const QString& t) { label->setText(t); });
template <class T>
void bind(const Rx<T>& value, QObject* owner, std::function<void(const T&)> apply) {
    apply(value.value());
    auto* holder = new BindingHolder(owner);
    holder->keep(value.listen(std::move(apply), owner));
}

}  // namespace shared
