// Where the stand-in sends a request: each service past the check its mount
// asks for, a route that none serves refused as the service would.
#include <gtest/gtest.h>

#include "raw_http.h"
#include "standin/standin_services.h"

using common::Json;
using standin::StandinServices;

TEST(StandinHubTest, EachServiceIsReachedPastTheCheckOfItsMountOnly) {
    StandinServices services;
    ASSERT_TRUE(services.isListening());
    services.addSampleData();
    // The console lines are taken and dropped, since no row looks at them.
    services.setConsole([](const QString&) {});
    RawClient signedIn(services.baseUrl());
    // Asserted, because without this sign-in the SignedIn rows would all fail for the same
    // unrelated reason.
    ASSERT_TRUE(signedIn.signIn(QStringLiteral("demo@quorvel.test"), QStringLiteral("quorvel-demo"),
                                QStringLiteral("northwind")));
    RawClient stranger(services.baseUrl());
    RawClient forged(services.baseUrl());
    forged.setBearer("not-a-token");

    enum Who { Stranger, Forged, SignedIn };
    struct Case {
        const char* name;
        Who who;
        const char* application;  // whose token goes with the request, none for ""
        QByteArray method;
        QString path;
        int status;
        const char* answerHas;
    };
    // Read a row as a request and its answer: tms/tasks/statuses/ sent by the signed-in client
    // with the "chat" token must give 403, and the same request with the "tms" token 200. The
    // chat's sample picture gives 200 with neither bearer nor application token.
    const Case cases[] = {
        {"an open route of the core service", Stranger, "", "GET", "core/organizations/info/northwind/", 200,
         "auth_methods"},
        {"a core route for the signed in", Stranger, "", "GET", "core/account/sessions/", 401, "token_not_valid"},
        {"the core service's users", SignedIn, "", "GET", "core/users/", 200, "Lee"},
        {"the core service's users without a bearer", Stranger, "", "GET", "core/users/", 401, "token_not_valid"},
        {"the mail routes of the core service", SignedIn, "", "GET", "core/mail/own-mailboxes/", 200,
         "demo@quorvel.test"},
        {"the mail routes without a bearer", Stranger, "", "GET", "core/mail/own-mailboxes/", 401, "token_not_valid"},
        {"the JMAP server without its token", Stranger, "", "GET", "jmap/session", 401, ""},
        {"the notification service without a bearer", Stranger, "", "GET", "notification/template/", 401,
         "token_not_valid"},
        {"the notification service with a forged bearer", Forged, "", "GET", "notification/template/", 401,
         "token_not_valid"},
        {"the notification service", SignedIn, "", "GET", "notification/template/", 200, "New messages"},
        {"the task service without its token", SignedIn, "", "GET", "tms/tasks/statuses/", 403, "do not have access"},
        {"the task service with another application's token", SignedIn, "chat", "GET", "tms/tasks/statuses/", 403,
         "do not have access"},
        {"the task service", SignedIn, "tms", "GET", "tms/tasks/statuses/", 200, "results"},
        {"a sample file of the chat", Stranger, "", "GET", "chat/files/launch-board.png", 200, "PNG"},
        {"a chat route without a bearer", Stranger, "chat", "GET", "chat/api/conversations/", 401, "token_not_valid"},
        {"the chat service", SignedIn, "chat", "GET", "chat/api/conversations/", 200, "Launch crew"},
        {"the call history", SignedIn, "chat", "GET", "chat/api/calls/", 200, "results"},
        {"the office", SignedIn, "chat", "GET", "chat/api/offices/", 200, "results"},
        {"the office without the chat's token", SignedIn, "squad", "GET", "chat/api/offices/", 403,
         "do not have access"},
        {"the agents", SignedIn, "squad", "GET", "squad/api/agents/", 200, "Aria"},
        {"the HR service without its token", SignedIn, "tms", "GET", "hrm/tasks", 403, "do not have access"},
        {"the HR service", SignedIn, "hrm", "GET", "hrm/task-types/list", 200, "results"},
        {"the CRM's check", SignedIn, "crm", "GET", "crm/integrations/quorvel-calls/config", 200, "sales"},
        {"another CRM route", SignedIn, "crm", "GET", "crm/api/leads/", 404, "no crm service yet"},
        {"the relationship service without its token", SignedIn, "chat", "GET", "relationship/reminders/", 403,
         "do not have access"},
        {"the relationship service", SignedIn, "networking", "GET", "relationship/reminders/", 200, "results"},
        {"an upload address of the relationship service", Stranger, "", "PUT", "relationship/uploads/unknown/", 404,
         "Not found."},
        {"no service at all", SignedIn, "", "GET", "elsewhere/", 404, "Not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken by reference, so each client keeps the bearer it was given before the loop.
        RawClient& client = c.who == Stranger ? stranger : c.who == Forged ? forged : signedIn;
        // The clients are reused from row to row, so the application token is set each time, also
        // to none. Otherwise the last row would still carry the "networking" token of an earlier
        // one.
        client.setAppToken(*c.application ? StandinServices::appToken(QLatin1String(c.application), 1) : QString());
        const RawAnswer answer = client.send(c.method, c.path);
        // EXPECT lets the remaining rows run after a mismatch, and the first 200 bytes of the body
        // show which check answered.
        EXPECT_EQ(answer.status, c.status) << answer.body.left(200).toStdString();
        EXPECT_TRUE(answer.body.contains(c.answerHas)) << answer.body.left(200).toStdString();
    }
}
