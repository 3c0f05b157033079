/*
 * Runs the repository's write calls against a scripted server and checks the exact bytes sent, the
 * requests that follow and the failure returned. Each test scripts replies by method and path,
 * awaits one or more calls, then inspects the requests the server recorded. An update or a move is
 * followed by a GET of the same opportunity, and that second answer becomes the result or the
 * reason for failing. Creation differs: its own answer is the result. Replies therefore have to be
 * scripted before the call that needs them.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"
#include "crm_domain/modules/opportunities/entities/crm_change_not_reloaded_failure.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using crm_data::CrmOpportunitiesRepositoryImpl;
using crm_domain::CrmChangeValue;
using crm_domain::CrmOpportunityField;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// Opportunity 17 as the service holds it.
struct ChangesFixture : OpportunitiesFixture {
    ChangesFixture() {
        // Answers the reload after an accepted change. No change in this file sends "Renewal", so
        // finding that name in a result shows the result came from this GET.
        server.on("GET", "/crm/opportunities/17",
                  FakeReply::json(200, Json{{"id", 17}, {"name", "Renewal"}, {"phone_number", 40721123456}}));
    }
};

TEST(CrmOpportunityChanges, EachFieldsChangeBodyByteForByte) {
    // Text is trimmed and blank text clears the field, so "   " gives null, while an empty tag
    // list stays [] and is not turned into null. Phones lose their punctuation and a leading 00
    // counts as +, so "0040 721 123 456" and "+40 (721) 123-456" both give the number 40721123456.
    // Text without digits clears the phone.
    const struct {
        CrmOpportunityField field;
        // The held type decides the JSON type: the owner's text "15" stays a string while the
        // source's qint64 9 is a number. std::monostate clears the field with null.
        CrmChangeValue value;
        const char* body;
    } cases[] = {
        {CrmOpportunityField::owner, QStringLiteral(" 15 "), R"({"owner":"15"})"},
        {CrmOpportunityField::source, qint64(9), R"({"source":9})"},
        {CrmOpportunityField::notes, QStringLiteral("   "), R"({"notes":null})"},
        {CrmOpportunityField::notes, QStringLiteral(" Call in May "), R"({"notes":"Call in May"})"},
        {CrmOpportunityField::closeDate, QDate(2024, 3, 5), R"({"close_date":"2024-03-05"})"},
        {CrmOpportunityField::closeDate, std::monostate{}, R"({"close_date":null})"},
        {CrmOpportunityField::reason, qint64(4), R"({"reason":4})"},
        {CrmOpportunityField::closeComment, QStringLiteral("Too dear"), R"({"close_comment":"Too dear"})"},
        {CrmOpportunityField::isTender, true, R"({"is_tender":true})"},
        {CrmOpportunityField::company, std::monostate{}, R"({"company":null})"},
        {CrmOpportunityField::contact, qint64(5), R"({"contact":5})"},
        {CrmOpportunityField::tags, QList<qint64>{}, R"({"tags":[]})"},
        {CrmOpportunityField::tags, QList<qint64>{3, 1}, R"({"tags":[3,1]})"},
        {CrmOpportunityField::phone, QStringLiteral("+40 (721) 123-456"), R"({"phone_number":40721123456})"},
        {CrmOpportunityField::phone, QStringLiteral("0040 721 123 456"), R"({"phone_number":40721123456})"},
        {CrmOpportunityField::phone, QStringLiteral("no number"), R"({"phone_number":null})"},
        {CrmOpportunityField::phone, std::monostate{}, R"({"phone_number":null})"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the recorded requests down to this case's two.
        ChangesFixture f;
        // The body has neither id nor name, so a result built from the PATCH answer could not pass
        // the name check below.
        f.server.on("PATCH", "/crm/opportunities/17", FakeReply::json(200, Json{{"ignored", true}}));
        const auto result = await(f.repository.updateOpportunity(17, {c.field, c.value}));
        ASSERT_TRUE(result.isRight()) << c.body;
        // The record as read back, not the change.
        EXPECT_EQ(result.right().name, "Renewal");
        const auto patches = f.server.requestsTo("/crm/opportunities/17");
        // Stops the test here if a request is missing, because the checks below index both
        // entries. Their order matters too: a GET sent before the PATCH would return the old
        // record.
        ASSERT_EQ(patches.size(), 2) << c.body;
        EXPECT_EQ(patches[0].method, "PATCH");
        EXPECT_EQ(patches[0].body, QByteArray(c.body)) << crm_domain::toString(c.field).toStdString();
        EXPECT_EQ(patches[1].method, "GET");
    }
}

// "0721 123 456" and "721 123 456" have neither + nor 00 in front. "+0721" has the plus, but no
// country code starts with 0. The last number has 16 digits, one more than the 15 an international
// number may have.
TEST(CrmOpportunityChanges, ANationalPhoneIsRefusedBeforeAnythingIsSent) {
    for (const char* phone : {"0721 123 456", "721 123 456", "+0721", "+1234567890123456"}) {
        ChangesFixture f;
        // Has to exist before the call, or the line logged during it would be missed.
        testing_support::LogCapture log;
        const auto result =
            await(f.repository.updateOpportunity(17, {CrmOpportunityField::phone, QString::fromUtf8(phone)}));
        ASSERT_TRUE(result.isLeft()) << phone;
        ASSERT_TRUE(result.left()->is<common::OtherFailure>()) << phone;
        EXPECT_EQ(result.left()->as<common::OtherFailure>()->message(),
                  "Enter the number with its country code, e.g. +373 69 123 456");
        // The fixture does script a GET for 17, so an empty list shows that the reload was skipped
        // along with the PATCH.
        EXPECT_TRUE(f.server.requests().isEmpty()) << phone;
        EXPECT_EQ(log.lines().filter("error on updateOpportunity ").size(), 1);
    }
}

TEST(CrmOpportunityChanges, NewOpportunitiesCustomValuesAndMoves) {
    // Unlike an update, creation leaves out what is not set instead of sending null: blank notes
    // vanish from the first body. Only "is_tender" is written even at its default of false. In the
    // second body the repeated tag goes, so {3, 1, 3} becomes [3,1] with the first positions kept.
    const struct {
        const char* name;
        // The second case fills this by position, so reordering the members of the struct would
        // move its values to other fields.
        crm_domain::CrmNewOpportunity opportunity;
        const char* body;
    } creations[] = {
        {"the least", {.pipelineId = 10, .notes = "   "}, R"({"pipeline":10,"is_tender":false})"},
        {"everything",
         {10,
          101,
          2,
          " Met at the fair ",
          QDate(2024, 6, 30),
          true,
          {3, 1, 3},
          {{7, {{{"value", "12"}}}}, {8, {{{"code", "s"}}, {{"code", "m"}}}}}},
         R"({"pipeline":10,"status":101,"source":2,"notes":"Met at the fair","close_date":"2024-06-30","is_tender":true,"tags":[3,1],"custom_field_values":[{"field_id":7,"values":[{"value":"12"}]},{"field_id":8,"values":[{"code":"s"},{"code":"m"}]}]})"},
    };
    for (const auto& c : creations) {
        ChangesFixture f;
        f.server.on("POST", "/crm/opportunities", FakeReply::json(201, Json{{"id", 300}, {"name", "New"}}));
        const auto result = await(f.repository.createOpportunity(c.opportunity));
        ASSERT_TRUE(result.isRight()) << c.name;
        EXPECT_EQ(result.right().id, 300);
        ASSERT_EQ(f.server.requests().size(), 1);  // the answer is the row: nothing is read back
        EXPECT_EQ(f.server.requests().first().body, QByteArray(c.body)) << c.name;
    }

    // One fixture serves all four calls below, so their bodies pile up in call order and can be
    // compared as one list.
    ChangesFixture f;
    // Success must not depend on a body: this answer is empty and the move's is an empty object.
    f.server.on("PATCH", "/crm/opportunities/17/custom-field-values", FakeReply::empty(204));
    f.server.on("POST", "/crm/opportunities/17/move", FakeReply::json(200, Json::object()));
    // Field 7 has no values but is still sent, with "values":[]; dropping it would leave the
    // service unaware that it was emptied.
    ASSERT_TRUE(await(f.repository.updateCustomFields(17, {{7, {}}, {8, {{{"value", "true"}}}}})).isRight());
    // An empty set of changes is not short-cut: a PATCH with an empty array still goes out, the
    // second body below.
    ASSERT_TRUE(await(f.repository.updateCustomFields(17, {})).isRight());
    ASSERT_TRUE(await(f.repository.moveOpportunity(17, 105, 4)).isRight());
    // Without a reason the key is left out altogether, not sent as null.
    ASSERT_TRUE(await(f.repository.moveOpportunity(17, 102, std::nullopt)).isRight());
    QList<QByteArray> bodies;
    // Reloads are skipped, since only the bodies of the changes are compared.
    for (const auto& r : f.server.requests())
        if (r.method != "GET") bodies << r.body;
    EXPECT_EQ(bodies,
              (QList<QByteArray>{
                  R"({"custom_field_values":[{"field_id":7,"values":[]},{"field_id":8,"values":[{"value":"true"}]}]})",
                  R"({"custom_field_values":[]})",
                  R"({"status":105,"reason":4})",
                  R"({"status":102})",
              }));
}

// Tells apart a change that was refused from one that was stored but could not be read again. A
// caller that took the second for the first might repeat a move already made. The ids 18, 19 and
// 20 keep clear of the fixture's working GET for 17.
TEST(CrmOpportunityChanges, AReadBackThatFailsAfterTheChangeIsTold) {
    ChangesFixture f;
    f.server.on("POST", "/crm/opportunities/18/move", FakeReply::json(200, Json::object()));
    f.server.on("GET", "/crm/opportunities/18", FakeReply::json(503, {{"detail", "Busy."}}));
    testing_support::LogCapture log;
    const auto moved = await(f.repository.moveOpportunity(18, 105, 4));
    ASSERT_TRUE(moved.isLeft());
    // Saved, but not read back: still a failure, holding the read-back's.
    const auto* notReloaded = moved.left()->as<crm_domain::CrmChangeNotReloadedFailure>();
    // The pointer is null when the failure is of another type, so this must pass before it is
    // followed.
    ASSERT_TRUE(notReloaded);
    ASSERT_TRUE(notReloaded->readBack()->is<common::ServerFailure>());
    EXPECT_EQ(notReloaded->readBack()->as<common::ServerFailure>()->statusCode(), 503);
    // Two requests were made, but the failure is logged once, under the name of the method that
    // was called.
    EXPECT_EQ(log.lines().filter("error on moveOpportunity ").size(), 1);

    // A refused change is the change's own failure.
    f.server.on("POST", "/crm/opportunities/19/move",
                FakeReply::json(400, {{"reason", {"This stage needs a reason."}}}));
    // The 400 comes back unwrapped, so its status code is read directly from the failure and not
    // through readBack().
    const auto refused = await(f.repository.moveOpportunity(19, 105, std::nullopt));
    ASSERT_TRUE(refused.isLeft());
    ASSERT_TRUE(refused.left()->is<common::ServerFailure>());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 400);
    EXPECT_TRUE(f.server.requestsTo("/crm/opportunities/19").isEmpty());  // nothing read back

    // An answer that is no opportunity after the change.
    f.server.on("PATCH", "/crm/opportunities/20", FakeReply::empty(204));
    // The status is 200 and the JSON is valid, but an array cannot be an opportunity. The reload
    // then fails in parsing, not in transport, and is wrapped in the same way as the 503 above.
    f.server.on("GET", "/crm/opportunities/20", FakeReply::json(200, Json::array()));
    const auto odd = await(f.repository.updateOpportunity(20, {CrmOpportunityField::isTender, true}));
    ASSERT_TRUE(odd.isLeft());
    const auto* oddReload = odd.left()->as<crm_domain::CrmChangeNotReloadedFailure>();
    ASSERT_TRUE(oddReload);
    EXPECT_EQ(oddReload->readBack()->as<common::OtherFailure>()->message(), "Not an opportunity");
}

}  // namespace
