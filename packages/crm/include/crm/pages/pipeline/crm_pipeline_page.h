#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/pages/pipeline/crm_pipeline_cards.h"
#include "crm/pages/pipeline/crm_pipelines_controller.h"
#include "crm/widgets/crm_board_drag.h"

class QAbstractButton;
class QLabel;
class QListView;
class QStackedWidget;
class QVariantAnimation;

namespace shared {
class ChatPictures;
class MiniAppBoardStrip;
class MiniAppPagedView;
class MiniAppPageController;
class MiniAppSearchReveal;
class SmartRefresher;
}  // namespace shared

namespace crm {

// The card being dragged and the stage it was taken from.
struct DraggedCard {
    crm_domain::CrmOpportunityEntity opportunity;
    qint64 fromStageId = 0;
};

// What a list shows without rows: a spinner while busy, else a card with a
// title, an optional text and, after a failure, "Try again".
class CrmPipelineEmptyState : public QWidget {
    Q_OBJECT
public:
    CrmPipelineEmptyState(std::function<void()> onRetry, QWidget* parent = nullptr);
    void showState(bool busy, bool failed, const QString& title, const QString& text);
    // "loading", or the title and the text joined by " / ".
    QString state() const;
    QWidget* retryButton() const { return m_retry; }
    // An action under the card (a column's add button), when it has a label.
    void setAction(const QString& label, std::function<void()> onTap);
    QAbstractButton* actionButton() const { return m_action; }

private:
    QWidget* m_spinner;
    QWidget* m_card;
    QLabel* m_title;
    QLabel* m_text;
    QWidget* m_retry;
    QAbstractButton* m_action = nullptr;
    std::function<void()> m_onAction;
};

// The rows of one column or of the list form, with their empty states.
class CrmPipelineCardList : public QWidget {
    Q_OBJECT
public:
    CrmPipelineCardList(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                        std::function<void()> onRefresh, std::function<void()> onMore, std::function<void()> onRetry,
                        QWidget* parent = nullptr);
    QListView* list() const { return m_list; }
    CrmPipelineCardModel* model() const { return m_model; }
    CrmPipelineCardDelegate* delegate() const { return m_delegate; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    QWidget* retryButton() const { return m_state->retryButton(); }
    // Shows the rows, or the spinner (busy) or the empty card's title and text.
    // With a stamp the rows are a held list's, followed by it (see
    // CrmRowsModel::follow).
    void showRows(const QList<crm_domain::CrmOpportunityEntity>& rows, bool busy, bool failed, const QString& title,
                  const QString& text, std::optional<quint64> stamp = std::nullopt);
    // As showRows, with `more` after the rows shown.
    void addRows(const QList<crm_domain::CrmOpportunityEntity>& more, bool busy, bool failed, const QString& title,
                 const QString& text);
    // "", "loading", or the empty card's title and text joined by " / ".
    QString emptyState() const;
    // The last item, after the cards or under the empty card: `label`, which
    // runs `onAdd`; none without a label.
    void setAddItem(const QString& label, std::function<void()> onAdd);
    QAbstractButton* emptyAddButton() const { return m_state->actionButton(); }

private:
    void showState(bool busy, bool failed, const QString& title, const QString& text);

    std::function<void()> m_onAdd;
    QListView* m_list;
    CrmPipelineCardModel* m_model;
    CrmPipelineCardDelegate* m_delegate;
    shared::SmartRefresher* m_refresher;
    CrmPipelineEmptyState* m_state;
};

// One stage of the board: its header and its cards, the last item adding one;
// the target of a dragged card of another stage, framed while one hovers.
class CrmPipelineColumn : public CrmBoardColumn {
    Q_OBJECT
public:
    CrmPipelineColumn(crm_domain::CrmStageEntity stage, CrmPipelineCardList* cards, QWidget* parent = nullptr);
    const crm_domain::CrmStageEntity& stage() const { return m_stage; }
    CrmPipelineCardList* cards() const { return m_cards; }
    // The add item's label and what it runs.
    void setAddItem(const QString& label, std::function<void()> onAdd);

private:
    crm_domain::CrmStageEntity m_stage;
    CrmPipelineCardList* m_cards;
};

struct CrmPipelinePageArgs {
    bool asList = false;
    bool leads = false;
    std::function<void()> onBack;  // shown as the header's back button
    std::function<common::DateTime()> now;
    int longPressMs = 500;
    // Runs `then` after `ms` on `context`: the timer of the edge turns.
    std::function<void(int ms, QObject* context, std::function<void()> then)> schedule;
};

// The opportunities (or leads) of one pipeline: a board of stage columns with
// cards that a long press drags to another stage, or one list; the header
// with the count, the search, and the pipeline, stage, filters and sort chips.
class CrmPipelinePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripTurnMs = 300;

    explicit CrmPipelinePage(CrmPipelinePageArgs args = {}, QWidget* parent = nullptr);
    ~CrmPipelinePage() override;

    CrmPipelinesController* controller() const { return m_controller; }
    QString tag() const { return m_tag; }
    bool asList() const { return m_args.asList; }

    QString title() const;
    QString subtitle() const;
    // The chips' texts, in order (the stage chip only in the list form).
    QStringList chipTexts() const;
    QAbstractButton* pipelineChip() const { return m_pipelineChip; }
    QAbstractButton* stageChip() const { return m_stageChip; }
    QAbstractButton* filtersChip() const { return m_filtersChip; }
    QAbstractButton* sortChip() const { return m_sortChip; }
    bool chipActive(QAbstractButton* chip) const;
    QWidget* searchButton() const { return m_searchButton; }
    QWidget* addButton() const { return m_addButton; }
    shared::MiniAppSearchReveal* searchReveal() const { return m_search; }

    // The placeholder's state while no pipeline shows: "", "loading" or its texts.
    QString placeholderState() const;
    QWidget* placeholderRetry() const;
    // The list form's rows.
    CrmPipelineCardList* listForm() const { return m_list; }
    // The board of the selected pipeline, its columns and position.
    QList<CrmPipelineColumn*> columns() const;
    CrmPipelineColumn* column(qint64 stageId) const;
    shared::MiniAppPagedView* pager() const;
    shared::MiniAppBoardStrip* strip() const;
    int stageIndex(qint64 pipelineId) const { return m_stageIndex.value(pipelineId); }

    // The card under way, if any.
    std::optional<DraggedCard> dragged() const { return m_dragged; }
    QWidget* dragOverlay() const { return m_drag->overlay(); }
    // The dragged card's drawn rectangle, in the overlay's coordinates.
    QRectF draggedRect() const { return m_drag->draggedRect(); }

    void toggleSearch();
    void selectStage(int index);

private:
    struct Board {
        QWidget* widget = nullptr;
        shared::MiniAppBoardStrip* strip = nullptr;
        shared::MiniAppPagedView* pager = nullptr;
        shared::MiniAppPageController* pages = nullptr;
        QList<CrmPipelineColumn*> columns;
        // The rows the columns show: while the pipeline's rows are shown as
        // loaded, the held list's stamp and how many of its rows are grouped;
        // else the narrowed rows themselves.
        std::optional<quint64> stamp;
        qsizetype grouped = 0;
        QList<crm_domain::CrmOpportunityEntity> groupedFrom;
    };
    QWidget* buildPlaceholder();
    Board& boardOf(const crm_domain::CrmPipelineEntity& pipeline);
    CrmPipelineCardList* newCardList(QWidget* parent);
    void refresh();
    void refreshBoard(const crm_domain::CrmPipelineEntity& pipeline);
    void refreshList(const crm_domain::CrmPipelineEntity& pipeline);
    void refreshChips();
    void onPageChanged(qint64 pipelineId, int index);
    void open(const crm_domain::CrmOpportunityEntity& row);
    void comingSoon();
    // Sheets.
    void pickPipeline();
    void pickStages();
    void pickSort();
    void openFilters();
    void newOpportunity(std::optional<crm_domain::CrmStageEntity> stage);
    void dropOn(CrmPipelineColumn* target);

    CrmPipelinePageArgs m_args;
    QString m_tag;
    CrmPipelinesController* m_controller = nullptr;
    shared::ChatPictures* m_pictures = nullptr;
    QHash<qint64, int> m_stageIndex;
    QHash<qint64, Board> m_boards;
    bool m_animating = false;
    int m_stripTaps = 0;
    bool m_searching = false;

    QLabel* m_titleLabel = nullptr;
    QWidget* m_searchButton = nullptr;
    QWidget* m_addButton = nullptr;
    shared::MiniAppSearchReveal* m_search = nullptr;
    QAbstractButton* m_pipelineChip = nullptr;
    QAbstractButton* m_stageChip = nullptr;
    QAbstractButton* m_filtersChip = nullptr;
    QAbstractButton* m_sortChip = nullptr;
    QStackedWidget* m_forms = nullptr;
    QWidget* m_placeholder = nullptr;
    CrmPipelineEmptyState* m_placeholderState = nullptr;
    CrmPipelineCardList* m_list = nullptr;
    QStackedWidget* m_boardStack = nullptr;

    // The press that may become a drag, and the drag.
    CrmBoardDrag* m_drag = nullptr;
    QPointer<CrmPipelineColumn> m_pressColumn;
    std::optional<crm_domain::CrmOpportunityEntity> m_pressRow;
    std::optional<DraggedCard> m_dragged;

    common::Subscription m_changes;
};

}  // namespace crm
