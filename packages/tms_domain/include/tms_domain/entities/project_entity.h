#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "tms_domain/entities/project_icon_entity.h"
#include "tms_domain/entities/tms_user_entity.h"

namespace tms_domain {

// A project of the task service (shown to users as a "list"). Texts the
// service leaves out are empty, counts 0.
struct ProjectEntity {
    qint64 id = 0;
    QString name;
    QString key;
    std::optional<QString> description;
    QString status;
    std::optional<QString> color;
    std::optional<ProjectIconEntity> icon;
    std::optional<TmsUserEntity> owner;
    std::optional<common::DateTime> startDate;
    std::optional<common::DateTime> dueDate;
    std::optional<common::DateTime> completedAt;
    std::optional<common::DateTime> archivedAt;
    qint64 tasksTotal = 0;
    qint64 tasksDone = 0;
    qint64 progressPct = 0;
    qint64 overdue = 0;
    qint64 peopleCount = 0;
    std::optional<QString> webUrl;

    bool operator==(const ProjectEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
