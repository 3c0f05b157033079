#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/date_time.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"

class QLabel;

namespace shared {
class TapArea;
}

namespace crm {

class CrmStageBar;

// What the stage bar shows, worked out from the stages of the record's
// pipeline, the pipeline, the record and whether a move runs.
struct CrmOpportunityStageBarState {
    QList<crm_domain::CrmStageEntity> stages;  // the segments, filled up to the current one
    int current = -1;                          // the record's stage among the stages; -1 when it is not there
    std::optional<crm_domain::CrmStageEntity> previous;
    std::optional<crm_domain::CrmStageEntity> next;
    bool canBack = false;
    bool canPick = false;
    bool canForward = false;
    bool moving = false;
    QColor dot;
    std::optional<QString> pipelineName;
    QString stageName;  // "No stage" without one
    std::optional<QString> age;
    std::optional<QString> probability;  // "38% probability", only while open
};

CrmOpportunityStageBarState crmOpportunityStageBarState(const QList<crm_domain::CrmStageEntity>& stages,
                                                        bool hasPipeline, bool pipelinesKnown,
                                                        const crm_domain::CrmOpportunityDetailEntity& record,
                                                        bool moving, const common::DateTime& now);

// The last block of the opportunity header: the progress line of the
// pipeline's stages, the back arrow, the stage button that opens "Move to",
// the forward button named after the next stage, and the probability.
class CrmOpportunityStageBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> back;
        std::function<void()> pick;
        std::function<void()> forward;
    };
    explicit CrmOpportunityStageBar(Actions actions, QWidget* parent = nullptr);

    void setState(CrmOpportunityStageBarState state);
    const CrmOpportunityStageBarState& state() const { return m_state; }

    shared::TapArea* backButton() const { return m_back; }
    shared::TapArea* stageButton() const { return m_stage; }
    shared::TapArea* forwardButton() const { return m_forward; }
    QLabel* stageText() const { return m_stageText; }
    QLabel* probabilityLabel() const { return m_probability; }
    CrmStageBar* progress() const { return m_progress; }
    QWidget* spinner() const { return m_spinner; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions m_actions;
    CrmOpportunityStageBarState m_state;
    CrmStageBar* m_progress = nullptr;
    shared::TapArea* m_back = nullptr;
    shared::TapArea* m_stage = nullptr;
    shared::TapArea* m_forward = nullptr;
    QWidget* m_stageDot = nullptr;
    QLabel* m_stageText = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_chevron = nullptr;
    QWidget* m_nextDot = nullptr;
    QLabel* m_nextName = nullptr;
    QWidget* m_nextArrow = nullptr;
    QLabel* m_probability = nullptr;
};

}  // namespace crm
