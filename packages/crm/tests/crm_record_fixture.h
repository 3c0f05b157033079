/*
 * Puts a contacts repository over the fake server into the service locator and plays the service
 * behind it. One JSON document is kept for each record: a PATCH merges into it and a GET returns
 * it, so a save shows in later reads. A test calls serveContact or serveCompany, or sets its own
 * route, before it loads a record; replacing a route afterwards is how it brings in failures.
 */
#pragma once

#include <chrono>
#include <map>

#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"
#include "crm_data/modules/contacts/sources/remote/crm_contacts_api_service.h"
#include "crm_screen_fixture.h"

// The contact and company pages' service: contact 511 and company 601 on
// the CRM client's fake server, their custom-field definitions by entity
// and the contact's permissions; tasks, meetings and option lists come from
// the screen fixture's waiting repositories.
namespace crm_screens {

using common::Json;

// The job title is a parameter so that a test can tell a re-read contact from the one loaded
// first.
inline Json contactJson(const char* jobTitle = "Buyer") {
    return {{"id", 511},
            {"first_name", "Ana"},
            {"last_name", "Pop"},
            {"job_title", jobTitle},
            {"phone_numbers", Json::array({{{"id", 1}, {"number", "+40721555014"}, {"is_primary", true}}})},
            {"companies", Json::array({{{"id", 601}, {"name", "Northwind"}}})},
            {"responsible", {{"id", 7}, {"first_name", "Dana"}, {"last_name", "Pop"}}}};
}

inline Json companyJson(const char* name = "Northwind") {
    return {{"id", 601}, {"name", name}, {"city", "Cluj"}, {"phone", "+40264111222"}};
}

// A single page, ended by the null next, with one text field. Its id 41 is the one to pass when
// saving a custom value, and it is the same for contacts and companies.
inline Json fieldsPage(const char* label) {
    return {{"results", Json::array({{{"id", 41}, {"key_en", label}, {"field_type", "text"}}})}, {"next", nullptr}};
}

inline crm_domain::CrmMeetingEntity meeting(qint64 id, const common::DateTime& start, const common::DateTime& end,
                                            const char* status = "scheduled") {
    crm_domain::CrmMeetingEntity m;
    m.id = id;
    m.title = QStringLiteral("Meeting %1").arg(id);
    m.startsAt = start;
    m.endsAt = end;
    m.status = QString::fromLatin1(status);
    return m;
}

class CrmRecordTest : public CrmScreenTest {
protected:
    // The base set-up runs first, then the registrations and routes that a test may replace later.
    void SetUp() override {
        CrmScreenTest::SetUp();
        auto& locator = common::ServiceLocator::instance();
        locator.registerSingleton<crm_domain::CrmContactsRepository>(
            std::make_shared<crm_data::CrmContactsRepositoryImpl>(std::make_shared<crm_data::CrmContactsApiService>(
                crm_data::CrmDataModule::getCrmDio(pipelines.parts))));
        locator.registerSingleton<crm_domain::CrmCustomFieldsRepository>(pipelines.fields);
        // The label depends on the entity asked for: "contact" gives "Shoe size", and any other
        // value, even a missing one, gives "Founded".
        server().on("GET", QStringLiteral("/crm/custom-fields/"), [](const testing_support::RecordedRequest& r) {
            return testing_support::FakeReply::json(
                200, fieldsPage(r.query.queryItemValue(QStringLiteral("entity_type")) == "contact" ? "Shoe size"
                                                                                                   : "Founded"));
        });
        server().on(
            "GET", QStringLiteral("/crm/gdpr/contacts/511/permissions"),
            testing_support::FakeReply::json(200, Json{{"operational_status", "informed"}, {"gdpr_blocked", false}}));
    }
    testing_support::FakeHttpServer& server() { return pipelines.server; }
    // The server lists requests by path alone, so a GET and a PATCH to the same path are told
    // apart here.
    QList<testing_support::RecordedRequest> asked(const char* method, const QString& path) const {
        QList<testing_support::RecordedRequest> out;
        for (const auto& r : pipelines.server.requestsTo(path))
            if (r.method == method) out << r;
        return out;
    }
    // Both handlers read the stored contact when a request arrives, not when they are set up, so a
    // GET after a PATCH returns the changed contact.
    void serveContact(Json contact) {
        stored = std::move(contact);
        server().on("GET", QStringLiteral("/crm/contacts/511"), [this](const testing_support::RecordedRequest&) {
            return testing_support::FakeReply::json(200, stored);
        });
        server().on("PATCH", QStringLiteral("/crm/contacts/511"), [this](const testing_support::RecordedRequest& r) {
            // The body needs a name of its own: items() refers to the JSON it is called on, and a
            // temporary would be gone during the loop.
            const Json body = r.json();
            for (const auto& [key, value] : body.items()) {
                // Companies are written as a list of ids but read as objects under another key, so
                // this key is translated instead of stored. Other keys overwrite their old value
                // whole.
                if (key != "company_ids") {
                    stored[key] = value;
                    continue;
                }
                // The companies by id, as the service names them.
                static const std::map<qint64, const char*> kNames{
                    {601, "Northwind"}, {602, "Contoso"}, {603, "Fabrikam"}, {604, "Tailspin"}, {605, "Globex"}};
                // The new list replaces the old one, in the order of the ids. For example, 602 and
                // 999 become "Contoso" and "?", and an empty list leaves no companies.
                Json companies = Json::array();
                for (const Json& id : value)
                    companies.push_back(
                        {{"id", id}, {"name", kNames.count(id.get<qint64>()) ? kNames.at(id.get<qint64>()) : "?"}});
                stored["companies"] = companies;
            }
            // The contact is changed before the delay starts, so a GET sent while the reply is
            // held back already sees the new value.
            return testing_support::FakeReply::json(200, stored).after(patchDelay);
        });
    }
    // Works like the contact's routes, except that each key in the body is stored just as it was
    // sent.
    void serveCompany(Json company) {
        storedCompany = std::move(company);
        server().on("GET", QStringLiteral("/crm/companies/601"), [this](const testing_support::RecordedRequest&) {
            return testing_support::FakeReply::json(200, storedCompany);
        });
        server().on("PATCH", QStringLiteral("/crm/companies/601"), [this](const testing_support::RecordedRequest& r) {
            const Json body = r.json();
            for (const auto& [key, value] : body.items()) storedCompany[key] = value;
            return testing_support::FakeReply::json(200, storedCompany).after(patchDelay);
        });
    }
    QList<testing_support::RecordedRequest> patches(const QString& path) const { return asked("PATCH", path); }
    // Answers the meetings asked so far with none.
    void answerMeetings() {
        // Answered calls stay in the list, so they are skipped; this allows calling it again after
        // each load.
        for (const auto& call : meetings->recordCalls)
            if (!call->answered()) call->succeed({});
    }
    Json stored;
    Json storedCompany;
    // Holds back only the PATCH replies of the two record routes, and can be changed between
    // requests.
    std::chrono::milliseconds patchDelay{0};
};

}  // namespace crm_screens
