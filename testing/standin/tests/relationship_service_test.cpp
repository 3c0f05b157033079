#include <gtest/gtest.h>

#include <QFile>

#include <QImage>

#include "common/http/http_client.h"
#include "data/data_module.h"
#include "data/models/box/contacts/contact_boxes.h"
#include "data/models/box/relationship_boxes.h"
#include "data/modules/contacts/api/contacts_api_service.h"
#include "data/modules/contacts/mappers/contact_mappers.h"
#include "di/init_di.h"
#include "domain/modules/app_user/usecases/app_user_use_cases.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/contacts/usecases/create_contact_params.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "domain/modules/notifications/usecases/notification_use_cases.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "domain/modules/tags/usecases/tag_use_cases.h"
#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"
#include "standin/relationship_service.h"
#include "standin_fixture.h"
#include "testing/http_errors.h"

using namespace domain;
using common::DateTime;

namespace {

// A date counted from the local today, as ISO text: on 2024-03-05, day(0) is "2024-03-05" and
// day(7) is "2024-03-12". Reminder windows are built from it, so the tests hold on whatever day
// they run.
QString day(int fromToday) { return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate); }

// Collects every value a stream delivers.
template <class T>
struct Recorder {
    // The listener keeps a pointer to this recorder, so a recorder must stay where it was made.
    // `values` is declared before `subscription` on purpose: it exists before the first value can
    // arrive and outlives the listening.
    explicit Recorder(common::Stream<T> stream) : subscription(stream.listen([this](const T& v) { values << v; })) {}
    QList<T> values;
    common::Subscription subscription;
};

// The relationship manager's data on a device signed in as the sample user.
struct RelationshipDevice : Device {
    // The wiring comes first, since signing in and every later get() read from the locator it
    // fills. The store lies in a folder of the device's own directory.
    void open() {
        await(di::initDi(locator, dir.filePath(QStringLiteral("relationship"))));
        signIn(kDemo, QStringLiteral("northwind"));
    }
    template <class U>
    std::shared_ptr<U> get() {
        return locator.get<U>();
    }
};

}  // namespace

// A picture takes three steps: a record is made that names an upload address and a serving
// address, the bytes go to the first, and anybody can then read them at the second.
TEST_F(StandinTest, ThePictureIsUploadedWithoutCredentialsAndServedAtItsAddress) {
    RelationshipDevice desktop;
    desktop.open();
    QFile picture(desktop.dir.filePath(QStringLiteral("picked.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // The length is passed so that exactly the eight bytes of the PNG signature are taken. The
    // rest is filler, 40,008 bytes in all; nothing here decodes the picture, the bytes are only
    // compared.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40'000, 'q');
    picture.write(bytes);
    // Closing writes out what is still buffered; the upload opens the file again by its name and
    // would otherwise read it short.
    picture.close();

    const auto created = await(desktop.get<UploadFileUseCase>()->call({QStringLiteral("image.png")}));
    ASSERT_TRUE(created.isRight());
    const AttachmentEntity attachment = created.right();
    // Both are optional and are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(attachment.id && attachment.uploadUrl);
    EXPECT_EQ(attachment.fileName, "image.png");
    EXPECT_TRUE(attachment.file.startsWith(services.baseUrl() + "relationship/media/"));

    // Nothing is served before the upload.
    auto anonymous = common::HttpClient::create({});
    // The record already names this address, yet reading it throws until the bytes are there. The
    // client is made without credentials, so the download below shows that the address needs none.
    EXPECT_THROW(await(anonymous->get(attachment.file)), common::HttpException);

    const auto sent = await(desktop.get<LoadMediaUseCase>()->call({*attachment.uploadUrl, picture.fileName()}));
    ASSERT_TRUE(sent.isRight());
    // Looks into the service directly, so a fault in the upload is told apart from one in the
    // serving.
    EXPECT_EQ(services.relationship().attachmentBytes(*attachment.id), bytes);

    common::HttpRequest download;
    download.path = attachment.file;
    // Asks for the body as it came; the comparison below is byte for byte, and a body read as JSON
    // or text would not do.
    download.responseType = common::ResponseType::Bytes;
    const auto served = await(anonymous->fetch(download));
    EXPECT_EQ(served.rawBody, bytes);
    EXPECT_EQ(served.header("content-type"), "image/png");
    // The upload address takes one file only.
    EXPECT_TRUE(await(desktop.get<LoadMediaUseCase>()->call({*attachment.uploadUrl, picture.fileName()})).isLeft());
}

// Follows one reminder from missed to moved, to weekly, to dismissed. The counts at each step
// build on the step before, so the order of the blocks matters.
TEST_F(StandinTest, TheSampleUsersRemindersAreListedAndOneIsRescheduled) {
    RelationshipDevice desktop;
    desktop.open();
    // The window takes in its first day and leaves out its last: day(0) to day(7) covers today and
    // the six days after it.
    const auto week = await(desktop.get<GetWeekRemindersUseCase>()->call({day(0), day(7)}));
    ASSERT_TRUE(week.isRight());
    ASSERT_EQ(week.right().size(), 3);
    for (const ReminderEntity& r : week.right()) {
        // Repeating reminders are kept out of this list; they appear only in the full one read
        // further down.
        EXPECT_FALSE(r.repetitionFreq);
        EXPECT_EQ(r.statusType, "active");
        EXPECT_FALSE(r.dateStart.date() < QDate::currentDate());
        EXPECT_TRUE(r.dateStart.date() < QDate::currentDate().addDays(7));
        // User 1 is the sample user, so a reminder of someone else's contact would fail here.
        EXPECT_TRUE(services.relationship().contactIds(1).contains(r.contact));
    }
    EXPECT_TRUE(week.right()[0].dateStart.isBefore(week.right()[1].dateStart));

    // Missed at any hour of today: one-time reminders of the sample user's
    // own network, due on days before today, one contact with two of them.
    const auto missed = await(desktop.get<GetMissedRemindersUseCase>()->call({day(0), QStringLiteral("missed")}));
    ASSERT_TRUE(missed.isRight());
    ASSERT_EQ(missed.right().size(), 3);
    // A set, so that three reminders giving two ids prove that one contact has two of them.
    QSet<qint64> missedContacts;
    for (const ReminderEntity& r : missed.right()) {
        EXPECT_FALSE(r.repetitionFreq);
        EXPECT_EQ(r.statusType, "missed");
        // Turned to local time before its day is taken, because today is a local date; near
        // midnight the UTC day can be another one.
        EXPECT_LT(r.dateStart.toLocal().date(), QDate::currentDate());
        EXPECT_TRUE(services.relationship().contactIds(1).contains(r.contact));
        missedContacts << r.contact;
    }
    EXPECT_EQ(missedContacts.size(), 2);
    // The network the home maps them against: the contacts the sample user's
    // device gets, owned by the signed-in user's id.
    const auto owners = await(desktop.get<data::ContactsApiService>()->getContacts(
        data::ContactRequests::idsQuery(QList<qint64>(missedContacts.cbegin(), missedContacts.cend()))));
    // Both contacts are found when asked for by id, so the missed reminders point at contacts this
    // device can really get.
    ASSERT_EQ(owners.results->size(), 2);
    for (const auto& contact : *owners.results) EXPECT_EQ(contact.userId, "1");
    // Takes up where the week ends: day(7), left out above, is the first day asked for here.
    const auto upcoming = await(desktop.get<GetUpcomingRemindersUseCase>()->call({day(7)}));
    ASSERT_TRUE(upcoming.isRight());
    EXPECT_EQ(upcoming.right().size(), 2);
    const auto every = await(desktop.get<GetRemindersUseCase>()->call());
    ASSERT_TRUE(every.isRight());
    // Each repeating reminder becomes one text of its frequency and days: a weekly one on Monday
    // and Thursday gives "WEEKLY:MO,TH", a daily one without days gives "DAILY:".
    QStringList rules;
    for (const ReminderEntity& r : every.right())
        if (r.repetitionFreq) rules << *r.repetitionFreq + u':' + r.specificDays->join(u',');
    // Sorted, so that the check does not depend on the order the service lists them in.
    rules.sort();
    EXPECT_EQ(rules, (QStringList{"DAILY:", "MONTHLY:", "WEEKLY:MO,TH"}));

    // A missed reminder moved to tomorrow is due again and leaves the missed list.
    const ReminderEntity late = missed.right().first();
    const QDate nextDay = QDate::currentDate().addDays(1);
    // A quarter past nine tomorrow, local time. It is inside the week's window, so the week should
    // grow from three to four and the missed list shrink from three to two.
    const DateTime tomorrow = DateTime::local(nextDay.year(), nextDay.month(), nextDay.day(), 9, 15);
    const auto moved =
        await(desktop.get<UpdateReminderUseCase>()->call({*late.id, QStringLiteral("Moved to tomorrow"), tomorrow}));
    ASSERT_TRUE(moved.isRight());
    EXPECT_EQ(moved.right().dateStart, tomorrow);
    EXPECT_EQ(moved.right().message, "Moved to tomorrow");
    // The status follows the new date; the request itself names only the id, the message and the
    // time.
    EXPECT_EQ(moved.right().statusType, "active");
    const auto weekAfter = await(desktop.get<GetWeekRemindersUseCase>()->call({day(0), day(7)}));
    ASSERT_TRUE(weekAfter.isRight());
    EXPECT_EQ(weekAfter.right().size(), 4);
    EXPECT_EQ(await(desktop.get<GetMissedRemindersUseCase>()->call({day(0), QStringLiteral("missed")})).right().size(),
              2);

    // Re-planned as a weekly reminder, then dismissed.
    ReminderEntity weekly = moved.right();
    // Starts from the reminder as the service last returned it and changes only the rule, so the
    // other fields go back as they were.
    weekly.repetitionFreq = QStringLiteral("WEEKLY");
    weekly.specificDays = QList<QString>{"FR"};
    const auto replanned = await(desktop.get<UpdateRecurrenceUseCase>()->call({*late.id, weekly}));
    ASSERT_TRUE(replanned.isRight());
    EXPECT_EQ(replanned.right().repetitionFreq, "WEEKLY");
    EXPECT_EQ(replanned.right().specificDays, (QList<QString>{"FR"}));
    // A rule the service does not know is refused; the reminder keeps its own.
    ReminderEntity hourly = replanned.right();
    // Sent under the same id as the accepted rule, so a service that stored it before checking
    // would lose the weekly one.
    hourly.repetitionFreq = QStringLiteral("HOURLY");
    const auto refusedRule = await(desktop.get<UpdateRecurrenceUseCase>()->call({*late.id, hourly}));
    ASSERT_TRUE(refusedRule.isLeft());
    // The status tells a refusal by the service from other failures, which would also be a left.
    EXPECT_EQ(refusedRule.left()->as<common::ServerFailure>()->statusCode(), 400);
    const auto kept = await(desktop.get<GetRemindersUseCase>()->call());
    ASSERT_TRUE(kept.isRight());
    // Read again from the service, since the refusal itself does not show what is stored.
    for (const ReminderEntity& r : kept.right())
        if (r.id == late.id) EXPECT_EQ(r.repetitionFreq, "WEEKLY");
    ASSERT_TRUE(await(desktop.get<DismissReminderUseCase>()->call({*late.id})).isRight());
    // `every` was read before the move. Moving and re-planning change the reminder in place, so
    // only the dismissal alters the count, by one.
    EXPECT_EQ(await(desktop.get<GetRemindersUseCase>()->call()).right().size(), every.right().size() - 1);
    EXPECT_TRUE(await(desktop.get<DismissReminderUseCase>()->call({*late.id})).isLeft());
}

TEST_F(StandinTest, AnInteractionIsLoggedAndChangedOnlyForTheCallersContacts) {
    RelationshipDevice desktop;
    desktop.open();
    // Taken from the service's own list for user 1, so the contact surely belongs to the signed-in
    // user.
    const qint64 contact = services.relationship().contactIds(1).first();
    const auto logged = await(desktop.get<AddInteractionUseCase>()->call(
        {contact, QStringLiteral("Call"), DateTime::now(), QStringLiteral("Today"), std::nullopt}));
    ASSERT_TRUE(logged.isRight());
    // The type is sent as "Call" and comes back as the code "call" with "Call" as its display
    // text, so either spelling is understood.
    EXPECT_EQ(logged.right().interactionType, "call");
    EXPECT_EQ(logged.right().interactionTypeDisplay, "Call");
    EXPECT_FALSE(logged.right().message);

    // This call takes the time as text without a zone, and the type as its code, "in_person",
    // which is shown as "In person".
    const auto changed = await(desktop.get<UpdateInteractionUseCase>()->call(
        {*logged.right().id, contact, QStringLiteral("in_person"), QStringLiteral("2024-03-05 14:07:09.120"),
         std::nullopt, QStringLiteral("Lunch instead")}));
    ASSERT_TRUE(changed.isRight());
    EXPECT_EQ(changed.right().interactionTypeDisplay, "In person");
    // The text is read as local time and stored as UTC: on a machine two hours ahead, 14:07:09.120
    // becomes 12:07:09.120. The milliseconds have to survive.
    EXPECT_EQ(changed.right().datetime, DateTime::local(2024, 3, 5, 14, 7, 9, 120).toUtc());
    EXPECT_EQ(changed.right().message, "Lunch instead");

    // Lee's contacts are not the sample user's.
    const qint64 leesContact = services.relationship().contactIds(2).first();
    const auto refused = await(desktop.get<AddInteractionUseCase>()->call(
        {leesContact, QStringLiteral("call"), DateTime::now(), std::nullopt, std::nullopt}));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 400);
}

// The device is wired by hand here instead of with open(), to reach the state between the login
// and the token for the application.
TEST_F(StandinTest, TheRelationshipServiceNeedsTheNetworkingApplication) {
    RelationshipDevice desktop;
    await(di::initDi(desktop.locator, desktop.dir.filePath(QStringLiteral("relationship"))));
    // Logs in to the organisation and no more. The account is then known, but the service still
    // answers 403.
    ASSERT_TRUE(
        desktop.run<auth_domain::LoginUseCase>(auth_domain::LoginParams{kDemo, kPassword, "northwind"}).isRight());
    const auto refused = await(desktop.get<GetRemindersUseCase>()->call());
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 403);
    // The full sign-in on the same device is enough; the locator is not wired again, and the call
    // that was refused now works.
    desktop.signIn(kDemo, QStringLiteral("northwind"));
    EXPECT_TRUE(await(desktop.get<GetRemindersUseCase>()->call()).isRight());
}

namespace {

// The contacts REST clients of the wiring.
struct ContactsDevice : RelationshipDevice {
    std::shared_ptr<data::ContactsApiService> contacts() { return get<data::ContactsApiService>(); }
    std::shared_ptr<data::CrmContactsApiService> crm() { return get<data::CrmContactsApiService>(); }
    // Sends the search and maps the answer to entities as the application does, so the tests check
    // the mapper along with the service.
    ResponseContactsEntity search(const QString& text) {
        return data::ResponseApiContactsExtension::apiToEntity(
            await(contacts()->getContacts(data::ContactRequests::searchQuery(text))));
    }
};

// A contact without a full name gives an empty text, so the list has one entry for each contact
// and comparing it checks the number as well as the names.
QStringList fullNames(const QList<ContactEntity>& contacts) {
    QStringList out;
    for (const ContactEntity& c : contacts) out << c.fullName.value_or(QString());
    return out;
}

}  // namespace

TEST_F(StandinTest, TheSampleUsersContactsAreFoundByPhoneNameAndEmail) {
    ContactsDevice desktop;
    desktop.open();
    const auto firstPage = desktop.search(QString());
    // An empty search text filters nothing, and neither does leaving the text out, as the next
    // check shows.
    EXPECT_EQ(firstPage.count, 60);
    EXPECT_EQ(await(desktop.contacts()->getContacts(data::ContactRequests::searchQuery(std::nullopt))).results->size(),
              60);

    // The same number written nationally, spaced or as E.164 finds the
    // sample user's Mara, not Lee's.
    for (const QString& phone :
         {QStringLiteral("0721 555 014"), QStringLiteral("+40721555014"), QStringLiteral("721-555-014")}) {
        // The forms name one number: without spaces and dashes, 0721555014 loses its leading 0 and
        // gains +40, which makes +40721555014.
        SCOPED_TRACE(phone.toStdString());
        const auto found = desktop.search(phone);
        // Comparing the whole list also rules out a second match from another user's network, and
        // it keeps first() from being called on an empty list.
        ASSERT_EQ(fullNames(found.contacts), QStringList{"Mara Ionescu"});
        const ContactEntity mara = found.contacts.first();
        EXPECT_EQ(mara.userId, "1");
        ASSERT_TRUE(mara.image);
        EXPECT_TRUE(mara.image->file.startsWith(services.baseUrl() + "relationship/media/"));
        EXPECT_EQ(mara.address->city, "Bucharest");
        // The lead's number is in the E.164 form, whichever way the search was written.
        EXPECT_EQ(mara.leads.first().phoneNumber, "+40721555014");
        EXPECT_EQ(mara.opportunities, (QList<qint64>{601, 602}));
        EXPECT_FALSE(mara.reminders->isEmpty());
        EXPECT_FALSE(mara.interactions->isEmpty());
    }
    // Lower-case Cyrillic finds the capitalised name, so case is ignored beyond the Latin letters.
    // The next search does the same with part of an email address.
    EXPECT_EQ(fullNames(desktop.search(QStringLiteral("иван")).contacts), QStringList{"Иван Петров"});
    EXPECT_EQ(fullNames(desktop.search(QStringLiteral("MARA@studionord")).contacts), QStringList{"Mara Ionescu"});
    EXPECT_TRUE(desktop.search(QStringLiteral("Priya")).contacts.isEmpty());  // Lee's

    // The ids are asked for out of order, and the first result is 103: the answer keeps the order
    // of the question and does not sort.
    const auto byIds = await(desktop.contacts()->getContacts(data::ContactRequests::idsQuery({103, 101})));
    ASSERT_EQ(byIds.results->size(), 2);
    EXPECT_EQ(byIds.results->at(0).id, 103);
    // No ids means no contacts, unlike an empty search text, which means all of them.
    EXPECT_TRUE(await(desktop.contacts()->getContacts(data::ContactRequests::idsQuery({}))).results->empty());
    const auto recent = await(desktop.contacts()->getRecentContacts(data::ContactRequests::searchQuery(std::nullopt)));
    // At least three, not an exact count; what matters is that the newest, Mara, comes first.
    ASSERT_GE(recent.results->size(), 3);
    EXPECT_EQ(recent.results->first().firstName, "Mara");
}

// The second half builds on the first: the notes written there must still stand after the picture
// is replaced.
TEST_F(StandinTest, AContactsNotesChangeKeepsItsPhotoAndAPictureReplacesIt) {
    ContactsDevice desktop;
    desktop.open();
    const ContactEntity mara = desktop.search(QStringLiteral("Mara")).contacts.first();
    const auto photo = mara.image;
    // Without a photo to begin with, the comparisons below would hold for two empty values and
    // prove nothing.
    ASSERT_TRUE(photo);

    // Only the notes are set. The photo and the family notes are left out of the change and must
    // come back as they were, not emptied.
    domain::PostContactEntity notes;
    notes.generalNotes = QStringLiteral("Call after ten");
    const auto changed = data::ApiContactExtension::apiToEntity(
        await(desktop.contacts()->updateContact(*mara.id, data::ContactRequests::updateBody(notes, std::nullopt))));
    EXPECT_EQ(changed.generalNotes, "Call after ten");
    EXPECT_EQ(changed.image, photo);
    EXPECT_EQ(changed.familyNotes, mara.familyNotes);
    // Read once more through the other client, so the photo is known to be kept by the service and
    // not just repeated in the answer to the change.
    const auto details = data::ApiContactExtension::apiToEntity(await(desktop.crm()->getContactDetails(*mara.id)));
    EXPECT_EQ(details.image, photo);

    // A new picture: made, uploaded, then named by its id.
    QFile file(desktop.dir.filePath(QStringLiteral("new.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These bytes are no PNG, yet the upload is expected to pass: only the record's file name says
    // what it is.
    file.write("new png");
    file.close();
    // The record gives the id and the upload address; the bytes follow, and only then is the
    // contact pointed at the id, so it does not name a picture that is not there.
    const auto made = await(desktop.get<UploadFileUseCase>()->call({QStringLiteral("image.png")}));
    ASSERT_TRUE(made.isRight());
    ASSERT_TRUE(await(desktop.get<LoadMediaUseCase>()->call({*made.right().uploadUrl, file.fileName()})).isRight());
    domain::PostContactEntity picture;
    picture.attachmentId = made.right().id;
    const auto withPicture = data::ApiContactExtension::apiToEntity(
        await(desktop.contacts()->updateContact(*mara.id, data::ContactRequests::updateBody(picture, std::nullopt))));
    // The id of the new record shows that the picture was replaced and not merely kept.
    EXPECT_EQ(withPicture.image->id, made.right().id);
    EXPECT_EQ(withPicture.generalNotes, "Call after ten");
}

TEST_F(StandinTest, AContactsQrCodeConnectionsAndCrmPeopleAreServed) {
    ContactsDevice desktop;
    desktop.open();
    const ContactEntity mara = desktop.search(QStringLiteral("Mara")).contacts.first();
    const QByteArray png = await(desktop.contacts()->getContactShareLink(*mara.id));
    // The signature holds no zero byte, so the comparison covers all eight bytes of the literal.
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage code = QImage::fromData(png, "PNG");
    EXPECT_FALSE(code.isNull());
    // A QR code is square; a picture of another shape would not be one.
    EXPECT_EQ(code.width(), code.height());

    // The nodes are mapped as the application maps them and only their kinds are kept. Each of the
    // three kinds below has to occur at least once; their number and order are free.
    QList<domain::ConnectionType> kinds;
    for (const auto& node : await(desktop.crm()->getContactConnections(*mara.id)))
        kinds << data::ConnectionEntityFromApi::apiToEntity(node).connectinType;
    for (auto kind :
         {domain::ConnectionType::contact, domain::ConnectionType::lead, domain::ConnectionType::opportunity})
        EXPECT_TRUE(kinds.contains(kind));

    const auto leadPeople = await(desktop.crm()->getLeadContacts(501));
    EXPECT_EQ(leadPeople.size(), 3);  // Mara, Tom and Daniel
    // One person for this opportunity against three for the lead above, so the two lists are
    // really told apart by their ids.
    EXPECT_EQ(await(desktop.crm()->getOpportunityContacts(603)).size(), 1);
    // Here the contact is asked for by its CRM id: 7001 leads to the same Mara the search found,
    // and an id nobody has gives 404.
    const auto byCrm = await(desktop.crm()->getCrmContactDetails(7001));
    EXPECT_EQ(byCrm.id, mara.id);
    EXPECT_EQ(testing_support::httpErrorOf(desktop.crm()->getCrmContactDetails(9999)).statusCode(), 404);

    // Created, then deleted with its reminders.
    domain::CreateContactsParams created;
    // A name, a phone and an address are enough to make a contact; the address joins the body in a
    // step of its own.
    created.firstName = QStringLiteral("Radu");
    created.phone = QStringLiteral("+40700000001");
    created.address = {std::nullopt, "home", "Str. Noua 1", "Romania", "Ilfov", "Otopeni", "075100", std::nullopt};
    const auto made = await(desktop.contacts()->createContact(
        data::ContactRequests::withAddress(domain::createContactBody(created), created.address)));
    ASSERT_TRUE(made.id);
    // The address went in as a single one and comes back as the first of a list.
    EXPECT_EQ(made.addresses->first().city, "Otopeni");
    // The deletion is confirmed by asking for the contact through the other client, which must now
    // answer 404.
    await(desktop.contacts()->deleteContact(*made.id));
    EXPECT_EQ(testing_support::httpErrorOf(desktop.crm()->getContactDetails(*made.id)).statusCode(), 404);
}

TEST_F(StandinTest, ASyncMergesDeviceContactsAndAGroupIsPagedToItsEnd) {
    RelationshipDevice desktop;
    desktop.open();
    // Two contacts from the phone: "Mum", whose number the service does not have, and a copy of
    // Mara, whose number it has in another spelling. The two ways of merging checked below differ
    // on the second.
    await(desktop.get<SyncContactsUseCase>()->call(
        {{DeviceContact{QStringLiteral("Mum"), {}, {}, {QStringLiteral("+40 744 000 111")}},
          DeviceContact{QStringLiteral("Mara (phone)"), {}, {}, {QStringLiteral("+40 721 555 014")}}},
         std::nullopt}));
    // The recorder starts after the sync and still gets the contacts, as the stream begins with
    // what the store holds.
    Recorder<MergedContacts> merged(desktop.get<StreamContactsUseCase>()->callStream());
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !merged.values.isEmpty() && merged.values.last().server.size() == 60; }));
    // The stream merges by the phone as written: both device contacts are new there.
    EXPECT_EQ(merged.values.last().merged.size(), 62);
    // By their E.164 numbers, Mara's copy on the device is Mara.
    const auto all = await(desktop.get<GetAllContactsUseCase>()->call());
    // Here the two spellings become one number, so only "Mum" is added: 60 and 1 make 61.
    EXPECT_EQ(all.size(), 61);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const ContactEntity& c) { return c.fullName == "Mum"; }));

    // The groups, synced and streamed.
    Recorder<GroupList> groups(desktop.get<StreamGroupsUseCase>()->callStream({QStringLiteral("1")}));
    // The stream is already being listened to, and the wait below ends once it delivers all six
    // groups.
    await(desktop.get<SyncGroupsUseCase>()->call());
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !groups.values.isEmpty() && groups.values.last().size() == 6; }));
    const auto friends = std::find_if(groups.values.last().begin(), groups.values.last().end(),
                                      [](const GroupEntity& g) { return g.title == "Close friends"; });
    ASSERT_NE(friends, groups.values.last().end());
    // The group's count and its subgroup's ids are separate figures; the paging below has to reach
    // the fourteen.
    EXPECT_EQ(friends->contactsCount, 14);
    ASSERT_EQ(friends->subgroups.size(), 1);
    EXPECT_EQ(friends->subgroups[0].contactIds.size(), 8);

    // Its fourteen contacts, five at a time.
    QList<qint64> paged;
    bool more = true;
    // The offsets run 0, 5, 10 and bring five, five and four contacts. The third page reports that
    // it is the last, which ends the loop.
    for (qint64 offset = 0; more; offset += 5) {
        // Empty until the service has answered with success, so what the store may deliver earlier
        // does not pass for the finished page. It is declared before the recorder, as the callback
        // writes to it.
        std::optional<bool> noMore;
        Recorder<ContactList> page(desktop.get<StreamGroupContactsUseCase>()->callStream(
            {*friends->id, offset}, [&](bool success, bool last, bool answered) {
                if (success && answered) noMore = last;
            }));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return noMore && !page.values.isEmpty(); }));
        // Only the newest delivery of a page is taken; adding the earlier ones too would count
        // contacts twice.
        for (const ContactEntity& c : page.values.last()) paged << *c.id;
        more = !*noMore;
        // Stops a paging that does not report its end: an offset of 20 would already be far beyond
        // fourteen contacts.
        ASSERT_LE(offset, 15);
    }
    EXPECT_EQ(paged.size(), 14);
    // As a set there are still fourteen, so no contact came on two pages and none was left out in
    // exchange.
    EXPECT_EQ(QSet<qint64>(paged.begin(), paged.end()).size(), 14);
}

// The sample user's profile, tags and notifications reach the relationship
// store; at sign-out the store keeps only the tutorial state.
TEST_F(StandinTest, TheSampleUsersProfileTagsAndNotificationsAreStoredAndClearedAtSignOut) {
    RelationshipDevice desktop;
    desktop.open();
    const auto until = [](auto done) { return testing_support::processEventsUntil(done); };

    // Listening starts before the sync, so the first value may be an empty user; the wait below
    // passes over it.
    Recorder<AppUserValue> user(desktop.get<StreamAppUserUseCase>()->callStream({}));
    await(desktop.get<SyncAppUserUseCase>()->call());
    ASSERT_TRUE(until([&] { return !user.values.isEmpty() && user.values.last(); }));
    // A copy, since it is edited and sent back further down while the recorder goes on collecting.
    AppUserEntity me = *user.values.last();
    EXPECT_EQ(me.id, 1);
    EXPECT_EQ(me.firstName, "Ana");
    EXPECT_EQ(me.jobTitle, "Product designer");
    EXPECT_EQ(me.organization, "Northwind Studio");
    EXPECT_EQ(me.linkedin, "https://www.linkedin.com/in/ana-petrescu");
    ASSERT_TRUE(me.photo);
    EXPECT_FALSE(me.photo->file.isEmpty());
    const auto card = await(desktop.get<GetShareLinkUseCase>()->call());
    ASSERT_TRUE(card.isRight());
    // The card comes as picture bytes, and decoding them shows that it is a whole PNG.
    EXPECT_FALSE(QImage::fromData(card.right(), "PNG").isNull());

    // A change of the job title keeps the picture on the service.
    me.jobTitle = QStringLiteral("Design lead");
    // The whole profile is sent with one field changed. The new title is then awaited on the
    // stream, so the change is known to have reached the store as well as the service.
    ASSERT_TRUE(await(desktop.get<UpdateAppUserUseCase>()->call({me})).isRight());
    ASSERT_TRUE(until([&] { return user.values.last()->jobTitle == "Design lead"; }));
    EXPECT_EQ(user.values.last()->photo, me.photo);

    // A dozen tags; one renamed.
    Recorder<TagList> tags(desktop.get<StreamTagsUseCase>()->callStream({}));
    // Besides answering, this call fills the store, which is why the tag stream has the twelve
    // tags to deliver afterwards.
    const auto listed = await(desktop.get<GetTagsUseCase>()->call());
    ASSERT_TRUE(listed.isRight());
    ASSERT_EQ(listed.right().size(), 12);
    const TagEntity gym = *std::find_if(listed.right().begin(), listed.right().end(),
                                        [](const TagEntity& t) { return t.title == "Gym"; });
    ASSERT_TRUE(await(desktop.get<EditTagUseCase>()->call({QStringLiteral("Fitness"), *gym.id})).isRight());
    // Waits for the old id with the new title. The count of twelve after it shows that the tag was
    // renamed in place and not added beside the old one.
    ASSERT_TRUE(until([&] {
        return !tags.values.isEmpty() && tags.values.last().contains(TagEntity{gym.id, QStringLiteral("Fitness")});
    }));
    EXPECT_EQ(tags.values.last().size(), 12);
    // A contact takes only its owner's tags.
    const auto client = desktop.locator.get<common::HttpClient>(data::kRelationshipDio);
    // The plain client is used from here, to send an id that belongs to no tag and see the bare
    // status.
    const auto contacts = await(client->get(QStringLiteral("contacts/"), {{QStringLiteral("search"), "Mara"}}));
    const qint64 maraId = contacts.data["results"][0]["id"].get<qint64>();
    EXPECT_EQ(contacts.data["results"][0]["tags"].size(), 2u);
    EXPECT_EQ(testing_support::httpErrorOf(
                  client->patch(QStringLiteral("contacts/%1/").arg(maraId), common::Json{{"tags", {999999}}}))
                  .statusCode(),
              400);

    // The notifications, each kind; one without data.
    Recorder<NotificationList> notifications(
        desktop.get<StreamNotificationsUseCase>()->callStream(QStringLiteral("1")));
    // Stores the notifications for the stream opened above, which then has to deliver all seven.
    const auto synced = await(desktop.get<SyncNotificationsUseCase>()->call());
    ASSERT_TRUE(synced.isRight());
    ASSERT_TRUE(until([&] { return !notifications.values.isEmpty() && notifications.values.last().size() == 7; }));
    QSet<QString> kinds;
    // A notification without a type is entered as "-", so it can stand in the set beside the
    // others. Seven notifications give six entries, so two of them share a kind.
    for (const NotificationEntity& n : notifications.values.last()) kinds.insert(n.type.value_or(QStringLiteral("-")));
    EXPECT_EQ(kinds, (QSet<QString>{"none", "add_contact", "upcoming_reminder", "sort_contact", "share_contact", "-"}));

    // The home summary counts the sample network.
    const auto summary = await(desktop.get<GetSummaryUseCase>()->call());
    ASSERT_TRUE(summary.isRight());
    EXPECT_EQ(summary.right().allRelationships, 60);
    EXPECT_EQ(summary.right().losingTouchRelationships, 2);
    ASSERT_TRUE(summary.right().reminders);
    // The week's days that had any, each by its day code.
    const auto& week = summary.right().reminders->options;
    // Not empty and not more than seven, as the number of days depends on the weekday the test
    // runs on.
    EXPECT_FALSE(week.isEmpty());
    EXPECT_LE(week.size(), 7);
    for (const auto& day : week)
        EXPECT_TRUE(QStringList({"MO", "TU", "WE", "TH", "FR", "SA", "SU"}).contains(day.labelKey))
            << day.labelKey.toStdString();

    // Written so that the store holds something which has to outlast the sign-out; its first flag
    // is read back at the end.
    await(desktop.get<SetTutorialsPassedUseCase>()->call({QStringLiteral("1"), true, false, false, false}));
    // Nothing before this has put contacts into the store. With no contacts from the device, just
    // the 60 of the service are stored.
    await(desktop.get<SyncContactsUseCase>()->call({{}, std::nullopt}));
    const auto store = desktop.locator.get<store::Store>(data::kNetworkingAppStore);
    // Counts the rows in the order contacts, tags, profile, notifications, tutorial state, all in
    // one transaction, so the numbers describe a single moment.
    const auto rows = [&] {
        return await(store->read([](store::Transaction& tx) {
            return QList<qint64>{tx.count(data::contactBoxSchema().spec()), tx.count(data::tagBoxSchema().spec()),
                                 tx.count(data::appUserBoxSchema().spec()),
                                 tx.count(data::notificationBoxSchema().spec()),
                                 tx.count(data::onboardingStateBoxSchema().spec())};
        }));
    };
    // Checked before clearing, as zeros afterwards mean something only if there were rows to
    // remove.
    EXPECT_EQ(rows(), (QList<qint64>{60, 12, 1, 7, 1}));
    await(di::clearRelationshipStore(desktop.locator));
    // The open streams have to report the emptying by themselves, so a page still showing this
    // data would be emptied too.
    ASSERT_TRUE(until([&] { return tags.values.last().isEmpty() && notifications.values.last().isEmpty(); }));
    ASSERT_TRUE(until([&] { return !user.values.last(); }));
    // The last number stays at 1: the tutorial state is the one table that is kept.
    EXPECT_EQ(rows(), (QList<qint64>{0, 0, 0, 0, 1}));
    // The row is still there and so is its content, so the tutorials are not shown again at the
    // next sign-in.
    EXPECT_TRUE(await(desktop.get<GetTutorialsPassedUseCase>()->call(1))->homePagePassed);
}

// Works on the bare REST client, since several of these requests are ones the service has to
// refuse and only their status matters.
TEST_F(StandinTest, TagsAndTheProfileChangeOnlyForTheirOwner) {
    RelationshipDevice desktop;
    desktop.open();
    const auto client = desktop.locator.get<common::HttpClient>(data::kRelationshipDio);
    using common::Json;
    // For calls that are expected to fail: it takes over the task before it is awaited and gives
    // the status of the error it ends in.
    const auto status = [&](QCoro::Task<common::HttpResponse>&& task) {
        return testing_support::httpErrorOf(std::move(task)).statusCode();
    };
    // A name of blanks counts as no name.
    EXPECT_EQ(status(client->post(QStringLiteral("tags/"), Json{{"name", "  "}})), 400);
    const auto created = await(client->post(QStringLiteral("tags/"), Json{{"name", "Alumni"}}));
    EXPECT_EQ(created.statusCode, 201);
    const qint64 alumni = created.data["id"].get<qint64>();
    const auto found = await(client->get(QStringLiteral("contacts/"), {{QStringLiteral("search"), "Sofia"}}));
    const qint64 sofia = found.data["results"][0]["id"].get<qint64>();
    // The inner braces make a list of one id. It replaces the contact's tags, so once this tag is
    // deleted the list has to be empty.
    await(client->patch(QStringLiteral("contacts/%1/").arg(sofia), Json{{"tags", {alumni}}}));
    await(client->deleteRequest(QStringLiteral("tags/%1/").arg(alumni)));
    EXPECT_TRUE(await(client->get(QStringLiteral("contacts/%1/").arg(sofia))).data["tags"].empty());
    // A deleted tag is answered like one that was never there.
    EXPECT_EQ(status(client->patch(QStringLiteral("tags/%1/").arg(alumni), Json{{"name", "x"}})), 404);
    // The count is twelve again, as the tag made above is gone. At five to a page that makes three
    // pages, and "next" is the number of the following page, not an address.
    const auto page = await(client->get(QStringLiteral("tags/"), {{QStringLiteral("per_page"), "5"}}));
    EXPECT_EQ(page.data["count"], 12);
    EXPECT_EQ(page.data["results"].size(), 5u);
    EXPECT_EQ(page.data["next"], 2);

    // Lee's profile is not Ana's to change; nor is a picture that is not hers.
    EXPECT_EQ(status(client->patch(QStringLiteral("users/2/"), Json{{"first_name", "Lee"}})), 404);
    // The profile is the user's own here, so the answer is 400 for the value and not 404 as for
    // someone else's profile.
    EXPECT_EQ(status(client->patch(QStringLiteral("users/1/"), Json{{"photo", 999999}})), 400);
    // Two forms differ between request and answer: the organisation goes in as a text and comes
    // back as a map with only its name filled, and an address whose parts are all null comes back
    // as null.
    const auto changed = await(client->patch(QStringLiteral("users/1/"), Json{{"organization", "Harbor Labs"},
                                                                              {"address",
                                                                               {{"street", nullptr},
                                                                                {"city", nullptr},
                                                                                {"state", nullptr},
                                                                                {"zip_code", nullptr},
                                                                                {"country", nullptr}}}}));
    EXPECT_EQ(changed.data["organization"],
              (Json{{"id", nullptr}, {"name", "Harbor Labs"}, {"domain_name", nullptr}, {"logo", nullptr}}));
    EXPECT_TRUE(changed.data["address"].is_null());
    // Not named in the request and therefore unchanged.
    EXPECT_EQ(changed.data["job_title"], "Product designer");
}
