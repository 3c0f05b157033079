#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QPointer>

namespace common {

// Ends a listener's subscription when it goes out of scope (or on cancel()).
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto c = std::exchange(m_cancel, {})) c();
    }
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

enum class StreamDelivery {
    // Listeners run from the event loop, after the adding call has returned,
    // in the order events were added. Listeners that join later miss them.
    Async,
    // Listeners run inside add().
    Sync,
};

namespace detail {

template <class T>
struct StreamCore : std::enable_shared_from_this<StreamCore<T>> {
    using Callback = std::function<void(const T&)>;

    struct Listener {
        // Shared with a delivery under way, so that ending the subscription
        // from inside the call (its own or another listener's) frees the
        // callback only after the call has returned. None once cancelled.
        std::shared_ptr<const Callback> onData;
        QPointer<QObject> context;
        bool hasContext = false;
    };

    StreamDelivery delivery = StreamDelivery::Async;
    bool bufferUntilListened = false;
    // Called when a listener joins, and when the last listener leaves.
    std::function<void()> onListen;
    std::function<void()> onCancel;
    std::map<quint64, std::shared_ptr<Listener>> listeners;
    std::vector<T> buffer;
    quint64 nextId = 1;

    void deliver(const std::vector<std::shared_ptr<Listener>>& targets, const T& value) {
        for (const auto& l : targets) {
            if (l->hasContext && !l->context) continue;
            const std::shared_ptr<const Callback> onData = l->onData;
            if (!onData) continue;  // cancelled meanwhile
            (*onData)(value);
        }
    }

    std::vector<std::shared_ptr<Listener>> snapshot() const {
        std::vector<std::shared_ptr<Listener>> out;
        out.reserve(listeners.size());
        for (const auto& [id, l] : listeners) out.push_back(l);
        return out;
    }

    void add(T value) {
        if (listeners.empty()) {
            if (bufferUntilListened) buffer.push_back(std::move(value));
            return;
        }
        post(snapshot(), std::move(value));
    }

    void post(std::vector<std::shared_ptr<Listener>> targets, T value) {
        auto* app = QCoreApplication::instance();
        if (delivery == StreamDelivery::Sync || !app) {
            deliver(targets, value);
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [self = this->shared_from_this(), targets = std::move(targets), value = std::move(value)] {
                self->deliver(targets, value);
            },
            Qt::QueuedConnection);
    }
};

}  // namespace detail

// A read-only view of a StreamController's events.
template <class T>
class Stream {
public:
    Stream() = default;
    explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : m_core(std::move(core)) {}

    // Listens until the subscription ends. With a context object the listener
    // also stops when the context is destroyed.
    [[nodiscard]] Subscription listen(std::function<void(const T&)> onData, QObject* context = nullptr) const {
        if (!m_core) return {};
        auto listener = std::make_shared<typename detail::StreamCore<T>::Listener>();
        if (onData)
            listener->onData = std::make_shared<const typename detail::StreamCore<T>::Callback>(std::move(onData));
        listener->context = context;
        listener->hasContext = context != nullptr;
        const quint64 id = m_core->nextId++;
        m_core->listeners.emplace(id, listener);
        if (m_core->onListen) m_core->onListen();
        if (!m_core->buffer.empty()) {
            auto pending = std::exchange(m_core->buffer, {});
            for (auto&& value : pending) m_core->post({listener}, std::move(value));
        }
        std::weak_ptr<detail::StreamCore<T>> weak = m_core;
        return Subscription([weak, id, listener] {
            listener->onData.reset();
            auto core = weak.lock();
            if (!core || core->listeners.erase(id) == 0) return;
            if (core->listeners.empty() && core->onCancel) core->onCancel();
        });
    }

    bool isValid() const { return bool(m_core); }

private:
    std::shared_ptr<detail::StreamCore<T>> m_core;
};

// The writing side of a broadcast stream without replay.
template <class T>
class StreamController {
public:
    explicit StreamController(StreamDelivery delivery = StreamDelivery::Async, bool bufferUntilListened = false)
        : m_core(std::make_shared<detail::StreamCore<T>>()) {
        m_core->delivery = delivery;
        m_core->bufferUntilListened = bufferUntilListened;
    }

    // Events added while nobody listens are kept for the first listener.
    static StreamController buffered() { return StreamController(StreamDelivery::Async, true); }

    void add(T value) { m_core->add(std::move(value)); }

    // Hooks for sources that work only while listened to (a store watch):
    // `onListen` runs whenever a listener joins, `onCancel` when the last one
    // leaves. They must not hold this controller strongly (that would keep
    // the stream alive through its own hooks); keep a weak handle instead.
    void setOnListen(std::function<void()> hook) { m_core->onListen = std::move(hook); }
    void setOnCancel(std::function<void()> hook) { m_core->onCancel = std::move(hook); }

    // A handle that does not keep the stream alive.
    class Weak {
    public:
        Weak() = default;
        explicit Weak(std::weak_ptr<detail::StreamCore<T>> core) : m_core(std::move(core)) {}
        std::optional<StreamController> lock() const {
            if (auto core = m_core.lock()) return StreamController(std::move(core));
            return std::nullopt;
        }

    private:
        std::weak_ptr<detail::StreamCore<T>> m_core;
    };
    Weak weak() const { return Weak(m_core); }
    Stream<T> stream() const { return Stream<T>(m_core); }
    bool hasListener() const { return !m_core->listeners.empty(); }

private:
    explicit StreamController(std::shared_ptr<detail::StreamCore<T>> core) : m_core(std::move(core)) {}
    std::shared_ptr<detail::StreamCore<T>> m_core;
};

// A stream of `f` applied to every event of `source`. It listens to the
// source only while it has listeners itself.
template <class B, class A, class F>
Stream<B> mapStream(Stream<A> source, F f) {
    StreamController<B> out(StreamDelivery::Sync);
    auto weak = out.weak();
    auto subscription = std::make_shared<Subscription>();
    out.setOnListen([source, f, weak, subscription] {
        if (subscription->isActive()) return;
        auto strong = weak.lock();
        if (!strong) return;
        // The source's listener keeps the mapped stream alive until the last
        // listener leaves and this subscription ends.
        *subscription = source.listen([out = *strong, f](const A& a) mutable { out.add(f(a)); });
    });
    out.setOnCancel([subscription] { subscription->cancel(); });
    return out.stream();
}

}  // namespace common
