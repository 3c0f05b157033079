/*
 * Checks the JMAP client against a fake HTTP server and a clock the tests set by hand: token reuse
 * and renewal, retries, the limit on parallel exchanges, reply parsing, addresses and logging.
 * Most tests drive the client through probe(), which needs a token, a session and one API
 * exchange, and then count what reached the server. Many call probe() once beforehand, so that the
 * session is already held and scripted replies meet API requests alone. The parsing and address
 * tests call static functions and need no server.
 */
#include <QSet>

#include "mail_data/sources/jmap_address.h"
#include "mail_fixture.h"
#include "testing/log_capture.h"

namespace mail_test {
namespace {

using mail_data::JmapAddress;
using mail_data::JmapClient;
using mail_data::JmapException;
using mail_data::JmapResults;
using namespace std::chrono_literals;

// The smallest batch: one call with the id "x". What it asks does not matter to most tests, only
// that it causes an API exchange.
const Json kProbe = Json::array({Json::array({"Core/echo", Json::object(), "x"})});

class JmapClientTest : public ::testing::Test, public MailFixture {
protected:
    JmapResults probe() { return run(jmap->call(kProbe)); }
    // The status of the HTTP error a call ends with.
    int failingStatus() {
        try {
            probe();
        } catch (const common::HttpException& e) {
            return e.error().statusCode();
        }
        return 0;
    }
    // Requests to the core service are left out, as they carry a different token. The session
    // request is included, so tests that want only the latest API exchanges look at the end of the
    // list.
    QStringList bearers() const {
        QStringList out;
        for (const RecordedRequest& r : server.requests())
            if (r.path.startsWith(QLatin1String("/jmap/")))
                out << QString::fromLatin1(r.header("Authorization").value_or(QByteArray()));
        return out;
    }
};

TEST_F(JmapClientTest, ATokenIsReusedUntilAMinuteBeforeItsLifetimeEnds) {
    struct Case {
        Json expiresIn;
        qint64 stillReusedAt;  // seconds after the fetch; -1: never reused
    };
    // The expiry is the lifetime, cut to whole seconds, less 60, and reuse ends just before it:
    // 900.9 counts as 900, giving 840, so second 839 still reuses the token. For 61 the expiry is
    // one second ahead, so only second 0 does. A null lifetime behaves like 900.
    const Case cases[] = {{nullptr, 839}, {900.9, 839}, {120, 59}, {61, 0}, {60, -1}, {10, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiresIn.dump());
        // Each case starts without token and session, so the counts below include the session
        // load.
        jmap->reset();
        tokenCount = 0;
        expiresIn = c.expiresIn;
        const common::DateTime start = clock->current;
        probe();
        if (c.stillReusedAt >= 0) {
            EXPECT_EQ(tokenCount, 1);  // the session load and the call share it
            clock->current = start.addSeconds(c.stillReusedAt);
            probe();
            EXPECT_EQ(tokenCount, 1);
            clock->current = start.addSeconds(c.stillReusedAt + 1);
            // The session is still held here, so the one further fetch comes from the API exchange
            // alone.
            probe();
            EXPECT_EQ(tokenCount, 2);
        } else {
            // One fetch before the session load and one per exchange.
            EXPECT_EQ(tokenCount, 3);
            probe();
            probe();
            // Each further probe adds one fetch, as the session no longer has to be loaded: 3 + 2
            // = 5.
            EXPECT_EQ(tokenCount, 5);
        }
        // Undoes the shift, so the next case measures from the same start.
        clock->current = start;
    }
}

TEST_F(JmapClientTest, ConcurrentCallersShareOneTokenFetch) {
    server.on("POST", "/core/mail/token/", [this](const RecordedRequest&) {
        ++tokenCount;
        // The delay keeps the fetch running while all three callers ask for a token; an immediate
        // answer might let the later ones find a stored token instead of joining the fetch.
        return FakeReply::json(
                   200, Json{{"access_token", "mail-shared"}, {"expires_in", 900}, {"jmap_session_url", sessionUrl()}})
            .after(150ms);
    });
    // A QCoro task starts when it is created, so all three are under way before the first run()
    // waits for its result.
    auto a = jmap->call(kProbe);
    auto b = jmap->call(kProbe);
    auto c = jmap->session();
    run(std::move(a));
    run(std::move(b));
    run(std::move(c));
    EXPECT_EQ(tokenCount, 1);
    for (const QString& bearer : bearers()) EXPECT_EQ(bearer, QStringLiteral("Bearer mail-shared"));
}

TEST_F(JmapClientTest, A401RenewsTheTokenOnceAndASecond401Fails) {
    probe();
    // The session is held by now, so the 401 hits the API request and not the session load.
    server.onSequence("POST", "/jmap/api/", {FakeReply::empty(401), jmapReply(Json::array())});
    EXPECT_NO_THROW(probe());
    EXPECT_EQ(tokenCount, 2);
    // The repeated request has to carry the renewed token, not the one the server turned down.
    EXPECT_EQ(bearers().mid(bearers().size() - 2), (QStringList{"Bearer mail-1", "Bearer mail-2"}));

    // The single scripted 401 answers both the first attempt and the one after the renewal.
    server.onSequence("POST", "/jmap/api/", {FakeReply::empty(401)});
    EXPECT_EQ(failingStatus(), 401);
    EXPECT_EQ(tokenCount, 3);  // renewed once, then given up
    // A renewal is followed by an immediate retry; only busy answers wait.
    EXPECT_TRUE(clock->sleeps.isEmpty());
}

TEST_F(JmapClientTest, TooManyRequestsAtOnceIsRetriedAfterGrowingWaits) {
    const FakeReply busy =
        FakeReply::json(400, Json{{"type", "urn:ietf:params:jmap:error:limit"}, {"limit", "maxConcurrentRequests"}});
    struct Case {
        QList<FakeReply> replies;
        QList<std::chrono::milliseconds> waits;
        int status;  // of the failure; 0: it succeeds
    };
    // A lone busy reply answers all four attempts, hence three waits and then the failure. After a
    // 401 the first wait is 750 ms, because the renewal has used up attempt 0. The plain text
    // reply shows that the limit's name is enough without JSON, and the last case that a 400
    // without it is not retried.
    const QList<Case> cases = {
        {{busy, jmapReply(Json::array())}, {250ms}, 0},
        {{busy}, {250ms, 750ms, 2000ms}, 400},
        {{FakeReply::empty(401), busy}, {750ms, 2000ms}, 400},
        {{FakeReply::text(400, "maxConcurrentRequests reached"), jmapReply(Json::array())}, {250ms}, 0},
        {{FakeReply::json(400, Json{{"type", "urn:ietf:params:jmap:error:notRequest"}})}, {}, 400},
    };
    probe();
    for (const Case& c : cases) {
        clock->sleeps.clear();
        server.onSequence("POST", "/jmap/api/", c.replies);
        if (c.status == 0)
            EXPECT_NO_THROW(probe());
        else
            EXPECT_EQ(failingStatus(), c.status);
        // The clock records the waits asked for, which also proves their order.
        EXPECT_EQ(clock->sleeps, c.waits);
    }
}

TEST_F(JmapClientTest, AtMostThreeExchangesRunAndTheOthersWaitInArrivalOrder) {
    probe();  // the session is held from here on
    QList<int> arrivals;
    server.on("POST", "/jmap/api/", [&](const RecordedRequest& request) {
        const int n = request.json()["methodCalls"][0][1]["n"].get<int>();
        arrivals.append(n);
        // Call 1 ends first and hands its slot to call 4, which is answered without delay and
        // makes room for call 5, while 2 and 3 are still running. Arrivals 4 and 5 therefore come
        // from slots passed on.
        const std::chrono::milliseconds delay = n == 1 ? 100ms : n == 2 ? 500ms : n == 3 ? 900ms : 0ms;
        return jmapReply(Json::array()).after(delay);
    });
    std::vector<QCoro::Task<JmapResults>> calls;
    for (int n = 1; n <= 5; ++n)
        calls.push_back(jmap->call(Json::array({Json::array({"Core/echo", {{"n", n}}, "x"})})));
    // Once three requests have arrived, the other two calls must be in the queue and not at the
    // server.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return arrivals.size() == 3; }));
    EXPECT_EQ(jmap->inFlight(), 3);
    EXPECT_EQ(jmap->waiting(), 2);
    for (auto& call : calls) run(std::move(call));
    EXPECT_EQ(arrivals, (QList<int>{1, 2, 3, 4, 5}));
    // After the last call no slot may be left taken, or later calls would find fewer than three.
    EXPECT_EQ(jmap->inFlight(), 0);
    EXPECT_EQ(jmap->waiting(), 0);
}

TEST(JmapReplyTest, MethodResponsesAreReadByCallId) {
    const Json good = Json::array({"Mailbox/get", {{"list", Json::array()}}, "m"});
    EXPECT_TRUE(JmapClient::readMethodResponses(Json()).isEmpty());
    EXPECT_TRUE(JmapClient::readMethodResponses(Json{{"sessionState", "1"}}).isEmpty());
    // Four entries leave one result: the two-element list and the number 7 are skipped, and both
    // remaining entries share the id "m".
    const JmapResults read = JmapClient::readMethodResponses(Json{
        {"methodResponses",
         Json::array({good, Json::array({"a", Json::object()}), 7, Json::array({"Email/get", {{"n", 2}}, "m"})})}});
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read["m"], (Json{{"n", 2}}));  // a later one of the same id wins; short ones are skipped

    try {
        // The good entry comes first, so the test also shows that results already read do not hide
        // a later error.
        JmapClient::readMethodResponses(
            Json{{"methodResponses",
                  Json::array({good, Json::array({"error", {{"type", "forbidden"}, {"description", "No."}}, "e"})})}});
        ADD_FAILURE() << "an error response must fail the call";
    } catch (const JmapException& e) {
        EXPECT_EQ(e.toString(), QStringLiteral("JmapException(forbidden: No.)"));
    }
    // Without a type the error falls back to serverFail, and without a description the text has no
    // colon part.
    try {
        JmapClient::readMethodResponses(
            Json{{"methodResponses", Json::array({Json::array({"error", Json::object(), "e"})})}});
        ADD_FAILURE();
    } catch (const JmapException& e) {
        EXPECT_EQ(e.toString(), QStringLiteral("JmapException(serverFail)"));
    }
    // Each reply breaks one rule: a text or a list in place of the object, a "methodResponses"
    // that is no list, a fourth element, and a wrong type for the name, the arguments and the id
    // in turn.
    const Json malformed[] = {
        Json("text"),
        Json::array(),
        Json{{"methodResponses", "x"}},
        Json{{"methodResponses", Json::array({Json::array({"a", Json::object(), "b", "c"})})}},
        Json{{"methodResponses", Json::array({Json::array({1, Json::object(), "b"})})}},
        Json{{"methodResponses", Json::array({Json::array({"a", Json::array(), "b"})})}},
        Json{{"methodResponses", Json::array({Json::array({"a", Json::object(), 3})})}},
    };
    for (const Json& reply : malformed)
        EXPECT_THROW(JmapClient::readMethodResponses(reply), mail_data::JmapMalformedReply) << reply.dump();
}

// The same rule as in the parser test, here through a whole exchange: the caller gets the
// exception and no partial results.
TEST_F(JmapClientTest, AnErrorAfterAGoodResultFailsTheWholeCall) {
    api = [](const Json&) {
        return jmapReply(Json::array({Json::array({"Mailbox/get", {{"list", Json::array()}}, "m"}),
                                      Json::array({"error", {{"type", "invalidArguments"}}, "s"})}));
    };
    EXPECT_THROW(probe(), JmapException);
}

TEST_F(JmapClientTest, AReplyWithManyLongBodiesMayPassTheUsualLimitOfAnAnswer) {
    // Twelve messages with a whole MiB of text each.
    const std::string body(1024 * 1024, 'x');
    Json list = Json::array();
    for (int i = 0; i < 12; ++i)
        list.push_back(Json{{"id", std::to_string(i)}, {"bodyValues", {{"1", {{"value", body}}}}}});
    api = [&](const Json&) { return jmapReply(Json::array({Json::array({"Email/get", {{"list", list}}, "x"})})); };
    const JmapResults results = probe();
    // Stops the test here if the result is absent, since the next line reads from it.
    ASSERT_TRUE(results.contains(QStringLiteral("x")));
    EXPECT_EQ(results.value(QStringLiteral("x"))["list"].size(), 12u);
    // Guards the test itself: the texts alone are 12,582,912 bytes, and if the usual limit were
    // raised to that size the test would no longer prove anything.
    EXPECT_GT(12 * body.size(), size_t(common::kDefaultMaxResponseBytes));
}

TEST_F(JmapClientTest, DownloadsFillTheTemplateWithPercentEncodedValues) {
    server.setFallback([](const RecordedRequest&) { return FakeReply::text(200, "bytes!"); });
    const QByteArray bytes =
        run(jmap->download(QStringLiteral("G1/2"), QStringLiteral("my picture (1).png"), QStringLiteral("image/png")));
    EXPECT_EQ(bytes, QByteArray("bytes!"));
    const RecordedRequest& request = server.requests().last();
    // The slash inside the blob id must become %2F, or the server would see an additional path
    // segment. The encoded path is compared because a decoded one could not show the difference.
    EXPECT_EQ(request.encodedPath, QStringLiteral("/jmap/download/demo%40quorvel.test/G1%2F2/my%20picture%20(1).png"));
    EXPECT_EQ(request.query.toString(QUrl::FullyEncoded), QStringLiteral("accept=image%2Fpng"));
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer mail-1"));
    // Letters, digits and the marks !~*'()-_. stay as they are. The é turns into its two UTF-8
    // bytes, %C3%A9, and the plus sign into %2B.
    EXPECT_EQ(JmapClient::downloadAddress("{name}", "", "", "a b!~*'()-_.é@+", ""),
              QStringLiteral("a%20b!~*'()-_.%C3%A9%40%2B"));
}

TEST_F(JmapClientTest, TheSessionNeedsAnApiAddressAndAMailAccount) {
    sessionDocument = Json{{"downloadUrl", "/jmap/download/{accountId}"},
                           {"primaryAccounts", {{"urn:ietf:params:jmap:mail", kAccount}}}};
    // The mail account is present here, so loading gets past the account check and fails on the
    // absent apiUrl.
    EXPECT_THROW(run(jmap->session()), common::TypeError);
    sessionDocument = Json{{"apiUrl", "/jmap/api/"}, {"primaryAccounts", {{"urn:ietf:params:jmap:contacts", "x"}}}};
    try {
        run(jmap->session());
        ADD_FAILURE();
    } catch (const JmapException& e) {
        EXPECT_EQ(e.toString(), QStringLiteral("JmapException(noMailbox: The session has no mail account)"));
    }
    // Nothing was kept: the next operation asks again.
    sessionDocument["primaryAccounts"] = Json{{"urn:ietf:params:jmap:mail", kAccount}};
    const mail_data::JmapSession session = run(jmap->session());
    EXPECT_EQ(session.apiUrl, server.baseUrl() + "jmap/api/");
    EXPECT_EQ(session.accountId, kAccount);
    // Two failed loads and the successful one make three requests.
    EXPECT_EQ(server.requestsTo("/jmap/session").size(), 3);
}

TEST(JmapAddressTest, TheTokenGoesOnlyToHttpsOrToThisComputer) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://mail.example.com/jmap/", true},
        {"HTTPS://mail.example.com/jmap/", true},
        {"http://127.0.0.1:8080/jmap/", true},
        {"http://127.8.0.1/jmap/", true},
        {"http://localhost:8080/jmap/", true},
        {"http://[::1]:8080/jmap/", true},
        {"http://mail.example.com/jmap/", false},
        {"http://10.0.0.2/jmap/", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/jmap/", false},
        {"/jmap/", false},
        {"", false},
        {"https://user:pw@mail.example.com/", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(JmapAddress::mayCarryToken(c.address), c.allowed) << c.address;

    // The last segment and the query of the base drop out: "api/" lands beside "session" under
    // /jmap/, not below it.
    const QString base = QStringLiteral("http://127.0.0.1:9/jmap/session?x=1");
    EXPECT_EQ(JmapAddress::resolve("/jmap/", base), "http://127.0.0.1:9/jmap/");
    EXPECT_EQ(JmapAddress::resolve("api/", base), "http://127.0.0.1:9/jmap/api/");
    EXPECT_EQ(JmapAddress::resolve("//other.example/x", base), "http://other.example/x");
    EXPECT_EQ(JmapAddress::resolve("https://other.example/x", base), "https://other.example/x");
    // The braces must come through unencoded, because downloadAddress() searches for them
    // literally.
    EXPECT_EQ(JmapAddress::resolve("/jmap/download/{accountId}/{blobId}?accept={type}", base),
              "http://127.0.0.1:9/jmap/download/{accountId}/{blobId}?accept={type}");
}

TEST_F(JmapClientTest, ServerAddressesOutsideTheRuleAreNeverSentTheToken) {
    sessionDocument["apiUrl"] = "http://mail.example.com/jmap/";
    // The refusal happens while the session is loaded, so no API request may have gone out.
    EXPECT_THROW(probe(), JmapException);
    EXPECT_TRUE(apiRequests().isEmpty());

    // A download address elsewhere is refused when it would be used.
    sessionDocument["apiUrl"] = "/jmap/api/";
    sessionDocument["downloadUrl"] = "http://files.example.com/{blobId}";
    // Drops whatever an earlier load left, so the changed session document is fetched.
    jmap->reset();
    // This must succeed: a foreign download address does not stop ordinary calls.
    probe();
    EXPECT_THROW(run(jmap->download("b", "n", "t")), JmapException);

    // The token's session address is checked the same way.
    server.on(
        "POST", "/core/mail/token/",
        FakeReply::json(200, Json{{"access_token", "mail-x"}, {"jmap_session_url", "http://mail.example.com/s"}}));
    jmap->reset();
    EXPECT_THROW(run(jmap->session()), JmapException);
}

TEST_F(JmapClientTest, RedirectsOfTheJmapClientStayWithinTheOrigin) {
    // A second server listens on another port, which makes it another origin although it is the
    // same computer.
    testing_support::FakeHttpServer other;
    server.on("GET", "/jmap/session",
              FakeReply{302, {}, "text/plain", {{"Location", (other.baseUrl() + "jmap/session").toUtf8()}}});
    // If the redirect were followed, this empty document would end in a JmapException for the
    // absent mail account, which the handler below does not catch.
    other.setFallback([](const RecordedRequest&) { return FakeReply::json(200, Json::object()); });
    try {
        run(jmap->session());
        ADD_FAILURE();
    } catch (const common::HttpException& e) {
        EXPECT_EQ(e.error().statusCode(), 302);
    }
    EXPECT_TRUE(other.requests().isEmpty());

    // The failed load kept no session, so the client asks again. Within the origin the redirect is
    // followed, and the token goes along.
    server.on("GET", "/jmap/session", FakeReply{301, {}, "text/plain", {{"Location", "/jmap/moved"}}});
    server.on("GET", "/jmap/moved", FakeReply::json(200, sessionDocument));
    EXPECT_EQ(run(jmap->session()).accountId, kAccount);
    EXPECT_EQ(server.requestsTo("/jmap/moved").first().header("Authorization"), QByteArray("Bearer mail-1"));
}

TEST_F(JmapClientTest, CoreRequestsNameTheOrganisationDomainOnlyWhenOneIsStored) {
    struct Case {
        std::optional<QString> stored;
        std::optional<QByteArray> sent;
    };
    const Case cases[] = {
        {QStringLiteral("harbor"), QByteArray("harbor")}, {QString(), std::nullopt}, {std::nullopt, std::nullopt}};
    // Each case writes or removes the stored value itself and so does not depend on the case
    // before.
    for (const Case& c : cases) {
        if (c.stored)
            run(storage->write("organization", *c.stored));
        else
            run(storage->remove("organization"));
        run(core->ownMailboxes());
        const RecordedRequest request = server.requestsTo("/core/mail/own-mailboxes/").last();
        EXPECT_EQ(request.header("X-Organization-Domain"), c.sent);
        // Core requests carry the core token, never the one for the mail server.
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer acc-core"));
    }
}

TEST_F(JmapClientTest, NoLogLineCarriesATokenOrTheAuthorizationHeader) {
    testing_support::LogCapture logs;
    // The replies lead through the paths that handle errors: the 401 brings a second token into
    // play, the 400 causes the retry message, and the 500 ends the exchange with a failure.
    server.onSequence("POST", "/jmap/api/",
                      {FakeReply::empty(401), FakeReply::json(400, Json{{"detail", "maxConcurrentRequests"}}),
                       FakeReply::json(500, Json{{"detail", "broken"}})});
    EXPECT_NO_FATAL_FAILURE(run(repository->getMessage("m1")));
    run(repository->searchDirectory("ann"));
    // Without any captured line the checks for absent text would pass while proving nothing.
    ASSERT_FALSE(logs.lines().isEmpty());
    for (const QString& token : {QStringLiteral("mail-1"), QStringLiteral("mail-2"), QStringLiteral("acc-core")})
        EXPECT_FALSE(logs.contains(token)) << logs.all().toStdString();
    EXPECT_FALSE(logs.all().contains(QLatin1String("Authorization"), Qt::CaseInsensitive));
    EXPECT_FALSE(logs.contains("Bearer"));
    // Shows that mail messages did reach the capture, so the absence of tokens means something.
    EXPECT_TRUE(logs.contains("Mail: ")) << logs.all().toStdString();
}

TEST_F(JmapClientTest, ResetForgetsTheTokenAndTheSession) {
    probe();
    jmap->setMailboxAddress("ops@quorvel.test");
    // The new address takes effect with the next token fetch; without the reset the stored token
    // would still be used.
    jmap->reset();
    probe();
    EXPECT_EQ(tokenCount, 2);
    EXPECT_EQ(server.requestsTo("/jmap/session").size(), 2);
    const QList<RecordedRequest> fetches = server.requestsTo("/core/mail/token/");
    // The first fetch was made with no mailbox address set and so sent an empty object.
    EXPECT_EQ(fetches.first().json(), Json::object());
    EXPECT_EQ(fetches.last().json(), (Json{{"address", "ops@quorvel.test"}}));
}

}  // namespace
}  // namespace mail_test
