#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "common/date_time.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/controls/fields/edit_text_view_item.h"

namespace networking {

// The catch-up sheet's state, one per opening: how and when the user caught
// up with a contact (an interaction), or when to get in touch next (a
// one-time reminder), with a note.
class SetIntentController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Clock = std::function<common::DateTime()>;
    explicit SetIntentController(Clock now = common::DateTime::now, QObject* parent = nullptr);

    shared::Rx<std::optional<ContactViewItem>> contactItem;
    shared::Rx<shared::EditTextViewItem> notesItem;
    shared::Rx<QString> nextReminderText;
    shared::Rx<common::DateTime> nextReminderDate;
    shared::Rx<ChipListViewItem> howItems;
    shared::Rx<ChipListViewItem> whenItems;
    shared::Rx<ChipListViewItem> nextReminderItems;
    shared::Rx<ChipListViewItem> summaryItems;

    common::DateTime now() const { return m_now(); }

    // Loads the contact, silently; `onDone` once it is there. Without an id
    // nothing happens.
    void initContact(std::function<void()> onDone, std::optional<qint64> contactId);
    // The note, and for an interaction its kind and day; asks for the
    // summary step when a day was chosen.
    void initInteractionData(std::function<void(int step)> onStep, const IntentViewItem& intent);

    // Enters a choice into the summary, in the place of one of its kind, and
    // retitles the "when" list after the chosen kind.
    void getSelectedItems(std::optional<ChipViewItem> chip);
    // A quick next-reminder choice: its moment (five minutes on) and text.
    // A later choice replaces the earlier one.
    void setSpecificReminder(std::optional<ChipViewItem> chip);
    // A next reminder at a chosen moment.
    void setDateTime(const common::DateTime& moment);
    // Save is allowed with one choice for a reminder, two for an interaction.
    bool validateSaveBtn(InteractionPageType pageType) const;
    // The note and the two choices; `onValid` only when every check passed.
    void validateItems(std::function<void()> onValid);
    void setInteraction(std::optional<qint64> interactionId, std::function<void()> onDone);
    void addInteraction(std::optional<QString> dateOption, std::function<void()> onDone);
    void updateInteraction(std::optional<QString> dateOption, qint64 interactionId, std::function<void()> onDone);
    void setReminder(std::function<void(qint64)> onDone, std::optional<qint64> reminderId);

    // The quick choice's moment from `now`: five minutes on, a day, a week
    // or a month later, overflowing fields carried over.
    static common::DateTime nextReminderMoment(NextReminderType type, const common::DateTime& now);
    // "today 10:05", "tomorrow 10:05", "May 19, 10:05".
    static QString nextReminderLabel(NextReminderType type, const common::DateTime& moment);
    // "May 19, 10:05".
    static QString momentLabel(const common::DateTime& moment);

private:
    QString note() const { return notesItem.value().text.value_or(QString()); }

    Clock m_now;
};

}  // namespace networking
