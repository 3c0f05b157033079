#pragma once

#include <optional>

#include <QList>

#include "networking/util/enums.h"
#include "networking/view_items/view_items.h"

namespace networking {

// Which contacts a contact list shows: a later flag overrides an earlier one.
struct ContactsListContainer {
    struct Flags {
        bool limit = false;  // only a switch: recently added, else all oldest first
        bool isSearch = false;
        bool fromCrm = false;
        bool suggestions = false;
    };
    struct Lists {
        QList<ContactViewItem> all;
        QList<ContactViewItem> recentlyAdded;
        QList<ContactViewItem> crm;
        QList<ContactViewItem> searchResults;
        QList<ContactViewItem> suggestions;
    };
    static QList<ContactViewItem> choose(const Lists& lists, Flags flags);
    // The global controllers' lists.
    static Lists current();
};

// Which contacts a reminder category's list shows: the category's
// reminders (only the first `limit` when given), unless contacts imported
// from the CRM are selected (then those), or, while searching, the search
// results; with an empty network, none.
struct RelationshipContactsListContainer {
    struct Lists {
        QList<ContactViewItem> reminders;  // the category's, as the reminders controller has them
        QList<ContactViewItem> crmImported;
        QList<ContactViewItem> searchResults;
        bool networkEmpty = false;
    };
    static QList<ContactViewItem> choose(const Lists& lists, std::optional<int> limit, bool isSearch);
    // The global controllers' lists for `category`.
    static Lists current(ReminderCategoryType category);
};

}  // namespace networking
