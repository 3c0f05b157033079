#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_data/models/task_api_dto.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"

// The rows of "opportunities", read strictly: a required "id" missing or of
// another kind, or a value of another JSON kind than its field, throws
// common::TypeError, and one bad row fails the page.
namespace crm_data {

struct CrmOpportunityPipelineApiDto {
    qint64 id = 0;

    static CrmOpportunityPipelineApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmOpportunityPipelineApiDto&) const = default;
    QString toString() const;
};

struct CrmOpportunityStatusApiDto {
    qint64 id = 0;
    std::optional<CrmOpportunityPipelineApiDto> pipeline;

    static CrmOpportunityStatusApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmOpportunityStatusApiDto&) const = default;
    QString toString() const;
};

struct CrmOpportunityPersonApiDto {
    QString id;  // a text
    std::optional<QString> name;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<TaskPhotoApiDto> photo;

    static CrmOpportunityPersonApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmOpportunityPersonEntity toEntity() const;
    bool operator==(const CrmOpportunityPersonApiDto&) const = default;
    QString toString() const;
};

struct CrmOpportunityApiDto {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> number;
    std::optional<QString> value;
    common::Json currency;  // as it came
    common::Json contact;
    common::Json company;
    common::Json lead;
    std::optional<CrmOpportunityStatusApiDto> status;
    std::optional<CrmOpportunityPersonApiDto> owner;
    common::Json probability;  // a number, as it came; a number is checked
    std::optional<QString> state;
    std::optional<QString> outcomeKey;
    std::optional<QString> stageEnteredAt;
    std::optional<QString> statusSince;
    std::optional<QString> closeDate;
    std::optional<QString> createdAt;
    std::optional<QString> modifiedAt;

    static CrmOpportunityApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    // Throws common::TypeError for a "lead" object whose "id" is no number.
    crm_domain::CrmOpportunityEntity toEntity() const;
    bool operator==(const CrmOpportunityApiDto&) const = default;
    QString toString() const;
};

struct CrmOpportunitiesPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;  // a page number
    std::optional<qint64> previous;
    std::optional<QList<CrmOpportunityApiDto>> results;

    static CrmOpportunitiesPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmOpportunitiesPageEntity toEntity() const;
    bool operator==(const CrmOpportunitiesPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const CrmOpportunityPipelineApiDto& record, size_t seed = 0);
size_t qHash(const CrmOpportunityStatusApiDto& record, size_t seed = 0);
size_t qHash(const CrmOpportunityPersonApiDto& record, size_t seed = 0);
size_t qHash(const CrmOpportunityApiDto& record, size_t seed = 0);
size_t qHash(const CrmOpportunitiesPageApiDto& record, size_t seed = 0);

}  // namespace crm_data
