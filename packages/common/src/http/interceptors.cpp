#include "common/http/interceptors.h"

#include <algorithm>

#include <QRegularExpression>
#include <QTimer>

#include "common/completer.h"
#include "common/logger.h"
#include "common/repository_guard.h"

namespace common {

namespace {
const QString kAuthorization = QStringLiteral("Authorization");

// A path segment that names a record rather than a route: a number, a token or
// an id with digits in it ("v2" and the like are versions of a route), or an
// e-mail address. The segment is read back from its percent-encoding first.
bool namesARecord(QStringView written) {
    const bool encoded = written.contains(u'%');
    const QString decoded = encoded ? QUrl::fromPercentEncoding(written.toUtf8()) : QString();
    const QStringView segment = encoded ? QStringView(decoded) : written;
    if (segment.contains(u'@')) return true;
    if (std::none_of(segment.begin(), segment.end(), [](QChar c) { return c.isDigit(); })) return false;
    static const QRegularExpression version(QStringLiteral("^v\\d+$"));
    return !version.match(segment.toString()).hasMatch();
}

// Queries can carry push tokens and user ids, and paths the ids of users and
// sessions: the log shows the address without the query and with "{id}" in
// place of each segment that names a record.
QString loggedAddress(const HttpRequest& request) {
    constexpr auto kHidden = QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment;
    const QUrl url = request.url();
    const QString full = url.toString(kHidden);
    // The path follows the origin: after "scheme://" and the authority, which
    // holds no "/", it starts at the next "/". An address without an
    // authority is split where Qt ends its origin.
    const QString scheme = url.scheme();
    qsizetype pathStart = -1;
    if (!scheme.isEmpty() && QStringView(full).mid(scheme.size()).startsWith(QLatin1String("://"))) {
        pathStart = full.indexOf(u'/', scheme.size() + 3);
        if (pathStart < 0) pathStart = full.size();
    } else {
        pathStart = url.toString(kHidden | QUrl::RemovePath).size();
    }
    // The path is split as it is written, where a "/" inside a segment is still "%2F".
    const QStringView path = QStringView(full).mid(pathStart);
    QString logged;
    logged.reserve(full.size() + 8);
    logged += QStringView(full).left(pathStart);
    for (qsizetype from = 0;;) {
        const qsizetype slash = path.indexOf(u'/', from);
        const QStringView segment = slash < 0 ? path.mid(from) : path.mid(from, slash - from);
        if (namesARecord(segment))
            logged += QLatin1String("{id}");
        else
            logged += segment;
        if (slash < 0) break;
        logged += u'/';
        from = slash + 1;
    }
    return logged;
}
}  // namespace

// ---- HeadersInterceptor -------------------------------------------------------

QString HeadersInterceptor::userAgentFor(const PackageInfo& info) {
    QString text = QStringLiteral("Quorvel/") + info.version + QStringLiteral(" (") + info.buildNumber +
                   QStringLiteral("; linux)");
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) c = u'?';
    return text;
}

const std::optional<QString>& HeadersInterceptor::userAgent() {
    if (!m_userAgentKnown) {
        m_userAgentKnown = true;
        if (auto info = m_loader()) m_userAgent = userAgentFor(*info);
    }
    return m_userAgent;
}

QCoro::Task<InterceptorAction> HeadersInterceptor::onRequest(HttpRequest request) {
    request.headers.set(QStringLiteral("app-platform"), QString());
    if (const auto& agent = userAgent()) request.headers.set(QStringLiteral("user-agent"), *agent);
    co_return InterceptorAction::next(std::move(request));
}

// ---- AppInterceptor / OrganizationInterceptor ---------------------------------

QCoro::Task<InterceptorAction> AppInterceptor::onRequest(HttpRequest request) {
    const auto firstApp = [](const AuthSession& session, const QStringList& names) -> std::optional<App> {
        for (const QString& name : names)
            if (auto app = session.getAppByName(name)) return app;
        return std::nullopt;
    };
    std::optional<App> app = firstApp(*m_session, m_appNames);
    if (!app && !m_session->appsKnown()) {
        // The applications come with the sign-in: the token is waited for.
        const std::shared_ptr<AuthSession> session = m_session;
        const QStringList names = m_appNames;
        Completer<> known;
        auto settle = [known]() mutable {
            if (!known.isCompleted()) known.complete();
        };
        const Subscription changes = session->appsChanged().listen([settle](const Unit&) mutable { settle(); });
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, settle);
        timer.start(kAppsWait);
        co_await known.future();
        app = firstApp(*session, names);
    }
    if (app) request.headers.set(QStringLiteral("SAAS-APP-TOKEN"), app->token);
    co_return InterceptorAction::next(std::move(request));
}

QCoro::Task<InterceptorAction> OrganizationInterceptor::onRequest(HttpRequest request) {
    if (const auto id = m_session->organizationId())
        request.headers.set(QStringLiteral("saas-org-token"), QString::number(*id));
    co_return InterceptorAction::next(std::move(request));
}

// ---- AuthInterceptor ----------------------------------------------------------

namespace {

HttpResponse madeUpAnswer(const HttpRequest& request, int status) {
    HttpResponse response;
    response.request = request;
    response.statusCode = status;
    return response;
}

HttpError loggedOut(const HttpRequest& request, std::optional<HttpResponse> response) {
    HttpError error;
    error.type = HttpErrorType::unknown;
    error.request = request;
    error.response = std::move(response);
    error.error = Json{{"reason", "all_logged_out"}};
    error.message = QStringLiteral("The session has ended.");
    return error;
}

bool asksForRefresh(const Json& body) {
    if (!body.is_object()) return false;
    const auto it = body.find("code");
    if (it == body.end() || !it->is_string()) return false;
    const auto& code = it->get_ref<const std::string&>();
    return code == "token_not_valid" || code == "authentication_failed";
}

}  // namespace

QCoro::Task<InterceptorAction> AuthInterceptor::onRequest(HttpRequest request) {
    const auto access = co_await m_tokens->getAccessToken();
    const auto refresh = co_await m_tokens->getRefreshToken();
    if (!access || !refresh) {
        HttpError error;
        error.type = HttpErrorType::unknown;
        error.request = request;
        error.response = madeUpAnswer(request, 401);
        error.error = Json{{"no_token", "no_token"}};
        error.message = QStringLiteral("No stored token.");
        co_return InterceptorAction::reject(std::move(error));
    }
    request.headers.set(kAuthorization, QStringLiteral("Bearer ") + *access);
    co_return InterceptorAction::next(std::move(request));
}

QCoro::Task<InterceptorAction> AuthInterceptor::onError(HttpError error) {
    consoleLog(QStringLiteral("onError interceptor super app  ") + jsonKindName(error.responseBody()));
    if (error.responseBody()) {
        try {
            if (auto action = co_await refreshAndResend(error)) co_return std::move(*action);
        } catch (...) {
            // A failed re-send (or anything else here) leaves the first error to the caller.
            consoleLog(QStringLiteral("Error console log ") + exceptionText(std::current_exception()) + u' ');
        }
    }
    consoleLog(QStringLiteral("handler.reject super app  ") + error.toString());
    co_return InterceptorAction::reject(std::move(error));
}

QCoro::Task<std::optional<InterceptorAction>> AuthInterceptor::refreshAndResend(const HttpError& error) {
    if (!asksForRefresh(*error.responseBody())) co_return std::nullopt;
    // A request that was already sent again is not refreshed a second time.
    if (error.request.hasMark(QString::fromLatin1(kResentMark))) co_return std::nullopt;

    consoleLog(QStringLiteral("ERROR AUTH refreshing token  super app ") + loggedAddress(error.request));
    co_await m_refresher->regenerateAccessToken();
    const bool succeeded = m_refresher->lastRefreshSucceeded();
    consoleLog(QStringLiteral("Regenerate access token finish with success ") +
               (succeeded ? QStringLiteral("true") : QStringLiteral("false")));

    if (!succeeded) {
        m_session->addEvent(QString::fromLatin1(AuthSession::kSessionExpired));
        consoleLog(QStringLiteral("handler.reject Expire super app "));
        co_return InterceptorAction::reject(loggedOut(error.request, std::nullopt));
    }

    const auto access = co_await m_tokens->getAccessToken();
    if (!access) {
        consoleLog(QStringLiteral("handler.reject Expire1"));
        m_session->addEvent(QString::fromLatin1(AuthSession::kSessionExpired));
        co_return InterceptorAction::reject(loggedOut(error.request, madeUpAnswer(error.request, 401)));
    }

    const auto client = m_client.lock();
    if (!client) co_return std::nullopt;
    HttpRequest again = error.request;
    again.headers.set(kAuthorization, QStringLiteral("Bearer ") + *access);
    again.marks.append(QString::fromLatin1(kResentMark));
    HttpResponse response = co_await client->fetch(std::move(again));
    co_return InterceptorAction::resolve(std::move(response));
}

// ---- LoggingInterceptor -------------------------------------------------------

const QString& LoggingInterceptor::loggedAddressOf(const HttpRequest& request) {
    // The address depends on nothing else: the query is never shown.
    for (const Rewritten& known : m_rewritten)
        if (!known.logged.isNull() && known.path == request.path && known.baseUrl == request.options.baseUrl)
            return known.logged;
    Rewritten& slot = m_rewritten[m_nextRewritten];
    m_nextRewritten = (m_nextRewritten + 1) % m_rewritten.size();
    slot = {request.options.baseUrl, request.path, loggedAddress(request)};
    return slot.logged;
}

QCoro::Task<InterceptorAction> LoggingInterceptor::onRequest(HttpRequest request) {
    // The address is rewritten for the log only when the log is on.
    if (consoleLogOn(httpLog()))
        consoleLog(httpLog(), QStringLiteral("--> ") + request.method + u' ' + loggedAddressOf(request));
    co_return InterceptorAction::next(std::move(request));
}

QCoro::Task<InterceptorAction> LoggingInterceptor::onResponse(HttpResponse response) {
    if (consoleLogOn(httpLog()))
        consoleLog(httpLog(), QStringLiteral("<-- ") + QString::number(response.statusCode) + u' ' +
                                  loggedAddressOf(response.request));
    co_return InterceptorAction::next(std::move(response));
}

QCoro::Task<InterceptorAction> LoggingInterceptor::onError(HttpError error) {
    if (consoleLogOn(httpLog()))
        consoleLog(httpLog(), QStringLiteral("<-- error ") + httpErrorTypeName(error.type) + QStringLiteral(": ") +
                                  error.message + u' ' + loggedAddressOf(error.request));
    co_return InterceptorAction::next(std::move(error));
}

}  // namespace common
