#include <gtest/gtest.h>

#include "crm_data/modules/contacts/crm_contact_parser.h"
#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_data::CrmContactParser;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

TEST(CrmDirectory, EachListAsksForItsFieldsAndNormalisesTheSearch) {
    ContactsFixture f;
    for (const char* path : {"/crm/contacts", "/crm/companies", "/crm/leads"})
        f.server.on("GET", path, FakeReply::json(200, Json::array()));
    ASSERT_TRUE(await(f.repository.getContacts(QStringLiteral("  Mara  "), std::nullopt, 50)).isRight());
    ASSERT_TRUE(await(f.repository.getCompanies(QStringLiteral("   "), 2, 30)).isRight());
    ASSERT_TRUE(await(f.repository.getLeads(std::nullopt, 3, 50)).isRight());
    ASSERT_EQ(f.server.requests().size(), 3);
    EXPECT_EQ(queryOf(f.server.requests()[0]),
              (Query{{"search", "Mara"},
                     {"ordering", "first_name,last_name"},
                     {"fields", "first_name,last_name,job_title,email,avatar_url,is_client"},
                     {"expand", "company,phone_numbers"},
                     {"per_page", "50"}}));
    EXPECT_EQ(queryOf(f.server.requests()[1]), (Query{{"ordering", "name"},
                                                      {"fields", "name,is_client,city,email,phone,website"},
                                                      {"expand", "industry,country,responsible,contacts"},
                                                      {"page", "2"},
                                                      {"per_page", "30"}}));
    EXPECT_EQ(queryOf(f.server.requests()[2]),
              (Query{{"ordering", "-created_at"},
                     {"expand", "status,contact,contact.phone_numbers,company,owner,source"},
                     {"page", "3"},
                     {"per_page", "50"}}));
}

TEST(CrmDirectory, PagesCountsAndNextPages) {
    const struct {
        const char* body;
        qint64 count;
        std::optional<qint64> next;
        qsizetype rows;
    } cases[] = {
        {R"([{"id": 1}, {"id": "x"}, {"id": "2"}])", 2, std::nullopt, 2},
        {R"({"count": "120", "next": null, "results": [{"id": 1}]})", 120, std::nullopt, 1},
        {R"({"count": "many", "next": 3, "results": [{"id": 1}, 5]})", 1, 3, 1},
        {R"({"next": "3", "results": []})", 0, 3, 0},
        {R"({"next": "https://crm.test/contacts?per_page=50&page=4", "results": []})", 0, 4, 0},
        {R"({"next": "https://crm.test/contacts?per_page=50", "results": []})", 0, std::nullopt, 0},
        {R"({"next": "https://crm.test/contacts?page=two", "results": []})", 0, std::nullopt, 0},
        {R"("contacts")", 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto page = CrmContactParser::page<crm_domain::CrmContactListItemEntity>(common::parseJson(c.body),
                                                                                       &CrmContactParser::listItem);
        EXPECT_EQ(page.count, c.count) << c.body;
        EXPECT_EQ(page.nextPage, c.next) << c.body;
        EXPECT_EQ(page.items.size(), c.rows) << c.body;
    }
}

TEST(CrmDirectory, RowsFallBackFieldByField) {
    const auto contacts = CrmContactParser::page<crm_domain::CrmContactListItemEntity>(common::parseJson(R"([
            {"id": 1, "last_name": " Pop ", "companies": [{"name": "Northwind"}], "is_client": "true",
             "phone_numbers": [{"number": "0721 123 456"}, {"number": "+40 (721) 555-014", "is_primary": true},
                               {"number": "n/a"}, "odd"]},
            {"id": 2, "company": 7, "companies": [{"name": "unused"}],
             "phone_numbers": [{"id": "9", "number": "40 721"}, {"number": "+41"}]},
            {"id": 3, "first_name": " ", "is_client": true}])"),
                                                                                       &CrmContactParser::listItem);
    ASSERT_EQ(contacts.items.size(), 3);
    EXPECT_EQ(contacts.items[0].firstName, "");
    EXPECT_EQ(contacts.items[0].name(), "Pop");
    EXPECT_EQ(contacts.items[0].companyName, "Northwind");
    EXPECT_EQ(contacts.items[0].phone, "+40721555014");
    EXPECT_FALSE(contacts.items[0].isClient);
    EXPECT_EQ(contacts.items[1].companyName, std::nullopt);
    EXPECT_EQ(contacts.items[1].phone, "+40721");
    EXPECT_EQ(contacts.items[2].name(), "");
    EXPECT_TRUE(contacts.items[2].isClient);

    const auto companies = CrmContactParser::page<crm_domain::CrmCompanyListItemEntity>(
        common::parseJson(R"([{"id": 4, "name": "  ", "industry": {"name": "Retail"}, "country": 40,
            "phone": "+40 (21) 3-14", "responsible": {"first_name": "Ana", "last_name": "Petrescu"},
            "contacts": [1, 2, 3]}, {"id": 5, "name": "Acme", "responsible": {"name": " Lee "}, "contacts": {}}])"),
        &CrmContactParser::company);
    ASSERT_EQ(companies.items.size(), 2);
    EXPECT_EQ(companies.items[0].name, "#4");
    EXPECT_EQ(companies.items[0].industry, "Retail");
    EXPECT_EQ(companies.items[0].country, std::nullopt);
    EXPECT_EQ(companies.items[0].phone, "+4021314");
    EXPECT_EQ(companies.items[0].responsibleName, "Ana Petrescu");
    EXPECT_EQ(companies.items[0].contactCount, 3);
    EXPECT_EQ(companies.items[1].responsibleName, "Lee");
    EXPECT_EQ(companies.items[1].contactCount, 0);

    const auto leads = CrmContactParser::page<crm_domain::CrmLeadListItemEntity>(common::parseJson(R"([
            {"id": 6, "status": {"name": "New", "color": "#22AA66"}, "created_at": "2024-03-05T10:00:00Z",
             "contact": {"id": "5", "first_name": "Mara", "last_name": "Ionescu", "email": "mara@x.test",
                         "phone_numbers": [{"number": "+40 1"}, {"number": "+40 2", "is_primary": true}]},
             "company": {"name": "Northwind"}, "owner": {"name": "Ana"}, "source": 3},
            {"id": 7, "name": " Fair lead ", "email": "lead@x.test", "phone_number": "0040 21", "contact": 5},
            {"id": 8, "status": "new"}])"),
                                                                                 &CrmContactParser::lead);
    ASSERT_EQ(leads.items.size(), 3);
    EXPECT_EQ(leads.items[0].name, "Mara Ionescu");
    EXPECT_EQ(leads.items[0].statusName, "New");
    EXPECT_EQ(leads.items[0].contactId, 5);
    EXPECT_EQ(leads.items[0].email, "mara@x.test");
    EXPECT_EQ(leads.items[0].phone, "+402");
    EXPECT_EQ(leads.items[0].sourceName, std::nullopt);
    EXPECT_EQ(leads.items[0].createdAt, common::DateTime::utc(2024, 3, 5, 10).toLocal());
    EXPECT_EQ(leads.items[1].name, "Fair lead");
    EXPECT_EQ(leads.items[1].contactId, std::nullopt);
    EXPECT_EQ(leads.items[1].phone, "+004021");
    EXPECT_EQ(leads.items[2].name, "#8");
    EXPECT_EQ(leads.items[2].statusName, std::nullopt);
}

TEST(CrmDirectory, AFailedPageIsOneLineWithItsBody) {
    ContactsFixture f;
    f.server.on("GET", "/crm/leads", FakeReply::json(500, {{"detail", "Down."}}));
    testing_support::LogCapture log;
    const auto result = await(f.repository.getLeads(std::nullopt, std::nullopt, 50));
    ASSERT_TRUE(result.isLeft());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 500);
    const QStringList lines = log.lines().filter("error on getLeads ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(" {detail: Down.} "));
}

}  // namespace
