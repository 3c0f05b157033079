#pragma once

#include <optional>

#include <QString>

namespace hrm_domain {

// The four option lists of the HR service, in this order.
enum class HrmOptionKind { users, taskTypes, priorities, refusalReasons };

// "HrmOptionKind.users" and so on.
QString toString(HrmOptionKind kind);

// One entry of an option list.
struct HrmOptionEntity {
    QString key;    // a numeric key is held as its decimal text
    QString label;  // trimmed, never empty

    // The key read as a decimal integer; none when it is not one.
    std::optional<qint64> intId() const;

    bool operator==(const HrmOptionEntity&) const = default;
};

}  // namespace hrm_domain
