/*
 * Answers JMAP requests from mail held in memory, so that a mail client can be run against known
 * data. A request enters through api, which first spends a queued fault if there is one; otherwise
 * it takes the method calls in order, lets resolve fill in references to earlier results, and lets
 * run pick the method by name. The methods share the lists of folders, mails and submissions, one
 * id counter and one state number, which the set methods raise. Folder counts, thread listings,
 * previews and sort orders are worked out from those lists on each call. The sample loaders rely
 * on the folders the constructor makes, and a reply has to be added after the mail it answers.
 */
#include "standin/mail_jmap.h"

#include <QRegularExpression>

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QSet>

namespace standin {

using common::Json;
using testing_support::FakeReply;

namespace {

const char* const kUnknownMethod = "unknownMethod";

// A missing key, a value that is not a string and a parent that is not an object all read as an
// empty string, so callers need just one test for "not given".
QString textIn(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return QString::fromStdString(object[key].get<std::string>());
}

// Anything but a list gives an empty list, and items that are not strings are dropped. A caller
// that must tell "no list" from "an empty list" has to look at the JSON value itself, as
// mailboxGet does.
QStringList textList(const Json& value) {
    QStringList out;
    if (value.is_array())
        for (const Json& item : value)
            if (item.is_string()) out << QString::fromStdString(item.get<std::string>());
    return out;
}

// Converting to UTC first makes the text end in "Z", the form JMAP uses for its UTC dates.
// Fractions of a second are dropped.
QString iso(const QDateTime& moment) { return moment.toUTC().toString(Qt::ISODate); }

// A JSON pointer with "*" over lists (RFC 8620 3.7): the values found,
// lists of lists flattened.
Json pointer(const Json& value, QStringList tokens) {
    // The tokens are used up from the front, one per level, so an empty list means the value has
    // been reached. An empty path therefore yields the whole result.
    if (tokens.isEmpty()) return value;
    const QString token = tokens.takeFirst();
    if (token == QLatin1String("*")) {
        Json out = Json::array();
        if (!value.is_array()) return out;
        for (const Json& item : value) {
            const Json found = pointer(item, tokens);
            if (found.is_array())
                for (const Json& x : found) out.push_back(x);
            else if (!found.is_null())
                out.push_back(found);
        }
        return out;
    }
    if (value.is_object() && value.contains(token.toStdString())) return pointer(value[token.toStdString()], tokens);
    return nullptr;
}

// A small PNG picture: the inline pictures of the sample mail.
QByteArray samplePicture() {
    // The picture is drawn and encoded in memory, so that the bytes are a real PNG that a client
    // can decode and show, with no picture file needed beside the program.
    QImage image(96, 32, QImage::Format_RGB32);
    image.fill(QColor(0x0F, 0x76, 0x6E));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

MailJmap::MailJmap(QString accountId, QString displayName)
    : m_accountId(std::move(accountId)), m_displayName(std::move(displayName)) {
    // The folders every account has from its first delivery on.
    const QStringList roles = {"inbox", "drafts", "sent", "archive", "junk", "trash"};
    // The two lists run in parallel: position i in one belongs to position i in the other. The
    // sort order is i + 1, from 1 for Inbox to 6 for Trash. Inbox has to stay first, because
    // addSampleData puts its metadata on the first folder.
    const QStringList names = {"Inbox", "Drafts", "Sent", "Archive", "Junk", "Trash"};
    for (int i = 0; i < roles.size(); ++i)
        m_mailboxes.append({newId('B'), names[i], roles[i], std::nullopt, i + 1, Json()});
}

// Faults wait in a queue, and api takes one from the front for each request. A count of 3 spoils
// the next three requests, whatever methods they carry; a count of 0 or less adds nothing. The
// detail is used as the error type of a methodError.
void MailJmap::inject(Fault fault, int count, QString detail) {
    for (int i = 0; i < count; ++i) m_faults.append({fault, detail});
}

// One counter serves all prefixes, so the number alone is already unique: if the counter stands at
// 12, a mail gets "M12" and a thread made right after it gets "T13". The counter only goes up, so
// the id of a destroyed mail does not come back.
QString MailJmap::newId(char prefix) { return QString(QChar::fromLatin1(prefix)) + QString::number(m_nextId++); }

Json MailJmap::session(bool withMailAccount) const {
    Json primary = Json::object();
    // Without a mail account the user and the account are still listed, but no primary account is
    // named for mail or submission. A client that looks there for its mail account finds none.
    if (withMailAccount) {
        primary["urn:ietf:params:jmap:mail"] = m_accountId;
        primary["urn:ietf:params:jmap:submission"] = m_accountId;
    }
    // The URLs are paths without a host, to be resolved against the address the session came from.
    // The parts in braces are placeholders that the client fills in before it calls.
    return Json{{"username", m_accountId},
                {"apiUrl", "/jmap/api/"},
                {"downloadUrl", "/jmap/download/{accountId}/{blobId}/{name}?accept={type}"},
                {"uploadUrl", "/jmap/upload/{accountId}/"},
                {"state", std::to_string(m_state)},
                {"capabilities",
                 {{"urn:ietf:params:jmap:core", {{"maxConcurrentRequests", 5}, {"maxCallsInRequest", 50}}},
                  {"urn:ietf:params:jmap:mail", Json::object()},
                  {"urn:ietf:params:jmap:submission", Json::object()},
                  {"urn:ietf:params:jmap:metadata", Json::object()}}},
                {"accounts", {{m_accountId.toStdString(), {{"name", m_accountId}, {"isPersonal", true}}}}},
                {"primaryAccounts", primary}};
}

// Serves the bytes that addSample stored under a blob id; an unknown id gives a 404 with a JSON
// problem body.
FakeReply MailJmap::download(const QString& blobId, const QString& type) const {
    const auto it = m_blobs.find(blobId);
    if (it == m_blobs.end()) return FakeReply::json(404, Json{{"type", "about:blank"}, {"title", "Not found"}});
    FakeReply reply = FakeReply::text(200, *it);
    // Set after the body, so that the type the client asked for replaces whatever the text reply
    // started with. The blob map holds bytes only and keeps no type of its own.
    reply.contentType = type.isEmpty() ? QByteArray("application/octet-stream") : type.toUtf8();
    return reply;
}

FakeReply MailJmap::api(const Json& request) {
    // Faults come before the check of the request, so even a request with a bad shape uses one up.
    // Each case below returns, so a request that meets a fault runs no method and changes no mail.
    if (!m_faults.isEmpty()) {
        const auto [fault, detail] = m_faults.takeFirst();
        switch (fault) {
            case Fault::unauthorized: return FakeReply::empty(401);
            // This is an error of the whole request, given with status 400 and no methodResponses,
            // unlike the method error below, which arrives inside a normal 200 reply.
            case Fault::tooManyRequests:
                return FakeReply::json(400, Json{{"type", "urn:ietf:params:jmap:error:limit"},
                                                 {"limit", "maxConcurrentRequests"},
                                                 {"status", 400}});
            // The error stands where a method's response would be. Without a detail its type is
            // "serverFail". The call id is fixed at "0", whatever ids the request used.
            case Fault::methodError:
                return FakeReply::json(
                    200,
                    Json{{"methodResponses",
                          Json::array({Json::array({"error",
                                                    {{"type", detail.isEmpty() ? "serverFail" : detail.toStdString()},
                                                     {"description", "A fault the stand-in was told to give"}},
                                                    "0"})})}});
            // The reply is valid JSON of the right outer shape, but a string stands where the
            // arguments object belongs. It tests how a client copes with a wrong type further in,
            // not with text that fails to parse.
            case Fault::malformed:
                return FakeReply::json(
                    200, Json{{"methodResponses", Json::array({Json::array({"Mailbox/get", "not an object", "m"})})}});
        }
    }
    if (!request.is_object() || !request.contains("methodCalls") || !request["methodCalls"].is_array())
        return FakeReply::json(400, Json{{"type", "urn:ietf:params:jmap:error:notRequest"}, {"status", 400}});
    // Results of the calls made so far, in order; resolve looks them up for the calls that follow.
    // Both this list and the map below live for one request, so references cannot reach back into
    // an earlier one.
    QList<std::pair<Call, Json>> done;
    QHash<QString, QString> created;  // creation id → new id
    Json responses = Json::array();
    for (const Json& invocation : request["methodCalls"]) {
        // Each call has to be a list of exactly three: name, arguments object and call id. One bad
        // entry turns the whole reply into an error, and the responses gathered so far are not
        // sent, though the calls ahead of it have already run.
        if (!invocation.is_array() || invocation.size() != 3 || !invocation[0].is_string() ||
            !invocation[1].is_object())
            return FakeReply::json(400, Json{{"type", "urn:ietf:params:jmap:error:notRequest"}, {"status", 400}});
        const Call call{
            QString::fromStdString(invocation[0].get<std::string>()),
            invocation[2].is_string() ? QString::fromStdString(invocation[2].get<std::string>()) : QString(),
            invocation[1]};
        Json extra;  // an implicit response that follows (onSuccessUpdateEmail)
        // The references are resolved before the method runs, so the methods see plain arguments
        // and know nothing of "#" keys.
        Json result = run(call.name, resolve(call.arguments, done), created, extra);
        const bool failed = result.contains("__error");
        if (failed) {
            // "__error" is a private mark by which a method tells api that its result is an error.
            // It is taken out here so that it does not reach the client; the rest of the object
            // becomes the error's arguments.
            result.erase("__error");
            responses.push_back(Json::array({"error", result, call.callId.toStdString()}));
        } else {
            result["accountId"] = m_accountId;
            responses.push_back(Json::array({call.name.toStdString(), result, call.callId.toStdString()}));
        }
        // A failed call is kept with a null result, so a later reference to it finds null and not
        // the members of the error object.
        done.append({call, failed ? Json() : result});
        // The implicit Email/set answer follows its submission directly and carries the same call
        // id, as RFC 8621 asks. It is not added to the finished calls, so a later reference cannot
        // name it.
        if (!extra.is_null()) {
            extra["accountId"] = m_accountId;
            responses.push_back(Json::array({"Email/set", extra, call.callId.toStdString()}));
        }
    }
    // The state is read here, after all calls have run, so it covers the changes this request
    // made.
    return FakeReply::json(200, Json{{"methodResponses", responses}, {"sessionState", std::to_string(m_state)}});
}

// Copies the arguments and replaces each "#name" key with "name" and the value it refers to. For
// example "#ids": {"resultOf": "q", "name": "Email/query", "path": "/ids"} becomes "ids" with the
// list found by call "q". Only the top level is searched; a "#" in front of an email id inside a
// submission is a creation id and is handled in submissionSet.
Json MailJmap::resolve(Json arguments, const QList<std::pair<Call, Json>>& done) const {
    Json out = Json::object();
    for (auto& [key, value] : arguments.items()) {
        if (key.size() > 1 && key[0] == '#' && value.is_object()) {
            const QString callId = textIn(value, "resultOf");
            const QString name = textIn(value, "name");
            Json found;
            // Both the call id and the method name must match. The loop runs to the end, so if
            // several calls share both, the latest one counts.
            for (const auto& [call, result] : done)
                if (call.callId == callId && call.name == name) found = result;
            out[key.substr(1)] = pointer(found, textIn(value, "path").split(u'/', Qt::SkipEmptyParts));
        } else {
            out[key] = value;
        }
    }
    return out;
}

// Sends a call to its method. The account is checked first, so each method below can take it as
// given. An error comes back as an object with "__error" set. The created map is handed to the two
// methods that make or use creation ids, and extra is filled by EmailSubmission/set alone.
Json MailJmap::run(const QString& method, const Json& arguments, QHash<QString, QString>& created, Json& extra) {
    if (textIn(arguments, "accountId") != m_accountId) return Json{{"__error", true}, {"type", "accountNotFound"}};
    if (method == QLatin1String("Mailbox/get")) return mailboxGet(arguments);
    if (method == QLatin1String("Mailbox/set")) return mailboxSet(arguments);
    if (method == QLatin1String("Email/query")) return emailQuery(arguments);
    if (method == QLatin1String("Email/get")) return emailGet(arguments);
    if (method == QLatin1String("Email/set")) return emailSet(arguments, created);
    if (method == QLatin1String("Thread/get")) return threadGet(arguments);
    if (method == QLatin1String("EmailSubmission/set")) return submissionSet(arguments, created, extra);
    if (method == QLatin1String("EmailSubmission/query")) return submissionQuery(arguments);
    if (method == QLatin1String("EmailSubmission/get")) return submissionGet(arguments);
    // There is one identity, made from the account itself. Its id must stay the same as the one
    // submissionSet accepts, or every submission would be refused.
    if (method == QLatin1String("Identity/get"))
        return Json{
            {"state", "1"},
            {"list", Json::array({Json{{"id", "identity-1"}, {"name", m_displayName}, {"email", m_accountId}}})},
            {"notFound", Json::array()}};
    return Json{{"__error", true}, {"type", kUnknownMethod}};
}

// Counts are made by going through all mails for each folder, so there are no stored totals to
// keep in step when mail is moved, marked or destroyed. A mail that lies in two folders counts in
// both.
Json MailJmap::mailboxGet(const Json& arguments) const {
    const QStringList ids = textList(arguments.value("ids", Json()));
    const QStringList properties = textList(arguments.value("properties", Json()));
    Json list = Json::array();
    for (const Mailbox& box : m_mailboxes) {
        // The raw value is looked at again because textList gives an empty list both for null and
        // for []. Null or a missing "ids" means all folders, while [] means none.
        if (arguments.value("ids", Json()).is_array() && !ids.contains(box.id)) continue;
        int total = 0, unread = 0;
        for (const Email& e : m_emails)
            if (e.mailboxIds.contains(box.id)) {
                ++total;
                // There is no "unread" mark: a mail is unread when it lacks the "$seen" keyword.
                if (!e.keywords.contains(QStringLiteral("$seen"))) ++unread;
            }
        Json item{{"id", box.id},
                  {"name", box.name},
                  {"parentId", box.parentId ? Json(*box.parentId) : Json(nullptr)},
                  {"role", box.role.isEmpty() ? Json(nullptr) : Json(box.role)},
                  {"sortOrder", box.sortOrder},
                  {"totalEmails", total},
                  {"unreadEmails", unread},
                  {"metadata", box.metadata.is_null() ? Json::object() : box.metadata}};
        // With a list of properties the item is cut down to those, but the id stays in even if it
        // was not asked for. Names that the item does not have are passed over.
        if (!properties.isEmpty()) {
            Json picked{{"id", item["id"]}};
            for (const QString& p : properties)
                if (item.contains(p.toStdString())) picked[p.toStdString()] = item[p.toStdString()];
            item = picked;
        }
        list.push_back(item);
    }
    return Json{{"state", std::to_string(m_state)}, {"list", list}, {"notFound", Json::array()}};
}

Json MailJmap::mailboxSet(const Json& arguments) {
    Json createdOut = Json::object();
    const Json create = arguments.value("create", Json::object());
    if (create.is_object())
        for (const auto& [key, spec] : create.items()) {
            // The sort order of 10 puts a new folder after the six standard ones, which have 1 to
            // 6, and before the sample folders at 20 and 21. The id is made here; the key the
            // client chose is used only to report it back.
            Mailbox box{newId('B'), textIn(spec, "name"), textIn(spec, "role"), std::nullopt, 10, Json()};
            if (spec.is_object() && spec.value("parentId", Json()).is_string())
                box.parentId = QString::fromStdString(spec["parentId"].get<std::string>());
            m_mailboxes.append(box);
            createdOut[key] = Json{{"id", box.id}};
        }
    // The state goes up once per call, not once per folder, and does so even if the call created
    // nothing.
    ++m_state;
    return Json{{"created", createdOut.empty() ? Json(nullptr) : createdOut}, {"notCreated", nullptr}};
}

// Decides whether a mail passes a filter, which is either an operator over further filters or a
// set of conditions that must all hold. No filter lets every mail through. A key that has no test
// here does not narrow the result.
bool MailJmap::matches(const Email& email, const Json& filter) const {
    if (!filter.is_object()) return true;
    if (filter.contains("operator")) {
        const std::string op = filter.value("operator", "AND");
        const Json conditions = filter.value("conditions", Json::array());
        // The start values settle the case of no conditions: AND gives true, OR gives false and
        // NOT gives true. NOT means that none of the conditions holds, so with results true and
        // false "any" is true and the mail is refused. An operator with another name works like
        // AND.
        bool all = true, any = false;
        for (const Json& c : conditions) {
            const bool m = matches(email, c);
            all = all && m;
            any = any || m;
        }
        return op == "OR" ? any : op == "NOT" ? !any : all;
    }
    if (filter.contains("inMailbox") && !email.mailboxIds.contains(textIn(filter, "inMailbox"))) return false;
    if (filter.contains("hasKeyword") && !email.keywords.contains(textIn(filter, "hasKeyword"))) return false;
    if (filter.contains("notKeyword") && email.keywords.contains(textIn(filter, "notKeyword"))) return false;
    if (filter.contains("hasAttachment")) {
        // Inline parts do not count, so a mail whose only part is a picture shown in its HTML has
        // no attachment. emailJson uses the same test for "hasAttachment"; the two must agree, or
        // the filter would contradict what the client is shown.
        const bool has = std::any_of(email.attachments.begin(), email.attachments.end(),
                                     [](const Part& p) { return p.disposition != QLatin1String("inline"); });
        if (has != filter["hasAttachment"].get<bool>()) return false;
    }
    if (filter.contains("text")) {
        // Each word somewhere: in the subject, the bodies or an address.
        const auto has = [&email](const QString& word) {
            if (email.subject.contains(word, Qt::CaseInsensitive) || email.text.contains(word, Qt::CaseInsensitive) ||
                email.html.contains(word, Qt::CaseInsensitive))
                return true;
            for (const Json* list : {&email.from, &email.to, &email.cc})
                for (const Json& a : *list)
                    if (textIn(a, "name").contains(word, Qt::CaseInsensitive) ||
                        textIn(a, "email").contains(word, Qt::CaseInsensitive))
                        return true;
            return false;
        };
        // The words may be found in different places: "harbor budget" matches a mail with "budget"
        // in its subject and "harbor" in the sender's address. Upper and lower case are treated
        // alike, and empty text excludes nothing.
        for (const QString& word : textIn(filter, "text").split(u' ', Qt::SkipEmptyParts))
            if (!has(word)) return false;
    }
    return true;
}

// Returns pointers into m_emails, not copies. They hold until a mail is added or removed, so a
// caller has to finish with them before it changes the list. The sort is stable: mails with the
// same time keep the order in which they were added, in both directions.
QList<const MailJmap::Email*> MailJmap::sortedByReceived(bool ascending) const {
    QList<const Email*> out;
    for (const Email& e : m_emails) out.append(&e);
    std::stable_sort(out.begin(), out.end(), [ascending](const Email* a, const Email* b) {
        return ascending ? a->receivedAt < b->receivedAt : a->receivedAt > b->receivedAt;
    });
    return out;
}

Json MailJmap::emailQuery(const Json& arguments) const {
    const Json sort = arguments.value("sort", Json::array());
    // The time received is the sort key whatever property is named; the first sort entry only sets
    // the direction. Without a sort the newest mail comes first.
    const bool ascending = sort.is_array() && !sort.empty() && sort[0].value("isAscending", false);
    const bool collapse = arguments.value("collapseThreads", false);
    QList<QString> ids;
    QSet<QString> threads;
    const Json filter = arguments.value("filter", Json());
    for (const Email* e : sortedByReceived(ascending)) {
        // The filter has to come before the collapsing. If a thread's newest mail does not match
        // but an older one does, the older one then stands for the thread; the other way round the
        // whole thread would be missing.
        if (!matches(*e, filter)) continue;
        // The first match in sort order represents its thread: the newest one when sorting
        // downwards, the oldest one when sorting upwards.
        if (collapse && threads.contains(e->threadId)) continue;
        threads.insert(e->threadId);
        ids.append(e->id);
    }
    const qsizetype position = std::max<qint64>(0, arguments.value("position", 0));
    const Json limitValue = arguments.value("limit", Json());
    // Without a numeric limit everything from the position on is returned. The cut is clipped at
    // the end: with 70 ids, position 60 and limit 30, ten ids come back, and a position past the
    // end gives an empty list.
    const qsizetype limit = limitValue.is_number() ? limitValue.get<qint64>() : ids.size();
    Json out{{"queryState", std::to_string(m_state)},
             {"position", position},
             {"ids", ids.mid(position, limit)},
             {"collapseThreads", collapse}};
    // Counted after filtering and collapsing but before the page is cut, so it stays the same from
    // page to page.
    if (arguments.value("calculateTotal", false)) out["total"] = ids.size();
    return out;
}

// Builds the complete JSON form of a mail first and then picks the properties that were asked for.
// Part "1" is the plain text and part "2" the HTML; attachments are numbered from 3 on by
// addSample, so the ids do not collide.
Json MailJmap::emailJson(const Email& e, const Json& arguments) const {
    auto partJson = [](const Part& p) {
        return Json{{"partId", p.partId},
                    {"blobId", p.blobId},
                    {"size", p.size},
                    {"name", p.name.isEmpty() ? Json(nullptr) : Json(p.name)},
                    {"type", p.type},
                    {"disposition", p.disposition.isEmpty() ? Json(nullptr) : Json(p.disposition)},
                    {"cid", p.cid.isEmpty() ? Json(nullptr) : Json(p.cid)}};
    };
    Json keywords = Json::object(), boxes = Json::object(), attachments = Json::array();
    for (const QString& k : e.keywords) keywords[k.toStdString()] = true;
    for (const QString& b : e.mailboxIds) boxes[b.toStdString()] = true;
    for (const Part& p : e.attachments) attachments.push_back(partJson(p));
    const bool hasAttachment = std::any_of(e.attachments.begin(), e.attachments.end(),
                                           [](const Part& p) { return p.disposition != QLatin1String("inline"); });
    // A server's preview is text: an HTML-only message previews without its tags.
    static const QRegularExpression hidden(QStringLiteral("<(style|script|head)[^>]*>[\\s\\S]*?</\\1>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Each tag becomes a space and not nothing, so that "<li>Day one</li><li>Day two</li>" does
    // not run together as "Day oneDay two". The surplus spaces are squeezed out next, before the
    // cut, so they do not use up any of the 256 characters.
    QString preview = e.text.isEmpty() ? QString(e.html).remove(hidden).replace(tags, QStringLiteral(" ")) : e.text;
    preview = preview.simplified().left(256);
    Json textBody = Json::array(), htmlBody = Json::array(), values = Json::object();
    // Both body lists are filled even if the mail has only one form. Text alone puts part "1" in
    // both lists, HTML alone puts part "2" in both, and with both forms each list names its own
    // part.
    if (!e.text.isEmpty()) {
        textBody.push_back(Json{{"partId", "1"}, {"type", "text/plain"}});
        values["1"] = Json{{"value", e.text}, {"isTruncated", false}};
    }
    if (!e.html.isEmpty()) {
        if (e.text.isEmpty()) textBody.push_back(Json{{"partId", "2"}, {"type", "text/html"}});
        htmlBody.push_back(Json{{"partId", "2"}, {"type", "text/html"}});
        values["2"] = Json{{"value", e.html}, {"isTruncated", false}};
        // Parts with a content id are the pictures the HTML refers to, so they are listed with the
        // HTML body as well as among the attachments.
        for (const Part& p : e.attachments)
            if (!p.cid.isEmpty()) htmlBody.push_back(partJson(p));
    } else if (!e.text.isEmpty()) {
        htmlBody.push_back(Json{{"partId", "1"}, {"type", "text/plain"}});
    }
    const Json all{{"id", e.id},
                   {"threadId", e.threadId},
                   {"mailboxIds", boxes},
                   {"keywords", keywords},
                   {"from", e.from},
                   {"to", e.to},
                   {"cc", e.cc.empty() ? Json(nullptr) : e.cc},
                   {"subject", e.subject},
                   {"receivedAt", iso(e.receivedAt)},
                   {"sentAt", iso(e.receivedAt)},
                   {"preview", preview},
                   {"hasAttachment", hasAttachment},
                   {"attachments", attachments},
                   {"messageId", e.messageId},
                   {"references", e.references.isEmpty() ? Json(nullptr) : Json(e.references)},
                   {"textBody", textBody},
                   {"htmlBody", htmlBody}};
    QStringList properties = textList(arguments.value("properties", Json()));
    // The default set has no bodies, which keeps a plain listing small. A client that wants the
    // text has to name "bodyValues" and the body lists itself.
    if (properties.isEmpty())
        properties = {"id", "threadId", "mailboxIds", "keywords", "from",          "to",
                      "cc", "subject",  "receivedAt", "preview",  "hasAttachment", "attachments"};
    Json out{{"id", e.id}};
    for (const QString& p : properties)
        if (all.contains(p.toStdString())) out[p.toStdString()] = all[p.toStdString()];
    // "bodyValues" is not among the members built above, so the loop has passed over it. It is
    // made here because its content depends on further arguments.
    if (properties.contains(QStringLiteral("bodyValues"))) {
        Json picked = Json::object();
        const qint64 max = arguments.value("maxBodyValueBytes", 0);
        for (const auto& [id, value] : values.items()) {
            // Each form has its own switch: the text part needs fetchTextBodyValues, the HTML part
            // fetchHTMLBodyValues. With neither set, "bodyValues" is present but empty.
            const bool isHtml = id == "2";
            if (isHtml ? !arguments.value("fetchHTMLBodyValues", false)
                       : !arguments.value("fetchTextBodyValues", false))
                continue;
            Json v = value;
            // The limit counts bytes of the UTF-8 text, not characters, and 0 means no limit. A
            // value that is exactly as long as the limit is left whole and not marked as
            // truncated.
            if (max > 0 && qint64(v["value"].get<std::string>().size()) > max) {
                v["value"] = v["value"].get<std::string>().substr(0, size_t(max));
                v["isTruncated"] = true;
            }
            picked[id] = v;
        }
        out["bodyValues"] = picked;
    }
    return out;
}

// Null or missing "ids" returns every mail in the order added. A list is answered in the order
// asked, so the result of an Email/query keeps its sorting; ids without a mail go to "notFound".
Json MailJmap::emailGet(const Json& arguments) const {
    Json list = Json::array(), notFound = Json::array();
    const Json ids = arguments.value("ids", Json());
    if (ids.is_null()) {
        for (const Email& e : m_emails) list.push_back(emailJson(e, arguments));
    } else {
        for (const QString& id : textList(ids)) {
            const auto it = std::find_if(m_emails.begin(), m_emails.end(), [&](const Email& e) { return e.id == id; });
            if (it == m_emails.end())
                notFound.push_back(id);
            else
                list.push_back(emailJson(*it, arguments));
        }
    }
    return Json{{"state", std::to_string(m_state)}, {"list", list}, {"notFound", notFound}};
}

// A thread has no record of its own: it is the set of mails that carry its id, listed oldest
// first. Once its last mail is destroyed, the thread is reported as not found.
Json MailJmap::threadGet(const Json& arguments) const {
    Json list = Json::array(), notFound = Json::array();
    QStringList seen;
    for (const QString& id : textList(arguments.value("ids", Json()))) {
        // Ids often come from the threadId of each mail in a list, where two mails of one thread
        // name it twice. Such a thread is answered once.
        if (seen.contains(id)) continue;
        seen << id;
        Json emailIds = Json::array();
        for (const Email* e : sortedByReceived(true))
            if (e->threadId == id) emailIds.push_back(e->id);
        if (emailIds.empty())
            notFound.push_back(id);
        else
            list.push_back(Json{{"id", id}, {"emailIds", emailIds}});
    }
    return Json{{"state", std::to_string(m_state)}, {"list", list}, {"notFound", notFound}};
}

// The pointer leads into m_emails, so a change through it changes the stored mail. It must not be
// used after a mail has been added or removed. Null means that there is no such mail.
MailJmap::Email* MailJmap::email(const QString& id) {
    for (Email& e : m_emails)
        if (e.id == id) return &e;
    return nullptr;
}

// Applies a change straight to the given mail and returns null if all went well, or else the error
// to report. It may stop halfway with some changes already made, so the caller has to keep a copy
// and put it back, as emailSet does.
Json MailJmap::patch(Email& e, const Json& change) {
    if (!change.is_object()) return Json{{"type", "invalidPatch"}};
    for (const auto& item : change.items()) {
        const std::string path = item.key();
        const Json& value = item.value();
        const QString p = QString::fromStdString(path);
        // The key is taken out first and put back only for true. Setting a keyword twice therefore
        // leaves one entry, and null or false removes it: "keywords/$seen" with null makes a mail
        // unread.
        auto apply = [&value](QStringList& list, const QString& key) {
            list.removeAll(key);
            if (value.is_boolean() && value.get<bool>()) list.append(key);
        };
        if (p.startsWith(QLatin1String("keywords/"))) {
            // 9 is the length of "keywords/", and 11 further down is the length of "mailboxIds/".
            // The number must change with the prefix, or the key would be cut in the wrong place.
            apply(e.keywords, p.mid(9));
        } else if (p.startsWith(QLatin1String("mailboxIds/"))) {
            if (!std::any_of(m_mailboxes.begin(), m_mailboxes.end(),
                             [&](const Mailbox& b) { return b.id == p.mid(11); }))
                return Json{{"type", "invalidProperties"}, {"description", "No such mailbox"}};
            apply(e.mailboxIds, p.mid(11));
        } else if (p == QLatin1String("keywords") && value.is_object()) {
            e.keywords.clear();
            for (const auto& [k, on] : value.items()) e.keywords << QString::fromStdString(k);
        } else if (p == QLatin1String("mailboxIds") && value.is_object()) {
            e.mailboxIds.clear();
            for (const auto& [k, on] : value.items()) e.mailboxIds << QString::fromStdString(k);
        } else {
            return Json{{"type", "invalidProperties"}, {"description", path}};
        }
    }
    // Checked after all changes, not after each one. A move may remove the old folder before it
    // adds the new one, as in "mailboxIds/B1": null with "mailboxIds/B4": true, and the list is
    // empty for a moment in between.
    if (e.mailboxIds.isEmpty()) return Json{{"type", "invalidProperties"}, {"description", "An Email needs a mailbox"}};
    return nullptr;
}

// Takes the mail by value and fills in only the ids that were left empty. The id has to come
// first, because the message id is made from it. The completed mail is stored in m_emails; the
// caller's own object does not change, so only the returned id is known to it.
QString MailJmap::addEmail(Email e) {
    if (e.id.isEmpty()) e.id = newId('M');
    if (e.messageId.isEmpty()) e.messageId = {e.id.toLower() + QStringLiteral("@standin.quorvel.test")};
    if (e.threadId.isEmpty()) {
        // A reply joins the thread of the message it answers.
        for (const Email& other : m_emails)
            for (const QString& ref : e.references)
                if (other.messageId.contains(ref)) e.threadId = other.threadId;
        // No mail with a referenced message id was found, so the mail starts a thread. This is why
        // mails have to be added in the order they were written: a reply added before its original
        // would end up alone.
        if (e.threadId.isEmpty()) e.threadId = newId('T');
    }
    m_emails.append(e);
    return e.id;
}

// Works in the order update, create, destroy and reports each id separately, so one refused change
// does not stop the others. Lists with nothing in them are returned as null.
Json MailJmap::emailSet(const Json& arguments, QHash<QString, QString>& created) {
    Json updated = Json::object(), notUpdated = Json::object(), createdOut = Json::object(),
         notCreated = Json::object();
    const Json update = arguments.value("update", Json::object());
    if (update.is_object())
        for (const auto& [id, change] : update.items()) {
            Email* e = email(QString::fromStdString(id));
            if (!e) {
                notUpdated[id] = Json{{"type", "notFound"}};
                continue;
            }
            // patch may fail after some of its changes are made. Putting this copy back makes each
            // update all or nothing.
            Email before = *e;
            const Json refused = patch(*e, change);
            if (refused.is_null()) {
                // Null here means success: the server changed nothing beyond what the client asked
                // for.
                updated[id] = nullptr;
            } else {
                *e = before;
                notUpdated[id] = refused;
            }
        }
    const Json create = arguments.value("create", Json::object());
    if (create.is_object())
        for (const auto& [key, spec] : create.items()) {
            Email e;
            const Json boxes = spec.value("mailboxIds", Json::object());
            const Json keywords = spec.value("keywords", Json::object());
            for (const auto& [box, on] : boxes.items()) e.mailboxIds << QString::fromStdString(box);
            for (const auto& [k, on] : keywords.items()) e.keywords << QString::fromStdString(k);
            // A mail has to lie in at least one folder, the same rule that patch keeps for
            // updates. The test comes before an id is used up or anything is stored.
            if (e.mailboxIds.isEmpty()) {
                notCreated[key] = Json{{"type", "invalidProperties"}, {"description", "mailboxIds"}};
                continue;
            }
            e.from = spec.value("from", Json::array());
            e.to = spec.value("to", Json::array());
            e.cc = spec.value("cc", Json::array());
            e.subject = textIn(spec, "subject");
            e.receivedAt = QDateTime::currentDateTimeUtc();
            e.references = textList(spec.value("references", Json()));
            // JMAP sends the text in two places: textBody names the parts and bodyValues holds
            // their content. With textBody [{"partId": "t"}] and bodyValues {"t": {"value":
            // "Hello"}} the text becomes "Hello"; several parts are joined in order, with nothing
            // between them.
            for (const Json& part : spec.value("textBody", Json::array()))
                e.text +=
                    textIn(spec.value("bodyValues", Json::object()).value(part.value("partId", ""), Json()), "value");
            const QString id = addEmail(e);
            // Remembered so that a later call in the same request can refer to the new mail as "#"
            // and this key, for example to send a draft that was created just before.
            created.insert(QString::fromStdString(key), id);
            // addEmail has just appended the mail, so the last one is it. The thread id must be
            // read from there, since the local mail was passed by value and its own thread id is
            // still empty.
            createdOut[key] =
                Json{{"id", id}, {"threadId", m_emails.last().threadId}, {"blobId", "G" + id.toStdString()}};
        }
    const Json destroy = arguments.value("destroy", Json());
    Json destroyed = Json::array();
    // removeIf returns how many mails it removed, so an id that does not exist, or is listed a
    // second time, is not reported as destroyed.
    for (const QString& id : textList(destroy))
        if (m_emails.removeIf([&](const Email& e) { return e.id == id; })) destroyed.push_back(id);
    ++m_state;
    return Json{{"updated", updated.empty() ? Json(nullptr) : updated},
                {"notUpdated", notUpdated.empty() ? Json(nullptr) : notUpdated},
                {"created", createdOut.empty() ? Json(nullptr) : createdOut},
                {"notCreated", notCreated.empty() ? Json(nullptr) : notCreated},
                {"destroyed", destroyed.empty() ? Json(nullptr) : destroyed}};
}

// Records submissions for mails that exist, then makes the mail changes that were to follow on
// success. That second answer goes out through extra, and api sends it as a response of its own.
Json MailJmap::submissionSet(const Json& arguments, QHash<QString, QString>& created, Json& extra) {
    Json createdOut = Json::object(), notCreated = Json::object();
    QHash<QString, QString> submissions;  // creation id → email id
    const Json create = arguments.value("create", Json::object());
    for (const auto& [key, spec] : create.items()) {
        QString emailId = textIn(spec, "emailId");
        // "#draft" stands for the mail created under the key "draft" earlier in this request. An
        // unknown key gives an empty id, which no stored mail has, so the submission is refused
        // below.
        if (emailId.startsWith(u'#')) emailId = created.value(emailId.mid(1));
        if (!email(emailId) || textIn(spec, "identityId") != QLatin1String("identity-1")) {
            notCreated[key] = Json{{"type", "invalidProperties"}, {"description", "emailId or identityId"}};
            continue;
        }
        Submission s{newId('S'), emailId, QStringLiteral("final"), QDateTime::currentDateTimeUtc()};
        // Each step falls back to an empty object, so a missing envelope, sender or parameter list
        // ends as null and means "send now".
        const Json hold = spec.value("envelope", Json::object())
                              .value("mailFrom", Json::object())
                              .value("parameters", Json::object())
                              .value("HOLDFOR", Json());
        // HOLDFOR is the delay in seconds, accepted as a number or as text. With "3600" the
        // submission stays "pending" and its sendAt lies one hour ahead. A held mail is not
        // entered in m_sent, which takes the mails that go out at once.
        if (!hold.is_null()) {
            s.undoStatus = QStringLiteral("pending");
            s.sendAt = s.sendAt.addSecs(hold.is_string() ? QString::fromStdString(hold.get<std::string>()).toLongLong()
                                                         : hold.get<qint64>());
        } else {
            m_sent << emailId;
        }
        m_submissions.append(s);
        // Only accepted submissions are entered here, so the changes on success pass over the
        // refused ones.
        submissions.insert(QString::fromStdString(key), emailId);
        createdOut[key] = Json{{"id", s.id}, {"undoStatus", s.undoStatus}, {"sendAt", iso(s.sendAt)}};
    }
    const Json onSuccess = arguments.value("onSuccessUpdateEmail", Json());
    if (onSuccess.is_object() && !submissions.isEmpty()) {
        Json update = Json::object();
        for (const auto& [ref, change] : onSuccess.items()) {
            // The keys have the form "#" and creation id. "#s1" is cut to "s1", looked up as the
            // mail it sent, say "M12", and the change is filed under that id, ready for Email/set.
            const QString key = QString::fromStdString(ref).mid(1);
            if (submissions.contains(key)) update[submissions.value(key).toStdString()] = change;
        }
        // The call only updates and creates nothing, so it gets an empty map of its own, and the
        // creation ids of the request stay as they are.
        QHash<QString, QString> none;
        // emailSet raises the state too, so a submission with follow-up changes moves it on by
        // two.
        extra = emailSet(Json{{"accountId", m_accountId}, {"update", update}}, none);
    }
    ++m_state;
    return Json{{"created", createdOut.empty() ? Json(nullptr) : createdOut},
                {"notCreated", notCreated.empty() ? Json(nullptr) : notCreated}};
}

Json MailJmap::submissionQuery(const Json& arguments) const {
    const Json sort = arguments.value("sort", Json::array());
    if (sort.is_array() && !sort.empty()) {
        const std::string property = sort[0].value("property", "");
        // Any other property, or a sort entry with none, is an error. The list itself comes out by
        // sendAt, earliest first.
        if (property != "sendAt" && property != "sentAt" && property != "emailId")
            return Json{{"__error", true}, {"type", "unsupportedSort"}};
    }
    const QString status = textIn(arguments.value("filter", Json::object()), "undoStatus");
    QList<const Submission*> found;
    // Without a status in the filter, pending and final submissions are both listed.
    for (const Submission& s : m_submissions)
        if (status.isEmpty() || s.undoStatus == status) found.append(&s);
    std::stable_sort(found.begin(), found.end(),
                     [](const Submission* a, const Submission* b) { return a->sendAt < b->sendAt; });
    QStringList ids;
    for (const Submission* s : found) ids << s->id;
    const qsizetype position = arguments.value("position", 0);
    const Json limitValue = arguments.value("limit", Json());
    const qsizetype limit = limitValue.is_number() ? limitValue.get<qint64>() : ids.size();
    Json out{{"queryState", std::to_string(m_state)}, {"position", position}, {"ids", ids.mid(position, limit)}};
    if (arguments.value("calculateTotal", false)) out["total"] = ids.size();
    return out;
}

Json MailJmap::submissionGet(const Json& arguments) const {
    Json list = Json::array();
    // Going by the ids first keeps the order asked for, so the result of an EmailSubmission/query
    // stays sorted. An id without a submission adds nothing to the list.
    for (const QString& id : textList(arguments.value("ids", Json())))
        for (const Submission& s : m_submissions)
            if (s.id == id)
                list.push_back(Json{
                    {"id", s.id}, {"emailId", s.emailId}, {"sendAt", iso(s.sendAt)}, {"undoStatus", s.undoStatus}});
    return Json{{"state", std::to_string(m_state)}, {"list", list}, {"notFound", Json::array()}};
}

// Takes a role or a name, because the folders "Clients" and "Receipts" have no role. The first
// match wins. The pointer leads into m_mailboxes and holds only until a folder is added; null
// means there is no such folder.
const MailJmap::Mailbox* MailJmap::mailboxOfRole(const QString& role) const {
    for (const Mailbox& box : m_mailboxes)
        if (box.role == role || box.name == role) return &box;
    return nullptr;
}

// Builds one mail to the account's own user and stores it through addEmail. The folder named by
// role must already exist, since the result of the lookup is used at once. Part ids, blob ids and
// final sizes are filled in here, so callers leave them empty.
void MailJmap::addSample(const QString& role, const QString& from, const QString& fromName, const QString& subject,
                         const QString& text, const QDateTime& at, QStringList keywords, QList<Part> parts,
                         QString html, QString replyTo) {
    Email e;
    e.mailboxIds = {mailboxOfRole(role)->id};
    e.keywords = keywords;
    e.from = Json::array({Json{{"name", fromName}, {"email", from}}});
    e.to = Json::array({Json{{"name", m_displayName}, {"email", m_accountId}}});
    e.subject = subject;
    e.text = text;
    e.html = html;
    e.receivedAt = at;
    for (Part& p : parts) {
        // Parts "1" and "2" are the text and the HTML, so the first attachment is "3", the second
        // "4" and so on.
        p.partId = QString::number(3 + int(e.attachments.size()));
        p.blobId = newId('G');
        // A part with a content id is shown inside the HTML, so it needs a picture that can be
        // decoded. Other parts get as many "x" bytes as their stated size. The size is then read
        // back from the bytes, so a picture listed with 0 still reports its true length and the
        // download agrees with it.
        const QByteArray bytes = p.cid.isEmpty() ? QByteArray(int(p.size), 'x') : samplePicture();
        p.size = bytes.size();
        m_blobs.insert(p.blobId, bytes);
        e.attachments.append(p);
    }
    if (!replyTo.isEmpty()) e.references = {replyTo};
    // The counter keeps message ids apart when subjects repeat. It is read here but not moved on,
    // and addEmail takes the same number for the mail: "Lunch menu" at 130 gives "lunch-menu.130"
    // before the "@" and the mail id "M130".
    e.messageId = {subject.toLower().replace(u' ', u'-') + QStringLiteral(".%1@standin.quorvel.test").arg(m_nextId)};
    addEmail(e);
}

// All times are counted from now, so the mailbox looks equally fresh on any day and tests can pass
// a fixed moment. The pictures argument is put in front of the file names of the remote pictures,
// so it has to end where a file name can follow. The folders below come first, since addSample
// looks them up.
void MailJmap::addSampleData(const QDateTime& now, const QString& pictures) {
    m_mailboxes.append({newId('B'), "Clients", "", std::nullopt, 20, Json()});
    m_mailboxes.append({newId('B'), "Receipts", "", std::nullopt, 21, Json()});
    // The tag list is one string that holds JSON, not nested JSON, so a client has to parse it a
    // second time. Its ids match the keywords on the sample mails: "urgent" goes with
    // "tag_urgent". "Team" has no colour, which covers that case as well.
    m_mailboxes.first().metadata = Json{
        {"vendor.quorvel/tags",
         R"([{"id":"urgent","name":"Urgent","color":"#E5484D"},{"id":"finance","name":"Finance","color":"#2BB673"},{"id":"team","name":"Team"}])"}};
    const QString lee = QStringLiteral("lee+ops@quorvel.test");
    const auto days = [&](int n) { return now.addDays(n); };

    addSample("inbox", lee, "Lee Moran", "Quarterly planning", "Can we meet on Thursday to plan the quarter?", days(-2),
              {"$seen"});
    // Must be read before the next mail is added, because it is taken from the last one. Both
    // replies refer to this message id, so addEmail puts all three mails in one thread, though one
    // of them lies in Sent.
    const QString planning = m_emails.last().messageId.first();
    addSample("sent", m_accountId, m_displayName, "Re: Quarterly planning", "Thursday works. 10:00?",
              days(-2).addSecs(3600), {"$seen"}, {}, {}, planning);
    // addSample addresses each mail to the account's user. This one was sent by that user, so its
    // recipient is replaced.
    m_emails.last().to = Json::array({Json{{"name", "Lee Moran"}, {"email", lee}}});
    addSample("inbox", lee, "Lee Moran", "Re: Quarterly planning", "10:00 it is. I booked the big room.", days(-1),
              {"tag_urgent"}, {}, {}, planning);
    // A part lists part id, blob id, name, type, disposition, content id and size; the first two
    // stay empty for addSample to fill. The mail has no "$seen", so it counts as unread.
    addSample("inbox", "billing@northwind.test", "Northwind Billing", "Invoice for March", "Your invoice is attached.",
              days(-3), {"tag_finance", "$flagged"},
              {{{}, {}, "invoice-march.pdf", "application/pdf", "attachment", {}, 48213}});
    // The text is empty, so the preview has to come from the HTML. The content id has angle
    // brackets in the part but none in the "cid:" address, as is usual in mail. The logo is
    // inline, so two of the three parts count as attachments.
    addSample(
        "inbox", "ana.friend@example.com", "Mara Ionescu", "Team offsite photos", {}, days(-5), {"tag_team"},
        {{{}, {}, "offsite-1.jpg", "image/jpeg", "attachment", {}, 182044},
         {{}, {}, "offsite-2.png", "image/png", "attachment", {}, 96120},
         {{}, {}, "logo.png", "image/png", "inline", "<logo@standin>", 0}},
        "<html><body><p>Here are the <b>photos</b> from the offsite!</p><img src=\"cid:logo@standin\" alt=\"logo\">"
        "<ul><li>Day one</li><li>Day two</li></ul></body></html>");
    addSample("inbox", "legal@harbor.test", "Harbor Legal", "Contract draft and figures",
              "All the documents for review.", days(-8), {},
              {{{},
                {},
                "contract.docx",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                "attachment",
                {},
                35120},
               {{},
                {},
                "figures.xlsx",
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                "attachment",
                {},
                22100},
               {{},
                {},
                "pitch.pptx",
                "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                "attachment",
                {},
                410000},
               {{}, {}, "archive.zip", "application/zip", "attachment", {}, 1200000},
               {{}, {}, "notes.txt", "text/plain", "attachment", {}, 900},
               {{}, {}, "recording.m4a", "audio/mp4", "attachment", {}, 640000}});
    // Received seven days from now, so it heads the list when the newest come first and gives a
    // client a date in the future to show.
    addSample("inbox", lee, "Lee Moran", "Agenda for next week", "The agenda for next week's review.", days(7),
              {"$seen"});
    // An HTML mail with a style block in its head: the preview must show "Welcome" and none of the
    // style rules.
    addSample("inbox", "news@quorvel.test", "Quorvel News", "Welcome to your mailbox", {}, days(-365), {"$seen"}, {},
              "<html><head><style>p{color:#333}</style></head><body><h1>Welcome</h1><p>Your mail lives here now.&nbsp;"
              "Enjoy!</p></body></html>");
    // A newsletter laid out in tables: divider cells, an inline picture, a
    // remote picture and a remote SVG, which load only after "Show pictures".
    addSample(
        "inbox", "news@northwind.test", "Northwind Digest", "Northwind monthly: spring edition", {},
        days(-1).addSecs(-7200), {"$seen"}, {{{}, {}, "banner.png", "image/png", "inline", "<banner@standin>", 0}},
        "<html><head><title>Northwind monthly</title><style>td{font-family:Arial}</style></head><body>"
        "<table width=\"600\" cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#ffffff\"><tr>"
        "<td><img src=\"cid:banner@standin\" alt=\"Northwind\" width=\"120\"></td>"
        "<td width=\"1\" bgcolor=\"#d0d5dd\">&nbsp;</td>"
        "<td><h2>Spring edition</h2><p>Three stories from the harbour this month.</p></td></tr>"
        "<tr><td colspan=\"3\"><img src=\"" +
            pictures +
            "spring.png\" alt=\"Spring at the harbour\" width=\"560\"></td></tr>"
            "<tr><td>New routes</td><td width=\"2\" style=\"background-color:#e4e7ec\">&nbsp;</td>"
            "<td>Two new ferry routes open in April. <a href=\"https://northwind.test/routes\">See the routes</a></td>"
            "</tr><tr><td colspan=\"3\"><img src=\"" +
            pictures +
            "badge.svg\" alt=\"Award\" width=\"48\" height=\"48\"> Awarded best harbour 2026</td>"
            "</tr></table><p>You get this because you follow Northwind.</p></body></html>");
    // Replies that quote what they answer, in plain text and in HTML.
    addSample("inbox", "dana@harbor.test", "Dana Harbor", "Re: Site visit",
              "Friday suits us, thanks!\n\nOn Mon, 3 Mar 2026, Demo User wrote:\n> Could we visit the site on "
              "Friday?\n> We would bring two people.",
              days(-2).addSecs(-3600), {"$seen"});
    addSample("inbox", "mara@harbor.test", "Mara Ionescu", "Re: Budget figures", {}, days(-2).addSecs(-7200), {"$seen"},
              {},
              "<div>Here are the corrected figures.</div><div class=\"gmail_quote\"><div>On Tue, Demo wrote:</div>"
              "<blockquote type=\"cite\">Can you check the budget figures?</blockquote></div>");
    // Three and five attachments.
    addSample("inbox", "ops@harbor.test", "Harbor Ops", "Site visit photos", "Photos from the visit.",
              days(-3).addSecs(-3600), {"$seen"},
              {{{}, {}, "entrance.jpg", "image/jpeg", "attachment", {}, 210400},
               {{}, {}, "dock.jpg", "image/jpeg", "attachment", {}, 198000},
               {{}, {}, "floor-plan.pdf", "application/pdf", "attachment", {}, 88000}});
    addSample("inbox", "finance@harbor.test", "Harbor Finance", "Quarter close pack", "The close pack for Q1.",
              days(-3).addSecs(-7200), {"$seen"},
              {{{}, {}, "summary.pdf", "application/pdf", "attachment", {}, 52000},
               {{},
                {},
                "ledger.xlsx",
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                "attachment",
                {},
                61000},
               {{},
                {},
                "slides.pptx",
                "application/vnd.openxmlformats-officedocument.presentationml.presentation",
                "attachment",
                {},
                320000},
               {{}, {}, "receipts.zip", "application/zip", "attachment", {}, 900000},
               {{}, {}, "notes.txt", "text/plain", "attachment", {}, 1200}});
    // Enough threads for the inbox to list three pages.
    for (int i = 1; i <= 64; ++i)
        addSample("inbox", "digest@quorvel.test", "Daily digest", QStringLiteral("Daily digest #%1").arg(i),
                  QStringLiteral("What happened on day %1.").arg(i), days(-10 - i * 9),
                  i % 3 ? QStringList{"$seen"} : QStringList{});
    addSample("archive", "ops@harbor.test", "Harbor Ops", "Old project wrap-up",
              "Thanks, everyone, for a great project.", days(-200), {"$seen"});
    addSample("junk", "winner@prizes.example", "Prize Desk", "You won a prize!!!", "Click here to claim.", days(-4));
    addSample("trash", lee, "Lee Moran", "Lunch menu", "Pizza on Friday.", days(-6), {"$seen"});
    // "Clients" is a folder's name and not a role; mailboxOfRole accepts either.
    addSample("Clients", "cto@harbor.test", "Dana Harbor", "Proposal for Harbor Labs",
              "Looking forward to the proposal.", days(-12), {"$seen", "tag_team"});
    addSample("Receipts", "shop@example.com", "Example Shop", "Your receipt #1042", "Thank you for your order.",
              days(-40), {"$seen", "tag_finance"});
    addSample("drafts", m_accountId, m_displayName, "Unfinished note", "Remember to", days(-1), {"$draft", "$seen"});
    // This has to stay the last mail added, because the submission below takes its id from the end
    // of the list.
    addSample("drafts", m_accountId, m_displayName, "Reminder: quarterly review", "The review is on Thursday.", days(0),
              {"$draft", "$seen"});
    // A held submission to be sent in three days, entered directly and without going through
    // submissionSet. It gives EmailSubmission/query a pending entry from the start.
    m_submissions.append({newId('S'), m_emails.last().id, QStringLiteral("pending"), days(3)});
}

// Fills the inbox with as many mails as asked for, each in a thread of its own. They are appended
// directly and not through addEmail, so id, thread id and message id all have to be set here.
// Senders, subjects and texts depend on the index alone, so each run gives the same ones.
void MailJmap::addBulkMail(int count, const QDateTime& now) {
    static const char* const senders[][2] = {
        {"Lee Moran", "lee+ops@quorvel.test"}, {"Northwind Billing", "billing@northwind.test"},
        {"Harbor Legal", "legal@harbor.test"}, {"Dana Harbor", "cto@harbor.test"},
        {"Quorvel News", "news@quorvel.test"}, {"Mara Ionescu", "ana.friend@example.com"},
        {"Build Robot", "ci@quorvel.test"},    {"Example Shop", "shop@example.com"},
    };
    static const char* const topics[] = {"Weekly report", "Invoice",       "Design review", "Release notes",
                                         "Travel plans",  "Budget update", "Team lunch",    "Security notice",
                                         "Customer call", "Roadmap"};
    static const char* const words[] = {"harbor", "quarter",  "figures", "meeting", "draft",
                                        "launch", "contract", "review",  "budget",  "office"};
    const QString inbox = mailboxOfRole("inbox")->id;
    for (int i = 0; i < count; ++i) {
        Email e;
        e.id = newId('M');
        e.threadId = newId('T');
        e.mailboxIds = {inbox};
        // Every fifth mail, starting with the first, stays unread: 0, 5, 10 and so on.
        if (i % 5) e.keywords = {"$seen"};
        const auto& sender = senders[i % std::size(senders)];
        e.from = Json::array({Json{{"name", sender[0]}, {"email", sender[1]}}});
        e.to = Json::array({Json{{"name", m_displayName}, {"email", m_accountId}}});
        // The topics repeat after ten mails, but the number makes each subject different: index 0
        // gives "Weekly report 1" and index 11 gives "Invoice 12".
        e.subject = QStringLiteral("%1 %2").arg(QLatin1String(topics[i % std::size(topics)])).arg(i + 1);
        // The first word changes with each mail and the second after every ten, so the pairs
        // repeat only after a hundred. Index 12 gives "Notes about the figures and the quarter,
        // number 13."
        e.text = QStringLiteral("Notes about the %1 and the %2, number %3.")
                     .arg(QLatin1String(words[i % std::size(words)]), QLatin1String(words[(i / 10) % std::size(words)]))
                     .arg(i + 1);
        // The first mail is one hour old and each further one 1000 seconds older, so index 10 lies
        // 13600 seconds back. No two times are equal, which makes the order definite. The index is
        // widened before the multiplication, as an int would overflow from 2147484 mails on.
        e.receivedAt = now.addSecs(-3600 - qint64(i) * 1000);
        e.messageId = {e.id.toLower() + QStringLiteral("@bulk.standin.quorvel.test")};
        m_emails.append(std::move(e));
    }
}

}  // namespace standin
