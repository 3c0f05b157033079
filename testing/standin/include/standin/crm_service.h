#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include "common/json.h"
#include "standin/directory.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's CRM service (the paths under "crm/"): the lifecycle tree
// of an organisation (a lead domain, two opportunity domains and a disabled
// one, the pipelines "New business" and "Renewals" with their stages'
// numbers written as texts), every option list (one page of the first 200;
// users with their SSO ids, the lost reasons only for "LOST"), the countries
// ten to a page over three pages, unsorted, the acquisition pages, and the
// custom-field definitions of contacts, companies and opportunities in
// groups over two pages, with those of each pipeline. Its users are the
// stand-in's users of the organisation. StandinServices checks the bearer
// and the "crm" application token before a request gets here; the sample
// belongs to one organisation, and another organisation has an empty CRM.
// Changes of opportunities, contacts, companies and leads are stored: the
// record read next is the changed one, phones kept as whole numbers and
// custom-field values in the groups of their definitions.
class CrmService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // `baseUrl` is the service's own address ("…/crm/"), which starts the
    // "next" links of its pages.
    explicit CrmService(QString baseUrl);

    void addSampleData(qint64 organizationId);
    // 70 contacts, 64 companies and 58 leads of the organisation, in the
    // shapes the service answers with (phones with and without a primary
    // one, a company in "companies", blank names).
    void addSampleDirectory(qint64 organizationId, const QList<User>& users);
    // The view settings of the organisation's first two `users`: three
    // saved opportunity views of the first (saved at 10:00 and 11:00 on
    // the day before `now`'s, and one undated), one of the second.
    void addSampleViews(qint64 organizationId, const QList<User>& users, const QDateTime& now);
    // The meetings of the organisation: four of its first user today (an
    // online one starting five minutes after `now` with two attendees and
    // both users, a canceled online one with its comment, an all-day one
    // and one that is over, all within `now`'s day) and 240 over `now`'s
    // month, some with contact 501, opportunity 101 or company 601, every
    // fourth held online. Online meetings have pages of the stand-in.
    void addSampleMeetings(qint64 organizationId, const QList<User>& users, const QDateTime& now);
    // The organisation's activity feed: 30 entries of every category over
    // the last days, their texts in four languages, among them a hidden, a
    // deleted and an undated one.
    void addSampleFeed(qint64 organizationId, const QList<User>& users, const QDateTime& now);
    // The organisation's inbox: conversations on every channel (and one of a
    // code the program does not know), held by the first of its `users`, by
    // others or by nobody, unread and closed ones, two of them on the
    // opportunities 101 (its agent answers) and 102 (paused by the first
    // user), ten to a page; the messages of each, newest first, twenty to a
    // page with "next" links, of every kind (pictures, a PDF, voice, video,
    // deleted, failed, automated, edited, read).
    void addSampleInbox(qint64 organizationId, const QList<User>& users, const QDateTime& now);
    // The organisation's CRM tasks and their board: of its first user, tasks
    // due yesterday, today at 15:30 and at 23:59 (local time) and tomorrow,
    // one completed, linked to opportunities, a contact, a company and a
    // lead; more of both first users without a deadline; ten to a page. The
    // board's columns are keyed by status ids, some as numbers and some as
    // texts, with a fifth, "unspecified", of the tasks without a status; about
    // 80 in all, of every type and priority, owned by the others or by
    // nobody, with subtasks and records; a column sends 30 cards at most and
    // says it has more ("To do"). New tasks, checklist items and changes of
    // owner, priority and status are stored; the status of "Audit the locked
    // supplier contract" is refused with a 400 and its reason.
    void addSampleTasks(qint64 organizationId, const QList<User>& users, const QDateTime& now);
    // The organisation's opportunities: 150 in "New business" over its
    // stages, nine in "Renewals" ("Locked renewal" refuses every move with a
    // 400 and its reason) and twelve in the lead pipeline, each of its lead;
    // owned by the organisation's people or nobody, in euros or dollars or
    // without a value, in their stages for up to three years.
    void addSampleOpportunities(qint64 organizationId, const QList<User>& users, const QDateTime& now);

    // The messages' files ("files/<conversation>/<message>/<name>"), served
    // without credentials as signed addresses are: a picture for a name
    // ending in ".jpg" or ".png", a few bytes for any other; none for
    // another path.
    std::optional<testing_support::FakeReply> openFile(const QString& path,
                                                       const testing_support::RecordedRequest& request) const;
    // The page of an online meeting ("meet/<name>", the address its meeting
    // carries), served without credentials as a meeting link is: a small
    // HTML page naming the meeting; 404 for a name no meeting has.
    std::optional<testing_support::FakeReply> openMeeting(const QString& path,
                                                          const testing_support::RecordedRequest& request) const;
    // None for a path it does not serve.
    std::optional<testing_support::FakeReply> handle(const QString& path,
                                                     const testing_support::RecordedRequest& request,
                                                     const Caller& caller, const QList<User>& users);

private:
    struct Organization {
        common::Json domains = common::Json::array();
        QMap<QString, common::Json> options;  // by route, "sources/list", ...
        common::Json countries = common::Json::array();
        common::Json sourceAssets = common::Json::array();
        common::Json fields = common::Json::array();  // every definition, with its "entity_type"
        QMap<qint64, common::Json> opportunities;     // by id, as one opportunity is answered
        common::Json contacts = common::Json::array();
        common::Json companies = common::Json::array();
        common::Json leads = common::Json::array();
        qint64 nextOpportunityId = 1000;
        qint64 nextPhoneId = 90000;
        // The saved views of each user: by user id, an object of entity
        // types, each an object of view keys and their records.
        QMap<qint64, common::Json> views;
        // Every meeting as answered, with the owner's SSO id, the
        // opportunity and the company it belongs to under "_owner",
        // "_opportunity" and "_company" (never answered).
        common::Json meetings = common::Json::array();
        common::Json feed = common::Json::array();  // newest first
        // Every conversation as answered, newest first, with the user id of
        // its assignee under "_assignee" (never answered; "assignee" and its
        // "is_me" are made for the caller).
        common::Json conversations = common::Json::array();
        QMap<QString, common::Json> messages;  // by conversation id, newest first
        QMap<qint64, common::Json> tasks;      // by id, as one task is answered
        qint64 nextTaskId = 900;
        qint64 nextChecklistItemId = 9500;
    };

    // The first two of `users` in the organisation, the sample's owners;
    // empty when it has fewer.
    static QList<const User*> sampleOwners(qint64 organizationId, const QList<User>& users);
    testing_support::FakeReply usersList(const testing_support::RecordedRequest& request, const Caller& caller,
                                         const QList<User>& users) const;
    testing_support::FakeReply countries(const Organization& org,
                                         const testing_support::RecordedRequest& request) const;
    testing_support::FakeReply fields(const Organization& org, const testing_support::RecordedRequest& request) const;
    testing_support::FakeReply pipelineFields(const Organization& org,
                                              const testing_support::RecordedRequest& request) const;
    // The opportunities' routes; none for another path.
    std::optional<testing_support::FakeReply> opportunities(Organization& org, const QString& path,
                                                            const testing_support::RecordedRequest& request,
                                                            const Caller& caller, const QList<User>& users);
    // One contact, company or lead ("contacts/<id>", ...), or a contact's
    // permissions; none for another path.
    std::optional<testing_support::FakeReply> directoryRecord(const Organization& org, const QString& path) const;
    // The changes of a contact, company or lead: a PATCH of the record or
    // of its custom-field values, a lead's detach of its contact; none for
    // another path.
    std::optional<testing_support::FakeReply> directoryChange(Organization& org, const QString& path,
                                                              const testing_support::RecordedRequest& request,
                                                              const QList<User>& users) const;
    // Applies the keys of a change to a stored contact, company or lead of
    // `kind`; the answer that refuses it, or none, and then nothing changed.
    std::optional<testing_support::FakeReply> applyDirectoryChange(Organization& org, const QString& kind,
                                                                   common::Json& row, const common::Json& body,
                                                                   const QList<User>& users) const;
    // A page of contacts, companies or leads: `search` in any of `keys`,
    // "next" as an address.
    testing_support::FakeReply directoryPage(const common::Json& rows, const QString& path,
                                             const testing_support::RecordedRequest& request,
                                             std::initializer_list<const char*> keys) const;
    // "users/profile", "view-settings/resolved" and "view-settings/save" of
    // the calling user; none for another path.
    std::optional<testing_support::FakeReply> views(Organization& org, const QString& path,
                                                    const testing_support::RecordedRequest& request,
                                                    const Caller& caller, const QList<User>& users) const;
    // "meetings", "companies/<id>/meetings" and "contacts/<id>/meetings";
    // none for another path.
    std::optional<testing_support::FakeReply> meetings(const Organization& org, const QString& path,
                                                       const testing_support::RecordedRequest& request) const;
    // "integrations/conversations" and "integrations/<channel>/messages";
    // none for another path.
    std::optional<testing_support::FakeReply> inbox(const Organization& org, const QString& path,
                                                    const testing_support::RecordedRequest& request,
                                                    const Caller& caller, const QList<User>& users) const;
    // "tasks", "tasks/<id>", "tasks/<id>/checklist-items" and
    // "v2/tasks/board"; none for another path.
    std::optional<testing_support::FakeReply> tasks(Organization& org, const QString& path,
                                                    const testing_support::RecordedRequest& request,
                                                    const Caller& caller, const QList<User>& users) const;
    // A page of a pipeline's opportunities: the list's filters, its search in
    // the name, number, contact and company, its six orderings, 50 a page.
    common::Json opportunityList(const Organization& org, const testing_support::RecordedRequest& request,
                                 const QList<User>& users) const;
    // Spreads the sample deals: values in euros and dollars and some without
    // one, owners among the organisation's people and some without one,
    // stages entered up to three years back, several contacts and companies.
    static void varySampleDeals(QMap<qint64, common::Json>& deals, const QList<const User*>& owners,
                                const QList<User>& users, qint64 organizationId, const QDateTime& now);
    // Applies the keys of a change or a creation to a stored opportunity;
    // the answer that refuses it, or none.
    std::optional<testing_support::FakeReply> applyChange(const Organization& org, common::Json& opportunity,
                                                          const common::Json& body, const QList<User>& users) const;
    // One page of `items`, ten to a page, with "next" and "previous" links
    // of `path` and its query.
    common::Json page(const common::Json& items, qint64 number, const QString& path,
                      const testing_support::RecordedRequest& request) const;

    QString m_baseUrl;
    QMap<qint64, Organization> m_organizations;
};

}  // namespace standin
