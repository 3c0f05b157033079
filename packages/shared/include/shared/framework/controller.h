#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include <QList>
#include <QObject>
#include <QString>

namespace shared {

// The base of every controller. The registry calls onInit when the controller
// is put (or, for lazy entries, first found), onReady one event-loop tick
// later, and onClose when it is deleted.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject* parent = nullptr) : QObject(parent) {}

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

    bool isInitialized() const { return m_initialized; }
    bool isClosed() const { return m_closed; }

private:
    friend class Controllers;
    bool m_initialized = false;
    bool m_closed = false;
};

// find() of a type and tag that nothing is registered under.
class ControllerNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registry of live controllers, keyed by type and tag. It owns what it
// holds; deleting an entry closes the controller and deletes it later on the
// event loop (so a controller may delete itself from its own callbacks).
// Permanent entries survive remove() unless it is forced.
//
//     auto* c = Controllers::put(std::make_unique<ChatController>(), "chat_42");
//     Controllers::find<ChatController>("chat_42").refresh();
//     Controllers::remove<ChatController>("chat_42");
class Controllers {
public:
    template <class T>
    using Factory = std::function<std::unique_ptr<T>()>;

    // Registers `controller` under T and `tag` and runs its onInit. When an
    // entry exists already it stays and the new controller is dropped.
    template <class T>
    static T* put(std::unique_ptr<T> controller, const QString& tag = {}, bool permanent = false) {
        return putAs<T, T>(std::move(controller), tag, permanent);
    }

    // As put, but registered under the interface I that T implements.
    template <class I, class T>
    static I* putAs(std::unique_ptr<T> controller, const QString& tag = {}, bool permanent = false) {
        static_assert(std::is_base_of_v<Controller, T>, "controllers derive from shared::Controller");
        I* asInterface = controller.get();
        Controller* raw = controller.release();
        return static_cast<I*>(insert(key<I>(tag), raw, asInterface, permanent));
    }

    // Registers a controller that is registered already under another key
    // also under the interface I (and `tag`). It is not started again; close
    // and delete happen once. Remove both keys together.
    template <class I, class T>
    static I* alias(T* controller, const QString& tag = {}, bool permanent = false) {
        static_assert(std::is_base_of_v<Controller, T>, "controllers derive from shared::Controller");
        I* asInterface = controller;
        return static_cast<I*>(insertAlias(key<I>(tag), controller, asInterface, permanent));
    }

    // Registers a controller that something else owns and runs its onInit:
    // remove, reset and shutdown close it (onClose) but never delete it.
    // When an entry exists already it stays and `controller` is left alone.
    template <class T>
    static T* putNotOwned(T* controller, const QString& tag = {}) {
        static_assert(std::is_base_of_v<Controller, T>, "controllers derive from shared::Controller");
        return static_cast<T*>(insertNotOwned(key<T>(tag), controller, static_cast<void*>(controller)));
    }

    // Registers a factory; the controller is made and initialised at its first find.
    template <class T>
    static void lazyPut(Factory<T> factory, const QString& tag = {}, bool permanent = false) {
        insertLazy(
            key<T>(tag),
            [factory = std::move(factory)]() -> std::pair<Controller*, void*> {
                T* made = factory().release();
                return {made, static_cast<void*>(made)};
            },
            permanent);
    }

    // The controller under T and `tag`; throws ControllerNotFound.
    template <class T>
    static T& find(const QString& tag = {}) {
        return *static_cast<T*>(lookup(key<T>(tag), typeid(T).name()));
    }

    template <class T>
    static bool isRegistered(const QString& tag = {}) {
        return contains(key<T>(tag));
    }

    // Closes and deletes the entry. A permanent entry is kept unless `force`.
    // Returns whether an entry went.
    template <class T>
    static bool remove(const QString& tag = {}, bool force = false) {
        return erase(key<T>(tag), force);
    }

    // A read-only look at the controllers made so far (factories not yet
    // asked for are not), in the order they were made: the class each is
    // registered under, as the code spells it ("crm::CrmChatsController"),
    // and its tag. For checks from outside, such as what start-up builds.
    struct Made {
        QString type;
        QString tag;
        bool operator==(const Made&) const = default;
    };
    static QList<Made> made();

    // Closes and deletes every entry, permanent ones too, and those that the
    // closing registers.
    static void reset();

    // The program's end: closes every entry, permanent ones too, and deletes
    // it at once (no event loop runs after this), the newest first, so that a
    // controller is closed before the ones made before it; then the same for
    // those that the closing registered.
    static void shutdown();

private:
    struct Key {
        std::type_index type;
        QString tag;
        bool operator<(const Key& o) const {
            if (type != o.type) return type < o.type;
            return tag < o.tag;
        }
    };
    template <class T>
    static Key key(const QString& tag) {
        return Key{std::type_index(typeid(T)), tag};
    }

    static void* insert(const Key& key, Controller* controller, void* asType, bool permanent);
    static void* insertAlias(const Key& key, Controller* controller, void* asType, bool permanent);
    static void* insertNotOwned(const Key& key, Controller* controller, void* asType);
    static void insertLazy(const Key& key, std::function<std::pair<Controller*, void*>()> make, bool permanent);
    static void* lookup(const Key& key, const char* typeName);
    static bool contains(const Key& key);
    static bool erase(const Key& key, bool force);
    static void start(Controller* controller);
    static void close(Controller* controller, bool owned = true);
};

}  // namespace shared
