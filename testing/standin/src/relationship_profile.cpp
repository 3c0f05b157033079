/*
 * Serves the caller's profile, its QR code, the notifications and the home summary, and fills in
 * sample profiles and notifications. profile() picks the route and passes a PATCH to
 * saveProfile(), which works on a copy and replaces the entry in m_profiles once every check has
 * passed. homeSummary() keeps no totals: it counts the caller's contacts, interactions and
 * reminders anew for each request, and weekChart() turns the days it gathered into bars. Profiles
 * refer to their photo by attachment id, which profileJson() resolves when it writes the reply.
 */
#include <algorithm>
#include <utility>

#include <QColor>
#include <QSet>

#include "relationship_fields.h"
#include "relationship_pictures.h"
#include "standin/relationship_service.h"
#include "wire_values.h"

// The caller's own profile, notifications and home summary in the
// stand-in's relationship service.
namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace relationship_fields;

namespace {

using wire::fail;
using wire::text;

// Unset is written as null, while a value that is set but empty still goes out as text.
Json maybeText(const std::optional<QString>& value) { return value ? text(*value) : Json(nullptr); }

// Monday of the current week, local time.
QDate weekStart(QDate today) { return today.addDays(1 - today.dayOfWeek()); }

// The rule day codes, Monday first: the charts' labels.
const char* const kDayLabels[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// A chart of the current week: one entry per day that has any of `days`,
// labelled with its day code and counting them; days without any are left
// out. "maxY" is one above the busiest day (1 for an empty week).
Json weekChart(const QList<QDate>& days, qint64 completed, qint64 objective) {
    const QDate monday = weekStart(QDate::currentDate());
    qint64 counts[7] = {};
    for (const QDate& day : days) {
        // Days before Monday give a negative offset and those after Sunday 7 or more; both are
        // dropped. Two Tuesdays and a Friday give TU 2 and FR 1, with "maxY" 3.
        const qint64 offset = monday.daysTo(day);
        if (offset >= 0 && offset < 7) ++counts[offset];
    }
    Json bars = Json::array();
    qint64 top = 0;
    for (int i = 0; i < 7; ++i) {
        if (counts[i] == 0) continue;
        bars.push_back(Json{{"label", kDayLabels[i]}, {"value", counts[i]}});
        top = std::max(top, counts[i]);
    }
    return Json{{"completed_this_week", completed}, {"week_objective", objective}, {"maxY", top + 1}, {"data", bars}};
}

}  // namespace

Json RelationshipService::profileJson(const Profile& p) const {
    Json photo = nullptr;
    // A photo id without a stored attachment is written as a null photo, not treated as an error.
    if (p.photo)
        if (const auto it = m_attachments.constFind(*p.photo); it != m_attachments.cend()) photo = attachmentJson(*it);
    Json organization = nullptr;
    if (p.organization)
        organization = Json{{"id", p.organizationId ? Json(*p.organizationId) : Json(nullptr)},
                            {"name", text(*p.organization)},
                            {"domain_name", maybeText(p.organizationDomain)},
                            {"logo", nullptr}};
    Json address = nullptr;
    if (p.address)
        address = Json{{"id", p.address->id},
                       {"address_type", text(p.address->type)},
                       {"street", text(p.address->street)},
                       {"country", text(p.address->country)},
                       {"state", text(p.address->state)},
                       {"city", text(p.address->city)},
                       {"zip_code", text(p.address->zipCode)}};
    // The service writes the user's id as a text.
    return Json{{"id", text(QString::number(p.userId))},
                {"email", text(p.email)},
                {"first_name", text(p.firstName)},
                {"last_name", text(p.lastName)},
                {"phone", maybeText(p.phone)},
                {"job_title", maybeText(p.jobTitle)},
                {"organization", organization},
                {"website", maybeText(p.website)},
                {"linkedin", maybeText(p.linkedin)},
                {"birthday", maybeText(p.birthday)},
                {"photo", photo},
                {"is_active", true},
                {"date_joined", text(isoUtc(p.joined))},
                {"address", address}};
}

Json RelationshipService::notificationJson(const Notification& n) const {
    Json out{{"id", n.id},
             {"title", text(n.title)},
             {"body", text(n.body)},
             {"read", n.read},
             {"user", text(QString::number(n.ownerId))},
             {"updated_at", text(isoUtc(n.updated))}};
    // A notification without a type gets no "data" key at all; one with a type but no contacts
    // gets an empty "contact_ids".
    if (n.type) {
        Json ids = Json::array();
        for (qint64 id : n.contactIds) ids.push_back(id);
        out["data"] = Json{{"type", text(*n.type)}, {"autosync", false}, {"contact_ids", ids}};
    }
    return out;
}

// nullopt leaves the request to other routes. Paths are compared in full, and "users/current" is
// the one here without a trailing slash.
std::optional<FakeReply> RelationshipService::profile(const QString& path, const RecordedRequest& request,
                                                      const Json& body, const Caller& caller) {
    const QByteArray& m = request.method;
    if (m == "GET" && path == QLatin1String("statistics/home-summary/")) {
        // Reading the flag clears it, so one request fails and the next succeeds. The failure is
        // sent without the delay set for summaries.
        if (std::exchange(m_failNextSummary, false)) return fail(500, "The summary is not available.");
        FakeReply reply = homeSummary(caller);
        return m_slowSummary.count() > 0 ? reply.after(m_slowSummary) : reply;
    }
    if (!path.startsWith(QLatin1String("users/"))) return std::nullopt;
    // May be the end iterator for a caller without a profile, so each use below checks for that
    // first.
    const auto own = m_profiles.constFind(caller.userId);
    if (m == "GET" && path == QLatin1String("users/current"))
        return own == m_profiles.cend() ? fail(404, "Not found.") : FakeReply::json(200, profileJson(*own));
    if (m == "GET" && path == QLatin1String("users/qr-code-link/")) {
        FakeReply reply;
        // The address is joined on directly, so m_base has to end in a slash of its own.
        reply.body = pictures::qrPng((m_base + QStringLiteral("cards/users/%1").arg(caller.userId)).toUtf8());
        reply.contentType = "image/png";
        return reply;
    }
    if (m == "GET" && path == QLatin1String("users/notifications/")) {
        QList<const Notification*> mine;
        for (const Notification& n : m_notifications)
            if (n.ownerId == caller.userId) mine << &n;
        // Newest first; the stable sort keeps notifications of the same time in the order they
        // were added.
        std::stable_sort(mine.begin(), mine.end(),
                         [](const Notification* a, const Notification* b) { return a->updated > b->updated; });
        Json results = Json::array();
        for (const Notification* n : mine) results.push_back(notificationJson(*n));
        return FakeReply::json(
            200, Json{{"count", mine.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}});
    }
    // "users/7/" gives 7, while a path with a word in that place gives no id and falls through.
    if (const auto id = recordId(path, QStringLiteral("users/")); id && m == "PATCH") {
        // Only the caller's own profile can be changed.
        if (*id != caller.userId || own == m_profiles.cend()) return fail(404, "Not found.");
        return saveProfile(*own, body, caller);
    }
    return std::nullopt;
}

// `p` is a copy of the stored profile, so the early returns below leave m_profiles untouched.
FakeReply RelationshipService::saveProfile(Profile p, const Json& json, const Caller& caller) {
    const RequestFields body(json, "the body");
    const auto textField = [&](const char* key, std::optional<QString>& field) {
        if (given(body, key)) field = body.text(key);
    };
    if (given(body, "first_name")) p.firstName = body.text("first_name").value_or(QString());
    if (given(body, "last_name")) p.lastName = body.text("last_name").value_or(QString());
    textField("phone", p.phone);
    textField("job_title", p.jobTitle);
    // The id and domain belong to the old organization, so a different name drops them and the
    // reply shows both as null. Sending the same name again keeps them.
    if (given(body, "organization")) {
        const auto name = body.text("organization");
        if (name != p.organization) {
            p.organizationId.reset();
            p.organizationDomain.reset();
        }
        p.organization = name;
    }
    textField("website", p.website);
    textField("linkedin", p.linkedin);
    textField("birthday", p.birthday);
    // "photo" left out keeps the picture; null removes it.
    if (given(body, "photo")) {
        p.photo = body.integer("photo");
        // The picture must exist and belong to the caller; otherwise a profile could show another
        // user's attachment just by naming its id.
        if (p.photo) {
            const auto it = m_attachments.constFind(*p.photo);
            if (it == m_attachments.cend() || it->ownerId != caller.userId)
                return FakeReply::json(400, Json{{"photo", Json::array({"Unknown picture."})}});
        }
    }
    // An address is replaced as a whole: one sent with just a city blanks the stored street,
    // state, zip code and country. Its id and type are kept.
    if (const auto parts = body.object("address")) {
        // A new address borrows the next id here; the counter moves on below, and only if the
        // address is kept.
        Address a = p.address.value_or(Address{m_nextAddress, QStringLiteral("work"), {}, {}, {}, {}, {}});
        bool any = false;
        for (const auto& [key, field] :
             {std::pair{"street", &a.street}, std::pair{"city", &a.city}, std::pair{"state", &a.state},
              std::pair{"zip_code", &a.zipCode}, std::pair{"country", &a.country}}) {
            const auto value = parts->text(key);
            *field = value.value_or(QString());
            any = any || (value && !value->isEmpty());
        }
        // An address whose five fields are all empty counts as none: a stored one is removed and a
        // new one uses up no id.
        if (any && !p.address) ++m_nextAddress;
        p.address = any ? std::optional(a) : std::nullopt;
    } else if (given(body, "address")) {
        p.address.reset();
    }
    // Checked on the merged result, so either name alone is enough, and a change may clear one
    // while the other is still set.
    if ((p.firstName + p.lastName).trimmed().isEmpty())
        return FakeReply::json(400, Json{{"first_name", Json::array({"A name is required."})}});
    m_profiles[caller.userId] = p;
    return FakeReply::json(200, profileJson(p));
}

// Works with two spans: the calendar week, Monday to Sunday in local time, for the charts, and the
// last seven times 24 hours for the "last_week" figures. On a Wednesday the first reaches ahead to
// Sunday, the second back to the Wednesday before.
FakeReply RelationshipService::homeSummary(const Caller& caller) const {
    const QDate today = QDate::currentDate();
    const QDate monday = weekStart(today);
    const QDateTime weekAgo = QDateTime::currentDateTimeUtc().addDays(-7);
    const auto inThisWeek = [&](const QDateTime& moment) {
        // The local date is used because the week's borders are local: 23:30 UTC on a Sunday is
        // already Monday at UTC+2.
        const QDate day = moment.toLocalTime().date();
        return day >= monday && day < monday.addDays(7);
    };
    qint64 contacts = 0;
    qint64 newContacts = 0;
    for (const Contact& c : m_contacts) {
        if (c.ownerId != caller.userId) continue;
        ++contacts;
        if (c.createdAt >= weekAgo) ++newContacts;
    }
    // A set, so a contact with three interactions counts once, whenever they took place.
    QSet<qint64> contacted;
    QList<QDate> interactionDays;
    for (const Interaction& i : m_interactions) {
        if (i.ownerId != caller.userId) continue;
        contacted.insert(i.contact);
        // A list, not a set: two interactions on one day must add two to that day's bar.
        if (inThisWeek(i.datetime)) interactionDays << i.datetime.toLocalTime().date();
    }
    qint64 active = 0;
    qint64 doneLastWeek = 0;
    qint64 completedThisWeek = 0;
    QList<QDate> reminderDays;
    QSet<qint64> losingTouch;
    QHash<QString, QSet<qint64>> byFrequency;
    for (const Reminder& r : m_reminders) {
        if (r.ownerId != caller.userId) continue;
        if (r.status == QLatin1String("active")) ++active;
        // Judged by the reminder's start, not by when it was completed.
        if (r.status == QLatin1String("completed") && r.start >= weekAgo) ++doneLastWeek;
        if (r.status == QLatin1String("missed")) losingTouch.insert(r.contact);
        // Counts contacts per frequency, whatever the reminder's status. A contact with a weekly
        // and a monthly reminder is in both sets, so the figures need not add up to "all".
        if (r.rule) byFrequency[r.rule->frequency].insert(r.contact);
        if (inThisWeek(r.start)) {
            reminderDays << r.start.toLocalTime().date();
            if (r.status == QLatin1String("completed")) ++completedThisWeek;
        }
    }
    // A frequency that no reminder uses yields an empty set, and so 0.
    const auto everyOne = [&](const char* frequency) { return byFrequency.value(QLatin1String(frequency)).size(); };
    // The reminders chart aims at the number of reminders that start this week, the interactions
    // chart at a fixed 5.
    return FakeReply::json(200, Json{{"all_relationships", contacts},
                                     {"relationships_last_week", newContacts},
                                     {"marked_as_contacted", contacted.size()},
                                     {"active_reminders", active},
                                     {"reminders_done_last_week", doneLastWeek},
                                     {"sum_reminders_week", reminderDays.size()},
                                     {"losing_touch", losingTouch.size()},
                                     {"relationships",
                                      {{"all", contacts},
                                       {"every_year", everyOne("YEARLY")},
                                       {"every_month", everyOne("MONTHLY")},
                                       {"every_week", everyOne("WEEKLY")},
                                       {"every_day", everyOne("DAILY")}}},
                                     {"reminders", weekChart(reminderDays, completedThisWeek, reminderDays.size())},
                                     {"interactions", weekChart(interactionDays, interactionDays.size(), 5)}});
}

// Gives every user a basic profile; the first in the list also gets the optional fields, so the
// order of `users` matters.
void RelationshipService::addSampleProfiles(const QList<User>& users, QDate today) {
    for (const User& user : users) {
        Profile p;
        p.userId = user.id;
        p.email = user.email;
        p.firstName = user.firstName;
        p.lastName = user.lastName;
        // An empty phone or position stays unset, so that the profile shows null instead of an
        // empty text.
        if (!user.phone.isEmpty()) p.phone = user.phone;
        if (!user.position.isEmpty()) p.jobTitle = user.position;
        p.joined = localAt(today.addDays(-400), 9, 0);
        m_profiles.insert(user.id, p);
    }
    // Guards the access to users[0] below.
    if (users.isEmpty()) return;
    // The sample user's profile is filled in.
    Profile& ana = m_profiles[users[0].id];
    ana.phone = QStringLiteral("+40 721 555 000");
    ana.organization = QStringLiteral("Northwind Studio");
    ana.organizationId = 1;
    ana.organizationDomain = QStringLiteral("northwind");
    ana.website = QStringLiteral("https://northwind.quorvel.test");
    ana.linkedin = QStringLiteral("https://www.linkedin.com/in/ana-petrescu");
    ana.birthday = QStringLiteral("1990-06-21");
    ana.photo = addPicture(ana.userId, pictures::plainPng(QColor(0x4F, 0x46, 0xE5)));
    // Takes its id from the same counter as saveProfile(), so addresses added later do not clash
    // with it.
    ana.address = Address{m_nextAddress++,           QStringLiteral("work"),      QStringLiteral("Strada Academiei 7"),
                          QStringLiteral("Romania"), QStringLiteral("Bucharest"), QStringLiteral("Bucharest"),
                          QStringLiteral("010014")};
}

void RelationshipService::addSampleNotifications(qint64 ownerId, const QList<qint64>& contacts, QDate today) {
    // The samples below reach up to contacts[5], so with fewer than six contacts none are added.
    // Some texts name a person, so the list must be in the order those names expect.
    if (contacts.size() < 6) return;
    // Ids follow the order of the calls, not the times; profile() sorts by time when it lists
    // them. An hour is local time on the day `daysAgo` before `today`.
    const auto add = [&](const char* title, const char* body, std::optional<QString> type, QList<qint64> ids, bool read,
                         int daysAgo, int hour) {
        m_notifications.append({m_nextNotification++, ownerId, QString::fromUtf8(title), QString::fromUtf8(body),
                                std::move(type), std::move(ids), read, localAt(today.addDays(-daysAgo), hour, 0)});
    };
    // Today and the three days before it, with a reminder that names its
    // contact and one that names nobody.
    add("Welcome", "Your relationships are ready: add the people who matter to you.", QStringLiteral("none"), {}, true,
        3, 9);
    add("New contact", "Mara Ionescu was added to your relationships.", QStringLiteral("add_contact"), {contacts[0]},
        true, 3, 10);
    add("Tom shared a contact", "Tom Becker shared Jonas Weber with you.", QStringLiteral("share_contact"),
        {contacts[3]}, false, 2, 14);
    add("Sort your contacts", "Three of your contacts could use a group.", QStringLiteral("sort_contact"),
        {contacts[4], contacts[5], contacts[2]}, false, 2, 8);
    add("Coffee catch-up tomorrow", "Sofia Rossi: ask about the new studio.", QStringLiteral("upcoming_reminder"),
        {contacts[2]}, false, 0, 8);
    add("Plan the week", "Pick three people to get back in touch with.", QStringLiteral("upcoming_reminder"), {}, false,
        0, 7);
    // Has no type, so this is the sample that is sent without "data".
    add("Your week", "You were in touch with four people this week.", std::nullopt, {}, false, 1, 18);
}

}  // namespace standin
