/*
 * Holds projects as plain values between the service's JSON and the domain entities. A page nests
 * projects, and a project nests an optional icon and owner, so reading one page decodes the whole
 * tree, and a wrongly typed value deep inside it fails the page. The toEntity overloads in
 * tms_mappers.h take the records on from there.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "tms_data/dto/tms_user_dtos.h"

// Wire records of the task service's projects, read as tms_user_dtos.h says.
namespace tms_data {

// The icon of a project or of a task type.
struct ProjectIconApiDto {
    std::optional<QString> name;
    std::optional<QString> color;

    static ProjectIconApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ProjectIconApiDto&) const = default;
    QString toString() const;
};

struct ProjectApiDto {
    // 0 is just the value of a default-built record and does not mark a missing key.
    qint64 id = 0;  // required
    std::optional<QString> name;
    std::optional<QString> key;
    std::optional<QString> description;
    std::optional<QString> status;
    std::optional<QString> color;
    std::optional<ProjectIconApiDto> icon;
    std::optional<TmsUserApiDto> owner;
    // Dates stay text at this level; tmsDateFrom can turn such text into a date.
    std::optional<QString> startDate;
    std::optional<QString> dueDate;
    std::optional<QString> completedAt;
    std::optional<QString> archivedAt;
    // No value means the count was not sent, which differs from a sent 0.
    std::optional<qint64> tasksTotal;
    std::optional<qint64> tasksDone;
    std::optional<double> progressPct;  // as sent, fraction included
    std::optional<qint64> overdue;
    std::optional<qint64> peopleCount;
    std::optional<QString> webUrl;

    static ProjectApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ProjectApiDto&) const = default;
    QString toString() const;
};

struct ProjectsPageApiDto {
    std::optional<qint64> count;
    // Takes part in the defaulted comparison, so pages with equal results but different next
    // values are unequal.
    common::Json next;
    std::optional<QList<ProjectApiDto>> results;

    static ProjectsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ProjectsPageApiDto&) const = default;
    QString toString() const;
};

}  // namespace tms_data
