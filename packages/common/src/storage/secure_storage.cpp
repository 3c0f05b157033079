#include "common/storage/secure_storage.h"

#include <functional>
#include <stdexcept>

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QSet>
#include <QThread>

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

// A job's answer, read on the credential store's thread when the job finishes.
struct JobAnswer {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// How long the program's end waits for a write or a removal in flight: a
// token written just before the end must be there at the next start.
constexpr std::chrono::seconds kFinishAtExit{5};

// The credential store's jobs run on a thread of their own: on first use the
// Secret Service's library loads and the session key is agreed with the
// service (a Diffie-Hellman exchange), some twenty milliseconds that would
// hold the UI thread while a signed-in user's workspace is waited for.
// QtKeychain queues its jobs on the thread where its first job ran, so there
// is one such thread for the process. It ends with the application object,
// after the end of the event loop has let the writes in flight finish; jobs
// still unanswered then go with it.
class StoreThread {
public:
    // The thread, started on first use; UI thread only.
    static StoreThread& instance() {
        if (!s_instance) {
            s_instance = new StoreThread;
            qAddPostRoutine([] {
                delete s_instance;
                s_instance = nullptr;
            });
        }
        return *s_instance;
    }

    // Makes a job on the store's thread with `make` and starts it; `done`
    // gets its answer on the UI thread.
    void start(std::function<QKeychain::Job*()> make, Completer<JobAnswer> done) {
        QMetaObject::invokeMethod(
            m_context,
            [this, make = std::move(make), done = std::move(done)]() mutable {
                QKeychain::Job* job = make();
                job->setAutoDelete(true);
                m_jobs.insert(job);
                QObject::connect(job, &QKeychain::Job::finished, job, [this, job, done = std::move(done)]() mutable {
                    m_jobs.remove(job);
                    JobAnswer answer{job->error(), job->errorString(), {}};
                    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) answer.text = read->textData();
                    // The completion is only ever touched on the UI thread.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [done = std::move(done), answer = std::move(answer)]() mutable {
                            done.complete(std::move(answer));
                        },
                        Qt::QueuedConnection);
                });
                job->start();
            },
            Qt::QueuedConnection);
    }

private:
    StoreThread() {
        m_thread.setObjectName(QStringLiteral("credential store"));
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }

    ~StoreThread() {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                qDeleteAll(m_jobs);
                m_jobs.clear();
                // Deleted as the thread finishes.
                m_context->deleteLater();
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    static inline StoreThread* s_instance = nullptr;
    QThread m_thread;
    QObject* m_context = nullptr;  // lives on m_thread
    QSet<QKeychain::Job*> m_jobs;  // unanswered; touched on m_thread only
};

class KeychainStorage : public SecureStorage {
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
            answer = co_await run(readJob(key), Kind::read);
        }
        if (answer.error == QKeychain::EntryNotFound) co_return std::nullopt;
        if (answer.error != QKeychain::NoError)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
        co_return answer.text;
    }

    void readAhead(const QStringList& keys) override {
        if (m_ending) return;
        for (const QString& key : keys)
            if (!m_ahead.contains(key)) m_ahead.insert(key, start(readJob(key), Kind::read));
    }

    QCoro::Task<> write(QString key, QString value) override {
        m_ahead.remove(key);
        const JobAnswer answer = co_await run(
            [service = m_service, key, value] {
                auto* job = new QKeychain::WritePasswordJob(service);
                job->setKey(key);
                job->setTextData(value);
                return job;
            },
            Kind::change);
        if (answer.error != QKeychain::NoError)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
    }

    QCoro::Task<> remove(QString key) override {
        m_ahead.remove(key);
        const JobAnswer answer = co_await run(
            [service = m_service, key] {
                auto* job = new QKeychain::DeletePasswordJob(service);
                job->setKey(key);
                return job;
            },
            Kind::change);
        if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
    }

private:
    enum class Kind { read, change };

    std::function<QKeychain::Job*()> readJob(const QString& key) const {
        return [service = m_service, key] {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(key);
            return job;
        };
    }

    // Starts the job; its answer comes through the event loop. When the
    // program's loop ends first, a change is let finish (the end runs the
    // loop for it a while); a read fails with ProgramEndingError instead of
    // never ending.
    static Completer<JobAnswer> start(std::function<QKeychain::Job*()> make, Kind kind) {
        Completer<JobAnswer> done;
        if (kind == Kind::change) done.keepAtExit(kFinishAtExit);
        StoreThread::instance().start(std::move(make), done);
        return done;
    }

    // Once the loop is ending no answer can come, so nothing starts: the
    // caller fails at once.
    QCoro::Task<JobAnswer> run(std::function<QKeychain::Job*()> make, Kind kind) {
        if (m_ending) throw std::runtime_error("credential store: the program is ending");
        co_return co_await start(std::move(make), kind).future();
    }

    QString m_service;
    QObject m_context;
    bool m_ending = false;
    QHash<QString, Completer<JobAnswer>> m_ahead;  // reads begun by readAhead
};

}  // namespace

SecureStoragePtr makeKeychainStorage(const QString& service) { return std::make_shared<KeychainStorage>(service); }

}  // namespace common
