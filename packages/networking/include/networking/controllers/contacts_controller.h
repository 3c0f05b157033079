#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/stream.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/pending_holds.h"
#include "networking/device/device_contacts.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/group_items.h"
#include "networking/view_items/view_items.h"
#include "networking/view_models/view_models.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/infinite_page_loader.h"
#include "shared/framework/rx.h"

namespace networking {

// A contact picked by hand from the device: its full name, its listed
// numbers and the labelled ones it has.
struct PickedContact {
    std::optional<QString> fullName;
    QStringList phones;
    std::optional<QString> workPhone;
    std::optional<QString> mobilePhone;
    std::optional<QString> homePhone;
};

// A first and a last name.
struct StructuredName {
    QString first;
    QString last;
    bool operator==(const StructuredName&) const = default;
};

// The contacts lists made from the merged contacts: allContacts, then
// myNetworkingContacts and myNetworkingModels.
struct ContactLists {
    QList<ContactViewItem> all;
    QList<ContactViewItem> own;
    QList<ContactViewModel> models;
};

// The user's group sections and the count of the section that holds them.
struct GroupSections {
    QList<SectionChild> sections;
    qint64 total = 0;  // every group's and sub-group's contacts count
};

// Every contact list of the contacts and home pages: all contacts (the
// server's merged with the device's), the user's own, the recently called,
// the CRM import, and the tree of group sections with their contacts and
// load-more rows. Constructing it loads nothing.
class ContactsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit ContactsController(QObject* parent = nullptr);

    shared::RxList<ContactViewItem> allContacts;
    shared::RxList<ContactViewItem> recentlyAdded;
    shared::RxList<ContactViewItem> myNetworkingContacts;
    shared::RxList<ContactViewItem> crmContactsList;
    shared::RxList<ContactViewModel> myNetworkingModels;
    // The section tree the contacts page shows: the sections of groupParents.
    // A new list (or a refresh) is a tree made anew; what changes in place,
    // a group's page of contacts, its load-more row, comes as sectionChanges.
    shared::RxList<SectionPtr> groupSections;
    shared::Rx<std::optional<ContactViewItem>> selectedContact;
    shared::Rx<SectionHeaderViewItem> headerViewItem;
    shared::InfinitePageLoader contactsPageLoader;
    shared::InfinitePageLoader crmPageLoader;
    shared::Rx<bool> groupMultiSelect{false};
    shared::Rx<qint64> groupContactsOffset{0};
    // The three fixed sections, made once.
    shared::RxList<SectionPtr> groupParents;

    // Where device contacts and the call log come from (the desktop's empty
    // layer unless replaced).
    void setDeviceContacts(std::shared_ptr<DeviceContactsSource> source) { m_device = std::move(source); }
    DeviceContactsSource& deviceContacts() const { return *m_device; }

    // Reloads everything the contacts page shows: with `reset` the device
    // contacts are synced too (not waited for); then the group sections and
    // the contacts stream.
    void getGroups(std::function<void()> onSuccess = {}, bool reset = false);
    // Follows the merged contacts; a second call replaces the subscription.
    void streamContacts();
    // The All count, the shown section of `group`, then the user's group
    // sections from the service under "getContacts" (a failure is shown and
    // keeps the sections). Before the service's first answer the stored
    // groups fill the sections, unless the answer comes first.
    // `parentExpandable` opens the reloaded `group`.
    void getGroupContacts(std::optional<GroupViewItem> group = std::nullopt, std::function<void()> onSuccess = {},
                          bool parentExpandable = false);
    // Keeps the shown section of `group` in step with the stored groups.
    void findGroup(const GroupViewItem& group);
    // The All section's count: the size of allContacts.
    void getAllContacts();
    // Sends device contacts to the contact sync under "getContacts": the
    // picked ones (forced), else every device contact once the permission
    // allows; with `getRecents` the recently called are rebuilt too.
    QCoro::Task<> syncContacts(bool getRecents = false, QList<DeviceContactRecord> limitedContacts = {},
                               std::function<void()> onSuccess = {});
    // Reads the device contacts once the permission allows it and hands them over.
    QCoro::Task<> getContacts(std::function<void(const QList<DeviceContactRecord>&)> onContacts);
    QCoro::Task<ContactsPermission> getContactsPermission();
    // recentlyAdded from the call log.
    QCoro::Task<> getMostRecentContacts(QList<DeviceContactRecord> contacts);
    // Shows ("reset_key") or hides the header's reset action.
    void setHeaderViewItem(bool showReset);
    // Clears the search and reloads the lists.
    void resetContacts();
    // The next page of the item's group (a negative group id does nothing):
    // appended to that group's section at whatever depth it lies.
    void loadMoreContacts(CTAPtr item);
    void streamPaginateContacts(CTAPtr item);
    // Deletes the group under "removeGroup", then reloads with a reset.
    void removeGroup(qint64 groupId);
    // Ends group multi-select: every section's group unselected.
    void changeGroupMultiSelect();
    // Loads one contact under "getContactDetails", silently: `onContact`
    // with the loaded contact, `onError` when it cannot be loaded.
    void getContactDetails(qint64 contactId, std::function<void(const ContactViewItem&)> onContact,
                           std::optional<qint64> crmId = std::nullopt, std::function<void()> onError = {});
    // The QR picture of contact `id`, or of the signed-in user without one.
    void getContactShareLink(std::function<void(std::optional<QByteArray>, bool)> onImage,
                             std::optional<qint64> id = std::nullopt);

    // Follows the stored CRM contacts; each delivered list ends a load of
    // the CRM list, with no further page. A second call replaces the
    // subscription; `refresh` resets the CRM loader first.
    void streamCrmContacts(bool refresh = false);
    // crmContactsList from `list`, each contact matched to the user's own by
    // its phone in plus form; an empty list keeps the previous one.
    void matchCrmContactList(const QList<domain::ContactEntity>& list);
    // The contacts with a phone whose plus form none of the user's own has.
    QList<ContactViewItem> checkExistingContacts(const QList<ContactViewItem>& contacts) const;
    // CRM and recently called contacts not yet in the user's network.
    QList<ContactViewItem> getRelationshipSuggestions() const;
    // Syncs the picked contacts as device contacts, then follows the contacts again.
    QCoro::Task<> addLimitedContacts(QList<PickedContact> picked);
    // The first two words at single blanks.
    static StructuredName getName(const std::optional<QString>& text);
    // The address-book record of a picked contact: phones work, mobile, home,
    // then the listed ones as mobile.
    static DeviceContactRecord recordOf(const PickedContact& picked);
    // Deletes the contact under "deleteContact"; `onDone` on success.
    void deleteContact(qint64 id, std::function<void()> onDone);

    // One section per top-level group (its contacts, a load-more row past
    // five, its sub-groups' sections), opened when it or its holder is the
    // `requested` group and `parentExpandable` is set.
    static GroupSections buildGroupSections(const QList<domain::GroupEntity>& groups, std::optional<qint64> requested,
                                            bool parentExpandable);
    // "+" and the phone unless it starts with one.
    static QString plusForm(const QString& phone);

    // Back to the constructed state, at sign-out and when the organisation changes.
    void reset();

    // Told of each change made in place in groupSections' sections, after it is made.
    common::Stream<SectionChange> sectionChanges() const { return m_sectionChanges.stream(); }

private:
    void clearPageItem();
    // Shows the lists mapped from the merged contacts, which replace `replaced`.
    void takeContactLists(ContactLists lists, std::optional<domain::MergedContacts> replaced);
    // Tells that the busy state of `item` changed, when it is a section's row.
    void showLoadMoreRow(const CTAPtr& item);
    // Puts `page` into `section` in place, and its load-more row as the group's count says.
    void takeGroupPage(const SectionPtr& section, const QList<ContactViewItem>& page, qint64 groupId);
    // My network's sections from `groups`, in place.
    void showGroups(const QList<domain::GroupEntity>& groups, std::optional<qint64> requested, bool parentExpandable);
    // Follows the user's stored groups into the sections until the service
    // answers, from when the user is known.
    void showStoredGroups(std::optional<qint64> requested, bool parentExpandable);
    // Follows the stored groups of the current user; `anew` also when they
    // are followed already (the request changed).
    void followStoredGroups(bool anew);
    void stopStoredGroups();

    std::shared_ptr<DeviceContactsSource> m_device = std::make_shared<DesktopDeviceContacts>();
    // "getContacts", held by each groups load and each sync under way.
    PendingHolds m_holds{*this};
    common::Subscription m_contactsSubscription;
    // The newest delivery of the merged contacts: the lists mapped for an older one are dropped.
    quint64 m_contactsDelivery = 0;
    common::Subscription m_crmSubscription;
    common::Subscription m_groupPageSubscription;
    common::Subscription m_foundGroupSubscription;  // the shown section's group, see findGroup
    common::Subscription m_storedGroupsSubscription;
    common::Subscription m_storedGroupsUser;  // the user, while the stored groups are shown
    std::optional<int> m_storedGroupsUserId;  // whose stored groups are followed
    struct StoredRequest {
        std::optional<qint64> requested;
        bool parentExpandable = false;
    } m_storedRequest;  // what the stored groups are shown for
    CTAPtr m_pageItem;  // the load-more row of the running page
    common::StreamController<SectionChange> m_sectionChanges{common::StreamDelivery::Sync};
    bool m_groupsAnswered = false;  // the service's groups came since the start
};

}  // namespace networking
