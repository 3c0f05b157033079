/*
 * Checks how provider lists and their model lists get from the service into the store and out
 * through the provider stream. A provider sync writes the whole list first, then fetches models
 * for the providers that have a key, and failed fetches do not change its success. Tests therefore
 * wait for model data, requests or log lines after the sync has returned. Models are linked to
 * their provider, and replacing the links leaves old records stored, so counts of stored and
 * linked models can differ. The table tests build a fixture per row to start from an empty store.
 */
#include <gtest/gtest.h>

#include "squad_fixture.h"
#include "store/box.h"
#include "testing/log_capture.h"

using common::Json;
using namespace squad_data;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::processEventsUntil;

namespace {

Json provider(const char* key, const char* label, bool isDefault = false) {
    return Json{{"key", key}, {"label", label}, {"requires_key", true}, {"default", isDefault}};
}

// Derives the label from the id, so "m1" gets "m1 model". An empty list gives an empty results
// array and not null, because results starts out as an array.
Json models(std::initializer_list<const char*> ids) {
    Json results = Json::array();
    for (const char* id : ids) results.push_back(Json{{"id", id}, {"label", std::string(id) + " model"}});
    return Json{{"results", results}};
}

class SquadProvidersTest : public ::testing::Test, protected SquadFixture {
protected:
    void answerProviders(Json results) {
        server.on("GET", "/squad/api/providers/", FakeReply::json(200, {{"results", results}}));
    }
    void answerModels(const QString& key, FakeReply reply) {
        server.on("GET", "/squad/api/providers/" + key + "/models/", std::move(reply));
    }
    QList<ProviderBox> stored() { return await(store::Box<ProviderBox>(store, providerBoxSchema()).getAll()); }
    // Counts all model records, including those no provider links to any more.
    qint64 storedModels() { return await(store::Box<AiModelBox>(store, aiModelBoxSchema()).count()); }
    // The model ids of the stored provider with that key.
    QStringList modelsOf(const QString& key) {
        for (const ProviderBox& p : stored()) {
            if (p.providerKey != key) continue;
            QStringList ids;
            for (const AiModelBox& m : p.models.targets()) ids << m.modelId.value_or("?");
            return ids;
        }
        // Keeps a missing provider apart from one without models, which gives an empty list.
        return {"no such provider"};
    }
    // Counts the requests since the last clearing and accepts more than count, so it shows that
    // enough were sent, not how many in all.
    bool waitForModelRequests(int count) {
        return processEventsUntil([&] {
            int seen = 0;
            for (const auto& r : server.requests()) seen += r.path.endsWith("/models/") ? 1 : 0;
            return seen >= count;
        });
    }
};

}  // namespace

TEST_F(SquadProvidersTest, ASyncStoresProvidersByKeyAndEachProviderGetsItsModels) {
    answerProviders(Json::array({provider("openai", "OpenAI", true), provider("Openai", "Other case")}));
    answerModels("openai", FakeReply::json(200, models({"gpt-a", "gpt-b"})));
    answerModels("Openai", FakeReply::json(200, models({"x"})));

    EXPECT_TRUE(await(providers->syncProviders()).isRight());
    ASSERT_TRUE(processEventsUntil([&] { return modelsOf("openai").size() == 2 && modelsOf("Openai").size() == 1; }));

    const QList<ProviderBox> after = stored();
    ASSERT_EQ(after.size(), 2);  // keys differing in letter case are two providers
    EXPECT_EQ(after[0].label, "OpenAI");
    EXPECT_TRUE(after[0].defaultValue);
    EXPECT_FALSE(after[1].defaultValue);
    EXPECT_EQ(modelsOf("openai"), (QStringList{"gpt-a", "gpt-b"}));

    // A second sync overwrites in place, keeps the links until its models
    // come, then links new model records and leaves the earlier ones stored.
    answerProviders(Json::array({provider("openai", "OpenAI 2")}));
    answerModels("openai", FakeReply::json(200, models({"gpt-c"})));
    server.clearRequests();
    EXPECT_TRUE(await(providers->syncProviders()).isRight());
    EXPECT_EQ(stored()[0].label, "OpenAI 2");
    // The same record id shows that the key match updated the old record instead of adding a new
    // one.
    EXPECT_EQ(stored()[0].dbId, after[0].dbId);
    ASSERT_TRUE(processEventsUntil([&] { return modelsOf("openai") == QStringList{"gpt-c"}; }));
    EXPECT_EQ(modelsOf("Openai"), QStringList{"x"});  // no longer listed, kept
    // gpt-a, gpt-b and x from the first sync plus gpt-c from the second: 2 + 1 + 1 = 4. Only gpt-c
    // and x are still linked.
    EXPECT_EQ(storedModels(), 4);
}

TEST_F(SquadProvidersTest, ProvidersAreWrittenInOneTransactionBeforeAnyModel) {
    answerProviders(Json::array({provider("a", "A"), provider("b", "B"), provider("c", "C")}));
    // With failing model fetches nothing further is written, so the stream shows the provider
    // write alone.
    for (const char* key : {"a", "b", "c"}) answerModels(key, FakeReply::empty(500));
    QList<qsizetype> seen;
    auto subscription = providersLocal->streamProviders().listen([&](const auto& list) { seen << list.size(); });
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 1; }));

    testing_support::LogCapture log;
    EXPECT_TRUE(await(providers->syncProviders()).isRight());  // failed model fetches keep it a success
    ASSERT_TRUE(waitForModelRequests(3));
    ASSERT_TRUE(processEventsUntil([&] { return log.lines().filter("error on syncModels ").size() == 3; }));
    testing_support::flushEvents();
    // The jump from 0 straight to 3 is the single transaction; one write per provider could also
    // deliver lists of 1 and 2.
    EXPECT_EQ(seen, (QList<qsizetype>{0, 3}));
    EXPECT_EQ(storedModels(), 0);
}

TEST_F(SquadProvidersTest, EdgeCasesOfTheProviderAnswer) {
    const struct {
        const char* name;
        Json results;
        QStringList keysStored;     // in id order; "-" for a provider without a key
        QStringList modelRequests;  // encoded paths after "/squad/api/providers/"
        QString labelOfFirst;
    } cases[] = {
        {"an empty list stores nothing", Json::array(), {}, {}, {}},
        {"a provider without a key is stored and its models are not fetched",
         Json::array({Json{{"label", "Nameless"}}}),
         {"-"},
         {},
         "Nameless"},
        {"the same key twice is one record with the later values, fetched twice",
         Json::array({provider("k", "First"), provider("k", "Second", true)}),
         {"k"},
         {"k/models/", "k/models/"},
         "Second"},
        {"a key is one encoded path segment",
         Json::array({provider("a/b c", "Slash")}),
         {"a/b c"},
         {"a%2Fb%20c/models/"},
         "Slash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has its own server and store, so a row starts empty; the calls below have to go through
        // f, not through the inherited members.
        SquadFixture f;
        f.server.on("GET", "/squad/api/providers/", FakeReply::json(200, {{"results", c.results}}));
        // Answers the model routes, which differ by row, with an empty list, so a fetch ends in
        // the log line counted below.
        f.server.setFallback([](const auto&) { return FakeReply::json(200, models({})); });
        testing_support::LogCapture log;

        EXPECT_TRUE(await(f.providers->syncProviders()).isRight());
        // Rows without model requests pass at once, since 0 lines are expected. For the doubled
        // key two lines are awaited.
        ASSERT_TRUE(processEventsUntil(
            [&] { return log.lines().filter("syncModels 0 to ").size() == c.modelRequests.size(); }));
        f.settleStore();

        QStringList requested;
        // Skips the provider list request, which comes first and is not a model fetch.
        for (const auto& r : f.server.requests().mid(1))
            requested << r.encodedPath.mid(QString("/squad/api/providers/").size());
        EXPECT_EQ(requested, c.modelRequests);
        const auto all = await(store::Box<ProviderBox>(f.store, providerBoxSchema()).getAll());
        QStringList keys;
        for (const auto& p : all) keys << p.providerKey.value_or("-");
        EXPECT_EQ(keys, c.keysStored);
        if (!all.isEmpty()) EXPECT_EQ(all[0].label, c.labelOfFirst);
    }
}

TEST_F(SquadProvidersTest, ModelAnswersThatChangeNothingOrEmptyAProvider) {
    answerProviders(Json::array({provider("k", "K")}));
    answerModels("k", FakeReply::json(200, models({"m1"})));
    ASSERT_TRUE(await(providers->syncProviders()).isRight());
    // Waits for the fetch the sync started, so that it cannot overlap the direct syncModels calls
    // below and change their outcome.
    ASSERT_TRUE(processEventsUntil([&] { return modelsOf("k") == QStringList{"m1"}; }));

    // A key that no stored provider has: success, nothing stored.
    answerModels("ghost", FakeReply::json(200, models({"g"})));
    EXPECT_TRUE(await(providers->syncModels("ghost")).isRight());
    EXPECT_EQ(storedModels(), 1);

    // A failed fetch keeps what the provider had.
    answerModels("k", FakeReply::json(502, {{"detail", "down"}}));
    const auto failed = await(providers->syncModels("k"));
    ASSERT_TRUE(serverFailure(failureOf(failed)));
    EXPECT_EQ(serverFailure(failureOf(failed))->statusCode(), 502);
    EXPECT_EQ(modelsOf("k"), QStringList{"m1"});

    // An empty list leaves the provider without models.
    answerModels("k", FakeReply::json(200, models({})));
    EXPECT_TRUE(await(providers->syncModels("k")).isRight());
    EXPECT_TRUE(modelsOf("k").isEmpty());
    // Only the link went away; the record m1 itself stays.
    EXPECT_EQ(storedModels(), 1);

    // "." and ".." would name another resource: refused before sending.
    server.clearRequests();
    for (const QString& key : {QStringLiteral("."), QStringLiteral("..")}) {
        const auto refused = await(providers->syncModels(key));
        EXPECT_TRUE(otherMessage(failureOf(refused))) << key.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SquadProvidersTest, AnUnreadableProviderListStoresNothingAndFetchesNoModels) {
    const struct {
        const char* name;
        FakeReply reply;
        bool serverFailure;
    } cases[] = {
        {"no results", FakeReply::json(200, Json::object()), false},
        {"results not a list", FakeReply::json(200, {{"results", {{"key", "k"}}}}), false},
        {"an element not an object", FakeReply::json(200, {{"results", Json::array({provider("k", "K"), 5})}}), false},
        {"a key of another type", FakeReply::json(200, {{"results", Json::array({Json{{"key", 5}}})}}), false},
        {"no body", FakeReply::empty(200), false},
        {"an error answer", FakeReply::json(503, {{"detail", "later"}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SquadFixture f;
        f.server.on("GET", "/squad/api/providers/", c.reply);
        testing_support::LogCapture log;

        const auto failure = failureOf(await(f.providers->syncProviders()));

        ASSERT_TRUE(failure);
        EXPECT_EQ(bool(serverFailure(failure)), c.serverFailure);
        // Unlike the agents' sync, a failed provider sync is logged, once per call.
        EXPECT_EQ(log.lines().filter("error on syncProviders ").size(), 1);
        // The list request itself is the only one: without a readable list no model fetch starts.
        EXPECT_EQ(f.server.requests().size(), 1);
        // Also 0 for the row with a good provider ahead of the number 5: one bad element fails the
        // whole list.
        EXPECT_EQ(await(store::Box<ProviderBox>(f.store, providerBoxSchema()).count()), 0);
    }
}

TEST_F(SquadProvidersTest, TheProviderStreamCarriesProvidersWithTheirModels) {
    Recorder recorder(providers->streamProviders());
    answerProviders(Json::array({provider("k", "K", true)}));
    answerModels("k", FakeReply::json(200, models({"m1", "m2"})));
    ASSERT_TRUE(await(providers->syncProviders()).isRight());
    // Lists may arrive that are empty or whose provider has no models yet. The emptiness checks
    // also guard last() and the index [0].
    ASSERT_TRUE(processEventsUntil([&] {
        return !recorder.values.isEmpty() && !recorder.values.last().isEmpty() &&
               recorder.values.last()[0].models.size() == 2;
    }));
    // Lets writes still under way finish, so the list read next is the last one.
    settleStore();
    const squad_domain::ProviderEntity entity = recorder.values.last()[0];
    EXPECT_EQ(entity, (squad_domain::ProviderEntity{"k", "K", true, {{"m1", "m1 model"}, {"m2", "m2 model"}}}));
}
