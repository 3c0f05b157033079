#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/pages/opportunity/crm_opportunity_controller.h"
#include "crm/widgets/crm_record_lists.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace shared {
class MiniAppTabBar;
class SmartRefresher;
}  // namespace shared

namespace crm {

class CrmOpportunityFields;
class CrmOpportunityStageBar;
class CrmTagsEditor;

// What the contact or company picker answered: the record chosen (its id
// and name), or no id when the link was removed.
struct CrmLinkPick {
    std::optional<qint64> id;
    QString name;
};

// Stand-ins for the record pickers and the new-task sheet a page opens (the
// benchmarks and tests set a page's own); unset, the real sheets open.
struct CrmOpportunityPageHooks {
    // The contact (field contact) or company (field company) picker, with the
    // linked id preselected; none when dismissed.
    std::function<QCoro::Task<std::optional<CrmLinkPick>>(crm_domain::CrmOpportunityField, std::optional<qint64>)>
        pickRecord;
    // The new-task sheet for the opportunity; true when a task was created.
    std::function<QCoro::Task<bool>(qint64, CrmOpportunityController*)> newTask;
};

// One opportunity full screen: the top bar "Opportunity", the header (its
// pipeline, number, tags, name, amount and stage bar), and six tabs. Its
// controller is registered under "crm_opportunity_" and the page's identity
// for as long as the page lives. Everything updates in place.
class CrmOpportunityPage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        qint64 opportunityId = 0;
        std::function<void()> onBack;
        // The clock of the ages and the task and meeting rows.
        std::function<common::DateTime()> now = [] { return common::DateTime::now(); };
        CrmOpportunityPageHooks hooks;
    };
    explicit CrmOpportunityPage(Args args, QWidget* parent = nullptr);
    ~CrmOpportunityPage() override;

    // The tab labels in order.
    static QStringList tabLabels();
    // The amount shown beside the name: none for a missing, unreadable or zero value.
    static std::optional<QString> amountText(const crm_domain::CrmOpportunityDetailEntity& record);
    // The age in the current stage: "just now", "5h", "13d", "2w", "2mo", "2y"; none without a time.
    static std::optional<QString> ageText(const std::optional<common::DateTime>& enteredAt,
                                          const common::DateTime& now);
    // "38% probability" (halves away from zero); none without a probability.
    static QString probabilityText(double probability);

    const QString& tag() const { return m_tag; }
    CrmOpportunityController* controller() const { return m_controller; }
    // The stand-ins this page opens instead of the sheets (tests set them).
    CrmOpportunityPageHooks& hooks() { return m_args.hooks; }
    CrmOpportunityTab tab() const { return m_tab; }
    void select(CrmOpportunityTab tab);
    // The tab bar's texts, with their counts ("Tasks 3").
    QStringList tabTexts() const;
    shared::MiniAppTabBar* tabBar() const { return m_tabBar; }
    shared::MiniAppTabBar* pinnedTabBar() const { return m_pinnedTabBar; }
    CrmOpportunityStageBar* stageBar() const { return m_stageBar; }
    CrmOpportunityFields* fields() const { return m_fields; }
    QWidget* tabContent(CrmOpportunityTab tab) const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // Header updates done in place so far (for the benchmarks).
    int headerUpdates() const { return m_headerUpdates; }

    // The move flow: asks for a lost reason where the pipeline needs one,
    // then moves; a refusal shows in an error snack bar.
    static QCoro::Task<> moveTo(QPointer<CrmOpportunityPage> self,
                                std::optional<crm_domain::CrmPipelineEntity> pipeline,
                                crm_domain::CrmStageEntity stage);
    static QCoro::Task<> pickStage(QPointer<CrmOpportunityPage> self);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent();
    void showState();
    void refreshHeader();
    void refreshTabBar();
    void placePinnedTabBar();
    void refreshList(CrmOpportunityTab tab);
    // Whether the tab's list would show another state or other items than it was last built for.
    bool listChanged(CrmOpportunityTab tab);
    void refreshLinks();
    QWidget* avatar(const QString& name, const std::optional<QString>& photo, const QString& seed, qreal size = 26);
    QWidget* linkRow(crm_domain::CrmOpportunityField field);
    void showComingSoon();
    QCoro::Task<> refresh();
    static QCoro::Task<> pickLink(QPointer<CrmOpportunityPage> self, crm_domain::CrmOpportunityField field);
    static QCoro::Task<> addTask(QPointer<CrmOpportunityPage> self);

    Args m_args;
    QString m_tag;
    CrmOpportunityController* m_controller = nullptr;
    CrmOpportunityTab m_tab = CrmOpportunityTab::details;
    QStackedWidget* m_state = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_failed = nullptr;
    QWidget* m_holder = nullptr;
    QScrollArea* m_scroll = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_chips = nullptr;
    QWidget* m_pipelineChip = nullptr;
    QWidget* m_numberChip = nullptr;
    QLabel* m_numberText = nullptr;
    CrmTagsEditor* m_tags = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_amount = nullptr;
    CrmOpportunityStageBar* m_stageBar = nullptr;
    shared::MiniAppTabBar* m_tabBar = nullptr;
    // The same tabs over the top of the scroll area once the bar has scrolled under it.
    shared::MiniAppTabBar* m_pinnedTabBar = nullptr;
    QStackedWidget* m_tabs = nullptr;
    CrmOpportunityFields* m_fields = nullptr;
    QWidget* m_links = nullptr;
    QVBoxLayout* m_linksColumn = nullptr;
    QString m_linksShown;
    QList<QWidget*> m_lists;  // products, tasks, meetings
    // What each list was last built from (the items kept, so that they are told apart by their data).
    std::optional<CrmSectionShows> m_listShown[3];
    QList<crm_domain::CrmOpportunityProductEntity> m_shownProducts;
    QList<crm_domain::TaskEntity> m_shownTasks;
    QList<crm_domain::CrmMeetingEntity> m_shownMeetings;
    int m_headerUpdates = 0;
    std::vector<common::Subscription> m_watches;
};

}  // namespace crm
