/*
 * Checks how entities from the service become view models and then display items, together with
 * the reminder selectors, date texts, icons and form items around them. The usual path runs from a
 * domain entity through entityToModel to modelToViewItem or modelToItem, while entityToViewItem
 * goes from an entity straight to a row. The tests share a fixture that fixes the zone and the
 * current moment, and they pass that moment in, so results do not depend on the machine's clock.
 * Two helpers build a minimal reminder and contact, which the tests then extend. The zone and the
 * translation locale last beyond a single call, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <QLocale>

#include "networking/util/enums.h"
#include "networking/util/enums_icons.h"
#include "networking/util/model_mapping.h"
#include "networking/util/reminder_selectors.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/section_items.h"
#include "shared/framework/translations.h"
#include "testing/time_zone.h"

using namespace networking;
using common::DateTime;

namespace {

// Mapping runs at a known moment in a known zone.
class Mappings : public ::testing::Test {
protected:
    // Must stay declared before now: members are initialised in declaration order, and
    // DateTime::local needs the zone to be in force already.
    testing_support::TimeZoneScope zone{"Europe/Bucharest"};
    // A Wednesday in winter time, two hours ahead of UTC, so this is 12:07 UTC. The week texts and
    // the reminder offsets below are worked out from it.
    const DateTime now = DateTime::local(2025, 3, 5, 14, 7, 0);
};

// Without freq the reminder is a one-time one; with freq and no parent it is the definition of a
// recurring one; with a parent it is an occurrence of that definition. The contact is 7, the id
// that contact() uses.
domain::ReminderEntity reminder(qint64 id, DateTime start, std::optional<QString> freq = std::nullopt,
                                std::optional<qint64> parent = std::nullopt) {
    domain::ReminderEntity r;
    r.id = id;
    r.dateStart = start;
    r.repetitionFreq = std::move(freq);
    r.parentReminder = parent;
    r.statusType = QStringLiteral("active");
    r.contact = 7;
    return r;
}

// Leaves out the full name, the date added and the lists, so a test that uses it unchanged sees
// what the mapping does with absent values.
domain::ContactEntity contact() {
    domain::ContactEntity c;
    c.id = 7;
    c.userId = QStringLiteral("u-1");
    c.firstName = QStringLiteral("Ana");
    c.lastName = QStringLiteral("Pop");
    c.phone = QStringLiteral("40722000111");
    return c;
}

}  // namespace

// Service texts to values: the first value of that wire value, else each
// use's default.
TEST_F(Mappings, WireValuesReadTheFirstMatchAndUnknownTextsTheUsesDefault) {
    // A text that matches no value gives nullopt here. The fallback is chosen by the mapping that
    // calls fromWire, which is why the defaults further down differ from one type to another.
    EXPECT_EQ(fromWire<RecurrenceType>("WEEKLY"), RecurrenceType::week);
    EXPECT_EQ(fromWire<InteractionType>("in_person"), InteractionType::inPerson);
    EXPECT_EQ(fromWire<InteractionType>("other"), InteractionType::contacted);
    EXPECT_EQ(fromWire<NotificationType>("upcoming_reminder"), NotificationType::remindContact);
    EXPECT_EQ(fromWire<WeekDayType>("SU"), WeekDayType::sunday);
    EXPECT_EQ(fromWire<RecurrenceType>("weekly"), std::nullopt);  // rule values are upper case

    domain::InteractionEntity fax;
    fax.interactionType = QStringLiteral("fax");
    fax.datetime = now;
    // The unknown text "fax" ends as called, the default for an interaction.
    EXPECT_EQ(InteractionModelExtension::entityToModel(fax, now).interactionType, InteractionType::called);

    ReminderViewModel odd;
    odd.statusType = QStringLiteral("snoozed");
    // An unknown status and an absent one both end as missed, and only a text that matches, such
    // as "completed" below, gives another status.
    EXPECT_EQ(ReminderItemExtension::modelToItem(odd).statusType, ReminderStatusType::missed);
    odd.statusType.reset();
    EXPECT_EQ(ReminderItemExtension::modelToItem(odd).statusType, ReminderStatusType::missed);
    odd.statusType = QStringLiteral("completed");
    EXPECT_EQ(ReminderItemExtension::modelToItem(odd).statusType, ReminderStatusType::completed);

    // "HOURLY" is no known frequency. It is dropped, not replaced by a default, so the mapped
    // reminder reads as one without repetition.
    domain::ReminderEntity yearly = reminder(1, now, QStringLiteral("HOURLY"));
    EXPECT_EQ(ReminderModelExtension::entityToModel(yearly).repetitionFreq, std::nullopt);

    domain::NotificationEntity n;
    n.type = QStringLiteral("birthday");
    // The type falls back to addContact, and the absent title becomes an empty string.
    EXPECT_EQ(NotificationExtension::toItem(n).type, NotificationType::addContact);
    EXPECT_EQ(NotificationExtension::toItem(n).title, QString());
    n.type = QStringLiteral("share_contact");
    n.title = QStringLiteral("Shared");
    EXPECT_EQ(NotificationExtension::toItem(n).type, NotificationType::shareContact);
    EXPECT_EQ(NotificationExtension::toItem(n).title, "Shared");

    EXPECT_EQ(textForm(MenuItemType::internalRelationships), "MenuItemType.internalRelationships");
    // This count has to change together with the enum when a menu entry is added or removed.
    EXPECT_EQ(allValues<MenuItemType>().size(), 17);
}

// Absent lists become empty lists, except groups, where absent and empty stay two different
// states: nullopt means the groups are not known, an empty list means there are none.
TEST_F(Mappings, AContactEntityBecomesAModelWithEveryListButTheGroups) {
    domain::ContactEntity bare = contact();
    const ContactViewModel model = ContactModelExtension::entityToModel(bare, now);
    EXPECT_TRUE(model.reminders.isEmpty());
    EXPECT_TRUE(model.interactions.isEmpty());
    EXPECT_TRUE(model.tags.isEmpty());
    EXPECT_FALSE(model.groups.has_value());
    EXPECT_EQ(model.dateAdded, now);  // no date added: the time of the mapping
    EXPECT_EQ(model.fullName, QString());

    domain::ContactEntity full = contact();
    // Deliberately different from first plus last name, so the checks below can tell which of the
    // two a field was built from.
    full.fullName = QStringLiteral("Ana Maria Pop");
    full.reminders = QList<domain::ReminderEntity>{reminder(3, now)};
    full.groups = QList<domain::GroupEntity>{};
    full.tags = QList<domain::TagEntity>{{4, QStringLiteral("family")}, {5, QStringLiteral("work")}};
    domain::OpportunityEntity deal{81, QStringLiteral("Renewal"), QStringLiteral("1200"), {}, QStringLiteral("Lee")};
    full.leads = {{9, QStringLiteral("Lee"), QStringLiteral("Lead"), QStringLiteral("+4072"), {deal}}};
    const ContactViewModel mapped = ContactModelExtension::entityToModel(full, now);
    EXPECT_EQ(mapped.fullName, "Ana Maria Pop");
    ASSERT_EQ(mapped.reminders.size(), 1);
    // The reminder takes the contact's first and last name, "Ana Pop", and not the full name "Ana
    // Maria Pop".
    EXPECT_EQ(mapped.reminders[0].contactName, "Ana Pop");
    ASSERT_TRUE(mapped.groups.has_value());
    EXPECT_TRUE(mapped.groups->isEmpty());  // known and empty, not absent
    // The opportunity keeps its id: its related contacts are asked for by it.
    EXPECT_EQ(mapped.leads[0].opportunities[0].id, 81);
    EXPECT_EQ(MapLeadModelToItem::toItem(mapped.leads[0]).opportunities[0].id, 81);

    // Tags compare in order.
    domain::ContactEntity swapped = full;
    // swapped is a copy of full, and the non-const access detaches its tag list, so full keeps its
    // order and can still be mapped and compared with mapped below.
    std::swap((*swapped.tags)[0], (*swapped.tags)[1]);
    EXPECT_NE(ContactModelExtension::entityToModel(swapped, now), mapped);
    EXPECT_EQ(ContactModelExtension::entityToModel(full, now), mapped);
    // Equal models must hash alike, or lookups in a hash container would miss them.
    EXPECT_EQ(qHash(ContactModelExtension::entityToModel(full, now)), qHash(mapped));
}

// The whole text is compared, so a renamed, added or reordered field shows up here. Absent
// optionals print as null, while contactName is a plain string and prints as nothing when empty.
TEST_F(Mappings, TheReminderTextFormListsItsFieldsInOrder) {
    ReminderViewModel r;
    r.id = 4;
    r.dateStart = DateTime::utc(2025, 3, 5, 12);
    r.repetitionFreq = RecurrenceType::week;
    r.specificDays = {QStringLiteral("MO")};
    r.contact = 7;
    EXPECT_EQ(r.toString(),
              "ReminderViewModel(id: 4, dateStart: 2025-03-05T12:00:00.000Z, repetitionFreq: RecurrenceType.week, "
              "repetitionInterval: null, specificDays: [MO], message: null, contact: 7, contactName: , "
              "parentReminder: null, contactCrmId: null, statusType: null, name: null)");
}

// The relationship summary of a contact from its reminders and interactions.
TEST_F(Mappings, TheContactItemCarriesItsRelationshipSummary) {
    // A contact with no reminders and no interactions still gets a relationship summary: the last
    // contact falls back to the date added and the reminder id to 0.
    ContactViewModel model = ContactModelExtension::entityToModel(contact(), now);
    ContactViewItem item = ContactViewItemExtension::modelToViewItem(model, now);
    ASSERT_TRUE(item.relationship);
    EXPECT_EQ(item.relationship->lastContact, model.dateAdded);  // no interactions
    EXPECT_FALSE(item.relationship->lastInteractionText);
    EXPECT_EQ(item.relationship->reminderId, 0);
    EXPECT_EQ(item.reminderStatus, ReminderStatusType::missed);  // no reminder id, no status
    // The presence of a reminder id alone turns the status from missed to active; the model still
    // has no reminders in its list.
    model.reminderId = 12;
    EXPECT_EQ(ContactViewItemExtension::modelToViewItem(model, now).reminderStatus, ReminderStatusType::active);

    // Only one-time reminders: the first a minute ahead, no frequency text.
    domain::ContactEntity once = contact();
    // The offsets sit on both sides of the limit: 59 seconds is too soon, 60 seconds is just
    // enough, so reminder 2 is picked although reminder 1 starts earlier.
    once.reminders = QList<domain::ReminderEntity>{reminder(1, now.addSeconds(59)), reminder(2, now.addSeconds(60)),
                                                   reminder(3, now.addSeconds(30 * 60))};
    domain::InteractionEntity call;
    call.interactionType = QStringLiteral("call");
    call.datetime = DateTime::utc(2025, 2, 28, 23, 30);
    domain::InteractionEntity text = call;
    text.interactionType = QStringLiteral("text");
    // 23:30 UTC on 4 March is 01:30 on 5 March in Bucharest. The same moment therefore reads "Mar
    // 4" in the summary, which keeps the zone it was sent in, and "Mar 5, 2025 - 01:30" in the
    // interaction's own text, which is local.
    text.datetime = DateTime::utc(2025, 3, 4, 23, 30);  // already the 5th in Bucharest
    once.interactions = QList<domain::InteractionEntity>{call, text};
    item = ContactViewItemExtension::modelToViewItem(ContactModelExtension::entityToModel(once, now), now);
    EXPECT_EQ(item.relationship->reminderId, 2);
    EXPECT_FALSE(item.relationship->frequencyText);
    EXPECT_EQ(item.relationship->nextReminder, now.addSeconds(60));
    EXPECT_EQ(item.relationship->lastInteractionText, "Mar 4");  // as sent, not in local time
    EXPECT_EQ(item.relationship->lastContact, text.datetime);
    ASSERT_EQ(item.relationship->interactions.size(), 2);
    EXPECT_EQ(item.relationship->interactions[1].dateText, "Mar 5, 2025 - 01:30");
    EXPECT_EQ(item.relationship->interactions[1].interactionType, InteractionType::messaged);

    // A recurring reminder: the earliest one is the parent (the later one of a tie).
    domain::ContactEntity recurring = contact();
    // Reminders 6 and 7 tie at 600 seconds, ahead of 5 at 3600, and the one later in the list
    // wins, so 7 is the parent. Reminder 8 starts before them all but has no frequency, so it
    // cannot be the parent; as an occurrence it supplies the next date instead.
    recurring.reminders = QList<domain::ReminderEntity>{
        reminder(5, now.addSeconds(3600), QStringLiteral("WEEKLY")), reminder(6, now.addSeconds(600), "MONTHLY"),
        reminder(7, now.addSeconds(600), QStringLiteral("DAILY")), reminder(8, now.addSeconds(120), {}, 5)};
    (*recurring.reminders)[1].repetitionInterval = 3;
    item = ContactViewItemExtension::modelToViewItem(ContactModelExtension::entityToModel(recurring, now), now);
    EXPECT_EQ(item.relationship->reminderId, 7);
    // The text comes from the chosen parent, reminder 7. Had the tie gone to reminder 6, which
    // repeats monthly with an interval of 3, the text would not be "Daily".
    EXPECT_EQ(item.relationship->frequencyText, "Daily");
    EXPECT_EQ(item.relationship->nextReminder, now.addSeconds(120));  // the occurrence, not a definition
}

// The date texts, read as Qt reads the zone, every 7 minutes across the
// days the clocks change in Bucharest and in New York (each day twice: the
// second time from the day's kept texts), and a moment formatted in one zone
// and then in another.
TEST_F(Mappings, DateTextsFollowTheZoneAcrossItsChanges) {
    // A fixed locale keeps the expected month names the same whatever the machine's own locale is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Compares one moment's texts and fields with what Qt gives. The interaction text is expected
    // in local time whatever form the moment has, while the other formatters keep the moment's own
    // form, so a UTC moment has to give UTC texts there.
    const auto expectAsQt = [&english](const DateTime& moment) {
        const QDateTime shown = moment.toQDateTime();
        InteractionViewModel model;
        model.datetime = moment;
        EXPECT_EQ(InteractionItemExtension::modelToViewItem(model).dateText,
                  english.toString(moment.toLocal().toQDateTime(), QStringLiteral("MMM d, yyyy - HH:mm")))
            << moment.microsecondsSinceEpoch();
        EXPECT_EQ(formatYearMonthDay(moment), english.toString(shown, QStringLiteral("MMM d, yyyy")));
        EXPECT_EQ(formatMonthDay(moment), english.toString(shown, QStringLiteral("MMM d")));
        EXPECT_EQ(formatHourMinute(moment), english.toString(shown, QStringLiteral("HH:mm")));
        const DateFields fields = fieldsOf(moment);
        EXPECT_EQ(QDate(fields.year, fields.month, fields.day), shown.date());
        // Both sides are built from hour and minute alone, because the moments carry 13 seconds
        // that the fields are not compared on.
        EXPECT_EQ(QTime(fields.hour, fields.minute), QTime(shown.time().hour(), shown.time().minute()));
    };
    // The start times are in UTC and lie hours before the change, so two days from there cover the
    // hours before it, the change itself and the days after. For example, Bucharest moves its
    // clocks at 01:00 UTC on 30 March, 13 hours after the first start.
    const struct {
        const char* zone;
        DateTime from;  // two days of every 7 minutes from here
    } days[] = {
        {"Europe/Bucharest", DateTime::utc(2025, 3, 29, 12)},   // 03:00 becomes 04:00 on the 30th
        {"Europe/Bucharest", DateTime::utc(2025, 10, 25, 12)},  // 04:00 becomes 03:00 on the 26th
        {"America/New_York", DateTime::utc(2025, 3, 8, 18)},    // 02:00 becomes 03:00 on the 9th
        {"America/New_York", DateTime::utc(2024, 12, 31, 12)},  // a new year, no change
        {"UTC", DateTime::utc(1969, 12, 31, 12)},               // before the epoch
    };
    for (const auto& day : days) {
        // Hides the fixture's zone for this round of the loop only; the zone in force before
        // returns when the round ends.
        testing_support::TimeZoneScope zone(day.zone);
        for (int pass = 0; pass < 2; ++pass)
            for (qint64 minutes = 0; minutes < 2 * 24 * 60; minutes += 7) {
                // The 13 seconds matter before the epoch. 12:00:13 on 31 December 1969 is -43187
                // seconds, or about -719.8 minutes: rounding down gives -720 and 12:00, while
                // cutting towards zero would give -719 and 12:01.
                expectAsQt(day.from.addSeconds(minutes * 60 + 13).toLocal());
                expectAsQt(day.from.addSeconds(minutes * 60 + 13));  // a moment in UTC stays in UTC
                // The expectations inside the lambda do not stop the test, so without this check
                // one wrong rule would report hundreds of moments. It ends the test at the first
                // one and names the zone.
                ASSERT_FALSE(HasFailure()) << day.zone << " from " << day.from.microsecondsSinceEpoch();
            }
    }

    // Made local while Bucharest is in force: 03:30 UTC is 05:30 there.
    const DateTime moment = DateTime::utc(2025, 3, 5, 3, 30).toLocal();
    EXPECT_EQ(formatYearMonthDay(moment) + u' ' + formatHourMinute(moment), "Mar 5, 2025 05:30");
    {
        // A local moment is read in the zone in force when it is formatted, not the one in force
        // when toLocal was called. New York is five hours behind UTC on this date, which gives
        // 22:30 on the day before.
        testing_support::TimeZoneScope zone("America/New_York");
        EXPECT_EQ(formatYearMonthDay(moment) + u' ' + formatHourMinute(moment), "Mar 4, 2025 22:30");
    }
    // Back in Bucharest the first text has to return, so a day text kept for New York must not be
    // used for another zone.
    EXPECT_EQ(formatYearMonthDay(moment) + u' ' + formatHourMinute(moment), "Mar 5, 2025 05:30");
}

// A model the mapping owns gives the same item as one it is lent, and a
// lent one is left as it was.
TEST_F(Mappings, AnOwnedModelGivesTheItemALentOneGives) {
    // Nearly every field gets its own recognisable value, so one that is lost or swapped while the
    // model is mapped changes the result.
    domain::ContactEntity e = contact();
    e.userId = QStringLiteral("u-9");
    e.email = QStringLiteral("ana@example.com");
    e.formattedPhoneNumber = QStringLiteral("+40 722 000 111");
    e.organization = QStringLiteral("Northwind");
    e.jobTitle = QStringLiteral("Buyer");
    e.birthday = QStringLiteral("1990-04-01");
    e.linkedin = QStringLiteral("in/ana");
    e.webLink = QStringLiteral("ana.example.com");
    e.generalNotes = QStringLiteral("Likes tea");
    e.fullName = QStringLiteral("Ana Maria Pop");
    e.leadIds = {3, 4};
    e.opportunities = {8};
    e.image = domain::AttachmentEntity{5, QStringLiteral("https://files/ana.png"), std::nullopt, QString()};
    e.reminders = QList<domain::ReminderEntity>{reminder(1, now.addSeconds(600), QStringLiteral("WEEKLY")),
                                                reminder(2, now.addSeconds(900), {}, 1)};
    (*e.reminders)[0].specificDays = QList<QString>{QStringLiteral("MO"), QStringLiteral("TH")};
    (*e.reminders)[1].message = QStringLiteral("Ask about the offer");
    domain::InteractionEntity call;
    call.id = 11;
    call.interactionType = QStringLiteral("call");
    call.datetime = DateTime::utc(2025, 3, 1, 9, 15);
    call.message = QStringLiteral("Talked");
    // Both entries start as the same call, id and message included; the next line gives the second
    // its own time, so the two differ only by that.
    e.interactions = QList<domain::InteractionEntity>{call, call};
    (*e.interactions)[1].datetime = DateTime::utc(2025, 3, 4, 18, 5);
    e.tags = QList<domain::TagEntity>{{4, QStringLiteral("family")}};
    domain::GroupEntity group;
    group.id = 2;
    group.title = QStringLiteral("Clients");
    e.groups = QList<domain::GroupEntity>{group};

    // Being const and named, this model can only be read by the mapping. The second mapping below
    // gets a temporary, whose contents may be moved out.
    const ContactViewModel lentModel = ContactModelExtension::entityToModel(e, now);
    const ContactViewItem lent = ContactViewItemExtension::modelToViewItem(lentModel, now);
    // Compared with a freshly mapped model after the item was made, to show that making the item
    // took nothing out of the lent one.
    EXPECT_EQ(lentModel, ContactModelExtension::entityToModel(e, now));
    const ContactViewItem owned =
        ContactViewItemExtension::modelToViewItem(ContactModelExtension::entityToModel(e, now), now);

    // Checks such as this one, with the value written out, are needed beside the comparison: if
    // both ways lost the same field, the two items would still be equal.
    EXPECT_EQ(owned.firstName, "Ana");
    EXPECT_EQ(owned.contactId, "u-9");
    EXPECT_EQ(owned.website, "ana.example.com");
    // Collects the plain fields into a tuple so that they compare in one step. The photo is
    // compared by its url, with an empty string for no photo. Lists of items and the relationship
    // are compared separately below, and a new plain field has to be added here to be covered.
    const auto fields = [](const ContactViewItem& i) {
        return std::tuple(i.id, i.contactId, i.crmId, i.localData, i.firstName, i.lastName, i.phone,
                          i.formattedPhoneNumber, i.companyName, i.jobTitle, i.email, i.website, i.contactFullName,
                          i.birthday, i.linkedIn, i.reminderId, i.leadIds, i.opportunityIds, i.dateAdded, i.lastSync,
                          i.reminderStatus, i.photo ? i.photo->url : QString());
    };
    EXPECT_TRUE(fields(owned) == fields(lent));
    ASSERT_EQ(owned.reminders.size(), 2);
    for (qsizetype r = 0; r < 2; ++r) {
        const ReminderViewItem &a = owned.reminders[r], &b = lent.reminders[r];
        EXPECT_TRUE(std::tuple(a.id, a.contact, a.dateStart, a.repetitionFreq, a.specificDays, a.message, a.statusType,
                               a.parentReminder) == std::tuple(b.id, b.contact, b.dateStart, b.repetitionFreq,
                                                               b.specificDays, b.message, b.statusType,
                                                               b.parentReminder))
            << r;
    }
    EXPECT_EQ(owned.reminders[0].specificDays, (QList<QString>{"MO", "TH"}));
    EXPECT_EQ(owned.reminders[1].message, "Ask about the offer");
    // An assertion and not an expectation, since the next line dereferences both.
    ASSERT_TRUE(owned.relationship && lent.relationship);
    const RelationshipViewItem &a = *owned.relationship, &b = *lent.relationship;
    EXPECT_TRUE(std::tuple(a.reminderId, a.generalNotes, a.frequencyText, a.nextReminder, a.lastInteractionText,
                           a.lastContact) == std::tuple(b.reminderId, b.generalNotes, b.frequencyText, b.nextReminder,
                                                        b.lastInteractionText, b.lastContact));
    EXPECT_EQ(a.generalNotes, "Likes tea");
    ASSERT_EQ(a.interactions.size(), 2);
    for (qsizetype k = 0; k < 2; ++k)
        EXPECT_TRUE(std::tuple(a.interactions[k].dateText, a.interactions[k].message, a.interactions[k].id,
                               a.interactions[k].datetime) ==
                    std::tuple(b.interactions[k].dateText, b.interactions[k].message, b.interactions[k].id,
                               b.interactions[k].datetime))
            << k;
    EXPECT_EQ(a.interactions[1].message, "Talked");
    ASSERT_EQ(owned.tags.size(), 1);
    EXPECT_EQ(owned.tags[0].title, lent.tags[0].title);
    EXPECT_EQ(owned.tags[0].title, "family");
    ASSERT_EQ(owned.groups.size(), 1);
    EXPECT_EQ(owned.groups[0].title, "Clients");
}

// The selectors read the list in place; their answers as the rules have them.
TEST_F(Mappings, SelectorsPickTheirReminderByStartAndKind) {
    // Builds a reminder that starts the given number of seconds from now. Recurring without a
    // parent makes a definition; a parent makes an occurrence.
    const auto at = [this](qint64 id, qint64 seconds, bool recurring, std::optional<qint64> parent = std::nullopt) {
        ReminderViewModel r;
        r.id = id;
        r.dateStart = now.addSeconds(seconds);
        if (recurring) r.repetitionFreq = RecurrenceType::week;
        r.parentReminder = parent;
        return r;
    };
    // parent and fallback are positions in the list, not ids, with -1 for none. The parent is the
    // earliest recurring reminder, even one in the past, and a tie goes to the later position. The
    // fallback is the first in list order that is at least a minute ahead, so with offsets 59,
    // 7200 and 60 it is position 1. The next date is the earliest one at least a minute ahead,
    // here 60, and skips definitions.
    const struct {
        const char* what;
        QList<ReminderViewModel> reminders;
        qsizetype parent;
        qsizetype fallback;
        std::optional<qint64> nextInSeconds;
    } cases[] = {
        {"none", {}, -1, -1, std::nullopt},
        {"only past", {at(1, -600, false), at(2, 59, true)}, 1, -1, std::nullopt},
        {"tie: the later recurring one", {at(1, 600, true), at(2, 600, true), at(3, 900, true)}, 1, 0, std::nullopt},
        {"definitions left out of the next", {at(1, 120, true), at(2, 3600, false), at(3, 600, false, 1)}, 0, 0, 600},
        {"earliest of the one-time ones", {at(1, 59, false), at(2, 7200, false), at(3, 60, false)}, -1, 1, 60},
        {"out of order", {at(1, 9000, false), at(2, 300, false), at(3, 300, false)}, -1, 0, 300},
    };
    // The index functions and the ones that return a reminder are checked against the same row, so
    // the two forms must agree on every case, including the empty list.
    for (const auto& c : cases) {
        EXPECT_EQ(parentReminderIndex(c.reminders), c.parent) << c.what;
        EXPECT_EQ(defaultParentReminderIndex(c.reminders, now), c.fallback) << c.what;
        EXPECT_EQ(getParentReminder(c.reminders),
                  c.parent >= 0 ? std::optional(c.reminders.at(c.parent)) : std::nullopt)
            << c.what;
        EXPECT_EQ(getDefaultParentReminder(c.reminders, now),
                  c.fallback >= 0 ? std::optional(c.reminders.at(c.fallback)) : std::nullopt)
            << c.what;
        EXPECT_EQ(getNextReminderDateTime(c.reminders, now),
                  c.nextInSeconds ? std::optional(now.addSeconds(*c.nextInSeconds)) : std::nullopt)
            << c.what;
    }
}

TEST_F(Mappings, ContactEntitiesBecomeRowsAndCrmRowsGetThePlus) {
    // The plus is added for the crm action alone, is not doubled when the number already has one,
    // and is not put before an empty phone.
    const struct {
        const char* phone;
        std::optional<ContactActionType> action;
        const char* shown;
    } cases[] = {
        {"40722000111", ContactActionType::crm, "+40722000111"},
        {"+40722000111", ContactActionType::crm, "+40722000111"},
        {"40722000111", ContactActionType::details, "40722000111"},
        {"40722000111", std::nullopt, "40722000111"},
        {"", ContactActionType::crm, ""},
    };
    for (const auto& c : cases) {
        domain::ContactEntity e = contact();
        e.phone = QString::fromLatin1(c.phone);
        EXPECT_EQ(ContactEntityExtension::entityToViewItem(e, c.action, now).phone, c.shown) << c.phone;
    }
    domain::ContactEntity e = contact();
    e.reminders = QList<domain::ReminderEntity>{reminder(1, now.addSeconds(-60)), reminder(2, now.addSeconds(90))};
    domain::GroupEntity group;
    group.title = QStringLiteral("Friends");
    e.groups = QList<domain::GroupEntity>{group};
    domain::OpportunityEntity kept{3, QStringLiteral("Kept"), {}, {}, {}};
    // Has a title but no id, and the missing id is what keeps it out of the row.
    domain::OpportunityEntity unnamed{std::nullopt, QStringLiteral("Dropped"), {}, {}, {}};
    e.leads = {{9, {}, {}, QString(), {kept, unnamed}}};
    // Goes from the entity straight to the row with no action. Reminder 1 is a minute in the past,
    // so reminder 2, 90 seconds ahead, supplies the reminder id.
    const ContactViewItem row = ContactEntityExtension::entityToViewItem(e, std::nullopt, now);
    EXPECT_EQ(row.reminderId, 2);
    EXPECT_EQ(row.dateAdded, now);
    EXPECT_EQ(row.contactId, "u-1");
    ASSERT_EQ(row.leadViewItems.size(), 1);
    ASSERT_EQ(row.leadViewItems[0].opportunities.size(), 1);  // only those with an id
    EXPECT_EQ(row.leadViewItems[0].opportunities[0].id, 3);
    // A group without id: chip 0 from an entity, 1 from a model, a group item 0.
    EXPECT_EQ(row.groups[0].id, 0);
    GroupViewModel groupModel = GroupEntityToModelExtension::entityToViewModel(group);
    ContactViewModel withGroup;
    withGroup.groups = QList<GroupViewModel>{groupModel};
    EXPECT_EQ(ContactViewItemExtension::modelToViewItem(withGroup, now).groups[0].id, 1);
    const GroupViewItem groupItem = GroupModelToItemExtension::viewModelToItem(groupModel);
    EXPECT_EQ(groupItem.id, 0);
    // The group item brings its own controller, which starts at false.
    ASSERT_TRUE(groupItem.expandableController);
    EXPECT_FALSE(groupItem.expandableController->value());
}

TEST_F(Mappings, DeviceContactsTakeTheirFirstPhone) {
    // The formatted number is used as the phone when it has text; when it is present but empty,
    // the number as typed is used. The action depends only on whether a formatted number is
    // present, so the empty one still gives addContact and the absent one gives none. Phones after
    // the first are ignored.
    const struct {
        QList<DevicePhone> phones;
        const char* phone;
        std::optional<QString> formatted;
        ContactActionType action;
    } cases[] = {
        {{{"0722 000 111", QStringLiteral("+40722000111")}, {"1", {}}},
         "+40722000111",
         "+40722000111",
         ContactActionType::addContact},
        {{{"0722 000 111", QString()}}, "0722 000 111", QString(), ContactActionType::addContact},
        {{{"0722 000 111", std::nullopt}}, "0722 000 111", std::nullopt, ContactActionType::none},
        {{}, "", std::nullopt, ContactActionType::none},
    };
    for (const auto& c : cases) {
        const ContactViewItem item = ContactDeviceViewItemExtension::localToViewItem(
            {QStringLiteral("Ana"), QStringLiteral("M"), std::nullopt, c.phones}, now);
        EXPECT_EQ(item.phone, c.phone);
        EXPECT_EQ(item.formattedPhoneNumber, c.formatted) << c.phone;
        EXPECT_EQ(item.actionType, c.action) << c.phone;
        EXPECT_EQ(item.id, 1);
        EXPECT_TRUE(item.localData);
        // The absent third value still leaves the joining space at the end, and the "M" does not
        // appear in the name.
        EXPECT_EQ(item.contactFullName, "Ana ");
        EXPECT_EQ(item.getFullName(), "Ana ");
    }
    ContactViewItem named;
    named.firstName = QStringLiteral("Ana");
    named.lastName = QStringLiteral("Pop");
    // An empty full name makes getFullName join the first and last names; in the loop above it
    // returned the stored full name instead.
    named.contactFullName = QString();
    EXPECT_EQ(named.getFullName(), "Ana Pop");
}

// The card joins the parts that are present with commas, and the page puts each on a labelled
// line. Absent parts leave neither a separator nor an empty label in either form.
TEST_F(Mappings, AddressesReadAsLinesForThePageAndTheCard) {
    AddressViewItem zipOnly;
    zipOnly.zipCode = QStringLiteral("010101");
    EXPECT_EQ(zipOnly.fullAddressProfileCard(), "010101");
    AddressViewItem cityCountry;
    cityCountry.city = QStringLiteral("Cluj");
    cityCountry.country = QStringLiteral("Romania");
    EXPECT_EQ(cityCountry.fullAddressProfileCard(), "Cluj, Romania");
    // The literal holds a letter outside ASCII, so this file has to be saved and compiled as UTF-8
    // for the comparison below to hold.
    cityCountry.street = QStringLiteral("Str. Lungă 3");
    cityCountry.addressType = AddressType::work;
    EXPECT_EQ(cityCountry.fullAddressRelationships(), "Type: work\nStreet: Str. Lungă 3\nCity: Cluj\nCountry: Romania");

    // A user with nothing filled in: the item's id falls back to 0 and the id of its empty address
    // to 1.
    AppUserViewModel user;
    const ContactViewItem own = CurrentUserModelContactExtension::entityToItem(user, now);
    ASSERT_TRUE(own.address);  // always an address, empty without one
    EXPECT_EQ(own.address->id, 1);
    EXPECT_EQ(own.address->fullAddressProfileCard(), QString());
    EXPECT_EQ(own.id, 0);
}

// Weeks run Monday to Sunday; the bounds keep the time of day.
TEST_F(Mappings, WeekBoundsOnAMondayASundayAndAcrossANewYear) {
    // 31 December 2025 is a Wednesday, so its week starts two days earlier, on the 29th, and ends
    // four days later, on 4 January. The text carries one year, that of the last day, hence 2026.
    const struct {
        DateTime now;
        DateTime first;
        DateTime last;
        const char* text;
    } cases[] = {
        {DateTime::local(2025, 12, 8, 9, 30), DateTime::local(2025, 12, 8, 9, 30), DateTime::local(2025, 12, 14, 9, 30),
         "8 Dec - 14 Dec, 2025"},
        {DateTime::local(2025, 12, 14, 22), DateTime::local(2025, 12, 8, 22), DateTime::local(2025, 12, 14, 22),
         "8 Dec - 14 Dec, 2025"},
        {DateTime::local(2025, 12, 31, 8), DateTime::local(2025, 12, 29, 8), DateTime::local(2026, 1, 4, 8),
         "29 Dec - 4 Jan, 2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeParser::findFirstDateOfTheWeek(c.now), c.first) << c.text;
        EXPECT_EQ(DateTimeParser::findLastDateOfTheWeek(c.now), c.last) << c.text;
        EXPECT_EQ(DateTimeParser::getWeekDateTime(c.now), c.text);
    }
}

TEST_F(Mappings, SummariesAndSmallItems) {
    domain::SummaryEntity summary;
    // Only the reminders part is filled, so the missing interactions part has to come out as an
    // item with maximum 0 and no options. The maximum of the reminders item is the third number
    // here, 9.
    summary.reminders = domain::ActivitySummaryEntity{2, 0, 9, {{QStringLiteral("done"), 4}}};
    const SummaryActivityViewItem activity = EntityViewItemExtension::entityToActivityItem(summary, now);
    EXPECT_EQ(activity.interactions.maxValue, 0);  // no interactions summary
    EXPECT_TRUE(activity.interactions.options.isEmpty());
    EXPECT_EQ(activity.interactions.titleKey, "interactions");
    EXPECT_EQ(activity.reminders.maxValue, 9);
    ASSERT_EQ(activity.reminders.options.size(), 1);
    EXPECT_EQ(activity.reminders.options[0].progressType, OptionProgressType::reminders);
    // The week around the fixture's Wednesday, 5 March, from Monday the 3rd to Sunday the 9th.
    EXPECT_EQ(activity.reminders.weekText, "3 Mar - 9 Mar, 2025");
    EXPECT_FALSE(activity.relationships);

    RelationshipsSummaryViewItem counts;
    counts.allRelationships = 10;
    counts.remindersEveryDay = 4;
    // The order is fixed: the total comes first and has no colour of its own, and the daily count
    // comes last.
    const auto recurrence = RelationshipsSummaryMapper::toProgressItems(counts);
    ASSERT_EQ(recurrence.size(), 5);
    EXPECT_EQ(recurrence[0].labelKey, "relationships");
    EXPECT_FALSE(recurrence[0].color);
    EXPECT_EQ(recurrence[4].labelKey, "daily");
    EXPECT_EQ(recurrence[4].color, QColor(0x14, 0x3E, 0x38));
    EXPECT_EQ(recurrence[4].value, 4);
    EXPECT_EQ(recurrence[0].value, 10);

    SectionHeaderViewItem header;
    // Called twice on the same header to show that the flag is worked out anew each time: an empty
    // action text hides the action and a later text brings it back.
    header.initItem(QString());
    EXPECT_TRUE(header.hideAction);
    header.initItem(QStringLiteral("See all"));
    EXPECT_FALSE(header.hideAction);

    NotificationFilterListViewItem filters;
    filters.initData();
    ASSERT_EQ(filters.filters.size(), 5);
    // After initData only the filter of type none is selected.
    for (const auto& f : filters.filters) EXPECT_EQ(f.isSelected, f.type == NotificationType::none);

    RecurrenceNumberViewItem interval;
    // Set beforehand so that the last check can show that initData clears an old error as well as
    // filling the text and the value.
    interval.field.errorMessageKey = QStringLiteral("select_an_option");
    interval.initData(3);
    EXPECT_EQ(interval.field.text, "3");
    EXPECT_EQ(interval.field.value, 3);
    EXPECT_FALSE(interval.field.errorMessageKey);
}

TEST_F(Mappings, DatesOfTheContactedChoices) {
    // Stepping back a day from the first of a month has to land on the last day of the month
    // before, 28 February in 2025. The time of day is kept.
    const DateTime firstOfMonth = DateTime::local(2025, 3, 1, 10, 15);
    EXPECT_EQ(getDateTime(ContactedDateType::yesterday, firstOfMonth), DateTime::local(2025, 2, 28, 10, 15));
    EXPECT_EQ(getDateTime(ContactedDateType::twoWeeksAgo, DateTime::local(2025, 1, 3, 8)),
              DateTime::local(2024, 12, 20, 8));
    // A custom choice gives back the moment passed in, while never has no date at all.
    EXPECT_EQ(getDateTime(ContactedDateType::custom, firstOfMonth), firstOfMonth);
    EXPECT_EQ(getDateTime(ContactedDateType::never, firstOfMonth), std::nullopt);
}

TEST_F(Mappings, IconsAndColoursOfTheChoices) {
    EXPECT_EQ(icon(SocialCardType::linkedin, false).color, relationship_colors::grey);
    // Alpha is stored as an integer inside QColor, so 0.5 does not come back exactly and needs a
    // tolerance.
    EXPECT_NEAR(icon(SocialCardType::linkedin, true).color->alphaF(), 0.5, 0.01);
    EXPECT_EQ(icon(InteractionType::called).color, relationship_colors::grey);
    // A colour that is passed in takes the place of the grey used by default.
    EXPECT_EQ(icon(InteractionType::called, Qt::white).color, QColor(Qt::white));
    EXPECT_EQ(icon(MenuItemType::dismiss).color, relationship_colors::red);
    EXPECT_EQ(icon(MenuItemType::dismissAll).size, 22);
    EXPECT_EQ(color(ConnectionType::contact), relationship_colors::blue);
    EXPECT_EQ(getIcon(InteractionActionType::email).color, relationship_colors::grey);
    EXPECT_EQ(getIcon(InteractionActionType::call).color, std::nullopt);
    // Every value has an icon of the set.
    for (MenuItemType type : allValues<MenuItemType>())
        EXPECT_TRUE(icon(type).make().isValid()) << textForm(type).toStdString();
    for (NotificationType type : allValues<NotificationType>())
        EXPECT_TRUE(notificationIcon(type).make().isValid()) << textForm(type).toStdString();
    for (InteractionActionType type : allValues<InteractionActionType>())
        EXPECT_TRUE(getIcon(type).make().isValid()) << textForm(type).toStdString();
    for (SocialCardType type : allValues<SocialCardType>()) EXPECT_TRUE(icon(type, true).make().isValid());
}

// The frequency text in the four languages: a day is "daily", an interval
// of 0 or 1 names one unit, others count by the language's plural rule.
TEST_F(Mappings, RecurrenceFrequencyInFourLocales) {
    // The interval of a daily recurrence is ignored: 3 still reads "Daily". Russian picks its form
    // by the last digits, so 2, 5 and 21 take three different ones, with 21 using the singular.
    // Romanian puts "de" before the noun from 20 on, but not for 3.
    const struct {
        const char* language;
        RecurrenceType type;
        qint64 interval;
        const char* text;
    } cases[] = {
        {"en", RecurrenceType::day, 3, "Daily"},
        {"en", RecurrenceType::week, 0, "Weekly"},
        {"en", RecurrenceType::week, 1, "Weekly"},
        {"en", RecurrenceType::week, 3, "Every 3 weeks"},
        {"de", RecurrenceType::month, 1, "Monatlich"},
        {"de", RecurrenceType::year, 2, "Alle 2 Jahre"},
        {"ro", RecurrenceType::week, 3, "La fiecare 3 săptămâni"},
        {"ro", RecurrenceType::month, 20, "La fiecare 20 de luni"},
        {"ru", RecurrenceType::week, 2, "Каждые 2 недели"},
        {"ru", RecurrenceType::week, 5, "Каждые 5 недель"},
        {"ru", RecurrenceType::year, 21, "Каждый 21 год"},
        {"ru", RecurrenceType::month, 1, "Ежемесячно"},
    };
    for (const auto& c : cases) {
        // The translations are one shared instance, so this changes the language for whatever runs
        // after it as well.
        shared::Translations::instance().setLocale(c.language, c.language);
        EXPECT_EQ(getRecurrenceFreq(c.type, c.interval), QString::fromUtf8(c.text)) << c.language;
    }
    // Other tests here expect English texts such as "Daily", so the language has to go back before
    // this test ends.
    shared::Translations::instance().setLocale("en", "en");
}

TEST_F(Mappings, SelectorsUseWholeMinutes) {
    // The limit is inclusive: 59 seconds ahead is not enough, 60 is.
    EXPECT_FALSE(isAtLeastAMinuteAhead(now.addSeconds(59), now));
    EXPECT_TRUE(isAtLeastAMinuteAhead(now.addSeconds(60), now));
    // An empty list is valid input for the selectors and gives no value.
    EXPECT_FALSE(getParentReminder({}));
    EXPECT_FALSE(getDefaultParentReminder({}, now));
    EXPECT_FALSE(getNextReminderDateTime({}, now));
}

TEST_F(Mappings, FormFieldsTakeTheirValues) {
    SetReminderViewItem once(7);
    once.field.errorMessageKey = QStringLiteral("select_date_error");
    // Sets the value and the text together and clears the error left from before.
    once.initDate(QStringLiteral("Today 14:12"));
    EXPECT_EQ(once.field.value, "Today 14:12");
    EXPECT_EQ(once.field.text, "Today 14:12");
    EXPECT_FALSE(once.field.errorMessageKey);
    // Adds the reminder's id and leaves the contact given to the constructor as it was.
    once.initReminder(QStringLiteral("Today 14:12"), 31);
    EXPECT_EQ(once.reminderId, 31);
    EXPECT_EQ(once.contactId, 7);

    RecurrencyReminderViewItem rule;
    EXPECT_FALSE(rule.multiLine);
    ReminderViewModel weekly;
    weekly.repetitionFreq = RecurrenceType::week;
    // The field holds the whole reminder model as its value, not just a date, and taking it
    // switches the item to several lines.
    rule.initDate(weekly);
    EXPECT_EQ(rule.field.value, weekly);
    EXPECT_TRUE(rule.multiLine);

    EXPECT_EQ(SelectedContactedDateViewItem().field.value, ContactedDateType::today);
    RecurrenceItemViewItem frequency;
    EXPECT_EQ(frequency.field.value, RecurrenceType::day);
    // The text starts as the upper-case "DAILY" and changes to the label form, "Month", once
    // setData is called.
    EXPECT_EQ(frequency.field.text, "DAILY");
    frequency.setData(RecurrenceType::month);
    EXPECT_EQ(frequency.field.value, RecurrenceType::month);
    EXPECT_EQ(frequency.field.text, "Month");
    EXPECT_EQ(WeekDayViewItem().days.size(), 7);
    EXPECT_EQ(WeekDayViewItem().days.last().code, "SU");

    // Two rows share the value "ro" and the selected row has another one. Selecting "ro" marks
    // both matching rows, not just the first, and clears the row selected before.
    QList<ListMenuViewItem> rows(3);
    rows[0].value = QStringLiteral("ro");
    rows[1].value = QStringLiteral("de");
    rows[2].value = QStringLiteral("ro");
    rows[1].isSelected = true;
    selectListMenuValue(rows, QStringLiteral("ro"));
    EXPECT_TRUE(rows[0].isSelected);
    EXPECT_FALSE(rows[1].isSelected);
    EXPECT_TRUE(rows[2].isSelected);
}
