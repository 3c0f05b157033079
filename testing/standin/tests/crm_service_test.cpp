// The stand-in's CRM service answers the program's own CRM data layer,
// signed in as the sample user, over 127.0.0.1.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "crm_di/di.h"
#include "crm_domain/modules/activity/usecases/get_crm_activity_feed_use_case.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_domain/modules/contacts/usecases/get_crm_companies_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_company_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contact_permissions_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contact_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contacts_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_lead_statuses_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_lead_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_leads_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_company_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_contact_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_contact_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_lead_use_case.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversation_messages_use_case.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversations_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_entity_custom_fields_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_source_assets_use_case.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "crm_domain/modules/opportunities/usecases/create_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunities_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_products_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_statuses_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/move_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/update_crm_opportunity_custom_fields_use_case.h"
#include "crm_domain/modules/opportunities/usecases/update_crm_opportunity_use_case.h"
#include "crm_domain/modules/tasks/usecases/add_task_checklist_item_use_case.h"
#include "crm_domain/modules/tasks/usecases/create_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_board_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_owner_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_priority_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_status_use_case.h"
#include "crm_domain/modules/views/usecases/get_crm_saved_views_use_case.h"
#include "crm_domain/modules/views/usecases/save_crm_view_use_case.h"
#include "raw_http.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"
#include "standin_fixture.h"

using namespace crm_domain;

namespace {

// Holds one device with the CRM layer registered but nobody signed in. Each test signs in itself,
// which lets one of them choose an organisation that has no CRM.
class CrmStandinTest : public StandinTest {
protected:
    // The base set-up comes first, then the CRM use cases are registered in the device's locator.
    // This has to happen before a test body calls run(), which looks them up there.
    void SetUp() override {
        StandinTest::SetUp();
        crm_di::initCrmDi(desktop.locator);
    }
    // For use cases without parameters. It takes the use case from the locator, calls it and waits
    // for the answer, so the steps of a test run strictly one after another. It asks as the user
    // of `desktop`; a second device needs its own locator or its own run().
    template <class U>
    auto run() {
        return await(desktop.locator.get<U>()->call());
    }
    // P is deduced from the argument, so the call has to spell out the type: a plain 11 would
    // deduce int, which is why the tests write qint64(11) or a named params struct. A bare braced
    // list can't be passed here at all.
    template <class U, class P>
    auto run(P params) {
        return desktop.run<U>(std::move(params));
    }

    // GoogleTest builds a new fixture object for each test, so a sign-in on this device doesn't
    // carry over to the next one.
    Device desktop;
};

// Keeps the order of the options, so comparing the result with a list checks the order as well as
// the labels.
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
    // An assertion and not an expectation, because the lines below index the list up to tree[2].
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
    // QString::number writes no needless decimals: 10 becomes "10" while 25.5 keeps its fraction,
    // which gives "Proposal 25.5". A probability rounded to a whole number on the way would show
    // up here.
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
    // The kind is streamed into both checks, since the same two lines run for six lists and the
    // failure must tell which one broke.
    for (const auto& list : lists) {
        const auto options = run<GetCrmFilterOptionsUseCase>(list.kind);
        ASSERT_TRUE(options.isRight()) << toString(list.kind).toStdString();
        EXPECT_EQ(labelsOf(options.right()), list.labels) << toString(list.kind).toStdString();
    }
    // The user list is checked by membership, so further users or another order don't break this
    // test.
    const auto users = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::users);
    ASSERT_TRUE(users.isRight());
    EXPECT_TRUE(labelsOf(users.right()).contains("Ana Petrescu"));
    EXPECT_TRUE(labelsOf(users.right()).contains("Lee Moran"));

    // Three pages of countries, sorted here.
    const auto countries = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::countries);
    ASSERT_TRUE(countries.isRight());
    const QStringList names = labelsOf(countries.right());
    EXPECT_EQ(names.size(), 24);
    // The list is compared with a sorted copy of itself, so the order is checked without spelling
    // out the 24 names. std::sort uses QString's plain comparison, not the locale's, so both sides
    // must follow that one.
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
    // 17 fields with 16 distinct types mean that exactly one type occurs twice.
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
    // Code and label are joined, as in "renewal_date=Renewal date", so the one comparison below
    // covers which fields come, their order and their English labels.
    for (const auto& f : renewals.right()) codes << f.code + u'=' + f.labelIn("en");
    // By group ("Details" before "Commercial"), then by order; "Close notes" as its domain names it.
    EXPECT_EQ(codes, (QStringList{"renewal_date=Renewal date", "close_reason=Close notes", "budget_owner=Budget owner",
                                  "contract_value=Contract value"}));
}

TEST_F(CrmStandinTest, ThePipelineListsFilterSearchSortAndPage) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    // ASSERT macros return void and can't be used in a lambda that returns a page. A failed call
    // is therefore recorded with EXPECT and yields an empty page; the size checks of the callers
    // then stop the test before an index is used.
    const auto list = [&](GetCrmOpportunitiesUseCaseParams p) {
        const auto answer = run<GetCrmOpportunitiesUseCase>(std::move(p));
        EXPECT_TRUE(answer.isRight());
        return answer.isRight() ? answer.right() : crm_domain::CrmOpportunitiesPageEntity{};
    };
    // Every stage of "New business" holds deals; some have no value, no owner, or dollars.
    const auto all = list({.pipelineId = 10, .perPage = 200});
    // A page size of 200 is above the 150 deals, so this one page is the whole pipeline and the
    // counts below cover all of it.
    ASSERT_EQ(all.opportunities.size(), 150);
    QSet<qint64> stages;
    int unvalued = 0, unowned = 0, dollars = 0, old = 0;
    const auto now = common::DateTime::now();
    for (const auto& o : all.opportunities) {
        // A deal without a stage would put 0 in the set and fail the comparison with 101 to 105
        // below.
        stages.insert(o.stageId.value_or(0));
        unvalued += !o.value;
        unowned += !o.owner;
        dollars += o.currency == QStringLiteral("$");
        // Counts the deals that entered their stage more than 700 days ago. The first operand
        // guards the dereference for deals without such a date.
        old +=
            o.stageEnteredAt && now.differenceInMicroseconds(*o.stageEnteredAt) > 700 * common::DateTime::kMicrosPerDay;
    }
    // Equality of the sets says two things: none of the five stages is empty, and no deal sits in
    // a stage outside them.
    EXPECT_EQ(stages, (QSet<qint64>{101, 102, 103, 104, 105}));
    EXPECT_GT(unvalued, 0);
    EXPECT_GT(unowned, 0);
    EXPECT_GT(dollars, 0);
    EXPECT_GT(old, 0);
    // Pages of 50 by default.
    const auto first = list({.pipelineId = 10});
    EXPECT_EQ(first.opportunities.size(), 50);
    // 50 of 150 deals are shown, so the answer has to name page 2 as the next one.
    EXPECT_EQ(first.next, 2);

    // Search in the number, the contact and the company too.
    const auto byNumber = list({.pipelineId = 10, .search = QStringLiteral("OPP-215")});
    ASSERT_EQ(byNumber.opportunities.size(), 1);
    EXPECT_EQ(byNumber.opportunities[0].id, 215);
    const auto byCompany = list({.pipelineId = 10, .search = QStringLiteral("bluefin")});
    // Without this check an empty answer would let the loop below pass without testing anything.
    ASSERT_FALSE(byCompany.opportunities.isEmpty());
    for (const auto& o : byCompany.opportunities) EXPECT_EQ(o.companyName, QStringLiteral("Bluefin Labs"));

    // The filter keys: stage, value range and owner.
    crm_domain::CrmOpportunityFilters filters;
    filters.stageIds = {102};
    filters.valueMin = 5000;
    const auto big = list({.pipelineId = 10, .filters = filters, .perPage = 200});
    ASSERT_FALSE(big.opportunities.isEmpty());
    for (const auto& o : big.opportunities) {
        EXPECT_EQ(o.stageId, 102);
        // The value is an optional decimal text. A deal without one counts as 0 here, so it fails
        // against 5000 instead of being dereferenced.
        EXPECT_GE(o.value.value_or("0").toDouble(), 5000);
    }
    // Ordered by value, highest first, those without one last.
    const auto byValue = list({.pipelineId = 10, .ordering = QStringLiteral("-value"), .perPage = 200});
    ASSERT_EQ(byValue.opportunities.size(), 150);
    // Looks at the two ends of the list: the first two values must not rise, and the last deal
    // must have no value. That such deals exist is shown by the unvalued count above.
    EXPECT_GE(byValue.opportunities[0].value->toDouble(), byValue.opportunities[1].value->toDouble());
    EXPECT_FALSE(byValue.opportunities.last().value);
    const auto byName = list({.pipelineId = 11, .ordering = QStringLiteral("name")});
    ASSERT_GE(byName.opportunities.size(), 9);
    EXPECT_EQ(byName.opportunities[0].name, "Atlas support plan");

    // The lead pipeline's deals carry their leads.
    const auto leads = list({.pipelineId = 13});
    ASSERT_EQ(leads.opportunities.size(), 12);
    EXPECT_TRUE(leads.opportunities[0].leadId);

    // "Locked renewal" refuses every move, with its reason.
    const auto locked = run<MoveCrmOpportunityUseCase>(MoveCrmOpportunityUseCaseParams{110, 112, std::nullopt});
    ASSERT_TRUE(locked.isLeft());
    // The failure's type is asserted first, because the lines below dereference the result of
    // as<ServerFailure>().
    ASSERT_TRUE(locked.left()->is<common::ServerFailure>());
    EXPECT_EQ(locked.left()->as<common::ServerFailure>()->statusCode(), 400);
    // The empty default stands in when the body has no "detail", so a missing reason fails the
    // comparison instead of throwing.
    EXPECT_EQ(locked.left()->as<common::ServerFailure>()->errorObject()->value("detail", ""),
              "This renewal is locked until its contract ends.");
}

TEST_F(CrmStandinTest, AnOrganisationWithoutTheCrmIsRefused) {
    // "Harbor Labs" signs in by e-mail code only.
    const auto request = desktop.run<auth_domain::RequestOtpCodeUseCase>(
        auth_domain::RequestOtpCodeParams{kDemo, QStringLiteral("harbor")});
    ASSERT_TRUE(request.isRight());
    const auto code = services.lastOtpCode(kDemo);
    // The code is an optional that is dereferenced in the next call, so the test ends here if none
    // was sent.
    ASSERT_TRUE(code);
    ASSERT_TRUE(desktop
                    .run<auth_domain::VerifyOtpCodeUseCase>(
                        auth_domain::VerifyOtpCodeParams{*code, request.right().otpAccessToken})
                    .isRight());
    ASSERT_TRUE(
        desktop.run<super_domain::SyncCurrentUserUseCase>(super_domain::SyncCurrentUserParams{"harbor"}).isRight());
    desktop.takeApplications(QStringLiteral("harbor"));
    // The session lists no "crm" application, yet the use cases are still called below: the
    // refusal with 403 has to come from the service, not from a check on the device.
    EXPECT_FALSE(desktop.locator.get<common::AuthSession>()->getAppByName(QStringLiteral("crm")));
    const auto domains = run<GetCrmLifecycleDomainsUseCase>();
    ASSERT_TRUE(domains.isLeft());
    ASSERT_TRUE(domains.left()->is<common::ServerFailure>());
    EXPECT_EQ(domains.left()->as<common::ServerFailure>()->statusCode(), 403);
    // This list is read over several pages, so it also shows that a refusal during paging comes
    // back as a failure and not as an empty list.
    const auto options = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::countries);
    ASSERT_TRUE(options.isLeft());
    EXPECT_EQ(options.left()->as<common::ServerFailure>()->statusCode(), 403);
}

}  // namespace

namespace {

using crm_domain::CrmOpportunityField;

TEST_F(CrmStandinTest, TheSampleUserWorksAnOpportunityThroughItsStages) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));

    // Three pages of 50 in "New business".
    int pages = 0;
    qint64 rows = 0;
    std::optional<qint64> page;
    // The first request names no page; after that `next` of each answer is the page to ask for.
    // The limit of 10 ends the loop if `next` never runs out, and the check for 3 pages then
    // fails.
    do {
        const auto answer =
            run<GetCrmOpportunitiesUseCase>(GetCrmOpportunitiesUseCaseParams{.pipelineId = 10, .page = page});
        ASSERT_TRUE(answer.isRight());
        ++pages;
        rows += answer.right().opportunities.size();
        // `count` is the total of the pipeline, so it reads 150 on every page, while the rows of
        // the pages have to add up to the same number.
        EXPECT_EQ(answer.right().count, 150);
        page = answer.right().next;
    } while (page && pages < 10);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(rows, 150);
    const auto renewals = run<GetCrmOpportunitiesUseCase>(GetCrmOpportunitiesUseCaseParams{.pipelineId = 11});
    ASSERT_TRUE(renewals.isRight());
    QList<qint64> ids;
    for (const auto& o : renewals.right().opportunities) ids << o.id;
    // Deals 101 and 102 have to exist here, because their products are read further down.
    EXPECT_TRUE(ids.contains(101) && ids.contains(102));

    // A new one, in the pipeline's first stage.
    CrmNewOpportunity fresh;
    fresh.pipelineId = 11;
    // The blanks around the note are there to be trimmed: the answer to the phone update below
    // reads "Met at the fair".
    fresh.notes = QStringLiteral(" Met at the fair ");
    fresh.tagIds = {2};
    const auto created = run<CreateCrmOpportunityUseCase>(fresh);
    ASSERT_TRUE(created.isRight());
    // The updates and moves below act on this one deal, and each builds on what the previous one
    // stored, so their order matters.
    const qint64 id = created.right().id;
    EXPECT_EQ(created.right().stageId, 111);

    // Its phone: an international number is stored as its digits; a national one is refused and the stored one stays.
    const auto phoned = run<UpdateCrmOpportunityUseCase>(
        UpdateCrmOpportunityUseCaseParams{id, {CrmOpportunityField::phone, QStringLiteral("+40 (721) 123-456")}});
    ASSERT_TRUE(phoned.isRight());
    // Blanks, brackets and the dash go and the plus stays: "+40 (721) 123-456" becomes
    // "+40721123456".
    EXPECT_EQ(phoned.right().phone, "+40721123456");
    // An update names a single field, so the note written at creation must come back unchanged.
    EXPECT_EQ(phoned.right().notes, "Met at the fair");
    const auto national = run<UpdateCrmOpportunityUseCase>(
        UpdateCrmOpportunityUseCaseParams{id, {CrmOpportunityField::phone, QStringLiteral("0721 123 456")}});
    ASSERT_TRUE(national.isLeft());
    // The refusal is an OtherFailure with the message of CrmPhoneDigits, not a ServerFailure with
    // a status code.
    EXPECT_EQ(national.left()->as<common::OtherFailure>()->message(), CrmPhoneDigits::kMessage);
    // The refused update returned no record, so the deal is read again to see which phone is
    // stored.
    const auto stored = run<GetCrmOpportunityUseCase>(id);
    ASSERT_TRUE(stored.isRight());
    EXPECT_EQ(stored.right().phone, "+40721123456");

    // Into "Churned", which needs a lost reason in "Renewals".
    const auto noReason = run<MoveCrmOpportunityUseCase>(MoveCrmOpportunityUseCaseParams{id, 113, std::nullopt});
    ASSERT_TRUE(noReason.isLeft());
    EXPECT_EQ(noReason.left()->as<common::ServerFailure>()->statusCode(), 400);
    // The same move as before, now with 2 as the lost reason. The record answers with that
    // reason's name, the second label of the lost reasons list.
    const auto lost = run<MoveCrmOpportunityUseCase>(MoveCrmOpportunityUseCaseParams{id, 113, 2});
    ASSERT_TRUE(lost.isRight());
    ASSERT_TRUE(lost.right().stage);
    EXPECT_EQ(lost.right().stage->name, "Churned");
    EXPECT_EQ(lost.right().stage->kind, "LOST");
    ASSERT_TRUE(lost.right().reason);
    EXPECT_EQ(lost.right().reason->name, "Went with a competitor");

    // A custom value saved and one cleared.
    const auto saved = run<UpdateCrmOpportunityCustomFieldsUseCase>(
        UpdateCrmOpportunityCustomFieldsUseCaseParams{id, {{404, {{{"value", "2025-01-31"}}}}}});
    ASSERT_TRUE(saved.isRight());
    // The new deal had no custom values, so the saved one is the only entry.
    ASSERT_EQ(saved.right().customFields.size(), 1);
    EXPECT_EQ(saved.right().customFields.first().valueText, "2025-01-31");
    const auto cleared =
        run<UpdateCrmOpportunityCustomFieldsUseCase>(UpdateCrmOpportunityCustomFieldsUseCaseParams{id, {{404, {}}}});
    // A field id with an empty list of values clears that field. The entry then disappears from
    // the record rather than staying with an empty text.
    ASSERT_TRUE(cleared.isRight());
    EXPECT_TRUE(cleared.right().customFields.isEmpty());

    const auto stages = run<GetCrmOpportunityStatusesUseCase>(qint64(10));
    ASSERT_TRUE(stages.isRight());
    // The same five stages that the lifecycle tree shows for this pipeline, here read through a
    // use case of their own.
    ASSERT_EQ(stages.right().size(), 5);
    EXPECT_EQ(stages.right().first().name, "Qualified");
    const auto products = run<GetCrmOpportunityProductsUseCase>(qint64(102));
    ASSERT_TRUE(products.isRight());
    ASSERT_EQ(products.right().size(), 2);
    EXPECT_EQ(products.right()[1].price, 900);
    // The first renewal sells in two currencies.
    const auto mixed = run<GetCrmOpportunityProductsUseCase>(qint64(101));
    // Each product line carries its own currency, so the lines of one deal can't simply be added
    // up.
    ASSERT_TRUE(mixed.isRight());
    ASSERT_EQ(mixed.right().size(), 2);
    EXPECT_EQ(mixed.right()[0].currency, "EUR");
    EXPECT_EQ(mixed.right()[1].currency, "USD");

    // The source, the close reason and the company are stored as the record names them; the
    // responsible is chosen by the id of the users list.
    const auto sourced = run<UpdateCrmOpportunityUseCase>(
        UpdateCrmOpportunityUseCaseParams{id, {CrmOpportunityField::source, qint64(2)}});
    ASSERT_TRUE(sourced.isRight());
    // The update sends the id 2, and the record answers with the name, here the second label of
    // the sources list.
    EXPECT_EQ(sourced.right().sourceName, "Referral");
    // The deal already has a reason from its move to "Churned". This update replaces "Went with a
    // competitor" with "Price too high" without another move.
    const auto reasoned = run<UpdateCrmOpportunityUseCase>(
        UpdateCrmOpportunityUseCaseParams{id, {CrmOpportunityField::reason, qint64(1)}});
    ASSERT_TRUE(reasoned.isRight());
    ASSERT_TRUE(reasoned.right().reason);
    EXPECT_EQ(reasoned.right().reason->name, "Price too high");
    const auto companies = run<GetCrmCompaniesUseCase>(CrmRecordsPageUseCaseParams{std::nullopt, std::nullopt, 30});
    ASSERT_TRUE(companies.isRight());
    // The company is copied, because its id goes into the update and its name is compared with the
    // answer afterwards.
    const auto company = companies.right().items.first();
    const auto linked = run<UpdateCrmOpportunityUseCase>(
        UpdateCrmOpportunityUseCaseParams{id, {CrmOpportunityField::company, company.id}});
    ASSERT_TRUE(linked.isRight());
    ASSERT_TRUE(linked.right().company);
    EXPECT_EQ(linked.right().company->name, company.name);
    // The owner's id is sent as text, hence the QString::number in the call below, while the
    // source and the reason above go as numbers.
    const auto users = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::users);
    ASSERT_TRUE(users.isRight());
    const auto owned = run<UpdateCrmOpportunityUseCase>(
        UpdateCrmOpportunityUseCaseParams{id, {CrmOpportunityField::owner, QString::number(users.right().last().id)}});
    ASSERT_TRUE(owned.isRight());
    ASSERT_TRUE(owned.right().owner);
    // Compares with the label of the chosen entry, so the test doesn't depend on who happens to be
    // last in the list.
    EXPECT_EQ(owned.right().owner->name, users.right().last().label);
}

}  // namespace

namespace {

// Reads a directory in pages of 50 until no next page is named, and gives back the rows of them
// all. U and Row can't be deduced from the arguments, so callers name both. `pages` is reset on
// each call and counts the successful answers: 400 contacts make 8.
template <class U, class Row>
QList<Row> everyPage(Device& desktop, const std::optional<QString>& search, int* pages) {
    QList<Row> rows;
    std::optional<qint64> page;
    *pages = 0;
    // The limit of 10 pages stops the loop if the service keeps naming a next page. It also means
    // that this helper reads at most 500 rows.
    do {
        const auto answer = desktop.run<U>(CrmRecordsPageUseCaseParams{search, page, 50});
        EXPECT_TRUE(answer.isRight());
        // EXPECT doesn't stop the function, and a failed answer has no rows to read. The rows
        // collected so far are returned, and the callers' size checks then fail.
        if (answer.isLeft()) break;
        ++*pages;
        rows += answer.right().items;
        page = answer.right().nextPage;
    } while (page && *pages < 10);
    return rows;
}

TEST_F(CrmStandinTest, NewBusinessAsksForItsRequiredFieldsAndNamesTheNewDeal) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    const auto fields = run<GetCrmPipelineCustomFieldsUseCase>(qint64(10));
    ASSERT_TRUE(fields.isRight());
    QStringList ungrouped;
    QStringList required;
    for (const auto& f : fields.right()) {
        // Collects the codes of fields without a group; the number of them is compared below, not
        // the codes.
        if (!f.group) ungrouped << f.code;
        if (f.isRequired) required << f.type;
    }
    EXPECT_EQ(ungrouped.size(), 9);
    // The order counts too: the required fields have to come as a text, then a boolean, then a
    // user.
    EXPECT_EQ(required, (QStringList{"text", "boolean", "user"}));

    // Without its PO number: refused by that field's code, and nothing is made.
    CrmNewOpportunity deal;
    deal.pipelineId = 10;
    // Field 405 is the PO number, as the second attempt below shows. It is sent with two blanks,
    // which must count as missing; the boolean 406 is filled in so that it can't be the cause of
    // the refusal.
    deal.customFieldValues = {{406, {{{"value", "true"}}}}, {405, {{{"value", "  "}}}}};
    const auto refused = run<CreateCrmOpportunityUseCase>(deal);
    ASSERT_TRUE(refused.isLeft());
    const auto* server = refused.left()->as<common::ServerFailure>();
    // The pointer is dereferenced in the two lines below, so a failure of another type has to end
    // the test here.
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->statusCode(), 400);
    // The whole body is compared, so a complaint about a second field would fail the test as well.
    EXPECT_EQ(*server->errorObject(), common::Json({{"po_number", {"This field is required."}}}));

    // With it: named by the domain's two letters and the next number, its values kept.
    deal.customFieldValues = {{405, {{{"value", "PO-77"}}}}, {406, {{{"value", "true"}}}}};
    const auto first = run<CreateCrmOpportunityUseCase>(deal);
    const auto second = run<CreateCrmOpportunityUseCase>(deal);
    // Both answers are checked at once, because the lines below read the id and the name out of
    // them.
    ASSERT_TRUE(first.isRight() && second.isRight());
    EXPECT_EQ(first.right().name, QStringLiteral("OP-%1").arg(first.right().id));
    // Holds as long as no other deal is created between the two calls. The name follows from the
    // id: a deal with the id 900 would be called "OP-900".
    EXPECT_EQ(second.right().id, first.right().id + 1);
    EXPECT_EQ(first.right().pipelineId, 10);
    // Read back from the service, so that the name is known to be stored and not just part of the
    // creation's answer.
    const auto stored = run<GetCrmOpportunityUseCase>(first.right().id);
    ASSERT_TRUE(stored.isRight());
    EXPECT_EQ(stored.right().name, first.right().name);
}

TEST_F(CrmStandinTest, TheSampleUserPagesThroughContactsCompaniesAndLeads) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    int pages = 0;
    const auto contacts = everyPage<GetCrmContactsUseCase, CrmContactListItemEntity>(desktop, std::nullopt, &pages);
    // 400 contacts in pages of 50.
    EXPECT_EQ(pages, 8);
    ASSERT_EQ(contacts.size(), 400);
    int withPhone = 0;
    int withCompany = 0;
    for (const auto& c : contacts) {
        if (c.phone) ++withPhone;
        if (c.companyName) ++withCompany;  // from "company" or the first of "companies"
        // A contact may have no phone, but a phone that is there has to be in international form.
        EXPECT_TRUE(!c.phone || c.phone->startsWith(u'+'));
    }
    EXPECT_EQ(withPhone, 300);    // every fourth has no phone
    EXPECT_EQ(withCompany, 368);  // every eleventh but the fifths has none, nor has the blank company's
    // In the order asked for: by first and last name, the nameless last.
    EXPECT_EQ(contacts.first().name(), "24/7 Support Desk");
    EXPECT_EQ(contacts.last().name(), "");
    // Compares each contact with the one before it, by first name in lower case. The bound i + 1
    // leaves out the last contact, whose name is empty and who would otherwise break the rising
    // order.
    for (qsizetype i = 1; i + 1 < contacts.size(); ++i)
        EXPECT_LE(QString::localeAwareCompare(contacts[i - 1].firstName.toLower(), contacts[i].firstName.toLower()), 0)
            << contacts[i].firstName.toStdString();
    const auto companies = everyPage<GetCrmCompaniesUseCase, CrmCompanyListItemEntity>(desktop, std::nullopt, &pages);
    // 120 companies in pages of 50: two full ones and one with 20.
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(companies.size(), 120);
    EXPECT_EQ(companies.first().name, "7 Seas Trading");
    EXPECT_EQ(companies.last().name, "#664");
    EXPECT_EQ(companies.first().contactCount, 3);
    const auto leads = everyPage<GetCrmLeadsUseCase, CrmLeadListItemEntity>(desktop, std::nullopt, &pages);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(leads.size(), 80);
    QSet<QString> statuses;
    // A lead without a status would add an empty name to the set and fail the comparison.
    for (const auto& l : leads) statuses.insert(l.statusName.value_or(QString()));
    EXPECT_EQ(statuses, (QSet<QString>{"New", "Contacted", "Qualified", "Referred", "Converted"}));
    EXPECT_EQ(leads.first().id, 801);  // newest first
    // The blanks around the search text must be trimmed. The "@" pins the number: "contact7" alone
    // would also fit an address such as contact70@.
    const auto searched =
        everyPage<GetCrmContactsUseCase, CrmContactListItemEntity>(desktop, QStringLiteral("  contact7@  "), &pages);
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(searched.first().email, "contact7@example.test");
}

}  // namespace

namespace {

TEST_F(CrmStandinTest, TheSampleUserReadsAContactACompanyAndALeadWhole) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    const auto contact = run<GetCrmContactUseCase>(qint64(501));
    ASSERT_TRUE(contact.isRight());
    EXPECT_EQ(contact.right().name(), "Radu Ionescu");
    // Its company, which its page opens.
    ASSERT_EQ(contact.right().companies.size(), 1);
    EXPECT_EQ(contact.right().companies.first().id, 602);
    EXPECT_EQ(contact.right().companies.first().name, "Company 2");
    ASSERT_EQ(contact.right().phones.size(), 2);
    // The primary phone is expected in front, so a caller may show the first one as the main
    // number.
    EXPECT_TRUE(contact.right().phones.first().isPrimary);
    const auto permissions = run<GetCrmContactPermissionsUseCase>(qint64(501));
    ASSERT_TRUE(permissions.isRight());
    EXPECT_EQ(permissions.right().marketingStatus, "opted_in");
    EXPECT_EQ(permissions.right().operationalStatus, "allowed");
    const auto company = run<GetCrmCompanyUseCase>(qint64(601));
    ASSERT_TRUE(company.isRight());
    EXPECT_EQ(company.right().phones.size(), 3);  // the main one and two of the additional ones
    EXPECT_EQ(company.right().industryName, "Retail");
    // The people whose record links it, the first its primary contact.
    ASSERT_EQ(company.right().contacts.size(), 3);
    // The order matters here as well: the person marked as primary is expected first.
    EXPECT_EQ(company.right().contacts.first().id, 620);
    EXPECT_TRUE(company.right().contacts.first().isPrimary);
    const auto lead = run<GetCrmLeadUseCase>(qint64(801));
    ASSERT_TRUE(lead.isRight());
    EXPECT_EQ(lead.right().leadTypeId, 1);
    // The argument 1 equals the lead type just read. Three statuses come back for it, fewer than
    // the five names found among the leads of the whole list.
    const auto statuses = run<GetCrmLeadStatusesUseCase>(qint64(1));
    ASSERT_TRUE(statuses.isRight());
    EXPECT_EQ(statuses.right().size(), 3);
    // An unknown id must come back as a failure with 404, not as an empty contact.
    const auto missing = run<GetCrmContactUseCase>(qint64(9999));
    ASSERT_TRUE(missing.isLeft());
    EXPECT_EQ(missing.left()->as<common::ServerFailure>()->statusCode(), 404);
}

}  // namespace

namespace {

// Turns each value into "group:id", such as "Details:301", with "-" when it has no group. The
// order is kept, so one comparison covers grouping, order and which fields have a value.
QStringList fieldsByGroup(const QList<CrmCustomFieldDisplay>& fields) {
    QStringList out;
    for (const auto& f : fields) out << f.groupName.value_or(QStringLiteral("-")) + u':' + QString::number(f.fieldId);
    return out;
}

TEST_F(CrmStandinTest, TheSampleUserChangesACompanyAContactAndALeadAndReadsThemStored) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));

    // A company's phones: the primary one as "phone", the rest as its
    // additional ones, stored as whole numbers and read back as "+" and digits.
    const QList<CrmContactPhoneEntity> phones = {{std::nullopt, QStringLiteral("0040 721 123 456"), false},
                                                 {std::nullopt, QStringLiteral("+40 (21) 555-0199"), true}};
    const auto phoned =
        run<UpdateCrmCompanyUseCase>(UpdateCrmCompanyUseCaseParams{601, {CrmCompanyField::phones, phones}});
    ASSERT_TRUE(phoned.isRight());
    // The input order is turned round, because the second phone is the primary one and has to
    // lead. In the other, the prefix 00 becomes the plus: "0040 721 123 456" reads "+40721123456".
    EXPECT_EQ(phoned.right().phones, (QStringList{"+40215550199", "+40721123456"}));
    const auto city = run<UpdateCrmCompanyUseCase>(
        UpdateCrmCompanyUseCaseParams{601, {CrmCompanyField::city, QStringLiteral(" Cluj ")}});
    ASSERT_TRUE(city.isRight());
    EXPECT_EQ(city.right().city, "Cluj");
    // The update named the city alone, so the phones stored one step earlier must still be there.
    EXPECT_EQ(city.right().phones, (QStringList{"+40215550199", "+40721123456"}));
    // A national number is refused before anything is sent; the stored phones stay.
    const auto national = run<UpdateCrmCompanyUseCase>(UpdateCrmCompanyUseCaseParams{
        601,
        {CrmCompanyField::phones, QList<CrmContactPhoneEntity>{{std::nullopt, QStringLiteral("0721 123 456"), true}}}});
    ASSERT_TRUE(national.isLeft());
    EXPECT_EQ(national.left()->as<common::OtherFailure>()->message(), CrmPhoneDigits::kMessage);
    // The refused update returned no company. Reading it again shows that both earlier changes,
    // phones and city, are still stored.
    const auto company = run<GetCrmCompanyUseCase>(qint64(601));
    ASSERT_TRUE(company.isRight());
    EXPECT_EQ(company.right().phones, (QStringList{"+40215550199", "+40721123456"}));
    EXPECT_EQ(company.right().city, "Cluj");
    // Its custom-field values come in their definitions' groups.
    EXPECT_EQ(fieldsByGroup(company.right().customFields), (QStringList{"Details:301", "Files and links:303"}));
    // A key the service refuses changes nothing.
    const auto unknownCountry =
        run<UpdateCrmCompanyUseCase>(UpdateCrmCompanyUseCaseParams{601, {CrmCompanyField::country, qint64(99999)}});
    ASSERT_TRUE(unknownCountry.isLeft());
    EXPECT_EQ(unknownCountry.left()->as<common::ServerFailure>()->statusCode(), 400);
    // The stored country is read afresh, because the failed answer says nothing about the record.
    EXPECT_EQ(run<GetCrmCompanyUseCase>(qint64(601)).right().countryName, "Romania");

    // A contact's landline and phones; a new phone gets its id from the service.
    const auto landline = run<UpdateCrmContactUseCase>(
        UpdateCrmContactUseCaseParams{501, {CrmContactField::landline, QStringLiteral("+373 22 123 456")}});
    ASSERT_TRUE(landline.isRight());
    EXPECT_EQ(landline.right().landline, "+37322123456");
    const auto contactPhones = run<UpdateCrmContactUseCase>(UpdateCrmContactUseCaseParams{
        501,
        {CrmContactField::phones,
         QList<CrmContactPhoneEntity>{{11, QStringLiteral("+40 721 000 001"), false},
                                      {std::nullopt, QStringLiteral("+40 722 000 002"), true}}}});
    ASSERT_TRUE(contactPhones.isRight());
    // Two phones were sent and two come back, so the list replaces the stored one instead of being
    // added to it.
    ASSERT_EQ(contactPhones.right().phones.size(), 2);
    EXPECT_EQ(contactPhones.right().phones[0].number, "+40722000002");  // the primary one first
    EXPECT_TRUE(contactPhones.right().phones[0].isPrimary);
    // The service chooses the id of a new phone, so the test checks that there is one and not
    // which.
    EXPECT_TRUE(contactPhones.right().phones[0].id);
    // This phone was sent with its id 11 and keeps it, although it now stands second.
    EXPECT_EQ(contactPhones.right().phones[1].id, 11);
    // The landline is a field of its own and must survive an update of the phones.
    EXPECT_EQ(contactPhones.right().landline, "+37322123456");

    // Its custom-field values: one grouped value changed, one cleared, one added.
    const auto before = run<GetCrmContactUseCase>(qint64(501));
    // The values are read before the change, so that the next comparison shows what the update
    // itself did.
    ASSERT_TRUE(before.isRight());
    EXPECT_EQ(fieldsByGroup(before.right().customFields), (QStringList{"Details:201", "Commercial:204", "-:219"}));
    const auto fields = run<UpdateCrmContactCustomFieldsUseCase>(UpdateCrmContactCustomFieldsUseCaseParams{
        501, {{201, {{{"value", "Rada"}}}}, {204, {}}, {214, {{{"value", "rada@work.test"}}}}}});
    ASSERT_TRUE(fields.isRight());
    // 204 was sent with an empty list and is gone, 214 is new, and 219 stays because the update
    // doesn't mention it. The value without a group comes last.
    EXPECT_EQ(fieldsByGroup(fields.right().customFields), (QStringList{"Details:201", "Files and links:214", "-:219"}));
    EXPECT_EQ(fields.right().customFields.first().valueText, "Rada");

    // A lead's contact: detached, then linked to another one.
    const auto lead = run<GetCrmLeadUseCase>(qint64(801));
    ASSERT_TRUE(lead.isRight());
    // The lead has to have a contact at this point, or the detaching below would prove nothing.
    ASSERT_TRUE(lead.right().contact);
    const auto detached =
        run<UpdateCrmLeadUseCase>(UpdateCrmLeadUseCaseParams{801, {CrmLeadField::contact, std::monostate{}}});
    // std::monostate stands for "no value" in an update, and for the contact field that means
    // detaching it.
    ASSERT_TRUE(detached.isRight());
    EXPECT_FALSE(detached.right().contact);
    // Checks the stored lead as well as the answer, since the answer alone could be right while
    // nothing was saved.
    EXPECT_FALSE(run<GetCrmLeadUseCase>(qint64(801)).right().contact);
    // A lead without a contact: nothing to detach, and it stays so.
    const auto again =
        run<UpdateCrmLeadUseCase>(UpdateCrmLeadUseCaseParams{801, {CrmLeadField::contact, std::monostate{}}});
    ASSERT_TRUE(again.isRight());
    EXPECT_FALSE(again.right().contact);
    const auto linked =
        run<UpdateCrmLeadUseCase>(UpdateCrmLeadUseCaseParams{801, {CrmLeadField::contact, qint64(503)}});
    ASSERT_TRUE(linked.isRight());
    ASSERT_TRUE(linked.right().contact);
    EXPECT_EQ(linked.right().contact->id, 503);
    const auto status = run<UpdateCrmLeadUseCase>(UpdateCrmLeadUseCaseParams{801, {CrmLeadField::status, qint64(2)}});
    ASSERT_TRUE(status.isRight());
    ASSERT_TRUE(status.right().status);
    // The update sends the status id 2 and the record answers with its name. The lead type must
    // stay 1 through this change.
    EXPECT_EQ(status.right().status->name, "Contacted");
    EXPECT_EQ(status.right().leadTypeId, 1);
    const auto leadPhone = run<UpdateCrmLeadUseCase>(
        UpdateCrmLeadUseCaseParams{801, {CrmLeadField::phone, QStringLiteral("+40 744 555 666")}});
    ASSERT_TRUE(leadPhone.isRight());
    EXPECT_EQ(leadPhone.right().phone, "+40744555666");
    // The contact linked two updates earlier must still be there after the status and the phone
    // have changed.
    EXPECT_EQ(leadPhone.right().contact->id, 503);
}

}  // namespace

namespace {

// Keeps the order of the views, so the comparisons below check the sorting too.
QStringList namesOf(const QList<CrmSavedViewEntity>& views) {
    QStringList names;
    for (const auto& v : views) names << v.name;
    return names;
}

TEST_F(CrmStandinTest, EachUserSavesAndReadsTheirOwnViews) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    const auto views = run<GetCrmSavedViewsUseCase>(QStringLiteral("opportunity"));
    ASSERT_TRUE(views.isRight());
    // Yesterday at 11:00 and 10:00, then the undated one.
    EXPECT_EQ(namesOf(views.right()), (QStringList{"Renewals due", "Mine in New business", "Old list"}));
    // The filters are compared as compact JSON text, which puts the keys in a fixed order and also
    // checks the type of each value.
    EXPECT_EQ(views.right().first().filters.dump(), R"({"pipeline":11,"status":[111,112]})");

    const auto saved = run<SaveCrmViewUseCase>(SaveCrmViewUseCaseParams{
        QStringLiteral("opportunity"), QStringLiteral("Big ones"),
        common::Json{{"pipeline", 10}, {"value_over", 1000.0}}, QStringLiteral("kanban"), QStringLiteral("domain:2")});
    ASSERT_TRUE(saved.isRight());
    EXPECT_EQ(saved.right().name, "Big ones");
    // The rest of the key is left open; the test relies on the prefix alone.
    EXPECT_TRUE(saved.right().key.startsWith("view:"));
    const auto again = run<GetCrmSavedViewsUseCase>(QStringLiteral("opportunity"));
    ASSERT_TRUE(again.isRight());
    // The view just saved is the newest and goes to the front, while the undated one stays at the
    // end.
    EXPECT_EQ(namesOf(again.right()), (QStringList{"Big ones", "Renewals due", "Mine in New business", "Old list"}));
    // The whole entity is compared, so the answer to saving must hold the same key, name, filters
    // and dates that a later read gives.
    EXPECT_EQ(again.right().first(), saved.right());
    // The value must stay a floating-point number on its way to the service and back: stored as a
    // whole number it would be written as 1000, without the ".0".
    EXPECT_EQ(again.right().first().filters.dump(), R"({"pipeline":10,"value_over":1000.0})");

    // The second user of the sample reads only their own.
    Device other;
    // The second device has its own locator, so the CRM layer is registered again. run() would
    // still ask as the first user, which is why the use case is called through this locator below.
    crm_di::initCrmDi(other.locator);
    other.signIn(QStringLiteral("lee+ops@quorvel.test"), QStringLiteral("northwind"));
    const auto theirs = await(other.locator.get<GetCrmSavedViewsUseCase>()->call(QStringLiteral("opportunity")));
    ASSERT_TRUE(theirs.isRight());
    EXPECT_EQ(namesOf(theirs.right()), QStringList{"Lee's deals"});
    // run() asks as the first user again. Saved views belong to a kind of record, so those for
    // opportunities don't show up under "company".
    EXPECT_TRUE(run<GetCrmSavedViewsUseCase>(QStringLiteral("company")).right().isEmpty());
}

}  // namespace

namespace {

TEST_F(CrmStandinTest, TheSampleUsersMeetingsOfTodayAndTheOrganisationsMonth) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    // The current day is taken in UTC, to match day(), which builds midnight in UTC. A local date
    // could differ from it around midnight.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const auto day = [](QDate d) { return common::DateTime::utc(d.year(), d.month(), d.day()); };

    // A month over two pages of 200.
    const QDate first(today.year(), today.month(), 1);
    // Both ends of the range are days that count, so the last one is the first plus daysInMonth()
    // - 1: in a month of 31 days, 1 + 30 gives the 31st.
    const auto month = run<GetCrmMeetingsUseCase>(
        GetCrmMeetingsUseCaseParams{day(first), day(first.addDays(first.daysInMonth() - 1)), std::nullopt});
    ASSERT_TRUE(month.isRight());
    EXPECT_EQ(month.right().size(), 244);
    QSet<qint64> ids;
    for (const auto& m : month.right()) ids.insert(m.id);
    // As many distinct ids as rows: no meeting came twice where one page ends and the next begins.
    EXPECT_EQ(ids.size(), 244);

    // Today's of the sample user, by their SSO id.
    const standin::User* demo = services.identity().userByEmail(kDemo);
    ASSERT_TRUE(demo);
    // The same day at both ends asks for that single day, and the third value narrows it to the
    // meetings of one user.
    const auto mine = run<GetCrmMeetingsUseCase>(GetCrmMeetingsUseCaseParams{day(today), day(today), demo->ssoId});
    ASSERT_TRUE(mine.isRight());
    QStringList titles;
    int online = 0;
    for (const auto& m : mine.right()) {
        titles << m.title;
        EXPECT_EQ(m.startsAt.toUtc().year(), today.year());
        // The organizer is dereferenced without a check, so each meeting of this user is taken to
        // have one.
        EXPECT_EQ(m.organizer->email, kDemo);
        if (m.onlineMeetingUrl) ++online;
    }
    EXPECT_TRUE(titles.contains("Northwind renewal call"));
    EXPECT_EQ(online, 2);  // the call and the canceled review
    // Finds a meeting by its title and returns a copy. A title that isn't there gives an empty
    // meeting, so the checks that use it fail on their values.
    const auto find = [&](const char* title) {
        for (const auto& m : mine.right())
            if (m.title == QLatin1String(title)) return m;
        return CrmMeetingEntity{};
    };
    EXPECT_TRUE(find("Print run review").isCanceled());
    EXPECT_EQ(find("Print run review").cancelComment, QStringLiteral("Moved to next week"));
    // The call: two attendees and both users; its address is a page of the stand-in, open to anyone.
    const CrmMeetingEntity call = find("Northwind renewal call");
    // Attendees first, then participants: two names from each list, in this order.
    QStringList people;
    for (const auto& a : call.attendees) people << a.name;
    for (const auto& p : call.participants) people << p.user.name;
    EXPECT_EQ(people, (QStringList{"Radu Ionescu", "Mara Enache", "Ana Petrescu", "Lee Moran"}));
    ASSERT_TRUE(call.onlineMeetingUrl);
    // The start of the address is checked without the port, so the test doesn't depend on which
    // one is in use.
    EXPECT_TRUE(call.onlineMeetingUrl->startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_TRUE(call.onlineMeetingUrl->endsWith(QStringLiteral("/crm/meet/northwind-renewal")));
    RawClient anyone{QString()};
    const RawAnswer room = anyone.send("GET", *call.onlineMeetingUrl);
    EXPECT_EQ(room.status, 200);
    EXPECT_TRUE(room.body.contains("<h1>Northwind renewal call</h1>")) << room.body.constData();
    // Puts another name into the same address. The 404 shows that the service looks the room up
    // and doesn't answer with a page for just any name.
    QString unknown = *call.onlineMeetingUrl;
    unknown.replace(QStringLiteral("northwind-renewal"), QStringLiteral("nobody"));
    EXPECT_EQ(anyone.send("GET", unknown).status, 404);
    // Every fourth of the month's meetings is held online, on a page that answers.
    int heldOnline = 0;
    for (const auto& m : month.right()) {
        // Skips the meetings held in person and those whose room isn't one of the "visit-" pages,
        // such as the renewal call opened above.
        if (!m.onlineMeetingUrl || !m.onlineMeetingUrl->contains(QLatin1String("/meet/visit-"))) continue;
        // All these meetings are counted, but just the first one's page is fetched, which spares
        // the test some sixty requests.
        if (++heldOnline == 1) EXPECT_EQ(anyone.send("GET", *m.onlineMeetingUrl).status, 200);
    }
    EXPECT_EQ(heldOnline, 60);
    EXPECT_TRUE(find("Trade fair").isAllDay);
    EXPECT_TRUE(find("Morning stand-up").endsAt.isBefore(common::DateTime::now()));

    // A record's meetings: the first page of a hundred.
    const auto contact = run<GetCrmContactMeetingsUseCase>(qint64(501));
    ASSERT_TRUE(contact.isRight());
    EXPECT_EQ(contact.right().size(), 36);  // today's online call and every seventh of the month
    EXPECT_EQ(contact.right().first().attendees.first().contactId, 501);
    // The reads by record take just the record's id. They have no range of days and no user,
    // unlike the two reads above.
    const auto opportunity = run<GetCrmOpportunityMeetingsUseCase>(qint64(101));
    ASSERT_TRUE(opportunity.isRight());
    EXPECT_EQ(opportunity.right().size(), 20);
    const auto company = run<GetCrmCompanyMeetingsUseCase>(qint64(601));
    ASSERT_TRUE(company.isRight());
    EXPECT_EQ(company.right().size(), 23);
}

}  // namespace

namespace {

TEST_F(CrmStandinTest, TheSampleUserReadsTheActivityFeedInTheirLanguage) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    // The kinds of entry asked for. The same list goes into both page requests, since a page
    // number has a meaning only within one selection.
    const QStringList overview = {"note", "chat", "task", "document", "lifecycle"};
    const auto first = run<GetCrmActivityFeedUseCase>(GetCrmActivityFeedUseCaseParams{overview, std::nullopt});
    ASSERT_TRUE(first.isRight());
    ASSERT_EQ(first.right().next, 2);
    // The first page of twenty without the hidden, the deleted and the undated entry.
    ASSERT_EQ(first.right().activities.size(), 17);
    // A reference into `first`, which has to stay alive while it is used. The entries come newest
    // first.
    const auto& newest = first.right().activities.first();
    EXPECT_EQ(newest.describedIn("ro"), "A adăugat o notă");
    EXPECT_EQ(newest.describedIn("ru"), "Added a note");  // its Russian text is empty
    EXPECT_EQ(newest.comment, "Follow up next week");
    ASSERT_TRUE(newest.record);
    EXPECT_EQ(newest.record->id, 102);
    const auto second = run<GetCrmActivityFeedUseCase>(GetCrmActivityFeedUseCaseParams{overview, 2});
    ASSERT_TRUE(second.isRight());
    // No next page is named, so the feed for these kinds ends here, with 17 + 10 entries shown in
    // all.
    EXPECT_FALSE(second.right().next);
    EXPECT_EQ(second.right().activities.size(), 10);
    const auto chats = run<GetCrmActivityFeedUseCase>(GetCrmActivityFeedUseCaseParams{{"chat"}, std::nullopt});
    ASSERT_TRUE(chats.isRight());
    EXPECT_EQ(chats.right().activities.size(), 5);  // one of the six has no date
    // The channel belongs to the chat entries, so it is checked in this narrower selection.
    for (const auto& a : chats.right().activities) EXPECT_EQ(a.channel, "whatsapp");
}

}  // namespace

namespace {

// Every page of one inbox view, following "next".
QList<CrmConversationEntity> wholeView(Device& device, const char* scope, std::optional<QString> state, int& pages) {
    QList<CrmConversationEntity> rows;
    std::optional<qint64> page;
    pages = 0;
    // The first request goes out without a page, then `next` is followed. The limit of 20 pages
    // ends the loop if `next` never runs out.
    do {
        const auto answer = device.run<GetCrmConversationsUseCase>(
            GetCrmConversationsUseCaseParams{QLatin1String(scope), state, std::nullopt, page});
        // A failed call drops the pages read so far and returns an empty list without reporting
        // anything itself. The callers notice it, because each of them checks the size or that the
        // list isn't empty.
        if (!answer.isRight()) return {};
        ++pages;
        rows += answer.right().conversations;
        page = answer.right().next;
    } while (page && pages < 20);
    return rows;
}

TEST_F(CrmStandinTest, TheSampleUsersChatsInFourViewsAndEveryKindOfMessage) {
    // The squad layer answers the pause questions further down. It is set up before the sign-in
    // and waited for, and its store goes into this device's own directory.
    await(squad_data::initSquadDi(desktop.locator, desktop.dir.filePath(QStringLiteral("obx-squad"))));
    desktop.signIn(kDemo, QStringLiteral("northwind"));

    // The four views of the chats tab, each over pages of ten.
    int pages = 0;
    const auto all = wholeView(desktop, "all", std::nullopt, pages);
    // 39 chats in pages of ten make four pages, the last one with nine.
    EXPECT_EQ(all.size(), 39);
    EXPECT_EQ(pages, 4);
    const auto mine = wholeView(desktop, "my", QStringLiteral("open"), pages);
    ASSERT_FALSE(mine.isEmpty());
    // At least two pages, so this shows that the scope and the state are kept when the next page
    // is asked for.
    EXPECT_GE(pages, 2);
    for (const auto& c : mine) {
        // The assignee is dereferenced in the next lines. The chat's id is streamed because the
        // check runs for many chats.
        ASSERT_TRUE(c.assignee) << c.id.toStdString();
        EXPECT_TRUE(c.assignee->isMe);
        EXPECT_EQ(c.assignee->name, "Ana Petrescu");
        EXPECT_FALSE(c.isUnassigned);
        EXPECT_TRUE(c.isOpen());
    }
    const auto unassigned = wholeView(desktop, "unassigned", QStringLiteral("open"), pages);
    ASSERT_FALSE(unassigned.isEmpty());
    for (const auto& c : unassigned) {
        // The flag and the missing assignee have to agree: a chat marked as unassigned that still
        // names someone would fail.
        EXPECT_TRUE(c.isUnassigned && !c.assignee && c.isOpen()) << c.id.toStdString();
    }
    const auto closed = wholeView(desktop, "all", QStringLiteral("done"), pages);
    ASSERT_FALSE(closed.isEmpty());
    for (const auto& c : closed) EXPECT_FALSE(c.isOpen());
    // The three values below are gathered from the whole inbox, so it has to hold chats of other
    // users and unread ones too, not just those of the sample user.
    bool someoneElses = false;
    QSet<QString> channels;
    int unread = 0;
    for (const auto& c : all) {
        channels.insert(c.channelCode);
        if (c.assignee && !c.assignee->isMe) someoneElses = true;
        if (!c.isRead) ++unread;
    }
    EXPECT_TRUE(someoneElses);
    EXPECT_GT(unread, 0);
    EXPECT_EQ(channels, (QSet<QString>{"widget", "quorvel_chat", "email", "whatsapp", "telegram", "phone", "signal"}));
    // Looks up a chat in the inbox already read, without a new request. An unknown id gives an
    // empty conversation, which then fails the checks on its fields.
    const auto byId = [&](const char* id) {
        for (const auto& c : all)
            if (c.id == QLatin1String(id)) return c;
        return CrmConversationEntity{};
    };
    // Shown as WhatsApp, addressed as the web chat.
    EXPECT_EQ(byId("wd-proxy").channel, "whatsapp");
    EXPECT_EQ(byId("wd-proxy").channelCode, "widget");

    // The two chats of opportunities with an agent: 101 answers, 102 the sample user paused.
    const auto northwind = byId("wa-northwind");
    const auto harbor = byId("tg-harbor");
    EXPECT_EQ(northwind.opportunityId, 101);
    EXPECT_TRUE(northwind.isUnassigned);
    EXPECT_EQ(harbor.opportunityId, 102);
    ASSERT_TRUE(harbor.assignee);
    EXPECT_TRUE(harbor.assignee->isMe);
    // The opportunity's id serves as the card's id here, which ties the chat to the agent that
    // answers in it.
    const auto answering = desktop.run<squad_domain::GetCardPauseUseCase>(qint64(101));
    ASSERT_TRUE(answering.isRight());
    EXPECT_TRUE(answering.right().hasAgent && !answering.right().isPaused);
    const auto paused = desktop.run<squad_domain::GetCardPauseUseCase>(qint64(102));
    ASSERT_TRUE(paused.isRight());
    EXPECT_TRUE(paused.right().isPaused);
    // The assignee was shown above to be the signed-in user, so this says that the pause was made
    // by that same user.
    EXPECT_EQ(paused.right().pausedBySsoId, harbor.assignee->id);

    // A search narrows the view.
    const auto found = desktop.run<GetCrmConversationsUseCase>(
        GetCrmConversationsUseCaseParams{QStringLiteral("all"), std::nullopt, QStringLiteral("harbor"), std::nullopt});
    ASSERT_TRUE(found.isRight());
    ASSERT_EQ(found.right().conversations.size(), 1);
    EXPECT_EQ(found.right().conversations.first().id, "tg-harbor");

    // Northwind's history over three pages, newest first, with every kind of bubble.
    QList<CrmMessageEntity> messages;
    std::optional<qint64> page;
    pages = 0;
    // The history is addressed by the channel code and the chat's id together. The shown channel
    // won't do: for "wd-proxy" it reads "whatsapp", while the code is "widget".
    do {
        const auto answer = desktop.run<GetCrmConversationMessagesUseCase>(
            GetCrmConversationMessagesUseCaseParams{northwind.channelCode, northwind.id, page});
        ASSERT_TRUE(answer.isRight());
        ++pages;
        messages += answer.right().messages;
        page = answer.right().next;
    } while (page && pages < 10);
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(messages.size(), 47);
    // Compares neighbours across the joined pages, so the order must hold where two pages meet as
    // well. Equal times are allowed, and each message needs a creation time, since it is
    // dereferenced.
    for (qsizetype i = 1; i < messages.size(); ++i)
        EXPECT_FALSE(messages[i - 1].createdAt->isBefore(*messages[i].createdAt));
    int images = 0, pdfs = 0, voices = 0, videos = 0, deleted = 0, failed = 0, automated = 0, edited = 0, read = 0;
    for (const auto& m : messages) {
        if (m.attachment && m.attachment->isImage()) ++images;
        if (m.attachment && m.attachment->contentType == "application/pdf") ++pdfs;
        if (m.attachment && m.attachment->isAudio()) ++voices;
        if (m.attachment && m.attachment->isVideo()) ++videos;
        // A bool adds 0 or 1, so these lines count the messages for which it is true.
        deleted += m.isDeleted;
        failed += m.hasFailed();
        automated += m.isByAutomation;
        edited += m.editedAt.has_value();
        read += m.readAt.has_value();
        // The name must arrive without blanks at its ends, so it equals its own trimmed form.
        EXPECT_EQ(m.authorName, m.authorName.trimmed());
    }
    EXPECT_GT(images, 0);
    EXPECT_GT(pdfs, 0);
    EXPECT_GT(voices, 0);
    EXPECT_GT(videos, 0);
    EXPECT_GT(deleted, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(automated, 0);
    EXPECT_GT(edited, 0);
    EXPECT_GT(read, 0);
    // Their pictures and files come from the stand-in itself, without credentials.
    RawClient anyone{QString()};
    int pictures = 0;
    for (const auto& m : messages) {
        // Messages without a file, or with a file that has no address, have nothing to fetch.
        if (!m.attachment || !m.attachment->url) continue;
        const RawAnswer file = anyone.send("GET", *m.attachment->url);
        EXPECT_EQ(file.status, 200) << m.attachment->url->toStdString();
        EXPECT_TRUE(m.attachment->url->startsWith(QStringLiteral("http://127.0.0.1:")));
        if (!m.attachment->isImage()) continue;
        // A status of 200 doesn't prove that a picture was sent. QImage::fromData gives a null
        // image when the bytes can't be decoded.
        EXPECT_FALSE(QImage::fromData(file.body).isNull()) << m.attachment->url->toStdString();
        ++pictures;
    }
    // A picture without an address is skipped by the loop above, so equal numbers mean that each
    // image has an address and was fetched.
    EXPECT_EQ(pictures, images);

    // A conversation asked for on another channel than its own is not found.
    const auto wrong = desktop.run<GetCrmConversationMessagesUseCase>(
        GetCrmConversationMessagesUseCaseParams{QStringLiteral("email"), northwind.id, std::nullopt});
    ASSERT_TRUE(wrong.isLeft());
    EXPECT_EQ(wrong.left()->as<common::ServerFailure>()->statusCode(), 404);

    // The second user sees the same inbox, with their own chats as theirs.
    Device other;
    // Just the CRM layer is registered for this device, because no pause is asked for through it.
    crm_di::initCrmDi(other.locator);
    other.signIn(QStringLiteral("lee+ops@quorvel.test"), QStringLiteral("northwind"));
    const auto leesOwn = wholeView(other, "my", QStringLiteral("open"), pages);
    ASSERT_FALSE(leesOwn.isEmpty());
    for (const auto& c : leesOwn) EXPECT_EQ(c.assignee->name, "Lee Moran");
}

}  // namespace

namespace {

TEST_F(CrmStandinTest, TheSampleUsersDueTasksAndTheBoard) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    // The overview's list: the user's own, following "next" as a page number.
    QList<TaskEntity> mine;
    std::optional<qint64> page;
    int pages = 0;
    do {
        const auto answer = run<GetTasksUseCase>(GetTasksUseCaseParams{page, QStringLiteral("sso-demo-1"), std::nullopt,
                                                                       std::nullopt, std::nullopt, std::nullopt});
        ASSERT_TRUE(answer.isRight());
        ++pages;
        mine += answer.right().tasks;
        page = answer.right().next;
    } while (page && pages < 10);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(mine.size(), 13);
    // The local date, because the deadlines below are also turned into local time; mixing it with
    // UTC could shift a task by a day.
    const QDate today = QDate::currentDate();
    QStringList due;
    int completed = 0;
    for (const auto& t : mine) {
        EXPECT_EQ(t.owner->id, "sso-demo-1");
        if (t.completedAt) ++completed;
        // Tasks without a deadline and completed ones aren't due, so four of the 13 remain.
        if (!t.deadline || t.completedAt) continue;
        // The deadline counts microseconds and Qt takes milliseconds, hence the division by 1000.
        // The result is in local time.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(t.deadline->microsecondsSinceEpoch() / 1000);
        // Written as the distance in days and the time: "-1 10:00" was due yesterday, "0 15:30" is
        // due today. The expected list therefore holds on whatever day the test runs.
        due << QStringLiteral("%1 %2").arg(today.daysTo(at.date())).arg(at.time().toString(QStringLiteral("HH:mm")));
    }
    EXPECT_EQ(due, (QStringList{"-1 10:00", "0 15:30", "0 23:59", "1 11:00"}));
    EXPECT_EQ(completed, 1);
    // The indexes below rely on the order in which the service lists the tasks, so a new task in
    // front of them would shift these checks.
    EXPECT_EQ(mine[0].opportunity->id, 101);
    EXPECT_EQ(mine[0].contact->name, "Radu Ionescu");
    EXPECT_EQ(mine[1].checklistTotal, 3);
    EXPECT_EQ(mine[1].checklistDone, 1);
    EXPECT_EQ(mine[2].company->id, 601);
    EXPECT_EQ(mine[4].lead->id, 701);
    EXPECT_EQ(mine[4].completionResult, "Signed and filed");

    // The board: every task under the column of its status, keyed as numbers and as texts.
    const auto board = run<GetTaskBoardUseCase>();
    ASSERT_TRUE(board.isRight());
    QStringList keys;
    qsizetype cards = 0;
    for (const auto& column : board.right()) {
        // A plus after the label marks a column that holds more tasks than were sent, as in "1 To
        // do +".
        keys << column.key + u' ' + column.label + (column.hasMore ? QStringLiteral(" +") : QString());
        cards += column.tasks.size();
        // The board sends tasks already sorted into columns, so each task's own status is compared
        // with its column's key; "unspecified" is the key for tasks without one.
        for (const auto& t : column.tasks)
            EXPECT_EQ(t.status ? QString::number(t.status->id) : QStringLiteral("unspecified"), column.key);
    }
    // 80 tasks; "To do" holds 36, of which the board sends 30.
    EXPECT_EQ(keys, (QStringList{"1 To do +", "2 In progress", "4 Waiting", "3 Done", "unspecified No status"}));
    // 36 - 30 = 6 tasks of "To do" aren't sent, so 74 of the 80 are counted.
    EXPECT_EQ(cards, 74);
    EXPECT_EQ(board.right()[3].code, "done");
    EXPECT_EQ(board.right()[4].color, std::nullopt);

    // A task of an opportunity page, its checklist, and a move on the board.
    const auto created = run<CreateTaskUseCase>(
        CrmNewTask{QStringLiteral("  Send the renewal terms "), QStringLiteral(" "), common::DateTime::now().toUtc(),
                   std::nullopt, std::nullopt, 101, std::nullopt, std::nullopt});
    ASSERT_TRUE(created.isRight());
    // Two checks, because a successful answer may still hold no task; the lines below dereference
    // it.
    ASSERT_TRUE(created.right());
    const qint64 id = created.right()->id;
    EXPECT_EQ(created.right()->title, "Send the renewal terms");
    // A description made of a blank counts as none and isn't stored as an empty text.
    EXPECT_FALSE(created.right()->description);
    // No owner was given, so the task goes to the user who created it.
    EXPECT_EQ(created.right()->owner->id, "sso-demo-1");
    const auto item =
        run<AddTaskChecklistItemUseCase>(AddTaskChecklistItemUseCaseParams{id, QStringLiteral("Draft"), 1});
    ASSERT_TRUE(item.isRight());
    EXPECT_EQ(item.right()->name, "Draft");
    // The target is the key of the second column, which is the status id as text: "2" becomes 2.
    // The column without a status has no number as its key and couldn't be used this way.
    const auto moved =
        run<UpdateTaskStatusUseCase>(UpdateTaskStatusUseCaseParams{id, board.right()[1].key.toLongLong()});
    ASSERT_TRUE(moved.isRight());
    EXPECT_EQ(moved.right()->status->name, "In progress");
    // One task's status is refused with the service's reason; it stays where it was.
    std::optional<qint64> locked;
    // Searches the board as it was read earlier. The task has to be in "In progress", so that the
    // status 2 checked below is the one it started with.
    for (const auto& t : board.right()[1].tasks)
        if (t.title == "Audit the locked supplier contract") locked = t.id;
    ASSERT_TRUE(locked);
    // 3 is the key of the "Done" column on the board above.
    const auto lockedMove = run<UpdateTaskStatusUseCase>(UpdateTaskStatusUseCaseParams{*locked, 3});
    ASSERT_TRUE(lockedMove.isLeft());
    const auto* server = lockedMove.left()->as<common::ServerFailure>();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->statusCode(), 400);
    EXPECT_EQ(run<GetTaskUseCase>(*locked).right().status->id, 2);
    ASSERT_TRUE(run<UpdateTaskPriorityUseCase>(UpdateTaskPriorityUseCaseParams{id, 3}).isRight());
    ASSERT_TRUE(run<UpdateTaskOwnerUseCase>(UpdateTaskOwnerUseCaseParams{id, QStringLiteral("sso-demo-2")}).isRight());
    // One read checks the three changes together: owner, priority and the checklist item added
    // before them.
    const auto stored = run<GetTaskUseCase>(id);
    ASSERT_TRUE(stored.isRight());
    EXPECT_EQ(stored.right().owner->name, "Lee Moran");
    EXPECT_EQ(stored.right().priority->name, "High");
    EXPECT_EQ(stored.right().checklistTotal, 1);
    // An empty owner takes the owner away; it doesn't mean "leave as it is".
    const auto unowned = run<UpdateTaskOwnerUseCase>(UpdateTaskOwnerUseCaseParams{id, std::nullopt});
    ASSERT_TRUE(unowned.isRight());
    EXPECT_FALSE(unowned.right()->owner);
    // The service knows no priority 99 and refuses it with 400, where the 3 above was accepted.
    const auto refused = run<UpdateTaskPriorityUseCase>(UpdateTaskPriorityUseCaseParams{id, 99});
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 400);
    const auto ofRecord = run<GetTasksUseCase>(
        GetTasksUseCaseParams{std::nullopt, std::nullopt, 101, std::nullopt, std::nullopt, std::nullopt});
    ASSERT_TRUE(ofRecord.isRight());
    // The one created in this test and the first task of the user's own list, which belongs to the
    // same opportunity.
    EXPECT_EQ(ofRecord.right().count, 2);
}

// The pickers read the directory 30 rows at a time, searched by name; a task
// whose owner is named by the users list's id is stored with that owner.
TEST_F(CrmStandinTest, PickerPagesOfThirtyAndATaskOwnedByAListedUser) {
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    const auto first = run<GetCrmCompaniesUseCase>(CrmRecordsPageUseCaseParams{std::nullopt, 1, 30});
    ASSERT_TRUE(first.isRight());
    EXPECT_EQ(first.right().items.size(), 30);
    EXPECT_EQ(first.right().nextPage, 2);
    const auto last = run<GetCrmCompaniesUseCase>(CrmRecordsPageUseCaseParams{std::nullopt, 4, 30});
    ASSERT_TRUE(last.isRight());
    // 4 x 30 = 120, so the last page is full. It must still name no next page: a full page alone
    // doesn't mean that more rows follow.
    EXPECT_EQ(last.right().items.size(), 30);  // 120 companies
    EXPECT_EQ(last.right().nextPage, std::nullopt);
    const auto found = run<GetCrmContactsUseCase>(CrmRecordsPageUseCaseParams{QStringLiteral("mara"), 1, 30});
    ASSERT_TRUE(found.isRight());
    // An empty result would let the loop below pass without checking a single contact.
    ASSERT_FALSE(found.right().items.isEmpty());
    for (const auto& contact : found.right().items) EXPECT_EQ(contact.firstName, "Mara");

    const auto users = run<GetCrmFilterOptionsUseCase>(CrmFilterOptionKind::users);
    ASSERT_TRUE(users.isRight());
    ASSERT_GE(users.right().size(), 2);
    // The second user in the list, copied because the id goes into the new task and the label is
    // compared at the end.
    const CrmFilterOptionEntity owner = users.right()[1];
    // Members that aren't named here keep their defaults. The owner goes in as text, made from the
    // numeric id of the users list.
    const auto created = run<CreateTaskUseCase>(CrmNewTask{.title = QStringLiteral("Call about the offer"),
                                                           .deadline = common::DateTime::utc(2027, 3, 1, 7),
                                                           .owner = QString::number(owner.id),
                                                           .opportunity = 102});
    ASSERT_TRUE(created.isRight());
    ASSERT_TRUE(created.right());
    const auto stored = run<GetTaskUseCase>(created.right()->id);
    ASSERT_TRUE(stored.isRight());
    ASSERT_TRUE(stored.right().owner);
    // The stored owner is compared by name, because the task was given the id from the users list,
    // while its owner carries an id of another form, such as "sso-demo-1".
    EXPECT_EQ(stored.right().owner->name, owner.label);
    ASSERT_TRUE(stored.right().deadline);
    // Compares the moment and not the written form, so it holds whatever time zone the service
    // answers in.
    EXPECT_TRUE(stored.right().deadline->isAtSameMomentAs(common::DateTime::utc(2027, 3, 1, 7)));
    EXPECT_EQ(stored.right().opportunity->id, 102);
}

}  // namespace
