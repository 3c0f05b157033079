#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QAbstractButton>

#include "crm/pages/pipeline/crm_opportunity_filter.h"
#include "crm/widgets/crm_sheet_frame.h"

namespace crm {

// The sort sheet's answer: a direction and a sort, or no sort.
struct CrmSortChoice {
    bool descending = false;
    std::optional<CrmOpportunitySort> sort;
    bool operator==(const CrmSortChoice&) const = default;
};

// "Sort by": the direction halves, the six orders (the current one marked)
// and "Clear sorting". With a sort, a tap on a direction answers at once;
// without one it only sets the direction for the order picked next.
class CrmOpportunitySortSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    CrmOpportunitySortSheet(std::optional<CrmOpportunitySort> sort, bool descending, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<CrmSortChoice>> show(bool descending, std::optional<CrmOpportunitySort> sort);

    bool shownDescending() const { return m_descending; }
    QWidget* directionHalf(bool descending) const { return descending ? m_down : m_up; }
    QWidget* option(CrmOpportunitySort sort) const { return m_options[int(sort)]; }
    QWidget* clearRow() const { return m_clear; }

private:
    void setDescending(bool descending);

    std::optional<CrmOpportunitySort> m_sort;
    bool m_descending;
    QAbstractButton* m_up = nullptr;
    QAbstractButton* m_down = nullptr;
    QWidget* m_options[6] = {};
    QWidget* m_clear = nullptr;
};

}  // namespace crm
