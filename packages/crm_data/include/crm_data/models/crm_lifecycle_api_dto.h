/*
 * Turns the tree of lifecycle domains, their pipelines and the pipelines' stages from JSON into
 * records and then into domain entities. fromJson() does the strict reading, so kind errors
 * surface there, before toEntity() is called on the record. The types are declared from the
 * innermost outwards because a domain holds pipelines and engagement types, and a pipeline holds
 * stages. Absent keys stay empty optionals until the mapping.
 */
#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"

// The wire records of "lifecycle/domains", read strictly: a required "id"
// missing or null, or a value of another JSON kind, throws
// common::TypeError. The decimal numbers of stages and pipelines come as
// texts ("25.50"); a JSON number there fails the read.
namespace crm_data {

struct CrmStageApiDto {
    // The 0 is the default of a record built in code; reading JSON without an id throws instead of
    // leaving it.
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<QString> color;
    std::optional<QString> kind;
    // Held as text, so equality compares the writing and not the amount: "25.50" and "25.5" make
    // two unequal stages.
    std::optional<QString> probability;
    std::optional<QString> order;
    std::optional<bool> isDefault;

    static CrmStageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmStageEntity toEntity() const;
    bool operator==(const CrmStageApiDto&) const = default;
    QString toString() const;
};

struct CrmPipelineApiDto {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> code;
    std::optional<QString> color;
    std::optional<QString> order;
    std::optional<bool> isDefault;
    std::optional<bool> isLeadPipeline;
    // A bare number, not a nested pipeline; an object under this key fails the read.
    std::optional<qint64> handoffPipeline;
    std::optional<qint64> handoffStage;
    std::optional<bool> requiresOutcomeReason;
    // An absent list and an empty one are kept apart: the first is an empty optional, the second
    // holds a list of no stages, and the two compare unequal.
    std::optional<QList<CrmStageApiDto>> stages;

    static CrmPipelineApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmPipelineEntity toEntity() const;
    bool operator==(const CrmPipelineApiDto&) const = default;
    QString toString() const;
};

// Has no toEntity() of its own, unlike the other records here, so turning its value into domain
// terms is left to the code that holds it.
struct CrmEngagementTypeApiDto {
    std::optional<QString> systemKind;

    static CrmEngagementTypeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmEngagementTypeApiDto&) const = default;
    QString toString() const;
};

struct CrmLifecycleDomainApiDto {
    qint64 id = 0;
    std::optional<QString> key;
    std::optional<QString> label;
    std::optional<QString> recordName;
    std::optional<QString> recordNamePlural;
    std::optional<bool> enabled;
    // A whole number, whereas the "order" of stages and pipelines is a decimal text; the two kinds
    // are not interchangeable when building test or request JSON.
    std::optional<qint64> position;
    std::optional<QString> color;
    std::optional<QList<CrmPipelineApiDto>> pipelines;
    std::optional<QList<CrmEngagementTypeApiDto>> engagementTypes;

    static CrmLifecycleDomainApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmLifecycleDomainEntity toEntity() const;
    bool operator==(const CrmLifecycleDomainApiDto&) const = default;
    QString toString() const;
};

// A field added to a record joins the defaulted operator== by itself, but a hash must not draw on
// anything that equality ignores.
size_t qHash(const CrmStageApiDto& record, size_t seed = 0);
size_t qHash(const CrmPipelineApiDto& record, size_t seed = 0);
size_t qHash(const CrmEngagementTypeApiDto& record, size_t seed = 0);
size_t qHash(const CrmLifecycleDomainApiDto& record, size_t seed = 0);

}  // namespace crm_data
