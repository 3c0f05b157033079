#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "common/completer.h"
#include "common/result.h"
#include "common/stream.h"
#include "store/operation_reply.h"
#include "store/query.h"
#include "store/schema.h"
#include "store/transaction.h"

namespace store {

class Connection;
class WorkerThread;

// A named object store: one SQLite file in its own folder, worked on by a
// thread of its own so that disk work never blocks the caller's thread.
// Every operation is a transaction that completes (on the caller's thread)
// after its commit; watches deliver through the caller's event loop after
// every commit that changed their box. Make and use a Store on one thread
// (the UI thread); schemas passed in must live as long as the store.
class Store : public QObject {
    Q_OBJECT
public:
    // The name of the database file inside the store's folder.
    static constexpr const char* kFileName = "data.db";

    // The folder of the store `name` in the user's application-data folder.
    static QString defaultDirectory(const QString& name);

    // Opens the store in `directory` (made when missing). Throws StoreError.
    static QCoro::Task<std::shared_ptr<Store>> open(QString directory);

    ~Store() override;

    QString directory() const { return m_directory; }

    // Runs `work(Transaction&)` in one write transaction and gives its value.
    template <class F>
    auto write(F work) -> QCoro::Task<std::invoke_result_t<F&, Transaction&>> {
        return run(true, std::move(work));
    }
    // Runs `work(Transaction&)` in one read transaction.
    template <class F>
    auto read(F work) -> QCoro::Task<std::invoke_result_t<F&, Transaction&>> {
        return run(false, std::move(work));
    }

    // A stream of the query's full result: once whenever a listener joins,
    // then after every commit that changed the box (also when the change is
    // outside the result). Results are not compared with the previous one.
    template <class T>
    common::Stream<QList<T>> watch(const EntitySchema<T>& schema, Query query = {});
    // The same, with `read(Transaction&, QList<T>& result)` run on the store's
    // thread in the watch's own read transaction: it may read further links
    // of the result and map it; what it gives is delivered.
    template <class T, class F>
    auto watch(const EntitySchema<T>& schema, Query query, F read)
        -> common::Stream<std::invoke_result_t<F&, Transaction&, QList<T>&>>;

private:
    explicit Store(QString directory);

    using Job = std::function<void(Connection&)>;
    using WatchRun = std::function<void(Transaction&)>;
    struct Watcher {
        QString table;
        WatchRun run;
        std::shared_ptr<void> keepAlive;
    };

    template <class F>
    auto run(bool writable, F work) -> QCoro::Task<std::invoke_result_t<F&, Transaction&>>;

    void post(Job job);
    // Operations that have not reported back yet, each with the way to end it
    // with an error: the store ends them when it closes, so that no caller
    // waits for an answer that will never come.
    quint64 addPending(std::shared_ptr<detail::ReplyBase> reply);
    void removePending(quint64 id);
    void abandonPending();
    // Runs one transaction on the store's thread; after a write's commit it
    // runs the watches of the boxes it changed.
    void execute(Connection& connection, bool writable, const std::function<void(Transaction&)>& work);
    void runWatchers(Connection& connection, const QSet<QString>& tables);
    quint64 addWatcher(Watcher watcher);
    void removeWatcher(quint64 id);
    void runWatcherNow(quint64 id);

    QString m_directory;
    std::unique_ptr<WorkerThread> m_worker;
    std::unique_ptr<Connection> m_connection;  // used on m_worker's thread only
    std::mutex m_watchersMutex;
    QHash<quint64, Watcher> m_watchers;
    quint64 m_nextWatcher = 1;
    QHash<quint64, std::shared_ptr<detail::ReplyBase>> m_pending;  // used on the caller's thread only
    quint64 m_nextPending = 1;
};

template <class F>
auto Store::run(bool writable, F work) -> QCoro::Task<std::invoke_result_t<F&, Transaction&>> {
    using R = std::invoke_result_t<F&, Transaction&>;
    using Held = std::conditional_t<std::is_void_v<R>, common::Unit, R>;
    auto reply = detail::makeReply<Held>();
    const quint64 pending = addPending(reply);
    post([this, writable, work = std::move(work), reply, pending,
          self = QPointer<Store>(this)](Connection& connection) mutable {
        std::optional<Held> value;
        std::exception_ptr error;
        try {
            execute(connection, writable, [&](Transaction& tx) {
                if constexpr (std::is_void_v<R>) {
                    work(tx);
                    value.emplace();
                } else {
                    value.emplace(work(tx));
                }
            });
        } catch (...) {
            error = std::current_exception();
        }
        // The caller resumes as this is delivered; a store closed meanwhile
        // has ended the reply with an error already.
        QMetaObject::invokeMethod(
            reply->home(),
            [reply, pending, self, value = std::move(value), error]() mutable {
                if (self) self->removePending(pending);
                reply->complete(std::move(value), error);
            },
            Qt::QueuedConnection);
    });
    if constexpr (std::is_void_v<R>) {
        co_await *reply;
    } else {
        // Awaited into a named value first: g++ 12 mishandles the result of
        // `co_return co_await`.
        Held held = co_await *reply;
        co_return held;
    }
}

template <class T>
common::Stream<QList<T>> Store::watch(const EntitySchema<T>& schema, Query query) {
    return watch(schema, std::move(query), [](Transaction&, QList<T>& result) { return std::move(result); });
}

template <class T, class F>
auto Store::watch(const EntitySchema<T>& schema, Query query, F read)
    -> common::Stream<std::invoke_result_t<F&, Transaction&, QList<T>&>> {
    using R = std::invoke_result_t<F&, Transaction&, QList<T>&>;
    using Controller = common::StreamController<R>;
    // Results are already delivered through the event loop (posted from the
    // store's thread), so the controller hands them on at once.
    Controller controller(common::StreamDelivery::Sync);
    auto weak = controller.weak();
    const EntitySchema<T>* s = &schema;
    WatchRun runQuery = [this, s, query, weak, read](Transaction& tx) mutable {
        QList<T> found = tx.find(*s, query);
        R result = read(tx, found);
        QMetaObject::invokeMethod(
            this,
            [weak, result = std::move(result)] {
                if (auto c = weak.lock()) c->add(result);
            },
            Qt::QueuedConnection);
    };
    auto id = std::make_shared<quint64>(0);
    QPointer<Store> self(this);
    controller.setOnListen([self, id, weak, runQuery, table = schema.spec().name] {
        if (!self) return;
        if (*id == 0) {
            auto strong = weak.lock();
            if (!strong) return;
            *id = self->addWatcher({table, runQuery, std::make_shared<Controller>(*strong)});
        }
        self->runWatcherNow(*id);
    });
    controller.setOnCancel([self, id] {
        if (self && *id != 0) self->removeWatcher(*id);
        *id = 0;
    });
    return controller.stream();
}

}  // namespace store
