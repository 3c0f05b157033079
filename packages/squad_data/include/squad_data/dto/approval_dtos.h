#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the approval payload of an agent chat message. Every key
// is optional (missing and null read the same); a key holding a value of
// another JSON type fails the reading. Writers emit the same keys in the same
// order, nested records as objects and null for an absent value.
namespace squad_data {

struct SelfAssessmentApiDto {
    std::optional<double> confidence;

    static SelfAssessmentApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const SelfAssessmentApiDto&) const = default;
    QString toString() const;
};

struct ApprovalsOptionsApiDto {
    std::optional<QString> question;
    bool allowMultiple = false;  // "allow_multiple"
    std::optional<QList<QString>> options;

    static ApprovalsOptionsApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ApprovalsOptionsApiDto&) const = default;
    QString toString() const;
};

struct ApprovalRequestValueApiDto {
    std::optional<QString> type;
    std::optional<ApprovalsOptionsApiDto> preview;
    std::optional<QString> actionRequires;  // "requires"
    std::optional<QString> severity;
    std::optional<QList<QString>> actionDescription;     // "what_will_happen"
    std::optional<SelfAssessmentApiDto> selfAssessment;  // "self_assessment"

    static ApprovalRequestValueApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ApprovalRequestValueApiDto&) const = default;
    QString toString() const;
};

struct ApprovalRequestApiDto {
    std::optional<QString> approvalId;  // "approval_id"
    std::optional<QString> tool;
    std::optional<ApprovalRequestValueApiDto> value;
    std::optional<QString> threadId;  // "thread_id"
    std::optional<QString> runId;     // "run_id"

    static ApprovalRequestApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ApprovalRequestApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const SelfAssessmentApiDto& record, size_t seed = 0);
size_t qHash(const ApprovalsOptionsApiDto& record, size_t seed = 0);
size_t qHash(const ApprovalRequestValueApiDto& record, size_t seed = 0);
size_t qHash(const ApprovalRequestApiDto& record, size_t seed = 0);

}  // namespace squad_data
