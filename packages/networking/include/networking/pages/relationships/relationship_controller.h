#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// One row of the contact-details tab: a label key and the value shown and copied.
struct ContactInfoViewItem : shared::BaseViewItem {
    QString labelKey;
    QString value;
};

// The relationship page's lists: the three summary tiles, then the
// contact's interactions and its reminders, in their order.
struct RelationshipItems {
    ListInteractionInfoViewItem info;
    QList<InteractionViewItem> interactions;
    QList<ReminderViewItem> reminders;
};

// The contact-details tab: its rows and, last, the general notes field.
struct ContactInfoItems {
    QList<ContactInfoViewItem> rows;
    std::shared_ptr<shared::EditTextViewItem> notes;
};

// The state of one contact's relationship page: the contact, its card, the
// summary tiles with its interactions and reminders, the details rows with
// the notes, and the recurrence of its recurring reminder. Every change is
// sent to the service and followed by a reload of the contact, so the page
// shows the server's state; of overlapping reloads the last one asked for is
// shown.
class RelationshipController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;

    explicit RelationshipController(QObject* parent = nullptr);

    shared::Rx<std::optional<ContactViewItem>> contact;
    shared::Rx<std::optional<CurrentUserItem>> contactCard;
    shared::Rx<RelationshipItems> interactionItems;
    shared::Rx<ContactInfoItems> contactInfoItems;
    shared::Rx<std::optional<RecurrenceViewItem>> recurrence;
    // True while the contact's details are being loaded, app-wide.
    shared::Rx<bool> isLoading{false};

    // "Now" for the dates the page shows; the wall clock unless replaced.
    void setClock(Clock clock) { m_now = std::move(clock); }
    common::DateTime now() const { return m_now(); }

    // With an id the contact is loaded (a record passed with it is not used):
    // `onSuccess` and the rebuild once it arrives, `onError` when it cannot be
    // loaded. Without an id the record is taken as it is.
    void initContact(std::optional<ContactViewItem> model, std::optional<qint64> contactId,
                     std::function<void()> onError = {}, std::function<void()> onSuccess = {});
    // Reloads the contact by its id.
    void reload();
    void initItems();
    void initContactInfoItems();
    // The first interaction on the last-interaction day.
    std::optional<InteractionViewItem> getCurrentInteraction() const;
    void initReminder(const ReminderViewItem& reminder);
    // A one-time reminder at `start` under "addReminder", then a reload.
    void updateReminderStart(const std::optional<common::DateTime>& start);
    QList<GroupChipViewItem> getGroups() const;
    void addGroups(const QList<GroupChipViewItem>& chips);
    void addTags(const QList<qint64>& tagIds);
    // Sends the general notes; updates go one at a time and a text typed
    // while one is under way goes after it, so the latest text is stored last.
    void updateNotes(const QString& key, const QString& text);
    // A partial update of the contact under "updateContact", then a reload.
    void updateRelationship(const common::Json& patch);
    // The one-time reminders from 24 hours ago on, earliest first, each
    // linked to its recurring reminder.
    QList<ReminderViewItem> getReminderList() const;
    QList<InteractionViewItem> getInteractionList() const;
    // "today" below 8 hours ahead, "tomorrow" below 24, else "March 5".
    std::optional<QString> formatDate(const std::optional<common::DateTime>& time) const;

    void onClose() override;

private:
    void sendNotes(const QString& text);

    Clock m_now = [] { return common::DateTime::now(); };
    quint64 m_loadSerial = 0;
    bool m_notesInFlight = false;
    std::optional<QString> m_notesQueued;
    common::Subscription m_pendingSubscription;
};

}  // namespace networking
