#include "common/storage/secure_storage.h"

#include <stdexcept>

#include <qt6keychain/keychain.h>
#include <QCoreApplication>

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

class KeychainStorage : public SecureStorage {
public:
    explicit KeychainStorage(QString service) : m_service(std::move(service)) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, &m_context, [this] { m_ending = true; });
    }

    QCoro::Task<std::optional<QString>> read(QString key) override {
        auto* job = new QKeychain::ReadPasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        const JobAnswer answer = co_await run(job);
        if (answer.error == QKeychain::EntryNotFound) co_return std::nullopt;
        if (answer.error != QKeychain::NoError)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
        co_return answer.text;
    }

    QCoro::Task<> write(QString key, QString value) override {
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->setTextData(value);
        const JobAnswer answer = co_await run(job);
        if (answer.error != QKeychain::NoError)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
    }

    QCoro::Task<> remove(QString key) override {
        auto* job = new QKeychain::DeletePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        const JobAnswer answer = co_await run(job);
        if (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound)
            throw std::runtime_error("credential store: " + answer.errorString.toStdString());
    }

private:
    // Starts the job and waits for its answer. Once the program's event loop
    // is ending no answer can come, so nothing starts: the caller fails at once.
    QCoro::Task<JobAnswer> run(QKeychain::Job* job) {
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
};

}  // namespace

SecureStoragePtr makeKeychainStorage(const QString& service) { return std::make_shared<KeychainStorage>(service); }

}  // namespace common
