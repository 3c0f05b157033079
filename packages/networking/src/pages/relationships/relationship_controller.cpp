/*
 * Keeps the state behind the page of one contact: it loads the contact, derives the card, summary
 * tiles, detail rows and lists from it, and sends edits back. initContact takes the contact in and
 * ends in initItems, which publishes the derived values through observable fields. Edits to notes,
 * tags and groups go out as patches for the contact's id, and a successful answer loads the
 * contact again instead of changing the held copy. Such edits are dropped while no contact with an
 * id is held. Request callbacks hold a QPointer, since the controller may be gone when they run.
 */
#include "networking/pages/relationships/relationship_controller.h"

#include <algorithm>

#include "common/logger.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/contacts_controller.h"
#include "networking/controllers/group_controller.h"
#include "networking/controllers/reminders_controller.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view_items/group_selection.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"

namespace networking {

namespace {

const QString kGetContactDetails = QStringLiteral("getContactDetails");
const QString kGeneralNotes = QStringLiteral("general_notes");

// Compares calendar fields as they stand, so both times must be in the same zone: 23:30 and 00:30
// an hour later count as different dates.
bool isSameDate(const common::DateTime& a, const common::DateTime& b) {
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day();
}

std::optional<QString> notEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

RelationshipController::RelationshipController(QObject* parent) : BaseGetXController(parent) {
    // The pending ids belong to the root controller, so isLoading follows a contact details
    // request whoever started it. Reading them once here covers a request already under way.
    auto& root = shared::rootPersistentController();
    isLoading.set(root.pendingIds.contains(kGetContactDetails));
    m_pendingSubscription = root.pendingIds.listen(
        [this](const QList<QString>& ids) { isLoading.set(ids.contains(kGetContactDetails)); }, this);
}

void RelationshipController::onClose() {
    m_pendingSubscription.cancel();
    BaseGetXController::onClose();
}

// An id wins over a model: with both given, the model is ignored and the contact is fetched. With
// neither, the call returns without running a callback.
void RelationshipController::initContact(std::optional<ContactViewItem> model, std::optional<qint64> contactId,
                                         std::function<void()> onError, std::function<void()> onSuccess) {
    if (contactId) {
        // Each load takes a new number. If loads 1 and 2 overlap, the answer to load 1 finds
        // m_loadSerial at 2 and is dropped, whether it succeeded or failed, and its callbacks
        // don't run.
        const quint64 serial = ++m_loadSerial;
        QPointer<RelationshipController> self(this);
        contactsController().getContactDetails(
            *contactId,
            [self, serial, onSuccess](const ContactViewItem& loaded) {
                // Of overlapping reloads only the last one asked for is shown.
                if (!self || serial != self->m_loadSerial) return;
                self->contact.set(loaded);
                // The chips are delivered through a callback of their own and written into the
                // contact already held, so the rest of the contact doesn't wait for them.
                groupController().initGroupViewItem(loaded, [self](const QList<GroupChipViewItem>& chips) {
                    if (!self || !self->contact.value()) return;
                    self->contact.update([&chips](std::optional<ContactViewItem>& c) { c->groups = chips; });
                });
                // Runs before initItems, so a page that subscribes in onSuccess also hears the
                // items set below.
                if (onSuccess) onSuccess();
                self->initItems();
            },
            std::nullopt,
            [self, serial, onError] {
                if (!self || serial != self->m_loadSerial) return;
                if (onError) onError();
            });
        return;
    }
    if (!model) return;
    contact.set(std::move(*model));
    if (onSuccess) onSuccess();
    initItems();
}

void RelationshipController::reload() {
    if (contact.value() && contact.value()->id) initContact(std::nullopt, contact.value()->id);
}

void RelationshipController::initItems() {
    contact.refresh();
    const std::optional<ContactViewItem>& c = contact.value();
    contactCard.set(c ? contactCardOf(*c) : CurrentUserItem{});

    RelationshipItems items;
    const std::optional<RelationshipViewItem> summary = c ? c->relationship : std::nullopt;
    InteractionsInfoViewItem frequency;
    frequency.actionType = InteractionActionType::frequency;
    frequency.text = summary ? summary->frequencyText : std::nullopt;
    frequency.placeholder = QStringLiteral("weekly");
    InteractionsInfoViewItem next;
    next.actionType = InteractionActionType::nextReminder;
    next.text = formatDate(summary ? summary->nextReminder : std::nullopt);
    next.placeholder = QStringLiteral("today");
    InteractionsInfoViewItem last;
    last.actionType = InteractionActionType::lastInteraction;
    last.text = summary ? summary->lastInteractionText : std::nullopt;
    last.placeholder = QStringLiteral("empty_interactions");
    // The order matters: the page pairs its tiles with these entries by index.
    items.info.items = {frequency, next, last};
    // Without a relationship summary both lists stay empty, even if the contact carries reminders.
    if (c && summary) {
        items.interactions = summary->interactions;
        items.reminders = c->reminders;
    }
    // The details rows are ready when the page hears of the new items.
    initContactInfoItems();
    interactionItems.set(std::move(items));
}

void RelationshipController::initContactInfoItems() {
    ContactInfoItems info;
    const std::optional<ContactViewItem>& c = contact.value();
    // Adds a row only for a value with text. A contact with a phone number and an empty email
    // string gets a mobile row and no email row.
    const auto add = [&info](const char* key, const std::optional<QString>& value) {
        const auto shown = notEmpty(value);
        if (!shown) return;
        ContactInfoViewItem row;
        row.labelKey = QString::fromLatin1(key);
        row.value = *shown;
        info.rows.append(row);
    };
    if (c) {
        add("mobile", c->phone);
        add("email", c->email);
        add("website", c->website);
        add("linkedin", c->linkedIn);
        add("birthday", c->birthday);
        if (c->address) add("home", c->address->fullAddressRelationships());
    }
    // One notes record for the page's life: the field keeps what is typed
    // into it while a reload brings the stored text.
    info.notes =
        contactInfoItems.value().notes ? contactInfoItems.value().notes : std::make_shared<shared::EditTextViewItem>();
    // The page's text field is built on a raw pointer to this record, so the record is refilled in
    // place and must not be replaced while the page lives.
    shared::EditTextViewItem& notes = *info.notes;
    notes.text = c && c->relationship ? c->relationship->generalNotes : std::nullopt;
    notes.labelKey = QStringLiteral("notes");
    notes.keyId = kGeneralNotes;
    notes.hintKey = QStringLiteral("general_note_desc");
    notes.multiLine = true;
    notes.debounce = true;
    notes.height = shared::units::h(96);
    contactInfoItems.set(std::move(info));
}

// Returns the first interaction, in list order, whose UTC date equals the date of lastContact, or
// nothing if none matches. The time of day plays no part.
std::optional<InteractionViewItem> RelationshipController::getCurrentInteraction() const {
    const std::optional<ContactViewItem>& c = contact.value();
    QString line = QStringLiteral("getCurrentInteraction ");
    if (c && c->relationship)
        for (const InteractionViewItem& i : c->relationship->interactions)
            line += QStringLiteral("(%1, %2) ")
                        .arg(c->relationship->lastContact.toIso8601String(), i.datetime.toUtc().toIso8601String());
    common::consoleLog(line);
    if (!c || !c->relationship) return std::nullopt;
    for (const InteractionViewItem& i : c->relationship->interactions)
        if (isSameDate(i.datetime.toUtc(), c->relationship->lastContact)) return i;
    return std::nullopt;
}

void RelationshipController::initReminder(const ReminderViewItem& reminder) {
    recurrence.set(RecurrenceViewItem::ofRule(reminder.id, reminder.dateStart, reminder.repetitionFreq,
                                              reminder.repetitionInterval, reminder.specificDays));
}

// Adds a new one-time reminder instead of moving an existing one, then loads the contact named by
// the created reminder. A null start changes nothing.
void RelationshipController::updateReminderStart(const std::optional<common::DateTime>& start) {
    if (!start) return;
    const std::optional<ContactViewItem>& c = contact.value();
    domain::ReminderEntity reminder;
    reminder.contactCrmId = c ? c->crmId : std::nullopt;
    reminder.dateStart = *start;
    reminder.message = QStringLiteral(" ");
    reminder.contact = c ? c->id.value_or(0) : 0;
    reminder.statusType = QStringLiteral("active");
    reminder.name = (c ? c->firstName : QString()) + QStringLiteral("  ") + (c ? c->lastName : QString());
    reminder.specificDays = QList<QString>{};
    QPointer<RelationshipController> self(this);
    remindersController().addReminder(reminder, [self](const domain::ReminderEntity& created) {
        if (!self) return;
        const ReminderViewItem item =
            ReminderItemExtension::modelToItem(ReminderModelExtension::entityToModel(created));
        self->initContact(std::nullopt, item.contact);
    });
}

QList<GroupChipViewItem> RelationshipController::getGroups() const {
    if (contact.value() && !contact.value()->groups.isEmpty()) return contact.value()->groups;
    return {};
}

// Sends the ids of all given chips, not just the newly chosen ones; an empty list goes out as an
// empty array.
void RelationshipController::addGroups(const QList<GroupChipViewItem>& chips) {
    const QList<qint64> ids = groupIdsOf(chips);
    QStringList shown;
    for (qint64 id : ids) shown << QString::number(id);
    common::consoleLog(QStringLiteral("update groups [") + shown.join(QStringLiteral(", ")) + u']');
    common::Json list = common::Json::array();
    for (qint64 id : ids) list.push_back(id);
    updateRelationship(common::Json::object({{"groups", list}}));
}

void RelationshipController::addTags(const QList<qint64>& tagIds) {
    common::Json list = common::Json::array();
    for (qint64 id : tagIds) list.push_back(id);
    updateRelationship(common::Json::object({{"tags", list}}));
}

// Lets one notes request run at a time and keeps just the latest waiting text. If "a" is being
// sent when "ab" and then "abc" arrive, "abc" overwrites "ab" and is sent next.
void RelationshipController::updateNotes(const QString& key, const QString& text) {
    if (key != kGeneralNotes) return;
    if (m_notesInFlight) {
        m_notesQueued = text;
        return;
    }
    sendNotes(text);
}

void RelationshipController::sendNotes(const QString& text) {
    const std::optional<ContactViewItem>& c = contact.value();
    // Must come before the flag is set: returning with m_notesInFlight true would queue later
    // texts with no answer left to release them.
    if (!c || !c->id) return;
    m_notesInFlight = true;
    QPointer<RelationshipController> self(this);
    launchUseCase<domain::ContactEntity, domain::UpdateContactParams>(
        getUseCase<domain::UpdateContactUseCase>(),
        domain::UpdateContactParams{
            *c->id, domain::PostContactEntity::fromJson(common::Json::object({{"general_notes", text}})), std::nullopt},
        {QStringLiteral("updateContact")}, [self](const common::Result<domain::ContactEntity>& result) {
            if (!self) return;
            // Cleared on failure too, so a failed request doesn't block the queued text below.
            self->m_notesInFlight = false;
            if (result.isRight() && result.right().id) self->initContact(std::nullopt, result.right().id);
            if (self->m_notesQueued) {
                // The exchange empties the queue before sending, so the same text isn't sent again
                // when the next answer comes.
                const QString next = *std::exchange(self->m_notesQueued, std::nullopt);
                self->sendNotes(next);
            }
        });
}

// Unlike notes, these patches may overlap; the load serial then decides which reload is shown. A
// failed patch leaves the held contact as it was.
void RelationshipController::updateRelationship(const common::Json& patch) {
    const std::optional<ContactViewItem>& c = contact.value();
    if (!c || !c->id) return;
    QPointer<RelationshipController> self(this);
    launchUseCase<domain::ContactEntity, domain::UpdateContactParams>(
        getUseCase<domain::UpdateContactUseCase>(),
        domain::UpdateContactParams{*c->id, domain::PostContactEntity::fromJson(patch), std::nullopt},
        {QStringLiteral("updateContact")}, [self](const common::Result<domain::ContactEntity>& result) {
            if (!self || result.isLeft() || !result.right().id) return;
            self->initContact(std::nullopt, result.right().id);
        });
}

// Lists the one-time reminders in order of start, each linked to its recurring parent if there is
// one. Elapsed time counts in whole days: a reminder 23 hours past gives 0 and stays, one 25 hours
// past gives -1 and is left out.
QList<ReminderViewItem> RelationshipController::getReminderList() const {
    const common::DateTime now = m_now();
    const QList<ReminderViewItem>& all = interactionItems.value().reminders;
    QList<ReminderViewItem> recurring;
    for (const ReminderViewItem& r : all)
        if (r.repetitionFreq) recurring.append(r);
    QList<ReminderViewItem> listed;
    for (const ReminderViewItem& r : all) {
        if (r.repetitionFreq) continue;
        // Whole days, truncated toward zero.
        if (r.dateStart.differenceInMicroseconds(now) / common::DateTime::kMicrosPerDay < 0) continue;
        ReminderViewItem item = r;
        item.parentReminderItem.reset();
        if (r.parentReminder) {
            // A parent is looked up among recurring reminders only. If it isn't there, the
            // reminder is still listed, without a link.
            const auto parent = std::find_if(recurring.cbegin(), recurring.cend(),
                                             [&r](const ReminderViewItem& p) { return p.id == *r.parentReminder; });
            if (parent != recurring.cend()) item.parentReminderItem = std::make_shared<ReminderViewItem>(*parent);
        }
        listed.append(std::move(item));
    }
    std::stable_sort(listed.begin(), listed.end(), [](const ReminderViewItem& a, const ReminderViewItem& b) {
        return a.dateStart.isBefore(b.dateStart);
    });
    return listed;
}

QList<InteractionViewItem> RelationshipController::getInteractionList() const {
    return interactionItems.value().interactions;
}

// Works on whole hours from now: 7 h 59 min gives 7 and "today", 8 h gives "tomorrow", and from 24
// h on the month and day are shown, such as "March 5". Past times are below 8 and also give
// "today".
std::optional<QString> RelationshipController::formatDate(const std::optional<common::DateTime>& time) const {
    if (!time) return std::nullopt;
    const qint64 hours = time->differenceInMicroseconds(m_now()) / (3600 * common::DateTime::kMicrosPerSecond);
    if (hours < 8) return shared::tr(QStringLiteral("today"));
    if (hours < 24) return shared::tr(QStringLiteral("tomorrow"));
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return QLatin1String(months[time->month() - 1]) + u' ' + QString::number(time->day());
}

}  // namespace networking
