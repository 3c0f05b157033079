// The CRM stand-in's own tasks and their board.
#include <QRegularExpression>

#include "standin/crm_service.h"
#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// Page n of the task list covers matches (n - 1) * 10 up to n * 10 - 1, so 25 matches give pages
// of 10, 10 and 5.
constexpr qsizetype kTasksPage = 10;
// The board sends at most this many cards a column, and says when there are more.
constexpr qsizetype kBoardCards = 30;
// The task whose status the service refuses to change, and why.
constexpr const char* kLockedTask = "Audit the locked supplier contract";

// One row of a lookup table. Find rows by id through labelOf, not by position: the statuses stand
// in board order, where Waiting (4) comes before Done (3).
struct Label {
    qint64 id;
    const char* name;
    const char* code;
    const char* color;
};

// The statuses, in the board's order, and the priorities.
constexpr Label kStatuses[] = {{1, "To do", "todo", "#64748B"},
                               {2, "In progress", "in_progress", "#2563EB"},
                               {4, "Waiting", "waiting", "#D97706"},
                               {3, "Done", "done", "#16A34A"}};
constexpr Label kPriorities[] = {
    {1, "Low", "low", "#94A3B8"}, {2, "Normal", "normal", "#2563EB"}, {3, "High", "high", "#DC2626"}};

// Builds a fresh JSON object for the row with this id, or null if there is none; PATCH relies on
// that null to refuse unknown ids. Taking the id as Json lets a request value of any type be
// passed in: a text "2" simply matches no row.
template <size_t N>
Json labelOf(const Label (&labels)[N], const Json& id) {
    for (const Label& l : labels)
        if (id == l.id) return {{"id", l.id}, {"name", l.name}, {"code", l.code}, {"color", l.color}};
    return nullptr;
}

// The "id" here is the SSO id, which the list's owner filter compares against, not the numeric
// user id. Trimming removes the space left over when either name is empty.
Json personOf(const User& u) {
    return {{"id", wire::text(u.ssoId)},
            {"name", wire::text((u.firstName + u' ' + u.lastName).trimmed())},
            {"first_name", wire::text(u.firstName)},
            {"last_name", wire::text(u.lastName)},
            {"email", wire::text(u.email)},
            {"photo", nullptr}};
}

// A member named by SSO id, or by the id of the CRM's users list (its "key"),
// as the task sheets send it.
const User* userBySso(const QList<User>& users, qint64 organizationId, const QString& ssoId) {
    // Membership is part of the match, so a user of another organization counts as unknown. The
    // result points into the caller's list and must not outlive it.
    for (const User& u : users)
        if ((u.ssoId == ssoId || QString::number(u.id) == ssoId) && u.organizations.contains(organizationId)) return &u;
    return nullptr;
}

// The checklist's progress, counted again after a change.
void countChecklist(Json& task) {
    // Counts from the items themselves, so it is right whatever changed, but it must be called
    // after every edit of checklist_items. Each item needs a boolean is_completed, as get<bool>
    // throws on other types.
    qint64 done = 0;
    for (const Json& item : task["checklist_items"]) done += item["is_completed"].get<bool>() ? 1 : 0;
    task["checklist_progress"] = {{"completed", done}, {"total", task["checklist_items"].size()}};
}

// Builds the task without storing it; the caller takes the id from the counter and inserts the
// result. Every key is present, if only as null, because the filters and board columns read tasks
// through const references, where operator[] needs the key to exist.
Json newTask(qint64 id, const QString& title, const User& owner, const User& creator, const QDateTime& created) {
    return {{"id", id},
            {"title", wire::text(title)},
            {"description", nullptr},
            {"comment", nullptr},
            {"completion_result", nullptr},
            {"start_date", nullptr},
            {"deadline", nullptr},
            {"completed_at", nullptr},
            {"type", {{"id", 1}, {"name", "To-do"}, {"icon", {{"name", "check"}, {"color", "#2563EB"}}}}},
            {"status", labelOf(kStatuses, 1)},
            {"priority", labelOf(kPriorities, 2)},
            {"owner", personOf(owner)},
            {"created_by", personOf(creator)},
            {"modified_by", nullptr},
            {"lead", nullptr},
            {"opportunity", nullptr},
            {"contact", nullptr},
            {"company", nullptr},
            {"pipeline_context", nullptr},
            {"checklist_items", Json::array()},
            {"checklist_progress", {{"completed", 0}, {"total", 0}}},
            {"attachments_count", 0},
            {"comments_count", 0},
            {"is_reminder", false},
            {"created_at", wire::isoTime(created)},
            {"modified_at", wire::isoTime(created)}};
}

// A task whose record is null is never linked. Text that is no number converts to 0, so such a
// filter can match only a record with id 0.
bool linkedTo(const Json& task, const char* key, const QString& id) {
    return task[key].is_object() && task[key]["id"] == id.toLongLong();
}

}  // namespace

// Deadlines are set relative to now, so whenever it runs there are overdue, due today and later
// tasks. The exact numbers matter: they make one user's list page and the "To do" column overflow.
void CrmService::addSampleTasks(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    Organization& org = m_organizations[organizationId];
    const QList<const User*> members = sampleOwners(organizationId, users);
    if (members.isEmpty()) return;
    const User& me = *members[0];
    const User& lee = *members[1];
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();
    // Builds a local time, to go with the local date in today; a UTC date could be a day off
    // around midnight.
    const auto at = [](QDate day, int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    const Json northwind = {
        {"id", 101}, {"name", "Northwind renewal"}, {"value", "12500.00"}, {"currency", {{"symbol", "€"}}}};
    const Json harbor = {
        {"id", 102}, {"name", "Harbor print contract"}, {"value", "4800.00"}, {"currency", {{"symbol", "€"}}}};
    // Ids come from the same counter that POST uses, so tasks created later get fresh ones. Each
    // task starts with newTask's defaults, and callers then overwrite fields through the returned
    // reference. Finish with that reference before the next add, which inserts into the same
    // container.
    const auto add = [&](const QString& title, const User& owner, std::optional<QDateTime> deadline) -> Json& {
        const qint64 id = ++org.nextTaskId;
        Json task = newTask(id, title, owner, me, now.addDays(-3));
        task["deadline"] = wire::isoTime(deadline);
        org.tasks.insert(id, std::move(task));
        return org.tasks[id];
    };
    Json& call = add(QStringLiteral("Call Radu about the renewal"), me, at(today.addDays(-1), 10, 0));
    call["opportunity"] = northwind;
    call["contact"] = {{"id", 501},
                       {"first_name", "Radu"},
                       {"last_name", "Ionescu"},
                       {"email", "contact1@example.test"},
                       {"job_title", "Buyer"}};
    call["priority"] = labelOf(kPriorities, 3);
    Json& offer = add(QStringLiteral("Send the Harbor print offer"), me, at(today, 15, 30));
    offer["opportunity"] = harbor;
    offer["status"] = labelOf(kStatuses, 2);
    offer["description"] = "Prices for the spring run, with delivery";
    // The elements of a braced list are evaluated left to right, so the checklist ids rise in the
    // order of the steps.
    offer["checklist_items"] =
        Json::array({{{"id", ++org.nextChecklistItemId}, {"name", "Ask for the run size"}, {"is_completed", true}},
                     {{"id", ++org.nextChecklistItemId}, {"name", "Price the paper"}, {"is_completed", false}},
                     {{"id", ++org.nextChecklistItemId}, {"name", "Send the offer"}, {"is_completed", false}}});
    // The items were assigned directly, so the progress is still newTask's 0 of 0; this makes it 1
    // of 3.
    countChecklist(offer);
    offer["comments_count"] = 2;
    Json& review = add(QStringLiteral("Prepare the quarterly review"), me, at(today, 23, 59));
    review["company"] = {{"id", 601}, {"name", "Northwind Traders"}};
    review["is_reminder"] = true;
    Json& visit = add(QStringLiteral("Visit the studio"), me, at(today.addDays(1), 11, 0));
    visit["status"] = labelOf(kStatuses, 4);
    visit["pipeline_context"] = {{"pipeline", {{"id", 11}, {"name", "Renewals"}}},
                                 {"stage", {{"id", 112}, {"name", "Proposal"}}}};
    Json& signed_ = add(QStringLiteral("File the signed contract"), me, at(today.addDays(-1), 9, 0));
    // Setting a status label fills in nothing else, so the completion time and result are set by
    // hand.
    signed_["status"] = labelOf(kStatuses, 3);
    signed_["completed_at"] = wire::isoTime(at(today.addDays(-1), 16, 20));
    signed_["completion_result"] = "Signed and filed";
    signed_["lead"] = {{"id", 701}, {"name", "Harbor print lead"}};
    // More of both, without a deadline, so that a user's list pages.
    for (int i = 0; i < 16; ++i) {
        // Even i go to me and odd i to lee, eight each. With the five tasks above me has 13, which
        // takes a second page.
        Json& more = add(QStringLiteral("Follow up on website relaunch %1").arg(i + 1), i % 2 ? lee : me, std::nullopt);
        more["status"] = labelOf(kStatuses, kStatuses[i % 4].id);
        more["opportunity"] = {{"id", 201 + i},
                               {"name", wire::text(QStringLiteral("Website relaunch %1").arg(i + 1))},
                               {"value", nullptr},
                               {"currency", nullptr}};
    }
    // add names me as the creator of every task; this one is changed to be lee's own.
    add(QStringLiteral("Check Lee's pipeline"), lee, at(today, 12, 0))["created_by"] = personOf(lee);
    // The rest of the board: of the others and of nobody, of every type and
    // priority, some with subtasks and records, a few without a status;
    // "To do" gets more than the board sends.
    const Json types[] = {{{"id", 1}, {"name", "To-do"}, {"icon", {{"name", "check"}, {"color", "#2563EB"}}}},
                          {{"id", 2}, {"name", "Call"}, {"icon", {{"name", "phone"}, {"color", "#16A34A"}}}},
                          {{"id", 3}, {"name", "Email"}, {"icon", {{"name", "mail"}, {"color", "#D97706"}}}},
                          {{"id", 4}, {"name", "Meeting"}, {"icon", {{"name", "people"}, {"color", "#7C3AED"}}}}};
    const char* subjects[] = {"Confirm the delivery window", "Chase the unpaid invoice", "Book the showroom visit",
                              "Update the price list",       "Send the onboarding pack", "Review the draft contract",
                              "Ask for a referral",          "Prepare the demo"};
    // Half the entries are "To do". Over 57 rounds that makes 29 tasks, and with the 7 added above
    // 36, past the 30 cards a column sends.
    const qint64 statusOf[] = {1, 1, 1, 2, 4, 3, 1, 0};  // 0: no status
    for (int i = 0; i < 57; ++i) {
        // Every fifth task has no owner; the rest rotate through the members after the first. With
        // four members, i = 0, 1, 2, 3 picks members 1, 2, 3, 1. The max avoids a modulo by zero
        // when there is just one member.
        const User* owner = i % 5 == 4 ? nullptr : members.value(1 + i % std::max<qsizetype>(1, members.size() - 1));
        // Keeps these tasks out of me's list, whose length is set by the tasks above.
        if (owner == &me) owner = &lee;
        const QString title = QStringLiteral("%1 #%2").arg(QString::fromUtf8(subjects[i % 8])).arg(i + 1);
        // Every third task has no deadline; the others fall from four days ago to six days ahead.
        // For i = 13: 13 % 11 - 4 is two days ago, 9 + 13 % 8 is 14 o'clock, and odd i adds the
        // half hour, so 14:30.
        const std::optional<QDateTime> due =
            i % 3 == 0 ? std::nullopt : std::optional(at(today.addDays(i % 11 - 4), 9 + i % 8, i % 2 ? 30 : 0));
        Json& more = add(title, owner ? *owner : lee, due);
        // add needs a real User, so a task of nobody is first made under lee and then cleared.
        if (!owner) more["owner"] = nullptr;
        more["type"] = types[i % 4];
        more["priority"] = labelOf(kPriorities, 1 + i % 3);
        const qint64 status = statusOf[i % 8];
        more["status"] = status ? labelOf(kStatuses, status) : Json(nullptr);
        // The extra day keeps completion in the past: i = 5 gives -5 - 1, six days ago.
        if (status == 3) more["completed_at"] = wire::isoTime(at(today.addDays(-(i % 6) - 1), 16, 0));
        if (i % 4 == 1) more["company"] = {{"id", 610 + i % 5}, {"name", "Harbor Print Studio"}};
        if (i % 4 == 2) more["lead"] = {{"id", 720 + i % 7}, {"name", "Inbound lead from the fair"}};
        // Here i % 3 is 1, so only the first step is completed. For i = 7 there are 1 + 7 % 4 = 4
        // steps, and the progress is 1 of 4.
        if (i % 3 == 1) {
            Json items = Json::array();
            for (int k = 0; k < 1 + i % 4; ++k)
                items.push_back({{"id", ++org.nextChecklistItemId},
                                 {"name", wire::text(QStringLiteral("Step %1").arg(k + 1))},
                                 {"is_completed", k < i % 3}});
            more["checklist_items"] = items;
            countChecklist(more);
        }
    }
    // PATCH recognises the locked task by its title, so the title must come from the same
    // constant.
    Json& locked = add(QString::fromUtf8(kLockedTask), lee, at(today.addDays(2), 10, 0));
    locked["status"] = labelOf(kStatuses, 2);
    locked["type"] = types[0];
    locked["company"] = {{"id", 615}, {"name", "Northwind Supply"}};
}

// Answers the board, the list, creation, and then single tasks and their checklists. The result is
// std::nullopt when the path or method is not one handled here. The method is const, yet requests
// do change tasks and counters, through the org reference.
std::optional<FakeReply> CrmService::tasks(Organization& org, const QString& path, const RecordedRequest& request,
                                           const Caller& caller, const QList<User>& users) const {
    const QByteArray& m = request.method;
    if (path == QLatin1String("v2/tasks/board") && m == "GET") {
        // The keys as the service sends them: some numbers, some texts.
        Json columns = Json::array();
        // The count runs on after the cards stop, which is how has_more is known: 36 matching
        // tasks give 30 cards and true, exactly 30 give false.
        const auto column = [&](Json key, const char* label, Json code, Json color, const auto& holds) {
            Json cards = Json::array();
            qsizetype count = 0;
            for (const Json& task : org.tasks)
                if (holds(task) && count++ < kBoardCards) cards.push_back(task);
            columns.push_back({{"key", std::move(key)},
                               {"label", label},
                               {"code", std::move(code)},
                               {"color", std::move(color)},
                               {"cards", cards},
                               {"has_more", count > kBoardCards}});
        };
        // Odd ids go out as numbers and even ones as text, so the keys are 1, "2", "4" and 3, and
        // a client has to accept both kinds.
        for (const Label& status : kStatuses)
            column(status.id % 2 ? Json(status.id) : wire::text(QString::number(status.id)), status.name, status.code,
                   status.color,
                   [&](const Json& task) { return task["status"].is_object() && task["status"]["id"] == status.id; });
        // Tasks with a null status match none of the columns above and would otherwise be missing
        // from the board.
        column("unspecified", "No status", nullptr, nullptr, [](const Json& task) { return task["status"].is_null(); });
        return FakeReply::json(200, Json{{"columns", columns}});
    }
    if (path == QLatin1String("tasks") && m == "GET") {
        const QString owner = RequestFields::query(request, "owner");
        Json matching = Json::array();
        for (const Json& task : org.tasks) {
            // An empty owner means no filter. Otherwise tasks of nobody are left out, and only the
            // SSO id matches, not the numeric key that userBySso also takes.
            if (!owner.isEmpty() && (!task["owner"].is_object() || task["owner"]["id"] != owner.toStdString()))
                continue;
            bool linked = true;
            // The record filters add up: a task must match every one that is given.
            for (const char* key : {"opportunity", "contact", "company", "lead"}) {
                const QString id = RequestFields::query(request, key);
                if (!id.isEmpty() && !linkedTo(task, key, id)) linked = false;
            }
            if (linked) matching.push_back(task);
        }
        // A missing or non-numeric page converts to 0 and so becomes page 1.
        qint64 number = RequestFields::query(request, "page").toLongLong();
        if (number <= 0) number = 1;
        Json results = Json::array();
        // With 13 matches, page 2 covers indexes 10 to 12. A page past the end gives empty results
        // with status 200, not an error.
        for (qsizetype i = (number - 1) * kTasksPage; i < qsizetype(matching.size()) && i < number * kTasksPage; ++i)
            results.push_back(matching[size_t(i)]);
        // Strictly less, so 20 matches end at page 2 without a next page.
        const bool more = number * kTasksPage < qsizetype(matching.size());
        return FakeReply::json(200, Json{{"count", matching.size()},
                                         {"next", more ? Json(number + 1) : Json(nullptr)},
                                         {"previous", number > 1 ? Json(number - 1) : Json(nullptr)},
                                         {"results", results}});
    }
    // Stays null if the caller is not in the list: creation then answers 403, while PATCH leaves
    // modified_by as it was.
    const User* me = nullptr;
    for (const User& u : users)
        if (u.id == caller.userId) me = &u;
    if (path == QLatin1String("tasks") && m == "POST") {
        const Json body = request.json();
        // The object test must come first, because value() throws on anything else. The null
        // default makes a missing title fail like one of the wrong type.
        if (!body.is_object() || !body.value("title", Json(nullptr)).is_string() || body["title"] == "")
            return FakeReply::json(400, Json{{"title", Json::array({"This field may not be blank."})}});
        const User* owner = me;
        // An owner that is sent must be a known member; an explicit null is refused here, though
        // PATCH accepts it to unassign a task.
        if (body.contains("owner")) {
            owner = body["owner"].is_string() ? userBySso(users, caller.organizationId,
                                                          QString::fromStdString(body["owner"].get<std::string>()))
                                              : nullptr;
            if (!owner) return FakeReply::json(400, Json{{"owner", Json::array({"Unknown user."})}});
        }
        // This also protects *owner below: without an owner in the body, owner is me and may be
        // null.
        if (!me) return wire::fail(403, "Not a member.");
        // Taken only after all checks, so a refused request uses up no id.
        const qint64 id = ++org.nextTaskId;
        Json task = newTask(id, QString::fromStdString(body["title"].get<std::string>()), *owner, *me,
                            QDateTime::currentDateTimeUtc());
        for (const char* key : {"description", "deadline"})
            if (body.contains(key)) task[key] = body[key];
        // The request carries only the record's id, so its name stays null.
        for (const char* key : {"lead", "opportunity", "contact", "company"})
            if (body.contains(key)) task[key] = {{"id", body[key]}, {"name", nullptr}};
        org.tasks.insert(id, task);
        return FakeReply::json(201, task);
    }
    // The second group tells the two paths apart: "tasks/12" leaves it empty,
    // "tasks/12/checklist-items" fills it.
    static const QRegularExpression kTaskPath(QStringLiteral("^tasks/(\\d+)(/checklist-items)?$"));
    const auto match = kTaskPath.match(path);
    if (!match.hasMatch()) return std::nullopt;
    const qint64 id = match.captured(1).toLongLong();
    // Must come before the lookup below, since operator[] on a Qt map would insert an empty task
    // for an unknown id.
    if (!org.tasks.contains(id)) return wire::fail(404, "Not found.");
    Json& task = org.tasks[id];
    const bool checklist = !match.captured(2).isEmpty();
    if (!checklist && m == "GET") return FakeReply::json(200, task);
    const Json body = request.json();
    if (!body.is_object()) return FakeReply::json(400, Json{{"detail", "A JSON object is required."}});
    if (checklist && m == "POST") {
        // The order comes as a decimal text.
        bool ok = false;
        // ok stays false unless order is a text that parses, so "1.5" passes and the bare number
        // 1.5 is refused. The value is only checked, not stored; new items go to the end.
        if (body.value("order", Json(nullptr)).is_string())
            QString::fromStdString(body["order"].get<std::string>()).toDouble(&ok);
        if (!ok || !body.value("name", Json(nullptr)).is_string())
            return FakeReply::json(400, Json{{"order", Json::array({"A valid number is required."})}});
        const Json item = {{"id", ++org.nextChecklistItemId},
                           {"name", QString::fromStdString(body["name"].get<std::string>()).trimmed().toStdString()},
                           {"is_completed", body.value("is_completed", false)}};
        task["checklist_items"].push_back(item);
        countChecklist(task);
        return FakeReply::json(201, item);
    }
    if (checklist || m != "PATCH") return std::nullopt;
    // Edits go to a copy, so a request refused at any field leaves the stored task untouched, even
    // if its other fields were valid.
    Json changed = task;
    for (const auto& [key, value] : body.items()) {
        if (key == "owner") {
            const User* owner = value.is_string() ? userBySso(users, caller.organizationId,
                                                              QString::fromStdString(value.get<std::string>()))
                                                  : nullptr;
            // Null is allowed and clears the owner; a text that names no member, or any other
            // type, is refused.
            if (!value.is_null() && !owner)
                return FakeReply::json(400, Json{{"owner", Json::array({"Unknown user."})}});
            changed["owner"] = owner ? personOf(*owner) : Json(nullptr);
        } else if (key == "status" && task["title"] == kLockedTask) {
            // Only the status is locked, but a request that includes it fails as a whole, even if
            // it repeats the current status.
            return FakeReply::json(400,
                                   Json{{"status", Json::array({"This task is locked until its approval ends."})}});
        } else if (key == "status" || key == "priority") {
            const Json label = key == "status" ? labelOf(kStatuses, value) : labelOf(kPriorities, value);
            // labelOf returns null both for an unknown id and for null itself. Only a null status
            // is let through, which moves the task to the "No status" column; a null priority is
            // refused.
            if (label.is_null() && !(key == "status" && value.is_null()))
                return FakeReply::json(400, Json{{key, Json::array({"Invalid pk - object does not exist."})}});
            changed[key] = label;
        } else {
            // Owner, status and priority are the only fields PATCH changes; even title or deadline
            // ends up here.
            return FakeReply::json(400, Json{{key, Json::array({"Unknown field."})}});
        }
    }
    // Reached only once every field is accepted. An empty object also gets here and still updates
    // modified_at.
    if (me) changed["modified_by"] = personOf(*me);
    changed["modified_at"] = wire::isoTime(QDateTime::currentDateTimeUtc());
    task = std::move(changed);
    return FakeReply::json(200, task);
}

}  // namespace standin
