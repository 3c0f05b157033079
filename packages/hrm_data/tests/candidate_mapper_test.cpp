/*
 * Checks how candidate JSON is read, in two ways. The first test feeds small bodies straight to
 * the mapper from a table, one per missing, mistyped or competing part. The second serves a
 * complete answer from a file and reads it through the repository, so the request path and the
 * reply handling are covered as well. The helpers at the top build application bodies and pick out
 * the stage ids to compare.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "hrm_data/mappers/candidate_mapper.h"
#include "hrm_fixture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using hrm_data::CandidateMapper;
using testing_support::await;
using testing_support::FakeReply;
using namespace hrm_domain;

namespace {

HrmCandidateEntity read(const Json& body) { return CandidateMapper::fromJson(body); }

// A candidate without an application gives an empty list, so a lost application shows up as a
// mismatch in the stage cases rather than as a read of an empty optional.
QList<qint64> stageIds(const HrmCandidateEntity& c) {
    QList<qint64> ids;
    if (c.application)
        for (const auto& stage : c.application->stages) ids << stage.id;
    return ids;
}

// Wraps the stages in an otherwise small application. It is an object whatever the stages are, and
// the current-stage cases rely on that when they read c.application without checking it. The
// current stage is null unless one is given.
Json withStages(Json stages, Json current = nullptr) {
    return {
        {"latest_job_application",
         {{"id", 31}, {"hiring_flow", {{"stages", std::move(stages)}}}, {"hiring_flow_stage", std::move(current)}}}};
}

// The outer id and name are there to be caught if the mapper reads the wrong level. stage(3, ...)
// has id 903 and the name "ignored", while the expected label comes from the application stage
// inside it.
Json stage(int order, Json applicationStage) {
    return {
        {"id", 900 + order}, {"name", "ignored"}, {"order", order}, {"application_stage", std::move(applicationStage)}};
}

}  // namespace

// Each case changes one part of the body and checks what becomes of it. For ids, the text "17" and
// the fraction 17.9 both give 17, while "x17", 1e300 and an object fall back to 0. An empty object
// has to equal a default entity, which would reveal a field that is filled in without data.
TEST(CandidateMapper, ToleratesEveryMissingOrMistypedPart) {
    const struct {
        // Shown in the failure message, so it describes the input and not the expected result.
        const char* name;
        Json body;
        // A function rather than an expected entity, so that a case can look at just the fields it
        // is about.
        std::function<void(const HrmCandidateEntity&)> check;
    } cases[] = {
        {"an empty object", Json::object(), [](const HrmCandidateEntity& c) { EXPECT_EQ(c, HrmCandidateEntity{}); }},
        {"an id as a text", Json{{"id", "17"}}, [](const HrmCandidateEntity& c) { EXPECT_EQ(c.id, 17); }},
        {"an id as a text that is not a number", Json{{"id", "x17"}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.id, 0); }},
        {"an id as a fraction", Json{{"id", 17.9}}, [](const HrmCandidateEntity& c) { EXPECT_EQ(c.id, 17); }},
        {"an id too large for an integer", Json{{"id", 1e300}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.id, 0); }},
        {"an id as an object", Json{{"id", {{"value", 17}}}}, [](const HrmCandidateEntity& c) { EXPECT_EQ(c.id, 0); }},
        {"a first name alone", Json{{"first_name", " Mara "}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.fullName, "Mara"); }},
        {"a last name alone", Json{{"last_name", "Ionescu"}, {"first_name", nullptr}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.fullName, "Ionescu"); }},
        {"both names", Json{{"first_name", "Mara"}, {"last_name", " Ionescu"}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.fullName, "Mara Ionescu"); }},
        {"texts trimmed, blank ones absent, numbers as text",
         Json{{"email", "  mara@mail.test "},
              {"phone_number", 40721555014},
              {"gender", "  "},
              {"registration_number", ""},
              {"position", "Designer"},
              {"linkedin_url", nullptr}},
         [](const HrmCandidateEntity& c) {
             // Surrounding spaces are removed from ordinary texts, unlike a photo sent as text,
             // which a later case expects unchanged.
             EXPECT_EQ(c.email, "mara@mail.test");
             // Sent as a JSON number too large for 32 bits and expected digit for digit, without
             // an exponent.
             EXPECT_EQ(c.phone, "40721555014");
             // Blank, empty and null all have to end as absent, so callers do not have to tell an
             // empty text from a missing one.
             EXPECT_EQ(c.gender, std::nullopt);
             EXPECT_EQ(c.registrationNumber, std::nullopt);
             EXPECT_EQ(c.position, "Designer");
             EXPECT_EQ(c.linkedinUrl, std::nullopt);
         }},
        {"a blank photo text", Json{{"photo", "   "}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.photoUrl, std::nullopt); }},
        {"a photo text kept as sent", Json{{"photo", " https://cdn.test/m.png "}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.photoUrl, " https://cdn.test/m.png "); }},
        {"a photo object with only a url", Json{{"photo", {{"url", "https://cdn.test/u.png"}}}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.photoUrl, "https://cdn.test/u.png"); }},
        {"a photo object with a file and a url", Json{{"photo", {{"url", "u.png"}, {"file", " f.png "}}}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.photoUrl, "f.png"); }},
        {"a photo as a number", Json{{"photo", 5}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.photoUrl, std::nullopt); }},
        {"a source object and a source text", Json{{"source", {{"name", " LinkedIn "}}}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.source, "LinkedIn"); }},
        {"a source that is a text", Json{{"source", "LinkedIn"}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.source, std::nullopt); }},
        {"an owner with only a first name", Json{{"owner", {{"first_name", "Lee"}}}},
         [](const HrmCandidateEntity& c) {
             // A missing id is an empty text, not a reason to drop the person. The next case is
             // the reverse: an id without a name gives no person.
             EXPECT_EQ(c.owner, (HrmPersonEntity{"", "Lee", std::nullopt}));
         }},
        {"an owner with only an id", Json{{"owner", {{"id", 5}}}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.owner, std::nullopt); }},
        {"an owner with a name over first and last names, a numeric id and a photo object",
         Json{{"owner", {{"id", 5}, {"name", " Ana P. "}, {"first_name", "Ana"}, {"photo", {{"file", "a.png"}}}}}},
         [](const HrmCandidateEntity& c) {
             // Three rules at once: the given name wins over the first name and is trimmed, the
             // numeric id 5 becomes "5", and the photo object is reduced to its file.
             EXPECT_EQ(c.owner, (HrmPersonEntity{"5", "Ana P.", "a.png"}));
         }},
        {"a hiring manager with a text id kept as it came",
         Json{{"hiring_manager", {{"id", " sso-demo-2"}, {"last_name", "Moran"}}}},
         [](const HrmCandidateEntity& c) {
             // The leading space of the id has to survive, because ids are not trimmed, while the
             // name is made from the last name alone.
             EXPECT_EQ(c.hiringManager, (HrmPersonEntity{" sso-demo-2", "Moran", std::nullopt}));
         }},
        {"an owner that is a text", Json{{"owner", "Ana"}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.owner, std::nullopt); }},
        {"tags: a label, one without a name and a bare text",
         Json{{"tags", Json::array({Json{{"name", "Senior"}, {"color", "#2F6FED"}}, Json{{"id", 3}}, "Remote"})}},
         [](const HrmCandidateEntity& c) {
             // One tag out of three remains. The one with just an id has no name, and the bare
             // text is not an object. The label that is left gets id 0 because none was sent.
             EXPECT_EQ(c.tags, QList<HrmLabelEntity>{(HrmLabelEntity{0, "Senior", "#2F6FED"})});
         }},
        {"tags that are not a list", Json{{"tags", {{"name", "Senior"}}}},
         [](const HrmCandidateEntity& c) { EXPECT_TRUE(c.tags.isEmpty()); }},
        {"documents: a signed address over a file, a file alone, neither, one without a name",
         Json{{"documents", Json::array({Json{{"id", "4"},
                                              {"name", "cv.pdf"},
                                              {"signed_url", "https://s.test/cv?sig=1"},
                                              {"file", "/files/cv.pdf"}},
                                         Json{{"name", "portfolio.pdf"}, {"file", "/files/p.pdf"}},
                                         Json{{"name", "notes.txt"}, {"signed_url", "  "}},
                                         Json{{"id", 9}, {"file", "/files/x"}}})}},
         [](const HrmCandidateEntity& c) {
             // Stops the case here if the count is wrong, since the lines below index into the
             // list. The fourth document has no name and is dropped, which leaves three.
             ASSERT_EQ(c.documents.size(), 3);
             // Sent as the text "4".
             EXPECT_EQ(c.documents[0].id, 4);
             // Both a signed address and a file were sent, and the signed one wins.
             EXPECT_EQ(c.documents[0].url, "https://s.test/cv?sig=1");
             // With no signed address, the file is used.
             EXPECT_EQ(c.documents[1].url, "/files/p.pdf");
             // A blank signed address counts as absent and there is no file to fall back on, yet
             // the document itself stays in the list.
             EXPECT_EQ(c.documents[2].url, std::nullopt);
         }},
        {"no latest application", Json{{"id", 1}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.application, std::nullopt); }},
        {"a latest application that is a text", Json{{"latest_job_application", "31"}},
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.application, std::nullopt); }},
        {"an application without a flow",
         Json{{"latest_job_application", {{"id", "31"}, {"hiring_flow_stage", {{"id", 9}}}}}},
         [](const HrmCandidateEntity& c) {
             // Has to hold before the lines below read through the optional.
             ASSERT_TRUE(c.application);
             EXPECT_EQ(c.application->id, 31);
             // No flow means no stages, but the current stage is still read, because it sits
             // beside the flow and not inside it.
             EXPECT_TRUE(c.application->stages.isEmpty());
             // The stage has no application stage here, so its own id is used.
             EXPECT_EQ(c.application->currentStageId, 9);
             // The title and status are plain texts in the entity, so a missing one is empty
             // rather than absent.
             EXPECT_EQ(c.application->jobTitle, "");
             EXPECT_EQ(c.application->status, "");
         }},
        {"stages listed with orders 3, 1, 2",
         withStages(Json::array({stage(3, {{"id", 13}, {"name", "Offer"}}), stage(1, {{"id", 11}, {"name", "Applied"}}),
                                 stage(2, {{"id", 12}, {"name", "Screen"}})})),
         [](const HrmCandidateEntity& c) {
             // Listed as 13, 11, 12 with orders 3, 1, 2, so sorting by order gives 11, 12, 13.
             EXPECT_EQ(stageIds(c), (QList<qint64>{11, 12, 13}));
         }},
        {"a stage without an application stage, one without an order, an element that is a text",
         withStages(Json::array({stage(2, {{"id", 12}, {"name", "Screen"}}), Json{{"order", 1}},
                                 Json{{"application_stage", {{"id", 10}, {"name", "New"}}}}, "Offer"})),
         [](const HrmCandidateEntity& c) {
             // The stage without an order counts as 0, so 10 comes before 12, whose order is 2.
             // The element with just an order has no application stage to make a label from, and
             // the text is not an object; both are left out.
             EXPECT_EQ(stageIds(c), (QList<qint64>{10, 12}));
         }},
        {"a current stage given by its application stage",
         withStages(Json::array(), {{"id", 9}, {"application_stage", {{"id", 4}}}}),
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.application->currentStageId, 4); }},
        {"a current stage given by its own id", withStages(Json::array(), {{"id", 9}}),
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.application->currentStageId, 9); }},
        {"a current stage whose application stage has no id",
         withStages(Json::array(), {{"id", "9"}, {"application_stage", {{"name", "x"}}}}),
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.application->currentStageId, 9); }},
        {"a current stage that is a number", withStages(Json::array(), 9),
         [](const HrmCandidateEntity& c) { EXPECT_EQ(c.application->currentStageId, std::nullopt); }},
    };
    for (const auto& c : cases) {
        // Adds the case name to failures raised in this pass of the loop, which would otherwise
        // point at a shared line.
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a check returns from that lambda alone, so the remaining cases
        // still run.
        c.check(read(c.body));
    }
}

// Covers the whole way from request to entity, which the table above skips by calling the mapper
// directly.
TEST(CandidateMapper, ReadsARealisticAnswerFromTheService) {
    // Dates are given in local time, so the zone is set before the answer is read and stays set
    // until the test ends.
    const testing_support::TimeZoneScope zone("Europe/Bucharest");
    // The directory macro has to expand to a string literal, because it is joined to the file name
    // by placing the two side by side.
    QFile file(QStringLiteral(QUORVEL_HRM_FIXTURES "/candidate.json"));
    // Without the file the reply would be empty and the later failures misleading, so the test
    // stops here.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    HrmFixture f;
    FakeReply answer = FakeReply::text(200, file.readAll());
    // The reply is made from raw text, so its type is set to JSON by hand before it is registered.
    answer.contentType = "application/json";
    // The service asks for "candidates/17"; the leading part of this path comes from the base
    // address the client is set up with.
    f.server.on("GET", "/hrm/candidates/17", answer);

    const auto result = await(f.candidates->getCandidate(17));

    // A failure has no candidate to read, so nothing below makes sense without this.
    ASSERT_TRUE(result.isRight());
    const HrmCandidateEntity& c = result.right();
    EXPECT_EQ(c.id, 17);
    EXPECT_EQ(c.fullName, "Mara Ionescu");
    EXPECT_EQ(c.email, "mara.ionescu@mail.test");
    EXPECT_EQ(c.photoUrl, "https://cdn.hr.test/candidates/17.png");
    // The expected moment is 08:15 UTC, which is 10:15 in Bucharest in February, two hours ahead.
    // Both sides are converted in the zone set above.
    EXPECT_EQ(c.createdAt, DateTime::utc(2025, 2, 10, 8, 15).toLocal());
    EXPECT_EQ(c.source, "Referral");
    // The text id is kept as it is, and a person without a photo has an absent one rather than an
    // empty text.
    EXPECT_EQ(c.owner, (HrmPersonEntity{"sso-demo-1", "Ana Petrescu", std::nullopt}));
    EXPECT_EQ(c.hiringManager, (HrmPersonEntity{"sso-demo-2", "Lee Moran", "https://cdn.hr.test/people/lee.png"}));
    EXPECT_EQ(c.tags.size(), 2);
    // Guards the two indexed reads that follow.
    ASSERT_EQ(c.documents.size(), 2);
    EXPECT_EQ(c.documents[0].url, "https://files.hr.test/cv-17.pdf?signature=abc");
    // A relative path is passed on as it is; the mapper does not add a host to it.
    EXPECT_EQ(c.documents[1].url, "/media/candidates/17/portfolio.pdf");
    ASSERT_TRUE(c.application);
    EXPECT_EQ(c.application->id, 31);
    EXPECT_EQ(c.application->jobTitle, "Senior product designer");
    EXPECT_EQ(c.application->status, "in_progress");
    QStringList names;
    for (const auto& s : c.application->stages) names << s.name;
    // Compares the names as a list, so a wrong order fails as well as a missing stage.
    EXPECT_EQ(names, (QStringList{"Applied", "Phone screen", "Interview", "Offer"}));
    // An id from the application stages, the same kind of id that the stage labels carry.
    EXPECT_EQ(c.application->currentStageId, 202);
    // Joins the two checks above: with 202 as the current stage, the stage that follows in the
    // sorted list is expected to be the interview.
    EXPECT_EQ(c.application->nextStage()->name, "Interview");
}
