/*
 * Answers project, user, task, status and summary requests from lists held in memory, so a client
 * can be run against predictable data. The constructor fixes the statuses, and addSampleData sets
 * the reference day m_today before it fills projects and tasks, because due dates, overdue counts
 * and week ranges are all measured from that day. Requests come in through handle, which picks a
 * handler by method and path; the handlers limit what they return to the caller's organization and
 * build JSON from the stored records on each call. Totals such as progress are counted afresh
 * rather than stored, so a created project or updated task shows up in the next reply.
 */
#include "standin/task_service.h"

#include <algorithm>

#include <QUrl>
#include <QUrlQuery>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

constexpr qsizetype kPageSize = 5;
constexpr qsizetype kUsersPageSize = 10;

using wire::fail;
using wire::isoTime;
using wire::text;

// A missing date is written as an explicit JSON null, so the key stays present in the reply.
Json day(const std::optional<QDate>& date) {
    return date ? Json(date->toString(Qt::ISODate).toStdString()) : Json(nullptr);
}

// The body maps the field name to a list of messages, for instance {"key": ["This field may not be
// blank."]}, with status 400.
FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json(400, Json{{field, Json::array({message})}});
}

// One page of `items` as the service pages its lists; none for a page that
// does not exist.
std::optional<Json> page(const QList<Json>& items, const RecordedRequest& request, qsizetype pageSize) {
    const QString pageText = RequestFields::query(request, "page");
    bool ok = true;
    // A request without a page parameter gets page 1. Text that is not a number clears ok and is
    // rejected below.
    const qsizetype number = pageText.isEmpty() ? 1 : pageText.toLongLong(&ok);
    const qsizetype first = (number - 1) * pageSize;
    // Page 1 is accepted even when the list is empty, so an empty list gives 200 with no results;
    // any later page must hold at least one item.
    if (!ok || number < 1 || (first >= items.size() && number > 1)) return std::nullopt;
    Json results = Json::array();
    for (qsizetype i = first; i < std::min(items.size(), first + pageSize); ++i) results.push_back(items[i]);
    Json next = nullptr;
    // With 12 items and 5 a page, page 2 starts at index 5 and 10 < 12, so it links to page 3.
    // Page 3 starts at 10, 15 is past the end, and next stays null.
    if (first + pageSize < items.size()) {
        QUrlQuery query(request.query);
        // Only the page parameter is replaced. Other parameters, such as search or project, stay
        // in the link, so following it walks the same filtered list.
        query.removeAllQueryItems(QStringLiteral("page"));
        query.addQueryItem(QStringLiteral("page"), QString::number(number + 1));
        next = text(request.path + u'?' + query.toString(QUrl::FullyEncoded));
    }
    // The count is the size of the whole list, not of this page.
    return Json{{"count", items.size()}, {"next", next}, {"results", results}};
}

FakeReply pageReply(const QList<Json>& items, const RecordedRequest& request, qsizetype pageSize = kPageSize) {
    const auto json = page(items, request, pageSize);
    return json ? FakeReply::json(200, *json) : fail(404, "Invalid page.");
}

// The pointer refers into the caller's list, so it may be used only while that list lives
// unchanged. An unknown id gives null, which callers must check.
const User* userOf(qint64 id, const QList<User>& users) {
    for (const auto& u : users)
        if (u.id == id) return &u;
    return nullptr;
}

Json tmsUserJson(const User& user) {
    return Json{{"id", user.id},
                {"sso_id", text(user.ssoId)},
                {"full_name", text((user.firstName + u' ' + user.lastName).trimmed())},
                {"email", text(user.email)},
                {"photo", nullptr}};
}

Json userOrNull(qint64 id, const QList<User>& users) {
    const User* user = userOf(id, users);
    return user ? tmsUserJson(*user) : Json(nullptr);
}

// A day given as ISO-8601 text; none for another text.
std::optional<QDate> dayFrom(const RequestFields& body, const char* key) {
    const QDate date = QDate::fromString(body.text(key, {}), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday moves back 2 days, a Sunday 6,
// and a Monday stays put.
QDate mondayOf(QDate date) { return date.addDays(1 - date.dayOfWeek()); }

}  // namespace

TaskService::TaskService(QString webBase)
    : m_webBase(std::move(webBase)),
      // Listed as the service pages them, two a page, positions out of order.
      m_statuses(
          {{5, QStringLiteral("Done"), QStringLiteral("done"), QStringLiteral("#16a34a"), 5, true, false},
           {1, QStringLiteral("To do"), QStringLiteral("unstarted"), QStringLiteral("#64748b"), 1, false, true},
           {3, QStringLiteral("In review"), QStringLiteral("started"), QStringLiteral("#f59e0b"), 3, false, false},
           {6, QStringLiteral("Cancelled"), QStringLiteral("cancelled"), QString(), 6, true, false},
           {2, QStringLiteral("In progress"), QStringLiteral("started"), QStringLiteral("#2563eb"), 2, false, false},
           {4, QStringLiteral("Blocked"), QStringLiteral("started"), QStringLiteral("#dc2626"), 4, false, false}}) {}

// The day is stored even if the organization has no members and nothing else is added. The tasks
// made below depend on it, as addTask turns day offsets into dates with m_today.
void TaskService::addSampleData(qint64 organizationId, const QList<User>& users, QDate today) {
    m_today = today;
    QList<qint64> members;
    for (const auto& u : users)
        if (u.organizations.contains(organizationId)) members << u.id;
    if (members.isEmpty()) return;
    const qint64 first = members.first();
    // An organization with a single member uses that member for both roles.
    const qint64 second = members.value(1, first);

    // Ids continue from the number of projects already stored, so a second call does not reuse the
    // ids of the first.
    const qint64 base = m_projects.size();
    const Project website{.id = base + 1,
                          .organizationId = organizationId,
                          .name = QStringLiteral("Website relaunch"),
                          .key = QStringLiteral("WEB"),
                          .description = QStringLiteral("The new public site."),
                          .visibility = QStringLiteral("public"),
                          .ownerId = first,
                          .startDate = today.addDays(-14),
                          .dueDate = today.addDays(30),
                          .hoursBudgetMinutes = 4800,
                          .color = QStringLiteral("blue"),
                          .iconName = QStringLiteral("code")};
    const Project office{.id = base + 2,
                         .organizationId = organizationId,
                         .name = QStringLiteral("Office move"),
                         .key = QStringLiteral("OFF"),
                         .visibility = QStringLiteral("private"),
                         .ownerId = second,
                         .color = QStringLiteral("purple"),
                         .iconName = QStringLiteral("briefcase"),
                         .iconColor = QStringLiteral("#7C3AED")};
    const Project launch{.id = base + 3,
                         .organizationId = organizationId,
                         .name = QStringLiteral("Spring launch"),
                         .key = QStringLiteral("SPR"),
                         .description = QStringLiteral("Everything the spring release needs."),
                         .visibility = QStringLiteral("public"),
                         .ownerId = first,
                         .startDate = today.addDays(-30),
                         .dueDate = today.addDays(45),
                         .hoursBudgetMinutes = 12000,
                         .color = QStringLiteral("orange"),
                         .iconName = QStringLiteral("star"),
                         .iconColor = QStringLiteral("#E5A100")};
    m_projects << website << office << launch;
    const qint64 web = website.id;
    const qint64 move = office.id;
    const qint64 spring = launch.id;

    // The last argument is the due day relative to today: -3 is three days ago, 0 is today and
    // nullopt means no due date. The order of the calls sets the task numbers, so this one becomes
    // WEB-1 and the seventh WEB-7.
    addTask(web, QStringLiteral("Draft the home page copy"), 1, QStringLiteral("high"), {first}, -3);
    addTask(web, QStringLiteral("Pick the photo set"), 2, QStringLiteral("normal"), {first, second}, 0);
    addTask(web, QStringLiteral("Review the navigation"), 3, QStringLiteral("urgent"), {first}, 2);
    addTask(web, QStringLiteral("Set up the analytics"), 4, QStringLiteral("low"), {second}, 9);
    addTask(web, QStringLiteral("Write the privacy notice"), 1, QStringLiteral("normal"), {first}, std::nullopt);
    addTask(web, QStringLiteral("Fix the contact form"), 5, QStringLiteral("high"), {first}, -1);
    addTask(web, QStringLiteral("Retire the old blog"), 6, QStringLiteral("low"), {}, std::nullopt);
    addTask(move, QStringLiteral("Book the movers"), 5, QStringLiteral("urgent"), {second}, -10);
    addTask(move, QStringLiteral("Plan the seating"), 2, QStringLiteral("normal"), {first}, 1);
    addTask(move, QStringLiteral("Order the desks"), 1, QStringLiteral("high"), {second, first}, -8);
    addTask(move, QStringLiteral("Forward the post"), 3, QStringLiteral("normal"), {second}, std::nullopt);
    addTask(move, QStringLiteral("Say goodbye to the landlord"), 4, QStringLiteral("low"), {first}, 20);

    // The spring launch: every due period, priority and status, some done, one blocked.
    struct Sample {
        const char* subject;
        qint64 status;
        const char* priority;
        std::optional<int> dueInDays;
        // Midnight is a real time here and differs from nullopt: QTime(0, 0) makes due_date carry
        // a time, while nullopt leaves a bare date.
        std::optional<QTime> at;
    };
    const Sample sample[] = {
        {"Agree the launch date", 1, "urgent", -6, std::nullopt},
        {"Send the press kit to the printers", 2, "high", -4, QTime(10, 0)},
        {"Collect the partner logos", 1, "normal", -2, std::nullopt},
        {"Confirm the venue deposit", 3, "low", -1, QTime(17, 30)},
        {"Check the stage plan", 4, "high", -1, std::nullopt},
        {"Brief the support team", 1, "urgent", 0, std::nullopt},
        {"Publish the launch post", 2, "high", 0, QTime(14, 30)},
        {"Sign off the pricing page", 3, "normal", 0, std::nullopt},
        {"Record the product video", 2, "normal", 0, QTime(9, 15)},
        {"Test the sign-up flow", 1, "low", 0, std::nullopt},
        {"Order the name badges", 1, "normal", 1, std::nullopt},
        {"Rehearse the keynote", 2, "urgent", 1, QTime(11, 0)},
        {"Print the handouts", 3, "low", 1, std::nullopt},
        {"Update the help centre", 1, "high", 2, std::nullopt},
        {"Translate the announcement", 2, "normal", 3, std::nullopt},
        {"Plan the launch-day social posts", 1, "normal", 4, QTime(16, 0)},
        {"Book the photographer", 3, "high", 5, std::nullopt},
        {"Prepare the investor update", 1, "low", 6, std::nullopt},
        {"Write the release notes", 2, "normal", 7, std::nullopt},
        {"Set up the demo accounts", 1, "high", 8, std::nullopt},
        {"Review the onboarding emails", 3, "normal", 10, std::nullopt},
        {"Schedule the customer webinar", 1, "normal", 12, QTime(15, 0)},
        {"Refresh the sales deck", 2, "low", 14, std::nullopt},
        {"Send the partner newsletter", 1, "normal", 18, std::nullopt},
        {"Run the retrospective", 1, "low", 25, std::nullopt},
        {"Plan the summer roadmap", 1, "normal", 40, std::nullopt},
        {"Collect launch feedback", 1, "normal", std::nullopt, std::nullopt},
        {"Tidy the shared drive", 1, "low", std::nullopt, std::nullopt},
        {"Ideas for the next campaign", 2, "normal", std::nullopt, std::nullopt},
        {"Thank-you notes to the beta testers", 3, "high", std::nullopt, std::nullopt},
        {"Move the old assets to the archive", 4, "low", std::nullopt, std::nullopt},
        {"Audit the accessibility of the site", 2, "high", std::nullopt, std::nullopt},
        {"Draft the FAQ", 1, "urgent", std::nullopt, std::nullopt},
        {"Pick the launch playlist", 1, "low", std::nullopt, std::nullopt},
        {"Approve the launch budget", 5, "high", -9, std::nullopt},
        {"Choose the launch name", 5, "normal", -12, std::nullopt},
        {"Register the domain", 5, "low", -15, std::nullopt},
        {"Hire the event agency", 5, "urgent", -5, std::nullopt},
        {"Write the first teaser", 5, "normal", -3, std::nullopt},
        {"Cancel the trade-fair stand", 6, "low", std::nullopt, std::nullopt},
        {"Order the launch cake", 1, "normal", 2, QTime(12, 0)},
        {"Prepare the live-stream", 3, "high", 1, std::nullopt},
        {"Check the server capacity", 2, "urgent", 0, std::nullopt},
        {"Update the status page", 1, "normal", 9, std::nullopt},
        {"Share the launch checklist", 3, "normal", -2, std::nullopt},
        {"Reply to the journalists", 2, "high", 0, QTime(0, 0)},
        {"Plan the after-party", 1, "low", 21, std::nullopt},
        {"Renew the design licences", 4, "normal", 30, std::nullopt},
    };
    // Assignees rotate by row: first, second, both, nobody. Row 4, the stage plan, gives 4 % 4 = 0
    // and goes to the first member. Inserting or removing a row shifts the assignees of all rows
    // after it, and with them the counts in the summary.
    int index = 0;
    for (const Sample& s : sample) {
        QList<qint64> assignees;
        switch (index++ % 4) {
            case 0: assignees = {first}; break;
            case 1: assignees = {second}; break;
            case 2: assignees = {first, second}; break;
            default: break;
        }
        // The returned reference points into m_tasks and is good only until the next append, so
        // the due time is set at once.
        Task& task = addTask(spring, QString::fromUtf8(s.subject), s.status, QString::fromLatin1(s.priority), assignees,
                             s.dueInDays);
        task.dueTime = s.at;
    }
    for (Task& task : m_tasks) {
        // addTask does not set an author. The office move tasks belong to the second member, which
        // decides whose created count they raise in the summary.
        task.authorId = task.projectId == move ? second : first;
        task.modifierId = task.authorId;
        // The stage plan waits on the venue.
        if (task.subject == QLatin1String("Check the stage plan")) {
            // The blocked flag is separate from the status called Blocked: is_blocked in the reply
            // comes from this flag alone, so a task with status 4 but no flag is reported as not
            // blocked.
            task.blocked = true;
            task.modifierId = second;
            task.modified = QDateTime(m_today.addDays(-1), QTime(8, 45), Qt::UTC);
        }
    }
}

// Appends a task and returns a reference to the stored copy. m_today must be set first, since the
// due, created and completed dates are derived from it.
TaskService::Task& TaskService::addTask(qint64 projectId, QString subject, qint64 statusId, QString priority,
                                        QList<qint64> assignees, std::optional<int> dueInDays) {
    Task task;
    // Ids run on from 1 across all projects. This stays unique because tasks are only appended and
    // not removed.
    task.id = m_tasks.size() + 1;
    task.projectId = projectId;
    // The number counts within one project, while the id counts over all. After seven website
    // tasks in a fresh service, the first office task has id 8 but number 1, shown as OFF-1.
    task.number =
        int(std::count_if(m_tasks.begin(), m_tasks.end(), [&](const Task& t) { return t.projectId == projectId; })) + 1;
    task.subject = std::move(subject);
    // The status must be set before isDone is asked further down, because that check looks the
    // status up by this id.
    task.statusId = statusId;
    task.priority = std::move(priority);
    task.assigneeIds = std::move(assignees);
    if (dueInDays) task.dueDate = m_today.addDays(*dueInDays);
    task.created = QDateTime(m_today.addDays(-20), QTime(9, 0), Qt::UTC);
    // An untouched task has equal created and modified times.
    task.modified = task.created;
    // Closed tasks were completed on their due day, or yesterday without one.
    if (isDone(task)) task.completed = QDateTime(task.dueDate.value_or(m_today.addDays(-1)), QTime(16, 0), Qt::UTC);
    m_tasks.append(task);
    return m_tasks.last();
}

// Expects a path without a leading slash and with a trailing one. A known path with an unsupported
// method ends in the same 404 as an unknown path.
FakeReply TaskService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                              const QList<User>& users) {
    const QByteArray& m = request.method;
    if (path == QLatin1String("projects/projects/")) {
        if (m == "GET") return projects(request, caller, users);
        if (m == "POST") return createProject(request, caller, users);
    }
    if (m == "GET" && path == QLatin1String("users/users/")) return usersPage(request, caller, users);
    if (m == "GET" && path == QLatin1String("tasks/tasks/")) return tasks(request, caller, users);
    if (m == "GET" && path == QLatin1String("tasks/statuses/")) return statuses(request);
    if (m == "GET" && path == QLatin1String("tasks/my-tasks/summary/")) return summary(caller);
    const QString tasksPrefix = QStringLiteral("tasks/tasks/");
    if (m == "PATCH" && path.startsWith(tasksPrefix) && path.endsWith(u'/')) {
        // Cuts the prefix and the closing slash, so "tasks/tasks/12/" leaves "12".
        const QString segment = path.mid(tasksPrefix.size()).chopped(1);
        // Checked before percent-decoding, so a deeper path such as "tasks/tasks/12/notes/" is not
        // taken for a task id and falls through to the 404.
        if (!segment.contains(u'/'))
            return updateTask(QUrl::fromPercentEncoding(segment.toUtf8()), request, caller, users);
    }
    return fail(404, "Not found.");
}

// ---- projects -------------------------------------------------------------

Json TaskService::projectJson(const Project& p, const QList<User>& users) const {
    // The figures are counted from the tasks. The seven website samples include one done and one
    // cancelled, and both are closed, so done is 2 and progress about 28.6 percent. A project
    // without tasks reports 0.0, which also avoids dividing by zero.
    qint64 total = 0;
    qint64 done = 0;
    qint64 overdue = 0;
    QList<qint64> people;
    for (const Task& t : m_tasks) {
        if (t.projectId != p.id) continue;
        ++total;
        if (isDone(t)) ++done;
        // Overdue means open and due strictly before m_today; a task due today does not count.
        if (!isDone(t) && t.dueDate && *t.dueDate < m_today) ++overdue;
        // Someone assigned to several tasks of the project is counted once.
        for (qint64 id : t.assigneeIds)
            if (!people.contains(id)) people << id;
    }
    return Json{{"id", p.id},
                {"name", text(p.name)},
                {"key", text(p.key)},
                {"description", p.description.isEmpty() ? Json(nullptr) : text(p.description)},
                {"status", "active"},
                {"color", p.color.isEmpty() ? Json(nullptr) : text(p.color)},
                {"icon", Json{{"name", text(p.iconName.isEmpty() ? QStringLiteral("folder") : p.iconName)},
                              {"color", p.iconColor.isEmpty() ? Json(nullptr) : text(p.iconColor)}}},
                {"owner", userOrNull(p.ownerId, users)},
                {"start_date", day(p.startDate)},
                {"due_date", day(p.dueDate)},
                {"completed_at", nullptr},
                {"archived_at", nullptr},
                {"tasks_total", total},
                {"tasks_done", done},
                {"progress_pct", total == 0 ? 0.0 : 100.0 * double(done) / double(total)},
                {"overdue", overdue},
                {"people_count", people.size()},
                {"web_url", text(m_webBase + QStringLiteral("projects/%1/").arg(p.id))}};
}

// A project of another organization gives null just like an unknown id, so callers answer 404 in
// both cases. tasks, updateTask and summary rely on this check to keep organizations apart. The
// pointer refers into m_projects and must not be kept across an append.
const TaskService::Project* TaskService::project(qint64 id, const Caller& caller) const {
    for (const auto& p : m_projects)
        if (p.id == id && p.organizationId == caller.organizationId) return &p;
    return nullptr;
}

FakeReply TaskService::projects(const RecordedRequest& request, const Caller& caller, const QList<User>& users) {
    QList<Json> items;
    for (const auto& p : m_projects)
        if (p.organizationId == caller.organizationId) items << projectJson(p, users);
    return pageReply(items, request);
}

FakeReply TaskService::createProject(const RecordedRequest& request, const Caller& caller, const QList<User>& users) {
    const RequestFields body(request);
    Project p;
    // Projects are appended with rising ids, so the last one holds the highest.
    p.id = m_projects.isEmpty() ? 1 : m_projects.last().id + 1;
    p.organizationId = caller.organizationId;
    p.name = body.text("name", {}).trimmed();
    // Upper-casing comes before the duplicate check below, so "web" collides with an existing
    // "WEB".
    p.key = body.text("key", {}).trimmed().toUpper();
    p.description = body.text("description", {}).trimmed();
    p.visibility = body.text("visibility", {}).trimmed();
    p.ownerId = caller.userId;
    // Text that is not an ISO date leaves the date unset; the request is not refused for it.
    p.startDate = dayFrom(body, "start_date");
    p.dueDate = dayFrom(body, "due_date");
    if (const auto minutes = body.integer("hours_budget_minutes")) p.hoursBudgetMinutes = *minutes;
    // Checks run in a fixed order and the first failure is the only one reported. The project is
    // appended after all of them, so a refused request stores nothing.
    if (p.name.isEmpty()) return fieldError("name", "This field may not be blank.");
    if (p.key.isEmpty()) return fieldError("key", "This field may not be blank.");
    if (p.visibility != QLatin1String("public") && p.visibility != QLatin1String("private"))
        return fieldError("visibility", "Not a valid choice.");
    // Keys are unique within one organization; two organizations may use the same key.
    for (const auto& other : m_projects)
        if (other.organizationId == p.organizationId && other.key == p.key)
            return fieldError("key", "A project with this key already exists.");
    m_projects.append(p);
    return FakeReply::json(201, projectJson(p, users));
}

// ---- users ----------------------------------------------------------------

FakeReply TaskService::usersPage(const RecordedRequest& request, const Caller& caller, const QList<User>& users) const {
    const QString search = RequestFields::query(request, "search").trimmed();
    QList<Json> items;
    for (const auto& u : users) {
        if (!u.organizations.contains(caller.organizationId)) continue;
        // The name is joined before matching, so a search may span the end of the first name and
        // the start of the last.
        const QString name = u.firstName + u' ' + u.lastName;
        if (!search.isEmpty() && !name.contains(search, Qt::CaseInsensitive) &&
            !u.email.contains(search, Qt::CaseInsensitive))
            continue;
        items << tmsUserJson(u);
    }
    // The link to the next page keeps the search text, as page carries the other query parameters
    // over.
    return pageReply(items, request, kUsersPageSize);
}

// ---- tasks ----------------------------------------------------------------

bool TaskService::isDone(const Task& task) const {
    // Closed is a property of the status, so Cancelled counts as done as well as Done. A status id
    // that is not in the list counts as open.
    const Status* s = status(task.statusId);
    return s && s->isClosed;
}

Json TaskService::taskJson(const Task& t, const QList<User>& users) const {
    const Project* p = nullptr;
    for (const auto& candidate : m_projects)
        if (candidate.id == t.projectId) p = &candidate;
    Json assignees = Json::array();
    // Assignees missing from the user list are left out rather than written as null.
    for (qint64 id : t.assigneeIds)
        if (const User* u = userOf(id, users)) assignees.push_back(tmsUserJson(*u));
    // The key joins the project key and the number within the project, such as WEB-3. Without a
    // project the plain id is used.
    const QString key = p ? QStringLiteral("%1-%2").arg(p->key).arg(t.number) : QString::number(t.id);
    const Status* s = status(t.statusId);
    // A due date with a time is written as date and time, ending for example in T14:30:00; without
    // a time it is the bare date, and without a date it is null. has_completed follows the status,
    // not the completed time.
    return Json{
        {"id", t.id},
        {"key", text(key)},
        {"subject", text(t.subject)},
        {"description", nullptr},
        {"status", s ? statusJson(*s) : Json(nullptr)},
        {"type", Json{{"id", 1}, {"name", "Task"}, {"icon", Json{{"name", "task"}, {"color", nullptr}}}}},
        {"priority", text(t.priority)},
        {"assignees", assignees},
        {"author", userOrNull(t.authorId, users)},
        {"modifier", userOrNull(t.modifierId, users)},
        {"project", t.projectId},
        {"project_info", p ? Json{{"id", p->id}, {"key", text(p->key)}, {"name", text(p->name)}} : Json(nullptr)},
        {"start_date", nullptr},
        {"due_date", t.dueDate && t.dueTime
                         ? Json(QDateTime(*t.dueDate, *t.dueTime).toString(Qt::ISODate).toStdString())
                         : day(t.dueDate)},
        {"completed", isoTime(t.completed)},
        {"has_completed", isDone(t)},
        {"is_blocked", t.blocked},
        {"subtask_count", 0},
        {"subtask_done_count", 0},
        {"comment_count", 0},
        {"tracked_minutes", 0},
        {"created", isoTime(t.created)},
        {"modified", isoTime(t.modified)},
        {"web_url", text(m_webBase + QStringLiteral("tasks/%1/").arg(t.id))}};
}

FakeReply TaskService::tasks(const RecordedRequest& request, const Caller& caller, const QList<User>& users) const {
    bool ok = false;
    const qint64 projectId = RequestFields::query(request, "project").toLongLong(&ok);
    // A missing or non-numeric project parameter is a 400, while a well-formed id the caller
    // cannot see is a 404.
    if (!ok) return fieldError("project", "A project is required.");
    if (!project(projectId, caller)) return fail(404, "Project not found.");
    QList<Json> items;
    for (const Task& t : m_tasks)
        if (t.projectId == projectId) items << taskJson(t, users);
    return pageReply(items, request);
}

FakeReply TaskService::updateTask(const QString& idText, const RecordedRequest& request, const Caller& caller,
                                  const QList<User>& users) {
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    // The ok test belongs in the match because a failed conversion yields 0; with it, text that is
    // not a number matches no task. A task in another organization is likewise not found.
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&](const Task& t) { return ok && t.id == id && project(t.projectId, caller); });
    if (it == m_tasks.end()) return fail(404, "Task not found.");
    const RequestFields body(request);

    // Changes go to a copy that replaces the stored task only at the end. A request with a valid
    // status and a bad priority therefore changes nothing.
    Task changed = *it;
    if (const auto s = body.integer("status")) {
        if (!status(*s)) return fieldError("status", "Unknown status.");
        changed.statusId = *s;
    }
    if (const auto p = body.text("priority")) {
        static const QStringList known = {"urgent", "high", "normal", "low"};
        if (!known.contains(*p)) return fieldError("priority", "Not a valid choice.");
        changed.priority = *p;
    }
    // The list replaces the current assignees instead of adding to them, and a list with no items
    // leaves the task unassigned.
    if (const auto a = body.list("assignees")) {
        changed.assigneeIds.clear();
        for (const Json& item : *a) {
            // An item that is not an integer is treated like an unknown user and gets the same
            // 400.
            const User* u = item.is_number_integer() ? userOf(item.get<qint64>(), users) : nullptr;
            if (!u || !u->organizations.contains(caller.organizationId))
                return fieldError("assignees", "Unknown user.");
            // Repeated ids collapse, so [2, 2] assigns user 2 once.
            if (!changed.assigneeIds.contains(u->id)) changed.assigneeIds << u->id;
        }
    }
    // Compares the stored task with the changed copy, so this must run before the copy is written
    // back. Moving from Done to Cancelled keeps the first completion time, and reopening clears
    // it.
    const bool wasDone = isDone(*it);
    if (isDone(changed) && !wasDone) changed.completed = QDateTime::currentDateTimeUtc();
    if (!isDone(changed)) changed.completed.reset();
    changed.modifierId = caller.userId;
    // Takes the system clock, not m_today. An accepted request updates the modifier and this time
    // even if it changes no other field.
    changed.modified = QDateTime::currentDateTimeUtc();
    *it = changed;
    return FakeReply::json(200, taskJson(changed, users));
}

// ---- statuses -------------------------------------------------------------

const TaskService::Status* TaskService::status(qint64 id) const {
    for (const auto& s : m_statuses)
        if (s.id == id) return &s;
    return nullptr;
}

Json TaskService::statusJson(const Status& s) const {
    // state and state_group carry the same value.
    return Json{{"id", s.id},
                {"name", text(s.name)},
                {"state", text(s.stateGroup)},
                {"state_group", text(s.stateGroup)},
                {"color", text(s.color)},
                {"position", s.position},
                {"is_closed", s.isClosed},
                {"is_default", s.isDefault}};
}

FakeReply TaskService::statuses(const RecordedRequest& request) const {
    constexpr qsizetype kStatusPageSize = 2;
    const qsizetype kStatusCount = m_statuses.size();
    bool ok = true;
    const QString pageText = RequestFields::query(request, "page");
    const qsizetype number = pageText.isEmpty() ? 1 : pageText.toLongLong(&ok);
    const qsizetype first = (number - 1) * kStatusPageSize;
    // With six statuses at two a page, pages 1 to 3 exist; page 4 would start at index 6 and gives
    // 404.
    if (!ok || number < 1 || first >= kStatusCount) return fail(404, "Invalid page.");
    Json results = Json::array();
    // Reads two entries without a further bound, which relies on the list holding an even number
    // of statuses. Keep that in mind when adding one.
    for (qsizetype i = first; i < first + kStatusPageSize; ++i) results.push_back(statusJson(m_statuses[i]));
    // Page 2 starts at 2 and 4 < 6, so it links to page 3; for page 3, 6 < 6 fails and next is
    // null.
    const bool more = first + kStatusPageSize < kStatusCount;
    return FakeReply::json(
        200, Json{{"next", more ? text(QStringLiteral("/tms/tasks/statuses/?page=%1").arg(number + 1)) : Json(nullptr)},
                  {"results", results}});
}

// ---- summary --------------------------------------------------------------

FakeReply TaskService::summary(const Caller& caller) const {
    // The week runs from the Monday to the Sunday around m_today, both included.
    const QDate monday = mondayOf(m_today);
    const QDate sunday = monday.addDays(6);
    qint64 assigned = 0, created = 0, done = 0, overdue = 0, dueToday = 0, dueThisWeek = 0, doneThisWeek = 0,
           doneLastWeek = 0, scheduled = 0, highPriority = 0, noDate = 0;
    std::optional<qint64> oldest;
    for (const Task& t : m_tasks) {
        if (!project(t.projectId, caller)) continue;
        // Counted before the assignee check, so tasks the caller wrote for others, open or closed,
        // are included.
        if (t.authorId == caller.userId) ++created;
        if (!t.assigneeIds.contains(caller.userId)) continue;
        if (isDone(t)) {
            ++done;
            // A task without a completion time gets an invalid date, which sorts before any valid
            // one and so falls in neither week.
            const QDate completedOn = t.completed ? t.completed->date() : QDate();
            if (completedOn >= monday && completedOn <= sunday) ++doneThisWeek;
            if (completedOn >= monday.addDays(-7) && completedOn < monday) ++doneLastWeek;
            // Closed tasks stop here and do not reach the open, due or priority counts below.
            continue;
        }
        ++assigned;
        if (t.priority == QLatin1String("high") || t.priority == QLatin1String("urgent")) ++highPriority;
        // Each open task assigned to the caller is either undated or scheduled, so assigned equals
        // scheduled plus no_date.
        if (!t.dueDate) {
            ++noDate;
            continue;
        }
        ++scheduled;
        if (*t.dueDate < m_today) {
            ++overdue;
            // Keeps the longest delay in days: tasks due 2 and 6 days ago give 6. The value stays
            // unset when nothing is overdue and is then sent as null.
            oldest = std::max(oldest.value_or(0), t.dueDate->daysTo(m_today));
        }
        if (*t.dueDate == m_today) ++dueToday;
        // Overlaps with the other counts: if m_today is a Wednesday, an open task due that Monday
        // is both overdue and due this week.
        if (*t.dueDate >= monday && *t.dueDate <= sunday) ++dueThisWeek;
    }
    // The change against last week may be negative: 2 tasks done this week after 3 last week gives
    // -1.
    return FakeReply::json(
        200,
        Json{{"web_url", text(m_webBase + QStringLiteral("my-tasks/"))},
             {"today", day(m_today)},
             {"tabs", Json{{"assigned", assigned}, {"created", created}, {"watching", 0}, {"done", done}}},
             {"overdue", Json{{"count", overdue}, {"oldest_days", oldest ? Json(*oldest) : Json(nullptr)}}},
             {"due_today", Json{{"count", dueToday}, {"running_timers", 0}}},
             {"due_this_week", Json{{"count", dueThisWeek}, {"from", day(monday)}, {"to", day(sunday)}}},
             {"done_this_week", Json{{"count", doneThisWeek}, {"delta_vs_last_week", doneThisWeek - doneLastWeek}}},
             {"scheduled", Json{{"count", scheduled}}},
             {"high_priority", Json{{"count", highPriority}}},
             {"no_date", Json{{"count", noDate}}}});
}

}  // namespace standin
