/*
 * Drives the add and update use cases for interactions through the repository and API service
 * against a fake HTTP server, then compares the JSON sent and the entity or failure that comes
 * back. The fixture pins the time zone and answers POST and PATCH with one stored record, so the
 * case tables vary just the parameters and read the sent body from the last recorded request. A
 * test that needs another answer registers it on the same path before it calls. Success arrives as
 * the right side of the awaited result, failure as the left.
 */
#include <gtest/gtest.h>

#include "data/modules/interactions/repositories/interactions_repository_impl.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "relationship_fixture.h"
#include "testing/time_zone.h"

using namespace data;
using common::DateTime;
using common::Json;
using domain::InteractionEntity;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// The fixture's answer to both routes, whatever was sent, so what a call really sent has to be
// read from the recorded request and not from the result.
const Json kStored{{"id", 90},
                   {"contact", 7},
                   {"interaction_type", "call"},
                   {"interaction_type_display", "Call"},
                   {"datetime", "2024-03-05 12:07:09.120Z"},
                   {"message", "About the offer"},
                   {"date_option", "today"}};

struct InteractionsFixture : RelationshipFixture {
    InteractionsFixture() {
        repository =
            std::make_shared<InteractionsRepositoryImpl>(std::make_shared<InteractionsApiService>(relationshipDio()));
        server.on("POST", "/relationship/interactions/", FakeReply::json(201, kStored));
        server.on("PATCH", "/relationship/interactions/90/", FakeReply::json(200, kStored));
    }
    // Needs at least one recorded request. It sees just the newest one, so call it straight after
    // the awaited call it is meant to check.
    Json lastBody() const { return server.requests().last().json(); }

    // The local cases depend on this zone: 14:07:09.120 local must go out as 12:07:09.120Z.
    testing_support::TimeZoneScope zone{"Europe/Bucharest"};  // UTC+2 in March
    std::shared_ptr<InteractionsRepositoryImpl> repository;
};

}  // namespace

TEST(RelationshipInteractions, AnAddSendsTheKindLowerCasedAndTheMomentInUtc) {
    InteractionsFixture f;
    struct Case {
        const char* what;
        domain::AddInteractionParams params;
        Json body;
    };
    // An absent date option drops its key, but an absent message is sent as null and an empty one
    // as empty text. The kind and the date option are both lower-cased. In the last case 0
    // milliseconds and 250 microseconds give the six digits .000250, while the 120 milliseconds of
    // the first give just .120.
    const QList<Case> cases{
        {"a call today with a note, at UTC+2",
         {7, "Called", DateTime::local(2024, 3, 5, 14, 7, 9, 120), QStringLiteral("Today"), QStringLiteral("note")},
         Json{{"contact", 7},
              {"interaction_type", "called"},
              {"datetime", "2024-03-05 12:07:09.120Z"},
              {"date_option", "today"},
              {"message", "note"}}},
        {"no date option and no message",
         {8, "EMAIL", DateTime::utc(2024, 3, 5, 23, 59, 59, 999), std::nullopt, std::nullopt},
         Json{{"contact", 8},
              {"interaction_type", "email"},
              {"datetime", "2024-03-05 23:59:59.999Z"},
              {"message", nullptr}}},
        {"microseconds only when not zero",
         {9, "text", DateTime::utc(2024, 3, 5, 10, 0, 0, 0, 250), QStringLiteral("custom"), QStringLiteral("")},
         Json{{"contact", 9},
              {"interaction_type", "text"},
              {"datetime", "2024-03-05 10:00:00.000250Z"},
              {"date_option", "custom"},
              {"message", ""}}},
    };
    domain::AddInteractionUseCase add(f.repository);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto added = await(add.call(c.params));
        ASSERT_TRUE(added.isRight());
        EXPECT_EQ(f.lastBody().dump(), c.body.dump());  // keys in this order
    }
    const auto added = await(add.call(cases.first().params));
    // The entity is built from the answer, not from the parameters: "Called" and "note" were sent,
    // "call" and "About the offer" come back. The date option stays empty although the answer
    // holds "today". The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(added.right(),
              (InteractionEntity{90, 7, "call", QStringLiteral("Call"), DateTime::utc(2024, 3, 5, 12, 7, 9, 120),
                                 QStringLiteral("About the offer"), std::nullopt}));
    EXPECT_TRUE(added.right().toString().startsWith("InteractionEntity(id: 90, contactId: 7"));
}

// A change is sent in UTC with "Z" as an add is (one instant, one form),
// without its null keys; its date option keeps its case.
TEST(RelationshipInteractions, AChangeSendsItsRecordWithoutNullsAndItsMomentInUtc) {
    InteractionsFixture f;
    struct Case {
        const char* what;
        domain::UpdateInteractionUseCaseParams params;
        Json body;
    };
    // Here the moment is given as text. Without a zone it is read as local time, so 14:07 becomes
    // 12:07Z, and a bare date is local midnight, which is 22:00Z on the day before. A text ending
    // in Z keeps its hour and its microseconds.
    const QList<Case> cases{
        {"a local text without a zone",
         {90, 7, "Call", "2024-03-05 14:07:09.120", QStringLiteral("Week_Ago"), QStringLiteral("moved")},
         Json{{"contact", 7},
              {"interaction_type", "call"},
              {"datetime", "2024-03-05 12:07:09.120Z"},
              {"message", "moved"},
              {"date_option", "Week_Ago"}}},
        {"a UTC text, no message, no option",
         {90, 7, "in_person", "2024-03-05T14:07:09.120456Z", std::nullopt, std::nullopt},
         Json{{"contact", 7}, {"interaction_type", "in_person"}, {"datetime", "2024-03-05 14:07:09.120456Z"}}},
        {"a date alone is local midnight",
         {90, 7, "other", "2024-03-05", std::nullopt, std::nullopt},
         Json{{"contact", 7}, {"interaction_type", "other"}, {"datetime", "2024-03-04 22:00:00.000Z"}}},
    };
    domain::UpdateInteractionUseCase update(f.repository);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto changed = await(update.call(c.params));
        ASSERT_TRUE(changed.isRight());
        EXPECT_EQ(f.server.requests().last().method, "PATCH");
        // The first parameter, 90, goes into the path and stays out of the body.
        EXPECT_EQ(f.server.requests().last().path, "/relationship/interactions/90/");
        // Comparing the texts makes key order count: a change puts message before date_option, an
        // add the other way round.
        EXPECT_EQ(f.lastBody().dump(), c.body.dump());
    }

    // A date that cannot be read sends nothing.
    f.server.clearRequests();
    // The requests of the cases above were cleared first; otherwise the final isEmpty() could not
    // show that this call stopped before the network.
    const auto unreadable = await(update.call({90, 7, "call", "next tuesday", std::nullopt, std::nullopt}));
    ASSERT_TRUE(unreadable.isLeft());
    EXPECT_TRUE(unreadable.left()->is<common::OtherFailure>());
    EXPECT_TRUE(f.server.requests().isEmpty());
}

// The same unreadable date has two outcomes: as the answer to an add it fails the call, inside a
// contact's record it becomes the current time.
TEST(RelationshipInteractions, AnAnswerThatCannotBeReadFailsWhileAContactsCopyReadsNow) {
    InteractionsFixture f;
    Json badDate = kStored;
    badDate["datetime"] = "yesterday-ish";
    Json noContact = kStored;
    noContact.erase("contact");
    Json textContact = kStored;
    textContact["contact"] = "7";
    domain::AddInteractionUseCase add(f.repository);
    const domain::AddInteractionParams params{7, "call", DateTime::now(), std::nullopt, std::nullopt};
    for (const Json& answer : {badDate, noContact, textContact}) {
        SCOPED_TRACE(answer.dump());
        // Takes the place of the fixture's answer. The status stays 201, so the failure comes from
        // reading the body, not from the status.
        f.server.on("POST", "/relationship/interactions/", FakeReply::json(201, answer));
        const auto added = await(add.call(params));
        ASSERT_TRUE(added.isLeft());
        EXPECT_TRUE(added.left()->is<common::OtherFailure>());
    }

    // Inside a contact's record the same date is the current time.
    const DateTime before = DateTime::now();
    // The fallback moment can't be known exactly, so it is held between a time taken before the
    // conversion and one taken after it.
    const InteractionEntity inContact = InteractionToEntityExtension::apiToEntity(InteractionApiDto::fromJson(badDate));
    EXPECT_FALSE(inContact.datetime->isBefore(before));
    EXPECT_FALSE(inContact.datetime->isAfter(DateTime::now()));
    EXPECT_EQ(inContact.id, 90);
    EXPECT_FALSE(inContact.dateOption);  // never read from the service
    // A readable date passes through the same conversion unchanged; the current time is just the
    // fallback.
    EXPECT_EQ(InteractionToEntityExtension::apiToEntity(InteractionApiDto::fromJson(kStored)).datetime,
              DateTime::utc(2024, 3, 5, 12, 7, 9, 120));

    // The writer writes all seven keys, absent ones as null.
    InteractionApiDto dto = InteractionApiDto::fromJson(
        Json{{"contact", 3.7}, {"interaction_type", "call"}, {"datetime", "2024-01-01 00:00:00.000Z"}});
    // A fractional contact is cut to its integer part, 3.7 to 3, whereas the text "7" made the add
    // above fail.
    EXPECT_EQ(dto.contactId, 3);
    EXPECT_EQ(dto.toJson().dump(),
              R"({"id":null,"contact":3,"interaction_type":"call","interaction_type_display":null,)"
              R"("datetime":"2024-01-01 00:00:00.000Z","message":null,"date_option":null})");
}

TEST(RelationshipInteractions, AServiceErrorKeepsItsStatusAndBody) {
    InteractionsFixture f;
    f.server.on("POST", "/relationship/interactions/", FakeReply::json(400, Json{{"contact", {"Unknown contact."}}}));
    // The use case is a temporary, but it lives until the end of the full expression, so it
    // outlasts the awaited call. The two empty braces are the absent date option and message.
    const auto added = await(domain::AddInteractionUseCase(f.repository).call({99, "call", DateTime::now(), {}, {}}));
    // Fatal on purpose of order: the next two lines dereference this result, so it must be checked
    // first.
    ASSERT_TRUE(serverFailure(failureOf(added)));
    EXPECT_EQ(serverFailure(failureOf(added))->statusCode(), 400);
    EXPECT_EQ(serverFailure(failureOf(added))->errorObject(), (Json{{"contact", {"Unknown contact."}}}));
}
