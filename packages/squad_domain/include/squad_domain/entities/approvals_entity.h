#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace squad_domain {

// The kind of an approval request.
enum class ApprovalToolType { askUserQuestion, askUser, noteCreate, actionRequired };

// How weighty the action of an approval request is.
enum class ApprovalSeverityType { low, medium, high };

// "ask_user_question", "ask_user", "note_create", "action_required".
QString wireText(ApprovalToolType type);
// "low", "medium", "high".
QString wireText(ApprovalSeverityType severity);
// The value whose wire text is exactly `text` (letter case counts); none
// when no value has it.
std::optional<ApprovalToolType> approvalToolTypeFromWire(const QString& text);
std::optional<ApprovalSeverityType> approvalSeverityTypeFromWire(const QString& text);

QString toString(ApprovalToolType type);
QString toString(ApprovalSeverityType severity);

// What a paused agent run asks of the user: a question, with or without
// answer options, or an action it wants to take. A value: the lists cannot
// be changed through an entity that others hold.
struct ApprovalsEntity {
    std::optional<QString> approvalId;  // never empty in an entity read from a payload
    std::optional<QString> threadId;
    std::optional<ApprovalToolType> toolName;
    std::optional<QString> question;
    bool allowMultiple = false;
    std::optional<QList<QString>> options;
    std::optional<QString> actionRequires;
    std::optional<ApprovalSeverityType> severity;
    std::optional<QList<QString>> actionDescription;
    double confidence = 0;

    bool operator==(const ApprovalsEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ApprovalsEntity& record, size_t seed = 0);

}  // namespace squad_domain
