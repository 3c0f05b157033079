#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "common/date_time.h"
#include "crm_domain/modules/activity/entities/crm_activity_entities.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

// The state of one card of the overview.
template <class T>
struct CrmOverviewSection {
    shared::RxList<T> items;
    shared::Rx<bool> loading{false};
    shared::Rx<bool> error{false};
};

// The overview's three loads, each on its own: the signed-in user's meetings
// of today, their open tasks due by tonight and the latest activity. A failed
// load keeps what its card shows and flags the error only on an empty card.
class CrmOverviewController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kActivityShown = 6;
    static constexpr int kTaskPages = 5;
    // `now` is the clock the day is read from.
    explicit CrmOverviewController(std::function<common::DateTime()> now = {}, QObject* parent = nullptr);

    CrmOverviewSection<crm_domain::TaskEntity> tasks;
    CrmOverviewSection<crm_domain::CrmMeetingEntity> meetings;
    CrmOverviewSection<crm_domain::CrmActivityEntity> activity;

    void onInit() override;
    QCoro::Task<> load();
    QCoro::Task<> loadTasks();
    QCoro::Task<> loadMeetings();
    QCoro::Task<> loadActivity();

    common::DateTime now() const { return m_now ? m_now() : common::DateTime::now(); }

private:
    // The signed-in user's SSO id; none while nobody is signed in.
    std::optional<QString> ssoId() const;

    std::function<common::DateTime()> m_now;
};

}  // namespace crm
