#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"

// The CRM task as the CRM service sends it, with its nested records. Read
// strictly: a required "id" missing, null or of another kind (a number for
// the task and its integer-keyed records, a text for a person), or any key
// of another JSON kind than its field, throws common::TypeError, so one bad
// task fails the whole answer. The mappings to entities never fail. Each
// record writes itself as a tree (toJson) or straight as its text
// (writeJson), the same bytes either way.
namespace crm_data {

struct TaskPhotoApiDto {
    std::optional<QString> file;  // the address of the picture

    static TaskPhotoApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const TaskPhotoApiDto&) const = default;
    QString toString() const;
};

struct TaskTypeIconApiDto {
    std::optional<QString> name;
    std::optional<QString> color;

    static TaskTypeIconApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const TaskTypeIconApiDto&) const = default;
    QString toString() const;
};

struct TaskTypeApiDto {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<TaskTypeIconApiDto> icon;

    static TaskTypeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskTypeEntity toEntity() const;
    bool operator==(const TaskTypeApiDto&) const = default;
    QString toString() const;
};

// A status or a priority.
struct TaskLabelApiDto {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<QString> color;

    static TaskLabelApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskLabelEntity toEntity() const;
    bool operator==(const TaskLabelApiDto&) const = default;
    QString toString() const;
};

struct TaskPersonApiDto {
    QString id;  // a text
    std::optional<QString> name;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<TaskPhotoApiDto> photo;

    static TaskPersonApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskPersonEntity toEntity() const;
    bool operator==(const TaskPersonApiDto&) const = default;
    QString toString() const;
};

// A linked lead or company; the pipeline or stage of a task.
struct TaskLinkApiDto {
    qint64 id = 0;
    std::optional<QString> name;

    static TaskLinkApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskLinkEntity toEntity() const;
    bool operator==(const TaskLinkApiDto&) const = default;
    QString toString() const;
};

struct TaskCurrencyApiDto {
    std::optional<QString> symbol;

    static TaskCurrencyApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const TaskCurrencyApiDto&) const = default;
    QString toString() const;
};

struct TaskOpportunityApiDto {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> value;  // the amount as the service writes it
    std::optional<TaskCurrencyApiDto> currency;

    static TaskOpportunityApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskOpportunityEntity toEntity() const;
    bool operator==(const TaskOpportunityApiDto&) const = default;
    QString toString() const;
};

struct TaskContactApiDto {
    qint64 id = 0;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> jobTitle;

    static TaskContactApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskContactEntity toEntity() const;
    bool operator==(const TaskContactApiDto&) const = default;
    QString toString() const;
};

struct TaskPipelineContextApiDto {
    std::optional<TaskLinkApiDto> pipeline;
    std::optional<TaskLinkApiDto> stage;

    static TaskPipelineContextApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const TaskPipelineContextApiDto&) const = default;
    QString toString() const;
};

struct TaskChecklistItemApiDto {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<bool> isCompleted;

    static TaskChecklistItemApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskChecklistItemEntity toEntity() const;
    bool operator==(const TaskChecklistItemApiDto&) const = default;
    QString toString() const;
};

struct TaskChecklistProgressApiDto {
    std::optional<qint64> completed;
    std::optional<qint64> total;

    static TaskChecklistProgressApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const TaskChecklistProgressApiDto&) const = default;
    QString toString() const;
};

struct TaskApiDto {
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> comment;
    std::optional<QString> completionResult;
    std::optional<QString> startDate;
    std::optional<QString> deadline;
    std::optional<QString> completedAt;
    std::optional<TaskTypeApiDto> type;
    std::optional<TaskLabelApiDto> status;
    std::optional<TaskLabelApiDto> priority;
    std::optional<TaskPersonApiDto> owner;
    std::optional<TaskPersonApiDto> createdBy;
    std::optional<TaskPersonApiDto> modifiedBy;
    std::optional<TaskLinkApiDto> lead;
    std::optional<TaskOpportunityApiDto> opportunity;
    std::optional<TaskContactApiDto> contact;
    std::optional<TaskLinkApiDto> company;
    std::optional<TaskPipelineContextApiDto> pipelineContext;
    std::optional<QList<TaskChecklistItemApiDto>> checklistItems;
    std::optional<TaskChecklistProgressApiDto> checklistProgress;
    std::optional<qint64> attachmentsCount;
    std::optional<qint64> commentsCount;
    std::optional<bool> isReminder;
    std::optional<QString> createdAt;
    std::optional<QString> modifiedAt;

    static TaskApiDto fromJson(const common::Json& json);
    // All 26 keys in order, an absent value as null.
    common::Json toJson() const;
    // The text of toJson() appended to `out`, written without the tree.
    void writeJson(std::string& out) const;
    crm_domain::TaskEntity toEntity() const;
    bool operator==(const TaskApiDto&) const = default;
    QString toString() const;
};

// A page of tasks; "next" and "previous" are page numbers.
struct TasksPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<TaskApiDto>> results;

    static TasksPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TasksPageEntity toEntity() const;
    bool operator==(const TasksPageApiDto&) const = default;
    QString toString() const;
};

struct TaskBoardColumnApiDto {
    common::Json key;  // a number or a text, as it came; null when none
    std::optional<QString> label;
    std::optional<QString> code;
    std::optional<QString> color;
    std::optional<QList<TaskApiDto>> cards;
    std::optional<bool> hasMore;

    static TaskBoardColumnApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::TaskBoardColumnEntity toEntity() const;
    bool operator==(const TaskBoardColumnApiDto&) const = default;
    QString toString() const;
};

struct TaskBoardApiDto {
    std::optional<QList<TaskBoardColumnApiDto>> columns;

    static TaskBoardApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    // The columns in the answer's order.
    QList<crm_domain::TaskBoardColumnEntity> toEntity() const;
    bool operator==(const TaskBoardApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const TaskPhotoApiDto& record, size_t seed = 0);
size_t qHash(const TaskTypeIconApiDto& record, size_t seed = 0);
size_t qHash(const TaskTypeApiDto& record, size_t seed = 0);
size_t qHash(const TaskLabelApiDto& record, size_t seed = 0);
size_t qHash(const TaskPersonApiDto& record, size_t seed = 0);
size_t qHash(const TaskLinkApiDto& record, size_t seed = 0);
size_t qHash(const TaskCurrencyApiDto& record, size_t seed = 0);
size_t qHash(const TaskOpportunityApiDto& record, size_t seed = 0);
size_t qHash(const TaskContactApiDto& record, size_t seed = 0);
size_t qHash(const TaskPipelineContextApiDto& record, size_t seed = 0);
size_t qHash(const TaskChecklistItemApiDto& record, size_t seed = 0);
size_t qHash(const TaskChecklistProgressApiDto& record, size_t seed = 0);
size_t qHash(const TaskApiDto& record, size_t seed = 0);
size_t qHash(const TasksPageApiDto& record, size_t seed = 0);
size_t qHash(const TaskBoardColumnApiDto& record, size_t seed = 0);
size_t qHash(const TaskBoardApiDto& record, size_t seed = 0);

}  // namespace crm_data
