/*
 * Turns view models, entities, device contacts and the current user into the items that the views
 * show, and formats dates for them. A contact arrives either as a view model, through contactItem,
 * which also works out its relationship data with the reminder selectors, or directly as an
 * entity, which skips that part. Both paths share the small builders for chips, opportunities and
 * addresses, but differ in some defaults for absent values. Date texts go through a per-thread
 * DayFormatter that remembers recent days; what it returns refers to its own storage and has to be
 * used or copied before the next lookup.
 */
#include "networking/util/view_item_mapping.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <type_traits>
#include <utility>

#include "networking/util/reminder_selectors.h"

namespace networking {

namespace {

// A text that is absent or empty becomes the empty text.
QString orEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

// A contact's groups as chips, from view models or entities alike; a group
// without id gets `missingId`, a sub-group without one 0.
template <class Group, class List>
QList<GroupChipViewItem> groupChipsOf(const List& groups, qint64 missingId) {
    // Only one level of sub-groups is read; groups nested deeper do not reach the chips.
    QList<GroupChipViewItem> chips;
    for (const Group& group : groups) {
        GroupChipViewItem chip;
        chip.title = group.title;
        chip.id = group.id.value_or(missingId);
        chip.parent = group.parent;
        for (const Group& subgroup : group.subgroups) {
            SubGroupViewItem sub;
            sub.title = subgroup.title;
            sub.id = subgroup.id.value_or(0);
            chip.subgroups.append(sub);
        }
        chips.append(std::move(chip));
    }
    return chips;
}

// The element type appears in no parameter that could deduce it, so each overload spells it out;
// callers just pass their list.
QList<GroupChipViewItem> groupChips(const QList<GroupViewModel>& groups, qint64 missingId) {
    return groupChipsOf<GroupViewModel>(groups, missingId);
}
QList<GroupChipViewItem> groupChips(const QList<domain::GroupEntity>& groups, qint64 missingId) {
    return groupChipsOf<domain::GroupEntity>(groups, missingId);
}

// An opportunity of a lead, from its view model or its entity alike.
template <class Opportunity>
OpportunityViewItem opportunityItem(const Opportunity& source) {
    OpportunityViewItem item;
    item.id = source.id.value_or(0);
    item.name = source.name;
    item.price = source.price;
    item.product = source.product;
    item.owner = source.owner;
    return item;
}

// Five texts of the same type follow each other, so the compiler cannot catch two swapped
// arguments; the order is street, city, state, code, country.
AddressViewItem addressItem(std::optional<qint64> id, const QString& street, const QString& city, const QString& state,
                            const QString& zipCode, const QString& country) {
    AddressViewItem item;
    item.id = id;
    item.street = street;
    item.city = city;
    item.state = state;
    item.zipCode = zipCode;
    item.country = country;
    return item;
}

// Appends `n`, which must not be negative, padded with zeros to at least `width` digits. The
// digits come out lowest first and are written back in reverse: 7 with width 2 gives one digit,
// one zero of padding, and "07". Twelve places are enough for the ten digits of the largest int.
void appendNumber(QString& out, int n, int width = 1) {
    char digits[12];
    int count = 0;
    // The loop runs at least once, so that 0 yields "0" and not an empty text.
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int i = count; i < width; ++i) out.append(u'0');
    while (count > 0) out.append(QLatin1Char(digits[--count]));
}

// "Mar 5" of en_US.
void appendMonthDay(QString& out, const DateFields& date) {
    // The names are fixed, so the text does not follow the system's language. The month must lie
    // in 1 to 12, as it indexes this table after subtracting one.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    out.append(QLatin1String(months[date.month - 1]));
    out.append(u' ');
    appendNumber(out, date.day);
}

// "Mar 5, 2025".
void appendYearMonthDay(QString& out, const DateFields& date) {
    appendMonthDay(out, date);
    out.append(QLatin1String(", "));
    appendNumber(out, date.year);
}

// "14:07".
void appendHourMinute(QString& out, const DateFields& time) {
    appendNumber(out, time.hour, 2);
    out.append(u':');
    appendNumber(out, time.minute, 2);
}

// The clock at `seconds`, in UTC or in the system's zone. localtime_r reads
// the zone's rules as the last tzset left them (Qt's local-time conversions
// would look the zone up again at every call); whoever changes TZ calls
// tzset, as the program's time-zone changes do.
struct tm clockAt(qint64 seconds, bool utc) {
    // The static runs tzset once per process, before the first conversion, because localtime_r
    // need not read the zone's rules by itself.
    static const bool zoneRead = (tzset(), true);
    Q_UNUSED(zoneRead);
    const time_t at = time_t(seconds);
    struct tm parts {};
    if (utc)
        gmtime_r(&at, &parts);
    else
        localtime_r(&at, &parts);
    return parts;
}

// Wall-clock seconds since 00:00:00: 14:07:09 gives 50400 + 420 + 9 = 50829.
int secondsIntoDay(const struct tm& parts) { return parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec; }

// The year and the day within it identify a date, so month and day of month need no comparison.
bool sameDate(const struct tm& a, const struct tm& b) { return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday; }

constexpr qint64 kDay = 86'400;

// A day's display texts, with the UTC seconds from its midnight to the next
// when its clock runs at one offset all day; none (from == to) otherwise.
struct DayTexts {
    // A default entry has from == to, so it covers no moment and an unused slot of the cache is
    // never taken for a hit.
    bool utc = false;
    qint64 from = 0;
    qint64 to = 0;
    DateFields date;
    QString monthDay;      // "Mar 5"
    QString yearMonthDay;  // "Mar 5, 2025"

    // The end is exclusive, as it is the next day's midnight. The UTC flag has to match too, since
    // the same second can belong to different dates in UTC and in the local zone.
    bool covers(qint64 seconds, bool inUtc) const { return utc == inUtc && seconds >= from && seconds < to; }
};

// A moment as its day and the clock within the day.
struct DayClock {
    // A reference into the formatter's storage, so a DayClock must not outlive the next call of
    // clockOf on its thread.
    const DayTexts& day;
    int hour = 0;
    int minute = 0;

    // The cached date has hour and minute 0; they are filled in on a copy, leaving the cache as it
    // is.
    DateFields fields() const {
        DateFields all = day.date;
        all.hour = hour;
        all.minute = minute;
        return all;
    }
};

// The texts of the last days a thread showed, for the zone (TZ) it showed
// them in: the dates of a list fall on few days, so the zone's rules are
// read and the day's texts made once per day instead of once per date.
class DayFormatter {
public:
    // The formatter of this thread, its days dropped if TZ changed since.
    static DayFormatter& ofThisThread() {
        // One formatter per thread lets the cache work without a lock. The zone is checked at each
        // access, before any cached day can be used.
        thread_local DayFormatter formatter;
        formatter.followZone();
        return formatter;
    }

    // The day of `moment` stays valid until this thread's next call.
    DayClock clockOf(const common::DateTime& moment) {
        const qint64 millis = moment.millisecondsSinceEpoch();
        // Rounds down for moments before 1970 as well: -1 ms gives (-1 - 999) / 1000 = -1, where
        // plain division would give 0 and place the moment in the wrong second.
        const qint64 seconds = millis >= 0 ? millis / 1000 : (millis - 999) / 1000;
        const bool utc = moment.isUtc();
        for (const DayTexts& day : m_days)
            if (day.covers(seconds, utc)) {
                // On a hit the clock follows from arithmetic alone, since a kept day has one
                // offset throughout: 50829 seconds into the day give hour 14, then 429 left over
                // give minute 7.
                const int into = int(seconds - day.from);
                return {day, into / 3600, into % 3600 / 60};
            }
        const struct tm at = clockAt(seconds, utc);
        DayTexts day;
        day.utc = utc;
        // struct tm counts years from 1900 and months from 0, while DateFields holds the calendar
        // year and months from 1.
        day.date = {at.tm_year + 1900, at.tm_mon + 1, at.tm_mday, 0, 0};
        appendMonthDay(day.monthDay, day.date);
        appendYearMonthDay(day.yearMonthDay, day.date);
        // This is the day's midnight only if the offset did not change between it and the moment,
        // which the checks below establish before the range is trusted.
        day.from = seconds - secondsIntoDay(at);
        // The day is kept when its clock runs from 00:00:00 to 23:59:59 at
        // one offset; a day the clock changes (or takes a leap second) is
        // read anew at each of its dates.
        const struct tm first = clockAt(day.from, utc);
        // On a day shortened to 23 hours, for example, a moment before the change gives the true
        // midnight, but 86399 seconds later the clock reads 00:59:59 of the next date, so the day
        // is not steady.
        const struct tm last = clockAt(day.from + kDay - 1, utc);
        const bool steady = secondsIntoDay(first) == 0 && secondsIntoDay(last) == kDay - 1 && sameDate(first, at) &&
                            sameDate(last, at) && first.tm_gmtoff == at.tm_gmtoff && last.tm_gmtoff == at.tm_gmtoff;
        day.to = steady ? day.from + kDay : day.from;
        // Steady days fill the eight slots in turn, overwriting the one stored longest ago. A
        // changing day goes to a separate slot that the search above does not visit, so it pushes
        // no reusable day out.
        DayTexts& slot = steady ? m_days[m_next++ % m_days.size()] : m_changing;
        slot = std::move(day);
        // Hour and minute come from the converted time, not from `from`, so they hold on a
        // changing day too.
        return {slot, at.tm_hour, at.tm_min};
    }

private:
    // TZ is read as the C library reads it for tzset, without Qt's lock:
    // the zone changes on the thread that then calls tzset, never while a
    // list is being mapped.
    void followZone() {
        const char* zone = std::getenv("TZ");
        // Whether TZ is set is compared apart from its text, because an unset TZ and an empty one
        // both leave m_zone empty.
        if ((zone != nullptr) == m_zoneSet && (!zone || m_zone == zone)) return;
        m_zoneSet = zone != nullptr;
        m_zone = zone ? QByteArray(zone) : QByteArray();
        // Emptied slots cover nothing, so texts made for the previous zone cannot be returned; UTC
        // days go as well and are simply made again.
        m_days = {};
    }

    std::array<DayTexts, 8> m_days;
    // Holds the last changing day only so that the returned DayClock has something to refer to.
    DayTexts m_changing;
    size_t m_next = 0;
    bool m_zoneSet = false;
    QByteArray m_zone;
};

// "Mar 5, 2025 - 14:07", in one allocation.
QString dateAndTimeText(const DayClock& clock) {
    const QString& date = clock.day.yearMonthDay;
    // " - 14:07" takes 8 characters, so "Mar 5, 2025" with its 11 gives 19. The text starts
    // uninitialised, so the copy and the loop must together fill exactly that many; a change to
    // the format needs a change to this number.
    QString text(date.size() + 8, Qt::Uninitialized);
    QChar* out = std::copy(date.cbegin(), date.cend(), text.data());
    for (const char c : {' ', '-', ' ', char('0' + clock.hour / 10), char('0' + clock.hour % 10), ':',
                         char('0' + clock.minute / 10), char('0' + clock.minute % 10)})
        *out++ = QLatin1Char(c);
    return text;
}

// A mapping reads the fields of a model it is lent and takes those of one
// it owns (a temporary): `Source` is the model as the mapping gets it,
// `take` a field to copy or to move from.
template <bool owned, class T>
using Source = std::conditional_t<owned, T, const T>;

// decltype(auto) keeps the kind of reference: a movable one for an owned model, a const one for a
// lent model. An owned field is spent after this, so take it once and read it beforehand if it is
// needed elsewhere.
template <bool owned, class T>
decltype(auto) take(T& field) {
    if constexpr (owned)
        return std::move(field);
    else
        return std::as_const(field);
}

template <bool owned>
InteractionViewItem interactionItem(Source<owned, InteractionViewModel>& model, DayFormatter& days) {
    InteractionViewItem item;
    // The conversion comes before the formatting because clockOf reads a UTC moment by the UTC
    // clock; the text would otherwise show UTC time.
    item.datetime = model.datetime.toLocal();
    item.dateText = dateAndTimeText(days.clockOf(item.datetime));
    item.interactionType = model.interactionType;
    item.message = take<owned>(model.message);
    item.id = model.id;
    return item;
}

template <bool owned>
ReminderViewItem reminderItem(Source<owned, ReminderViewModel>& model) {
    ReminderViewItem item;
    // A missing reminder id becomes 0 in the item, so 0 stands for no id there.
    item.id = model.id.value_or(0);
    item.contact = model.contact;
    item.dateStart = model.dateStart.toLocal();
    item.repetitionFreq = model.repetitionFreq;
    item.repetitionInterval = model.repetitionInterval;
    item.specificDays = take<owned>(model.specificDays);
    item.message = take<owned>(model.message);
    item.parentReminder = model.parentReminder;
    item.contactCrmId = model.contactCrmId;
    item.statusType = fromWireOr(model.statusType, ReminderStatusType::missed);
    return item;
}

}  // namespace

// Returns the fields by value, so the result stays usable after later lookups on the thread.
DateFields fieldsOf(const common::DateTime& moment) { return DayFormatter::ofThisThread().clockOf(moment).fields(); }

QString formatMonthDay(const common::DateTime& moment) {
    // The text is returned as a QString of its own, so a later overwrite of the cached day does
    // not affect the caller.
    return DayFormatter::ofThisThread().clockOf(moment).day.monthDay;
}

QString formatYearMonthDay(const common::DateTime& moment) {
    return DayFormatter::ofThisThread().clockOf(moment).day.yearMonthDay;
}

QString formatHourMinute(const common::DateTime& moment) {
    QString out;
    appendHourMinute(out, fieldsOf(moment));
    return out;
}

shared::PictureViewItem PhotoViewItemExtension::modelToEntity(const PictureViewModel& model) {
    shared::PictureViewItem item;
    item.url = orEmpty(model.imageUrl);
    item.id = model.id;
    return item;
}

shared::PictureViewItem PhotoEntityExtension::entityToViewItem(const domain::AttachmentEntity& entity) {
    shared::PictureViewItem item;
    item.url = entity.file;
    item.id = entity.id;
    // A picture from an entity is marked explicitly as not local; the mapping from the view model
    // leaves this flag at its default.
    item.isLocal = false;
    return item;
}

AddressViewItem AddressViewItemExtension::modelToItem(const shared::AddressViewModel& model) {
    // The id is widened to 64 bits to fit the shared builder, and an absent one stays absent.
    return addressItem(model.id ? std::optional<qint64>(*model.id) : std::nullopt, model.street, model.city,
                       model.state, model.postalCode, model.country);
}

AddressViewItem AddressEntityExtension::entityToViewItem(const domain::AddressEntity& entity) {
    return addressItem(entity.id, entity.street, entity.city, entity.state, entity.zipCode, entity.country);
}

ReminderViewItem ReminderItemExtension::modelToItem(const ReminderViewModel& model) {
    return reminderItem<false>(model);
}

InteractionViewItem InteractionItemExtension::modelToViewItem(const InteractionViewModel& model) {
    return interactionItem<false>(model, DayFormatter::ofThisThread());
}

OpportunityViewItem MapOpportunityViewItem::toItem(const OpportunityViewModel& model) { return opportunityItem(model); }

LeadViewItem MapLeadModelToItem::toItem(const LeadViewModel& model) {
    LeadViewItem item;
    item.id = model.id;
    item.ownerName = model.ownerName;
    item.leadName = model.leadName;
    item.phoneNumber = model.phoneNumber;
    for (const auto& opportunity : model.opportunities)
        item.opportunities.append(MapOpportunityViewItem::toItem(opportunity));
    return item;
}

OpportunityViewItem MapOpportunityItem::toItem(const domain::OpportunityEntity& entity) {
    return opportunityItem(entity);
}

LeadViewItem MapLeadEntity::toItem(const domain::LeadEntity& entity) {
    LeadViewItem item;
    item.id = entity.id;
    item.ownerName = entity.ownerName;
    item.leadName = entity.leadName;
    item.phoneNumber = entity.phoneNumber;
    // Opportunities without an id are left out on this path, so the 0 that opportunityItem would
    // give them does not appear here.
    for (const auto& opportunity : entity.opportunities)
        if (opportunity.id) item.opportunities.append(MapOpportunityItem::toItem(opportunity));
    return item;
}

GroupViewItem GroupModelToItemExtension::viewModelToItem(const GroupViewModel& model) {
    GroupViewItem item;
    item.title = model.title;
    item.parent = model.parent;
    item.isPublic = model.isPublic;
    item.id = model.id.value_or(0);
    item.countSubgroups = model.contactsCount.value_or(0);
    // Each level of sub-groups is mapped by the same method, unlike the chips, which stop after
    // one.
    for (const auto& subgroup : model.subgroups) item.subgroups.append(viewModelToItem(subgroup));
    // Each item, sub-groups included, gets its own controller, starting as false. Copies of an
    // item share it through the pointer, so a change made through one copy is seen by the others.
    item.expandableController = std::make_shared<shared::Rx<bool>>(false);
    return item;
}

namespace {

// Builds the item of a contact from a lent or an owned model. The relationship is worked out
// first, while the model's reminders are still whole; the mappings further down may move texts out
// of them.
template <bool owned>
ContactViewItem contactItem(Source<owned, ContactViewModel>& model, const common::DateTime& now) {
    RelationshipViewItem relationship;
    // The selectors' places, not copies: only an id and a rule are read.
    const qsizetype parentIndex = parentReminderIndex(model.reminders);
    // Points into the model's list and is used up before the loop over the reminders below, which
    // for an owned model may detach the list from this storage.
    const ReminderViewModel* parent = parentIndex >= 0 ? &model.reminders.at(parentIndex) : nullptr;
    // The repeating reminder with the earliest start is preferred. If there is none, or it has no
    // id, the first in list order that starts at least a minute ahead is tried: at 10:00:00 a
    // start at 10:00:59 does not count, one at 10:01:00 does. If that one has no id either,
    // reminderId keeps its default.
    if (parent && parent->id) {
        relationship.reminderId = *parent->id;
    } else if (const qsizetype fallback = defaultParentReminderIndex(model.reminders, now);
               fallback >= 0 && model.reminders.at(fallback).id) {
        relationship.reminderId = *model.reminders.at(fallback).id;
    }
    // parentReminderIndex picks only reminders with a frequency, so the day fallback just unwraps
    // the optional. The interval can really be absent and then counts as 1.
    if (parent)
        relationship.frequencyText = getRecurrenceFreq(parent->repetitionFreq.value_or(RecurrenceType::day),
                                                       parent->repetitionInterval.value_or(1));
    relationship.nextReminder = getNextReminderDateTime(model.reminders, now);
    DayFormatter& days = DayFormatter::ofThisThread();
    // Without interactions the date the contact was added stands in as the last contact, and the
    // interaction text keeps its default.
    if (model.interactions.isEmpty()) {
        relationship.lastContact = model.dateAdded;
    } else {
        // The last one is taken by its place in the list; no dates are compared, so this is the
        // latest only if the list arrives in date order.
        relationship.lastContact = model.interactions.last().datetime;
        relationship.lastInteractionText = days.clockOf(model.interactions.last().datetime).day.monthDay;
    }
    relationship.interactions.reserve(model.interactions.size());
    for (auto& interaction : model.interactions)
        relationship.interactions.append(interactionItem<owned>(interaction, days));
    relationship.generalNotes = take<owned>(model.generalNotes);

    ContactViewItem item;
    item.id = model.id;
    item.firstName = take<owned>(model.firstName);
    item.lastName = take<owned>(model.lastName);
    // For an owned model value_or is called on a movable optional, so the text is moved out and
    // not copied.
    item.phone = take<owned>(model.phone).value_or(QString());
    item.formattedPhoneNumber = take<owned>(model.formattedPhoneNumber);
    item.dateAdded = model.dateAdded;
    item.crmId = model.crmId;
    item.leadIds = take<owned>(model.leadIds);
    item.opportunityIds = take<owned>(model.opportunityIds);
    item.localData = model.localData;
    item.lastSync = model.lastSync;
    item.email = take<owned>(model.email);
    item.jobTitle = take<owned>(model.jobTitle);
    item.birthday = take<owned>(model.birthday);
    item.reminderId = model.reminderId;
    // The item's contactId is the user id, with the empty text for none; the contact's own id is
    // in `id`.
    item.contactId = take<owned>(model.userId).value_or(QString());
    item.contactFullName = take<owned>(model.fullName);
    item.companyName = take<owned>(model.organization);
    item.website = take<owned>(model.webLink);
    item.linkedIn = take<owned>(model.linkedin);
    // Picture, address and leads go through mappings that take const references, so these are
    // copied even from an owned model.
    if (model.image) item.photo = PhotoViewItemExtension::modelToEntity(*model.image);
    if (model.address) item.address = AddressViewItemExtension::modelToItem(*model.address);
    for (const auto& lead : model.leads) item.leadViewItems.append(MapLeadModelToItem::toItem(lead));
    item.reminders.reserve(model.reminders.size());
    for (auto& reminder : model.reminders) item.reminders.append(reminderItem<owned>(reminder));
    item.relationship = std::move(relationship);
    // An explicit status wins. Otherwise the model's own reminderId decides between active and
    // missed; the id chosen for the relationship above plays no part.
    item.reminderStatus =
        model.reminderStatus.value_or(model.reminderId ? ReminderStatusType::active : ReminderStatusType::missed);
    // A group without id is chip 1 here (0 from an entity).
    if (model.groups) item.groups = groupChips(*model.groups, 1);
    item.tags.reserve(model.tags.size());
    for (auto& tag : model.tags) {
        ChipViewItem chip;
        chip.title = take<owned>(tag.title);
        chip.id = tag.id.value_or(0);
        item.tags.append(std::move(chip));
    }
    return item;
}

}  // namespace

ContactViewItem ContactViewItemExtension::modelToViewItem(const ContactViewModel& model, const common::DateTime& now) {
    // The model is only lent, so it is read through const and stays unchanged.
    return contactItem<false>(model, now);
}

ContactViewItem ContactViewItemExtension::modelToViewItem(ContactViewModel&& model, const common::DateTime& now) {
    // The argument is a temporary or was moved by the caller; its texts and lists are moved into
    // the item, so the caller must not rely on its content afterwards.
    return contactItem<true>(model, now);
}

// Maps an entity without passing through the view model. The relationship, the tags, and the lists
// of reminders and interactions are not filled on this path.
ContactViewItem ContactEntityExtension::entityToViewItem(const domain::ContactEntity& entity,
                                                         std::optional<ContactActionType> actionType,
                                                         const common::DateTime& now) {
    ContactViewItem item;
    item.id = entity.id;
    item.firstName = entity.firstName;
    item.lastName = entity.lastName;
    item.crmId = entity.crmId;
    item.localData = entity.localData;
    item.leadIds = entity.leadIds;
    item.jobTitle = entity.jobTitle;
    item.email = entity.email;
    item.birthday = entity.birthday;
    item.formattedPhoneNumber = entity.formattedPhoneNumber;
    item.lastSync = entity.lastSync;
    item.opportunityIds = entity.opportunities;
    item.contactId = orEmpty(entity.userId);
    item.companyName = entity.organization;
    item.contactFullName = entity.fullName;
    item.actionType = actionType;
    // For the crm action a bare number gains a plus, so "49123" becomes "+49123"; a number that
    // has one already, and any number under another action, stays as it is.
    item.phone = entity.phone;
    // A CRM row without a phone keeps none: a lone "+" would match every other one.
    if (actionType == ContactActionType::crm && !item.phone.isEmpty() && !item.phone.startsWith(u'+'))
        item.phone.prepend(u'+');
    item.dateAdded = entity.dateAdded.value_or(now.toLocal());
    if (entity.image) item.photo = PhotoEntityExtension::entityToViewItem(*entity.image);
    if (entity.address) item.address = AddressEntityExtension::entityToViewItem(*entity.address);
    if (entity.groups) item.groups = groupChips(*entity.groups, 0);
    for (const auto& lead : entity.leads) item.leadViewItems.append(MapLeadEntity::toItem(lead));
    if (entity.reminders)
        for (const auto& reminder : *entity.reminders)
            if (isAtLeastAMinuteAhead(reminder.dateStart, now)) {
                // The first reminder in list order that is at least a minute ahead is taken, even
                // if a later entry starts sooner. The search ends there also when its id is
                // absent.
                item.reminderId = reminder.id;
                break;
            }
    return item;
}

ContactViewItem SmallContactEntityExtension::entityToItem(const domain::SmallContactEntity& entity,
                                                          const common::DateTime& now) {
    // The small entity fills only these fields, and the others keep the defaults of
    // ContactViewItem.
    ContactViewItem item;
    item.id = entity.id;
    item.firstName = entity.firstName;
    item.lastName = entity.lastName;
    item.phone = entity.phone;
    item.lastSync = entity.lastSync;
    item.contactFullName = entity.fullName;
    item.dateAdded = entity.dateAdded.value_or(now.toLocal());
    item.localData = false;
    return item;
}

ContactViewItem ContactDeviceViewItemExtension::localToViewItem(const DeviceAddressBookContact& contact,
                                                                const common::DateTime& now) {
    ContactViewItem item;
    item.firstName = orEmpty(contact.firstName);
    item.lastName = orEmpty(contact.lastName);
    item.middleName = contact.middleName;
    // The space is added even if a name is missing, so a contact with neither name gets a single
    // space.
    item.contactFullName = item.firstName + u' ' + item.lastName;
    item.actionType = ContactActionType::none;
    if (!contact.phones.isEmpty()) {
        // Only the first phone is used. Its normalised form is preferred, but an empty one gives
        // way to the number as stored on the device.
        const DevicePhone& first = contact.phones.first();
        const bool normalised = first.normalizedNumber && !first.normalizedNumber->isEmpty();
        item.phone = normalised ? *first.normalizedNumber : first.number;
        item.formattedPhoneNumber = first.normalizedNumber;
        if (first.normalizedNumber) item.actionType = ContactActionType::addContact;
    }
    // Every device contact gets the same id, so the id cannot be used to tell two of them apart.
    item.id = 1;
    item.localData = true;
    item.dateAdded = now.toLocal();
    return item;
}

ContactViewItem CurrentUserModelContactExtension::entityToItem(const AppUserViewModel& user,
                                                               const common::DateTime& now) {
    // Without a core user a default one is read, so the fields below need no checks for absence.
    const shared::CurrentUserModel core = user.coreUser.value_or(shared::CurrentUserModel());
    ContactViewItem item;
    item.firstName = core.firstName;
    item.lastName = core.lastName;
    item.email = core.email;
    item.contactFullName = core.fullName();
    item.phone = core.phone;
    item.formattedPhoneNumber = core.phone;
    item.jobTitle = user.jobTitle;
    item.website = user.website;
    item.linkedIn = user.linkedin;
    item.birthday = user.birthday;
    item.companyName = user.organization;
    shared::PictureViewItem logo;
    logo.url = core.logoUrl;
    item.companyPhoto = logo;
    AddressViewItem address;
    // The address is set in the item even if the user has none; it then has id 1 and default
    // texts.
    address.id = 1;
    if (user.address) {
        address.street = user.address->street;
        address.city = user.address->city;
        address.state = user.address->state;
        address.zipCode = user.address->postalCode;
        address.country = user.address->country;
    }
    item.address = address;
    shared::PictureViewItem photo;
    photo.url = core.photo.file;
    photo.id = core.photo.photoId;
    item.photo = photo;
    item.id = 0;
    item.dateAdded = now.toLocal();
    item.localData = false;
    return item;
}

CurrentUserItem CurrentUserModelExtension::toItem(const AppUserViewModel& user) {
    // As in the contact mapping, a missing core user is replaced by a default one, so names and
    // picture addresses come from its defaults.
    const shared::CurrentUserModel core = user.coreUser.value_or(shared::CurrentUserModel());
    CurrentUserItem item;
    item.firstName = core.firstName;
    item.lastName = core.lastName;
    item.photoUrl = core.photo.file;
    item.company.companyName = orEmpty(user.organization);
    item.company.jobTitle = orEmpty(user.jobTitle);
    item.company.logoUrl = core.logoUrl;
    return item;
}

NotificationViewItem NotificationExtension::toItem(const domain::NotificationEntity& entity) {
    NotificationViewItem item;
    item.id = entity.id;
    item.title = orEmpty(entity.title);
    item.body = orEmpty(entity.body);
    item.dateTime = entity.dateTime;
    // addContact is the fallback for a type that cannot be decoded, so the item has a type in
    // either case.
    item.type = fromWireOr(entity.type, NotificationType::addContact);
    item.contactIds = entity.contactIds;
    return item;
}

}  // namespace networking
