#pragma once

#include <optional>

#include <QSet>

#include "presentation/activity/activity_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/workers.h"

namespace presentation {

// The activity feed's state: the built-in entries, the filter, the
// unread-only flag, the selection and the user's read marks, which live as
// long as the controller. Every live controller writes its unread count into
// the app-wide `unreadTotal`.
class ActivityController : public shared::BaseGetXController {
    Q_OBJECT
public:
    ActivityController();

    shared::RxList<ActivityViewItem> items;
    shared::Rx<ActivityFilter> filter{ActivityFilter::all};
    shared::Rx<bool> unreadOnly{false};
    shared::Rx<std::optional<QString>> selectedId;
    shared::Rx<QSet<QString>> readIds;
    shared::Rx<QSet<QString>> unreadIds;

    // App-wide, 0 at first use; held by the service locator, so it lives as
    // long as the program's wiring.
    static shared::Rx<int>& unreadTotal();

    QList<ActivityViewItem> visible() const;
    std::optional<ActivityViewItem> selected() const;
    bool isUnread(const ActivityViewItem& item) const;
    int unreadCount(ActivityFilter filter = ActivityFilter::all) const;
    void select(const ActivityViewItem& item);
    void toggleRead(const ActivityViewItem& item);
    void markAllAsRead();

    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void markRead(const QString& id);
    void publish();

    std::vector<common::Subscription> m_unreadWorker;
};

}  // namespace presentation
