#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QSet>

#include "common/date_time.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

// A comment written on this device for a task; it is never sent.
struct CrmTaskComment {
    QString text;  // trimmed, never empty
    common::DateTime createdAt;

    bool operator==(const CrmTaskComment&) const = default;
};

// Where a task stands on the board: a copy of its column and of the task.
struct CrmFoundTask {
    crm_domain::TaskBoardColumnEntity column;
    crm_domain::TaskEntity task;
};

// The CRM task board of one screen and of everything opened from it: the
// service's columns (one per status), the tasks pinned to stay on it, and
// every change the board and the task screens make. Status, priority, owner
// and new subtasks are saved on the service (shown at once, put back when it
// refuses, as long as no later change of the same field followed); the
// completion note, postponing, the deadline, ticks and comments stay on this
// device until the board is loaded again.
class CrmTasksController : public shared::BaseGetXController {
    Q_OBJECT
public:
    // `now` is the clock of completion times, postponing and comments.
    explicit CrmTasksController(std::function<common::DateTime()> now = {}, QObject* parent = nullptr);

    shared::RxList<crm_domain::TaskBoardColumnEntity> columns;
    shared::Rx<bool> loading{false};
    shared::Rx<bool> failed{false};
    shared::Rx<QSet<qint64>> loadingTaskIds;
    shared::Rx<QSet<qint64>> failedTaskIds;
    shared::Rx<QHash<qint64, QList<CrmTaskComment>>> comments;

    void onInit() override;
    common::DateTime now() const { return m_now ? m_now() : common::DateTime::now(); }

    // Reloads the board; only the reply of the latest load is applied.
    QCoro::Task<> load();
    // Keeps the task on the board, even when the service's board lacks it.
    void pin(crm_domain::TaskEntity task);
    std::optional<CrmFoundTask> find(qint64 taskId) const;
    // Replaces the task where it stands; nothing without it.
    void updateTask(qint64 taskId, const std::function<crm_domain::TaskEntity(crm_domain::TaskEntity)>& change);
    // Moves the task to the top of the target column, with that column's status.
    void moveLocally(const crm_domain::TaskEntity& task, const QString& fromKey, const QString& toKey);
    // Moves the task at once and saves its status; false when the service
    // refused (the task is then back at the top of its column).
    QCoro::Task<bool> setStatus(qint64 taskId, QString key);

    qsizetype loadedCount() const;
    QList<crm_domain::TaskBoardColumnEntity> statuses() const;
    // The column completed tasks go to: the one coded "done", else the last status.
    std::optional<crm_domain::TaskBoardColumnEntity> doneColumn() const;
    QList<crm_domain::TaskLabelEntity> priorities() const;
    static std::optional<crm_domain::TaskLabelEntity> statusOf(const crm_domain::TaskBoardColumnEntity& column);
    static QString keyOf(const crm_domain::TaskEntity& task);

    // Completes (moves to the done column, saved as its status) or reopens
    // (to the first status column); false when the service refused the
    // status, which then comes back with the completion time it had.
    QCoro::Task<bool> complete(qint64 taskId, std::optional<QString> note);
    QCoro::Task<bool> reopen(qint64 taskId);
    // Moves the deadline (from 23:59 today without one) by calendar days, at
    // the same clock time.
    void postpone(qint64 taskId, int days, std::optional<QString> note);
    void setDeadline(qint64 taskId, std::optional<common::DateTime> deadline);
    void toggleChecklistItem(qint64 taskId, qint64 itemId);
    QCoro::Task<bool> addChecklistItem(qint64 taskId, QString name);
    QCoro::Task<bool> setPriority(qint64 taskId, crm_domain::TaskLabelEntity priority);
    // None takes the owner away.
    QCoro::Task<bool> setOwner(qint64 taskId, std::optional<crm_domain::CrmFilterOptionEntity> owner);
    // One reload per task at a time; the task moves when its status did.
    QCoro::Task<> loadTask(qint64 taskId);
    void addComment(qint64 taskId, const QString& text);
    QList<CrmTaskComment> commentsOf(qint64 taskId) const;
    // The trimmed text, or `current` when it is none or blank.
    static std::optional<QString> orKeep(const std::optional<QString>& text, const std::optional<QString>& current);

private:
    enum class Field { status, priority, owner };
    int begin(qint64 taskId, Field field);
    bool isLatest(qint64 taskId, Field field, int change) const;
    void placePinned();
    int columnIndex(const QString& key) const;

    std::function<common::DateTime()> m_now;
    int m_generation = 0;
    QList<crm_domain::TaskEntity> m_pinned;  // in the order first pinned
    QHash<QPair<qint64, int>, int> m_changes;
    int m_lastChange = 0;
};

}  // namespace crm
