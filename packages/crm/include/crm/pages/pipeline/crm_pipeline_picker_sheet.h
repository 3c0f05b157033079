#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"

namespace crm {

// The pipelines of the lifecycle domains, one card per domain with
// pipelines, the caller's pipeline marked; a tap answers that pipeline. It
// loads nothing: the caller hands it the domains it holds.
class CrmPipelinePickerSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    CrmPipelinePickerSheet(QList<crm_domain::CrmLifecycleDomainEntity> domains, std::optional<qint64> selectedId,
                           QWidget* parent = nullptr);
    static QCoro::Task<std::optional<crm_domain::CrmPipelineEntity>> show(
        QList<crm_domain::CrmLifecycleDomainEntity> domains, std::optional<qint64> selectedId);

    // The pipeline rows, in order; each has the properties "pipelineId" and "marked".
    QList<QWidget*> rows() const { return m_rows; }
    QList<QWidget*> domainCards() const { return m_cards; }

private:
    QWidget* domainCard(const crm_domain::CrmLifecycleDomainEntity& domain);
    QWidget* pipelineRow(const crm_domain::CrmPipelineEntity& pipeline, bool isLast);

    std::optional<qint64> m_selectedId;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_cards;
};

}  // namespace crm
