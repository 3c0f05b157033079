#include "shared/framework/controller.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include <QPointer>
#include <QTimer>

namespace shared {

namespace {

struct Entry {
    QPointer<Controller> controller;
    void* asType = nullptr;
    std::function<std::pair<Controller*, void*>()> make;
    bool permanent = false;
    quint64 made = 0;   // when the controller was made: 1 for the first
    bool owned = true;  // false: closed, never deleted, by the registry
};

quint64 nextMade() {
    static quint64 count = 0;  // process-wide: the order of making within the one registry
    return ++count;
}

}  // namespace

// Used on the UI thread only.
static std::map<std::pair<std::type_index, QString>, Entry>& entries() {
    // process-wide: the program's controllers, closed in order by reset() and
    // shutdown() (the fixtures of every package reset it by hand; a locator's
    // reset must not close controllers a fixture has just put)
    static std::map<std::pair<std::type_index, QString>, Entry> map;
    return map;
}

static std::pair<std::type_index, QString> mapKey(const std::type_index& type, const QString& tag) {
    return {type, tag};
}

void Controllers::start(Controller* controller) {
    controller->m_initialized = true;
    controller->onInit();
    QTimer::singleShot(0, controller, [controller] {
        if (!controller->m_closed) controller->onReady();
    });
}

void Controllers::close(Controller* controller, bool owned) {
    if (!controller || controller->m_closed) return;
    controller->m_closed = true;
    if (controller->m_initialized) controller->onClose();
    if (owned) controller->deleteLater();
}

void* Controllers::insert(const Key& key, Controller* controller, void* asType, bool permanent) {
    auto& map = entries();
    const auto k = mapKey(key.type, key.tag);
    if (auto it = map.find(k); it != map.end()) {
        delete controller;
        return lookup(key, key.type.name());
    }
    map.emplace(k, Entry{controller, asType, {}, permanent, nextMade()});
    start(controller);
    return asType;
}

void* Controllers::insertAlias(const Key& key, Controller* controller, void* asType, bool permanent) {
    auto& map = entries();
    const auto k = mapKey(key.type, key.tag);
    if (map.contains(k)) return lookup(key, key.type.name());
    map.emplace(k, Entry{controller, asType, {}, permanent});
    return asType;
}

void* Controllers::insertNotOwned(const Key& key, Controller* controller, void* asType) {
    auto& map = entries();
    const auto k = mapKey(key.type, key.tag);
    if (map.contains(k)) return lookup(key, key.type.name());
    map.emplace(k, Entry{controller, asType, {}, false, nextMade(), false});
    start(controller);
    return asType;
}

void Controllers::insertLazy(const Key& key, std::function<std::pair<Controller*, void*>()> make, bool permanent) {
    auto& map = entries();
    const auto k = mapKey(key.type, key.tag);
    if (map.contains(k)) return;
    map.emplace(k, Entry{nullptr, nullptr, std::move(make), permanent});
}

void* Controllers::lookup(const Key& key, const char* typeName) {
    auto& map = entries();
    auto it = map.find(mapKey(key.type, key.tag));
    if (it == map.end())
        throw ControllerNotFound(std::string("no controller registered for ") + typeName +
                                 (key.tag.isEmpty() ? "" : " tagged " + key.tag.toStdString()));
    Entry& entry = it->second;
    if (!entry.controller && entry.make) {
        auto [controller, asType] = entry.make();
        entry.controller = controller;
        entry.asType = asType;
        entry.made = nextMade();
        start(controller);
    }
    return entry.asType;
}

bool Controllers::contains(const Key& key) { return entries().contains(mapKey(key.type, key.tag)); }

QList<Controllers::Made> Controllers::made() {
    std::vector<std::pair<quint64, Made>> found;
    for (const auto& [k, entry] : entries()) {
        if (!entry.controller || entry.made == 0) continue;  // a factory not asked for yet, or an alias
        int status = 0;
        char* readable = abi::__cxa_demangle(k.first.name(), nullptr, nullptr, &status);
        found.emplace_back(entry.made, Made{QString::fromLatin1(status == 0 ? readable : k.first.name()), k.second});
        std::free(readable);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Made> out;
    out.reserve(qsizetype(found.size()));
    for (auto& [order, m] : found) out << std::move(m);
    return out;
}

bool Controllers::erase(const Key& key, bool force) {
    auto& map = entries();
    auto it = map.find(mapKey(key.type, key.tag));
    if (it == map.end()) return false;
    if (it->second.permanent && !force) return false;
    QPointer<Controller> controller = it->second.controller;
    const bool owned = it->second.owned;
    map.erase(it);
    close(controller, owned);
    return true;
}

// Closing a controller may register another (a controller's close reports to
// the root controller, made anew once it has gone): reset and shutdown go on
// until the registry stays empty.

void Controllers::reset() {
    while (!entries().empty()) {
        auto map = std::exchange(entries(), {});
        for (auto& [k, entry] : map) close(entry.controller, entry.owned);
    }
}

void Controllers::shutdown() {
    while (!entries().empty()) {
        auto map = std::exchange(entries(), {});
        // An alias shares its controller (and is not counted as made): once each.
        struct Made {
            quint64 order;
            QPointer<Controller> controller;
            bool owned;
        };
        std::vector<Made> made;
        for (auto& [k, entry] : map)
            if (entry.controller && entry.made != 0) made.push_back({entry.made, entry.controller, entry.owned});
        std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.order > b.order; });
        for (auto& [order, controller, owned] : made) {
            if (!controller) continue;  // deleted by one closed before it
            if (!controller->m_closed) {
                controller->m_closed = true;
                if (controller->m_initialized) controller->onClose();
            }
            if (owned) delete controller.data();
        }
    }
}

}  // namespace shared
