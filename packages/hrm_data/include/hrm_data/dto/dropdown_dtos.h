#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// The HR service's option lists ("users/list", "task-types/list", ...),
// read strictly like the task records.
namespace hrm_data {

struct DropdownApiDto {
    common::Json key;  // any JSON value, held as it came
    std::optional<QString> label;

    static DropdownApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const DropdownApiDto&) const = default;
    QString toString() const;
};

struct DropdownPageApiDto {
    std::optional<QList<DropdownApiDto>> results;

    static DropdownPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const DropdownPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const DropdownApiDto& record, size_t seed = 0);
size_t qHash(const DropdownPageApiDto& record, size_t seed = 0);

}  // namespace hrm_data
