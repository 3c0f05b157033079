/*
 * Feeds answers with missing, odd and mixed values to the contact parser and checks how they are
 * normalised. The parser is lenient: it skips list entries it can't use, fills in a name where
 * there is none and accepts a reference either as an object or as a bare id. The last tests go
 * through the repository and a fake server, for the lead statuses and for answers that are not a
 * record at all, which are refused with a message.
 */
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

TEST(CrmRecords, AContactWithItsNamesPhonesAndCompaniesInOrder) {
    // The full name wins over "last_name": its spaces are collapsed, the first word becomes the
    // first name and the rest the last name.
    const auto c = CrmContactParser::detail(common::parseJson(R"({"id": "5", "full_name": " Ana  Maria   Petrescu ",
        "last_name": "Unused", "landline_number": "021 (312) 45-67", "additional_emails": [null, "  ", " a@x.test ", 7],
        "phone_numbers": [{"number": "+40 1"}, {"number": "n/a", "is_primary": true}, {"number": "+40 2", "is_primary": true}],
        "company": {"id": 7}, "companies": [{"id": 3, "name": "A"}, {"id": 7}, {"id": 9, "is_client": true}, {"name": "no id"}],
        "won_deals_count": "4", "gdpr_blocked": "true", "undocumented_fields": ["x", null],
        "opportunities": [{"id": 101, "name": "Renewal"}, 5], "tags": [{"id": 1, "name": "VIP"}]})"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->firstName, "Ana");
    EXPECT_EQ(c->lastName, "Maria Petrescu");
    EXPECT_EQ(c->name(), "Ana Maria Petrescu");
    // Only digits are kept and a plus is put in front. No country code is worked out, so 021 gives
    // "+021".
    EXPECT_EQ(c->landline, "+0213124567");
    // Null and blank entries are dropped, and the number 7 is kept as text.
    EXPECT_EQ(c->additionalEmails, (QList<QString>{"a@x.test", "7"}));
    // Three phones come in, but "n/a" has no digits and is dropped, even though it is marked
    // primary. The remaining primary one moves to the front.
    ASSERT_EQ(c->phones.size(), 2);
    EXPECT_EQ(c->phones[0].number, "+402");
    EXPECT_EQ(c->phones[1].number, "+401");
    ASSERT_EQ(c->companies.size(), 3);
    // The company with the id of the "company" object goes first and the rest keep their order, so
    // 3, 7, 9 becomes 7, 3, 9. The entry without an id is dropped.
    EXPECT_EQ((QList<qint64>{c->companies[0].id, c->companies[1].id, c->companies[2].id}), (QList<qint64>{7, 3, 9}));
    EXPECT_EQ(c->companies[0].name, "#7");
    // A count may come as text, but a flag may not: "true" in quotes leaves gdprBlocked false.
    EXPECT_EQ(c->wonDealsCount, 4);
    EXPECT_FALSE(c->gdprBlocked);
    EXPECT_EQ(c->opportunities.size(), 1);

    // A full name of one word leaves the last name absent; "X" is not used to fill it.
    const auto oneWord = CrmContactParser::detail(common::parseJson(R"({"id": 6, "full_name": "Cher", "last_name": "X",
        "company": 7, "companies": [{"id": 3}, {"id": 7}]})"));
    EXPECT_EQ(oneWord->firstName, "Cher");
    EXPECT_EQ(oneWord->lastName, std::nullopt);
    EXPECT_EQ(oneWord->companies.first().id, 3);  // a bare company id reorders nothing
    // Without a full name, "last_name" is read. The first name is then empty, and name() adds no
    // space before "Pop".
    const auto noFirst = CrmContactParser::detail(common::parseJson(R"({"id": 7, "last_name": "Pop"})"));
    EXPECT_EQ(noFirst->firstName, "");
    EXPECT_EQ(noFirst->name(), "Pop");
}

TEST(CrmRecords, ACompanyWithItsReferencesPhonesAndContacts) {
    // References come in three forms here: an object gives id and name, a bare number gives the id
    // alone, and a text id such as "40" is converted.
    const auto c =
        CrmContactParser::companyDetail(common::parseJson(R"({"id": 4, "industry": {"id": 2, "name": "Retail"},
        "size": 3, "country": {"id": "40", "name": " Romania "}, "sub_industry": 9, "phone": "+40 21 300",
        "additional_phones": [{"number": "0040 21 301"}, "+40 21 302", "n/a", {"phone": "+40 9"}],
        "contacts": [{"id": 1, "first_name": "Ana"}, {"id": 2, "is_primary": true, "phone_numbers": [{"number": "+40 7"}]},
                     {"id": 3}, "x"]})"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "#4");
    EXPECT_EQ(c->industryId, 2);
    EXPECT_EQ(c->industryName, "Retail");
    EXPECT_EQ(c->sizeId, 3);
    EXPECT_EQ(c->sizeName, std::nullopt);
    EXPECT_EQ(c->countryId, 40);
    EXPECT_EQ(c->countryName, "Romania");
    EXPECT_EQ(c->subIndustryName, std::nullopt);
    // The main phone comes first, then the additional ones, each either an object with "number" or
    // plain text. The prefix 00 stays, giving "+004021301"; reading does not turn it into a
    // country code.
    EXPECT_EQ(c->phones, (QList<QString>{"+4021300", "+004021301", "+4021302"}));
    ASSERT_EQ(c->contacts.size(), 3);
    // The primary contact moves to the front and the others keep their order. The entry "x" is
    // skipped.
    EXPECT_EQ(c->contacts[0].id, 2);
    EXPECT_EQ(c->contacts[0].phone, "+407");
    EXPECT_EQ(c->contacts[1].name, "Ana");
    EXPECT_EQ(c->contacts[2].name, "#3");
}

TEST(CrmRecords, ALeadWithItsStatusTypeAndContact) {
    const auto l = CrmContactParser::leadDetail(common::parseJson(R"({"id": 8, "status": {"id": 2, "color": "#22AA66",
        "pipeline": {"id": 13, "name": "Inbound"}}, "contact": {"id": "x", "name": "no id"}, "phone_number": "0721 1",
        "source": 1, "reason": {"name": "Price"}, "demo_date": "2024-03-05"})"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->name, "#8");
    // A status without a name is kept with an empty one, because its id is there.
    EXPECT_EQ(l->status->name, "");
    // The lead type is taken from the pipeline inside the status, so a lead whose status is a bare
    // number, as in the second record below, has neither.
    EXPECT_EQ(l->leadTypeId, 13);
    EXPECT_EQ(l->leadTypeName, "Inbound");
    // A contact whose id is not a number is dropped, even though it has a name.
    EXPECT_FALSE(l->contact);
    EXPECT_EQ(l->phone, "+07211");
    EXPECT_EQ(l->sourceId, 1);
    EXPECT_EQ(l->sourceName, std::nullopt);
    // The reason has a name but no id, and the name is still read.
    EXPECT_EQ(l->reasonName, "Price");
    // A date without a time is midnight in local time.
    EXPECT_EQ(l->demoDate, common::DateTime::local(2024, 3, 5));
    const auto bare = CrmContactParser::leadDetail(common::parseJson(R"({"id": 9, "status": 2,
        "contact": {"id": 5, "last_name": "Pop", "phone_numbers": [{"number": "+40 1"}]}})"));
    EXPECT_FALSE(bare->status);
    EXPECT_EQ(bare->leadTypeId, std::nullopt);
    EXPECT_EQ(bare->contact->name, "Pop");
    EXPECT_EQ(bare->contact->phone, "+401");
}

TEST(CrmRecords, PermissionsAndLeadStatuses) {
    // An empty object is a valid answer: the statuses are absent and the flags false.
    const auto empty = CrmContactParser::permissions(Json::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->operationalStatus, std::nullopt);
    EXPECT_FALSE(empty->gdprBlocked);
    // A status may be an object with a key or plain text. The number 1 does not count as true for
    // a flag.
    const auto keyed = CrmContactParser::permissions(
        common::parseJson(R"({"marketing_status": {"key": "opted_in"}, "operational_status": "allowed",
                             "marketing_mass_allowed": true, "gdpr_blocked": 1})"));
    EXPECT_EQ(keyed->marketingStatus, "opted_in");
    EXPECT_EQ(keyed->operationalStatus, "allowed");
    EXPECT_TRUE(keyed->marketingMassAllowed);
    EXPECT_FALSE(keyed->gdprBlocked);

    ContactsFixture f;
    // Stricter than the filter options: the text key "3" drops its row, while 2.0 is accepted as
    // 2. An absent label stays empty and gets no "#2" in its place.
    f.server.on("GET", "/crm/leads-statuses/list", FakeReply::json(200, common::parseJson(R"({"results": [
        {"key": 1, "label": " New "}, {"key": 2.0}, {"key": "3", "label": "Text key"}, {"key": 4, "label": 7}, "x"]})")));
    const auto statuses = await(f.repository.getLeadStatuses(2));
    ASSERT_TRUE(statuses.isRight());
    EXPECT_EQ(queryOf(f.server.requests().first()), (Query{{"lead_type", "2"}, {"per_page", "100"}}));
    ASSERT_EQ(statuses.right().size(), 3);
    EXPECT_EQ(statuses.right()[0].label, " New ");  // not trimmed
    EXPECT_EQ(statuses.right()[1].id, 2);
    EXPECT_EQ(statuses.right()[1].label, "");
    EXPECT_EQ(statuses.right()[2].label, "7");
}

TEST(CrmRecords, AnAnswerThatIsNoRecordIsRefusedByName) {
    ContactsFixture f;
    // A list is valid JSON, so the refusal has to come from reading the record and not from
    // parsing the text.
    for (const char* path : {"/crm/contacts/5", "/crm/companies/5", "/crm/leads/5", "/crm/gdpr/contacts/5/permissions"})
        f.server.on("GET", path, FakeReply::json(200, Json::array({1})));
    testing_support::LogCapture log;
    // Gives an empty string for a success or another failure type, so a mismatch shows up as a
    // failed comparison and not as a bad cast. The template keyword is required because the type
    // of result depends on the lambda's parameter.
    const auto message = [](const auto& result) {
        return result.isLeft() && result.left()->template is<common::OtherFailure>()
                   ? result.left()->template as<common::OtherFailure>()->message().value_or(QString())
                   : QString();
    };
    EXPECT_EQ(message(await(f.repository.getContact(5))), "Not a contact");
    EXPECT_EQ(message(await(f.repository.getCompany(5))), "Not a company");
    EXPECT_EQ(message(await(f.repository.getLead(5))), "Not a lead");
    EXPECT_EQ(message(await(f.repository.getPermissions(5))), "Not permissions");
    // The two spaces after the message are part of the match.
    EXPECT_EQ(log.lines().filter("error on getContact Not a contact  ").size(), 1);
    EXPECT_EQ(log.lines().filter("error on getPermissions Not permissions  ").size(), 1);
}

}  // namespace
