#include "store/store.h"

#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include "common/logger.h"
#include "connection.h"
#include "store/store_error.h"

namespace store {

QString Store::defaultDirectory(const QString& name) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
}

Store::Store(QString directory) : m_directory(std::move(directory)) {
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("store"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

Store::~Store() {
    // Jobs already posted still run; the connection closes on its own thread.
    post([this](Connection&) { m_connection.reset(); });
    m_thread->quit();
    m_thread->wait();
    m_connection.reset();
    // Their answers were posted to this object and die with it: their callers
    // get an error instead. An operation started by a caller woken here is
    // never run and is ended the same way.
    abandonPending();
    delete m_worker;
}

QCoro::Task<std::shared_ptr<Store>> Store::open(QString directory) {
    std::shared_ptr<Store> store(new Store(directory));
    common::Completer<common::Unit> opened;
    Store* raw = store.get();
    QMetaObject::invokeMethod(
        raw->m_worker,
        [raw, directory, opened] {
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
        },
        Qt::QueuedConnection);
    co_await opened.future();
    co_return store;
}

void Store::post(Job job) {
    QMetaObject::invokeMethod(
        m_worker,
        [this, job = std::move(job)] {
            if (!m_connection) return;
            job(*m_connection);
        },
        Qt::QueuedConnection);
}

quint64 Store::addPending(Abandon abandon) {
    const quint64 id = m_nextPending++;
    m_pending.insert(id, std::move(abandon));
    return id;
}

void Store::removePending(quint64 id) { m_pending.remove(id); }

void Store::abandonPending() {
    // A woken caller may start another operation: take one at a time.
    while (!m_pending.isEmpty()) {
        Abandon abandon = m_pending.take(m_pending.constBegin().key());
        abandon(std::make_exception_ptr(StoreError(QStringLiteral("the store closed before the operation finished"))));
    }
}

void Store::execute(Connection& connection, bool writable, const std::function<void(Transaction&)>& work) {
    connection.exec(writable ? "BEGIN IMMEDIATE" : "BEGIN");
    Transaction tx(connection, writable);
    try {
        work(tx);
        connection.exec("COMMIT");
    } catch (...) {
        try {
            connection.exec("ROLLBACK");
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
        std::lock_guard lock(m_watchersMutex);
        for (auto it = m_watchers.cbegin(); it != m_watchers.cend(); ++it)
            if (tables.contains(it->table)) runs << it->run;
    }
    if (runs.isEmpty()) return;
    connection.exec("BEGIN");
    Transaction tx(connection, false);
    for (const WatchRun& run : runs) {
        try {
            run(tx);
        } catch (const std::exception& error) {
            // A watch whose query fails skips this round; the write stands.
            common::consoleLog(QStringLiteral("store watch error ") + QString::fromUtf8(error.what()));
        }
    }
    connection.exec("COMMIT");
}

quint64 Store::addWatcher(Watcher watcher) {
    std::lock_guard lock(m_watchersMutex);
    const quint64 id = m_nextWatcher++;
    m_watchers.insert(id, std::move(watcher));
    return id;
}

void Store::removeWatcher(quint64 id) {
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
            execute(connection, false, run);
        } catch (...) {
        }
    });
}

}  // namespace store
