/*
 * Feeds failures of several kinds to parseErrorMessage and checks the text it yields. Server
 * failures are built from raw JSON bodies with a status code. The shared fixture selects English,
 * on which the literal texts expected here depend.
 */
#include <gtest/gtest.h>

#include "common/failure.h"
#include "framework_fixture.h"
#include "shared/framework/error_parser.h"
#include "testing/log_capture.h"

using namespace shared;
using common::Json;

namespace {

// Keeps just the text of the result. nullopt means there is nothing to show and differs from an
// empty string, which some bodies give.
std::optional<QString> parse(const common::FailurePtr& failure) { return parseErrorMessage(*failure).text; }
common::FailurePtr server(const char* body, int status) {
    return common::makeFailure<common::ServerFailure>(Json::parse(body), status);
}

// Reports another kind name than its base, so parsing that went by the name would miss it.
class CallActive : public common::ServerFailure {
public:
    using ServerFailure::ServerFailure;
    QString kindName() const override { return "CallAlreadyActiveFailure"; }
};

}  // namespace

using ErrorParser = FrameworkTest;

// List items are appended with a space before each, so two lists give " A B" with a leading space.
// A plain string beside a list wins, bare numbers in an object add nothing, and objects are read
// one level deep: "C" is found, the deeper "D" is not.
TEST_F(ErrorParser, ServerBodiesOfEveryShape) {
    struct Case {
        const char* body;
        int status;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {R"({"detail": "A"})", 400, "A"},
        {R"({"first": ["A"], "second": ["B"]})", 400, " A B"},
        {R"({"code": "x1", "message": "A"})", 400, "A"},
        {R"({"outer": {"inner": ["A"]}})", 400, " A"},
        {R"({"list": ["A"], "later": "B"})", 400, "B"},
        {R"(["A", "B"])", 400, " A B"},
        {R"({"detail": "A"})", 503, "A"},
        {R"({"code": 7})", 400, ""},
        {R"({"count": 3})", 400, ""},
        {R"({"detail": ["A", "B"]})", 400, " A B"},
        {R"({"outer": {"code": "C"}})", 400, "C"},
        {R"({"outer": {"deeper": {"x": "D"}}})", 400, ""},
        {R"({"list": [1, ["x"], {"k": "v"}]})", 400, " 1 [x] {k: v}"},
        {R"("plain text")", 418, "plain text"},
        {R"(12)", 400, "12"},
        {R"({"non_field_errors": ["A"]})", 409, " A"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(server(c.body, c.status)), c.expected) << c.body << " " << c.status;
}

// For 404, 500, 502 and 504 the body is ignored, even a usable detail. 503 is not among them: the
// table above expects its detail to be shown.
TEST_F(ErrorParser, FixedTextsForNotFoundAndServerErrors) {
    EXPECT_EQ(parse(server(R"({"detail": "x"})", 404)), tr("not_found"));
    EXPECT_EQ(*parse(server("null", 404)), "Not found");
    for (int status : {500, 502, 504})
        EXPECT_EQ(*parse(server(R"({"detail": "x"})", status)), "Server error (" + QString::number(status) + ")");
}

TEST_F(ErrorParser, NothingToShow) {
    // A server failure with neither body nor a real status yields no text at all.
    EXPECT_EQ(parse(common::makeFailure<common::ServerFailure>(std::nullopt, -1)), std::nullopt);
    EXPECT_EQ(parse(common::makeFailure<common::OtherFailure>(std::nullopt)), std::nullopt);
    EXPECT_EQ(parse(common::makeFailure<common::ResourcesFailure>()), std::nullopt);
    EXPECT_EQ(parse(common::makeFailure<common::OtherFailure>(QString("boom"))), "boom");
}

TEST_F(ErrorParser, SubclassOfServerFailureIsParsedAlike) {
    auto failure = std::make_shared<const CallActive>(Json::parse(R"({"detail": "busy"})"), 409);
    EXPECT_EQ(parseErrorMessage(*failure).text, "busy");
}

TEST_F(ErrorParser, LogsTheFailureAndTheFields) {
    // Must exist before the call below, whose log lines it collects.
    testing_support::LogCapture log;
    parseErrorMessage(*server(R"({"email": ["bad"], "code": "c"})", 400));
    EXPECT_TRUE(log.lines().first().startsWith("parseErrorMessage failure: ServerFailure"));
    EXPECT_TRUE(log.contains("decode error object false"));
    EXPECT_TRUE(log.lines().last().startsWith("get my errors "));
    EXPECT_TRUE(log.lines().last().endsWith("  to  bad"));
}
