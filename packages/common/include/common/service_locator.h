#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

#include <QString>

namespace common {

// Finds services by type and an optional name: plain instances, singletons
// made at their first use, and factories that make a new instance per call.
// Resolve at wiring time and in constructors; never from inside a widget.
class ServiceLocator {
public:
    template <class T>
    using Factory = std::function<std::shared_ptr<T>(ServiceLocator&)>;

    enum class Lifetime { instance, lazySingleton, factory };
    struct Registration {
        std::type_index type;
        QString name;
        Lifetime lifetime;
        bool operator==(const Registration&) const = default;
    };

    static ServiceLocator& instance();  // process-wide: the wiring itself; tests reset it

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance, const QString& name = {}) {
        Entry entry;
        entry.instance = std::move(instance);
        put<T>(name, std::move(entry), Lifetime::instance);
    }

    template <class T>
    void registerLazySingleton(Factory<T> factory, const QString& name = {}) {
        Entry entry;
        entry.make = [factory = std::move(factory)](ServiceLocator& l) -> std::shared_ptr<void> { return factory(l); };
        entry.lazy = true;
        put<T>(name, std::move(entry), Lifetime::lazySingleton);
    }

    // A lazy singleton of `Made` (registered as T) built from the registered
    // instances of `Dependencies`, in the constructor's order.
    template <class T, class Made = T, class... Dependencies>
    void registerLazySingletonOf() {
        registerLazySingleton<T>([](ServiceLocator& l) { return std::make_shared<Made>(l.get<Dependencies>()...); });
    }

    template <class T>
    void registerFactory(Factory<T> factory, const QString& name = {}) {
        Entry entry;
        entry.make = [factory = std::move(factory)](ServiceLocator& l) -> std::shared_ptr<void> { return factory(l); };
        put<T>(name, std::move(entry), Lifetime::factory);
    }

    // Every registration in the order it was made, those replaced since
    // included, so that a wiring's order can be checked.
    const std::vector<Registration>& registrations() const { return m_registrations; }

    // The service; throws std::out_of_range when nothing is registered.
    template <class T>
    std::shared_ptr<T> get(const QString& name = {}) {
        const auto it = m_entries.find(Key{std::type_index(typeid(T)), name});
        if (it == m_entries.end())
            throw std::out_of_range("nothing registered for " + std::string(typeid(T).name()) +
                                    (name.isEmpty() ? "" : " named " + name.toStdString()));
        Entry& entry = it->second;
        if (entry.instance) return std::static_pointer_cast<T>(entry.instance);
        std::shared_ptr<void> made = entry.make(*this);
        if (entry.lazy) entry.instance = made;
        return std::static_pointer_cast<T>(made);
    }

    template <class T>
    bool isRegistered(const QString& name = {}) const {
        return m_entries.contains(Key{std::type_index(typeid(T)), name});
    }

    template <class T>
    void unregister(const QString& name = {}) {
        m_entries.erase(Key{std::type_index(typeid(T)), name});
    }

    // Forgets every registration (tests start from a clean locator). The
    // services go once the locator is empty: one that asks the locator as it
    // goes finds the fresh one, not a map half taken apart.
    void reset() {
        const std::map<Key, Entry> gone = std::exchange(m_entries, {});
        m_registrations.clear();
    }

private:
    struct Key {
        std::type_index type;
        QString name;
        bool operator<(const Key& other) const {
            if (type != other.type) return type < other.type;
            return name < other.name;
        }
    };
    struct Entry {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(ServiceLocator&)> make;
        bool lazy = false;
    };

    template <class T>
    void put(const QString& name, Entry entry, Lifetime lifetime) {
        m_entries.insert_or_assign(Key{std::type_index(typeid(T)), name}, std::move(entry));
        m_registrations.push_back({std::type_index(typeid(T)), name, lifetime});
    }

    std::map<Key, Entry> m_entries;
    std::vector<Registration> m_registrations;
};

// The locator's T, made and registered at the first ask: state of one wiring
// that lives as long as the locator's registrations, so that a reset locator
// (a test's fresh one) starts anew. Hold the pointer across an await: a reset
// in between leaves the old state alive for the one who holds it.
template <class T>
std::shared_ptr<T> wiringState(ServiceLocator& locator = ServiceLocator::instance()) {
    if (!locator.isRegistered<T>()) locator.registerSingleton<T>(std::make_shared<T>());
    return locator.get<T>();
}

}  // namespace common
