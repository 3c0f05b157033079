/*
 * Turns single field changes of contacts, companies and leads into requests and checks what is
 * sent and what comes back. The body builders are compared as text without a server; the other
 * tests run the repository against a fake one. An update first validates its value, then writes,
 * then reads the record again, and that last read supplies the returned entity. A value that is
 * refused stops before any request, and a failed read after a good write has its own failure type.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"
#include "crm_domain/modules/opportunities/entities/crm_change_not_reloaded_failure.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_data::CrmContactsRepositoryImpl;
using namespace crm_domain;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// Covers the cases that matter to the builders: the primary phone is not the first, one phone has
// no id, and one number is written with 00 in place of the plus.
const QList<CrmContactPhoneEntity> kThreePhones = {
    {1, "+40 721 000 001", false}, {2, "+40 (721) 000-002", true}, {std::nullopt, "0040 721 000 003", false}};

// Comparing the dumped text also pins the key order and whether a value goes out as a number or as
// a string, which matters for the phone numbers.
TEST(CrmRecordUpdates, EachChangeBodyByteForByte) {
    const struct {
        const char* name;
        // A function per case lets builders that take different field enums share one table.
        std::function<Json()> body;
        const char* sent;
    } cases[] = {
        {"contact e-mail of blanks",
         [] {
             // Blank text clears the e-mail with null. The other text cases show that a value is
             // trimmed before it is sent.
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::email, QStringLiteral("  ")});
         },
         R"({"email":null})"},
        {"contact e-mail",
         [] {
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::email, QStringLiteral(" a@x.test ")});
         },
         R"({"email":"a@x.test"})"},
        {"contact responsible",
         [] {
             // The responsible user's id stays text, unlike the company and industry ids, which
             // are numbers.
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::responsible, QStringLiteral(" 15 ")});
         },
         R"({"responsible":"15"})"},
        {"contact landline",
         [] {
             // Punctuation and the plus are stripped and the digits go out as a number: "+40 (21)
             // 312-45-67" gives 40213124567.
             return CrmContactsRepositoryImpl::contactBody(
                 {CrmContactField::landline, QStringLiteral("+40 (21) 312-45-67")});
         },
         R"({"landline_number":40213124567})"},
        {"contact landline without digits",
         [] {
             // Text without a single digit counts as clearing the number, not as a bad number.
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::landline, QStringLiteral("none")});
         },
         R"({"landline_number":null})"},
        {"contact companies",
         [] {
             // The ids keep the order given, so 7 stays ahead of 3.
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::companies, QList<qint64>{7, 3}});
         },
         R"({"company_ids":[7,3]})"},
        {"contact phones",
         [] {
             // A contact sends its phones in list order with their flags. The third has no id, so
             // its "id" key is left out instead of being null, and its leading 00 is removed:
             // 0040721000003 becomes 40721000003.
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::phones, kThreePhones});
         },
         R"({"phone_numbers":[{"id":1,"number":40721000001,"is_primary":false},{"id":2,"number":40721000002,"is_primary":true},{"number":40721000003,"is_primary":false}]})"},
        {"contact tags",
         [] {
             // An empty list is still sent, as [], which is different from leaving the field out.
             return CrmContactsRepositoryImpl::contactBody({CrmContactField::tags, QList<qint64>{}});
         },
         R"({"tags":[]})"},
        {"company phones",
         [] {
             // A company splits the same list: the primary number goes to "phone" wherever it
             // stands, and the others follow in order under "additional_phones", without ids or
             // flags.
             return CrmContactsRepositoryImpl::companyBody({CrmCompanyField::phones, kThreePhones});
         },
         R"({"phone":40721000002,"additional_phones":[{"number":40721000001},{"number":40721000003}]})"},
        {"company without phones",
         [] {
             // Both keys are written even for no phones, so that the main number and the
             // additional ones are cleared together.
             return CrmContactsRepositoryImpl::companyBody({CrmCompanyField::phones, QList<CrmContactPhoneEntity>{}});
         },
         R"({"phone":null,"additional_phones":[]})"},
        {"company industry",
         [] {
             return CrmContactsRepositoryImpl::companyBody({CrmCompanyField::industry, qint64(2)});
         },
         R"({"industry":2})"},
        {"company VAT code",
         [] {
             return CrmContactsRepositoryImpl::companyBody({CrmCompanyField::vatCode, QStringLiteral(" RO1 ")});
         },
         R"({"vat_code":"RO1"})"},
        {"lead city of blanks",
         [] {
             // A blank city is sent as an empty string, whereas the blank website in the next case
             // is sent as null. The rule depends on the field.
             return CrmContactsRepositoryImpl::leadBody({CrmLeadField::city, QStringLiteral("  ")});
         },
         R"({"city":""})"},
        {"lead website of blanks",
         [] {
             return CrmContactsRepositoryImpl::leadBody({CrmLeadField::website, QStringLiteral("  ")});
         },
         R"({"website":null})"},
        {"lead phone without digits",
         [] {
             return CrmContactsRepositoryImpl::leadBody({CrmLeadField::phone, QStringLiteral("n/a")});
         },
         R"({"phone_number":null})"},
        {"lead phone",
         [] {
             return CrmContactsRepositoryImpl::leadBody({CrmLeadField::phone, QStringLiteral("+373 69 123 456")});
         },
         R"({"phone_number":37369123456})"},
        {"lead contact",
         [] {
             // The contact is sent as an object with its id, not as a bare number.
             return CrmContactsRepositoryImpl::leadBody({CrmLeadField::contact, qint64(5)});
         },
         R"({"contact":{"id":5}})"},
        {"lead company removed",
         [] {
             // The empty alternative of the variant, std::monostate, stands for removing the link.
             return CrmContactsRepositoryImpl::leadBody({CrmLeadField::company, std::monostate{}});
         },
         R"({"company":null})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.body().dump(), c.sent) << c.name;
}

TEST(CrmRecordUpdates, ARefusedPhoneOrPhonesThatAreNoListSendNothing) {
    // No route is registered on the server, since these calls must end before they reach it.
    ContactsFixture f;
    testing_support::LogCapture log;
    const struct {
        std::function<common::FailurePtr()> run;
        const char* message;
    } cases[] = {
        {[&] {
             // A phones change needs a list. The empty alternative is refused here, although an
             // empty list would be accepted.
             return failureOf(await(f.repository.updateCompany(4, {CrmCompanyField::phones, std::monostate{}})));
         },
         "Phones are a list"},
        {[&] {
             // The number has digits but starts with a single 0, so no country code can be read
             // from it. That is an error, unlike "n/a", which has no digits and is sent as null.
             return failureOf(await(f.repository.updateCompany(
                 4, {CrmCompanyField::phones, QList<CrmContactPhoneEntity>{{1, "0721 123 456", true}}})));
         },
         "Enter the number with its country code, e.g. +373 69 123 456"},
        {[&] {
             return failureOf(
                 await(f.repository.updateContact(5, {CrmContactField::landline, QStringLiteral("021 312")})));
         },
         "Enter the number with its country code, e.g. +373 69 123 456"},
        {[&] {
             return failureOf(await(f.repository.updateLead(8, {CrmLeadField::phone, QStringLiteral("0721")})));
         },
         "Enter the number with its country code, e.g. +373 69 123 456"},
    };
    for (const auto& c : cases) {
        const auto failure = c.run();
        ASSERT_TRUE(failure) << c.message;
        // The type is checked first because the next line dereferences the result of the cast.
        ASSERT_TRUE(failure->is<common::OtherFailure>()) << c.message;
        EXPECT_EQ(failure->as<common::OtherFailure>()->message(), c.message);
    }
    // Not even a read goes out for a refused value.
    EXPECT_TRUE(f.server.requests().isEmpty());
    EXPECT_EQ(log.lines().filter("error on ").size(), 4);
}

TEST(CrmRecordUpdates, ALeadsContactIsLinkedDetachedOrLeftAlone) {
    const struct {
        const char* name;
        CrmRecordChangeValue value;
        // The lead as the server holds it. Detaching takes the contact's id from here, because the
        // change itself carries none: contact 5 in the record becomes {"contact_id":5} in the
        // body.
        Json lead;
        QList<QByteArray> sent;  // method, path and body of what is not a read
    } cases[] = {
        {"linked", qint64(5), Json{{"id", 8}}, {"PATCH /crm/leads/8 {\"contact\":{\"id\":5}}"}},
        {"detached",
         std::monostate{},
         Json{{"id", 8}, {"contact", {{"id", 5}}}},
         {"POST /crm/leads/8/detach-contact {\"contact_id\":5}"}},
        {"none to detach", std::monostate{}, Json{{"id", 8}}, {}},
    };
    for (const auto& c : cases) {
        ContactsFixture f;
        f.server.on("GET", "/crm/leads/8", FakeReply::json(200, c.lead));
        // The write answers with no body, so the returned lead can only come from the read that
        // follows.
        f.server.on("PATCH", "/crm/leads/8", FakeReply::empty(204));
        f.server.on("POST", "/crm/leads/8/detach-contact", FakeReply::json(200, Json::object()));
        const auto result = await(f.repository.updateLead(8, {CrmLeadField::contact, c.value}));
        ASSERT_TRUE(result.isRight()) << c.name;
        EXPECT_EQ(result.right().id, 8);
        QList<QByteArray> sent;
        // Reads are left out of the comparison, so a case states just its writes. With no contact
        // on the lead, the list stays empty and the update still succeeds.
        for (const auto& r : f.server.requests())
            if (r.method != "GET") sent << r.method + ' ' + r.path.toUtf8() + ' ' + r.body;
        EXPECT_EQ(sent, c.sent) << c.name;
        EXPECT_EQ(f.server.requests().last().method, "GET") << c.name;  // read back last
    }
}

TEST(CrmRecordUpdates, CustomValuesAndAReadBackThatFails) {
    ContactsFixture f;
    f.server.on("PATCH", "/crm/companies/4/custom-field-values", FakeReply::empty(204));
    f.server.on("GET", "/crm/companies/4", FakeReply::json(200, Json{{"id", 4}, {"name", "Acme"}}));
    // Field 7 has no values. It is sent with an empty list, so the field is named in the body and
    // not skipped.
    const auto saved = await(f.repository.updateCompanyCustomFields(4, {{7, {}}}));
    ASSERT_TRUE(saved.isRight());
    EXPECT_EQ(saved.right().name, "Acme");
    // The write is the first request, so custom values are saved without reading the company
    // beforehand.
    EXPECT_EQ(f.server.requests().first().body, R"({"custom_field_values":[{"field_id":7,"values":[]}]})");

    f.server.on("PATCH", "/crm/contacts/5", FakeReply::empty(204));
    // The write succeeds and only the read after it fails. The caller must be able to tell this
    // from a change that was not saved, hence the separate failure type.
    f.server.on("GET", "/crm/contacts/5", FakeReply::json(502, {{"detail", "Bad gateway."}}));
    const auto changed = await(f.repository.updateContact(5, {CrmContactField::email, QStringLiteral("a@x.test")}));
    ASSERT_TRUE(changed.isLeft());
    const auto* notReloaded = changed.left()->as<CrmChangeNotReloadedFailure>();
    ASSERT_TRUE(notReloaded);
    // The original failure is kept inside, so its status code is still available.
    EXPECT_EQ(notReloaded->readBack()->as<common::ServerFailure>()->statusCode(), 502);
}

}  // namespace
