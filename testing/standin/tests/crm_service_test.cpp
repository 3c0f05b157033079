// The stand-in's CRM service answers the program's own CRM data layer,
// signed in as the sample user, over 127.0.0.1.
#include <gtest/gtest.h>

#include <QSet>

#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "crm_di/di.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_entity_custom_fields_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_source_assets_use_case.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "standin_fixture.h"

using namespace crm_domain;

namespace {

class CrmStandinTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        crm_di::initCrmDi(desktop.locator);
    }
    template <class U>
    auto run() {
        return await(desktop.locator.get<U>()->call());
    }
    template <class U, class P>
    auto run(P params) {
        return desktop.run<U>(std::move(params));
    }

    Device desktop;
};

QStringList labelsOf(const QList<CrmFilterOptionEntity>& options) {
    QStringList labels;
    for (const auto& o : options) labels << o.label;
    return labels;
}

TEST_F(CrmStandinTest, TheSampleUserReadsTheLifecycleTreeOptionsAndFields) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));

    const auto domains = run<GetCrmLifecycleDomainsUseCase>();
    ASSERT_TRUE(domains.isRight());
    const auto& tree = domains.right();
    ASSERT_EQ(tree.size(), 3);  // the disabled one is left out
    EXPECT_EQ(tree[0].key, "leads");
    EXPECT_TRUE(tree[0].isLead);
    EXPECT_EQ(tree[0].pipelines.first().name, "inbound_leads");
    EXPECT_EQ(tree[1].key, "sales");
    EXPECT_EQ(tree[2].recordName, "Partnerships");
    const auto sales = tree[1].defaultPipeline();
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->name, "New business");
    QStringList stages;
    for (const auto& s : sales->stages) stages << s.name + u' ' + QString::number(s.probability);
    EXPECT_EQ(stages, (QStringList{"Qualified 10", "Proposal 25.5", "Negotiation 60", "Won 100", "Lost 0"}));
    EXPECT_EQ(sales->stages.last().kind, CrmStageKind::lost);
    EXPECT_TRUE(tree[1].pipelines[1].requiresOutcomeReason);

    const struct {
        CrmFilterOptionKind kind;
        QStringList labels;
    } lists[] = {
        {CrmFilterOptionKind::sources, {"Website", "Referral", "Trade fair", "Cold call"}},
        {CrmFilterOptionKind::tags, {"VIP", "Renewal due", "Partner"}},
        {CrmFilterOptionKind::products, {"Design retainer", "Brand workshop"}},
        {CrmFilterOptionKind::lostReasons, {"Price too high", "Went with a competitor", "No budget this year"}},
        {CrmFilterOptionKind::industries, {"Retail", "Software", "Hospitality"}},
        {CrmFilterOptionKind::companySizes, {"1-10", "11-50", "51-200", "200+"}},
    };
    for (const auto& list : lists) {
        const auto options = run<GetCrmFilterOptionsUseCase>(list.kind);
        ASSERT_TRUE(options.isRight()) << toString(list.kind).toStdString();
        EXPECT_EQ(labelsOf(options.right()), list.labels) << toString(list.kind).toStdString();
    }
    const auto users = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::users);
    ASSERT_TRUE(users.isRight());
    EXPECT_TRUE(labelsOf(users.right()).contains("Ana Petrescu"));
    EXPECT_TRUE(labelsOf(users.right()).contains("Lee Moran"));

    // Three pages of countries, sorted here.
    const auto countries = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::countries);
    ASSERT_TRUE(countries.isRight());
    const QStringList names = labelsOf(countries.right());
    EXPECT_EQ(names.size(), 24);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains("Hungary"));

    const auto assets = run<GetCrmSourceAssetsUseCase>();
    ASSERT_TRUE(assets.isRight());
    ASSERT_EQ(assets.right().size(), 3);
    EXPECT_EQ(assets.right()[1].name, "@northwind.studio");
    EXPECT_EQ(assets.right()[0].platform, "Facebook");

    // Two pages of contact fields; the inactive and the deleted one left out.
    const auto contactFields = run<GetCrmEntityCustomFieldsUseCase>(QStringLiteral("contact"));
    ASSERT_TRUE(contactFields.isRight());
    QSet<QString> types;
    QSet<qint64> ids;
    for (const auto& f : contactFields.right()) {
        types.insert(f.type);
        ids.insert(f.id);
    }
    EXPECT_EQ(contactFields.right().size(), 17);
    EXPECT_EQ(types.size(), 16);
    EXPECT_FALSE(ids.contains(217));
    EXPECT_FALSE(ids.contains(218));
    EXPECT_EQ(contactFields.right().first().code, "pronouns");  // without a group, first
    EXPECT_EQ(contactFields.right().first().labelIn("ro"), "Pronouns");
    const auto company = run<GetCrmEntityCustomFieldsUseCase>(QStringLiteral("company"));
    ASSERT_TRUE(company.isRight());
    EXPECT_EQ(company.right().size(), 3);

    const auto renewals = run<GetCrmPipelineCustomFieldsUseCase>(qint64(11));
    ASSERT_TRUE(renewals.isRight());
    QStringList codes;
    for (const auto& f : renewals.right()) codes << f.code + u'=' + f.labelIn("en");
    // By group ("Details" before "Commercial"), then by order; "Close notes" as its domain names it.
    EXPECT_EQ(codes, (QStringList{"renewal_date=Renewal date", "close_reason=Close notes", "budget_owner=Budget owner",
                                  "contract_value=Contract value"}));
}

TEST_F(CrmStandinTest, AnOrganisationWithoutTheCrmIsRefused) {
    // "Harbor Labs" signs in by e-mail code only.
    const auto request = desktop.run<auth_domain::RequestOtpCodeUseCase>(
        auth_domain::RequestOtpCodeParams{kDemo, QStringLiteral("harbor")});
    ASSERT_TRUE(request.isRight());
    const auto code = services.lastOtpCode(kDemo);
    ASSERT_TRUE(code);
    ASSERT_TRUE(desktop
                    .run<auth_domain::VerifyOtpCodeUseCase>(
                        auth_domain::VerifyOtpCodeParams{*code, request.right().otpAccessToken})
                    .isRight());
    ASSERT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"harbor"}).isRight());
    desktop.takeApplications(QStringLiteral("harbor"));
    EXPECT_FALSE(desktop.locator.get<common::AuthSession>()->getAppByName(QStringLiteral("crm")));
    const auto domains = run<GetCrmLifecycleDomainsUseCase>();
    ASSERT_TRUE(domains.isLeft());
    ASSERT_TRUE(domains.left()->is<common::ServerFailure>());
    EXPECT_EQ(domains.left()->as<common::ServerFailure>()->statusCode(), 403);
    const auto options = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::countries);
    ASSERT_TRUE(options.isLeft());
    EXPECT_EQ(options.left()->as<common::ServerFailure>()->statusCode(), 403);
}

}  // namespace
