#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_domain/modules/activity/entities/crm_activity_entities.h"

// A page of the CRM's activity feed as the service sends it. Read strictly:
// an entry or a record without a numeric "id", or a key of another JSON kind
// than its field, throws common::TypeError and fails the whole page. The
// mappings never fail; a hidden, deleted or undated entry is left out.
namespace crm_data {

struct CrmActivityPersonApiDto {
    common::Json id;  // a number or a text, as it came
    std::optional<QString> name;
    common::Json photo;  // a text, or an object with "file"

    static CrmActivityPersonApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmActivityPersonEntity toEntity() const;
    bool operator==(const CrmActivityPersonApiDto&) const = default;
    QString toString() const;
};

struct CrmActivityRecordApiDto {
    std::optional<QString> kind;
    qint64 id = 0;
    std::optional<QString> name;

    static CrmActivityRecordApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmActivityRecordEntity toEntity() const;
    bool operator==(const CrmActivityRecordApiDto&) const = default;
    QString toString() const;
};

struct CrmActivityApiDto {
    qint64 id = 0;
    std::optional<QString> category;
    std::optional<QString> type;
    std::optional<QString> action;
    std::optional<QString> channel;
    std::optional<QString> description;
    std::optional<QString> descriptionEn;
    std::optional<QString> descriptionRo;
    std::optional<QString> descriptionRu;
    std::optional<QString> descriptionIt;
    std::optional<QString> comment;
    std::optional<bool> isSystem;
    std::optional<bool> isHidden;
    std::optional<QString> deletedAt;
    std::optional<QString> createdAt;
    std::optional<CrmActivityPersonApiDto> createdBy;
    std::optional<CrmActivityRecordApiDto> record;

    static CrmActivityApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    // None for a hidden, deleted or undated entry.
    std::optional<crm_domain::CrmActivityEntity> toEntity() const;
    bool operator==(const CrmActivityApiDto&) const = default;
    QString toString() const;
};

struct CrmActivityPageApiDto {
    std::optional<qint64> next;
    std::optional<QList<CrmActivityApiDto>> results;

    static CrmActivityPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmActivityPageEntity toEntity() const;
    bool operator==(const CrmActivityPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const CrmActivityPersonApiDto& record, size_t seed = 0);
size_t qHash(const CrmActivityRecordApiDto& record, size_t seed = 0);
size_t qHash(const CrmActivityApiDto& record, size_t seed = 0);
size_t qHash(const CrmActivityPageApiDto& record, size_t seed = 0);

}  // namespace crm_data
