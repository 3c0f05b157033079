/*
 * Keeps the access and refresh tokens in the secure storage, each under its own key.
 */
#include "common/storage/auth_local_source.h"

namespace common {

QCoro::Task<std::optional<QString>> AuthLocalSourceImpl::getAccessToken() {
    co_return co_await m_secureStorage->read(QString::fromLatin1(kAccessKey));
}

QCoro::Task<std::optional<QString>> AuthLocalSourceImpl::getRefreshToken() {
    co_return co_await m_secureStorage->read(QString::fromLatin1(kRefreshKey));
}

QCoro::Task<> AuthLocalSourceImpl::setTokens(QString access, QString refresh) {
    co_await m_secureStorage->write(QString::fromLatin1(kAccessKey), access);
    // Starts only when the first write has finished: if that one throws, the stored refresh token
    // stays as it was. removeTokens works in the same order.
    co_await m_secureStorage->write(QString::fromLatin1(kRefreshKey), refresh);
}

QCoro::Task<> AuthLocalSourceImpl::removeTokens() {
    co_await m_secureStorage->remove(QString::fromLatin1(kAccessKey));
    co_await m_secureStorage->remove(QString::fromLatin1(kRefreshKey));
}

}  // namespace common
