/*
 * Checks how the chat repository turns a posted approval payload into an approval entity or into
 * none. Many cases start from one complete payload, change a single spot through a JSON pointer
 * and compare the parsed result with an equally small change to the full entity. A payload that is
 * no map or has no usable id gives none silently, while a field of the wrong type gives none and
 * logs one line. The last test covers equality, hashing, the text form and the way back to JSON.
 */
#include <gtest/gtest.h>

#include "squad_data/dto/squad_mappers.h"
#include "squad_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using namespace squad_data;
using squad_domain::ApprovalsEntity;
using squad_domain::ApprovalSeverityType;
using squad_domain::ApprovalToolType;

namespace {

// An action request as the service posts it.
Json actionPayload() {
    // The tool says ask_user and the value says action_required, so the parsed kind shows which of
    // the two was used.
    return Json{{"approval_id", "ap-1"},
                {"tool", "ask_user"},
                {"thread_id", "th-1"},
                {"run_id", "r-1"},
                {"value",
                 {{"type", "action_required"},
                  {"requires", "a signature"},
                  {"severity", "high"},
                  {"what_will_happen", {"Send the offer", "Close the deal"}},
                  {"self_assessment", {{"confidence", 0.75}}},
                  {"preview", {{"question", "Send it?"}, {"allow_multiple", true}, {"options", {"Yes", "No"}}}}}}};
}

// Takes the payload by value and returns the changed copy. Assigning through the pointer creates a
// missing member, as for /extra, and replaces an element, as for /value/preview/options/1. Removal
// uses only the last part of the pointer and looks at the top level, so it needs a top-level key
// that is present, such as /approval_id.
Json with(Json payload, const Json::json_pointer& at, Json value) {
    if (value.is_discarded())
        payload.erase(payload.find(at.back()));
    else
        payload[at] = std::move(value);
    return payload;
}

// A discarded value is not a JSON value, so as a marker for removal it leaves nullptr free to set
// a real null.
const Json kRemove = Json(Json::value_t::discarded);

}  // namespace

TEST(SquadApprovals, PayloadsReadIntoApprovalRequests) {
    ApprovalsEntity full{"ap-1",
                         "th-1",
                         ApprovalToolType::actionRequired,
                         "Send it?",
                         true,
                         QList<QString>{"Yes", "No"},
                         "a signature",
                         ApprovalSeverityType::high,
                         QList<QString>{"Send the offer", "Close the deal"},
                         0.75};
    auto changed = [&](auto change) {
        ApprovalsEntity e = full;
        change(e);
        return e;
    };
    // A present value decides the kind alone: an unknown type there gives no kind and does not
    // fall back to the tool. Unknown enum texts just leave their field empty, whereas a wrong JSON
    // type, tested further down, rejects the whole payload.
    const struct {
        const char* name;
        Json payload;
        std::optional<ApprovalsEntity> expected;
    } cases[] = {
        {"an action request", actionPayload(), full},
        {"only an id", Json{{"approval_id", "ap-9"}},
         ApprovalsEntity{.approvalId = "ap-9", .allowMultiple = false, .confidence = 0}},
        {"the value's type wins over the tool", with(actionPayload(), "/tool"_json_pointer, "ask_user_question"), full},
        {"without a value the tool names the kind", Json{{"approval_id", "ap-1"}, {"tool", "ask_user"}},
         ApprovalsEntity{.approvalId = "ap-1", .toolName = ApprovalToolType::askUser}},
        {"a type of no kind is no kind, whatever the tool says",
         with(actionPayload(), "/value/type"_json_pointer, "mcp_tool_call"),
         changed([](ApprovalsEntity& e) { e.toolName.reset(); })},
        {"a capitalised severity is no severity", with(actionPayload(), "/value/severity"_json_pointer, "High"),
         changed([](ApprovalsEntity& e) { e.severity.reset(); })},
        {"an integer confidence", with(actionPayload(), "/value/self_assessment/confidence"_json_pointer, 1),
         changed([](ApprovalsEntity& e) { e.confidence = 1.0; })},
        {"an assessment without confidence",
         with(actionPayload(), "/value/self_assessment"_json_pointer, Json::object()),
         changed([](ApprovalsEntity& e) { e.confidence = 0; })},
        {"a question without preview flag", with(actionPayload(), "/value/preview"_json_pointer, {{"question", "Q?"}}),
         changed([](ApprovalsEntity& e) {
             // The row replaces the whole preview, so the flag and the options vanish with it: the
             // flag falls back to false and the options to none, not to an empty list.
             e.question = "Q?";
             e.allowMultiple = false;
             e.options.reset();
         })},
        {"unknown keys are ignored", with(actionPayload(), "/extra"_json_pointer, {{"x", 1}}), full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SquadFixture f;
        // Starts after the fixture is built, so lines logged during its setup are not counted.
        testing_support::LogCapture log;
        EXPECT_EQ(f.chat->parseApproval(c.payload), c.expected);
        EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(SquadApprovals, PayloadsWithoutAnIdOrUnreadableGiveNone) {
    const struct {
        const char* name;
        Json payload;
        bool logged;
    } cases[] = {
        {"no id", with(actionPayload(), "/approval_id"_json_pointer, kRemove), false},
        {"a null id", with(actionPayload(), "/approval_id"_json_pointer, nullptr), false},
        {"an empty id", with(actionPayload(), "/approval_id"_json_pointer, ""), false},
        {"not a map", Json::array({"ap-1"}), false},
        {"a numeric id", with(actionPayload(), "/approval_id"_json_pointer, 12), true},
        {"a number among the options", with(actionPayload(), "/value/preview/options/1"_json_pointer, 2), true},
        {"a value that is no object", with(actionPayload(), "/value"_json_pointer, "action"), true},
        {"a text multiple flag", with(actionPayload(), "/value/preview/allow_multiple"_json_pointer, "yes"), true},
        {"a text confidence", with(actionPayload(), "/value/self_assessment/confidence"_json_pointer, "high"), true},
        {"a description that is no list", with(actionPayload(), "/value/what_will_happen"_json_pointer, "send"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SquadFixture f;
        testing_support::LogCapture log;
        EXPECT_EQ(f.chat->parseApproval(c.payload), std::nullopt);
        EXPECT_EQ(log.lines().filter("approval payload parse failed ").size(), c.logged ? 1 : 0);
        EXPECT_EQ(log.lines().size(), c.logged ? 1 : 0);
    }
}

TEST(SquadApprovals, EqualPayloadsGiveEqualEntitiesWithEqualHashes) {
    SquadFixture f;
    const auto first = f.chat->parseApproval(actionPayload());
    const auto second = f.chat->parseApproval(actionPayload());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(qHash(*first), qHash(*second));
    // Only the second entry of one list differs, so equality and hash have to look into the lists'
    // elements. Unequal values may share a hash in general, but these two fixed ones must not.
    const auto other = f.chat->parseApproval(with(actionPayload(), "/value/what_will_happen/1"_json_pointer, "Wait"));
    EXPECT_NE(*other, *first);
    EXPECT_NE(qHash(*other), qHash(*first));
    EXPECT_EQ(first->toString(),
              "ApprovalsEntity(approvalId: ap-1, threadId: th-1, toolName: ApprovalToolType.actionRequired, "
              "question: Send it?, allowMultiple: true, options: [Yes, No], actionRequires: a signature, "
              "severity: ApprovalSeverityType.high, actionDescription: [Send the offer, Close the deal], "
              "confidence: 0.75)");

    // The payload's records read back from what their writers give.
    const ApprovalRequestApiDto dto = ApprovalRequestApiDto::fromJson(actionPayload());
    // Compares records, not JSON text, so what counts is that the reader gets the same record
    // back, whatever the order of the keys.
    EXPECT_EQ(ApprovalRequestApiDto::fromJson(dto.toJson()), dto);
    EXPECT_EQ(qHash(ApprovalRequestApiDto::fromJson(dto.toJson())), qHash(dto));
}
