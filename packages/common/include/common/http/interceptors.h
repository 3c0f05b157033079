#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QStringList>

#include "common/http/http_client.h"
#include "common/package_info.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"

namespace common {

// Shared by every client: "app-platform" (empty) and "user-agent"
// ("Quorvel/<version> (<build number>; linux)", worked out once per process;
// characters outside 0x20–0x7E become "?").
class HeadersInterceptor : public RequestInterceptor {
public:
    // Reads the program's package information; none when it cannot be read.
    using PackageInfoLoader = std::function<std::optional<PackageInfo>()>;

    explicit HeadersInterceptor(PackageInfoLoader loader = [] { return currentPackageInfo(); })
        : m_loader(std::move(loader)) {}

    QCoro::Task<InterceptorAction> onRequest(HttpRequest request) override;

    // The user agent for a version and build number.
    static QString userAgentFor(const PackageInfo& info);

private:
    const std::optional<QString>& userAgent();

    PackageInfoLoader m_loader;
    bool m_userAgentKnown = false;
    std::optional<QString> m_userAgent;
};

// Sends "SAAS-APP-TOKEN": the token of the first of `appNames` that the
// session holds an application of, read on every request; none without one.
// While a sign-in is still reading the applications, a request waits for them
// (at most kAppsWait) rather than go out without its token.
class AppInterceptor : public RequestInterceptor {
public:
    static constexpr std::chrono::milliseconds kAppsWait{10000};

    AppInterceptor(std::shared_ptr<AuthSession> session, QString appName)
        : m_session(std::move(session)), m_appNames{std::move(appName)} {}
    AppInterceptor(std::shared_ptr<AuthSession> session, QStringList appNames)
        : m_session(std::move(session)), m_appNames(std::move(appNames)) {}
    QCoro::Task<InterceptorAction> onRequest(HttpRequest request) override;

    const QStringList& appNames() const { return m_appNames; }

private:
    std::shared_ptr<AuthSession> m_session;
    QStringList m_appNames;
};

// Sends "saas-org-token": the session's current organisation id.
class OrganizationInterceptor : public RequestInterceptor {
public:
    explicit OrganizationInterceptor(std::shared_ptr<AuthSession> session) : m_session(std::move(session)) {}
    QCoro::Task<InterceptorAction> onRequest(HttpRequest request) override;

private:
    std::shared_ptr<AuthSession> m_session;
};

// The single-flight token refresh that the authorisation interceptors share.
class TokenRefresher {
public:
    virtual ~TokenRefresher() = default;
    // Completes when a refresh has finished: one it started or one it waited for.
    virtual QCoro::Task<> regenerateAccessToken() = 0;
    virtual bool lastRefreshSucceeded() const = 0;
};

// Sends "Authorization: Bearer <access>"; refuses to send without stored
// tokens. When an answer's body has the code "token_not_valid" or
// "authentication_failed" it has the tokens refreshed once and sends the
// request again through its client; a request is sent again at most once.
class AuthInterceptor : public Interceptor {
public:
    static constexpr const char* kResentMark = "auth_resent";

    AuthInterceptor(std::shared_ptr<TokenRefresher> refresher, std::shared_ptr<AuthLocalSource> tokens,
                    std::shared_ptr<AuthSession> session, std::weak_ptr<HttpClient> client)
        : m_refresher(std::move(refresher)),
          m_tokens(std::move(tokens)),
          m_session(std::move(session)),
          m_client(std::move(client)) {}

    QCoro::Task<InterceptorAction> onRequest(HttpRequest request) override;
    QCoro::Task<InterceptorAction> onError(HttpError error) override;
    unsigned hooks() const override { return OnRequest | OnError; }

private:
    QCoro::Task<std::optional<InterceptorAction>> refreshAndResend(const HttpError& error);

    std::shared_ptr<TokenRefresher> m_refresher;
    std::shared_ptr<AuthLocalSource> m_tokens;
    std::shared_ptr<AuthSession> m_session;
    std::weak_ptr<HttpClient> m_client;
};

// The last link of every chain: method and address of requests, status and
// address of answers, kind and message of errors. Never headers or bodies.
class LoggingInterceptor : public Interceptor {
public:
    QCoro::Task<InterceptorAction> onRequest(HttpRequest request) override;
    QCoro::Task<InterceptorAction> onResponse(HttpResponse response) override;
    QCoro::Task<InterceptorAction> onError(HttpError error) override;

private:
    // The address of a request as the log shows it. The last few are kept by
    // the base address and path they come from, so that an answer, and the
    // next request to the same route, do not work it out again.
    const QString& loggedAddressOf(const HttpRequest& request);

    struct Rewritten {
        QString baseUrl;
        QString path;
        QString logged;
    };
    std::array<Rewritten, 8> m_rewritten;
    std::size_t m_nextRewritten = 0;
};

}  // namespace common
