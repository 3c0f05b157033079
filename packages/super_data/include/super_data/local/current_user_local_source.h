#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/storage/secure_storage.h"
#include "common/stream.h"
#include "store/box.h"
#include "super_data/local/boxes/application_box.h"
#include "super_data/local/boxes/current_user_box.h"

namespace super_data {

// The stored user and the applications of each synced organisation.
class CurrentUserLocalSource {
public:
    virtual ~CurrentUserLocalSource() = default;
    // Never fails: a failed write is logged.
    virtual QCoro::Task<> setCurrentUser(CurrentUserBox user) = 0;
    // Replaces the applications of one organisation domain (none: those without one).
    virtual QCoro::Task<> setUserApplications(QList<ApplicationBox> apps, std::optional<QString> domain) = 0;
    virtual QCoro::Task<std::optional<CurrentUserBox>> getCurrentUser() = 0;
    virtual common::Stream<std::optional<CurrentUserBox>> streamCurrentUser() = 0;
    virtual common::Stream<QList<ApplicationBox>> streamUserApplications(QString domain) = 0;
    // Removes every application, then every user.
    virtual QCoro::Task<> removeCurrentUser() = 0;
    virtual QCoro::Task<std::optional<QString>> getOrganizationDomainFromApps() = 0;
};

// Application tokens are secrets: they are kept in the credential store under
// "app_token_<application id>", not in the object store, and put back into
// the records on reading.
class CurrentUserLocalSourceImpl : public CurrentUserLocalSource {
public:
    static QString tokenKey(qint64 appId);

    CurrentUserLocalSourceImpl(std::shared_ptr<store::Store> store, common::SecureStoragePtr secureStorage);

    QCoro::Task<> setCurrentUser(CurrentUserBox user) override;
    QCoro::Task<> setUserApplications(QList<ApplicationBox> apps, std::optional<QString> domain) override;
    QCoro::Task<std::optional<CurrentUserBox>> getCurrentUser() override;
    common::Stream<std::optional<CurrentUserBox>> streamCurrentUser() override;
    common::Stream<QList<ApplicationBox>> streamUserApplications(QString domain) override;
    QCoro::Task<> removeCurrentUser() override;
    QCoro::Task<std::optional<QString>> getOrganizationDomainFromApps() override;

private:
    std::shared_ptr<store::Store> m_store;
    common::SecureStoragePtr m_secureStorage;
    store::Box<CurrentUserBox> m_users;
    store::Box<ApplicationBox> m_apps;
};

// The key "userTokenId" in the credential store.
class SharedPreferencesSource {
public:
    virtual ~SharedPreferencesSource() = default;
    virtual QCoro::Task<std::optional<QString>> getUserTokenId() = 0;
    virtual QCoro::Task<> setUserTokenId(QString tokenId) = 0;
};

class SharedPreferencesSourceImpl : public SharedPreferencesSource {
public:
    explicit SharedPreferencesSourceImpl(common::SecureStoragePtr storage) : m_storage(std::move(storage)) {}
    QCoro::Task<std::optional<QString>> getUserTokenId() override;
    QCoro::Task<> setUserTokenId(QString tokenId) override;

private:
    common::SecureStoragePtr m_storage;
};

}  // namespace super_data
