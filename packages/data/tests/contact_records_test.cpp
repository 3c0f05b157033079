/*
 * Checks how contact JSON is turned into entities and written back, with no store or server
 * involved. Most records pass through two steps: a DTO's fromJson reads the keys, then an
 * extension's apiToEntity builds the entity, and defaults show up in the result. A value that
 * cannot be accepted makes the reading throw, which the reads helper turns into a bool. Tables of
 * cases carry most of the rules, and SCOPED_TRACE names the row that failed.
 */
#include <gtest/gtest.h>

#include "common/parser.h"
#include "data/modules/contacts/mappers/contact_mappers.h"
#include "domain/modules/contacts/entities/post_contact_entity.h"
#include "testing/time_zone.h"

using namespace data;
using common::DateTime;
using common::Json;
using domain::ConnectionType;
using domain::ContactEntity;

namespace {

// Runs both steps at once, so an exception from either one reaches the caller.
ContactEntity contactFrom(const Json& json) { return ApiContactExtension::apiToEntity(ContactApiDto::fromJson(json)); }

// True says only that nothing was thrown; the value read is discarded. Anything thrown that is not
// a std::exception passes through.
bool reads(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TEST(RelationshipContactRecords, AContactReadsByTheCommonRules) {
    // Pins the local zone before any date is parsed. In Bucharest midnight on 5 March 2024 is
    // 22:00 UTC the day before, so a plain date wrongly read as UTC would not match.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    struct Case {
        const char* what;
        Json contact;
        // Each row looks at different fields, so it brings its own checks instead of an expected
        // entity.
        std::function<void(const ContactEntity&)> check;
    };
    // Unreadable dates are treated by field: created_at is dropped, an interaction's datetime
    // still ends up with a value, and last_synced_at, among the unreadable records further down,
    // fails the contact.
    const QList<Case> cases{
        {"a whole number written as a fraction", Json{{"id", 7.0}}, [](const ContactEntity& c) { EXPECT_EQ(c.id, 7); }},
        {"no lists: the five are empty, not absent, and so are the ids", Json{{"id", 1}},
         [](const ContactEntity& c) {
             // The four optional lists are tested for presence before they are dereferenced; the
             // other three are plain lists. A contact built in code differs, as its reminders
             // start out absent.
             for (bool empty : {c.reminders && c.reminders->isEmpty(), c.interactions && c.interactions->isEmpty(),
                                c.tags && c.tags->isEmpty(), c.groups && c.groups->isEmpty(), c.leads.isEmpty(),
                                c.leadIds.isEmpty(), c.opportunities.isEmpty()})
                 EXPECT_TRUE(empty);
             EXPECT_FALSE(c.address);
             EXPECT_FALSE(c.localData);
         }},
        {"an empty address list gives no address", Json{{"addresses", Json::array()}},
         [](const ContactEntity& c) { EXPECT_FALSE(c.address); }},
        {"of two addresses the first, without a kind read as home",
         Json{{"addresses",
               {{{"street", "Main 1"}, {"country", "RO"}, {"state", "B"}, {"city", "Bucharest"}, {"zip_code", "01"}},
                {{"address_type", "work"},
                 {"street", "Side 2"},
                 {"country", "RO"},
                 {"state", "B"},
                 {"city", "Cluj"},
                 {"zip_code", "02"}}}}},
         [](const ContactEntity& c) {
             // A failed ASSERT leaves only this lambda, which keeps the dereferences below from
             // running; the loop then goes on to the next row.
             ASSERT_TRUE(c.address);
             EXPECT_EQ(c.address->street, "Main 1");
             EXPECT_EQ(c.address->addressType, "home");
         }},
        {"a null phone: empty, and no formatted phone", Json{{"phone", nullptr}},
         [](const ContactEntity& c) {
             // The two phone fields part ways on null: phone becomes an empty string while
             // formattedPhoneNumber has no value.
             EXPECT_EQ(c.phone, "");
             EXPECT_FALSE(c.formattedPhoneNumber);
             EXPECT_EQ(c.firstName, "");
         }},
        {"a phone as it came", Json{{"phone", "+40 721 555 014"}},
         [](const ContactEntity& c) { EXPECT_EQ(c.formattedPhoneNumber, "+40 721 555 014"); }},
        {"a plain date added is local midnight", Json{{"created_at", "2024-03-05"}},
         [](const ContactEntity& c) { EXPECT_EQ(c.dateAdded, DateTime::local(2024, 3, 5)); }},
        {"an unreadable date added is none", Json{{"created_at", "last spring"}},
         [](const ContactEntity& c) { EXPECT_FALSE(c.dateAdded); }},
        {"a sync time in UTC", Json{{"last_synced_at", "2024-03-05T10:00:00Z"}},
         [](const ContactEntity& c) { EXPECT_EQ(c.lastSync, DateTime::utc(2024, 3, 5, 10)); }},
        {"the contact's CRM id goes with its reminders",
         Json{{"crm_contact_id", 44}, {"reminders", {{{"contact", 1}, {"status", "active"}}}}},
         [](const ContactEntity& c) { EXPECT_EQ(c.reminders->first().contactCrmId, 44); }},
        {"a lead's phone number gets a plus",
         Json{{"leads",
               {{{"id", 3}, {"phone", 123}, {"opportunities", Json::array()}},
                {{"id", 4}, {"opportunities", {{{"id", 9}}}}}}}},
         [](const ContactEntity& c) {
             // The number 123 becomes the text +123, but a lead without a phone gets an empty text
             // and no lone plus.
             EXPECT_EQ(c.leads[0].phoneNumber, "+123");
             EXPECT_EQ(c.leads[1].phoneNumber, "");
             EXPECT_EQ(c.leads[1].opportunities.first().owner, "");
         }},
        {"interactions read leniently",
         Json{{"interactions", {{{"contact", 1}, {"interaction_type", "call"}, {"datetime", "whenever"}}}}},
         [](const ContactEntity& c) { EXPECT_TRUE(c.interactions->first().datetime); }},
    };
    // contactFrom is called without the reads helper, so a row that throws ends the test instead
    // of counting as one failed check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(contactFrom(c.contact));
    }

    // Values of the wrong kind fail the whole record.
    const QList<Json> unreadable{
        Json{{"id", "7"}},
        Json{{"id", true}},
        Json{{"last_synced_at", "not a date"}},
        Json{{"last_synced_at", 1709632800}},
        Json{{"addresses",
              {{{"street", nullptr}, {"country", "RO"}, {"state", "B"}, {"city", "C"}, {"zip_code", "1"}}}}},
        Json{{"lead_ids", {1, "2"}}},
        Json{{"tags", {7}}},
        Json{{"leads", {{{"id", 3}}}}},  // a lead without its opportunities
    };
    // One bad element is enough: the ids 1 and "2" lose the contact, not just the second id. Whole
    // numbers may come as 7.0, but not as the text "7" or as true. A lead may have an empty
    // opportunities array, as lead 3 has above, but not lack the key.
    for (const Json& json : unreadable) {
        SCOPED_TRACE(json.dump());
        EXPECT_FALSE(reads([&] { contactFrom(json); }));
    }
}

TEST(RelationshipContactRecords, ConnectionsPagesAndSummariesReadTheirDefaults) {
    struct Case {
        const char* type;
        ConnectionType expected;
    };
    // Type names match by exact case, and whatever is not recognised becomes a contact: Lead and
    // person both do, and so does a missing type.
    for (const Case& c : QList<Case>{{"lead", ConnectionType::lead},
                                     {"opportunity", ConnectionType::opportunity},
                                     {"contact", ConnectionType::contact},
                                     {"Lead", ConnectionType::contact},
                                     {"person", ConnectionType::contact}}) {
        SCOPED_TRACE(c.type);
        const auto node = ConnectionEntityFromApi::apiToEntity(ConnectionApiDto::fromJson(Json{{"type", c.type}}));
        EXPECT_EQ(node.connectinType, c.expected);
        EXPECT_TRUE(node.linkIds.isEmpty());
    }
    EXPECT_EQ(ConnectionEntityFromApi::apiToEntity(ConnectionApiDto::fromJson(Json::object())).connectinType,
              ConnectionType::contact);
    // Link ids drop their fraction, so 3.5 becomes 3. A group's contacts array is stricter and
    // gives nothing when it holds 2.5.
    EXPECT_EQ(ConnectionEntityFromApi::apiToEntity(ConnectionApiDto::fromJson(Json{{"links", {2, 3.5}}})).linkIds,
              (QList<qint64>{2, 3}));

    const auto page = ResponseApiContactsExtension::apiToEntity(ResponseContactsApiDto::fromJson(Json::object()));
    EXPECT_EQ(page.count, 0);
    EXPECT_TRUE(page.contacts.isEmpty());
    EXPECT_FALSE(page.nextPage);
    // The expected entity lists id, contacts, count and next page in that order. Its contact is
    // built by contactFrom, so results inside a page must read exactly like a single contact.
    const auto full = ResponseApiContactsExtension::apiToEntity(
        ResponseContactsApiDto::fromJson(Json{{"id", 2}, {"count", 41}, {"next", 3}, {"results", {{{"id", 5}}}}}));
    EXPECT_EQ(full, (domain::ResponseContactsEntity{2, {contactFrom(Json{{"id", 5}})}, 41, 3}));
    // The next page has to be a number; a query text in its place makes the reading throw.
    EXPECT_FALSE(reads([] { ResponseContactsApiDto::fromJson(Json{{"next", "?page=2"}}); }));

    const auto summary = ApiSmallContactExtension::apiToEntity(SmallContactApiDto::fromJson(Json{{"id", 3}}));
    EXPECT_EQ(summary.fullName, "");
    // The summary came without a sync time and has one all the same, so a set lastSync does not
    // prove that the service sent it.
    EXPECT_TRUE(summary.lastSync);
    EXPECT_FALSE(summary.userId);
}

TEST(RelationshipContactRecords, AGroupsContactsAreReadAsRecordsOrIds) {
    struct Case {
        const char* what;
        Json value;
        // The number of contacts, where 0 means an empty contact list and no value means that
        // there is no such list.
        std::optional<int> contacts;  // none: not a contact list
        std::optional<QList<qint64>> ids;
        bool kept = false;  // the value itself
    };
    // An array counts as contacts or as ids only if all its elements are of that one kind. An
    // empty array is taken as contacts, not as ids.
    const QList<Case> cases{
        {"an empty array is no contacts", Json::array(), 0, std::nullopt},
        {"one contact object", Json::array({{{"id", 4}}}), 1, std::nullopt},
        {"two numbers are ids", Json::array({1, 2}), std::nullopt, QList<qint64>{1, 2}},
        {"texts give nothing", Json::array({"1", "2"}), std::nullopt, std::nullopt},
        {"numbers and objects mixed give nothing", Json::array({1, {{"id", 2}}}), std::nullopt, std::nullopt},
        {"a fraction gives nothing", Json::array({1, 2.5}), std::nullopt, std::nullopt},
        {"null gives nothing", Json(nullptr), std::nullopt, std::nullopt},
        {"a number stays as it is", Json(12), std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = dynamicFromJson(c.value);
        EXPECT_EQ(read && read->contacts() ? std::optional<int>(read->contacts()->size()) : std::nullopt, c.contacts);
        EXPECT_EQ(read && read->ids() ? std::optional(*read->ids()) : std::nullopt, c.ids);
        // Tells a dropped value from a kept one, as neither has a list. For [1, 2.5] the read
        // itself must be empty, while for 12 it must hold something that is neither contacts nor
        // ids.
        EXPECT_EQ(read && !read->contacts() && !read->ids(), c.kept);
        if (c.kept) EXPECT_EQ(read->toJson(), c.value);
    }

    // A group from the service, its sub-groups one level deep.
    const Json group{{"id", 7},
                     {"title", "Friends"},
                     {"contacts", {{{"id", 3}, {"first_name", "Ana"}}, {{"first_name", "no id"}}}},
                     {"subgroups",
                      {{{"id", 8},
                        {"title", "School"},
                        {"parent", 7},
                        {"contacts", {11, 12}},
                        {"subgroups", {{{"id", 9}, {"title", "dropped"}}}}}}}};
    const domain::GroupEntity read = ApiGroupExtension::apiToEntity(GroupApiDto::fromJson(group));
    EXPECT_EQ(read.parent, 0);
    EXPECT_FALSE(read.isPublic);
    // The contact without an id is still a contact but adds nothing to contactIds, so the sizes
    // are 2 and 1.
    EXPECT_EQ(read.contacts.size(), 2);
    EXPECT_EQ(read.contactIds, QList<qint64>{3});
    ASSERT_EQ(read.subgroups.size(), 1);
    // Bare ids fill contactIds and leave contacts empty, since there are no records to build them
    // from.
    EXPECT_EQ(read.subgroups[0].contactIds, (QList<qint64>{11, 12}));
    EXPECT_TRUE(read.subgroups[0].contacts.isEmpty());
    // Group 9 sits two levels down and is left out.
    EXPECT_TRUE(read.subgroups[0].subgroups.isEmpty());
    EXPECT_TRUE(read.toString().startsWith("GroupEntity(id: 7"));
    const domain::GroupEntity bare = ApiGroupExtension::apiToEntity(GroupApiDto::fromJson(Json{{"title", "x"}}));
    EXPECT_TRUE(bare.contacts.isEmpty() && bare.contactIds.isEmpty() && bare.subgroups.isEmpty());
    EXPECT_FALSE(reads([] { GroupApiDto::fromJson(Json{{"id", 1}}); }));  // no title
    EXPECT_FALSE(reads([] { GroupApiDto::fromJson(Json{{"title", "t"}, {"parent", "7"}}); }));
    // The writer writes back what it read, "contacts" as it came.
    EXPECT_EQ(GroupApiDto::fromJson(GroupApiDto::fromJson(group).toJson()), GroupApiDto::fromJson(group));
}

TEST(RelationshipContactRecords, AContactChangeReadsAndWritesItsThirteenKeys) {
    using domain::PostContactEntity;
    PostContactEntity notes;
    notes.generalNotes = QStringLiteral("Met at the fair");
    // Keys that were never set are written as null and not omitted, so one set field gives 13 keys
    // with 12 nulls.
    const Json written = notes.toJson();
    EXPECT_EQ(written.size(), 13);
    int nulls = 0;
    for (const auto& [key, value] : written.items()) nulls += value.is_null();
    EXPECT_EQ(nulls, 12);
    EXPECT_EQ(written["general_notes"], "Met at the fair");

    // The key names differ from the fields: groups fills groupIds and photo fills attachmentId. As
    // with links, 7.9 is cut to 7.
    const PostContactEntity groups = PostContactEntity::fromJson(Json{{"groups", {3, 7.9}}, {"photo", 12}});
    EXPECT_EQ(groups.groupIds, (QList<qint64>{3, 7}));
    EXPECT_EQ(groups.attachmentId, 12);
    EXPECT_FALSE(groups.tagIds);
    EXPECT_FALSE(groups.firstName);
    // Comparing the text fixes the order of the keys too, which is not alphabetical and which a
    // comparison of Json values might let pass.
    EXPECT_EQ(groups.toJson().dump(),
              R"({"first_name":null,"last_name":null,"email":null,"phone":null,"photo":12,"job_title":null,)"
              R"("organization":null,"linkedin":null,"website":null,"general_notes":null,"groups":[3,7],)"
              R"("tags":null,"birthday":null})");
    EXPECT_EQ(PostContactEntity::fromJson(Json::object()), PostContactEntity::fromJson(Json::object()));
    EXPECT_EQ(PostContactEntity::fromJson(Json::object()), PostContactEntity{});
    // Each row breaks one rule: a number sent as text, a text sent as a number, a list with an
    // element of the wrong kind, and a single number where a list belongs.
    for (const Json& wrong :
         {Json{{"photo", "12"}}, Json{{"first_name", 3}}, Json{{"tags", {"a"}}}, Json{{"groups", 3}}}) {
        SCOPED_TRACE(wrong.dump());
        EXPECT_FALSE(reads([&] { PostContactEntity::fromJson(wrong); }));
    }
}

// Optional lists are absent, not empty, when a contact is built without
// them; order counts.
TEST(RelationshipContactRecords, ListsAbsentDifferFromListsEmpty) {
    ContactEntity built;
    EXPECT_FALSE(built.reminders);
    EXPECT_TRUE(built.leadIds.isEmpty());
    ContactEntity a = built;
    a.leadIds = {1, 2};
    ContactEntity b = built;
    b.leadIds = {2, 1};
    EXPECT_NE(a, b);
    ContactEntity empty = built;
    empty.reminders = QList<domain::ReminderEntity>();
    EXPECT_NE(empty, built);
    // Unequal values may share a hash in general, but this pair must not, so the hash has to take
    // in whether the list is present.
    EXPECT_NE(qHash(empty), qHash(built));
    EXPECT_TRUE(built.toString().contains("reminders: null"));
    EXPECT_TRUE(empty.toString().contains("reminders: []"));
}
