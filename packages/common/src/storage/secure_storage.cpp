#include "common/storage/secure_storage.h"

#include <optional>
#include <stdexcept>
#include <thread>

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLibrary>
#include <QPromise>

#include "common/completer.h"

namespace common {

QCoro::Task<std::optional<QString>> InMemorySecureStorage::read(QString key) {
    throwIfFailing();
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> InMemorySecureStorage::write(QString key, QString value) {
    throwIfFailing();
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecureStorage::remove(QString key) {
    throwIfFailing();
    m_entries.remove(key);
    co_return;
}

void InMemorySecureStorage::throwIfFailing() const {
    if (m_failing) throw std::runtime_error("the credential store is not available");
}

namespace {

// A job's answer, read when it finishes: the job deletes itself after its
// signal (auto-delete), and the wait may resume after that.
struct JobAnswer {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// How long the program's end waits for a write or a removal in flight: a
// token written just before the end must be there at the next start.
constexpr std::chrono::seconds kFinishAtExit{5};

// Waits for a keychain job. Its answer comes over the session bus through the
// event loop. When the program's loop ends first, a write or a removal is let
// finish (the end runs the loop for it a while); a read fails with
// ProgramEndingError instead of never ending.
QCoro::Task<JobAnswer> finished(QKeychain::Job* job) {
    Completer<JobAnswer> done;
    if (!qobject_cast<QKeychain::ReadPasswordJob*>(job)) done.keepAtExit(kFinishAtExit);
    QObject::connect(job, &QKeychain::Job::finished, job, [done, job]() mutable {
        JobAnswer answer{job->error(), job->errorString(), {}};
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) answer.text = read->textData();
        done.complete(std::move(answer));
    });
    // What is left unfinished goes with the rest once the loop has ended.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, job, [job] { job->deleteLater(); });
    co_return co_await done.future();
}

// The Secret Service's session for the process, opened ahead of its first
// use. QtKeychain reaches the service through the Secret Service's library,
// which keeps one session for the process while the service object it made
// is held: made on the first job, loading the library and agreeing the
// session's key (a Diffie-Hellman exchange) would hold the asking thread for
// several milliseconds. Here the library is loaded (by the name QtKeychain
// opens it by) and the service made on a thread of the store's own, which
// holds it and then delivers what the library listens to on the bus (the
// service's signals, its name) for the rest of the process; the jobs, on the
// asking thread, find the session open. The library has no headers here: its
// two functions, and GLib's that drive the thread's loop, are looked up by
// name.
class SecretServiceSession {
public:
    // Finishes once the session is open, or once it is known that it cannot
    // be (no library, no service: the jobs then report it themselves).
    static QFuture<void> opened() {
        static const QFuture<void> once = start();
        return once;
    }

private:
    using Get = void (*)(int flags, void* cancellable, void (*ready)(void*, void*, void*), void* data);
    using Finish = void* (*)(void* result, void** error);
    using NewContext = void* (*)();
    using NewLoop = void* (*)(void* context, int running);
    using Action = void (*)(void*);

    static constexpr int kOpenSession = 1 << 1;  // SECRET_BACKEND_OPEN_SESSION

    static QFuture<void> start() {
        auto* session = new SecretServiceSession;
        session->m_opened.start();
        QFuture<void> opened = session->m_opened.future();
        std::thread([session] { session->run(); }).detach();
        return opened;
    }

    void run() {
        QLibrary library(QStringLiteral("secret-1"), 0);
        if (!library.load() || !resolve(library)) {
            m_opened.finish();
            delete this;
            return;
        }
        void* context = m_newContext();
        m_pushContext(context);
        m_loop = m_newLoop(context, 0);
        m_get(kOpenSession, nullptr, &SecretServiceSession::ready, this);
        // For good once the session is open.
        m_runLoop(m_loop);
        m_unrefLoop(m_loop);
        m_popContext(context);
        m_unrefContext(context);
        delete this;
    }

    static void ready(void*, void* result, void* data) {
        auto* session = static_cast<SecretServiceSession*>(data);
        void* error = nullptr;
        session->m_service = session->m_finish(result, &error);
        session->m_opened.finish();
        if (error) {
            session->m_freeError(error);
            session->m_quitLoop(session->m_loop);
        }
    }

    bool resolve(QLibrary& library) {
        auto find = [&library](const char* name) { return library.resolve(name); };
        m_get = reinterpret_cast<Get>(find("secret_backend_get"));
        m_finish = reinterpret_cast<Finish>(find("secret_backend_get_finish"));
        m_newContext = reinterpret_cast<NewContext>(find("g_main_context_new"));
        m_pushContext = reinterpret_cast<Action>(find("g_main_context_push_thread_default"));
        m_popContext = reinterpret_cast<Action>(find("g_main_context_pop_thread_default"));
        m_newLoop = reinterpret_cast<NewLoop>(find("g_main_loop_new"));
        m_runLoop = reinterpret_cast<Action>(find("g_main_loop_run"));
        m_quitLoop = reinterpret_cast<Action>(find("g_main_loop_quit"));
        m_unrefLoop = reinterpret_cast<Action>(find("g_main_loop_unref"));
        m_unrefContext = reinterpret_cast<Action>(find("g_main_context_unref"));
        m_freeError = reinterpret_cast<Action>(find("g_error_free"));
        return m_get && m_finish && m_newContext && m_pushContext && m_popContext && m_newLoop && m_runLoop &&
               m_quitLoop && m_unrefLoop && m_unrefContext && m_freeError;
    }

    QPromise<void> m_opened;
    void* m_loop = nullptr;
    void* m_service = nullptr;  // held for good: the library's cache of it holds no reference
    Get m_get = nullptr;
    Finish m_finish = nullptr;
    NewContext m_newContext = nullptr;
    Action m_pushContext = nullptr;
    Action m_popContext = nullptr;
    NewLoop m_newLoop = nullptr;
    Action m_runLoop = nullptr;
    Action m_quitLoop = nullptr;
    Action m_unrefLoop = nullptr;
    Action m_unrefContext = nullptr;
    Action m_freeError = nullptr;
};

class KeychainStorage : public SecureStorage, public std::enable_shared_from_this<KeychainStorage> {
public:
    explicit KeychainStorage(QString service) : m_service(std::move(service)) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, &m_context, [this] { m_ending = true; });
    }

    QCoro::Task<std::optional<QString>> read(QString key) override {
        JobAnswer answer;
        if (auto ahead = m_ahead.find(key); ahead != m_ahead.end()) {
            const Completer<JobAnswer> begun = ahead.value();
            m_ahead.erase(ahead);
            answer = co_await begun.future();
        } else {
            answer = co_await run(readJob(key));
        }
        if (answer.error == QKeychain::EntryNotFound) co_return std::nullopt;
        if (answer.error != QKeychain::NoError)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
        co_return answer.text;
    }

    // The jobs of this store wait for the session to open first.
    void readAhead(const QStringList& keys) override {
        if (m_ending) return;
        if (!m_opened) waitForSession();
        for (const QString& key : keys) {
            if (m_ahead.contains(key)) continue;
            Completer<JobAnswer> begun;
            m_ahead.insert(key, begun);
            [[maybe_unused]] auto reading = readInto(key, begun);
        }
    }

    QCoro::Task<> write(QString key, QString value) override {
        m_ahead.remove(key);
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->setTextData(value);
        const JobAnswer answer = co_await run(job);
        if (answer.error != QKeychain::NoError)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
    }

    QCoro::Task<> remove(QString key) override {
        m_ahead.remove(key);
        auto* job = new QKeychain::DeletePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        const JobAnswer answer = co_await run(job);
        if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
    }

private:
    // A completion on this thread, which the end of the event loop fails if
    // it is still pending then, for the session opening on its own thread.
    void waitForSession() {
        Completer<> opened;
        m_opened = opened;
        auto* watcher = new QFutureWatcher<void>(&m_context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, opened]() mutable {
            opened.complete();
            watcher->deleteLater();
        });
        watcher->setFuture(SecretServiceSession::opened());
    }

    QKeychain::Job* readJob(const QString& key) const {
        auto* job = new QKeychain::ReadPasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        return job;
    }

    // A read begun ahead; the store stays until it is answered.
    QCoro::Task<> readInto(QString key, Completer<JobAnswer> begun) {
        const auto self = shared_from_this();
        try {
            begun.complete(co_await run(readJob(key)));
        } catch (...) {
            begun.completeError(std::current_exception());
        }
    }

    // Starts the job and waits for its answer. Once the program's event loop
    // is ending no answer can come, so nothing starts: the caller fails at once.
    QCoro::Task<JobAnswer> run(QKeychain::Job* job) {
        if (m_opened && !m_opened->isCompleted()) {
            try {
                auto opened = m_opened->future();
                co_await std::move(opened);
            } catch (...) {
                job->deleteLater();
                throw;
            }
        }
        if (m_ending) {
            job->deleteLater();
            throw std::runtime_error("credential store: the program is ending");
        }
        job->start();
        co_return co_await finished(job);
    }

    QString m_service;
    QObject m_context;
    bool m_ending = false;
    std::optional<Completer<>> m_opened;           // the session, waited for once readAhead asks
    QHash<QString, Completer<JobAnswer>> m_ahead;  // reads begun by readAhead
};

}  // namespace

SecureStoragePtr makeKeychainStorage(const QString& service) { return std::make_shared<KeychainStorage>(service); }

}  // namespace common
