/*
 * Names a task by one linked record, trying deal, lead, contact and company in that order and
 * taking the first whose name is not blank.
 */
#include "crm/widgets/crm_task_record.h"

namespace crm {

std::optional<QString> recordLabel(const crm_domain::TaskEntity& task) {
    const std::pair<const char*, std::optional<QString>> records[] = {
        {"Deal · ", task.opportunity ? std::optional(task.opportunity->name) : std::nullopt},
        {"Lead · ", task.lead ? std::optional(task.lead->name) : std::nullopt},
        {"Contact · ", task.contact ? std::optional(task.contact->name) : std::nullopt},
        {"Company · ", task.company ? std::optional(task.company->name) : std::nullopt},
    };
    for (const auto& [prefix, name] : records) {
        if (!name) continue;
        // A name of spaces alone counts as none, so a deal named "  " falls through to the lead.
        const QString tidy = name->simplified();
        if (!tidy.isEmpty()) return QString::fromUtf8(prefix) + tidy;
    }
    return std::nullopt;
}

}  // namespace crm
