#pragma once

#include <memory>
#include <optional>
#include <set>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>

#include "common/completer.h"
#include "common/stream.h"
#include "crm/pages/pipeline/crm_new_opportunity_controller.h"
#include "crm/pages/pipeline/crm_new_opportunity_fields.h"
#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace shared {
class AnimatedSwitch;
class IconButton;
class MiniAppTabBar;
}  // namespace shared

namespace crm {

class CrmPhotoAvatar;
class CrmTurningChevron;
class CrmViewChips;  // the wrapping chips of the filter page, tapped to remove a tag here

// What the sheet closes with after a create: the record and its pipeline.
struct CrmNewOpportunityResult {
    crm_domain::CrmOpportunityEntity opportunity;
    qint64 pipelineId = 0;
};

// The stages of a pipeline as a bar of equal segments, coloured up to the
// chosen one; a click on a segment chooses its stage. A change of colours
// fades over 200 ms from the colours shown.
class CrmStageBar : public QWidget {
    Q_OBJECT
public:
    explicit CrmStageBar(std::function<void(int)> onPick, QWidget* parent = nullptr);
    void setStages(QList<crm_domain::CrmStageEntity> stages, int chosen);
    QRectF segment(int index) const;
    // The colour segment `index` is drawn in now, and the one it fades to.
    QColor colorOf(int index) const;
    QColor targetColorOf(int index) const;
    QVariantAnimation* fading() const { return m_fading; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> m_onPick;
    QList<crm_domain::CrmStageEntity> m_stages;
    int m_chosen = 0;
    QList<QColor> m_from;  // the colours shown when the fade began
    qreal m_progress = 1;
    QVariantAnimation* m_fading = nullptr;
};

// One custom field of the sheet: its label (with " *" when required, red
// and bold while missing) and its value view by kind.
class CrmNewFieldRow : public QWidget {
    Q_OBJECT
public:
    CrmNewFieldRow(const crm_domain::CrmCustomFieldEntity& field, QWidget* value, QWidget* parent = nullptr);
    qint64 fieldId() const { return m_fieldId; }
    QLabel* label() const { return m_label; }
    QWidget* valueView() const { return m_value; }
    void setLabel(const QString& text, bool required, bool missing);
    bool isMarkedMissing() const { return m_missing; }

private:
    qint64 m_fieldId;
    QLabel* m_label;
    QWidget* m_value;
    bool m_missing = false;
};

// The form that creates an opportunity (or the record of the pipeline's
// domain) in a pipeline: its stage, tags, source, notes, close date, "Is
// tender" and the pipeline's custom fields by tab. The name comes from the
// service; the sheet shows the prefix it will carry.
class CrmNewOpportunitySheet : public CrmSheetFrame {
    Q_OBJECT
public:
    // The lifecycle domains are the pipeline page's own list, followed while
    // the sheet is open: a reload names the record anew.
    CrmNewOpportunitySheet(const shared::RxList<crm_domain::CrmLifecycleDomainEntity>& domains,
                           crm_domain::CrmPipelineEntity pipeline, std::optional<crm_domain::CrmStageEntity> stage,
                           QWidget* parent = nullptr);
    ~CrmNewOpportunitySheet() override;

    // Shows the sheet and answers the created record; none when closed
    // without one. A sheet closed while its create runs answers what that
    // create made once it ends.
    static QCoro::Task<std::optional<CrmNewOpportunityResult>> show(
        const shared::RxList<crm_domain::CrmLifecycleDomainEntity>& domains, crm_domain::CrmPipelineEntity pipeline,
        std::optional<crm_domain::CrmStageEntity> stage = std::nullopt);

    CrmNewOpportunityController* controller() const { return m_controller; }
    QString tag() const { return m_tag; }
    const crm_domain::CrmPipelineEntity& pipeline() const { return m_pipeline; }
    int stageIndex() const { return m_stageIndex; }
    int tab() const;
    QString recordName() const;
    QString prefix() const { return crmRecordPrefix(recordName()); }

    QLabel* titleLabel() const { return m_title; }
    QLabel* nameHint() const { return m_nameHint; }
    shared::IconButton* previousStage() const { return m_previous; }
    shared::IconButton* nextStage() const { return m_next; }
    QLabel* pipelineText() const { return m_pipelineText; }
    QWidget* pipelineButton() const { return m_pipelineButton; }
    CrmStageBar* stageBar() const { return m_stageBar; }
    shared::MiniAppTabBar* tabBar() const { return m_tabs; }
    QStringList tabLabels() const;
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* tagButton() const { return m_tagButton; }
    CrmViewChips* tagChips() const { return m_tagChips; }
    QPushButton* showMoreButton() const { return m_showMore; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* sourceValue() const { return m_source; }
    QPushButton* closeDateValue() const { return m_closeDateButton; }
    shared::AnimatedSwitch* tenderSwitch() const { return m_tender; }
    QPlainTextEdit* notes() const { return m_notes; }
    QScrollArea* scroll() const { return m_scroll; }
    CrmTurningChevron* contactChevron() const { return m_contactChevron; }
    // The signed-in person's badge in the "Responsible" row.
    CrmPhotoAvatar* responsibleAvatar() const { return m_responsible; }
    bool contactOpen() const { return m_contactOpen; }
    // The row of a field while its tab has shown it.
    CrmNewFieldRow* row(qint64 fieldId) const { return m_rows.value(fieldId); }
    // The shown custom-field rows, in order.
    QList<CrmNewFieldRow*> shownRows() const;

    void selectTab(int tab);
    void step(int delta);
    void selectStage(int index);

    // What the fields send now, and the required ones that send nothing.
    QList<crm_domain::CrmCustomFieldValue> customValues() const;
    QList<crm_domain::CrmCustomFieldEntity> missingRequired() const;

private:
    QWidget* buildTitle();
    QWidget* buildTags();
    QWidget* buildPipelineRow();
    QWidget* buildGeneral();
    QWidget* buildContact();
    QWidget* buildActions();
    QWidget* generalRow(const QString& label, QWidget* value);
    CrmNewFieldRow* rowFor(const crm_domain::CrmCustomFieldEntity& field);
    QWidget* valueViewFor(const crm_domain::CrmCustomFieldEntity& field);
    CrmFieldInput valueOf(const crm_domain::CrmCustomFieldEntity& field) const;
    QString language() const;
    void refreshPipeline();
    void refreshTags();
    void refreshTabs();
    void refreshRows();
    void refreshMarks();
    void refreshActions();
    void refreshGeneral();
    void pickTags();
    void pickSource();
    void pickCloseDate();
    void pickPipeline();
    void pickField(crm_domain::CrmCustomFieldEntity field);
    void create();
    void comingSoon();

    QList<crm_domain::CrmLifecycleDomainEntity> m_domains;  // the pipeline page's list as it last changed
    crm_domain::CrmPipelineEntity m_pipeline;
    int m_stageIndex = 0;
    QString m_tag;
    CrmNewOpportunityController* m_controller = nullptr;
    QList<qint64> m_tagIds;
    std::optional<QDate> m_closeDate;
    std::optional<qint64> m_sourceId;
    bool m_contactOpen = true;
    int m_tab = 0;
    bool m_showAll = false;
    QHash<qint64, CrmFieldInput> m_values;
    QHash<qint64, CrmNewFieldRow*> m_rows;  // kept for the sheet's life, with their editors
    std::set<qint64> m_missingIds;
    struct PendingCreate {
        bool running = false;
        std::optional<CrmNewOpportunityResult> result;
        common::Completer<bool> ended;
    };
    std::shared_ptr<PendingCreate> m_pending = std::make_shared<PendingCreate>();

    QScrollArea* m_scroll = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_nameHint = nullptr;
    CrmViewChips* m_tagChips = nullptr;
    QPushButton* m_tagButton = nullptr;
    shared::IconButton* m_previous = nullptr;
    shared::IconButton* m_next = nullptr;
    QLabel* m_pipelineText = nullptr;
    QWidget* m_pipelineButton = nullptr;
    CrmStageBar* m_stageBar = nullptr;
    shared::MiniAppTabBar* m_tabs = nullptr;
    QWidget* m_general = nullptr;
    CrmPhotoAvatar* m_responsible = nullptr;
    QPushButton* m_source = nullptr;
    QPushButton* m_closeDateButton = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    shared::AnimatedSwitch* m_tender = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QPushButton* m_showMore = nullptr;
    QWidget* m_loading = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_contactBody = nullptr;
    CrmTurningChevron* m_contactChevron = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_create = nullptr;
    std::vector<common::Subscription> m_watching;
};

}  // namespace crm
