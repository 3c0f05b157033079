/*
 * Builds the whole mail stack in one constructor: host address and stored tokens first, then the
 * core source, the JMAP client that uses it, and the repository on top, followed by the server
 * routes. Several routes read members of the fixture on each request, so a test scripts the server
 * by assigning `api`, `sessionDocument` or `expiresIn` and then passes a repository call to run().
 * Afterwards it inspects the recorded requests. The free functions at the end make failed checks
 * readable.
 */
#pragma once

// The mail repository on real "mailCoreDio" and "mailJmapDio" clients pointed
// at one fake server: the core service under "core/", a scripted JMAP server
// under "jmap/" (session "jmap/session", relative API and download addresses),
// and a clock the tests move.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "mail_data/di/mail_data_module.h"
#include "mail_data/repositories/mail_repository_impl.h"
#include "mail_data/sources/jmap_client.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

namespace mail_test {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

class FakeClock : public mail_data::JmapClock {
public:
    common::DateTime now() const override { return current; }
    // Finishes at once and only records the duration; it does not move `current`, so waiting code
    // runs without delay but sees no time pass.
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override {
        sleeps.append(duration);
        co_return;
    }
    void advance(qint64 seconds) { current = current.addSeconds(seconds); }

    common::DateTime current = common::DateTime::utc(2024, 3, 5, 10);
    QList<std::chrono::milliseconds> sleeps;
};

inline const QString kAccount = QStringLiteral("demo@quorvel.test");

// A JMAP reply of the given [name, arguments, call id] responses.
inline FakeReply jmapReply(Json responses) {
    // The session state is the same in each reply, so a reply built here does not signal a changed
    // session.
    return FakeReply::json(200, Json{{"methodResponses", std::move(responses)}, {"sessionState", "1"}});
}

// Not derived from ::testing::Test, so it can be mixed into a test class or created on its own
// inside a test. The routes capture `this`, so a fixture must stay where it was built and not be
// copied or moved.
struct MailFixture {
    MailFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        // Only the core host is replaced and the others keep their defaults. The JMAP address is
        // not set here; it arrives as jmap_session_url in the token reply.
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        testing_support::await(tokens->setTokens(QStringLiteral("acc-core"), QStringLiteral("ref-core")));
        testing_support::await(storage->write(QStringLiteral("organization"), QStringLiteral("northwind")));
        parts = {std::make_shared<common::HeadersInterceptor>(),
                 std::make_shared<testing_support::FakeTokenRefresher>(), tokens, session};
        core = std::make_shared<mail_data::MailCoreSource>(mail_data::MailDataModule::getMailCoreDio(parts, storage));
        // Gets only the headers interceptor from `parts`, while the core client above is given all
        // of them and the storage.
        jmap = std::make_shared<mail_data::JmapClient>(mail_data::MailDataModule::getMailJmapDio(parts.headers), core,
                                                       clock);
        repository = std::make_shared<mail_data::MailRepositoryImpl>(core, jmap);
        server.on("POST", "/core/mail/token/", [this](const RecordedRequest&) {
            // Numbers the tokens `mail-1`, `mail-2` and so on, so a test can tell a token used
            // again from a newly fetched one.
            ++tokenCount;
            return FakeReply::json(200, Json{{"access_token", QStringLiteral("mail-%1").arg(tokenCount)},
                                             {"expires_in", expiresIn},
                                             {"jmap_session_url", sessionUrl()}});
        });
        server.on("GET", "/jmap/session",
                  [this](const RecordedRequest&) { return FakeReply::json(200, sessionDocument); });
        server.on("POST", "/jmap/api/", [this](const RecordedRequest& request) {
            const Json body = request.json();
            // A test that sets no handler gets a valid reply with an empty list of responses.
            return api ? api(body["methodCalls"]) : jmapReply(Json::array());
        });
        server.on("GET", "/core/mail/own-mailboxes/",
                  FakeReply::json(
                      200, Json::array(
                               {Json{{"address", kAccount}, {"display_name", "Ana Petrescu"}, {"status", "active"}}})));
    }

    QString sessionUrl() const { return server.baseUrl() + QStringLiteral("jmap/session"); }
    QList<RecordedRequest> apiRequests() const { return server.requestsTo(QStringLiteral("/jmap/api/")); }
    // The method calls of the n-th API request.
    Json callsOf(qsizetype n) const { return apiRequests().at(n).json()["methodCalls"]; }

    template <class T>
    T run(QCoro::Task<T>&& task) {
        // Waits for the task to finish and returns its result by value, so test bodies need no
        // coroutines.
        return testing_support::await(std::move(task));
    }

    // Declared first and therefore destroyed last, after the fixture's own references to the
    // clients are released.
    testing_support::FakeHttpServer server;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    // Initialised from `storage`, which has to stay declared above it.
    std::shared_ptr<common::AuthLocalSourceImpl> tokens = std::make_shared<common::AuthLocalSourceImpl>(storage);
    std::shared_ptr<common::AuthSession> session = std::make_shared<common::AuthSession>();
    super_data::ClientParts parts;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<mail_data::MailCoreSource> core;
    std::shared_ptr<mail_data::JmapClient> jmap;
    std::shared_ptr<mail_data::MailRepositoryImpl> repository;
    // Kept as Json so that a test can also send null or a value of the wrong type.
    Json expiresIn = 900;
    int tokenCount = 0;
    // The placeholders are filled with percent-encoded values: blob `b1` named `logo@x` is
    // requested at `/jmap/download/demo%40quorvel.test/b1/logo%40x`.
    Json sessionDocument = Json{{"apiUrl", "/jmap/api/"},
                                {"downloadUrl", "/jmap/download/{accountId}/{blobId}/{name}?accept={type}"},
                                {"primaryAccounts", {{"urn:ietf:params:jmap:mail", kAccount}}}};
    std::function<FakeReply(const Json& methodCalls)> api;
};

}  // namespace mail_test

// Stands outside the namespace because GoogleTest finds PrintTo through the namespace of the
// argument's type, and QString is a global type.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace mail_test {
// A failure as a test message shows it.
inline std::string describe(const common::FailurePtr& failure) {
    // An OtherFailure without a message gives an empty string; other kinds of failure use their
    // own toString().
    if (const auto* other = failure->as<common::OtherFailure>()) return other->message().value_or("").toStdString();
    return failure->toString().toStdString();
}
}  // namespace mail_test
