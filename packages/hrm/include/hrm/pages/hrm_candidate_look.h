#pragma once

#include <optional>

#include <QColor>
#include <QString>

#include "hrm_domain/entities/hrm_candidate_entity.h"
#include "shared/widgets/scaffolds/mini_app_theme.h"

// How the candidate page words and colours what the HR service says.
namespace hrm::candidate_look {

// A label's colour: six hexadecimal digits, with or without a leading "#",
// in front on the same colour at 14 %; anything else the grey tint.
shared::MiniAppTint tintOf(const std::optional<QString>& color);

struct StatusChip {
    QString label;
    shared::MiniAppTint tint;
    bool operator==(const StatusChip&) const = default;
};
// The application status's chip: "Active", "Refused" and "Completed" in
// their colours, any other status lower-cased with a capital in grey; none
// for an empty status.
std::optional<StatusChip> applicationStatus(const QString& status);
// Whether the hiring actions are offered: the status, lower-cased, is "active".
bool isActive(const hrm_domain::HrmApplicationEntity& application);

// The index of the current stage among the stages; -1 when there is none
// or it matches no stage.
int currentStageIndex(const hrm_domain::HrmApplicationEntity& application);
// The application card's title: the job, else the candidate's position,
// else "Application".
QString applicationTitle(const hrm_domain::HrmCandidateEntity& candidate);

// The address unchanged when it starts with "http", else with "https://"
// put before it.
QString withScheme(const QString& address);
// "Male" or "Female" for those genders in any case; none for anything else.
std::optional<QString> genderLabel(const std::optional<QString>& gender);

// The colour of an avatar by the hash of its seed text.
QColor avatarColor(const QString& seed);

// "dd.MM.yyyy" in local time.
QString day(const common::DateTime& value);

}  // namespace hrm::candidate_look
