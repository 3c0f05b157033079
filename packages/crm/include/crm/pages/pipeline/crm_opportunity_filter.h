#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"

namespace crm {

class CrmOpportunityFilter;
using CrmOpportunityFilterPtr = std::shared_ptr<const CrmOpportunityFilter>;

// What a copy of a filter changes: a set given replaces the old one (an
// empty set clears its group); a supplier given replaces its field with what
// it yields (none clears it). Nothing given keeps the old value.
struct CrmOpportunityFilterChange {
    using Date = std::function<std::optional<QDateTime>()>;
    using Number = std::function<std::optional<double>()>;
    std::optional<QList<qint64>> stageIds;
    std::optional<QList<qint64>> sourceIds;
    std::optional<QList<QString>> sourceAssetIds;
    std::optional<QList<qint64>> responsibleIds;
    std::optional<QList<qint64>> lostReasonIds;
    std::optional<QList<qint64>> tagIds;
    std::optional<QList<qint64>> productIds;
    Date createdFrom;
    Date createdTo;
    Number valueMin;
    Number valueMax;
};

// The user's filter of an opportunity list. Immutable: every change makes a
// new filter, and two filters are the same only when they are one object
// (there is no equality of content). Sets keep the order their members came
// in, without repeats.
class CrmOpportunityFilter {
public:
    struct Fields {
        QList<qint64> stageIds;
        QList<qint64> sourceIds;
        QList<QString> sourceAssetIds;
        QList<qint64> responsibleIds;
        QList<qint64> lostReasonIds;
        QList<qint64> tagIds;
        QList<qint64> productIds;
        std::optional<QDateTime> createdFrom;  // local, the first day of the range
        std::optional<QDateTime> createdTo;    // local, the last day (all of it)
        std::optional<double> valueMin;
        std::optional<double> valueMax;
    };

    explicit CrmOpportunityFilter(Fields fields = {});
    CrmOpportunityFilter(const CrmOpportunityFilter&) = delete;
    CrmOpportunityFilter& operator=(const CrmOpportunityFilter&) = delete;

    static CrmOpportunityFilterPtr make(Fields fields = {});
    // The one shared empty filter.
    static const CrmOpportunityFilterPtr& empty();

    const Fields& fields() const { return m_fields; }
    const QList<qint64>& stageIds() const { return m_fields.stageIds; }

    // The number of filter groups in use, 0 to 9.
    int count() const;
    bool isEmpty() const { return count() == 0; }
    // Always a new object, also when nothing changes.
    CrmOpportunityFilterPtr copyWith(const CrmOpportunityFilterChange& change) const;
    crm_domain::CrmOpportunityFilters toApi() const;
    // The local part of the filter: stages, responsible, created range and
    // value range (a row carries nothing of the others).
    bool matches(const crm_domain::CrmOpportunityEntity& row) const;
    // The saved-view form, "pipeline" first.
    QList<std::pair<QString, QVariant>> toView(qint64 pipelineId) const;
    // Reads a saved view's filters: the filter and its single pipeline, if any.
    static std::pair<CrmOpportunityFilterPtr, std::optional<qint64>> fromView(const QVariantMap& filters);

    // The row's value text read as a number; none when missing or unreadable.
    static std::optional<double> valueOf(const crm_domain::CrmOpportunityEntity& row);

private:
    Fields m_fields;
};

// The six orders of an opportunity list; the direction is held beside it.
enum class CrmOpportunitySort { value, title, responsible, inStage, createdAt, modifiedAt };
inline constexpr CrmOpportunitySort kCrmOpportunitySorts[] = {
    CrmOpportunitySort::value,   CrmOpportunitySort::title,     CrmOpportunitySort::responsible,
    CrmOpportunitySort::inStage, CrmOpportunitySort::createdAt, CrmOpportunitySort::modifiedAt};

QString crmSortLabel(CrmOpportunitySort sort);
QString crmSortOrderingKey(CrmOpportunitySort sort);
// The server's ordering: "-" before the key when descending, the sense
// turned round for the time in stage.
QString crmSortOrdering(CrmOpportunitySort sort, bool descending);
// The key a row sorts by: a number, a lower-cased text or a time; none
// when the row has no key for that sort.
struct CrmSortKey {
    bool present = false;
    double number = 0;
    QString text;
    qint64 time = 0;
};
CrmSortKey crmSortKey(CrmOpportunitySort sort, const crm_domain::CrmOpportunityEntity& row);
// Orders two keys of `sort`; rows without a key come last either way.
int crmCompareKeys(CrmOpportunitySort sort, const CrmSortKey& a, const CrmSortKey& b, bool descending);
// Orders two loaded rows by their keys.
int crmSortCompare(CrmOpportunitySort sort, const crm_domain::CrmOpportunityEntity& a,
                   const crm_domain::CrmOpportunityEntity& b, bool descending);

}  // namespace crm
