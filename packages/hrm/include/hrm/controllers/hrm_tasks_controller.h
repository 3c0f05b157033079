#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QSet>

#include "hrm/controllers/one_shot_timer.h"
#include "hrm_domain/entities/hrm_new_task.h"
#include "hrm_domain/entities/hrm_option_entity.h"
#include "hrm_domain/entities/hrm_tasks_filter.h"
#include "hrm_domain/entities/task_entity.h"
#include "shared/framework/base_getx_controller.h"

namespace hrm {

// One list of recruiting tasks: all of them (the tasks page) or one
// candidate's (the candidate page). Loads page by page, keeps the filters and
// the search as observable values, caches the pickers' option lists and
// creates tasks. Its use cases are called directly: it shows no snack bar and
// sets no pending ids; screens render `loading`, `failed` and what its
// operations return.
class HrmTasksController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchPause{400};

    // `searchTimer` runs the search pause; none: one on the event loop.
    explicit HrmTasksController(std::optional<qint64> candidateId = std::nullopt,
                                std::unique_ptr<OneShotTimer> searchTimer = nullptr, QObject* parent = nullptr);

    // When given, every request asks only for this candidate's tasks.
    const std::optional<qint64> candidateId;

    // The listed tasks in the service's order, never two with one id from
    // paging. Only the controller changes it.
    shared::RxList<hrm_domain::TaskEntity> tasks;
    shared::Rx<bool> loading{false};          // a first-page load is outstanding
    shared::Rx<bool> failed{false};           // the last first-page load failed while nothing was listed
    shared::Rx<std::optional<qint64>> total;  // as reported with the last page answered

    // The filters, set through setFilters.
    shared::Rx<std::optional<bool>> completed;  // true: done, false: to do
    shared::Rx<std::optional<hrm_domain::HrmOptionEntity>> assignee;
    shared::Rx<std::optional<hrm_domain::HrmOptionEntity>> author;
    shared::Rx<std::optional<QDate>> deadlineFrom;
    shared::Rx<std::optional<QDate>> deadlineTo;
    shared::Rx<std::optional<hrm_domain::HrmOptionEntity>> taskType;
    shared::Rx<std::optional<hrm_domain::HrmOptionEntity>> priority;
    shared::Rx<QString> search;  // the applied search text

    shared::Rx<bool> creating{false};

    void onInit() override;
    void onClose() override;

    // Loads the first page for the current filter; the answer replaces the
    // list unless a newer load started meanwhile.
    QCoro::Task<> load();
    // Appends the next page: true when appended, false when there is none
    // (nothing is asked), none when it failed or a first-page load overtook it.
    QCoro::Task<std::optional<bool>> loadMore();

    // The request filter of the current values.
    hrm_domain::HrmTasksFilter filter() const;
    // Whether a filter a user can clear is set (the search and the candidate
    // never count).
    bool hasFilters() const;
    // How many of author, deadline range (once for either end), task type and
    // priority are set.
    int moreFiltersCount() const;

    // Runs the change of the filter values, empties the list at once and
    // starts a first-page load.
    void setFilters(const std::function<void()>& change);
    // Every filter absent; the search and the candidate stay.
    void clearFilters();
    // Applies the trimmed text as the search after a 400 ms pause, unless it
    // is the applied one; each call restarts the pause.
    void setSearch(const QString& text);

    // The option list of a kind, asked once and kept while the answer was a
    // success; none when it failed.
    QCoro::Task<std::optional<QList<hrm_domain::HrmOptionEntity>>> optionsOf(hrm_domain::HrmOptionKind kind);
    // Creates the task and reloads the first page; false at once while a
    // creation runs, false when it failed.
    QCoro::Task<bool> createTask(hrm_domain::HrmNewTask task);

    // The page number asked for next, from the last page answered.
    std::optional<qint64> nextPage() const { return m_nextPage; }
    // How many first-page loads have started.
    int requestSeq() const { return m_requestSeq; }

private:
    void replaceTasks(QList<hrm_domain::TaskEntity> page);

    std::unique_ptr<OneShotTimer> m_searchTimer;
    std::optional<qint64> m_nextPage;
    int m_requestSeq = 0;
    std::map<hrm_domain::HrmOptionKind, QList<hrm_domain::HrmOptionEntity>> m_optionsCache;
    // The ids of `tasks`, kept beside it so that taking in a page costs time
    // in proportion to the page.
    QSet<qint64> m_listedIds;
};

}  // namespace hrm
