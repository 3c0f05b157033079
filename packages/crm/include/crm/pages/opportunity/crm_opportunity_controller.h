#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include "crm/widgets/crm_field_saving.h"
#include "crm/widgets/crm_opportunity_section.h"
#include "crm/widgets/crm_option_cache.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

enum class CrmOpportunityTab { details, activity, products, documents, tasks, meetings };

// One open opportunity: the record, the pipelines and the stages of its
// pipeline, the custom-field definitions of that pipeline, and its
// products, tasks and meetings, each loaded when its tab first shows. It
// saves one field at a time and moves the record between stages, one move
// at a time; nothing is changed here before the service answers.
class CrmOpportunityController : public shared::BaseGetXController, public CrmFieldSaving {
    Q_OBJECT
public:
    static inline const QString kCouldNotMove = QStringLiteral("Couldn't move it");

    explicit CrmOpportunityController(qint64 opportunityId, QObject* parent = nullptr);

    const qint64 opportunityId;
    shared::Rx<std::optional<crm_domain::CrmOpportunityDetailEntity>> opportunity;
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> hasError{false};
    shared::RxList<crm_domain::CrmPipelineEntity> pipelines;
    shared::RxList<crm_domain::CrmStageEntity> stages;
    shared::Rx<bool> moving{false};
    shared::RxList<crm_domain::CrmCustomFieldEntity> fields;
    shared::Rx<QSet<QString>> openSections{QSet<QString>{QStringLiteral("general")}};
    shared::Rx<QSet<QString>> fullSections;
    CrmOpportunitySection<crm_domain::CrmOpportunityProductEntity> products;
    CrmOpportunitySection<crm_domain::TaskEntity> tasks;
    CrmOpportunitySection<crm_domain::CrmMeetingEntity> meetings;

    void onInit() override;

    QCoro::Task<> load();
    // The pipeline of the record among those loaded; none without either.
    std::optional<crm_domain::CrmPipelineEntity> pipeline() const;

    // Starts the first load of a tab's list; nothing when it was started before.
    void open(CrmOpportunityTab section);
    QCoro::Task<> loadProducts();
    QCoro::Task<> loadTasks();
    QCoro::Task<> loadMeetings();

    // An option list, fetched once: a failure answers an empty list and is
    // not kept, so the next call asks again.
    QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> options(crm_domain::CrmFilterOptionKind kind);
    QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> lostReasons();

    // Saves one standard field, `shown` showing meanwhile; answers the
    // failure's message. A phone number without its country code is
    // refused before anything is sent.
    QCoro::Task<std::optional<QString>> updateField(crm_domain::CrmOpportunityChange change,
                                                    std::optional<CrmPendingValue> shown);
    QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId,
                                                          QList<crm_domain::CrmCustomFieldValueItem> values,
                                                          CrmPendingValue shown);
    // Moves the record to `stage`; a move asked while one runs is dropped
    // (nothing sent, nothing answered). Answers the service's message, or
    // "Couldn't move it".
    QCoro::Task<std::optional<QString>> move(crm_domain::CrmStageEntity stage, std::optional<qint64> reasonId);

    // Requests sent so far, by kind; for the tests and the benchmarks.
    int fieldLoads() const { return m_fieldLoads; }

protected:
    void reloadRecord() override;

private:
    QCoro::Task<> loadPipelines();
    void showStages();
    QCoro::Task<> loadFields(std::optional<qint64> pipelineId);
    void applyRecord(const crm_domain::CrmOpportunityDetailEntity& record);

    std::optional<qint64> m_fieldsPipelineId;
    CrmOptionCache m_options;
    int m_fieldLoads = 0;
};

}  // namespace crm
