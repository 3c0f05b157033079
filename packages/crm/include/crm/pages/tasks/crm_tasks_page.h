#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/pages/tasks/crm_task_cards.h"
#include "crm/pages/tasks/crm_tasks_controller.h"
#include "crm/widgets/crm_board_drag.h"

class QAbstractButton;
class QLabel;
class QListView;
class QStackedWidget;

namespace shared {
class ChatPictures;
class MiniAppBoardStrip;
class MiniAppPagedView;
class MiniAppPageController;
class SmartRefresher;
}  // namespace shared

namespace crm {

class CrmPipelineEmptyState;

// The card being dragged and the key of the column it was picked up from.
struct CrmDraggedTask {
    crm_domain::TaskEntity task;
    QString fromKey;
};

// One status of the task board: a small square in its colour, its label, the
// count badge, the overdue line, and its cards (or the empty card).
class CrmTaskColumn : public CrmBoardColumn {
    Q_OBJECT
public:
    // `onRefresh` runs on a pull; `onAdd` on the empty card's "Add task".
    CrmTaskColumn(shared::ChatPictures* pictures, std::function<common::DateTime()> now,
                  std::function<void(shared::SmartRefresher*)> onRefresh, std::function<void()> onAdd,
                  QWidget* parent = nullptr);
    // Shows the column's state; the cards change in place.
    void show(const crm_domain::TaskBoardColumnEntity& column, const common::DateTime& now);
    const QString& key() const { return m_key; }
    QListView* list() const { return m_list; }
    CrmTaskCardModel* model() const { return m_model; }
    CrmTaskCardDelegate* delegate() const { return m_delegate; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    QLabel* dueLine() const { return m_due; }
    // "" while it has cards, else the empty card's title and text joined by " / ".
    QString emptyState() const;
    QAbstractButton* emptyAddButton() const;

private:
    QString m_key;
    QLabel* m_due;
    QListView* m_list;
    CrmTaskCardModel* m_model;
    CrmTaskCardDelegate* m_delegate;
    shared::SmartRefresher* m_refresher;
    CrmPipelineEmptyState* m_empty;
};

struct CrmTasksPageArgs {
    std::function<void()> onBack;
    std::function<common::DateTime()> now;
    int longPressMs = 500;
    std::function<void(int ms, QObject* context, std::function<void()> then)> schedule;
    // Opens a task's detail on the page's controller (the router's by default).
    std::function<void(CrmTasksController* controller, qint64 taskId)> openTask;
};

// The CRM task board: one column per status in a sideways pager, each a list
// of task cards; a long press drags a card onto another status, a tap opens it.
class CrmTasksPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripTurnMs = 300;

    explicit CrmTasksPage(CrmTasksPageArgs args = {}, QWidget* parent = nullptr);
    ~CrmTasksPage() override;

    CrmTasksController* controller() const { return m_controller; }
    QString tag() const { return m_tag; }
    QString subtitle() const;
    QStringList chipTexts() const;
    QWidget* addButton() const { return m_addButton; }
    // The placeholder's state while no column shows: "", "loading" or its texts.
    QString placeholderState() const;
    QWidget* placeholderRetry() const;
    QList<CrmTaskColumn*> columns() const { return m_columns; }
    CrmTaskColumn* column(const QString& key) const;
    shared::MiniAppPagedView* pager() const { return m_pager; }
    shared::MiniAppBoardStrip* strip() const { return m_strip; }
    int index() const { return m_index; }
    void select(int index);
    std::optional<CrmDraggedTask> dragged() const { return m_dragged; }
    QWidget* dragOverlay() const { return m_drag->overlay(); }
    QRectF draggedRect() const { return m_drag->draggedRect(); }

private:
    void refresh();
    void rebuildBoard();
    void onPageChanged(int index);
    void move(CrmDraggedTask dragged, QString key);
    void comingSoon();
    void refreshColumn(CrmTaskColumn* column);

    CrmTasksPageArgs m_args;
    QString m_tag;
    CrmTasksController* m_controller = nullptr;
    shared::ChatPictures* m_pictures = nullptr;
    CrmBoardDrag* m_drag = nullptr;
    QWidget* m_addButton = nullptr;
    QList<QAbstractButton*> m_chips;
    QStackedWidget* m_forms = nullptr;
    QWidget* m_placeholder = nullptr;
    CrmPipelineEmptyState* m_placeholderState = nullptr;
    QWidget* m_board = nullptr;
    QWidget* m_stripHolder = nullptr;
    shared::MiniAppBoardStrip* m_strip = nullptr;
    shared::MiniAppPageController* m_pages = nullptr;
    shared::MiniAppPagedView* m_pager = nullptr;
    QList<CrmTaskColumn*> m_columns;
    QStringList m_keys;  // the columns' keys the board was built for
    int m_index = 0;
    bool m_jumping = false;
    int m_jumps = 0;
    std::optional<CrmDraggedTask> m_dragged;
    std::optional<crm_domain::TaskEntity> m_pressed;
    QPointer<CrmTaskColumn> m_pressedColumn;
    common::Subscription m_columnsChanged;
    common::Subscription m_loadingChanged;
    common::Subscription m_failedChanged;
};

}  // namespace crm
