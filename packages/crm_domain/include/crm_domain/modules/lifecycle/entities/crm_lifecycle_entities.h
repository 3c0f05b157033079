#pragma once

#include <optional>

#include <QList>
#include <QString>

// The CRM's lifecycle tree: domains (one for leads, others for
// opportunities) own pipelines, and a pipeline owns its ordered stages.
namespace crm_domain {

// The kind of a stage, in the service's order.
enum class CrmStageKind { open, won, lost, converted };
QString toString(CrmStageKind kind);  // "CrmStageKind.open", ...

struct CrmStageEntity {
    qint64 id = 0;
    QString name;
    QString code;
    std::optional<QString> color;
    CrmStageKind kind = CrmStageKind::open;
    double probability = 0;  // the win probability in percent
    double order = 0;        // the stage's place in its pipeline
    bool isDefault = false;

    bool operator==(const CrmStageEntity&) const = default;
    QString toString() const;
};

struct CrmPipelineEntity {
    qint64 id = 0;
    QString name;
    QString code;
    std::optional<QString> color;
    double order = 0;
    bool isDefault = false;
    bool isLeadPipeline = false;
    // Carried as the service names them; nothing here uses them.
    std::optional<qint64> handoffPipelineId;
    std::optional<qint64> handoffStageId;
    // A move into a stage of kind lost needs a lost reason.
    bool requiresOutcomeReason = false;
    QList<CrmStageEntity> stages;  // by order

    bool operator==(const CrmPipelineEntity&) const = default;
    QString toString() const;
};

struct CrmLifecycleDomainEntity {
    qint64 id = 0;
    QString key;
    QString label;
    QString recordName;
    QString recordNamePlural;
    std::optional<QString> color;
    qint64 position = 0;
    bool isLead = false;
    QList<CrmPipelineEntity> pipelines;  // by order

    // The first default pipeline, else the first one; none without pipelines.
    std::optional<CrmPipelineEntity> defaultPipeline() const;

    bool operator==(const CrmLifecycleDomainEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CrmStageEntity& record, size_t seed = 0);
size_t qHash(const CrmPipelineEntity& record, size_t seed = 0);
size_t qHash(const CrmLifecycleDomainEntity& record, size_t seed = 0);

}  // namespace crm_domain
