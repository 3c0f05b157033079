/*
 * Holds the state behind choosing how and when a contact took place, or when to be reminded, and
 * saves the result as an interaction or a reminder. Choices are chips whose value is an enum
 * inside a std::any, and the type of that enum tells the kinds apart. Chosen chips are copied into
 * a summary list, whose length decides whether the save button is enabled. Interactions are saved
 * from the selected how and when chips after validation, while reminders are saved from
 * nextReminderDate, which the quick choices and the exact date both write. The contact must have
 * been loaded through initContact before either save does anything.
 */
#include "networking/pages/relationships/intent/set_intent_controller.h"

#include <QLocale>

#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "shared/framework/translations.h"

namespace networking {

namespace {

// Fixes the month names and digits of the labels to US English whatever the system locale is; only
// the words fetched through shared::tr follow the translations.
const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);

// Which kind of choice a chip stands for: 0 how, 1 when, 2 next reminder.
int kindOf(const ChipViewItem& chip) {
    // The pointer form of any_cast gives null on another type instead of throwing. The match is
    // exact, so a chip has to store the enum itself; a plain int would end up as -1.
    if (std::any_cast<InteractionType>(&chip.value)) return 0;
    if (std::any_cast<ContactedDateType>(&chip.value)) return 1;
    if (std::any_cast<NextReminderType>(&chip.value)) return 2;
    return -1;
}

ChipViewItem chip(QString title, qint64 id, std::any value, std::optional<common::DateTime> date = std::nullopt) {
    ChipViewItem item;
    item.title = std::move(title);
    item.id = id;
    item.value = std::move(value);
    item.date = date;
    return item;
}

QString hourMinute(const common::DateTime& moment) {
    return kEnUs.toString(moment.toLocal().toQDateTime().time(), QStringLiteral("HH:mm"));
}

}  // namespace

SetIntentController::SetIntentController(Clock now, QObject* parent)
    : BaseGetXController(parent), m_now(now ? std::move(now) : Clock(common::DateTime::now)) {
    // The clock is read once, so the first reminder date and the dates of all the when chips are
    // worked out from the same moment, even if construction runs across midnight.
    const common::DateTime made = m_now();
    nextReminderDate.set(made);
    shared::EditTextViewItem notes;
    notes.hintKey = QStringLiteral("notes");
    notes.labelKey = QStringLiteral("notes");
    notes.multiLine = true;
    notes.isRequired = false;
    notesItem.set(notes);

    ChipListViewItem how;
    how.title = QStringLiteral("how_catch_up");
    how.isOptional = true;
    // The id is the number of chips already in the list, so the ids count up from 0.
    for (const InteractionType type : allValues<InteractionType>())
        how.chips << chip(titleKey(type), how.chips.size(), type);
    howItems.set(how);

    ChipListViewItem when;
    when.title = QStringLiteral("when_catch_up");
    // The never option is left out, but the ids are still positions in the full enum list, so they
    // can differ from the positions of the chips.
    for (const ContactedDateType type : allValues<ContactedDateType>())
        if (type != ContactedDateType::never)
            when.chips << chip(titleKey(type), allValues<ContactedDateType>().indexOf(type), type,
                               getDateTime(type, made));
    whenItems.set(when);

    ChipListViewItem next;
    next.chipType = QStringLiteral("NextReminderType");
    next.title = shared::tr(QStringLiteral("set_reminder")) + u'?';
    // The keys are looked up by the numeric enum value, so their order must follow
    // NextReminderType, and a value added there needs a key here to stay inside the array.
    const char* keys[] = {"today", "tomorrow", "next_week", "next_month"};
    for (const NextReminderType type : allValues<NextReminderType>())
        next.chips << chip(QString::fromLatin1(keys[int(type)]), int(type), type);
    nextReminderItems.set(next);

    ChipListViewItem summary;
    summary.title = QStringLiteral("how_did_catch_up");
    summaryItems.set(summary);
}

// Without an id nothing is loaded and onDone isn't called. The contact is stored before onDone
// runs, so the caller may use it there.
void SetIntentController::initContact(std::function<void()> onDone, std::optional<qint64> contactId) {
    if (!contactId) return;
    QPointer<SetIntentController> self(this);
    contactsController().getContactDetails(*contactId, [self, onDone = std::move(onDone)](const ContactViewItem& item) {
        if (!self) return;
        self->contactItem.set(item);
        self->contactItem.refresh();
        if (onDone) onDone();
    });
}

// Fills the form from an existing entry or a prepared intent. A reminder needs only its note and
// moment and returns early, without selecting chips or calling onStep. An interaction selects its
// how chip, then its when chip, and moves to step 2 only if it has a date.
void SetIntentController::initInteractionData(std::function<void(int)> onStep, const IntentViewItem& intent) {
    notesItem.update([&](shared::EditTextViewItem& notes) { notes.text = intent.message; });
    if (intent.pageType != InteractionPageType::interaction) {
        // An existing reminder opens on its own moment.
        if (intent.date) setDateTime(*intent.date);
        return;
    }
    std::optional<ChipViewItem> how;
    howItems.update([&](ChipListViewItem& list) {
        for (ChipViewItem& c : list.chips) {
            const auto* type = std::any_cast<InteractionType>(&c.value);
            c.isSelected = intent.interactionType && type && *type == *intent.interactionType;
            if (c.isSelected && !how) how = c;
        }
    });
    // Called even when no chip matched, because it also rebuilds the when title and refreshes the
    // lists.
    getSelectedItems(how);
    if (!intent.date) return;
    // Looks for the first option that falls on the same local day as the intent and falls back to
    // custom. Only days are compared, so an option at 17:30 matches an entry made at 09:00 that
    // day.
    ContactedDateType option = ContactedDateType::custom;
    for (const ContactedDateType type : allValues<ContactedDateType>()) {
        const auto day = getDateTime(type, now());
        if (day && day->toLocal().date() == intent.date->toLocal().date()) {
            option = type;
            break;
        }
    }
    std::optional<ChipViewItem> when;
    whenItems.update([&](ChipListViewItem& list) {
        for (ChipViewItem& c : list.chips) {
            c.isSelected = *std::any_cast<ContactedDateType>(&c.value) == option;
            if (!c.isSelected) continue;
            // Only the custom chip takes over the exact moment of the entry; the other options
            // keep the date they were given at construction.
            if (option == ContactedDateType::custom) c.date = intent.date;
            when = c;
        }
    });
    getSelectedItems(when);
    if (onStep) onStep(2);
}

// Records a choice in the summary and clears the errors on both lists. A chip of the same kind is
// replaced and a new kind is added: with how A and when X in the summary, choosing how B gives how
// B and when X, still two chips. The chip must already be marked in howItems, because the when
// title is built from the selection there.
void SetIntentController::getSelectedItems(std::optional<ChipViewItem> chosen) {
    if (chosen) {
        whenItems.update([](ChipListViewItem& list) { list.errorKey.reset(); });
        howItems.update([](ChipListViewItem& list) { list.errorKey.reset(); });
        summaryItems.update([&](ChipListViewItem& summary) {
            ChipViewItem copy = *chosen;
            copy.isSelected = true;
            for (ChipViewItem& c : summary.chips)
                if (kindOf(c) == kindOf(copy)) {
                    c = copy;
                    // Leaves only the lambda, so the title and the refreshes below still happen
                    // after a replacement.
                    return;
                }
            summary.chips << copy;
        });
    }
    const std::optional<ChipViewItem> how = howItems.value().selectedChip();
    whenItems.update([&](ChipListViewItem& list) {
        list.title = shared::tr(QStringLiteral("when_catch_up"), {how ? shared::tr(how->title) : QString()});
    });
    howItems.refresh();
    summaryItems.refresh();
}

// Adds five minutes so that a reminder for today lies ahead of the current time. The sums aren't
// brought into range here: at 14:58 on the 28th, nextWeek passes day 35 and minute 63, and in
// December nextMonth passes month 13. The carry is left to common::DateTime::local. Working on
// local calendar fields keeps the chosen hour the same on the target day.
common::DateTime SetIntentController::nextReminderMoment(NextReminderType type, const common::DateTime& now) {
    const common::DateTime local = now.toLocal();
    const int y = local.year();
    const int mo = local.month();
    const int d = local.day();
    const int h = local.hour();
    const int mi = local.minute() + 5;
    const int s = local.second();
    switch (type) {
        case NextReminderType::today: return common::DateTime::local(y, mo, d, h, mi, s);
        case NextReminderType::tomorrow: return common::DateTime::local(y, mo, d + 1, h, mi, s);
        case NextReminderType::nextWeek: return common::DateTime::local(y, mo, d + 7, h, mi, s);
        case NextReminderType::nextMonth: return common::DateTime::local(y, mo + 1, d, h, mi, s);
    }
    return local;
}

QString SetIntentController::momentLabel(const common::DateTime& moment) {
    return kEnUs.toString(moment.toLocal().date(), QStringLiteral("MMMM d")) + QStringLiteral(", ") +
           hourMinute(moment);
}

// Today and tomorrow are clear as a word with a time, such as 14:05. A week or a month ahead is
// shown as the month, day and time, because the option's name wouldn't tell the exact day.
QString SetIntentController::nextReminderLabel(NextReminderType type, const common::DateTime& moment) {
    switch (type) {
        case NextReminderType::today: return shared::tr(QStringLiteral("today")) + u' ' + hourMinute(moment);
        case NextReminderType::tomorrow: return shared::tr(QStringLiteral("tomorrow")) + u' ' + hourMinute(moment);
        case NextReminderType::nextWeek:
        case NextReminderType::nextMonth: break;
    }
    return momentLabel(moment);
}

// Chips that don't hold a NextReminderType are ignored. The summary is replaced as a whole and so
// holds exactly one chip, the count validateSaveBtn expects for a reminder. The date and its label
// come from one computed moment, so they can't disagree if the minute changes in between.
void SetIntentController::setSpecificReminder(std::optional<ChipViewItem> chosen) {
    if (!chosen) return;
    const auto* type = std::any_cast<NextReminderType>(&chosen->value);
    if (!type) return;
    summaryItems.update([&](ChipListViewItem& summary) {
        summary.chipType = QStringLiteral("NextReminderType");
        ChipViewItem copy = *chosen;
        copy.isSelected = true;
        // A second quick choice takes the place of the first.
        summary.chips = {copy};
    });
    const common::DateTime moment = nextReminderMoment(*type, now());
    nextReminderDate.set(moment);
    nextReminderText.set(nextReminderLabel(*type, moment));
    nextReminderText.refresh();
}

// Takes an exact moment, with no five minutes added, and labels it with its full date even when it
// is today.
void SetIntentController::setDateTime(const common::DateTime& moment) {
    nextReminderDate.set(moment);
    nextReminderText.set(momentLabel(moment));
    nextReminderText.refresh();
}

// A reminder needs one chip and an interaction two, one for how and one for when. Counting is
// enough because getSelectedItems keeps no more than one chip of each kind.
bool SetIntentController::validateSaveBtn(InteractionPageType pageType) const {
    return summaryItems.value().chips.size() == (pageType == InteractionPageType::reminder ? 1 : 2);
}

// The note is checked separately from the chips, but a missing when is reported only once how has
// been chosen, so one list at a time shows an error. The callback runs before this method returns,
// which is why setInteraction can capture this directly.
void SetIntentController::validateItems(std::function<void()> onValid) {
    bool valid = true;
    notesItem.update([&](shared::EditTextViewItem& notes) {
        if (notes.text.value_or(QString()).trimmed().isEmpty()) {
            notes.errorMessageKey = shared::tr(QStringLiteral("make_note"));
            valid = false;
        }
    });
    if (!howItems.value().selectedChip()) {
        howItems.update([](ChipListViewItem& list) { list.errorKey = QStringLiteral("select_an_option"); });
        valid = false;
    } else if (!whenItems.value().selectedChip()) {
        whenItems.update([](ChipListViewItem& list) { list.errorKey = QStringLiteral("select_an_option"); });
        valid = false;
    }
    howItems.refresh();
    whenItems.refresh();
    if (valid && onValid) onValid();
}

void SetIntentController::setInteraction(std::optional<qint64> interactionId, std::function<void()> onDone) {
    validateItems([this, interactionId, onDone = std::move(onDone)] {
        const std::optional<ChipViewItem> when = whenItems.value().selectedChip();
        const auto* option = when ? std::any_cast<ContactedDateType>(&when->value) : nullptr;
        std::optional<QString> dateOption;
        // A custom date has no option name to send, so the option stays empty and the date alone
        // describes it.
        if (option && *option != ContactedDateType::custom) dateOption = wireValue(*option);
        const auto& contact = contactItem.value();
        if (!contact || !contact->id) return;
        // An id means that an existing interaction is changed; without one a new interaction is
        // created.
        if (interactionId)
            updateInteraction(dateOption, *interactionId, onDone);
        else
            addInteraction(dateOption, onDone);
    });
}

void SetIntentController::addInteraction(std::optional<QString> dateOption, std::function<void()> onDone) {
    const auto& contact = contactItem.value();
    const std::optional<ChipViewItem> how = howItems.value().selectedChip();
    const std::optional<ChipViewItem> when = whenItems.value().selectedChip();
    if (!contact || !contact->id || !how) return;
    // The value form of any_cast throws on another type, which holds here because the constructor
    // puts only InteractionType values into the how chips. A when chip without a date falls back
    // to the current moment.
    domain::AddInteractionParams params{*contact->id, wireValue(std::any_cast<InteractionType>(how->value)),
                                        when && when->date ? *when->date : now(), std::move(dateOption), note()};
    launchUseCase<domain::InteractionEntity, domain::AddInteractionParams>(
        getUseCase<domain::AddInteractionUseCase>(), std::move(params), {QStringLiteral("addInteraction")},
        [onDone = std::move(onDone)](const common::Result<domain::InteractionEntity>& result) {
            // A failed request doesn't call onDone, so the caller moves on only after the
            // interaction has been stored.
            if (result.isRight() && onDone) onDone();
        });
}

void SetIntentController::updateInteraction(std::optional<QString> dateOption, qint64 interactionId,
                                            std::function<void()> onDone) {
    const auto& contact = contactItem.value();
    const std::optional<ChipViewItem> how = howItems.value().selectedChip();
    const std::optional<ChipViewItem> when = whenItems.value().selectedChip();
    if (!contact || !contact->id || !how) return;
    const common::DateTime date = when && when->date ? *when->date : now();
    // Unlike the add request, the update takes the date as text. It is local time with
    // milliseconds and no zone, and a time ends like 14:05:09.120.
    const QString dateText = date.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    domain::UpdateInteractionUseCaseParams params{
        interactionId, *contact->id,          wireValue(std::any_cast<InteractionType>(how->value)),
        dateText,      std::move(dateOption), note()};
    launchUseCase<domain::InteractionEntity, domain::UpdateInteractionUseCaseParams>(
        getUseCase<domain::UpdateInteractionUseCase>(), std::move(params), {QStringLiteral("updateInteraction")},
        [onDone = std::move(onDone)](const common::Result<domain::InteractionEntity>& result) {
            if (result.isRight() && onDone) onDone();
        });
}

// Saves the moment last put into nextReminderDate, which is the construction time if nothing was
// chosen. A contact with an id is required for an update too, although only a new reminder carries
// the contact's data.
void SetIntentController::setReminder(std::function<void(qint64)> onDone, std::optional<qint64> reminderId) {
    const auto& contact = contactItem.value();
    if (!contact || !contact->id) return;
    if (reminderId) {
        remindersController().updateReminder(nextReminderDate.value(), std::move(onDone), *reminderId, note());
        return;
    }
    domain::ReminderEntity reminder;
    reminder.contactCrmId = contact->crmId;
    reminder.dateStart = nextReminderDate.value();
    reminder.message = note();
    reminder.contact = *contact->id;
    reminder.statusType = QStringLiteral("active");
    reminder.name = contact->firstName + u' ' + contact->lastName;
    remindersController().addReminder(std::move(reminder),
                                      [onDone = std::move(onDone)](const domain::ReminderEntity& r) {
                                          // Passes on the id of the stored reminder, or 0 if the
                                          // result has none, so the caller has to treat 0 as no
                                          // id.
                                          if (onDone) onDone(r.id.value_or(0));
                                      });
}

}  // namespace networking
