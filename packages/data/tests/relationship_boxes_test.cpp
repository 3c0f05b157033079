/*
 * Checks that the relationship boxes keep their rows in a real store on disk and that stored rows
 * map to the right domain entities. One helper writes rows, drops its store handle, opens the same
 * path again and reads everything back. Another writes with a schema stripped to the id and reads
 * with the full one, to show what a missing slot gives. The remaining tests cover ids that the
 * caller must supply, and conversions to and from entities, which work in memory without a store.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/data_module.h"
#include "data/models/box/relationship_boxes.h"
#include "store/box.h"
#include "store/store_error.h"
#include "testing/await.h"
#include "testing/time_zone.h"

using namespace data;
using common::DateTime;
using testing_support::await;

namespace {

// Owns the directory that the store lives in. Each open() uses the same path, so a second call
// finds what the first one wrote, and the directory is removed together with the fixture.
struct BoxesFixture {
    std::shared_ptr<store::Store> open() {
        return await(DataModule::asyncCreateStore(dir.filePath(kNetworkingAppStoreName)));
    }
    QTemporaryDir dir;
};

template <class T>
QList<T> all(const std::shared_ptr<store::Store>& db, const store::EntitySchema<T>& schema) {
    return await(store::Box<T>(db, schema).getAll());
}

// Writes `rows`, reopens the store and reads them back.
template <class T>
QList<T> roundTrip(BoxesFixture& f, const store::EntitySchema<T>& schema, QList<T> rows) {
    {
        // The block ends this handle's life before the store is opened again, so the rows returned
        // below come from the reopened store and not from the one that wrote them.
        auto db = f.open();
        await(store::Box<T>(db, schema).putMany(rows));
    }
    return all(f.open(), schema);
}

// A row written when the box had no property but its id, read with the
// box's properties: every slot is absent.
template <class T, class Id>
T readBare(BoxesFixture& f, const store::EntitySchema<T>& schema, Id T::*id, store::IdAssignment assignment) {
    {
        // Has the box name and id name of the real schema but an empty property list, so the row
        // lands in the same box with nothing but its id.
        const store::EntitySchema<T> bare(schema.spec().name, schema.spec().idName, id, assignment, {});
        auto db = f.open();
        T row{};
        row.*id = 5;
        await(store::Box<T>(db, bare).put(row));
    }
    const QList<T> rows = all(f.open(), schema);
    // ASSERT_EQ cannot be used in a function that returns a value. If no row is found, value(0)
    // gives a default T instead of reading out of range, and the caller's comparison with id 5
    // then fails as well.
    EXPECT_EQ(rows.size(), 1);
    return rows.value(0);
}

// A row with the id 5 and every other field at its default.
template <class T>
T idOnly(qint64 T::*id) {
    T row{};
    row.*id = 5;
    return row;
}

// Gives an optional that holds a value even for "", which keeps an empty text apart from
// std::nullopt in the rows below.
const std::optional<QString> text(const char* value) { return QString::fromUtf8(value); }

}  // namespace

// Every box keeps a full row and an empty one through a reopening: an
// absent value stays absent (the user's isActive is not false), an empty
// list stays empty, a date-time keeps whole milliseconds and comes back in
// local time.
TEST(RelationshipBoxes, TheNineBoxesComeBackAsTheyWereStored) {
    // Bucharest is two hours ahead of UTC in early March, which turns the 10:00 UTC written below
    // into 12:00 on reading.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    BoxesFixture f;

    // dbId is not set here, so the store has to assign it.
    AppUserBox user;
    user.userId = QStringLiteral("42");
    user.email = text("ana@quorvel.test");
    user.firstName = text("Ana");
    user.lastName = text("Ionescu");
    user.phone = text("+40721555000");
    user.jobTitle = text("Head of partnerships");
    user.organization = text("Quorvel");
    user.website = text("https://quorvel.test");
    user.linkedin = text("https://linkedin.test/ana");
    user.birthday = text("1990-04-12");
    user.photoUrl = text("http://127.0.0.1/photo.png");
    user.isActive = false;
    user.dateJoined = text("2021-02-03T04:05:06Z");
    const QList<AppUserBox> users = roundTrip(f, appUserBoxSchema(), {user});
    ASSERT_EQ(users.size(), 1);
    // The expected row takes over the assigned id, which the test cannot know beforehand; the next
    // check makes sure that it is not 0.
    user.dbId = users[0].dbId;
    EXPECT_NE(user.dbId, 0);
    EXPECT_EQ(users[0], user);

    NotificationBox full{7,
                         text("42"),
                         text("New contact"),
                         text("Mara was added"),
                         true,
                         DateTime::utc(2024, 3, 5, 10, 0, 0, 123, 456),
                         text("add_contact"),
                         QList<qint64>{3, 9}};
    // This row and the next differ, apart from their ids, only in contactIds: an empty list here
    // and no list there. The store must not turn one into the other.
    NotificationBox empty{
        8, std::nullopt, std::nullopt, std::nullopt, false, DateTime::local(2024, 1, 1), std::nullopt, QList<qint64>{}};
    NotificationBox none = empty;
    none.notificationId = 9;
    none.contactIds.reset();
    const QList<NotificationBox> notifications = roundTrip(f, notificationBoxSchema(), {full, empty, none});
    full.dateTime = DateTime::local(2024, 3, 5, 12, 0, 0, 123);  // 10:00 UTC, microseconds dropped
    EXPECT_EQ(notifications, (QList<NotificationBox>{full, empty, none}));
    EXPECT_FALSE(notifications[0].dateTime.isUtc());

    // The row goes in with id 0 and comes back with id 1, the first that the store gives out in
    // this box. Rows written earlier in the test do not count, as they are in other boxes.
    EXPECT_EQ(roundTrip(f, onboardingStateBoxSchema(), {{0, text("42"), true, false, true, false}}),
              (QList<OnboardingStateBox>{{1, text("42"), true, false, true, false}}));
    const QList<TemplateBox> templates{{1, text("Catching up"), text("Hello"), text("Body"), text("catchUp")},
                                       {2, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    EXPECT_EQ(roundTrip(f, templateBoxSchema(), templates), templates);
    // Qt treats a null QString and an empty one as equal, so for tag 4 this shows that the name
    // comes back without text, not which of the two it is.
    const QList<TagBox> tags{{3, QStringLiteral("Family")}, {4, QString()}};
    EXPECT_EQ(roundTrip(f, tagBoxSchema(), tags), tags);
    // The store assigns the ids of this box, yet a row that already carries one, here 6, keeps it.
    const QList<SettingsBox> settings{{6, true, text("2024-01-01"), QStringLiteral("42")}};
    EXPECT_EQ(roundTrip(f, settingsBoxSchema(), settings), settings);
    const QList<ReminderBox> reminders{{10, 11, 12, QStringLiteral("active"), 13, text("Mara"), text("Pop")}};
    EXPECT_EQ(roundTrip(f, reminderBoxSchema(), reminders), reminders);
    const QList<AttachmentBox> attachments{{14, text("http://127.0.0.1/f"), QStringLiteral("f.png"), std::nullopt}};
    EXPECT_EQ(roundTrip(f, attachmentBoxSchema(), attachments), attachments);
    const QList<AddressBox> addresses{
        {15, text("work"), text("Str. Lunga 1"), text("Romania"), text("Brasov"), text("Brasov"), text("500001"), 16}};
    EXPECT_EQ(roundTrip(f, addressBoxSchema(), addresses), addresses);
}

// A stored row without a slot reads that field as its "when absent" value:
// absent for the optional ones, the empty text, false, the epoch.
TEST(RelationshipBoxes, ARowWithoutItsSlotsReadsTheirAbsentValues) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    using store::IdAssignment;
    {
        // Each block has its own fixture, so every box is read from a new store that holds just
        // the one bare row.
        BoxesFixture f;
        AppUserBox expected;
        expected.dbId = 5;
        // The last argument says who gives the id: the store for user, onboarding state and
        // settings rows, the caller for the other six boxes. The bare row has id 5 set in either
        // case.
        EXPECT_EQ(readBare(f, appUserBoxSchema(), &AppUserBox::dbId, IdAssignment::Store), expected);
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, onboardingStateBoxSchema(), &OnboardingStateBox::id, IdAssignment::Store),
                  (OnboardingStateBox{5, std::nullopt, false, false, false, false}));
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, templateBoxSchema(), &TemplateBox::templateId, IdAssignment::Fixed),
                  idOnly(&TemplateBox::templateId));
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, tagBoxSchema(), &TagBox::tagId, IdAssignment::Fixed), (TagBox{5, QString()}));
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, settingsBoxSchema(), &SettingsBox::id, IdAssignment::Store),
                  (SettingsBox{5, false, std::nullopt, QString()}));
    }
    {
        BoxesFixture f;
        // contactIds comes back absent and not as an empty list, while the time, which has no
        // absent state, falls back to the epoch.
        const NotificationBox read =
            readBare(f, notificationBoxSchema(), &NotificationBox::notificationId, IdAssignment::Fixed);
        EXPECT_EQ(read, (NotificationBox{5, std::nullopt, std::nullopt, std::nullopt, false,
                                         DateTime::fromMillisecondsSinceEpoch(0), std::nullopt, std::nullopt}));
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, reminderBoxSchema(), &ReminderBox::userId, IdAssignment::Fixed),
                  idOnly(&ReminderBox::userId));
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, attachmentBoxSchema(), &AttachmentBox::attachmentId, IdAssignment::Fixed),
                  idOnly(&AttachmentBox::attachmentId));
    }
    {
        BoxesFixture f;
        EXPECT_EQ(readBare(f, addressBoxSchema(), &AddressBox::addressId, IdAssignment::Fixed),
                  idOnly(&AddressBox::addressId));
    }
}

// A box whose id is the service's refuses a row without one; with one, a
// second put replaces the first.
TEST(RelationshipBoxes, BoxesKeyedByTheServicesIdRefuseARowWithoutOne) {
    BoxesFixture f;
    auto db = f.open();
    // Takes a callable and not a put already under way, so that the error is caught whether it is
    // thrown at once or only when awaited. Other exception types are not caught here and make the
    // test fail in GoogleTest.
    const auto refuses = [](auto put, const char* field) {
        try {
            await(put());
            ADD_FAILURE() << field << " was stored without an id";
        } catch (const store::StoreError& error) {
            const QString message = error.message();
            // The field name is part of the message, so this also checks that the refusal came
            // from the expected box.
            EXPECT_TRUE(message.startsWith(QStringLiteral("Field %1 is read-only").arg(QLatin1String(field))))
                << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral("You must assign an ID before calling [box.put()].")));
        }
    };
    // An id of 0 counts as none, even though the tag's name is filled in.
    refuses([&] { return store::Box<TagBox>(db, tagBoxSchema()).put(TagBox{0, QStringLiteral("x")}); }, "TagBox.tagId");
    refuses([&] { return store::Box<TemplateBox>(db, templateBoxSchema()).put(TemplateBox{}); },
            "TemplateBox.templateId");
    refuses([&] { return store::Box<NotificationBox>(db, notificationBoxSchema()).put(NotificationBox{}); },
            "NotificationBox.notificationId");
    // A refused put must leave nothing behind in its box.
    EXPECT_TRUE(all(db, tagBoxSchema()).isEmpty());
    EXPECT_TRUE(all(db, templateBoxSchema()).isEmpty());
    EXPECT_TRUE(all(db, notificationBoxSchema()).isEmpty());

    store::Box<TagBox> tags(db, tagBoxSchema());
    // When the caller supplies the id, put() gives that same id back.
    EXPECT_EQ(await(tags.put(TagBox{12, QStringLiteral("Old")})), 12);
    await(tags.put(TagBox{12, QStringLiteral("New")}));
    EXPECT_EQ(all(db, tagBoxSchema()), (QList<TagBox>{{12, QStringLiteral("New")}}));
}

TEST(RelationshipBoxes, StoredRowsMapToTheirEntities) {
    struct IdCase {
        const char* userId;
        qint64 id;
    };
    // The row has the user id as text and the entity has it as a number. Text that is not a whole
    // number gives 0, so "4.2" is not cut to 4.
    for (const IdCase& c : QList<IdCase>{{"42", 42}, {"abc", 0}, {"", 0}, {"4.2", 0}}) {
        AppUserBox row;
        row.userId = QString::fromUtf8(c.userId);
        EXPECT_EQ(row.toEntity().id, c.id) << c.userId;
    }
    AppUserBox row;
    row.userId = QStringLiteral("42");
    row.firstName = text("Ana");
    row.organization = text("Quorvel");
    // Without a photo URL there is no photo at all, rather than an attachment with an empty
    // address.
    EXPECT_FALSE(row.toEntity().photo);
    EXPECT_FALSE(row.toEntity().isActive);
    EXPECT_FALSE(row.toEntity().address);
    // With a URL the photo becomes an attachment that knows only this address; its id is 0 and its
    // other texts are empty.
    row.photoUrl = text("http://127.0.0.1/p.png");
    EXPECT_EQ(row.toEntity().photo,
              (domain::AttachmentEntity{0, QStringLiteral("http://127.0.0.1/p.png"), QString(), QString()}));
    EXPECT_EQ(row.toEntity().firstName, text("Ana"));
    EXPECT_EQ(row.toEntity().organization, text("Quorvel"));

    // An absent user id and an empty one both become an empty text in the entity. The row's own
    // id, 3, is not carried over.
    for (const std::optional<QString>& userId : {std::optional<QString>(), text("")}) {
        const OnboardingStateBox state{3, userId, true, false, false, true};
        EXPECT_EQ(state.getEntity(), (domain::OnboardingStateEntity{QString(), true, false, false, true}));
    }
    // The two types order their fields differently: "grateful" is last in the row but third in the
    // entity. A mix-up between fields of the same type would still compile, so each text is
    // distinct to expose it.
    const TemplateBox stored{7, text("T"), text("S"), text("B"), text("grateful")};
    EXPECT_EQ(stored.toEntity(), (domain::TemplateEntity{7, text("T"), text("grateful"), text("S"), text("B")}));
    EXPECT_EQ(TemplateBox::fromEntity(stored.toEntity()), stored);
}
