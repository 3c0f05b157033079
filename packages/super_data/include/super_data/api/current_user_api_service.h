/*
 * Turns JSON request bodies into awaitable typed answers through an HTTP client that each of the
 * two services is given at construction. Bodies are passed by value, so a coroutine has its own
 * copy while it is suspended and the caller's object may go away.
 */
#pragma once

#include "common/http/http_client.h"
#include "super_data/dto/current_user_dtos.h"
#include "super_data/dto/passkey_dtos.h"

namespace super_data {

// The current user's endpoints of the core service (client "super_user_dio").
class CurrentUserApiService {
public:
    explicit CurrentUserApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    // Makes deletion through a base pointer well defined; the request methods are not virtual, so
    // a subclass can hide them but not override them.
    virtual ~CurrentUserApiService() = default;

    QCoro::Task<CurrentUserResponseApiDtoDto> getProfile(common::Json body);
    QCoro::Task<CurrentUserApiDto> updateProfile(qint64 userId, common::Json body);
    QCoro::Task<common::Json> changePassword(common::Json body);
    QCoro::Task<common::Json> userLogout();

    // The reference is to the member and ends with the service; copy the pointer to keep it
    // longer.
    const common::HttpClientPtr& client() const { return m_client; }

private:
    common::HttpClientPtr m_client;
};

// The passkey registration endpoints (client "super_platform_user_dio").
class MainCurrentUserApiService {
public:
    explicit MainCurrentUserApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<PasskeyRegisterApiDto> startRegisterPassKeyAuth(common::Json body);
    QCoro::Task<VerifyRegisterResponseApiDto> verifyRegisterPassKeyAuth(common::Json body);

    const common::HttpClientPtr& client() const { return m_client; }

private:
    common::HttpClientPtr m_client;
};

}  // namespace super_data
