/*
 * Runs database work on one worker thread that holds the connection. open() makes the connection
 * there and resumes its caller through a queued call; later jobs go through post(). execute() puts
 * a piece of work in a transaction and, when a commit touched tables, runs the watchers of those
 * tables in a read transaction that follows. The watchers are guarded by a mutex, while the
 * pending replies have no lock.
 */
#include "store/store.h"

#include <QDir>
#include <QStandardPaths>

#include "common/logger.h"
#include "connection.h"
#include "store/store_error.h"
#include "worker_thread.h"

namespace store {

QString Store::defaultDirectory(const QString& name) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
}

Store::Store(QString directory)
    : m_directory(std::move(directory)), m_worker(std::make_unique<WorkerThread>(QStringLiteral("store"))) {}

Store::~Store() {
    // Jobs already posted still run; the connection closes on its own thread.
    post([this](Connection&) { m_connection.reset(); });
    // Waits for the queue to drain and the thread to end, so no job uses this store after this
    // line.
    m_worker.reset();
    m_connection.reset();
    // What they answered is not delivered any more: their callers get an
    // error instead.
    abandonPending();
}

QCoro::Task<std::shared_ptr<Store>> Store::open(QString directory) {
    std::shared_ptr<Store> store(new Store(directory));
    common::Completer<common::Unit> opened;
    // The job gets a raw pointer because a shared one could be the last, and the destructor would
    // then run on the very thread it has to join.
    Store* raw = store.get();
    raw->m_worker->post([raw, directory, opened] {
        std::exception_ptr error;
        try {
            if (!QDir().mkpath(directory)) throw StoreError(QStringLiteral("cannot make the folder ") + directory);
            raw->m_connection = std::make_unique<Connection>(QDir(directory).filePath(QLatin1String(kFileName)));
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            raw,
            [opened, error]() mutable {
                if (error)
                    opened.completeError(error);
                else
                    opened.complete();
            },
            Qt::QueuedConnection);
    });
    co_await opened.future();
    co_return store;
}

void Store::post(Job job) {
    m_worker->post([this, job = std::move(job)] {
        // After a failed open or the destructor's reset there is no connection, and the job is
        // dropped without running.
        if (!m_connection) return;
        job(*m_connection);
    });
}

quint64 Store::addPending(std::shared_ptr<detail::ReplyBase> reply) {
    const quint64 id = m_nextPending++;
    m_pending.insert(id, std::move(reply));
    return id;
}

void Store::removePending(quint64 id) { m_pending.remove(id); }

void Store::abandonPending() {
    // Each caller resumes later, in its own pass of the event loop: one that
    // starts another operation then finds this store gone.
    const auto pending = std::exchange(m_pending, {});
    for (const auto& reply : pending)
        reply->failLater(
            std::make_exception_ptr(StoreError(QStringLiteral("the store closed before the operation finished"))));
}

void Store::execute(Connection& connection, bool writable, const std::function<void(Transaction&)>& work) {
    connection.begin(writable);
    Transaction tx(connection, writable);
    try {
        work(tx);
        connection.commit();
    } catch (...) {
        // A failing rollback is swallowed, so the caller gets the error that stopped the work or
        // the commit.
        try {
            connection.rollback();
        } catch (...) {
        }
        connection.forgetTables();
        throw;
    }
    if (!tx.touched().isEmpty()) runWatchers(connection, tx.touched());
}

void Store::runWatchers(Connection& connection, const QSet<QString>& tables) {
    QList<WatchRun> runs;
    {
        // The runs are copied under the lock and called without it, so a watch can add or remove
        // watchers; one removed meanwhile may still run this round.
        std::lock_guard lock(m_watchersMutex);
        for (auto it = m_watchers.cbegin(); it != m_watchers.cend(); ++it)
            if (tables.contains(it->table)) runs << it->run;
    }
    if (runs.isEmpty()) return;
    connection.begin(false);
    Transaction tx(connection, false);
    for (const WatchRun& run : runs) {
        try {
            run(tx);
        } catch (const std::exception& error) {
            // A watch whose query fails skips this round; the write stands.
            common::consoleLog(QStringLiteral("store watch error ") + QString::fromUtf8(error.what()));
        }
    }
    connection.commit();
}

quint64 Store::addWatcher(Watcher watcher) {
    std::lock_guard lock(m_watchersMutex);
    const quint64 id = m_nextWatcher++;
    m_watchers.insert(id, std::move(watcher));
    return id;
}

void Store::removeWatcher(quint64 id) {
    // Declared before the guard and so destroyed after it: what it releases may take the mutex
    // again.
    std::shared_ptr<void> keepAlive;  // released outside the lock
    std::lock_guard lock(m_watchersMutex);
    if (auto it = m_watchers.find(id); it != m_watchers.end()) {
        keepAlive = std::move(it->keepAlive);
        m_watchers.erase(it);
    }
}

void Store::runWatcherNow(quint64 id) {
    WatchRun run;
    {
        std::lock_guard lock(m_watchersMutex);
        if (auto it = m_watchers.constFind(id); it != m_watchers.cend()) run = it->run;
    }
    if (!run) return;
    post([this, run](Connection& connection) {
        try {
            // A read transaction touches no tables, so this run sets off no other watchers.
            execute(connection, false, run);
        } catch (...) {
        }
    });
}

}  // namespace store
