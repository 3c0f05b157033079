/*
 * Sends contact requests through two API services to a fake server and checks what arrives there:
 * method, path, decoded query, token header and exact JSON body. The server records the requests,
 * so a test awaits one call and then looks at the last request. The fixture's fallback reply only
 * has to have a shape the service can parse; tests that care about the answer register their own.
 * Bodies are compared as text, which makes key order and explicit nulls part of what is checked.
 */
#include <gtest/gtest.h>

#include "data/modules/contacts/api/contacts_api_service.h"
#include "domain/modules/contacts/usecases/create_contact_params.h"
#include "relationship_fixture.h"
#include "testing/http_errors.h"

using namespace data;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// The base class is built first, then the two services, then the constructor body runs. The
// services can therefore take their client from the base, and the fallback is in place before a
// test sends anything.
struct ContactsFixture : RelationshipFixture {
    ContactsFixture() {
        // The reply follows the shape each path is expected to give: a bare array for connections,
        // leads and opportunities, an object with count and results for lists, and a single
        // contact for the rest.
        server.setFallback([](const testing_support::RecordedRequest& request) {
            const QString& path = request.path;
            if (path.endsWith("/connections/") || path.startsWith("/relationship/leads/") ||
                path.startsWith("/relationship/opportunities/"))
                return FakeReply::json(200, Json::array({{{"id", 5}, {"name", "Lead"}, {"type", "lead"}}}));
            // The method matters here because creating a contact uses the same path as the list: a
            // POST to /relationship/contacts/ has to fall through to the single contact below.
            if (request.method == "GET" && (path == "/relationship/contacts/" || path.endsWith("/recent/") ||
                                            path.startsWith("/relationship/groups/")))
                return FakeReply::json(200, Json{{"count", 0}, {"results", Json::array()}});
            return FakeReply::json(200, Json{{"id", 5}, {"first_name", "Ana"}});
        });
    }
    // Needs at least one recorded request, so call it only after a call has been awaited.
    const testing_support::RecordedRequest& last() const { return server.requests().last(); }

    ContactsApiService contacts{relationshipDio()};
    CrmContactsApiService crm{relationshipDio()};
};

// Decodes the percent escapes, so that the cases can state their values in plain text, such as
// "4,1,9", however the commas were sent.
QueryItems queryOf(const testing_support::RecordedRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}

}  // namespace

TEST(RelationshipContactsApi, EveryRequestGoesToItsPathWithItsQuery) {
    ContactsFixture f;
    struct Case {
        const char* what;
        // Held as a function so that building the table sends nothing; each request goes out in
        // the loop, right before its checks.
        std::function<void()> send;
        QByteArray method;
        QString path;
        QueryItems query;
    };
    // A missing or empty search text leaves the search key out but keeps per_page. A group's pages
    // are chosen by offset, which is sent even when it is 0.
    const QList<Case> cases{
        {"an empty query sends none", [&] { await(f.contacts.getContacts({})); }, "GET", "/relationship/contacts/", {}},
        {"a search", [&] { await(f.contacts.getContacts(ContactRequests::searchQuery(QStringLiteral("lee+ops")))); },
         "GET", "/relationship/contacts/", QueryItems{{"search", "lee+ops"}, {"per_page", "100"}}},
        {"an empty search is none", [&] { await(f.contacts.getContacts(ContactRequests::searchQuery(QString()))); },
         "GET", "/relationship/contacts/", QueryItems{{"per_page", "100"}}},
        {"by ids",
         [&] {
             // The ids keep the order they were given in. An empty list still sends an empty ids
             // key; without it the query would be the same as that of an unfiltered list.
             await(f.contacts.getContacts(ContactRequests::idsQuery({4, 1, 9})));
         },
         "GET", "/relationship/contacts/", QueryItems{{"ids", "4,1,9"}, {"per_page", "100"}}},
        {"by no ids", [&] { await(f.contacts.getContacts(ContactRequests::idsQuery({}))); }, "GET",
         "/relationship/contacts/", QueryItems{{"ids", ""}, {"per_page", "100"}}},
        {"recent", [&] { await(f.contacts.getRecentContacts(ContactRequests::searchQuery(std::nullopt))); }, "GET",
         "/relationship/contacts/recent/", QueryItems{{"per_page", "100"}}},
        {"a group's first page", [&] { await(f.contacts.getGroupContacts(12, 0)); }, "GET",
         "/relationship/groups/12/contacts/", QueryItems{{"offset", "0"}}},
        {"a group's later page", [&] { await(f.contacts.getGroupContacts(12, 40)); }, "GET",
         "/relationship/groups/12/contacts/", QueryItems{{"offset", "40"}}},
        {"delete", [&] { await(f.contacts.deleteContact(5)); }, "DELETE", "/relationship/contacts/5/", {}},
        {"details", [&] { await(f.crm.getContactDetails(5)); }, "GET", "/relationship/contacts/5/", {}},
        {"details by CRM id",
         [&] { await(f.crm.getCrmContactDetails(9)); },
         "GET",
         "/relationship/contacts/crm/9/",
         {}},
        {"connections",
         [&] { await(f.crm.getContactConnections(5)); },
         "GET",
         "/relationship/contacts/5/connections/",
         {}},
        {"a lead's people", [&] { await(f.crm.getLeadContacts(3)); }, "GET", "/relationship/leads/3/contacts/", {}},
        {"an opportunity's people",
         [&] { await(f.crm.getOpportunityContacts(4)); },
         "GET",
         "/relationship/opportunities/4/contacts/",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        EXPECT_EQ(f.last().method, c.method);
        EXPECT_EQ(f.last().path, c.path);
        EXPECT_EQ(queryOf(f.last()), c.query);
        // Checked for every case, so both services have to send the token header.
        EXPECT_EQ(f.last().header("SAAS-APP-TOKEN"), "app-networking");
    }
    // The loop ignores the results, so this call checks that a bare array is parsed into contacts.
    const auto people = await(f.crm.getLeadContacts(3));
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people.first().id, 5);
}

TEST(RelationshipContactsApi, ANewContactsBodyGoesKeyByKey) {
    ContactsFixture f;
    // The address has an id, 12, but the expected bodies do not: a new contact's address goes out
    // without it.
    const domain::AddressEntity address{12, "work", "Main 1", "RO", "B", "Bucharest", "010101", 5};
    domain::CreateContactsParams bare;
    bare.firstName = QStringLiteral("Ana");
    bare.photo = 0;
    bare.address = address;
    // Copied from the bare parameters, so the two bodies differ only in tags, groups, photo and
    // phone.
    domain::CreateContactsParams full = bare;
    full.tags = QList<qint64>{1, 2};
    full.groups = {7, 8};
    full.photo = 41;
    full.phone = QStringLiteral("+40721555014");
    struct Case {
        const char* what;
        domain::CreateContactsParams params;
        const char* body;
    };
    // Unset texts are sent as null and an empty group list as [], while unset tags and a photo of
    // 0 leave their keys out altogether.
    const QList<Case> cases{
        {"no tags, photo 0: neither key", bare,
         R"({"groups":[],"first_name":"Ana","last_name":null,"phone":null,"email":null,"job_title":null,)"
         R"("organization":null,"website":null,"linkedin":null,"birthday":null,"general_notes":null,)"
         R"("family_notes":null,"addresses":[{"address_type":"work","street":"Main 1","country":"RO","state":"B",)"
         R"("city":"Bucharest","zip_code":"010101"}]})"},
        {"tags, groups and a photo", full,
         R"({"tags":[1,2],"groups":[7,8],"photo":41,"first_name":"Ana","last_name":null,"phone":"+40721555014",)"
         R"("email":null,"job_title":null,"organization":null,"website":null,"linkedin":null,"birthday":null,)"
         R"("general_notes":null,"family_notes":null,"addresses":[{"address_type":"work","street":"Main 1",)"
         R"("country":"RO","state":"B","city":"Bucharest","zip_code":"010101"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        await(f.contacts.createContact(
            ContactRequests::withAddress(domain::createContactBody(c.params), c.params.address)));
        EXPECT_EQ(f.last().method, "POST");
        EXPECT_EQ(f.last().path, "/relationship/contacts/");
        // Comparing the dumped text also catches a changed key order, or a null that is sent where
        // the key should be missing.
        EXPECT_EQ(QByteArray::fromStdString(f.last().json().dump()), QByteArray(c.body));
    }
    // A body that has its addresses keeps them.
    Json own = domain::createContactBody(bare);
    // The key counts as present even with an empty array, so withAddress does not add the address
    // passed to it.
    own["addresses"] = Json::array();
    EXPECT_EQ(ContactRequests::withAddress(own, address)["addresses"], Json::array());
}

// A change carries only what it changes: without a photo id the contact's
// photo stays as it is; with one, the new photo goes.
TEST(RelationshipContactsApi, AChangeSendsOnlyWhatItChanges) {
    ContactsFixture f;
    domain::PostContactEntity notes;
    notes.generalNotes = QStringLiteral("Likes jazz");
    domain::PostContactEntity photo;
    photo.attachmentId = 41;
    // A list that is present but empty is sent as "tags":[], whereas the notes case, where the
    // list is absent, sends no tags key at all.
    photo.tagIds = QList<qint64>{};
    const domain::AddressEntity withId{12, "home", "Main 1", "RO", "B", "Bucharest", "010101", 5};
    // Differs from withId only in the missing id, so the last two cases show that the id key is
    // sent just when there is one.
    domain::AddressEntity withoutId = withId;
    withoutId.id.reset();
    struct Case {
        const char* what;
        domain::PostContactEntity change;
        std::optional<domain::AddressEntity> address;
        const char* body;
    };
    // In contrast to a new contact's body, unset fields are left out here and not sent as null,
    // and an address keeps its id.
    const QList<Case> cases{
        {"only the general notes", notes, std::nullopt, R"({"general_notes":"Likes jazz"})"},
        {"a new photo and no tags", photo, std::nullopt, R"({"photo":41,"tags":[]})"},
        {"an address with its id", notes, withId,
         R"({"general_notes":"Likes jazz","addresses":[{"id":12,"address_type":"home","street":"Main 1",)"
         R"("country":"RO","state":"B","city":"Bucharest","zip_code":"010101"}]})"},
        {"an address without one", notes, withoutId,
         R"({"general_notes":"Likes jazz","addresses":[{"address_type":"home","street":"Main 1","country":"RO",)"
         R"("state":"B","city":"Bucharest","zip_code":"010101"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        await(f.contacts.updateContact(5, ContactRequests::updateBody(c.change, c.address)));
        EXPECT_EQ(f.last().method, "PATCH");
        EXPECT_EQ(f.last().path, "/relationship/contacts/5/");
        EXPECT_EQ(QByteArray::fromStdString(f.last().json().dump()), QByteArray(c.body));
    }
}

TEST(RelationshipContactsApi, TheQrCodeComesAsItsBytesAndAnErrorKeepsItsStatus) {
    ContactsFixture f;
    // The length is given explicitly because the data contains zero bytes; without it QByteArray
    // would stop at the first one, after 8 of the 16 bytes.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    FakeReply picture = FakeReply::text(200, png);
    picture.contentType = "image/png";
    // A reply registered for a path takes the place of the fallback, which would answer this GET
    // with a contact as JSON.
    f.server.on("GET", "/relationship/contacts/5/qr-code-link/", picture);
    EXPECT_EQ(await(f.contacts.getContactShareLink(5)), png);

    // The 404 in the path is just the contact id asked for; the status that the error must carry
    // comes from the reply. Its JSON body has to reach the caller as well.
    f.server.on("GET", "/relationship/contacts/crm/404/", FakeReply::json(404, Json{{"detail", "Not found."}}));
    const common::HttpError error = testing_support::httpErrorOf(f.crm.getCrmContactDetails(404));
    EXPECT_EQ(error.statusCode(), 404);
    EXPECT_EQ(error.responseBody(), (Json{{"detail", "Not found."}}));
}
