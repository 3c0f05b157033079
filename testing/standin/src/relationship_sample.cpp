/*
 * Fills the service with sample records for its first two users, so that the request handlers have
 * something to answer with. addSampleData drives it: it stores the CRM records and named contacts,
 * lets addSampleContacts add a larger generated network, then builds groups, reminders and
 * interactions from the contact ids it got back, so contacts must come first. Reminders,
 * interactions and attachments take ids from the counters that later requests also use, so new
 * records continue after the samples. Times are counted from the given day or the current time,
 * which keeps past and upcoming entries in place whenever it runs.
 */
#include <QColor>

#include "relationship_fields.h"
#include "relationship_pictures.h"
#include "standin/relationship_service.h"

// The sample users' networks: the contacts, their CRM leads and
// opportunities, reminders and interactions.
namespace standin {

using namespace relationship_fields;

namespace {

// The strings are UTF-8, so a reader has to decode them with QString::fromUtf8, as
// addSampleContacts does. Read as Latin-1, names such as Ștefan would come out garbled.
struct Person {
    const char* first;
    const char* last;
};

// People of the sample user's network beyond the named few, in several
// scripts.
const Person kNetwork[] = {
    {"Ștefan", "Rădulescu"},
    {"Jürgen", "Groß"},
    {"Иван", "Петров"},
    {"Ольга", "Смирнова"},
    {"Νίκος", "Παπαδόπουλος"},
    {"佐藤", "花子"},
    {"李", "伟"},
    {"ليلى", "حداد"},
    {"Amélie", "Dubois"},
    {"Søren", "Lund"},
    {"Zoë", "Hart"},
    {"Mateus", "Conceição"},
    {"Aoife", "Ní Bhriain"},
    {"Björn", "Åström"},
    {"Chloé", "Lefèvre"},
    {"Dario", "Esposito"},
    {"Emre", "Yılmaz"},
    {"Fatima", "Zahra"},
    {"Gabriel", "Costa"},
    {"Hana", "Nováková"},
    {"Iker", "Etxeberria"},
    {"Jana", "Horvat"},
    {"Kenji", "Watanabe"},
    {"Lina", "Haddad"},
    {"Magnus", "Berg"},
    {"Nadia", "Popescu"},
    {"Oscar", "Lindqvist"},
    {"Paula", "Moreno"},
    {"Quentin", "Blanc"},
    {"Rosa", "Vidal"},
    {"Sven", "Olsen"},
    {"Tereza", "Kučerová"},
    {"Umar", "Farouk"},
    {"Vera", "Ilić"},
    {"Wiktor", "Zieliński"},
    {"Xenia", "Volkova"},
    {"Yusuf", "Demir"},
    {"Zara", "Malik"},
    {"Andrei", "Munteanu"},
    {"Bianca", "Dumitru"},
    {"Cristian", "Vasile"},
    {"Diana", "Neagu"},
    {"Eugen", "Matei"},
    {"Flavia", "Barbu"},
    {"George", "Enache"},
    {"Horia", "Lungu"},
    {"Irina", "Tudor"},
    {"Luca", "Marin"},
    {"Maria", "Constantin"},
    {"Nicolae", "Ionescu"},
    {"Otilia", "Sandu"},
    {"Petru", "Rusu"},
};

// Picked by index modulo the array size, so the list can grow or shrink without an index running
// past its end. A change of its length does hand different organizations to the generated people.
const char* const kOrganizations[] = {"Studio Nord", "Harbor Labs", "Blue Fjord", "Atelier 9", "Kite & Co"};
const char* const kJobs[] = {"Art director", "Founder", "Product manager", "Architect", "Editor", "Engineer"};

// A phone written one of the ways people write them: E.164, spaced, or
// national with its leading 0; none for every sixth person.
std::optional<QString> phoneOf(int i) {
    // The product and the remainder are taken before the addition, so the number keeps eight
    // digits and digits has nine. For i = 1 it is 20000000 + 7919, which gives 720007919. The same
    // i gives the same phone on every run.
    const QString digits = QStringLiteral("7%1").arg(20000000 + i * 7919 % 9999999, 8, 10, QLatin1Char('0'));
    // With their digits traced through, i = 1 gives +40720007919, i = 2 gives 0720 015 838, i = 3
    // gives +40 720 023 757, i = 4 gives +491520031676 and i = 5 gives 0720039595.
    switch (i % 6) {
        // An index divisible by 6 is also divisible by 3, and addSampleContacts gives those an
        // email. So no generated person ends up with neither phone nor email; keep that in mind
        // when changing either remainder.
        case 0: return std::nullopt;
        case 1: return QStringLiteral("+40") + digits;
        case 2: return QStringLiteral("0") + digits.left(3) + u' ' + digits.mid(3, 3) + u' ' + digits.mid(6);
        case 3: return QStringLiteral("+40 ") + digits.left(3) + u' ' + digits.mid(3, 3) + u' ' + digits.mid(6);
        // The leading 7 is dropped here because the prefix already ends in the start of a mobile
        // number: 720031676 becomes 20031676 after +4915.
        case 4: return QStringLiteral("+4915") + digits.mid(1);
        default: return QStringLiteral("0") + digits;
    }
}

}  // namespace

// Takes the contact by value and overwrites its id, so whatever id the caller had set is lost. The
// returned id is the one to use for groups, reminders and interactions.
qint64 RelationshipService::addContact(Contact contact) {
    contact.id = m_nextContact++;
    // A creation time set by the caller is kept, which lets the samples be older than the moment
    // they are added. Only a contact without one is stamped with the current time.
    if (!contact.createdAt.isValid()) contact.createdAt = QDateTime::currentDateTimeUtc();
    m_contacts.append(std::move(contact));
    // The id is read from the stored element because the parameter has been moved from by now.
    return m_contacts.last().id;
}

// Stores a picture as an attachment that is complete at once, without the separate upload that
// addAttachment expects. The returned id is what a contact keeps as its photo, and open serves the
// bytes under media/.
qint64 RelationshipService::addPicture(qint64 ownerId, const QByteArray& png) {
    Attachment a;
    a.id = m_nextAttachment++;
    a.ownerId = ownerId;
    a.fileName = QStringLiteral("image.png");
    // Built from the id, so it is unique among the samples and the same on each run that adds them
    // in the same order. It cannot equal a token of addAttachment, which consists of hexadecimal
    // digits only.
    a.token = QStringLiteral("sample%1").arg(a.id);
    a.bytes = png;
    // Without this flag open would answer a download with 404 and would still accept a PUT that
    // replaces the bytes.
    a.uploaded = true;
    m_attachments.insert(a.id, a);
    return a.id;
}

// The id in the given reminder is replaced, which is why the callers below pass 0.
void RelationshipService::addSampleReminder(Reminder reminder) {
    reminder.id = m_nextReminder++;
    // Only a repeating reminder without an end gets one, six years after its start. The rule is
    // tested first because a one-off reminder has none to look into.
    if (reminder.rule && !reminder.rule->until) reminder.rule->until = isoUtc(reminder.start.addYears(6));
    m_reminders.append(std::move(reminder));
}

// Derives each person's fields from the index with different remainders, so the network mixes full
// and sparse contacts while staying the same from run to run. The people are added in the order of
// kNetwork, which the group slices in addSampleData count on.
void RelationshipService::addSampleContacts(qint64 ana, QDate today) {
    const QDateTime joined = localAt(today.addDays(-200), 10, 0);
    for (int i = 0; i < int(std::size(kNetwork)); ++i) {
        Contact c;
        c.ownerId = ana;
        c.firstName = QString::fromUtf8(kNetwork[i].first);
        c.lastName = QString::fromUtf8(kNetwork[i].last);
        c.phone = phoneOf(i);
        // Every third person, starting with i = 2, has no email. Those have a phone, since none of
        // these indexes is divisible by 6.
        if (i % 3 != 2) c.email = QStringLiteral("contact%1@example.test").arg(i + 1);
        if (i % 2 == 0) {
            // The two lists have different lengths, so the pairs vary: i = 8 takes organization 3,
            // Atelier 9, and job 2, Product manager.
            c.organization = QString::fromUtf8(kOrganizations[i % std::size(kOrganizations)]);
            c.jobTitle = QString::fromUtf8(kJobs[i % std::size(kJobs)]);
        }
        // The remainder keeps the hue within the 0 to 359 that fromHsv accepts. For i = 4 the hue
        // is 148; for i = 12 it is 444 - 360 = 84, so neighbouring photos differ clearly.
        if (i % 4 == 0) c.photo = addPicture(ana, pictures::plainPng(QColor::fromHsv(i * 37 % 360, 120, 220)));
        if (i % 5 == 0)
            c.address = Address{1000 + i,
                                QStringLiteral("home"),
                                QStringLiteral("Strada Florilor %1").arg(i),
                                QStringLiteral("Romania"),
                                QStringLiteral("Ilfov"),
                                QStringLiteral("Voluntari"),
                                QStringLiteral("077190")};
        // Month stays within 1 to 12 and day within 1 to 28, so the date exists in every month,
        // February included. For i = 31 the month is 31 % 12 + 1 = 8 and the day 31 % 28 + 1 = 4,
        // both padded to two digits.
        if (i % 7 == 3)
            c.birthday = QStringLiteral("1990-%1-%2")
                             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        // One day apart, so sorting by creation time gives a definite order. The last of the 52
        // people lands 149 days before today, still in the past.
        c.createdAt = joined.addDays(i);
        addContact(std::move(c));
    }
}

// The first user gets nearly everything, the second a small network of her or his own, which shows
// whether records of one user leak into the answers for another.
void RelationshipService::addSampleData(const QList<User>& users, QDate today) {
    // Both users are needed below, so with fewer than two nothing is added at all.
    if (users.size() < 2) return;
    const qint64 ana = users[0].id;
    const qint64 lee = users[1].id;
    addSampleProfiles(users, today);
    const QHash<QString, qint64> tags =
        addSampleTags(ana, {"Family", "Friends", "Work", "Client", "Mentor", "Investor", "Design", "Conference",
                            "Neighbour", "Book club", "Gym", "Travel"});
    // The returned ids are not kept because none of Lee's sample contacts carries a tag.
    addSampleTags(lee, {"Ops", "Vendor"});
    const QDateTime joined = localAt(today.addDays(-300), 9, 0);
    // Only builds the contact; it is not stored and has no id of its own until it is passed to
    // addContact. That leaves room to fill in more fields in between.
    const auto named = [&](qint64 owner, const char* first, const char* last, std::optional<QString> phone,
                           std::optional<QString> email) {
        Contact c;
        c.ownerId = owner;
        c.firstName = QString::fromUtf8(first);
        c.lastName = QString::fromUtf8(last);
        c.phone = std::move(phone);
        c.email = std::move(email);
        c.createdAt = joined;
        return c;
    };

    // The named contacts of the reminders and interactions, with their CRM records.
    m_opportunities.insert(601, {601, QStringLiteral("Brand refresh"), QStringLiteral("Ana Petrescu"),
                                 QStringLiteral("Design retainer"), QStringLiteral("12000 EUR")});
    // The map key and the first member hold the same id and must be changed together, since leads
    // and contacts refer to opportunities by that number.
    m_opportunities.insert(602, {602, QStringLiteral("Web shop"), QStringLiteral("Lee Moran"),
                                 QStringLiteral("Development"), QStringLiteral("30000 EUR")});
    m_opportunities.insert(603, {603, QStringLiteral("Photo shoot"), QString(), QStringLiteral("Photography"),
                                 QStringLiteral("2500 EUR")});
    m_opportunities.insert(604, {604, QStringLiteral("Harbor pilot"), QStringLiteral("Ana Petrescu"),
                                 QStringLiteral("Consulting"), QStringLiteral("8000 EUR")});
    // Not named yet: the connections map shows such a record as "AD".
    m_opportunities.insert(
        605, {605, QString(), QStringLiteral("Ana Petrescu"), QStringLiteral("Training"), QStringLiteral("1500 EUR")});
    m_opportunities.insert(607, {607, QStringLiteral("Print run"), QStringLiteral("Lee Moran"),
                                 QStringLiteral("Printing"), QStringLiteral("4200 EUR")});
    // The long number is Mara's phone below without its plus sign. Opportunity 607 is linked from
    // lead 504 as well, so an opportunity can belong to more than one lead.
    m_leads.insert(
        501,
        {501, QStringLiteral("Studio Nord rebrand"), QStringLiteral("Ana Petrescu"), 40721555014, {601, 602, 607}});
    m_leads.insert(502, {502, QStringLiteral("Atelier 9 catalogue"), QStringLiteral("Lee Moran"), std::nullopt, {603}});
    // 606 was closed and removed: the lead still links to it, and the
    // connections graph has no entry of its own for it.
    // A lead not named yet, and one without opportunities.
    m_leads.insert(504, {504, QString(), QStringLiteral("Lee Moran"), 4915123456789, {607}});
    m_leads.insert(505, {505, QStringLiteral("Atelier 9 reprint"), QStringLiteral("Ana Petrescu"), std::nullopt, {}});
    // The number is Tom's phone, 0722 333 444, in international form, with 40 in place of the
    // leading 0.
    m_leads.insert(
        503,
        {503, QStringLiteral("Harbor Labs workshop"), QStringLiteral("Ana Petrescu"), 40722333444, {604, 605, 606}});

    Contact mara =
        named(ana, "Mara", "Ionescu", QStringLiteral("+40721555014"), QStringLiteral("mara@studionord.test"));
    mara.organization = QStringLiteral("Studio Nord");
    mara.jobTitle = QStringLiteral("Art director");
    mara.website = QStringLiteral("https://studionord.test");
    mara.linkedin = QStringLiteral("https://www.linkedin.com/in/mara-ionescu");
    mara.birthday = QStringLiteral("1988-04-12");
    mara.generalNotes = QStringLiteral("Prefers calls in the morning");
    mara.familyNotes = QStringLiteral("Two children, Ilinca and Radu");
    mara.photo = addPicture(ana, pictures::plainPng(QColor(0x0F, 0x76, 0x6E)));
    mara.address = Address{901,
                           QStringLiteral("work"),
                           QStringLiteral("Calea Victoriei 12"),
                           QStringLiteral("Romania"),
                           QStringLiteral("Bucharest"),
                           QStringLiteral("Bucharest"),
                           QStringLiteral("010061")};
    mara.crmId = 7001;
    // Leads 501 and 503 are shared with Tom, so two contacts meet in the same leads.
    mara.leadIds = {501, 503};
    mara.opportunityIds = {601, 602};
    mara.lastSyncedAt = localAt(today.addDays(-1), 8, 0);
    // Counted from the current time and not from today. Mara was opened an hour ago, Tom two hours
    // and Sofia a day, which fixes their order by last opening.
    mara.lastOpened = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // The hash is const, so looking up a name that is not in the list above yields 0 and adds
    // nothing. A misspelt tag would go unnoticed here.
    mara.tagIds = {tags["Client"], tags["Design"]};
    const qint64 maraId = addContact(mara);

    Contact tom =
        named(ana, "Tom", "Becker", QStringLiteral("0722 333 444"), QStringLiteral("tom.becker@example.test"));
    tom.organization = QStringLiteral("Harbor Labs");
    tom.crmId = 7002;
    tom.leadIds = {501, 503};
    tom.lastOpened = QDateTime::currentDateTimeUtc().addSecs(-7200);
    tom.tagIds = {tags["Client"], tags["Book club"]};
    const qint64 tomId = addContact(tom);
    Contact sofia = named(ana, "Sofia", "Rossi", std::nullopt, QStringLiteral("sofia.rossi@example.test"));
    sofia.photo = addPicture(ana, pictures::plainPng(QColor(0xE1, 0x6A, 0x5B)));
    sofia.lastOpened = QDateTime::currentDateTimeUtc().addSecs(-86400);
    sofia.tagIds = {tags["Friends"], tags["Design"]};
    const qint64 sofiaId = addContact(sofia);
    Contact jonas = named(ana, "Jonas", "Weber", QStringLiteral("+49 151 2345 6789"), std::nullopt);
    jonas.crmId = 7003;
    jonas.leadIds = {502, 503, 504, 505};
    jonas.opportunityIds = {603};
    jonas.tagIds = {tags["Mentor"], tags["Book club"], tags["Travel"]};
    const qint64 jonasId = addContact(jonas);
    const qint64 elenaId = addContact(named(ana, "Elena", "Popa", QStringLiteral("+40 733 101 202"), std::nullopt));
    Contact daniel = named(ana, "Daniel", "Kim", QStringLiteral("0744 555 666"), QStringLiteral("dkim@example.test"));
    // Daniel has a lead but no crmId, unlike the other named contacts with leads.
    daniel.leadIds = {501};
    const qint64 danielId = addContact(daniel);
    const qint64 ioanaId = addContact(named(ana, "Ioana", "Stan", QStringLiteral("+40755000111"), std::nullopt));
    // The one stored contact with neither phone nor email.
    const qint64 marcoId = addContact(named(ana, "Marco", "Bianchi", std::nullopt, std::nullopt));

    const qint64 priyaId = addContact(named(lee, "Priya", "Shah", QStringLiteral("+447700900123"), std::nullopt));
    addContact(named(lee, "Oskar", "Lind", QStringLiteral("+46 70 123 45 67"), std::nullopt));
    // Same name and phone as Ana's Mara, yet a separate contact with its own id and owner.
    addContact(named(lee, "Mara", "Ionescu", QStringLiteral("+40721555014"), std::nullopt));
    addContact(named(lee, "Noor", "Rahman", std::nullopt, QStringLiteral("noor@example.test")));

    // Has to run after Ana's named contacts and before contactIds below, or the slices would pick
    // other people.
    addSampleContacts(ana, today);

    // The people of Ana's CRM who are not in her network yet: the home page
    // suggests those with a phone.
    const auto crmPerson = [&](qint64 crmId, const char* first, const char* last, std::optional<QString> phone,
                               const char* organization, const char* jobTitle) {
        Contact c = named(ana, first, last, std::move(phone), std::nullopt);
        c.crmId = crmId;
        c.organization = QString::fromUtf8(organization);
        c.jobTitle = QString::fromUtf8(jobTitle);
        // Goes to its own list and not through addContact, so contactIds does not return these
        // people and they get no contact id.
        m_crmPeople.append(std::move(c));
    };
    crmPerson(7101, "Lena", "Novak", QStringLiteral("+420777123456"), "Brightline", "Head of sales");
    // Lena works a lead of the CRM's: the CRM picker shows it before she is added.
    m_crmPeople.last().leadIds = {502};
    crmPerson(7102, "Omar", "Haddad", QStringLiteral("+971501234567"), "Dune Logistics", "Procurement lead");
    crmPerson(7103, "Aiko", "Tanaka", QStringLiteral("+81901234567"), "Kite Systems", "CTO");
    crmPerson(7104, "Chen", "Wei", std::nullopt, "Kite Systems", "Engineer");

    // Six groups of the sample user's: one private, one of fourteen with a
    // sub-group of eight; and one of Lee's.
    const QList<qint64> network = contactIds(ana);
    // Positions in the order of adding. If Ana had no contacts before, her eight named ones take 0
    // to 7 and kNetwork starts at 8, so slice(8, 5) is Ștefan to Νίκος. Another named contact
    // would shift every slice by one.
    const auto slice = [&](qsizetype from, qsizetype count) { return network.mid(from, count); };
    addSampleGroup(ana, "Family", 0, false, slice(8, 5));
    // The id is kept because the sub-group below names it as its parent; a 0 there stands for a
    // group without one. The sub-group's eight members are the first eight of these fourteen.
    const qint64 friends = addSampleGroup(ana, "Close friends", 0, true, slice(13, 14));
    addSampleGroup(ana, "School friends", friends, true, slice(13, 8));
    const qint64 studio = addSampleGroup(ana, "Studio Nord", 0, true, {maraId, tomId, sofiaId});
    addSampleGroup(ana, "Design team", studio, true, {maraId, sofiaId});
    addSampleGroup(ana, "Clients", studio, true, {tomId});
    addSampleGroup(ana, "Conference 2024", 0, true, slice(30, 6));
    addSampleGroup(ana, "Book club", 0, true, {tomId, jonasId, elenaId, danielId});
    addSampleGroup(ana, "Mentees", 0, true, {marcoId, ioanaId, jonasId});
    addSampleGroup(lee, "Ops", 0, true, {priyaId});

    const auto once = [&](qint64 owner, qint64 contact, int day, int hour, int minute, const char* name,
                          const char* status, std::optional<QString> message = std::nullopt) {
        // The status is taken as given and not worked out from the day, so a call with a negative
        // day has to say "missed" itself.
        addSampleReminder({0, owner, contact, localAt(today.addDays(day), hour, minute), std::nullopt,
                           QString::fromUtf8(name), std::move(message), QString::fromUtf8(status), std::nullopt});
    };
    const auto repeating = [&](qint64 contact, int day, int hour, const char* frequency,
                               std::optional<QStringList> days, const char* name) {
        // The rule repeats at an interval of 1 and leaves its end open for addSampleReminder to
        // fill in. The start lies in the past while the reminder stays active.
        addSampleReminder({0, ana, contact, localAt(today.addDays(day), hour, 0),
                           Rule{QString::fromUtf8(frequency), std::nullopt, 1, std::move(days)},
                           QString::fromUtf8(name), std::nullopt, QStringLiteral("active"), std::nullopt});
    };
    // Missed, this week, upcoming.
    once(ana, maraId, -3, 10, 0, "Send the proposal", "missed", QStringLiteral("She asked for the draft"));
    once(ana, tomId, -9, 15, 30, "Call back", "missed");
    once(ana, maraId, -1, 12, 0, "Check the draft", "missed", QStringLiteral("Did she read it?"));
    once(ana, sofiaId, 1, 9, 30, "Coffee catch-up", "active", QStringLiteral("Ask about the new studio"));
    once(ana, jonasId, 3, 16, 0, "Birthday wishes", "active");
    once(ana, elenaId, 6, 11, 0, "Share the portfolio", "active");
    once(ana, danielId, 12, 10, 0, "Quarterly check-in", "active");
    once(ana, ioanaId, 25, 14, 0, "Conference follow-up", "active");
    // Recurring.
    repeating(marcoId, -14, 9, "WEEKLY", QStringList{"MO", "TH"}, "Mentoring call");
    repeating(maraId, -2, 8, "DAILY", std::nullopt, "Morning note");
    repeating(tomId, -20, 18, "MONTHLY", std::nullopt, "Book club");
    once(lee, priyaId, 2, 12, 0, "Lunch", "active");

    const auto interaction = [&](qint64 owner, qint64 contact, const char* type, int day, const char* message,
                                 const char* option) {
        // Appended directly, without the checks of addInteraction, so the type must be one of the
        // codes in kInteractionTypes. A null message becomes an absent one, which is sent as JSON
        // null and not as an empty text.
        m_interactions.append(
            {m_nextInteraction++, owner, contact, QString::fromUtf8(type), localAt(today.addDays(day), 17, 15),
             message ? std::optional(QString::fromUtf8(message)) : std::nullopt, QString::fromUtf8(option)});
    };
    interaction(ana, maraId, "call", -3, "Talked about the launch", "custom");
    interaction(ana, sofiaId, "email", -10, nullptr, "custom");
    interaction(ana, tomId, "in_person", -30, "Met at the fair", "custom");
    // The date option is plain text beside the time and is not derived from it, so the two have to
    // agree by hand: -1 with yesterday, -7 with week_ago below.
    interaction(ana, jonasId, "text", -1, nullptr, "yesterday");
    interaction(ana, elenaId, "other", -7, "Said hello at the gallery", "week_ago");
    interaction(lee, priyaId, "call", -5, nullptr, "custom");

    addSampleNotifications(ana, {maraId, tomId, sofiaId, jonasId, elenaId, danielId}, today);
}

}  // namespace standin
