/*
 * Decides which contacts a list shows, keeping the decision apart from the state it rests on. In
 * both containers current() takes a snapshot of the controllers' values and choose() picks from
 * that snapshot alone, so the choice can be run on hand-made lists.
 */
#include "networking/view/lists/contacts_list_containers.h"

#include <algorithm>

#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/crm_controller.h"
#include "networking/controllers/reminders_controller.h"
#include "networking/controllers/search_contacts_controller.h"

namespace networking {

// Later checks overwrite earlier ones, so the order of the lines is the priority: suggestions beat
// search, search beats CRM, and CRM beats limit. With isSearch and fromCrm both set, the search
// results win.
QList<ContactViewItem> ContactsListContainer::choose(const Lists& lists, Flags flags) {
    QList<ContactViewItem> chosen = lists.all;
    if (flags.limit) {
        if (!lists.recentlyAdded.isEmpty())
            chosen = lists.recentlyAdded;
        else
            std::stable_sort(chosen.begin(), chosen.end(), [](const ContactViewItem& a, const ContactViewItem& b) {
                return a.dateAdded.isBefore(b.dateAdded);
            });
    }
    if (flags.fromCrm) chosen = lists.crm;
    if (flags.isSearch) chosen = lists.searchResults;
    if (flags.suggestions) chosen = lists.suggestions;
    return chosen;
}

ContactsListContainer::Lists ContactsListContainer::current() {
    ContactsController& contacts = contactsController();
    return {.all = contacts.allContacts.value(),
            .recentlyAdded = contacts.recentlyAdded.value(),
            .crm = contacts.crmContactsList.value(),
            .searchResults = searchContactsController().searchResults.value(),
            .suggestions = contacts.getRelationshipSuggestions()};
}

// Here the first match wins. Imported CRM contacts come before even a search, and a search still
// answers when the network is empty, whereas reminders are held back then.
QList<ContactViewItem> RelationshipContactsListContainer::choose(const Lists& lists, std::optional<int> limit,
                                                                 bool isSearch) {
    if (!lists.crmImported.isEmpty()) return lists.crmImported;
    if (isSearch) return lists.searchResults;
    if (lists.networkEmpty) return {};
    // With a limit of 3, five reminders become the first three and two stay two. The max matters
    // for a negative limit, since mid() takes a length of -1 to mean the whole rest of the list.
    if (limit && lists.reminders.size() > *limit) return lists.reminders.mid(0, std::max(0, *limit));
    return lists.reminders;
}

RelationshipContactsListContainer::Lists RelationshipContactsListContainer::current(ReminderCategoryType category) {
    return {.reminders = remindersController().getRemindersType(category),
            .crmImported = crmController().importedContacts.value(),
            .searchResults = searchContactsController().searchResults.value(),
            .networkEmpty = contactsController().myNetworkingContacts.value().isEmpty()};
}

}  // namespace networking
