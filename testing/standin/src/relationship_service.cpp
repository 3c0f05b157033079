/*
 * Answers requests about reminders, interactions and attachments from lists held in memory, and
 * passes those about contacts, groups, tags and profiles on to other methods of the class. handle
 * routes requests made by a known caller, while open serves file transfers, which are found by the
 * token in their path. Records belong to an owner, and handlers treat another user's record like
 * one that does not exist. Adding and changing validate first and store last, so a rejected
 * request leaves the lists as they were. The Json methods at the end give the form in which
 * records are sent.
 */
#include "standin/relationship_service.h"

#include <algorithm>
#include <utility>

#include <QUrl>
#include <QUuid>

#include "relationship_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

using wire::fail;
using wire::text;
using namespace relationship_fields;

// Used when per_page is missing. A larger request than kLargestPage is cut down to it and not
// refused.
constexpr qint64 kDefaultPageSize = 20;
constexpr qint64 kLargestPage = 100;

// Compared exactly, so "weekly" in lower case is refused.
const QStringList kFrequencies{"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
const QStringList kDayCodes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The kinds of interactions with their display texts.
const QList<QPair<QString, QString>> kInteractionTypes{
    {"other", "Other"}, {"email", "Email"}, {"text", "Text"}, {"call", "Call"}, {"in_person", "In person"}};

// Serves as the validity check for a type too: no display text means the code is unknown.
std::optional<QString> interactionDisplay(const QString& type) {
    for (const auto& [value, display] : kInteractionTypes)
        if (value == type) return display;
    return std::nullopt;
}

// Goes by the ending of the name alone, in either case, so Photo.JPG is image/jpeg. The bytes are
// not looked at, and any other ending is sent as a plain byte stream.
QByteArray contentTypeOf(const QString& fileName) {
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".png"))) return "image/png";
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"))) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

// The base is put directly in front of media/ and uploads/ in attachmentJson, so it has to end
// with a slash.
RelationshipService::RelationshipService(QString base) : m_base(std::move(base)) {}

// The ids come in the order in which the contacts are stored. addSampleData picks group members by
// position in this list, so sorting here would change its groups.
QList<qint64> RelationshipService::contactIds(qint64 userId) const {
    QList<qint64> ids;
    for (const Contact& c : m_contacts)
        if (c.ownerId == userId) ids << c.id;
    return ids;
}

// An unknown id gives empty bytes, the same as an attachment whose file has not arrived yet, so
// the result does not tell the two apart.
QByteArray RelationshipService::attachmentBytes(qint64 attachmentId) const {
    return m_attachments.value(attachmentId).bytes;
}

// Both conditions must hold for the same contact. The handlers below use this to refuse a contact
// of another user with the same answer as an unknown id.
bool RelationshipService::ownsContact(qint64 contactId, qint64 userId) const {
    return std::any_of(m_contacts.begin(), m_contacts.end(),
                       [&](const Contact& c) { return c.id == contactId && c.ownerId == userId; });
}

// Returns nullopt when the request is not a file transfer, which leaves the caller free to route
// it elsewhere. Once the method and prefix match, the answer is final, with 404 for anything that
// does not fit.
std::optional<FakeReply> RelationshipService::open(const QString& path, const RecordedRequest& request) {
    const bool upload = request.method == "PUT" && path.startsWith(QLatin1String("uploads/"));
    const bool download = request.method == "GET" && path.startsWith(QLatin1String("media/"));
    if (!upload && !download) return std::nullopt;
    // The second part of the path: abc for both uploads/abc and media/abc/image.png. The full path
    // is compared further down, so uploads/abc/more finds the attachment but still ends in 404.
    const QString token = path.section(u'/', 1, 1);
    // Iterates by reference because an upload writes the bytes into the stored attachment itself.
    for (Attachment& a : m_attachments) {
        if (a.token != token || token.isEmpty()) continue;
        if (upload) {
            if (path != QStringLiteral("uploads/") + token) break;
            // A file can be uploaded once; a second PUT gets 409 and the first bytes stay.
            if (a.uploaded) return fail(409, "The file has already been uploaded.");
            a.bytes = request.body;
            a.uploaded = true;
            return FakeReply::empty(200);
        }
        // Before the upload a download is answered with 404. The name is compared in plain form
        // while attachmentJson puts it percent-encoded into the URL, so the path must be decoded
        // before it gets here.
        if (!a.uploaded || path != QStringLiteral("media/") + token + u'/' + a.fileName) break;
        FakeReply reply;
        reply.status = 200;
        reply.body = a.bytes;
        reply.contentType = contentTypeOf(a.fileName);
        return reply;
    }
    return fail(404, "Not found.");
}

// Tries the handlers one after another. Each of the first four returns nullopt for a path that is
// not its own, so the first answer wins, and a request nobody takes ends in the 404 at the bottom.
FakeReply RelationshipService::handle(const QString& path, const RecordedRequest& request, const Caller& caller) {
    const QByteArray& m = request.method;
    // Listing reminders takes its input from the query, so it is handled before the body is
    // parsed.
    if (m == "GET" && path == QLatin1String("reminders/")) {
        FakeReply reply = reminders(request, caller);
        if (m_slowNextReminders.count() <= 0) return reply;
        // The exchange resets the delay to zero while using it, so it slows down one listing and
        // the next is answered without it.
        reply = reply.after(std::exchange(m_slowNextReminders, std::chrono::milliseconds(0)));
        return reply;
    }

    // A body that is not a JSON object is a type error, answered with 400.
    const Json body = RequestFields(request).json();
    if (auto answer = contacts(path, request, body, caller)) return *answer;
    if (auto answer = groups(path, request, body, caller)) return *answer;
    if (auto answer = tags(path, request, body, caller)) return *answer;
    if (auto answer = profile(path, request, body, caller)) return *answer;
    if (m == "POST" && path == QLatin1String("reminders/")) return addReminder(body, caller);
    if (m == "POST" && path == QLatin1String("interactions/")) return addInteraction(body, caller);
    if (m == "POST" && path == QLatin1String("attachments/")) return addAttachment(body, caller);
    if (const auto id = recordId(path, QStringLiteral("reminders/"))) {
        if (m == "PATCH") return changeReminder(*id, body, caller);
        // The owner is part of the condition, so deleting someone else's reminder removes nothing
        // and gives 404. The count of removed entries tells success from a missing id, and a
        // second DELETE of the same id therefore fails.
        if (m == "DELETE") {
            const qsizetype gone =
                m_reminders.removeIf([&](const Reminder& r) { return r.id == *id && r.ownerId == caller.userId; });
            return gone ? FakeReply::empty(204) : fail(404, "Not found.");
        }
    }
    if (const auto id = recordId(path, QStringLiteral("interactions/")); id && m == "PATCH")
        return changeInteraction(*id, body, caller);
    return fail(404, "Not found.");
}

// Filters the caller's reminders, sorts them by start and cuts out one page. All parameters are
// checked before the search, so a bad one gives 400 even when nothing would match.
FakeReply RelationshipService::reminders(const RecordedRequest& request, const Caller& caller) const {
    const auto value = [&](const char* name) { return RequestFields::query(request, name); };
    // The result has two levels. An empty outer optional means the text is no valid date, an empty
    // inner one that the parameter is missing and sets no limit. Merging them would turn a typing
    // error into an unfiltered list.
    const auto day = [&](const char* name) -> std::optional<std::optional<QDateTime>> {
        const QString text = value(name);
        if (text.isEmpty()) return std::optional<QDateTime>();
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) return std::nullopt;
        // The day starts at midnight local time and is then converted to UTC, so the limits follow
        // the calendar day of the machine it runs on.
        return std::optional(QDateTime(date, QTime(0, 0)).toUTC());
    };
    const auto after = day("datetime_start_after");
    const auto before = day("datetime_start_before");
    if (!after || !before) return fail(400, "Dates are written yyyy-MM-dd.");
    const QString recurring = value("is_recurring");
    if (!recurring.isEmpty() && recurring != QLatin1String("true") && recurring != QLatin1String("false"))
        return fail(400, "is_recurring is true or false.");
    bool pageOk = true;
    bool sizeOk = true;
    // A missing value takes its default and leaves the flag true; text that is not a number clears
    // the flag and leads to 400, as do zero and negative numbers.
    const qint64 page = value("page").isEmpty() ? 1 : value("page").toLongLong(&pageOk);
    const qint64 perPage = value("per_page").isEmpty() ? kDefaultPageSize : value("per_page").toLongLong(&sizeOk);
    if (!pageOk || !sizeOk || page < 1 || perPage < 1) return fail(400, "Invalid page.");

    QList<const Reminder*> matching;
    for (const Reminder& r : m_reminders) {
        if (r.ownerId != caller.userId) continue;
        // The lower limit is inclusive and the upper one exclusive, so a day as "after" and the
        // following day as "before" select exactly that one day.
        if (*after && r.start < **after) continue;
        if (*before && r.start >= **before) continue;
        if (!value("status").isEmpty() && r.status != value("status")) continue;
        // Recurring means that the reminder has a rule. Without the parameter both kinds pass.
        if (!recurring.isEmpty() && r.rule.has_value() != (recurring == QLatin1String("true"))) continue;
        matching << &r;
    }
    // Stable, so reminders with the same start keep their stored order and do not move between
    // pages from one request to the next. The pointers stay valid because nothing changes
    // m_reminders in here.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Reminder* a, const Reminder* b) { return a->start < b->start; });
    const qint64 size = std::min(perPage, kLargestPage);
    // With 45 matches, 20 per page and page 3, first is 40 and entries 40 to 44 are sent; next is
    // null since 60 is not below 45, and previous is 2. A page past the end gives empty results
    // with the full count.
    const qint64 first = (page - 1) * size;
    Json results = Json::array();
    for (qint64 i = first; i < std::min<qint64>(matching.size(), first + size); ++i)
        results.push_back(reminderJson(*matching[i]));
    return FakeReply::json(200, Json{{"count", matching.size()},
                                     {"next", first + size < matching.size() ? Json(page + 1) : Json(nullptr)},
                                     {"previous", page > 1 ? Json(page - 1) : Json(nullptr)},
                                     {"results", results}});
}

namespace {

// The repetition rule of a request, none without one. A rule needs a known
// FREQ, a positive INTERVAL and known BYDAY codes; `valid` is false for one
// that has not.
template <class RuleT>
std::optional<RuleT> ruleOf(const RequestFields& body, bool& valid) {
    // Without a rule this returns before touching `valid`, so the caller has to start it as true.
    // With an invalid rule the object is returned all the same, and only the flag tells the caller
    // not to store it.
    const auto fields = body.object("repetition_rule");
    if (!fields) return std::nullopt;
    RuleT out;
    out.frequency = fields->text("FREQ").value_or(QString());
    out.until = fields->text("UNTIL");
    out.interval = fields->integer("INTERVAL").value_or(1);
    out.days = fields->texts("BYDAY");
    // A missing FREQ has become an empty text and fails here, while a missing INTERVAL counts as
    // 1. UNTIL may be absent but must be readable as a moment if present. An empty BYDAY list
    // passes, since there is no code in it to object to.
    valid = kFrequencies.contains(out.frequency) && out.interval >= 1 && (!out.until || momentOf(*out.until)) &&
            (!out.days ||
             std::all_of(out.days->begin(), out.days->end(), [](const QString& d) { return kDayCodes.contains(d); }));
    return out;
}

FakeReply invalidRule() {
    return FakeReply::json(400, Json{{"repetition_rule", Json::array({"The rule is not valid."})}});
}

}  // namespace

// Checks the rule, then the contact, then the start, and reports the first problem under the name
// of its field.
FakeReply RelationshipService::addReminder(const Json& json, const Caller& caller) {
    const RequestFields body(json, "the body");
    Reminder r;
    r.ownerId = caller.userId;
    const auto contact = body.integer("contact");
    const auto start = body.text("datetime_start");
    r.name = body.text("name");
    r.message = body.text("message");
    bool validRule = true;
    r.rule = ruleOf<Rule>(body, validRule);
    if (!validRule) return invalidRule();
    r.parent = body.integer("parent_reminder");
    if (!contact || !ownsContact(*contact, caller.userId))
        return FakeReply::json(400, Json{{"contact", Json::array({"Unknown contact."})}});
    const auto moment = start ? momentOf(*start) : std::nullopt;
    if (!moment) return FakeReply::json(400, Json{{"datetime_start", Json::array({"A date and time is required."})}});
    r.contact = *contact;
    r.start = *moment;
    // A new reminder starts as active whatever its start time, even one in the past.
    r.status = QStringLiteral("active");
    // The id is drawn only after all checks, so refused requests use up no numbers.
    r.id = m_nextReminder++;
    m_reminders.append(r);
    return FakeReply::json(201, reminderJson(r));
}

// Changes just the fields that the body gives. The status is not read from the body; it changes
// only as a consequence of a new start.
FakeReply RelationshipService::changeReminder(qint64 id, const Json& json, const Caller& caller) {
    const auto it = std::find_if(m_reminders.begin(), m_reminders.end(),
                                 [&](const Reminder& r) { return r.id == id && r.ownerId == caller.userId; });
    if (it == m_reminders.end()) return fail(404, "Not found.");
    const RequestFields body(json, "the body");
    // Works on a copy that replaces the stored reminder at the very end. If the start is fine but
    // the contact is unknown, the answer is 400 and the new start is not kept either.
    Reminder changed = *it;
    if (given(body, "datetime_start")) {
        const auto start = body.text("datetime_start");
        const auto moment = start ? momentOf(*start) : std::nullopt;
        if (!moment)
            return FakeReply::json(400, Json{{"datetime_start", Json::array({"A date and time is required."})}});
        changed.start = *moment;
        // A missed reminder moved ahead is due again.
        if (changed.status == QLatin1String("missed") && changed.start > QDateTime::currentDateTimeUtc())
            changed.status = QStringLiteral("active");
    }
    if (given(body, "message")) changed.message = body.text("message");
    if (given(body, "name")) changed.name = body.text("name");
    if (given(body, "repetition_rule")) {
        bool validRule = true;
        // When the field is given but holds no rule object, ruleOf returns nothing and leaves the
        // flag true, so the rule is removed and the reminder becomes a one-off.
        changed.rule = ruleOf<Rule>(body, validRule);
        if (!validRule) return invalidRule();
    }
    if (given(body, "parent_reminder")) changed.parent = body.integer("parent_reminder");
    if (given(body, "contact")) {
        const auto contact = body.integer("contact");
        if (!contact || !ownsContact(*contact, caller.userId))
            return FakeReply::json(400, Json{{"contact", Json::array({"Unknown contact."})}});
        changed.contact = *contact;
    }
    *it = changed;
    return FakeReply::json(200, reminderJson(changed));
}

// Follows addReminder: the owner comes from the caller and not from the body, and the id is drawn
// once contact, type and time have passed.
FakeReply RelationshipService::addInteraction(const Json& json, const Caller& caller) {
    const RequestFields body(json, "the body");
    Interaction i;
    i.ownerId = caller.userId;
    const auto contact = body.integer("contact");
    // A missing type becomes an empty text, which has no display text and is refused below like an
    // unknown code.
    i.type = body.text("interaction_type").value_or(QString());
    const auto moment = body.text("datetime");
    i.message = body.text("message");
    i.dateOption = body.text("date_option");
    if (!contact || !ownsContact(*contact, caller.userId))
        return FakeReply::json(400, Json{{"contact", Json::array({"Unknown contact."})}});
    if (!interactionDisplay(i.type))
        return FakeReply::json(400, Json{{"interaction_type", Json::array({"Unknown kind of interaction."})}});
    const auto when = moment ? momentOf(*moment) : std::nullopt;
    if (!when) return FakeReply::json(400, Json{{"datetime", Json::array({"A date and time is required."})}});
    i.contact = *contact;
    i.datetime = *when;
    i.id = m_nextInteraction++;
    m_interactions.append(i);
    return FakeReply::json(201, interactionJson(i));
}

// As in changeReminder, the edits go to a copy and are stored together only when every given field
// is valid.
FakeReply RelationshipService::changeInteraction(qint64 id, const Json& json, const Caller& caller) {
    const auto it = std::find_if(m_interactions.begin(), m_interactions.end(),
                                 [&](const Interaction& i) { return i.id == id && i.ownerId == caller.userId; });
    if (it == m_interactions.end()) return fail(404, "Not found.");
    const RequestFields body(json, "the body");
    Interaction changed = *it;
    if (given(body, "interaction_type")) {
        changed.type = body.text("interaction_type").value_or(QString());
        if (!interactionDisplay(changed.type))
            return FakeReply::json(400, Json{{"interaction_type", Json::array({"Unknown kind of interaction."})}});
    }
    if (given(body, "datetime")) {
        const auto text = body.text("datetime");
        const auto when = text ? momentOf(*text) : std::nullopt;
        if (!when) return FakeReply::json(400, Json{{"datetime", Json::array({"A date and time is required."})}});
        changed.datetime = *when;
    }
    if (given(body, "contact")) {
        const auto contact = body.integer("contact");
        if (!contact || !ownsContact(*contact, caller.userId))
            return FakeReply::json(400, Json{{"contact", Json::array({"Unknown contact."})}});
        changed.contact = *contact;
    }
    if (given(body, "message")) changed.message = body.text("message");
    if (given(body, "date_option")) changed.dateOption = body.text("date_option");
    *it = changed;
    return FakeReply::json(200, interactionJson(changed));
}

// First half of an upload. It creates the record and its token and answers with the upload_url;
// the bytes follow in a PUT to that URL, which open receives.
FakeReply RelationshipService::addAttachment(const Json& json, const Caller& caller) {
    const auto name = RequestFields(json, "the body").text("file_name");
    if (!name || name->isEmpty())
        return FakeReply::json(400, Json{{"file_name", Json::array({"A file name is required."})}});
    Attachment a;
    a.id = m_nextAttachment++;
    a.ownerId = caller.userId;
    a.fileName = *name;
    // Id128 gives 32 hexadecimal digits without braces or dashes. With no slash in it the token
    // fills exactly one part of the path, which is how open cuts it out.
    a.token = QUuid::createUuid().toString(QUuid::Id128);
    m_attachments.insert(a.id, a);
    return FakeReply::json(201, attachmentJson(a));
}

// Every field is present in the answer, with null for an absent value, so a client can tell "not
// set" from an empty text.
Json RelationshipService::reminderJson(const Reminder& r) const {
    Json rule = nullptr;
    if (r.rule) {
        // Stays null when the rule names no days, while an empty list of days is sent as an empty
        // array.
        Json days = nullptr;
        if (r.rule->days) {
            days = Json::array();
            for (const QString& d : *r.rule->days) days.push_back(text(d));
        }
        rule = Json{{"FREQ", text(r.rule->frequency)},
                    {"UNTIL", r.rule->until ? text(*r.rule->until) : Json(nullptr)},
                    {"INTERVAL", r.rule->interval},
                    {"BYDAY", days}};
    }
    const auto optionalText = [](const std::optional<QString>& v) { return v ? text(*v) : Json(nullptr); };
    return Json{{"id", r.id},
                {"datetime_start", text(isoUtc(r.start))},
                {"datetime_end", nullptr},
                {"repetition_rule", rule},
                {"name", optionalText(r.name)},
                {"message", optionalText(r.message)},
                {"status", text(r.status)},
                {"contact", r.contact},
                {"parent_reminder", r.parent ? Json(*r.parent) : Json(nullptr)}};
}

// The display text falls back to the code itself when the type is unknown, which can only concern
// records stored without the check in addInteraction.
Json RelationshipService::interactionJson(const Interaction& i) const {
    return Json{{"id", i.id},
                {"contact", i.contact},
                {"interaction_type", text(i.type)},
                {"interaction_type_display", text(interactionDisplay(i.type).value_or(i.type))},
                {"datetime", text(interactionTime(i.datetime))},
                {"message", i.message ? text(*i.message) : Json(nullptr)},
                {"date_option", i.dateOption ? text(*i.dateOption) : Json(nullptr)}};
}

// The two URLs must keep the form that open takes apart. The file URL is already part of the
// answer before the upload, although it leads to 404 until then.
Json RelationshipService::attachmentJson(const Attachment& a) const {
    // Encoding also covers slashes, spaces and letters outside ASCII, so my photo.png becomes
    // my%20photo.png and the name stays one part of the path. The encoded form is pure ASCII,
    // which makes fromLatin1 sufficient.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(a.fileName));
    return Json{{"id", a.id},
                {"file", text(m_base + QStringLiteral("media/") + a.token + u'/' + name)},
                {"file_name", text(a.fileName)},
                {"upload_url", text(m_base + QStringLiteral("uploads/") + a.token)}};
}

}  // namespace standin
