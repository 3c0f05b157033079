#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/storage/secure_storage.h"

namespace common {

// The access and refresh tokens in the credential store, under "access" and
// "refresh". Errors of the store reach the caller.
class AuthLocalSource {
public:
    virtual ~AuthLocalSource() = default;
    virtual QCoro::Task<std::optional<QString>> getAccessToken() = 0;
    virtual QCoro::Task<std::optional<QString>> getRefreshToken() = 0;
    // Writes "access", then "refresh".
    virtual QCoro::Task<> setTokens(QString access, QString refresh) = 0;
    // Deletes "access", then "refresh".
    virtual QCoro::Task<> removeTokens() = 0;
};

class AuthLocalSourceImpl : public AuthLocalSource {
public:
    static constexpr const char* kAccessKey = "access";
    static constexpr const char* kRefreshKey = "refresh";

    explicit AuthLocalSourceImpl(SecureStoragePtr secureStorage) : m_secureStorage(std::move(secureStorage)) {}

    QCoro::Task<std::optional<QString>> getAccessToken() override;
    QCoro::Task<std::optional<QString>> getRefreshToken() override;
    QCoro::Task<> setTokens(QString access, QString refresh) override;
    QCoro::Task<> removeTokens() override;

private:
    SecureStoragePtr m_secureStorage;
};

}  // namespace common
