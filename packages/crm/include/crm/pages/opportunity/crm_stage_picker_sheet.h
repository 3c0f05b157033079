#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"

class QScrollArea;
class QVBoxLayout;

namespace crm {

struct CrmStagePick {
    crm_domain::CrmPipelineEntity pipeline;
    crm_domain::CrmStageEntity stage;
};

// "Move to": every pipeline on the left, the stages of the one opened on the
// right; a tap on a stage answers it with its pipeline (the current stage
// too). It opens on the opportunity's pipeline when that is among them.
class CrmStagePickerSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 44;

    CrmStagePickerSheet(std::optional<qint64> currentPipelineId, QList<crm_domain::CrmPipelineEntity> pipelines,
                        std::optional<qint64> currentStageId, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<CrmStagePick>> show(std::optional<qint64> currentPipelineId,
                                                         QList<crm_domain::CrmPipelineEntity> pipelines,
                                                         std::optional<qint64> currentStageId);

    // The panes' height in design units before scaling: the most rows of
    // either pane times 44, plus 12, within 120 and `maxHeight`.
    static qreal paneHeight(const QList<crm_domain::CrmPipelineEntity>& pipelines, qreal maxHeight);

    const std::optional<crm_domain::CrmPipelineEntity>& openPipeline() const { return m_open; }
    QWidget* pipelinePane() const { return m_pipelinePane; }
    QWidget* stagePane() const { return m_stagePane; }
    // The rows now shown, pipelines then stages.
    QList<QWidget*> pipelineRows() const;
    QList<QWidget*> stageRows() const;
    int panesHeight() const;

private:
    void openPipeline(const crm_domain::CrmPipelineEntity& pipeline);
    void fillStages();
    QWidget* item(const std::optional<QString>& color, const QString& label, const std::optional<QString>& hint,
                  bool current, bool highlighted, QWidget* trailing, std::function<void()> onTap);

    QList<crm_domain::CrmPipelineEntity> m_pipelines;
    std::optional<qint64> m_currentPipelineId;
    std::optional<qint64> m_currentStageId;
    std::optional<crm_domain::CrmPipelineEntity> m_open;
    QWidget* m_pipelinePane = nullptr;
    QWidget* m_stagePane = nullptr;
    QVBoxLayout* m_pipelineColumn = nullptr;
    QVBoxLayout* m_stageColumn = nullptr;
    QWidget* m_panes = nullptr;
};

}  // namespace crm
