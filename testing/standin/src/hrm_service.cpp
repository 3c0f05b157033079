/*
 * Answers the requests of an HR service from lists held in memory: tasks, candidates with their
 * job application, and the short lists of options that go with them. addSampleData fills the lists
 * and sets the one organisation they belong to, so it has to run before requests can find
 * anything. handle then picks the answer by method and path, while open serves the candidates'
 * files under their own path. Creating a task, advancing an application and refusing one write
 * straight into m_tasks or a candidate's JSON body, so the next read shows the change. Those
 * writes come after the checks, which leaves the data as it was when a request is refused.
 */
#include "standin/hrm_service.h"

#include <algorithm>

#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

// Shared by the task list, where it is the fixed page size, and by the option lists, where it is
// only the default for per_page.
constexpr qsizetype kHrmPageSize = 10;

using wire::fail;
using wire::isoTime;
using wire::text;

// Builds a refusal that names the field, with its messages in an array: a missing title gives
// {"title": ["This field is required."]} with status 400.
FakeReply hrmFieldError(const char* field, const char* message) {
    return FakeReply::json(400, Json{{field, Json::array({message})}});
}

// A whole number of the query; none when the key is absent, an error when it
// is not a number.
std::optional<std::optional<qint64>> hrmQueryNumber(const RecordedRequest& request, const char* name) {
    // Presence is tested apart from the value, so "?page=" with nothing after it is a number that
    // cannot be read and an error, not a missing key.
    if (!request.query.hasQueryItem(QString::fromLatin1(name))) return std::optional<qint64>();
    bool ok = false;
    const qint64 value = RequestFields::query(request, name).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return std::optional<qint64>(value);
}

// Follows the same two levels as hrmQueryNumber: the outer optional is empty for a value that
// cannot be read, the inner one for a missing key. A day that does not exist, such as 30 February,
// counts as unreadable.
std::optional<std::optional<QDate>> hrmQueryDay(const RecordedRequest& request, const char* name) {
    if (!request.query.hasQueryItem(QString::fromLatin1(name))) return std::optional<QDate>();
    const QDate day = QDate::fromString(RequestFields::query(request, name), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    return std::optional<QDate>(day);
}

// The trim removes the joining space when one of the two names is empty.
QString fullName(const User& user) { return (user.firstName + u' ' + user.lastName).trimmed(); }

// Returns a pointer into the caller's list, so it is good only while that list lives unchanged. An
// empty id matches nobody, which keeps users without an SSO id from being found through a task or
// request that has none.
const User* userBySso(const QString& ssoId, const QList<User>& users) {
    for (const User& u : users)
        if (!ssoId.isEmpty() && u.ssoId == ssoId) return &u;
    return nullptr;
}

// A one-page PDF file that shows `line`.
QByteArray samplePdf(const QString& line) {
    QString escaped = line;
    // The backslash has to be doubled first; done last, it would also double the ones just put
    // before the brackets. Unescaped brackets could end the PDF string early: "a(b" becomes
    // "a\(b".
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'(', QStringLiteral("\\("))
        .replace(u')', QStringLiteral("\\)"));
    // The text is turned into bytes before its size is taken, because the stream's /Length below
    // counts bytes of the file.
    const QByteArray content = "BT /F1 18 Tf 72 760 Td (" + escaped.toLatin1() + ") Tj ET";
    // The position in this list gives the object number, first entry being 1. The references "2 0
    // R" to "5 0 R" rely on it, so moving or inserting an entry means renumbering them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is noted before the object is appended, so it points at the "1 0 obj" line
        // itself, counted from the start of the file.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, six for the five here, because object 0
    // is the head of the free list.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A cross-reference entry must be exactly 20 bytes: ten digits of offset, five of generation,
    // the letter and the separators. Hence the zero padding and the space before the line break.
    for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The application stage of a hiring-flow stage, and the stages in the flow's
// order.
QList<Json> stagesInOrder(const Json& application) {
    // Copies the stages, so the list stays valid while the caller rewrites the application. An
    // application without a hiring_flow key gives an empty list, and a stage without an order
    // sorts as 0. The design flow, stored as 3, 1, 4, 2, comes back as 901, 902, 903, 904.
    QList<Json> stages;
    const Json& flow = application.value("hiring_flow", Json::object());
    for (const Json& stage : flow.value("stages", Json::array())) stages << stage;
    std::stable_sort(stages.begin(), stages.end(),
                     [](const Json& a, const Json& b) { return a.value("order", 0) < b.value("order", 0); });
    return stages;
}

}  // namespace

// The token is drawn once for each service object, 32 hexadecimal digits after the dashes are
// removed. Signed file addresses carry it and open compares against it, so an address handed out
// by one object does not work with another.
HrmService::HrmService(QString baseUrl)
    : m_baseUrl(std::move(baseUrl)), m_fileToken(QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-')) {
    // The sample data picks types and priorities by position in these lists as well as by id, so a
    // new entry belongs at the end.
    m_types = {{1, QStringLiteral("Interview"), {}},
               {2, QStringLiteral("Phone screen"), {}},
               {3, QStringLiteral("Reference check"), {}},
               {4, QStringLiteral("Offer"), {}}};
    m_priorities = {{1, QStringLiteral("Low"), QStringLiteral("#5B6470")},
                    {2, QStringLiteral("Medium"), QStringLiteral("#B54708")},
                    {3, QStringLiteral("High"), QStringLiteral("#C9372C")},
                    {4, QStringLiteral("Urgent"), QStringLiteral("#9D174D")}};
    m_reasons = {{1, QStringLiteral("Not enough experience"), {}},
                 {2, QStringLiteral("Salary expectations"), {}},
                 {3, QStringLiteral("Position filled"), {}},
                 {4, QStringLiteral("Candidate withdrew"), {}}};
}

// Needs at least two users, since the first and second become the owners and creators of the
// tasks; with fewer it returns before touching anything. It is meant for one call: a second one
// would replace the candidates but append the tasks again.
void HrmService::addSampleData(qint64 organizationId, const QList<User>& users, QDate today) {
    if (users.size() < 2) return;
    m_organizationId = organizationId;
    const User& ana = users[0];
    const User& lee = users[1];
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Builds a local time on a day counted from `today`, matching the local dates that the
    // deadline filter in tasks compares. The creation times are UTC and counted from the current
    // moment instead.
    const auto at = [&](int days, int hour, int minute) { return QDateTime(today.addDays(days), QTime(hour, minute)); };
    // Gives a document one of two shapes. A signed one has a numeric id, its full address with the
    // token in signed_url and a bare path in file; an unsigned one has its id as text, a null
    // signed_url and the full address in file.
    const auto document = [&](qint64 id, const QString& name, bool signedAddress) {
        // The base address has to end in a slash, as nothing is put between it and "files/".
        const QString address = m_baseUrl + QStringLiteral("files/") + name;
        Json d = {{"id", signedAddress ? Json(id) : Json(QString::number(id).toStdString())},
                  {"name", text(name)},
                  {"created_at", isoTime(now.addDays(-20))}};
        if (signedAddress) {
            d["signed_url"] = text(address + QStringLiteral("?signature=") + m_fileToken);
            d["file"] = text(QStringLiteral("/media/candidates/") + name);
        } else {
            d["signed_url"] = nullptr;
            d["file"] = text(address);
        }
        return d;
    };
    // A document the service keeps no address of.
    const auto unopenable = [&](qint64 id, const QString& name) {
        return Json{{"id", id},
                    {"name", text(name)},
                    {"created_at", isoTime(now.addDays(-15))},
                    {"signed_url", nullptr},
                    {"file", nullptr}};
    };
    // Four stages of a design flow and three of an engineering flow, listed
    // out of order as the service does.
    const auto stage = [](qint64 flowStageId, int order, qint64 id, const char* name, const char* color) {
        return Json{{"id", flowStageId},
                    {"order", order},
                    {"application_stage", {{"id", id}, {"name", name}, {"color", color}}}};
    };
    const Json designFlow = {
        {"id", 3},
        {"name", "Design hiring"},
        {"stages",
         Json::array({stage(903, 3, 203, "Interview", "#B54708"), stage(901, 1, 201, "Applied", "#5B6470"),
                      stage(904, 4, 204, "Offer", "#0F7B5F"), stage(902, 2, 202, "Phone screen", "#2F6FED")})}};
    const Json engineeringFlow = {{"id", 4},
                                  {"name", "Engineering hiring"},
                                  {"stages", Json::array({stage(912, 2, 212, "Technical interview", "#2F6FED"),
                                                          stage(911, 1, 211, "Applied", "#5B6470"),
                                                          stage(913, 3, 213, "Final interview", "#0F7B5F")})}};
    // An application carries its whole flow along with its current place in it, so advancing needs
    // no other lookup. The job's id is derived from the application's: 31 gives 131.
    const auto application = [&](qint64 id, const char* job, const char* status, const Json& flow, qint64 flowStageId,
                                 std::optional<qint64> stageId, int daysAgo) {
        Json current = {{"id", flowStageId}};
        if (stageId) current["application_stage"] = {{"id", *stageId}};
        return Json{{"id", id},
                    {"status", status},
                    {"created_at", isoTime(now.addDays(-daysAgo))},
                    {"job", {{"id", id + 100}, {"title", job}}},
                    {"hiring_flow", flow},
                    {"hiring_flow_stage", current}};
    };
    const Json owner = {{"id", text(ana.ssoId)},
                        {"first_name", text(ana.firstName)},
                        {"last_name", text(ana.lastName)},
                        {"photo", nullptr}};
    const Json manager = {{"id", text(lee.ssoId)}, {"name", text(fullName(lee))}, {"photo", {{"file", nullptr}}}};
    // Builds the common fields first and lays `extra` over them, so a key in both takes the value
    // from `extra`. The id is passed as JSON because some candidates send it as text and others as
    // a number.
    const auto candidate = [&](Json id, const char* first, const char* last, Json extra) {
        Json body = {{"id", std::move(id)},
                     {"first_name", first},
                     {"last_name", last},
                     {"status", "active"},
                     {"created_at", isoTime(now.addDays(-30))},
                     {"owner", owner},
                     {"hiring_manager", manager}};
        for (auto& [key, value] : extra.items()) body[key] = value;
        return body;
    };

    // The same field comes in different shapes from one candidate to the next: a photo is an
    // object, an empty text or absent, a source is an object or plain text, a phone number may be
    // a number. The number that starts each entry is the one lookups use; the id inside the body
    // is only sent.
    m_candidates = {
        {17, QStringLiteral("Mara Ionescu"),
         candidate("17", "Mara", "Ionescu",
                   {{"registration_number", "CND-0017"},
                    {"email", "mara.ionescu@mail.test"},
                    {"phone_number", "+40 721 555 017"},
                    {"linkedin_url", "https://www.linkedin.com/in/mara-ionescu"},
                    {"gender", "female"},
                    {"photo", {{"id", 3}, {"file", nullptr}, {"url", nullptr}}},
                    {"position", "Product designer"},
                    {"source", {{"id", 2}, {"name", "Referral"}}},
                    {"tags", Json::array({Json{{"id", 5}, {"name", "Senior"}, {"color", "#2F6FED"}},
                                          Json{{"id", 6}, {"name", "Remote"}, {"color", nullptr}}, "Portfolio"})},
                    {"documents", Json::array({document(41, QStringLiteral("cv-mara-ionescu.pdf"), true),
                                               document(42, QStringLiteral("portfolio-mara-ionescu.pdf"), false),
                                               unopenable(45, QStringLiteral("interview-notes-mara-ionescu.txt"))})},
                    {"latest_job_application",
                     application(31, "Senior product designer", "active", designFlow, 902, 202, 12)}})},
        {18, QStringLiteral("Radu Marin"),
         candidate(18, "Radu", "Marin",
                   {{"email", " radu.marin@mail.test "},
                    {"phone_number", 40721555018},
                    {"photo", ""},
                    {"position", "Frontend engineer"},
                    {"source", {{"name", "LinkedIn"}}},
                    {"tags", Json::array({Json{{"id", "7"}, {"name", "Vue"}, {"color", "#0F7B5F"}}})},
                    {"documents", Json::array({document(43, QStringLiteral("cv-radu-marin.pdf"), true)})},
                    {"latest_job_application",
                     application(32, "Frontend engineer", "ACTIVE", engineeringFlow, 911, 211, 4)}})},
        {19, QStringLiteral("Ioana Dobre"),
         candidate(19, "Ioana", "Dobre",
                   {{"email", "ioana.dobre@mail.test"},
                    {"position", "Backend engineer"},
                    {"source", "Careers page"},
                    {"latest_job_application",
                     application(33, "Backend engineer", "refused", engineeringFlow, 912, 212, 21)}})},
        {20, QStringLiteral("Victor Pop"),
         candidate("20", "Victor", "Pop",
                   {{"email", "victor.pop@mail.test"},
                    {"photo", {{"url", nullptr}}},
                    {"position", "Product designer"},
                    {"documents", Json::array({document(44, QStringLiteral("offer-victor-pop.pdf"), false)})},
                    {"latest_job_application",
                     application(34, "Senior product designer", "offer", designFlow, 904, 204, 40)}})},
        {21, QStringLiteral("Elena Stan"),
         candidate(
             21, "Elena", "Stan",
             {{"email", "elena.stan@mail.test"}, {"position", "Recruiter"}, {"latest_job_application", nullptr}})},
    };
    // Index 2 is Ioana Dobre, whose application is the refused one, and 3 is the id of "Position
    // filled". The line depends on the order of the list above.
    m_candidates[2].body["latest_job_application"]["refusal_reason"] = 3;

    // Every status of the task list, done ones with a completion time; five
    // of them without a candidate; deadlines from five days ago to a week
    // ahead, some without one.
    const QStringList statuses = {"open",      "todo",   "to_do",   "in_progress",    "overdue", "done",
                                  "completed", "closed", "on_hold", "waiting_review", ""};
    const QStringList subjects = {"Phone screen with",           "Send the test task to", "Check references of",
                                  "Schedule the interview with", "Prepare the offer for", "Collect feedback on",
                                  "Share the portfolio of"};
    // As long as the list of subjects, so both turn together and a subject stays with its
    // candidate. Position 5 has no candidate; those tasks, 5, 12, 19, 26 and 33, take their title
    // from the five general ones, each a different one.
    const QList<std::optional<qint64>> candidateCycle = {17, 18, 19, 20, 21, std::nullopt, 17};
    for (int i = 0; i < 35; ++i) {
        Task t;
        t.id = m_nextTaskId++;
        t.status = statuses[i % statuses.size()];
        t.candidateId = candidateCycle[i % candidateCycle.size()];
        const Candidate* about = t.candidateId ? candidateById(*t.candidateId) : nullptr;
        t.title = about ? subjects[i % subjects.size()] + u' ' + about->name
                        : QStringList{"Update the job post", "Plan the hiring week", "Review the careers page",
                                      "Sort the open applications", "Book the interview room"}[i % 5];
        t.description = i % 3 == 0 ? QStringLiteral("Notes are in the candidate's file.") : QString();
        t.comment = i % 4 == 1 ? QStringLiteral("Waiting for an answer.") : QString();
        t.typeId = m_types[i % m_types.size()].id;
        // One task in five has no priority, which makes it drop out of a list filtered by
        // priority.
        t.priorityId = i % 5 == 4 ? std::nullopt : std::optional<qint64>(m_priorities[i % m_priorities.size()].id);
        // Owner and creator are swapped between the two users, so none of these tasks is owned by
        // the person who created it.
        t.ownerId = i % 3 == 2 ? lee.ssoId : ana.ssoId;
        t.createdById = i % 3 == 2 ? ana.ssoId : lee.ssoId;
        // Tasks 6, 13, 20, 27 and 34 get no deadline. The others go through thirteen days: task 0
        // is due five days ago at 9:00, task 12 in seven days at 13:00.
        if (i % 7 != 6) t.deadline = at(i % 13 - 5, 9 + i % 8, i % 2 ? 30 : 0);
        // An empty status says nothing about completion, so those tasks are split by hand: 10 and
        // 32 are done, 21 is not. Only the completion time set below tells them apart.
        const bool done = t.status == QLatin1String("done") || t.status == QLatin1String("completed") ||
                          t.status == QLatin1String("closed") || (t.status.isEmpty() && i % 2 == 0);
        if (done) t.completedAt = now.addDays(-(i % 4) - 1);
        t.remind = i % 4 == 0;
        // Later tasks are newer, from 40 days ago for the first to 6 days ago for the last, so the
        // list shows this run in reverse.
        t.created = now.addDays(-40 + i);
        t.modified = t.created.addSecs(3600);
        m_tasks << t;
    }
    // Three still to do whose deadlines passed last week, listed last.
    const QStringList late = {"Send the rejection letters", "Book the onboarding laptop", "Answer the agency"};
    for (int i = 0; i < late.size(); ++i) {
        Task t;
        t.id = m_nextTaskId++;
        t.title = late[i];
        t.status = i == 1 ? QStringLiteral("overdue") : QStringLiteral("todo");
        t.candidateId = i == 0 ? std::optional<qint64>(19) : std::nullopt;
        t.typeId = m_types[(i + 1) % m_types.size()].id;
        t.priorityId = m_priorities[2].id;
        t.ownerId = i % 2 ? lee.ssoId : ana.ssoId;
        t.createdById = ana.ssoId;
        t.deadline = at(-8 - i, 10, 0);
        // Older than anything from the loop above, which is what puts these after it in a list
        // sorted by creation time.
        t.created = now.addDays(-50 - i);
        t.modified = t.created;
        m_tasks << t;
    }
    // Victor Pop's offer brings twenty more, listed after all the others, so
    // that his tasks fill more than a page: 25 in all, with deadlines over the
    // next four weeks.
    const QStringList offerSteps = {"Draft the offer letter for", "Agree the start date with",
                                    "Order the equipment for", "Plan the first week of", "Introduce the team to"};
    for (int i = 0; i < 20; ++i) {
        Task t;
        t.id = m_nextTaskId++;
        // The number in brackets counts the rounds through the five steps: i = 7 gives step 2 in
        // round 2, "Order the equipment for Victor Pop (2)".
        t.title = offerSteps[i % offerSteps.size()] + QStringLiteral(" Victor Pop (%1)").arg(i / offerSteps.size() + 1);
        t.status = i % 4 == 3 ? QStringLiteral("done") : QStringLiteral("todo");
        // The first loop gave candidate 20 five tasks, at i = 3, 10, 17, 24 and 31; these twenty
        // make the 25.
        t.candidateId = 20;
        t.typeId = m_types[3].id;
        t.priorityId = m_priorities[i % m_priorities.size()].id;
        t.ownerId = i % 2 ? lee.ssoId : ana.ssoId;
        t.createdById = lee.ssoId;
        t.deadline = at(1 + i, 9 + i % 8, 0);
        if (t.status == QLatin1String("done")) t.completedAt = now.addDays(-1);
        // From 60 to 79 days ago, older than the late tasks at 50 to 52, so they sort behind them.
        t.created = now.addDays(-60 - i);
        t.modified = t.created;
        m_tasks << t;
    }
}

// Expects the path without the service's own prefix and compares it exactly or by its start. A
// known path with a method it does not take falls through to the same 404 as an unknown one.
FakeReply HrmService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                             const QList<User>& users) {
    const QByteArray& m = request.method;
    // Checked before any routing, so the routes below deal only with callers of the organisation
    // that owns the data. Others get an empty page for lists and 404 for the rest, including
    // attempts to create or change something.
    if (caller.organizationId != m_organizationId) {
        // Another organisation's HR service has nothing yet.
        if (m == "GET" && (path == QLatin1String("tasks") || path.endsWith(QLatin1String("/list"))))
            return FakeReply::json(
                200, Json{{"count", 0}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array()}});
        return fail(404, "Not found.");
    }
    if (path == QLatin1String("tasks")) {
        if (m == "GET") return tasks(request, users);
        if (m == "POST") return createTask(request, caller, users);
    }
    if (m == "GET" && path.startsWith(QLatin1String("candidates/"))) return candidate(path.mid(11));
    if (m == "POST" && path.startsWith(QLatin1String("applications/"))) {
        // Skips "applications/", 13 characters, and wants exactly an id and an action:
        // "31/advance" passes, "31" or "31/advance/x" ends in the 404 below.
        const QStringList parts = path.mid(13).split(u'/');
        if (parts.size() == 2 && parts[1] == QLatin1String("advance")) return advance(parts[0]);
        if (parts.size() == 2 && parts[1] == QLatin1String("refuse")) return refuse(parts[0], request);
    }
    if (m == "GET" && path == QLatin1String("users/list")) return options(peopleOptions(users), request);
    if (m == "GET" && path == QLatin1String("task-types/list")) return options(optionsOf(m_types), request);
    if (m == "GET" && path == QLatin1String("task-priorities/list")) return options(optionsOf(m_priorities), request);
    if (m == "GET" && path == QLatin1String("refusal-reasons/list")) return options(optionsOf(m_reasons), request);
    return fail(404, "Not found.");
}

// Returns nothing for a request that is not a GET below "files/", which tells the caller that it
// was not meant for this method. Once the path fits, the answer is final, 404 included.
std::optional<FakeReply> HrmService::open(const QString& path, const RecordedRequest& request) const {
    if (request.method != "GET" || !path.startsWith(QLatin1String("files/"))) return std::nullopt;
    const QString name = path.mid(6);
    for (const Candidate& c : m_candidates) {
        for (const Json& d : c.body.value("documents", Json::array())) {
            const QString signedUrl = d.value("signed_url", Json()).is_string()
                                          ? common::toQString(d["signed_url"].get<std::string>())
                                          : QString();
            const bool isSigned = !signedUrl.isEmpty();
            if (common::toQString(d.value("name", std::string())) != name) continue;
            // Only documents that were given a signed address ask for the signature; the others
            // open by name alone. The name is compared first, so a wrong signature gives 403 only
            // for a document that exists.
            if (isSigned && request.query.queryItemValue(QStringLiteral("signature")) != m_fileToken)
                return fail(403, "The signature of this address is not valid.");
            FakeReply reply = FakeReply::text(200, samplePdf(c.name + QStringLiteral(": ") + name));
            reply.contentType = "application/pdf";
            return reply;
        }
    }
    return fail(404, "Not found.");
}

// Goes by the completion time and not by the status, since an empty status can belong to a
// finished task as well as an open one.
bool HrmService::isDone(const Task& task) const { return task.completedAt.has_value(); }

const HrmService::Option* HrmService::option(const QList<Option>& options, qint64 id) const {
    for (const Option& o : options)
        if (o.id == id) return &o;
    return nullptr;
}

// The pointer leads into m_candidates and must not be kept across a change to that list.
const HrmService::Candidate* HrmService::candidateById(qint64 id) const {
    for (const Candidate& c : m_candidates)
        if (c.id == id) return &c;
    return nullptr;
}

// Hands out a candidate that can be changed, as advance and refuse write into its body. Null
// applications are passed over, and null is returned when no application has the id.
HrmService::Candidate* HrmService::candidateOfApplication(qint64 applicationId) {
    for (Candidate& c : m_candidates) {
        const Json& application = c.body["latest_job_application"];
        if (application.is_object() && application.value("id", qint64(0)) == applicationId) return &c;
    }
    return nullptr;
}

Json HrmService::personJson(const QString& ssoId, const QList<User>& users) const {
    const User* user = userBySso(ssoId, users);
    if (!user) return nullptr;
    // The sample user's photo comes as an object, the others' as a text.
    return Json{{"id", text(user->ssoId)},
                {"name", text(fullName(*user))},
                {"photo", user == &users.first() ? Json{{"file", nullptr}} : Json(nullptr)}};
}

// Looks up type, priority and candidate by id at the time of the answer and sends null for one
// that is not set or not found. Empty descriptions and comments become null too, while an empty
// status is sent as it is.
Json HrmService::taskJson(const Task& t, const QList<User>& users) const {
    const Option* type = option(m_types, t.typeId);
    const Option* priority = t.priorityId ? option(m_priorities, *t.priorityId) : nullptr;
    const Candidate* about = t.candidateId ? candidateById(*t.candidateId) : nullptr;
    return Json{{"id", t.id},
                {"account", "northwind"},
                {"title", text(t.title)},
                {"repeated", 0},
                {"description", t.description.isEmpty() ? Json(nullptr) : text(t.description)},
                {"comment", t.comment.isEmpty() ? Json(nullptr) : text(t.comment)},
                {"type", type ? Json{{"id", type->id}, {"name", text(type->name)}} : Json(nullptr)},
                {"status", text(t.status)},
                {"owner", personJson(t.ownerId, users)},
                {"candidate", about ? Json{{"id", about->id}, {"name", text(about->name)}} : Json(nullptr)},
                {"priority",
                 priority ? Json{{"id", priority->id}, {"name", text(priority->name)}, {"color", text(priority->color)}}
                          : Json(nullptr)},
                {"deadline", isoTime(t.deadline)},
                {"completed_at", isoTime(t.completedAt)},
                {"email_recipient", nullptr},
                {"waiting_count", 0},
                {"remind", t.remind},
                {"calendar_task_id", nullptr},
                {"created_by", personJson(t.createdById, users)},
                {"created_at", isoTime(t.created)},
                {"modified_at", isoTime(t.modified)}};
}

FakeReply HrmService::tasks(const RecordedRequest& request, const QList<User>& users) const {
    // The values are all read first and checked afterwards in a fixed order, so with several bad
    // ones the answer names only the first in that order.
    const auto page = hrmQueryNumber(request, "page");
    const auto type = hrmQueryNumber(request, "type");
    const auto priority = hrmQueryNumber(request, "priority");
    const auto candidateId = hrmQueryNumber(request, "candidate");
    const auto from = hrmQueryDay(request, "deadline_start");
    const auto to = hrmQueryDay(request, "deadline_end");
    if (!page) return hrmFieldError("page", "A valid integer is required.");
    if (!type) return hrmFieldError("type", "A valid integer is required.");
    if (!priority) return hrmFieldError("priority", "A valid integer is required.");
    if (!candidateId) return hrmFieldError("candidate", "A valid integer is required.");
    if (!from) return hrmFieldError("deadline_start", "Enter a valid date.");
    if (!to) return hrmFieldError("deadline_end", "Enter a valid date.");
    std::optional<bool> completed;
    // An absent key leaves `completed` empty and lists both kinds; only the exact words "true" and
    // "false" are taken.
    if (request.query.hasQueryItem(QStringLiteral("completed"))) {
        const QString value = RequestFields::query(request, "completed");
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            return hrmFieldError("completed", "Must be a valid boolean.");
        completed = value == QLatin1String("true");
    }
    const QString owner = RequestFields::query(request, "owner");
    const QString createdBy = RequestFields::query(request, "created_by");
    const QString search = RequestFields::query(request, "search").trimmed();

    // The newest first.
    QList<const Task*> matching;
    for (const Task& t : m_tasks) {
        if (completed && isDone(t) != *completed) continue;
        if (!owner.isEmpty() && t.ownerId != owner) continue;
        if (!createdBy.isEmpty() && t.createdById != createdBy) continue;
        // Both ends of the range are included and compared as local days. A task without a
        // deadline is left out as soon as either end is given.
        if (*from && (!t.deadline || t.deadline->toLocalTime().date() < **from)) continue;
        if (*to && (!t.deadline || t.deadline->toLocalTime().date() > **to)) continue;
        if (*type && t.typeId != **type) continue;
        // An empty optional differs from any number, so tasks without a priority are skipped here,
        // and those without a candidate on the next line.
        if (*priority && t.priorityId != **priority) continue;
        if (*candidateId && t.candidateId != **candidateId) continue;
        if (!search.isEmpty()) {
            const Candidate* about = t.candidateId ? candidateById(*t.candidateId) : nullptr;
            if (!t.title.contains(search, Qt::CaseInsensitive) &&
                !(about && about->name.contains(search, Qt::CaseInsensitive)))
                continue;
        }
        matching << &t;
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Task* a, const Task* b) { return a->created > b->created; });

    const qint64 number = page->value_or(1);
    const qsizetype first = (number - 1) * kHrmPageSize;
    // Page 1 is answered even when nothing matches, with an empty list; later pages must hold at
    // least one task. With 25 matches page 3 starts at 20 and holds five tasks, with no next page
    // and 2 as the previous one, and page 4 gives 404.
    if (number < 1 || (first >= matching.size() && number > 1)) return fail(404, "Invalid page.");
    Json results = Json::array();
    for (qsizetype i = first; i < std::min(matching.size(), first + kHrmPageSize); ++i)
        results.push_back(taskJson(*matching[i], users));
    // The count covers all matches, not just this page. Next and previous are page numbers, not
    // addresses.
    return FakeReply::json(200,
                           Json{{"count", matching.size()},
                                {"next", first + kHrmPageSize < matching.size() ? Json(number + 1) : Json(nullptr)},
                                {"previous", number > 1 ? Json(number - 1) : Json(nullptr)},
                                {"results", results}});
}

FakeReply HrmService::createTask(const RecordedRequest& request, const Caller& caller, const QList<User>& users) {
    // The fields are checked one by one, as the service refuses each.
    const RequestFields body(request);
    Task t;
    const Json& title = body.value("title");
    if (!title.is_string() || common::toQString(title.get<std::string>()).trimmed().isEmpty())
        return hrmFieldError("title", "This field is required.");
    t.title = common::toQString(title.get<std::string>()).trimmed();
    const Json& type = body.value("type");
    if (!type.is_number_integer() || !option(m_types, type.get<qint64>()))
        return hrmFieldError("type", "Select a valid task type.");
    t.typeId = type.get<qint64>();
    const Json& candidate = body.value("candidate");
    // A candidate is required for a new task, though some of the sample tasks have none.
    if (!candidate.is_number_integer() || !candidateById(candidate.get<qint64>()))
        return hrmFieldError("candidate", "Select a valid candidate.");
    t.candidateId = candidate.get<qint64>();
    if (const Json& d = body.value("description"); !d.is_null()) {
        if (!d.is_string()) return hrmFieldError("description", "Not a valid string.");
        t.description = common::toQString(d.get<std::string>());
    }
    const User* me = nullptr;
    for (const User& u : users)
        if (u.id == caller.userId) me = &u;
    if (!me) return fail(403, "You do not have access to this application.");
    // The caller is both creator and owner unless the request names another owner, who must belong
    // to this organisation.
    t.createdById = me->ssoId;
    t.ownerId = me->ssoId;
    if (const Json& o = body.value("owner"); !o.is_null()) {
        const User* owner = o.is_string() ? userBySso(common::toQString(o.get<std::string>()), users) : nullptr;
        if (!owner || !owner->organizations.contains(m_organizationId))
            return hrmFieldError("owner", "Select a valid person.");
        t.ownerId = owner->ssoId;
    }
    if (const Json& p = body.value("priority"); !p.is_null()) {
        if (!p.is_number_integer() || !option(m_priorities, p.get<qint64>()))
            return hrmFieldError("priority", "Select a valid priority.");
        t.priorityId = p.get<qint64>();
    }
    if (const Json& d = body.value("deadline"); !d.is_null()) {
        const QDateTime deadline =
            d.is_string() ? QDateTime::fromString(common::toQString(d.get<std::string>()), Qt::ISODateWithMs)
                          : QDateTime();
        if (!deadline.isValid()) return hrmFieldError("deadline", "Enter a valid date and time.");
        t.deadline = deadline;
    }
    // The id is taken only after the last check, so a refused request uses up no number. The new
    // task has the latest creation time and therefore comes first in the list.
    t.id = m_nextTaskId++;
    t.status = QStringLiteral("todo");
    t.created = t.modified = QDateTime::currentDateTimeUtc();
    m_tasks << t;
    return FakeReply::json(201, taskJson(t, users));
}

FakeReply HrmService::candidate(const QString& idText) const {
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    const Candidate* c = ok ? candidateById(id) : nullptr;
    if (!c) return fail(404, "Candidate not found.");
    return FakeReply::json(200, c->body);
}

FakeReply HrmService::advance(const QString& idText) {
    bool ok = false;
    Candidate* c = candidateOfApplication(idText.toLongLong(&ok));
    // Text that is not a number converts to 0, which could still be looked up, so `ok` is tested
    // as well as the pointer.
    if (!ok || !c) return fail(404, "Application not found.");
    Json& application = c->body["latest_job_application"];
    if (application.value("status", std::string()) == "refused")
        return fail(400, "A refused application cannot move on.");
    const QList<Json> stages = stagesInOrder(application);
    const Json& current = application["hiring_flow_stage"];
    const qint64 currentId = current.value("id", qint64(0));
    for (qsizetype i = 0; i < stages.size(); ++i) {
        // A current stage that is not in the flow, or a flow without stages, lets the loop run out
        // and ends in the 400 below it.
        if (stages[i].value("id", qint64(0)) != currentId) continue;
        if (i + 1 == stages.size()) return fail(400, "The application is at the last stage of its hiring flow.");
        const Json& next = stages[i + 1];
        application["hiring_flow_stage"] = {{"id", next["id"]},
                                            {"application_stage", {{"id", next["application_stage"]["id"]}}}};
        // Reaching the last stage turns the status to "offer". In the four-stage design flow, 902
        // (i = 1) moves to 903 and stays "active"; from 903 (i = 2) the move to 904 makes i + 2
        // equal 4 and gives "offer".
        application["status"] = i + 2 == stages.size() ? "offer" : "active";
        return FakeReply::json(200, Json{{"id", application["id"]}, {"status", application["status"]}});
    }
    return fail(400, "The application has no hiring flow.");
}

FakeReply HrmService::refuse(const QString& idText, const RecordedRequest& request) {
    bool ok = false;
    Candidate* c = candidateOfApplication(idText.toLongLong(&ok));
    if (!ok || !c) return fail(404, "Application not found.");
    const RequestFields body(request);
    // The key must be there, but its value may be null for a refusal without a reason. That is why
    // presence is checked on the whole body before the value is read.
    if (!body.json().contains("refusal_reason")) return hrmFieldError("refusal_reason", "This field is required.");
    const Json& reason = body.value("refusal_reason");
    if (!reason.is_null() && (!reason.is_number_integer() || !option(m_reasons, reason.get<qint64>())))
        return hrmFieldError("refusal_reason", "Select a valid refusal reason.");
    const Json& comment = body.value("comment");
    if (!comment.is_null() && !comment.is_string()) return hrmFieldError("comment", "Not a valid string.");
    Json& application = c->body["latest_job_application"];
    // A second refusal is turned down, so the first reason and comment stay. The status set below
    // also stops advance from moving the application on.
    if (application.value("status", std::string()) == "refused")
        return fail(400, "This application is refused already.");
    application["status"] = "refused";
    application["refusal_reason"] = reason;
    application["refusal_comment"] = comment;
    return FakeReply::json(200, Json{{"id", application["id"]}, {"status", "refused"}});
}

QList<Json> HrmService::optionsOf(const QList<Option>& options) {
    QList<Json> entries;
    for (const Option& o : options) entries << Json{{"key", o.id}, {"label", text(o.name)}};
    return entries;
}

// Lists the active, unarchived members of this organisation that have an SSO id. That id is the
// key, the same one createTask takes as owner and the task list as its owner filter.
QList<Json> HrmService::peopleOptions(const QList<User>& users) const {
    QList<Json> entries;
    for (const User& u : users)
        if (!u.ssoId.isEmpty() && u.active && !u.archived && u.organizations.contains(m_organizationId))
            entries << Json{{"key", text(u.ssoId)}, {"label", text(fullName(u))}};
    return entries;
}

FakeReply HrmService::options(const QList<Json>& entries, const RecordedRequest& request) const {
    bool ok = true;
    const QString perPageText = RequestFields::query(request, "per_page");
    // An empty or missing per_page means ten entries; `ok` starts as true because the conversion
    // that would set it is skipped then.
    const qsizetype perPage = perPageText.isEmpty() ? kHrmPageSize : perPageText.toLongLong(&ok);
    if (!ok || perPage < 1) return hrmFieldError("per_page", "A valid integer is required.");
    Json results = Json::array();
    for (qsizetype i = 0; i < std::min(entries.size(), perPage); ++i) results.push_back(entries[i]);
    // The count is the full number of entries even when fewer are sent: seven people with
    // per_page=5 give five results and a count of 7.
    return FakeReply::json(200, Json{{"count", entries.size()},
                                     {"next", entries.size() > perPage ? Json(2) : Json(nullptr)},
                                     {"previous", nullptr},
                                     {"results", results}});
}

}  // namespace standin
