#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/stream.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/infinite_page_loader.h"
#include "shared/framework/rx.h"

namespace networking {

// The user's top-level groups, each with its sub-groups, for every screen
// that shows or picks groups; kept current from the store, refreshed from the
// service on a reset. Constructing it loads nothing; onInit subscribes, and
// subscribes again once the signed-in user is known or another one is.
class GroupController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    // The last non-empty list the store delivered, in its order.
    shared::RxList<GroupViewItem> items;
    // False from a reset until the new subscription is in place.
    shared::Rx<bool> loaded{true};
    shared::InfinitePageLoader pageLoader;

    void onInit() override;

    // Loads the groups into `items` (a reset refreshes the store from the
    // service first, without waiting).
    QCoro::Task<> initItem(bool reset = false);
    // Follows the stored groups of the signed-in user, handing every list to
    // `onGroups`. One subscription for every caller: a call replaces the
    // previous one, whoever made it. Returns once the subscription is in place.
    QCoro::Task<> getGroups(std::function<void(const QList<GroupViewItem>&)> onGroups, bool reset = false);
    // Follows the stored groups of the signed-in user on a subscription of the
    // caller's own, beside the one behind `items`, while `context` lives.
    common::Subscription followGroups(std::function<void(const QList<GroupViewItem>&)> onGroups,
                                      QObject* context) const;
    // Deletes a group or sub-group under "removeGroup", then reloads the items.
    void removeGroup(qint64 id);
    // The contact's group chips with each sub-group chip moved into a chip of
    // its group, after the top-level chips; nothing is called back before a
    // non-empty list of groups was loaded.
    void initGroupViewItem(const ContactViewItem& contact,
                           std::function<void(const QList<GroupChipViewItem>&)> onChips);
    // True once the store delivered a non-empty list.
    bool hasGroups() const { return m_hasGroups; }

    // Back to the constructed state, at sign-out and when the organisation changes.
    void reset();

private:
    common::Subscription m_subscription;
    common::Subscription m_userSubscription;
    // The user whose stored groups the subscription follows; none before the
    // signed-in user is known.
    std::optional<int> m_userId;
    bool m_hasGroups = false;
};

}  // namespace networking
