/*
 * Keeps the user's groups in step with the stored ones and arranges a contact's group chips under
 * their parents. initItem goes through getGroups, which notes the user id in m_userId and replaces
 * m_subscription with a new stream from followGroups; the lists that stream delivers are mapped
 * and put into items. The user listener compares the current id with m_userId to decide whether to
 * start over. initGroupViewItem depends on that data: it gives no chips before a non-empty list
 * has arrived, since parent titles come from items.
 */
#include "networking/controllers/group_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"

namespace networking {

void GroupController::onInit() {
    BaseGetXController::onInit();
    // The stored groups are those of one user: the controller starts before
    // the relationship service's user is known, and follows it once it is.
    m_userSubscription = appUserController().user.listen(
        [this](const std::optional<AppUserViewModel>&) {
            // An event that changes other user data but not the id leaves the running stream
            // alone.
            if (currentCoreUserId() != m_userId) common::detach(initItem(), QStringLiteral("load the user's groups"));
        },
        this);
    common::detach(initItem(), QStringLiteral("load the groups"));
}

// Finishes once the stream is attached, without waiting for a list or for the sync, which runs
// detached.
QCoro::Task<> GroupController::getGroups(std::function<void(const QList<GroupViewItem>&)> onGroups, bool reset) {
    m_userId = currentCoreUserId();
    if (reset) {
        common::detach(getUseCase<domain::SyncGroupsUseCase>()->call(), QStringLiteral("sync the groups"));
        loaded.set(false);
    }
    // The earlier stream is ended first, so that lists of the previous user no longer reach items.
    m_subscription.cancel();
    m_subscription = followGroups(std::move(onGroups), this);
    co_return;
}

common::Subscription GroupController::followGroups(std::function<void(const QList<GroupViewItem>&)> onGroups,
                                                   QObject* context) const {
    const auto id = currentCoreUserId();
    // Without a user the stream is asked for the text "null"; user 42 is asked for as "42".
    const QString userId = id ? QString::number(*id) : QStringLiteral("null");
    return getUseCase<domain::StreamGroupsUseCase>()->callStream({userId}).listen(
        [onGroups = std::move(onGroups)](const domain::GroupList& groups) {
            QList<GroupViewItem> list;
            list.reserve(groups.size());
            for (const domain::GroupEntity& group : groups)
                list.append(
                    GroupModelToItemExtension::viewModelToItem(GroupEntityToModelExtension::entityToViewModel(group)));
            if (onGroups) onGroups(list);
        },
        context);
}

QCoro::Task<> GroupController::initItem(bool reset) {
    // The controller may be destroyed during the wait, so the guard is tested before a member is
    // touched again.
    auto alive = common::guard(this);
    co_await getGroups(
        [this](const QList<GroupViewItem>& list) {
            common::consoleLog(QStringLiteral("get items %1").arg(list.size()));
            // An empty list does not clear items: what was there stays until reset(). The pending
            // id is removed in both cases.
            if (!list.isEmpty()) {
                m_hasGroups = true;
                items.assignAll(list);
            }
            removePendingIds({QStringLiteral("loadGroups")});
        },
        reset);
    if (!alive) co_return;
    loaded.set(true);
    pageLoader.onLoadComplete(false, false);
    loaded.refresh();
}

void GroupController::removeGroup(qint64 id) {
    const QStringList ids{QStringLiteral("removeGroup")};
    addPendingIds(ids);
    auto useCase = getUseCase<domain::RemoveGroupUseCase>();
    // The coroutine gets its values as parameters, not captures: parameters live in the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    common::detach(
        [](QPointer<GroupController> self, std::shared_ptr<domain::RemoveGroupUseCase> useCase, qint64 id,
           QStringList ids) -> QCoro::Task<> {
            co_await useCase->call(id);
            if (!self) co_return;
            common::detach(self->initItem(), QStringLiteral("reload the groups"));
            self->removePendingIds(ids);
        }(QPointer<GroupController>(this), std::move(useCase), id, ids),
        QStringLiteral("remove a group"));
}

// Chips with parent 0 come first, then one chip per parent holding its sub-groups. Chips 3 (parent
// 0), 5 and 6 (both parent 1) give 3, followed by 1 with 5 and 6 inside.
void GroupController::initGroupViewItem(const ContactViewItem& contact,
                                        std::function<void(const QList<GroupChipViewItem>&)> onChips) {
    if (!m_hasGroups || !onChips) return;
    QList<GroupChipViewItem> topLevel;
    QList<qint64> parents;
    QHash<qint64, QList<SubGroupViewItem>> byParent;
    for (const GroupChipViewItem& chip : contact.groups) {
        if (chip.parent == 0) {
            topLevel.append(chip);
            continue;
        }
        // The separate list keeps the parents in the order they were first met, which the hash
        // does not.
        if (!byParent.contains(chip.parent)) parents.append(chip.parent);
        SubGroupViewItem sub;
        sub.title = chip.title;
        sub.id = chip.id;
        byParent[chip.parent].append(sub);
    }
    if (parents.isEmpty()) {
        onChips(contact.groups);
        return;
    }
    QList<GroupChipViewItem> result = topLevel;
    for (qint64 parent : parents) {
        const auto group = std::find_if(items.value().cbegin(), items.value().cend(),
                                        [parent](const GroupViewItem& g) { return g.id == parent; });
        // Without its parent in items there is no title to show, so these sub-groups are left out.
        if (group == items.value().cend()) continue;
        GroupChipViewItem nested;
        nested.title = group->title;
        nested.id = group->id;
        nested.parent = group->parent;
        nested.subgroups = byParent.value(parent);
        result.append(nested);
    }
    onChips(result);
}

void GroupController::reset() {
    m_subscription.cancel();
    // With no id remembered, the next user event that carries an id counts as a change and loads
    // the groups.
    m_userId.reset();
    m_hasGroups = false;
    items.clear();
    loaded.set(true);
    pageLoader.reset();
}

}  // namespace networking
