/*
 * Sends requests through three CRM repositories to a fake server and checks what a failure turns
 * into: a failure value for the caller and one log line. A table of failures is crossed with a
 * table of operations. Each failure row gets its own fixture, client and repositories, and each
 * operation its own log capture, so the lines of two runs cannot mix. The last test skips the
 * network and hands an exception straight to crmErrorLine to fix the exact blanks of both log
 * forms.
 */
#include <gtest/gtest.h>

#include "crm_data/crm_guard.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// One log line per failure, in the form of its operation, and the failure
// the one rule gives.
TEST(CrmGuard, EachFailureIsOneLogLineOfItsOperationsForm) {
    // status is -1 where no HTTP answer came, as with the time-out and the refused connection.
    // status and body are compared only on rows with server set, so the 0 of the reading error is
    // not looked at.
    const struct {
        const char* name;
        std::optional<FakeReply> reply;  // none: nothing listens
        bool shortTimeout;
        int status;
        std::optional<Json> body;
        bool server;  // a ServerFailure, else an OtherFailure
        // After "error on <operation> <error> ": the body and its blank, or nothing.
        const char* withBody;
    } cases[] = {
        {"404 with JSON", FakeReply::json(404, {{"detail", "Not found."}}), false, 404, Json{{"detail", "Not found."}},
         true, "{detail: Not found.} "},
        {"500 with text", FakeReply::text(500, "upstream down"), false, 500, Json("upstream down"), true,
         "upstream down "},
        {"a time-out", FakeReply::json(200, Json::array()).after(std::chrono::milliseconds(3000)), true, -1,
         std::nullopt, true, "null "},
        {"a refused connection", std::nullopt, false, -1, std::nullopt, true, "null "},
        {"a reading error", FakeReply::json(200, Json{{"results", "no list"}}), false, 0, std::nullopt, false, " "},
    };
    for (const auto& c : cases) {
        CrmFixture f;
        // The three paths belong to the three operations below, so one reply serves whichever of
        // them runs. A row without a reply registers nothing and is sent to another port further
        // down.
        if (c.reply) {
            f.server.on("GET", "/crm/custom-fields/by-pipeline/", *c.reply);
            f.server.on("GET", "/crm/lifecycle/domains", *c.reply);
            f.server.on("GET", "/crm/integrations/source-assets", *c.reply);
        }
        common::HttpClientPtr client = crm_data::CrmDataModule::getCrmDio(f.parts);
        if (!c.reply || c.shortTimeout) {
            common::ApiHosts hosts = common::ApiUrl::hosts();
            // Port 1 on the loopback address is expected to have no listener, so the connection is
            // refused at once and the test does not wait for a time-out.
            if (!c.reply) hosts.crm = QStringLiteral("http://127.0.0.1:1/crm/");
            common::ApiUrl::setHosts(hosts);
            // Built again only after setHosts, so that a base address taken while the client is
            // made is the changed one.
            client = crm_data::CrmDataModule::getCrmDio(f.parts);
            if (c.shortTimeout) {
                common::BaseOptions options = client->options();
                // The options are a copy, so the limit goes into a second client. The reply of
                // that row waits 3000 ms against a limit of 200 ms, which leaves a wide margin on
                // a slow machine.
                options.receiveTimeout = std::chrono::milliseconds(200);
                auto quick = common::HttpClient::create(options);
                // A client made from options alone would lack the interceptors of the one it
                // replaces, and the time-out would then be tested on a differently equipped
                // client.
                for (const auto& interceptor : client->interceptors()) quick->addInterceptor(interceptor);
                client = quick;
            }
        }
        crm_data::CrmCustomFieldsRepositoryImpl fields(std::make_shared<crm_data::CrmCustomFieldsApiService>(client));
        crm_data::CrmFilterOptionsRepositoryImpl options(
            std::make_shared<crm_data::CrmFilterOptionsApiService>(client));
        crm_data::CrmLifecycleRepositoryImpl lifecycle(std::make_shared<crm_data::CrmLifecycleApiService>(client));

        // The prefix ends in its blank, so what follows it in a line is the error's own text.
        // withBody says which of the two log forms the operation uses. The lambdas hold the
        // repositories and the client's row by reference, so they must run inside this turn of the
        // loop.
        const struct {
            const char* prefix;
            bool withBody;
            std::function<common::FailurePtr()> run;
        } operations[] = {
            {"error on getPipelineFields ", true, [&] { return failureOf(await(fields.getPipelineFields(3))); }},
            {"error on getDomains ", false, [&] { return failureOf(await(lifecycle.getDomains())); }},
            {"error on getSourceAssets ", false, [&] { return failureOf(await(options.getSourceAssets())); }},
        };
        for (const auto& op : operations) {
            // A reading error needs a record to read: the pipeline fields read by hand never fail on one.
            if (!c.server && op.withBody) continue;
            // Opened for one operation just before it runs, so the count of one below covers that
            // operation alone.
            testing_support::LogCapture log;
            const common::FailurePtr failure = op.run();
            ASSERT_TRUE(failure) << c.name << ' ' << op.prefix;
            const QStringList lines = log.lines().filter(QStringLiteral("error on "));
            // Asserted, not just expected, because first() on an empty list is not allowed.
            ASSERT_EQ(lines.size(), 1) << c.name << ' ' << op.prefix;
            const QString& line = lines.first();
            EXPECT_TRUE(line.startsWith(QLatin1String(op.prefix))) << line.toStdString();
            if (c.server) {
                ASSERT_TRUE(failure->is<common::ServerFailure>()) << c.name;
                const auto* server = failure->as<common::ServerFailure>();
                EXPECT_EQ(server->statusCode(), c.status) << c.name;
                EXPECT_EQ(server->errorObject(), c.body) << c.name;
                // The error text has to start directly after the prefix: for getDomains the line
                // opens with "error on getDomains HttpError [".
                EXPECT_TRUE(line.mid(qsizetype(strlen(op.prefix))).startsWith(QLatin1String("HttpError [")))
                    << line.toStdString();
            } else {
                ASSERT_TRUE(failure->is<common::OtherFailure>()) << c.name;
                const auto& message = failure->as<common::OtherFailure>()->message();
                // The message is optional and is dereferenced in the next check, so the test must
                // stop here if it is missing.
                ASSERT_TRUE(message);
                // The error's text, then the empty body and the empty stack trace.
                EXPECT_EQ(line,
                          QLatin1String(op.prefix) + *message + u' ' + (op.withBody ? QStringLiteral(" ") : QString()))
                    << line.toStdString();
            }
            // The body, between the error and the empty stack trace, only in its form.
            const QString tail = op.withBody ? QLatin1String(c.withBody) : QString();
            if (c.server) {
                EXPECT_TRUE(line.endsWith(u' ' + tail)) << c.name << ": " << line.toStdString();
                // The check above accepts any line that ends in a blank, so a body written as
                // "null " would pass it for an operation without the body; this one catches that.
                if (!op.withBody) EXPECT_FALSE(line.endsWith(QLatin1String("null "))) << line.toStdString();
            }
        }
    }
}

// Error, body and stack trace are joined by one blank each. With the body form both later parts
// are empty here, which leaves two blanks at the end; without the body only the blank before the
// empty trace remains. The quotes inside the message come through unchanged.
TEST(CrmGuard, TheLineWithTheBodyHasTwoBlanksAfterAnErrorThatIsNoAnswer) {
    const auto error = std::make_exception_ptr(common::TypeError("type error: \"results\" should be a list"));
    EXPECT_EQ(crm_data::crmErrorLine("getEntityFields", crm_data::CrmErrorLog::withBody, error),
              "error on getEntityFields type error: \"results\" should be a list  ");
    EXPECT_EQ(crm_data::crmErrorLine("getDomains", crm_data::CrmErrorLog::withoutBody, error),
              "error on getDomains type error: \"results\" should be a list ");
}

}  // namespace
