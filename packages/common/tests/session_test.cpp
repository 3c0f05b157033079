/*
 * Checks the session's building blocks: the names of application kinds, the session's application
 * list and event stream, and token storage. Kinds have both a wire value and a member name, and
 * the tests pin which of the two each lookup takes. Events and storage calls are asynchronous, so
 * results are read only after flushing or awaiting.
 */
#include <gtest/gtest.h>

#include "common/session/application_type.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace common;
using testing_support::await;

TEST(ApplicationType, ValuesNamesAndTextForms) {
    // Each row gives the wire value, then the member name. They can differ, as in "crm_finance"
    // and "crmFinance", and only the name is turned back into a kind.
    const struct {
        ApplicationType type;
        const char* value;
        const char* name;
    } cases[] = {
        {ApplicationType::crm, "crm", "crm"},
        {ApplicationType::crmFinance, "crm_finance", "crmFinance"},
        {ApplicationType::planningDashboard, "planning-dashboard", "planningDashboard"},
        {ApplicationType::tarvikDesigner, "tarvik-designer", "tarvikDesigner"},
        {ApplicationType::chat, "chat", "chat"},
        {ApplicationType::unknown, "unknown", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applicationTypeValue(c.type), c.value);
        EXPECT_EQ(applicationTypeName(c.type), c.name);
        EXPECT_EQ(applicationTypeFromName(c.name), c.type);
    }
    // The table holds just six kinds, so this count is what notices one added or removed.
    EXPECT_EQ(applicationTypes().size(), 13);
    EXPECT_EQ(applicationTypeText(ApplicationType::crmFinance), "ApplicationType.crmFinance");
    // Stored kinds are matched by the member's name, not by the wire value.
    EXPECT_EQ(applicationTypeFromName("crm_finance"), ApplicationType::unknown);
}

TEST(AuthSession, FindsApplicationsByWireValue) {
    AuthSession session;
    testing_support::LogCapture log;
    session.setApps({{"crm_finance", "t1"}, {"chat", "t2"}, {"chat", "t3"}});
    EXPECT_EQ(log.lines(), QStringList{"apps: (crm_finance, chat, chat)"});

    EXPECT_EQ(session.getAppByName("crm_finance")->token, "t1");
    EXPECT_EQ(session.getAppByName("crmFinance"), std::nullopt);
    EXPECT_EQ(session.getAppByName("chat")->token, "t2");  // the first of two
    // A new list replaces the old one instead of adding to it.
    session.setApps({});
    EXPECT_EQ(session.getAppByName("chat"), std::nullopt);
}

TEST(AuthSession, EventsAddedBeforeTheFirstListenerAreDelivered) {
    AuthSession session;
    session.addEvent(AuthSession::kSessionExpired);
    QStringList seen;
    // One event comes before listening and one after, so two entries show the early one was
    // neither lost nor repeated. Keep sub in scope: its destruction ends the listener.
    auto sub = session.events().listen([&](const QString& e) { seen << e; });
    session.addEvent(AuthSession::kSessionExpired);
    testing_support::flushEvents();
    EXPECT_EQ(seen, (QStringList{"sessionExpired_super_app", "sessionExpired_super_app"}));
}

TEST(AuthLocalSource, KeepsBothTokensUnderTheirKeys) {
    auto storage = std::make_shared<InMemorySecureStorage>();
    AuthLocalSourceImpl tokens(storage);
    EXPECT_EQ(await(tokens.getAccessToken()), std::nullopt);

    await(tokens.setTokens("acc", ""));
    // Reads the storage directly to pin the key, since renaming it would leave tokens already
    // stored unfound.
    EXPECT_EQ(storage->entries().value("access"), "acc");
    EXPECT_EQ(await(tokens.getRefreshToken()), QString(""));  // empty, not none

    await(tokens.removeTokens());
    EXPECT_EQ(await(tokens.getAccessToken()), std::nullopt);
    EXPECT_EQ(await(tokens.getRefreshToken()), std::nullopt);

    // A storage error is thrown, not returned as nullopt, so callers can tell a failed read from
    // having no token.
    storage->setFailing(true);
    EXPECT_THROW(await(tokens.getAccessToken()), std::runtime_error);
}
