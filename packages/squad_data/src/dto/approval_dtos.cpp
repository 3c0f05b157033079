/*
 * Reads and writes the approval payload that a run sends when a tool needs the user's decision.
 * The request holds an optional value, which in turn holds an optional preview with the question
 * and an optional self assessment, and each level checks its own shape. Absent levels stay none
 * here; defaults are chosen later, when the payload becomes an entity.
 */
#include "squad_data/dto/approval_dtos.h"

#include "read_helpers.h"

namespace squad_data {

using common::Json;
namespace json = common::json;

SelfAssessmentApiDto SelfAssessmentApiDto::fromJson(const Json& j) {
    json::expectObject(j, "self assessment");
    // Confidence stays optional, so a missing one can still be told from a real 0 at this stage.
    return {json::optDouble(j, "confidence")};
}

Json SelfAssessmentApiDto::toJson() const { return Json{{"confidence", confidence}}; }

ApprovalsOptionsApiDto ApprovalsOptionsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "preview");
    return {json::optString(j, "question"), json::optBool(j, "allow_multiple").value_or(false),
            json::optStringList(j, "options")};
}

Json ApprovalsOptionsApiDto::toJson() const {
    return Json{{"question", question}, {"allow_multiple", allowMultiple}, {"options", options}};
}

ApprovalRequestValueApiDto ApprovalRequestValueApiDto::fromJson(const Json& j) {
    json::expectObject(j, "value");
    // Values are matched to members by position, and several neighbours are optional strings, so a
    // change of order would compile and mix them up. The wire's requires lands in actionRequires
    // and what_will_happen in actionDescription; toJson must use the same pairs.
    return {json::optString(j, "type"),
            read::nested<ApprovalsOptionsApiDto>(j, "preview"),
            json::optString(j, "requires"),
            json::optString(j, "severity"),
            json::optStringList(j, "what_will_happen"),
            read::nested<SelfAssessmentApiDto>(j, "self_assessment")};
}

Json ApprovalRequestValueApiDto::toJson() const {
    return Json{{"type", type},
                {"preview", read::nestedJson(preview)},
                {"requires", actionRequires},
                {"severity", severity},
                {"what_will_happen", actionDescription},
                {"self_assessment", read::nestedJson(selfAssessment)}};
}

ApprovalRequestApiDto ApprovalRequestApiDto::fromJson(const Json& j) {
    json::expectObject(j, "approval payload");
    return {json::optString(j, "approval_id"), json::optString(j, "tool"),
            read::nested<ApprovalRequestValueApiDto>(j, "value"), json::optString(j, "thread_id"),
            json::optString(j, "run_id")};
}

Json ApprovalRequestApiDto::toJson() const {
    return Json{{"approval_id", approvalId},
                {"tool", tool},
                {"value", read::nestedJson(value)},
                {"thread_id", threadId},
                {"run_id", runId}};
}

}  // namespace squad_data
