#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>
#include <QStringList>

namespace common {

// The operating system's store for small secrets: a text under a text key.
// Errors of the store are thrown to the caller.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    // Begins reading `keys` for a use that is coming soon, without holding
    // the calling thread while the store gets ready; the next read of one of
    // them takes that answer (a write or a removal of the key drops it).
    virtual void readAhead(const QStringList& keys) { (void)keys; }
};

using SecureStoragePtr = std::shared_ptr<SecureStorage>;

// The Secret Service through QtKeychain, under the service name "quorvel".
SecureStoragePtr makeKeychainStorage(const QString& service = QStringLiteral("quorvel"));

// Keeps entries in memory; for tests and for machines without a secret store.
class InMemorySecureStorage : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Makes every later call fail, as a broken store would.
    void setFailing(bool failing) { m_failing = failing; }
    const QHash<QString, QString>& entries() const { return m_entries; }

private:
    void throwIfFailing() const;
    QHash<QString, QString> m_entries;
    bool m_failing = false;
};

}  // namespace common
