/*
 * Checks the home summary, which is read from the service, and the tutorial state, which is kept
 * in the store for each user. Both go through one repository built on the fake connection and the
 * temporary store. Summary cases pair a JSON answer with the entity or failure it must become; the
 * tutorial test writes for one user and reads back for two.
 */
#include <gtest/gtest.h>

#include "data/modules/user_settings/repositories/user_settings_repository_impl.h"
#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"
#include "store_fixture.h"

using namespace data;
using namespace domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

struct SettingsFixture : RelationshipStoreFixture {
    // Registers the reply before making the call, as the request is answered from what the server
    // holds at that moment.
    common::Result<SummaryEntity> summaryFor(const Json& answer) {
        server.on("GET", "/relationship/statistics/home-summary/", FakeReply::json(200, answer));
        return await(GetSummaryUseCase(repository).call());
    }

    std::shared_ptr<UserSettingsRepositoryImpl> repository = std::make_shared<UserSettingsRepositoryImpl>(
        std::make_shared<UserSettingApiService>(relationshipDio()), std::make_shared<SettingsLocaleSourceImpl>(store));
};

}  // namespace

TEST(RelationshipSummary, TheHomeSummaryReadsItsCountersAndCharts) {
    struct Case {
        const char* name;
        Json answer;
        std::optional<SummaryEntity> summary;  // none: OtherFailure
    };
    // The objective 5.0 is read as the whole number 5, and the second bar, having no label, gets
    // an empty one.
    const Json week = {{"completed_this_week", 3},
                       {"week_objective", 5.0},
                       {"maxY", 10},
                       {"data", {{{"label", "Mon"}, {"value", 2}}, {{"value", 1}}}}};
    const ActivitySummaryEntity weekEntity{3, 5, 10, {{QStringLiteral("Mon"), 2}, {QString(), 1}}};
    // Absent counters read as zero, as with the relationships entry left out here, whose field is
    // 0, and a null chart reads as none. A chart that is present must have its data and each bar
    // its value, or the whole summary is refused; the text "7" is not converted to a number.
    const QList<Case> cases = {
        {"an empty object", Json::object(), SummaryEntity{}},
        {"every part",
         Json{{"all_relationships", 60},
              {"relationships_last_week", 4},
              {"marked_as_contacted", 12},
              {"active_reminders", 9},
              {"reminders_done_last_week", 2},
              {"sum_reminders_week", 5},
              {"losing_touch", 7},
              {"relationships", {{"all", 60}, {"every_year", 1}, {"every_month", 2}, {"every_week", 3}}},
              {"reminders", week},
              {"interactions", nullptr}},
         SummaryEntity{60, 4, 12, 9, 2, 5, 7, RelationshipsSummaryEntity{60, 1, 2, 3, 0}, weekEntity, std::nullopt}},
        {"a chart without data", Json{{"reminders", {{"completed_this_week", 3}}}}, std::nullopt},
        {"a bar without a value", Json{{"interactions", {{"data", {{{"label", "Mon"}}}}}}}, std::nullopt},
        {"a counter that is a text", Json{{"losing_touch", "7"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        const auto result = f.summaryFor(c.answer);
        if (!c.summary) {
            ASSERT_TRUE(result.isLeft());
            EXPECT_TRUE(result.left()->is<common::OtherFailure>());
            continue;
        }
        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right(), *c.summary);
    }
    SettingsFixture f;
    // An error status keeps its code in a ServerFailure, apart from the OtherFailure given for an
    // unreadable body.
    f.server.on("GET", "/relationship/statistics/home-summary/", FakeReply::json(500, Json{{"detail", "down"}}));
    const auto failed = await(GetSummaryUseCase(f.repository).call());
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.left()->as<common::ServerFailure>()->statusCode(), 500);
}

TEST(RelationshipSummary, TheTutorialStateIsKeptPerUser) {
    SettingsFixture f;
    EXPECT_FALSE(await(GetTutorialsPassedUseCase(f.repository).call(42)));
    // Saved under the text "42" and read with the number 42: both must reach the same record.
    // Setting one flag of the four shows up a value stored in the wrong place.
    await(SetTutorialsPassedUseCase(f.repository).call({QStringLiteral("42"), false, true, false, false}));
    EXPECT_EQ(await(GetTutorialsPassedUseCase(f.repository).call(42)),
              (OnboardingStateEntity{QStringLiteral("42"), false, true, false, false}));
    // Another user still has no state, and saving the tutorials has not turned off the onboarding
    // flag of user 42.
    EXPECT_FALSE(await(GetTutorialsPassedUseCase(f.repository).call(7)));
    EXPECT_TRUE(await(f.repository->getShowOnboarding(QStringLiteral("42"))));
}
