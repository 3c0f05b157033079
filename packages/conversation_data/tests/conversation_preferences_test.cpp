// The chat preferences over the credential store "public_storage": a
// store in memory, and one that fails on every call.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "chat_client_fixture.h"
#include "chat_clients_fixture.h"
#include "common/storage/secure_storage.h"
#include "conversation_data/local/conversation_preferences_source.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "testing/log_capture.h"

using conversation_data::ConversationPreferencesSourceImpl;
using testing_support::await;
using testing_support::FakeReply;

namespace {

constexpr const char* kTabOrder = ConversationPreferencesSourceImpl::kTabOrder;

// The test keeps its own hold on the storage, to look at the entries and to make it fail. storage
// must stay declared before source, which is built from it.
struct PreferencesFixture {
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    ConversationPreferencesSourceImpl source{storage};

    // Writes past the source, so a test can leave a text there that saveTabOrder would not write.
    void store(const char* key, const QString& value) { await(storage->write(QLatin1String(key), value)); }
};

}  // namespace

// Two ways to end up with no order are told apart by the log: JSON of another kind than a list is
// quietly ignored, while text that is not JSON at all is reported. Inside a list, numbers,
// booleans and null are not refused but become their texts, as 2.5 becomes "2.5".
TEST(ChatPreferences, TheTabOrderReadsOnlyAJsonListOfTexts) {
    const struct {
        const char* name;
        std::optional<QString> stored;
        QStringList read;
        bool logged;
    } cases[] = {
        {"nothing stored", std::nullopt, {}, false},
        {"an empty text", QString(), {}, false},
        {"a JSON object", R"({"tabs":["all"]})", {}, false},
        {"a JSON text", R"("all")", {}, false},
        {"not JSON", "all,dm", {}, true},
        {"texts in order", R"(["dm","all","group"])", {"dm", "all", "group"}, false},
        {"other values as their text forms", R"([7,2.5,true,null,"x"])", {"7", "2.5", "true", "null", "x"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesFixture f;
        if (c.stored) f.store(kTabOrder, *c.stored);
        testing_support::LogCapture log;
        EXPECT_EQ(await(f.source.getTabOrder()), c.read);
        EXPECT_EQ(log.contains(QStringLiteral("read conversation_tab_order error ")), c.logged)
            << log.all().toStdString();
    }
}

TEST(ChatPreferences, ASavedTabOrderIsCompactJsonAndReadsBackTheSame) {
    for (const QStringList& order : {QStringList{}, QStringList{"all", "dm", "Ünïcode \"tab\""}}) {
        PreferencesFixture f;
        await(f.source.saveTabOrder(order));
        const QString stored = f.storage->entries().value(QLatin1String(kTabOrder));
        EXPECT_EQ(stored, QString::fromStdString(common::Json(order).dump()));
        EXPECT_EQ(await(f.source.getTabOrder()), order);
    }
    // The loop compares with the JSON writer's own output; this literal pins the compact form
    // itself, with no space after the comma.
    PreferencesFixture f;
    await(f.source.saveTabOrder({"a", "b"}));
    EXPECT_EQ(f.storage->entries().value(QLatin1String(kTabOrder)), R"(["a","b"])");
}

TEST(ChatPreferences, RecentSearchesAreEmptyOnAFreshInstallationAndReadAsAList) {
    PreferencesFixture f;
    EXPECT_TRUE(await(f.source.getRecentSearches()).isEmpty());
    f.store(ConversationPreferencesSourceImpl::kRecentSearches, R"(["lee","launch"])");
    EXPECT_EQ(await(f.source.getRecentSearches()), (QStringList{"lee", "launch"}));
}

// Reads answer as if nothing were stored and writes finish without throwing, so the caller sees no
// difference from a new installation. The whole log is compared below: one line for each call, in
// the order of the calls.
TEST(ChatPreferences, AFailingStoreAnswersNothingDropsWritesAndLogsTheKey) {
    PreferencesFixture f;
    f.storage->setFailing(true);
    testing_support::LogCapture log;

    EXPECT_TRUE(await(f.source.getTabOrder()).isEmpty());
    EXPECT_TRUE(await(f.source.getRecentSearches()).isEmpty());
    EXPECT_FALSE(await(f.source.getActivityClientId()).has_value());
    await(f.source.saveTabOrder({"all"}));
    await(f.source.setActivityClientId("id-1"));

    const QString error = QStringLiteral(" error the credential store is not available ");
    EXPECT_EQ(log.lines(),
              (QStringList{"read conversation_tab_order" + error, "read conversation_recent_searches" + error,
                           "read conversation_activity_client_id" + error, "write conversation_tab_order" + error,
                           "write conversation_activity_client_id" + error}));
    // The two writes were dropped and not held back for later: the store is still empty once it
    // works again.
    f.storage->setFailing(false);
    EXPECT_TRUE(f.storage->entries().isEmpty());
}

// The activity report keeps one id while the store keeps it, and makes a new
// one for every report while the store fails.
TEST(ChatPreferences, TheActivityIdLastsWithTheStoreAndIsNewEachTimeItFails) {
    ChatClientFixture f;
    // A store of its own: the tokens stay readable while it fails.
    auto kept = std::make_shared<common::InMemorySecureStorage>();
    auto preferences = std::make_shared<ConversationPreferencesSourceImpl>(kept);
    conversation_data::ConversationRepositoryImpl repository(
        f.api, conversation_data::ConversationDataModule::getSquadDio(super_data::clientParts(f.locator)),
        conversation_data::ConversationDataModule::getUploadDio(), preferences, f.conversationsLocal, f.messagesLocal,
        f.locator.get<common::AuthSession>());
    f.server.on("POST", ChatClientFixture::chat("api/me/activity/"), FakeReply::empty(204));
    // The repository lives on the stack, so the shared pointer gets a deleter that does nothing.
    // The repository has to outlive the use case, which the order of these declarations gives.
    conversation_domain::SendActivityUseCase report(
        std::shared_ptr<conversation_domain::ConversationRepository>(&repository, [](auto*) {}));
    // Collects the ids and clears the recorded requests, so each call sees only the reports since
    // the one before: two the first time, three the second.
    auto sentIds = [&] {
        QStringList ids;
        for (const auto& request : f.server.requestsTo(ChatClientFixture::chat("api/me/activity/")))
            ids << QString::fromStdString(request.json().at("client_id").get<std::string>());
        f.server.clearRequests();
        return ids;
    };

    // The first report finds no id, makes one and stores it; the second reads it back.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(await(report.call({true})).isRight());
    const QStringList first = sentIds();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0], first[1]);
    EXPECT_EQ(kept->entries().value(ConversationPreferencesSourceImpl::kActivityClientId), first[0]);

    // From here the id can be neither read nor written. The id of the earlier reports must not
    // come back, so the store has to be the only place that remembers it.
    kept->setFailing(true);
    testing_support::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        const auto sent = await(report.call({true}));
        ASSERT_TRUE(sent.isRight()) << failureOf(sent);
    }
    const QStringList made = sentIds();
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(QSet<QString>(made.begin(), made.end()).size(), 3);
    EXPECT_FALSE(made.contains(first[0]));
    // A random (version 4) UUID in lower case without braces: the 4 is the version digit, and 8,
    // 9, a or b carries the variant.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    for (const QString& id : made) EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
    // Each of the three reports logs a failed read and a failed write, which makes 3 x 2 = 6
    // lines.
    EXPECT_EQ(log.lines().filter("conversation_activity_client_id error").size(), 6);
}

TEST(ChatPreferences, TheUseCasesReachTheSourceThroughTheRepository) {
    ChatClientFixture f;
    auto preferences = std::make_shared<ConversationPreferencesSourceImpl>(f.storage);
    // The preference calls need neither the two HTTP clients nor the session, so those places are
    // null.
    auto repository = std::make_shared<conversation_data::ConversationRepositoryImpl>(
        f.api, nullptr, nullptr, preferences, f.conversationsLocal, f.messagesLocal, nullptr);
    await(conversation_domain::SaveConversationTabOrderUseCase(repository).call({"group", "all"}));
    EXPECT_EQ(await(conversation_domain::GetConversationTabOrderUseCase(repository).call()),
              (QStringList{"group", "all"}));
    // Put into the store directly, under the key the source reads from.
    await(f.storage->write(QLatin1String(ConversationPreferencesSourceImpl::kRecentSearches), R"(["ana"])"));
    EXPECT_EQ(await(conversation_domain::GetRecentSearchesUseCase(repository).call()), QStringList{"ana"});
}
