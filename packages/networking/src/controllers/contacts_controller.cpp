/*
 * Feeds the contact screens: the tree of groups and their contacts, the merged contact list, the
 * CRM list, and the recently called device contacts. Lists come from store streams or one-time
 * requests, are mapped to rows and published through observable members. The sections are shared
 * pointers used by both groupParents and groupSections; small changes are made in place and
 * announced through m_sectionChanges, so the tree need not be rebuilt. Stored groups fill the tree
 * until the service first answers. Work that outlives a call checks the controller before touching
 * it, and reset() returns everything to the signed-out state.
 */
#include "networking/controllers/contacts_controller.h"

#include <utility>

#include <qcoro/qcorofuture.h>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/search_contacts_controller.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "shared/framework/controller.h"

namespace networking {

namespace {

constexpr qint64 kFirstContacts = 5;  // a group's contacts that come with it

QList<ContactViewItem> viewItemsOf(const QList<domain::ContactEntity>& contacts) {
    QList<ContactViewItem> items;
    items.reserve(contacts.size());
    // One moment for the whole list, so that rows which depend on the time are measured against
    // the same instant.
    const common::DateTime now = common::DateTime::now();
    for (const auto& contact : contacts) items.append(ContactEntityExtension::entityToViewItem(contact, {}, now));
    return items;
}

CTAPtr loadMoreOf(std::optional<qint64> groupId) {
    auto item = std::make_shared<CTAItem>();
    item->groupId = groupId.value_or(0);
    return item;
}

// The section of one sub-group of a group.
SectionPtr subgroupSection(const domain::GroupEntity& sub, bool open) {
    auto section = std::make_shared<GroupParentViewItem>();
    section->title = sub.title;
    section->groupTitle = sub.title;
    section->count = sub.contactsCount.value_or(0);
    GroupViewItem group;
    // A group without an id gets -1, so that it does not share the 0 that stands for no parent.
    group.id = sub.id.value_or(-1);
    group.isPublic = sub.isPublic;
    group.title = sub.title;
    group.parent = sub.parent;
    group.expandableController = std::make_shared<shared::Rx<bool>>(false);
    section->group = std::move(group);
    section->appendContacts(viewItemsOf(sub.contacts));
    // The group arrives with its first 5 contacts, so a count of 5 needs no further page while a
    // count of 6 gets a load-more row.
    if (sub.contactsCount.value_or(0) > kFirstContacts) section->setLoadMore(loadMoreOf(sub.id));
    section->setOpen(open);
    return section;
}

// The section of one top-level group, with its sub-groups' sections.
SectionPtr groupSection(const domain::GroupEntity& entity, std::optional<qint64> requested, bool parentExpandable) {
    // The group the caller asked for is opened, and its sub-groups with it, but only when the
    // caller allows parents to expand. A missing id on either side matches nothing.
    const bool isRequested = parentExpandable && requested && entity.id && *requested == *entity.id;
    auto section = std::make_shared<GroupParentViewItem>();
    section->title = entity.title;
    section->groupTitle = entity.title;
    section->count = entity.contactsCount.value_or(0);
    section->appendContacts(viewItemsOf(entity.contacts));
    if (entity.contactsCount.value_or(0) > kFirstContacts) section->setLoadMore(loadMoreOf(entity.id));
    GroupViewItem group;
    group.title = entity.title;
    group.parent = entity.parent;
    group.id = entity.id.value_or(-1);
    group.isPublic = entity.isPublic;
    group.expandableController = std::make_shared<shared::Rx<bool>>(false);
    for (const domain::GroupEntity& sub : entity.subgroups) {
        // The entry below copies id and title out of this section, so it has to be filled before
        // the section is moved into its parent at the end of the loop body.
        SectionPtr subSection = subgroupSection(sub, isRequested);
        GroupViewItem entry;
        entry.id = subSection->group->id;
        entry.isPublic = entity.isPublic;
        entry.title = subSection->title;
        entry.expandableController = std::make_shared<shared::Rx<bool>>(false);
        group.subgroups.append(std::move(entry));
        section->appendSubsection(std::move(subSection));
    }
    section->group = std::move(group);
    section->setOpen(isRequested);
    return section;
}

}  // namespace

GroupSections ContactsController::buildGroupSections(const QList<domain::GroupEntity>& groups,
                                                     std::optional<qint64> requested, bool parentExpandable) {
    GroupSections out;
    for (const domain::GroupEntity& entity : groups) {
        // The total adds up group counts, not distinct people: a group of 4 with sub-groups of 2
        // and 3 adds 9, and a contact who is in two groups is counted twice.
        out.total += entity.contactsCount.value_or(0);
        for (const domain::GroupEntity& sub : entity.subgroups) out.total += sub.contactsCount.value_or(0);
        // Only entities with parent 0 become sections here; sub-groups get theirs through the
        // subgroups list of their parent.
        if (entity.parent != 0) continue;
        out.sections.append(groupSection(entity, requested, parentExpandable));
    }
    return out;
}

ContactsController::ContactsController(QObject* parent) : BaseGetXController(parent), groupParents(fixedSections()) {
    SectionHeaderViewItem header;
    header.titleKey = QStringLiteral("contacts");
    header.initItem(QString());
    headerViewItem.set(header);
}

void ContactsController::getGroups(std::function<void()> onSuccess, bool reset) {
    // With reset the device contacts are read and sent as well. That runs beside the groups load,
    // and neither waits for the other.
    if (reset) common::detach(syncContacts(true), QStringLiteral("sync the device contacts"));
    getGroupContacts(std::nullopt, std::move(onSuccess));
    streamContacts();
}

namespace {

// What the merged contacts make: every contact as a row, and the user's own
// (`me`, or those of no user without one) as rows and models.
ContactLists listsOf(const domain::MergedContacts& value, const QString& me) {
    ContactLists lists;
    lists.all = viewItemsOf(value.merged);
    const common::DateTime now = common::DateTime::now();
    for (const domain::ContactEntity& contact : value.server) {
        // With me as "7", a contact whose userId is "7" is the user's own and one without a userId
        // is not. With me empty it is the other way round: just the contacts without a userId are
        // taken.
        const bool mine = me.isEmpty() ? !contact.userId : contact.userId == me;
        if (!mine) continue;
        ContactViewModel model = ContactModelExtension::entityToModel(contact, now);
        // The row is made from the model, so the model is moved into its list last.
        lists.own.append(ContactViewItemExtension::modelToViewItem(model, now));
        lists.models.append(std::move(model));
    }
    return lists;
}

}  // namespace

void ContactsController::streamContacts() {
    m_contactsSubscription.cancel();
    // The store gives the whole list again after every change of its contacts
    // (a group's page stored is one): it is compared with the list shown and
    // mapped on a worker, and the lists it replaces are let go there, so that
    // the UI thread only takes the newest result.
    ++m_contactsDelivery;  // what an older subscription still maps is dropped
    // Belongs to this subscription and starts empty, so its first delivery is mapped even when it
    // equals what the screen already shows. Later deliveries are compared with the last one that
    // was taken.
    auto shown = std::make_shared<std::optional<domain::MergedContacts>>();
    m_contactsSubscription = getUseCase<domain::StreamContactsUseCase>()->callStream().listen(
        [this, shown](const domain::MergedContacts& value) {
            // Read here on the UI thread and passed on as text, because the worker must not reach
            // into the controllers.
            const auto id = currentCoreUserId();
            common::detach(
                [](QPointer<ContactsController> self, quint64 delivery,
                   std::shared_ptr<std::optional<domain::MergedContacts>> shown, domain::MergedContacts value,
                   QString me) -> QCoro::Task<> {
                    // The worker gets its own copies, which share data with the originals until
                    // one side changes. Execution returns to the controller's thread after the
                    // wait, so the members can be used again below.
                    std::optional<ContactLists> lists =
                        co_await QtConcurrent::run([before = *shown, value, me]() -> std::optional<ContactLists> {
                            // Both lists must be unchanged to skip the mapping; a change in the
                            // server list alone can alter the user's own contacts.
                            if (before && before->merged == value.merged && before->server == value.server)
                                return std::nullopt;
                            return listsOf(value, me);
                        });
                    // Deliveries may finish out of order. If number 5 arrives while 4 is still
                    // being mapped, the counter already says 5 and the result of 4 is dropped,
                    // even if it finishes last. An unchanged list ends here as well.
                    if (!self || delivery != self->m_contactsDelivery || !lists) co_return;
                    // Updated only for a result that is really shown, so the next comparison is
                    // made against the lists on screen and not against a dropped delivery.
                    std::optional<domain::MergedContacts> replaced = std::exchange(*shown, std::move(value));
                    self->takeContactLists(std::move(*lists), std::move(replaced));
                }(QPointer<ContactsController>(this), ++m_contactsDelivery, shown, value,
                               id ? QString::number(*id) : QString()),
                QStringLiteral("map the contacts"));
        },
        this);
}

void ContactsController::takeContactLists(ContactLists lists, std::optional<domain::MergedContacts> replaced) {
    contactsPageLoader.onLoadComplete(false, false);
    // What is replaced goes to a worker to be let go.
    auto old = std::make_shared<std::pair<ContactLists, std::optional<domain::MergedContacts>>>(
        ContactLists{allContacts.value(), myNetworkingContacts.value(), myNetworkingModels.value()},
        std::move(replaced));
    // The pair above still holds the previous list, so replacing it here does not destroy its rows
    // on the UI thread.
    allContacts.assignAll(std::move(lists.all));
    // The All section counts the list it opens, also when the list comes after the groups.
    getAllContacts();
    myNetworkingContacts.assignAll(std::move(lists.own));
    myNetworkingModels.assignAll(std::move(lists.models));
    // Gives up this method's last hold on the old lists from a pool thread, so that destroying a
    // long list does not stall the UI.
    QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old.reset(); });
}

// Shows what is known at once and replaces it when the service answers. The group is optional:
// when given, its section is followed through findGroup and it is the one opened in the new tree,
// provided parentExpandable allows it.
void ContactsController::getGroupContacts(std::optional<GroupViewItem> group, std::function<void()> onSuccess,
                                          bool parentExpandable) {
    getAllContacts();
    if (group) findGroup(*group);
    const std::optional<qint64> requested = group ? std::optional<qint64>(group->id) : std::nullopt;
    // Until the service's groups came once, the stored ones fill the tree.
    if (!m_groupsAnswered) showStoredGroups(requested, parentExpandable);
    auto useCase = getUseCase<domain::GetAllGroupsUseCase>();
    common::detach(
        [](QPointer<ContactsController> self, std::shared_ptr<domain::GetAllGroupsUseCase> useCase,
           std::optional<qint64> requested, bool parentExpandable, std::function<void()> onSuccess) -> QCoro::Task<> {
            // The task runs at once up to its first wait, so the controller still exists here;
            // after the wait the pointer has to be checked.
            const QString id = QStringLiteral("getContacts");
            self->m_holds.hold(id);
            const auto result = co_await useCase->call();
            if (!self) co_return;
            // m_groupsAnswered is left as it was, so after a failed first load the stored groups
            // stay in the tree and go on being followed.
            if (result.isLeft()) {
                self->m_holds.release(id);
                self->handleResponse(result.left(), true);
                co_return;
            }
            // Set before the tree is shown, so that a stored delivery arriving from here on is
            // ignored and cannot overwrite the newer answer.
            self->m_groupsAnswered = true;
            self->stopStoredGroups();
            self->showGroups(result.right(), requested, parentExpandable);
            if (onSuccess) onSuccess();
            // Checked again because onSuccess is the caller's code and may have led to the
            // controller being deleted.
            if (self) self->m_holds.release(id);
        }(QPointer<ContactsController>(this), std::move(useCase), requested, parentExpandable, std::move(onSuccess)),
        QStringLiteral("load the groups"));
}

void ContactsController::showGroups(const QList<domain::GroupEntity>& groups, std::optional<qint64> requested,
                                    bool parentExpandable) {
    const SectionPtr networking = sectionByKey(groupParents.value(), GroupParentViewItem::kMyNetworking);
    // The new sections hang below the networking section; the other fixed sections are not
    // touched. Their change happens behind a shared pointer, which the observable list cannot
    // notice, hence the explicit refresh.
    GroupSections built = buildGroupSections(groups, requested, parentExpandable);
    if (networking) {
        networking->children = std::move(built.sections);
        networking->count = built.total;
        groupParents.refresh();
    }
    groupSections.assignAll(groupParents.value());
    groupSections.refresh();
}

void ContactsController::showStoredGroups(std::optional<qint64> requested, bool parentExpandable) {
    // Kept as a member because stored groups can arrive long after this call, and the listener
    // then needs the latest request to know which group to open.
    m_storedRequest = {requested, parentExpandable};
    // At start the load may run before the user is known: the stored groups
    // are those of one user, followed once the user is known and again when
    // it changes. One listener, until the service answers.
    if (!m_storedGroupsUser.isActive()) {
        try {
            m_storedGroupsUser = appUserController().user.listen(
                [this](const std::optional<AppUserViewModel>&) { followStoredGroups(false); }, this);
        } catch (const shared::ControllerNotFound&) {
            // No relationship user at all: the store has no one's groups to show.
        }
    }
    // Followed anew even for the same user, so that the stored groups are delivered again and
    // shown for the request just noted.
    followStoredGroups(true);
}

void ContactsController::followStoredGroups(bool anew) {
    if (m_groupsAnswered) return;
    const std::optional<int> id = currentCoreUserId();
    // The user record also changes for other reasons, such as a share link arriving. While the id
    // is the same and the stream is running, there is nothing to restart.
    if (!anew && id == m_storedGroupsUserId && m_storedGroupsSubscription.isActive()) return;
    m_storedGroupsUserId = id;
    m_storedGroupsSubscription.cancel();
    if (!id) return;  // no user's groups yet
    // Followed until the service answers: the answer is newer than the store.
    m_storedGroupsSubscription =
        getUseCase<domain::StreamGroupsUseCase>()
            ->callStream({QString::number(*id)})
            .listen(
                [this](const domain::GroupList& stored) {
                    // An empty store says nothing useful before the service has answered, so it
                    // does not replace the tree.
                    if (m_groupsAnswered || stored.isEmpty()) return;
                    common::consoleLog(QStringLiteral("stored groups %1").arg(stored.size()));
                    showGroups(stored, m_storedRequest.requested, m_storedRequest.parentExpandable);
                },
                this);
}

void ContactsController::stopStoredGroups() {
    m_storedGroupsSubscription.cancel();
    m_storedGroupsUser.cancel();
    // Forgotten together with the subscriptions, so that a later start compares against no user
    // instead of the previous one.
    m_storedGroupsUserId.reset();
}

void ContactsController::findGroup(const GroupViewItem& group) {
    // The callback runs long after this call, so it keeps the id rather than the caller's
    // reference.
    const qint64 id = group.id;
    // A subscription of its own: the groups controller's items go on following the store.
    m_foundGroupSubscription = groupController().followGroups(
        [self = QPointer<ContactsController>(this), id](const QList<GroupViewItem>& groups) {
            if (!self) return;
            const auto fresh =
                std::find_if(groups.cbegin(), groups.cend(), [id](const GroupViewItem& g) { return g.id == id; });
            // Looked up again on each delivery, because a groups load replaces the section objects
            // and an older pointer would lead to a section that is no longer shown.
            const SectionPtr section = findSectionOfGroup(self->groupSections.value(), id);
            if (!section || !section->group) return;
            if (fresh != groups.cend()) {
                section->title = fresh->title;
                section->group = *fresh;
            } else {
                // The group is no longer in the list. The section stays where it is but without
                // its group, until the tree is built again.
                section->group.reset();
            }
            // Only the section's own row shows what changed.
            self->m_sectionChanges.add({SectionChange::Kind::header, section});
        },
        this);
}

void ContactsController::getAllContacts() {
    if (const SectionPtr all = sectionByKey(groupParents.value(), GroupParentViewItem::kAll)) {
        // Compared before the count is overwritten. Going from 120 to 121 announces one header
        // change; a second call with 121 still refreshes groupParents but announces none.
        const bool counted = all->count != allContacts.size();
        all->count = allContacts.size();
        groupParents.refresh();
        // The header shows the new count without the tree made anew.
        if (counted) m_sectionChanges.add({SectionChange::Kind::header, all});
    }
}

// Sends device contacts to the store's sync. Given limitedContacts, it sends exactly those with
// force set and leaves the address book alone; an empty list means reading the device through
// getContacts. The send itself is detached, so finishing this task does not mean that the contacts
// are synced; onSuccess tells that.
QCoro::Task<> ContactsController::syncContacts(bool getRecents, QList<DeviceContactRecord> limitedContacts,
                                               std::function<void()> onSuccess) {
    auto alive = common::guard(this);
    const auto send = [this](QList<DeviceContactRecord> records, std::optional<bool> force,
                             std::function<void()> onSuccess) {
        domain::SyncContactsParams params;
        for (const DeviceContactRecord& record : records) params.deviceContacts.append(toDeviceContact(record));
        params.force = force;
        // The busy mark is shared with the groups load: held, not set and cleared.
        const QString id = QStringLiteral("getContacts");
        m_holds.hold(id);
        common::detach(
            [](QPointer<ContactsController> self, std::shared_ptr<domain::SyncContactsUseCase> useCase,
               domain::SyncContactsParams params, std::function<void()> onSuccess, QString id) -> QCoro::Task<> {
                // An exception is caught and logged here because the hold must be released either
                // way; if it left the task, the busy mark would stay on. onSuccess is skipped in
                // that case.
                bool synced = true;
                try {
                    co_await useCase->call(std::move(params));
                } catch (...) {
                    synced = false;
                    common::consoleLog(QStringLiteral("launchUseCase error ") +
                                       common::exceptionText(std::current_exception()));
                }
                if (!self) co_return;
                if (synced && onSuccess) onSuccess();
                if (self) self->m_holds.release(id);
            }(QPointer<ContactsController>(this), getUseCase<domain::SyncContactsUseCase>(), std::move(params),
                                                                                               std::move(onSuccess),
                                                                                               id),
            QStringLiteral("sync the contacts"));
    };
    if (!limitedContacts.isEmpty()) {
        send(std::move(limitedContacts), true, std::move(onSuccess));
        co_return;
    }
    // The callback runs when the records have been read, which may be after this task has ended if
    // permission had to be asked for. It may use the controller, since getContacts calls it only
    // while the controller lives. If permission is denied it is not run and nothing is sent.
    co_await getContacts([this, send, getRecents, onSuccess](const QList<DeviceContactRecord>& contacts) {
        send(contacts, std::nullopt, onSuccess);
        common::consoleLog(QStringLiteral("getMostRecentContacts with list %1").arg(contacts.size()));
        if (getRecents) common::detach(getMostRecentContacts(contacts), QStringLiteral("the recent calls"));
    });
    if (!alive) co_return;
}

QCoro::Task<> ContactsController::getContacts(std::function<void(const QList<DeviceContactRecord>&)> onContacts) {
    auto alive = common::guard(this);
    // A shared copy keeps the device source alive through the waits, even if the controller is
    // deleted meanwhile.
    std::shared_ptr<DeviceContactsSource> device = m_device;
    if (co_await device->permissionStatus() == ContactsPermission::granted) {
        const QList<DeviceContactRecord> contacts = co_await device->readContacts();
        if (alive && onContacts) onContacts(contacts);
        co_return;
    }
    // Asked for, not waited for by the caller.
    common::detach(
        [](QPointer<ContactsController> self, std::shared_ptr<DeviceContactsSource> device,
           std::function<void(const QList<DeviceContactRecord>&)> onContacts) -> QCoro::Task<> {
            const ContactsPermission answer = co_await device->requestPermission();
            // Only an outright denial stops here; any other answer goes on to read what the device
            // gives.
            if (answer == ContactsPermission::denied) co_return;
            const QList<DeviceContactRecord> contacts = co_await device->readContacts();
            if (self && onContacts) onContacts(contacts);
        }(QPointer<ContactsController>(this), device, std::move(onContacts)),
        QStringLiteral("ask for the contacts"));
}

QCoro::Task<ContactsPermission> ContactsController::getContactsPermission() {
    std::shared_ptr<DeviceContactsSource> device = m_device;
    co_return co_await device->permissionStatus();
}

// The records are taken by value because the task is started detached and outlives the list its
// caller was handed. The result replaces recentlyAdded as a whole, in the order mostRecentContacts
// gives.
QCoro::Task<> ContactsController::getMostRecentContacts(QList<DeviceContactRecord> contacts) {
    auto alive = common::guard(this);
    std::shared_ptr<DeviceContactsSource> device = m_device;
    const QList<CallLogEntry> calls = co_await device->readCallLog();
    if (!alive) co_return;
    QList<ContactViewItem> recent;
    const common::DateTime now = common::DateTime::now();
    for (const DeviceContactRecord& record : mostRecentContacts(contacts, calls))
        recent.append(ContactDeviceViewItemExtension::localToViewItem(record.contact, now));
    recentlyAdded.assignAll(std::move(recent));
    common::consoleLog(QStringLiteral("get most recently added %1").arg(recentlyAdded.size()));
}

void ContactsController::setHeaderViewItem(bool showReset) {
    headerViewItem.update([showReset](SectionHeaderViewItem& item) {
        item.initItem(showReset ? QStringLiteral("reset_key") : QString());
    });
}

void ContactsController::resetContacts() {
    searchContactsController().resetFiler();
    getGroups();
}

void ContactsController::loadMoreContacts(CTAPtr item) {
    // A missing item or a negative group id is ignored without changing any busy state.
    if (!item || item->groupId < 0) return;
    streamPaginateContacts(item);
}

void ContactsController::clearPageItem() {
    if (m_pageItem) {
        // Cleared before the row is announced, so that the screen redraws it as ready. m_pageItem
        // is dropped last, as it is still needed to find the row.
        m_pageItem->isLoading = false;
        showLoadMoreRow(m_pageItem);
    }
    m_pageItem.reset();
}

void ContactsController::showLoadMoreRow(const CTAPtr& item) {
    const SectionPtr section = item->section.lock();
    // The load-more row follows the contacts: with 5 contacts in rows 0 to 4 it is row 5. If the
    // section has gone or has a different load-more item by now, there is no row to redraw.
    if (section && section->loadMore() == item)
        m_sectionChanges.add({SectionChange::Kind::changed, section, section->contactCount(), 1});
}

void ContactsController::takeGroupPage(const SectionPtr& section, const QList<ContactViewItem>& page, qint64 groupId) {
    // The page goes after the contacts already shown, before the load-more
    // row and the sub-groups; the row stays while the group has more.
    const qsizetype at = section->contactCount();
    // With 5 of 12 contacts shown, a page of 5 gives 10, so more remain and the row stays. The
    // next page of 2 starts at 10 and reaches 12, so the row is removed.
    const bool more = at + page.size() < section->count;
    section->appendContacts(page);
    m_sectionChanges.add({SectionChange::Kind::inserted, section, at, page.size()});
    // Read after the page was appended, because the changes are applied in order: the insertion
    // has already pushed the load-more row down to this position.
    const qsizetype row = section->contactCount();
    if (!more && section->loadMore()) {
        section->setLoadMore(nullptr);
        m_sectionChanges.add({SectionChange::Kind::removed, section, row, 1});
    } else if (more && !section->loadMore()) {
        section->setLoadMore(loadMoreOf(groupId));
        m_sectionChanges.add({SectionChange::Kind::inserted, section, row, 1});
    }
}

// Loads the next page of one group. One page is under way at a time: starting another cancels the
// earlier subscription and frees its row. The section is held weakly, so a page for a tree that
// has since been replaced is dropped.
void ContactsController::streamPaginateContacts(CTAPtr item) {
    // The group's section at whatever depth it lies: sub-groups page too. A
    // row of the tree knows its section; another is looked for by its group.
    SectionPtr section = item->section.lock();
    if (!section) section = findSectionOfGroup(groupSections.value(), item->groupId);
    // The contacts already shown are the offset: after the first 5, the next page starts at 5.
    // Without a section it starts from the beginning.
    const qint64 offset = section ? section->contactCount() : 0;
    groupContactsOffset.set(offset);
    // A page still under way is superseded: its row is no longer busy.
    m_groupPageSubscription.cancel();
    if (m_pageItem != item) clearPageItem();
    m_pageItem = item;
    item->isLoading = true;
    showLoadMoreRow(item);
    // The stream can deliver the same page more than once, for example when the store changes.
    // Just the first one with contacts is inserted, or the rows would appear twice.
    auto firstPage = std::make_shared<bool>(true);
    auto last = std::make_shared<std::optional<QList<domain::ContactEntity>>>();
    const std::weak_ptr<GroupParentViewItem> weakSection = section;
    const QPointer<ContactsController> self(this);
    m_groupPageSubscription =
        getUseCase<domain::StreamGroupContactsUseCase>()
            ->callStream({item->groupId, offset},
                         [self, item](bool success, bool, bool answered) {
                             // A failed page leaves its row ready to be tapped again.
                             if (!self || success || !answered) return;
                             // Compared with the current item, so that a late failure of a
                             // superseded page does not free the row of its successor.
                             if (self->m_pageItem == item) self->clearPageItem();
                         })
            .listen(
                [this, item, firstPage, last, weakSection](const QList<domain::ContactEntity>& page) {
                    if (*last && **last == page) return;
                    *last = page;
                    const SectionPtr target = weakSection.lock();
                    // An empty page does not use up firstPage, so contacts that come in a later
                    // delivery are still taken.
                    if (!page.isEmpty() && *firstPage && target) {
                        *firstPage = false;
                        takeGroupPage(target, viewItemsOf(page), item->groupId);
                    }
                    // Done after the page was taken: if that was the last one, the load-more row
                    // is already gone and clearPageItem announces no change for it.
                    if (m_pageItem == item) clearPageItem();
                    item->isLoading = false;
                },
                this);
}

void ContactsController::removeGroup(qint64 groupId) {
    auto useCase = getUseCase<domain::RemoveGroupUseCase>();
    common::detach(
        [](QPointer<ContactsController> self, std::shared_ptr<domain::RemoveGroupUseCase> useCase,
           qint64 groupId) -> QCoro::Task<> {
            const QStringList ids{QStringLiteral("removeGroup")};
            self->addPendingIds(ids);
            // The result is not looked at: the pending mark is cleared and the groups are read
            // again whatever the answer, so the tree shows what the service really holds.
            co_await useCase->call(groupId);
            if (!self) co_return;
            self->removePendingIds(ids);
            self->getGroups({}, true);
        }(QPointer<ContactsController>(this), std::move(useCase), groupId),
        QStringLiteral("remove a group"));
}

void ContactsController::changeGroupMultiSelect() {
    groupMultiSelect.set(false);
    for (const SectionPtr& section : groupSections.value())
        if (section->group) section->group->isSelected = false;
    // The selection flags were changed inside shared sections, which the observables do not see,
    // so both are told to notify their listeners.
    groupMultiSelect.refresh();
    groupSections.refresh();
}

// A failure calls onError and leaves selectedContact as it was. On success selectedContact is set
// before onContact runs, so the callback may open a screen that reads it.
void ContactsController::getContactDetails(qint64 contactId, std::function<void(const ContactViewItem&)> onContact,
                                           std::optional<qint64> crmId, std::function<void()> onError) {
    launchUseCase<domain::ContactEntity, domain::GetContactDetailsParams>(
        getUseCase<domain::GetContactDetailsUseCase>(), domain::GetContactDetailsParams{contactId, crmId},
        {QStringLiteral("getContactDetails")},
        [this, onContact = std::move(onContact),
         onError = std::move(onError)](const common::Result<domain::ContactEntity>& result) {
            if (result.isLeft()) {
                if (onError) onError();
                return;
            }
            const ContactViewItem item =
                ContactViewItemExtension::modelToViewItem(ContactModelExtension::entityToModel(result.right()));
            selectedContact.set(item);
            selectedContact.refresh();
            if (onContact) onContact(item);
        },
        false);
}

void ContactsController::getContactShareLink(std::function<void(std::optional<QByteArray>, bool)> onImage,
                                             std::optional<qint64> id) {
    // Without an id the picture is the signed-in user's own, taken from the user record with no
    // request, and onImage runs before this method returns. With an id it is fetched and onImage
    // runs later. The flag passed along tells whether a picture was obtained.
    if (!id) {
        std::optional<QByteArray> image;
        try {
            const auto& user = appUserController().user.value();
            // An empty byte array counts as no picture, so the flag does not announce an image
            // that cannot be drawn.
            if (user && user->shareLink && !user->shareLink->isEmpty()) image = user->shareLink;
        } catch (const shared::ControllerNotFound&) {
            // No relationship user yet.
        }
        common::consoleLog(QStringLiteral("get bytes user ") +
                           (image ? QStringLiteral("true") : QStringLiteral("false")));
        if (onImage) onImage(image, image.has_value());
        return;
    }
    auto useCase = getUseCase<domain::GetSharableLinkUseCase>();
    common::detach(
        [](QPointer<ContactsController> self, std::shared_ptr<domain::GetSharableLinkUseCase> useCase, qint64 id,
           std::function<void(std::optional<QByteArray>, bool)> onImage) -> QCoro::Task<> {
            const QStringList ids{QStringLiteral("getSharableLink")};
            self->addPendingIds(ids);
            const auto result = co_await useCase->call({id});
            if (!self) co_return;
            self->removePendingIds(ids);
            if (result.isLeft()) {
                self->handleResponse(result.left(), true);
                if (onImage) onImage(std::nullopt, false);
                co_return;
            }
            if (onImage) onImage(result.right(), true);
        }(QPointer<ContactsController>(this), std::move(useCase), *id, std::move(onImage)),
        QStringLiteral("a share link"));
}

void ContactsController::streamCrmContacts(bool refresh) {
    if (refresh) crmPageLoader.reset();
    m_crmSubscription.cancel();
    const QPointer<ContactsController> self(this);
    // Shared by the deliveries of this subscription; an equal list is skipped before any matching
    // is done.
    auto last = std::make_shared<std::optional<QList<domain::ContactEntity>>>();
    m_crmSubscription = getUseCase<domain::StreamCrmContactsUseCase>()
                            ->callStream({},
                                         [self](bool loaded, bool, bool answered) {
                                             // Every list ends the load, and so does the service's answer,
                                             // also a failed one: the stream has no further page.
                                             if (self && (loaded || answered))
                                                 self->crmPageLoader.onLoadComplete(false, false);
                                         })
                            .listen(
                                [this, last](const QList<domain::ContactEntity>& list) {
                                    if (*last && **last == list) return;
                                    *last = list;
                                    matchCrmContactList(list);
                                },
                                this);
}

// Brings a number to the form used as lookup key: "123" becomes "+123", while "+123" stays as it
// is. Blanks and dashes are not removed.
QString ContactsController::plusForm(const QString& phone) {
    return phone.startsWith(u'+') ? phone : QStringLiteral("+") + phone;
}

namespace {

// Maps phone numbers to the user's own rows. The values point into the given list, so the index
// may be used only while that list exists unchanged. Of two contacts with the same number the
// later one is kept, and contacts without a number are left out.
QHash<QString, const ContactViewItem*> networkIndex(const QList<ContactViewItem>& own) {
    QHash<QString, const ContactViewItem*> index;
    for (const ContactViewItem& contact : own)
        if (!contact.phone.isEmpty()) index.insert(contact.phone, &contact);
    return index;
}

}  // namespace

void ContactsController::matchCrmContactList(const QList<domain::ContactEntity>& list) {
    // An empty delivery does not clear the CRM contacts already shown.
    if (list.isEmpty()) return;
    const auto index = networkIndex(myNetworkingContacts.value());
    QList<ContactViewItem> items;
    items.reserve(list.size());
    const common::DateTime now = common::DateTime::now();
    for (const domain::ContactEntity& entity : list) {
        ContactViewItem item = ContactEntityExtension::entityToViewItem(entity, ContactActionType::crm, now);
        if (!item.phone.isEmpty())
            if (const ContactViewItem* own = index.value(plusForm(item.phone))) {
                // A CRM contact who is already in the user's network leads to that contact's
                // details: the row takes its id and phone, and keeps its other fields from the CRM
                // entity.
                item.id = own->id;
                item.actionType = ContactActionType::details;
                item.phone = own->phone;
            }
        items.append(std::move(item));
    }
    crmContactsList.assignAll(std::move(items));
}

// Keeps the contacts that are not yet in the user's network, judged by phone number. One without a
// number cannot be compared and is dropped. The order of the input is kept, and repeats within it
// remain.
QList<ContactViewItem> ContactsController::checkExistingContacts(const QList<ContactViewItem>& contacts) const {
    const auto index = networkIndex(myNetworkingContacts.value());
    QList<ContactViewItem> out;
    for (const ContactViewItem& contact : contacts)
        if (!contact.phone.isEmpty() && !index.contains(plusForm(contact.phone))) out.append(contact);
    return out;
}

QList<ContactViewItem> ContactsController::getRelationshipSuggestions() const {
    // CRM contacts come first and recent ones after them; the filter below keeps that order.
    QList<ContactViewItem> joined = crmContactsList.value();
    joined.append(recentlyAdded.value());
    common::consoleLog(QStringLiteral("build crmContactsList %1 + recentlyAdded %2")
                           .arg(crmContactsList.size())
                           .arg(recentlyAdded.size()));
    QList<ContactViewItem> result = checkExistingContacts(joined);
    common::consoleLog(QStringLiteral("get my list %1").arg(result.size()));
    return result;
}

StructuredName ContactsController::getName(const std::optional<QString>& text) {
    if (!text) return {};
    // Split at single blanks and read by position: "One Two Three" gives first "One" and last
    // "Two", and "One" alone gives an empty last name. value(0) also covers a list without pieces.
    const QStringList pieces = text->split(u' ');
    return {pieces.value(0), pieces.size() >= 2 ? pieces[1] : QString()};
}

DeviceContactRecord ContactsController::recordOf(const PickedContact& picked) {
    DeviceContactRecord record;
    record.displayName = picked.fullName.value_or(QString());
    const StructuredName name = getName(picked.fullName);
    record.contact.firstName = name.first;
    record.contact.lastName = name.last;
    // The order of this table is the order of the phones in the record: work, mobile, home, then
    // the unlabelled numbers marked as mobile. The table holds pointers to avoid copying, and
    // numbers that are not set are skipped.
    const std::pair<const std::optional<QString>*, const char*> labelled[] = {
        {&picked.workPhone, "work"}, {&picked.mobilePhone, "mobile"}, {&picked.homePhone, "home"}};
    for (const auto& [number, label] : labelled)
        if (*number) record.contact.phones.append({**number, std::nullopt, QString::fromLatin1(label)});
    for (const QString& number : picked.phones)
        record.contact.phones.append({number, std::nullopt, QStringLiteral("mobile")});
    return record;
}

QCoro::Task<> ContactsController::addLimitedContacts(QList<PickedContact> picked) {
    // Needed because syncContacts takes an empty list as the order to read the whole device
    // address book.
    if (picked.isEmpty()) co_return;
    QList<DeviceContactRecord> records;
    records.reserve(picked.size());
    for (const PickedContact& p : picked) records.append(recordOf(p));
    const QPointer<ContactsController> self(this);
    // The contact stream is started again once the sync has succeeded, so the added contacts are
    // delivered. The guarded pointer is checked because that can be after the controller has gone.
    co_await syncContacts(false, std::move(records), [self] {
        if (self) self->streamContacts();
    });
}

void ContactsController::deleteContact(qint64 id, std::function<void()> onDone) {
    launchUseCase<common::Unit, domain::DeleteContactUseCaseParams>(
        getUseCase<domain::DeleteContactUseCase>(), domain::DeleteContactUseCaseParams{id},
        {QStringLiteral("deleteContact")}, [onDone = std::move(onDone)](const common::Result<common::Unit>& result) {
            // The lists are not changed here; onDone runs after a successful answer, and a failure
            // does not reach it.
            if (result.isRight() && onDone) onDone();
        });
}

// Subscriptions are cancelled before the lists are emptied, since a late delivery would otherwise
// fill them again with the previous user's data.
void ContactsController::reset() {
    m_contactsSubscription.cancel();
    // Cancelling does not stop a mapping already running on a worker; the raised counter makes its
    // result stale, so it is dropped.
    ++m_contactsDelivery;
    m_crmSubscription.cancel();
    m_groupPageSubscription.cancel();
    m_foundGroupSubscription.cancel();
    stopStoredGroups();
    m_pageItem.reset();
    allContacts.clear();
    recentlyAdded.clear();
    myNetworkingContacts.clear();
    crmContactsList.clear();
    myNetworkingModels.clear();
    groupSections.clear();
    selectedContact.set(std::nullopt);
    setHeaderViewItem(false);
    contactsPageLoader.reset();
    crmPageLoader.reset();
    groupMultiSelect.set(false);
    groupContactsOffset.set(0);
    // Fresh sections rather than emptied ones, because the old objects may still be held elsewhere
    // and carry the previous user's groups and counts.
    groupParents.assignAll(fixedSections());
    // Lets the next load show stored groups again until the service has answered for the new user.
    m_groupsAnswered = false;
}

}  // namespace networking
