/*
 * Fills three observable sections, for tasks, meetings and activity, each with its own loading
 * flag, error flag and items. The loaders run side by side and share the same steps: raise
 * loading, await a use case, check that the controller still exists, drop loading, then publish. A
 * failure raises the error flag only while the section has no items, so rows from an earlier load
 * stay in place. Tasks and meetings are asked for the signed-in user's SSO id, and without one
 * those two loaders return before changing any state.
 */
#include "crm/pages/overview/crm_overview_controller.h"

#include <algorithm>

#include "common/detach.h"
#include "crm_domain/modules/activity/usecases/get_crm_activity_feed_use_case.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"

namespace crm {

CrmOverviewController::CrmOverviewController(std::function<common::DateTime()> now, QObject* parent)
    : BaseGetXController(parent), m_now(std::move(now)) {}

void CrmOverviewController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading the CRM overview"));
}

QCoro::Task<> CrmOverviewController::load() {
    // A QCoro::Task starts running as soon as it is called, so all three requests are under way
    // before the first co_await. Awaiting each call directly would load the sections one after
    // another.
    QCoro::Task<> tasksLoad = loadTasks();
    QCoro::Task<> meetingsLoad = loadMeetings();
    QCoro::Task<> activityLoad = loadActivity();
    co_await std::move(tasksLoad);
    co_await std::move(meetingsLoad);
    co_await std::move(activityLoad);
}

std::optional<QString> CrmOverviewController::ssoId() const {
    if (!shared::Controllers::isRegistered<shared::ICurrentUserProvider>()) return std::nullopt;
    const auto& user = shared::Controllers::find<shared::ICurrentUserProvider>().coreUserModel().value();
    if (!user || user->ssoId.isEmpty()) return std::nullopt;
    return user->ssoId;
}

QCoro::Task<> CrmOverviewController::loadTasks() {
    const std::optional<QString> owner = ssoId();
    if (!owner) co_return;
    // The controller can be destroyed while a request is pending. The QPointer turns null then, so
    // it is checked after the co_await and before any member is touched.
    QPointer<CrmOverviewController> self(this);
    tasks.loading.set(true);
    // The limit is the next local midnight: at 14:00 on the 15th it is 00:00 on the 16th, so a
    // deadline at 23:59 on the 15th is kept. There is no lower limit, so overdue tasks are kept
    // too.
    const QDate next = now().toLocal().date().addDays(1);
    const common::DateTime tomorrow = common::DateTime::local(next.year(), next.month(), next.day());
    QList<crm_domain::TaskEntity> collected;
    bool failed = false;
    std::optional<qint64> page;
    auto useCase = getUseCase<crm_domain::GetTasksUseCase>();
    // The open tasks due by tonight, from the first five pages at most.
    for (int request = 0; request < kTaskPages; ++request) {
        auto answer = co_await useCase->call({.page = page, .owner = owner});
        if (!self) co_return;
        if (answer.isLeft()) {
            failed = true;
            break;
        }
        // Tasks without a deadline are dropped here, which is what lets the sort below dereference
        // the deadline unchecked.
        for (const crm_domain::TaskEntity& task : answer.right().tasks)
            if (!task.completedAt && task.deadline && task.deadline->isBefore(tomorrow)) collected << task;
        page = answer.right().next;
        if (!page) break;
    }
    std::stable_sort(collected.begin(), collected.end(),
                     [](const auto& a, const auto& b) { return a.deadline->isBefore(*b.deadline); });
    tasks.loading.set(false);
    // Pages read before a failure still count: if the first gives three tasks and the second
    // fails, the three are shown without an error.
    if (!failed || !collected.isEmpty()) {
        tasks.error.set(false);
        tasks.items.assignAll(std::move(collected));
    } else if (tasks.items.isEmpty()) {
        tasks.error.set(true);
    }
}

QCoro::Task<> CrmOverviewController::loadMeetings() {
    const std::optional<QString> owner = ssoId();
    if (!owner) co_return;
    QPointer<CrmOverviewController> self(this);
    meetings.loading.set(true);
    const QDate day = now().toLocal().date();
    const common::DateTime today = common::DateTime::local(day.year(), day.month(), day.day());
    auto useCase = getUseCase<crm_domain::GetCrmMeetingsUseCase>();
    auto answer = co_await useCase->call({.from = today, .to = today, .owner = owner});
    if (!self) co_return;
    meetings.loading.set(false);
    if (answer.isRight()) {
        QList<crm_domain::CrmMeetingEntity> sorted = answer.right();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.startsAt.isBefore(b.startsAt); });
        meetings.error.set(false);
        meetings.items.assignAll(std::move(sorted));
    } else if (meetings.items.isEmpty()) {
        meetings.error.set(true);
    }
}

QCoro::Task<> CrmOverviewController::loadActivity() {
    QPointer<CrmOverviewController> self(this);
    activity.loading.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmActivityFeedUseCase>();
    auto answer =
        co_await useCase->call({.categories = {QStringLiteral("note"), QStringLiteral("chat"), QStringLiteral("task"),
                                               QStringLiteral("document"), QStringLiteral("lifecycle")}});
    if (!self) co_return;
    activity.loading.set(false);
    if (answer.isRight()) {
        activity.error.set(false);
        // mid() returns the whole list when it holds fewer entries than kActivityShown.
        activity.items.assignAll(answer.right().activities.mid(0, kActivityShown));
    } else if (activity.items.isEmpty()) {
        activity.error.set(true);
    }
}

}  // namespace crm
