#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "common/date_time.h"

// The rows of the pipeline board and list.
namespace crm_domain {

struct CrmOpportunityPersonEntity {
    QString id;
    QString name;  // may be empty
    std::optional<QString> photoUrl;

    bool operator==(const CrmOpportunityPersonEntity&) const = default;
    QString toString() const;
};

struct CrmOpportunityEntity {
    qint64 id = 0;
    QString name;  // may be empty
    std::optional<QString> number;
    std::optional<QString> value;  // the amount as the service writes it
    std::optional<QString> currency;
    std::optional<QString> contactName;
    std::optional<QString> companyName;
    std::optional<qint64> leadId;
    std::optional<qint64> stageId;
    std::optional<qint64> pipelineId;
    std::optional<CrmOpportunityPersonEntity> owner;
    double probability = 0;
    std::optional<QString> state;
    std::optional<QString> outcomeKey;
    std::optional<common::DateTime> stageEnteredAt;
    std::optional<common::DateTime> closeDate;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;

    bool operator==(const CrmOpportunityEntity&) const = default;
    QString toString() const;
};

struct CrmOpportunitiesPageEntity {
    qint64 count = 0;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    QList<CrmOpportunityEntity> opportunities;

    bool operator==(const CrmOpportunitiesPageEntity&) const = default;
    QString toString() const;
};

// The server-side filters of the list. Each list is a set in the order its
// members were added: add them with `addOnce`, which keeps out repeats.
struct CrmOpportunityFilters {
    QList<qint64> stageIds;
    QList<qint64> sourceIds;
    QList<QString> sourceAssetIds;
    QList<qint64> responsibleIds;  // user ids
    QList<qint64> lostReasonIds;
    QList<qint64> tagIds;
    QList<qint64> productIds;
    std::optional<QDate> createdFrom;
    std::optional<QDate> createdTo;
    std::optional<double> valueMin;
    std::optional<double> valueMax;

    template <class T>
    static void addOnce(QList<T>& set, const T& member) {
        if (!set.contains(member)) set.append(member);
    }

    bool operator==(const CrmOpportunityFilters&) const = default;
};

size_t qHash(const CrmOpportunityPersonEntity& record, size_t seed = 0);
size_t qHash(const CrmOpportunityEntity& record, size_t seed = 0);
size_t qHash(const CrmOpportunitiesPageEntity& record, size_t seed = 0);

}  // namespace crm_domain
