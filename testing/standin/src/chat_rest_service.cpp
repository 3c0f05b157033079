/*
 * Answers requests that change the chat, from lists and maps kept in memory, and publishes events
 * about the changes. handle() checks the caller, offers the request to the upload service, parses
 * the body into a Context and passes the rest of the path to conversations(), messages() or me().
 * The first two find their target through conversation() or message(), which hide what the caller
 * does not belong to, then change the stored object and build JSON from it. m_publish may be
 * unset, in which case changes are made without events. Pointers to stored objects hold until
 * their list grows.
 */
#include "standin/chat_rest_service.h"

#include <QDateTime>
#include <QUrl>

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

FakeReply fail(int status, const char* detail) { return FakeReply::json(status, Json{{"detail", detail}}); }
// A problem with one field is a list of texts under its key, while fail() gives a single "detail".
FakeReply invalid(const char* key, const char* problem) {
    return FakeReply::json(400, Json{{key, Json::array({problem})}});
}
FakeReply notFound() { return fail(404, "Not found."); }

std::string s(const QString& text) { return text.toStdString(); }
Json orNull(const std::optional<QString>& text) { return text ? Json(s(*text)) : Json(nullptr); }

bool isText(const Json& body, const char* key) {
    // The key is looked for first because reading a missing key of a const Json is undefined.
    return body.is_object() && body.contains(key) && body[key].is_string();
}
QString textOf(const Json& body, const char* key) {
    // A missing key and a value that is no text both give an empty string. A caller that must tell
    // this from a real "" has to ask isText() as well.
    return isText(body, key) ? QString::fromStdString(body[key].get<std::string>()) : QString();
}
bool isList(const Json& body, const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_array();
}
// A list of texts, or none when the value is not one.
std::optional<QStringList> textsOf(const Json& body, const char* key) {
    if (!isList(body, key)) return std::nullopt;
    QStringList texts;
    for (const Json& item : body[key]) {
        // One wrong item spoils the whole list, so no handler works on part of it. An empty list
        // is still a list.
        if (!item.is_string()) return std::nullopt;
        texts << QString::fromStdString(item.get<std::string>());
    }
    return texts;
}
std::optional<qint64> integerOf(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_number_integer()) return std::nullopt;
    return body[key].get<qint64>();
}

// The segments of "a/b/c/" without the empty last one, decoded.
QStringList segmentsOf(const QString& path) {
    QStringList parts = path.split(u'/');
    // An empty path splits into one empty part, which is dropped here, so the result can have no
    // segments; check for that before taking parts[0].
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    // Decoding comes after the split, so an encoded slash (%2F) stays inside its segment. The
    // emoji of a reaction path is decoded here too.
    for (QString& part : parts) part = QUrl::fromPercentEncoding(part.toUtf8());
    return parts;
}

}  // namespace

// What one request needs while it is handled. It refers to the request and the users without
// copying them, so it must not outlive handle(). body stays null until the JSON has been read.
struct ChatRestService::Context {
    const RecordedRequest& request;
    Caller caller;
    const QList<User>& users;
    Json body;

    const User* user(qint64 id) const {
        for (const User& u : users)
            if (u.id == id) return &u;
        return nullptr;
    }
    // A user of the caller's organisation by SSO id.
    const User* colleague(const QString& ssoId) const {
        for (const User& u : users)
            if (u.ssoId == ssoId && u.organizations.contains(caller.organizationId)) return &u;
        return nullptr;
    }
    // Dereferences without a check: handle() has already refused a caller who is not in users.
    const User& me() const { return *user(caller.userId); }
    Json person(qint64 id) const {
        // Gives null for an id that users does not contain. Unlike colleague(), this does not look
        // at the organisation.
        const User* u = user(id);
        if (!u) return nullptr;
        return Json{{"sso_id", s(u->ssoId)},
                    {"email", s(u->email)},
                    {"first_name", s(u->firstName)},
                    {"last_name", s(u->lastName)},
                    {"display_name", s(u->firstName + u' ' + u->lastName)},
                    {"is_active", true},
                    {"photo", nullptr}};
    }
};

ChatRestService::ChatRestService(QString chatBase)
    : m_uploads(std::make_unique<ChatUploadService>(std::move(chatBase))) {}

ChatRestService::~ChatRestService() = default;

std::optional<FakeReply> ChatRestService::open(const QString& path, const RecordedRequest& request) const {
    return m_uploads->download(path, request);
}

FakeReply ChatRestService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                                  const QList<User>& users) {
    Context c{request, caller, users, nullptr};
    // Must come first, since me() relies on it.
    if (!c.user(caller.userId)) return fail(401, "Unknown user.");
    // The upload service sees the request before the body is parsed, so a body that is not JSON
    // can still reach it. An empty result passes the request on to the routes below.
    if (auto upload = m_uploads->handle(path, request, {caller.userId, caller.organizationId})) return *upload;
    try {
        c.body = request.json();
    } catch (const std::exception&) {
        return fail(400, "The body is not JSON.");
    }
    // The numbers are the lengths of the prefixes: "api/conversations/" has 18 characters, so
    // "api/conversations/c1/read/" leaves "c1/read/".
    if (path.startsWith(QLatin1String("api/conversations/"))) return conversations(path.mid(18), c);
    if (path.startsWith(QLatin1String("api/messages/"))) return messages(path.mid(13), c);
    if (path.startsWith(QLatin1String("api/me/"))) return me(path.mid(7), c);
    return notFound();
}

// ---- Conversations --------------------------------------------------------------

ChatRestService::Conversation* ChatRestService::conversation(const QString& id, const Caller& caller) {
    // A conversation of another organisation or without the caller gives nullptr, just as an
    // unknown id does. Since the caller is in members, members.first() can be read on what is
    // returned.
    for (Conversation& conversation : m_conversations)
        if (conversation.id == id && conversation.organizationId == caller.organizationId &&
            conversation.members.contains(caller.userId))
            return &conversation;
    return nullptr;
}

FakeReply ChatRestService::conversations(const QString& path, Context& c) {
    const QByteArray& m = c.request.method;
    // These fixed paths come before the lookup by id, which would take "dm" or "read-all" for a
    // conversation.
    if (path.isEmpty() && m == "POST") return createConversation(c);
    if (path == QLatin1String("dm/") && m == "POST") return createDirect(c);
    if (path == QLatin1String("read-all/") && m == "POST") {
        // Without conversation_ids, everything the caller belongs to in this organisation is
        // marked. A list marks the ones it names and skips unknown ids, so an empty list marks
        // nothing. Any other value is refused.
        const auto ids = textsOf(c.body, "conversation_ids");
        if (c.body.contains("conversation_ids") && !ids) return invalid("conversation_ids", "A list of ids.");
        Json marks = Json::array();
        for (Conversation& conversation : m_conversations) {
            if (conversation.organizationId != c.caller.organizationId ||
                !conversation.members.contains(c.caller.userId) || (ids && !ids->contains(conversation.id)))
                continue;
            const qint64 last = conversation.messages.isEmpty() ? 0 : conversation.messages.last().seq;
            conversation.lastRead[c.caller.userId] = last;
            marks.push_back(Json{{"conversation_id", s(conversation.id)}, {"last_read_seq", last}});
        }
        // One event with all the marks goes to the caller's own channel, not to the conversations.
        if (m_publish)
            m_publish(QStringLiteral("user:") + c.me().ssoId,
                      Json{{"event", "read.all"}, {"data", {{"conversations", marks}}}});
        return FakeReply::empty(204);
    }

    const QStringList parts = segmentsOf(path);
    if (parts.isEmpty()) return notFound();
    Conversation* conversation = this->conversation(parts[0], c.caller);
    if (!conversation) return notFound();
    // For "c1/members/u7/" the parts are c1, members and u7, and route is "members/u7".
    const QString route = parts.mid(1).join(u'/');
    const bool direct = conversation->kind == QLatin1String("dm");

    if (route.isEmpty() && m == "PATCH") {
        // A key that is missing leaves its value as it is. A direct conversation takes no name
        // because conversationJson() names it after the other member.
        if (c.body.contains("name")) {
            if (!isText(c.body, "name") || direct) return invalid("name", "A group or channel takes a name.");
            conversation->name = textOf(c.body, "name");
        }
        if (c.body.contains("archived")) {
            if (!c.body["archived"].is_boolean()) return invalid("archived", "Must be true or false.");
            conversation->archivedAt = c.body["archived"].get<bool>() ? std::optional(now()) : std::nullopt;
        }
        const Json data = conversationJson(*conversation, c);
        publish(*conversation, "conversation.updated", data);
        return FakeReply::json(200, data);
    }
    if (route == QLatin1String("read") && m == "POST") {
        const auto seq = integerOf(c.body, "seq");
        if (!seq || *seq < 0) return invalid("seq", "A sequence number is required.");
        const qint64 last = conversation->messages.isEmpty() ? 0 : conversation->messages.last().seq;
        // The mark does not go back and does not pass the last message. With a mark of 5 and a
        // last seq of 8, a seq of 12 gives 8 and a seq of 3 leaves 5. A reader without an entry
        // starts from 0.
        qint64& mark = conversation->lastRead[c.caller.userId];
        mark = std::max(mark, std::min(*seq, last));
        publish(*conversation, "member.read",
                Json{{"conversation_id", s(conversation->id)}, {"sso_id", s(c.me().ssoId)}, {"last_read_seq", mark}});
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("mute") && m == "PUT") {
        if (c.body.contains("until") && !isText(c.body, "until")) return invalid("until", "A date-time text.");
        // Having an entry is what mutes; the optional inside it is the end. Without until the
        // entry holds no value, which is a mute with no end and must not be confused with a
        // missing entry.
        conversation->muted[c.caller.userId] =
            isText(c.body, "until") ? std::optional(textOf(c.body, "until")) : std::nullopt;
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("mute") && m == "DELETE") {
        conversation->muted.remove(c.caller.userId);
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("typing") && m == "POST") {
        // Nothing is stored; the event is the whole effect.
        publish(*conversation, "typing.started",
                Json{{"conversation_id", s(conversation->id)}, {"user", c.person(c.caller.userId)}});
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("members") && m == "POST") {
        const auto ssoIds = textsOf(c.body, "sso_ids");
        if (!ssoIds) return invalid("sso_ids", "A list of SSO ids.");
        if (direct) return fail(400, "A direct conversation has no other members.");
        // New members are gathered first, so a wrong id further on adds nobody. Ids that are there
        // already or come twice are passed over.
        QList<qint64> added;
        for (const QString& ssoId : *ssoIds) {
            const User* user = c.colleague(ssoId);
            if (!user) return invalid("sso_ids", "Every user must belong to the organisation.");
            if (!conversation->members.contains(user->id) && !added.contains(user->id)) added << user->id;
        }
        // Appending keeps the first member in place, and the first member counts as the owner.
        conversation->members << added;
        return FakeReply::empty(204);
    }
    if (parts.size() == 3 && parts[1] == QLatin1String("members") && m == "DELETE") {
        const User* user = c.colleague(parts[2]);
        if (!user || !conversation->members.contains(user->id)) return notFound();
        if (direct) return fail(400, "Nobody leaves a direct conversation.");
        // Members leave; only the one who made the conversation removes others.
        if (user->id != c.caller.userId && conversation->members.first() != c.caller.userId)
            return fail(403, "Only the owner removes other members.");
        // If the first member leaves, the next one becomes the owner by position. When the last
        // one leaves, conversation() no longer finds the conversation for anybody.
        conversation->members.removeAll(user->id);
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("messages") && m == "POST") return send(*conversation, c);
    return notFound();
}

FakeReply ChatRestService::createConversation(Context& c) {
    const QString kind = textOf(c.body, "kind");
    if (kind != QLatin1String("group") && kind != QLatin1String("channel"))
        return invalid("kind", "A new conversation is a group or a channel.");
    const auto ssoIds = textsOf(c.body, "member_sso_ids");
    if (!ssoIds) return invalid("member_sso_ids", "A list of SSO ids.");
    Conversation conversation;
    // The number is used up even if a member is refused below, so ids can have gaps but do not
    // repeat.
    conversation.id = QStringLiteral("c%1").arg(m_nextConversation++);
    conversation.organizationId = c.caller.organizationId;
    conversation.kind = kind;
    conversation.name = textOf(c.body, "name");
    conversation.topic = textOf(c.body, "topic");
    conversation.isPrivate = c.body.is_object() && c.body.value("is_private", false) == true;
    conversation.createdAt = now();
    // The caller goes in first and is thereby the owner.
    conversation.members << c.caller.userId;
    for (const QString& ssoId : *ssoIds) {
        const User* user = c.colleague(ssoId);
        if (!user) return invalid("member_sso_ids", "Every user must belong to the organisation.");
        if (!conversation.members.contains(user->id)) conversation.members << user->id;
    }
    m_conversations.append(conversation);
    const Json data = conversationJson(conversation, c);
    publish(conversation, "conversation.added", data);
    return FakeReply::json(201, data);
}

FakeReply ChatRestService::createDirect(Context& c) {
    const User* other = c.colleague(textOf(c.body, "sso_id"));
    if (!other || other->id == c.caller.userId) return invalid("sso_id", "Another user of the organisation.");
    // Two users share one direct conversation per organisation. A second request, from either
    // side, gets it back with 200 and without an event.
    for (const Conversation& existing : m_conversations)
        if (existing.organizationId == c.caller.organizationId && existing.kind == QLatin1String("dm") &&
            existing.members.contains(c.caller.userId) && existing.members.contains(other->id))
            return FakeReply::json(200, conversationJson(existing, c));
    Conversation conversation;
    conversation.id = QStringLiteral("c%1").arg(m_nextConversation++);
    conversation.organizationId = c.caller.organizationId;
    conversation.kind = QStringLiteral("dm");
    conversation.createdAt = now();
    conversation.members = {c.caller.userId, other->id};
    m_conversations.append(conversation);
    const Json data = conversationJson(conversation, c);
    publish(conversation, "conversation.added", data);
    return FakeReply::json(201, data);
}

// Describes the conversation as the caller sees it: the my_ values and the name of a direct
// conversation depend on c. The caller must be a member, as members.first() needs a list that is
// not empty.
Json ChatRestService::conversationJson(const Conversation& conversation, const Context& c) const {
    Json preview = Json::array();
    // Roles are not stored: the first member is the owner. lastRead gives 0 for a member who has
    // not read anything.
    for (qint64 id : conversation.members)
        preview.push_back(Json{{"user", c.person(id)},
                               {"role", id == conversation.members.first() ? "owner" : "member"},
                               {"last_read_seq", conversation.lastRead.value(id)}});
    QString name = conversation.name;
    // The stored name of a direct conversation is empty. Between Ana and Ben, Ana sees Ben's name
    // and Ben sees Ana's.
    if (conversation.kind == QLatin1String("dm"))
        for (qint64 id : conversation.members)
            if (id != c.caller.userId)
                if (const User* other = c.user(id)) name = other->firstName + u' ' + other->lastName;
    // Deleted messages stay in the list, so last_seq does not fall when the newest one is deleted.
    const Message* last = conversation.messages.isEmpty() ? nullptr : &conversation.messages.last();
    const auto muted = conversation.muted.find(c.caller.userId);
    const bool isMuted = muted != conversation.muted.end();
    return Json{{"id", s(conversation.id)},
                {"kind", s(conversation.kind)},
                {"name", s(name)},
                {"topic", s(conversation.topic)},
                {"is_private", conversation.isPrivate},
                {"created_at", s(conversation.createdAt)},
                {"archived_at", orNull(conversation.archivedAt)},
                {"last_message_at", last ? Json(s(last->createdAt)) : Json(nullptr)},
                {"last_seq", last ? last->seq : 0},
                {"my_last_read_seq", conversation.lastRead.value(c.caller.userId)},
                {"my_role", conversation.members.first() == c.caller.userId ? "owner" : "member"},
                {"my_muted", isMuted},
                {"my_muted_until", isMuted ? orNull(*muted) : Json(nullptr)},
                {"members_preview", preview},
                {"member_count", conversation.members.size()}};
}

// ---- Messages -------------------------------------------------------------------

std::pair<ChatRestService::Conversation*, ChatRestService::Message*> ChatRestService::message(const QString& id,
                                                                                              const Caller& caller) {
    for (Conversation& conversation : m_conversations) {
        if (conversation.organizationId != caller.organizationId || !conversation.members.contains(caller.userId))
            continue;
        // A deleted message is not found any more, so a second DELETE or a late edit or reaction
        // gets a 404.
        for (Message& message : conversation.messages)
            if (message.id == id && !message.deletedAt) return {&conversation, &message};
    }
    return {nullptr, nullptr};
}

// Checks the whole request before storing anything: until the new id is given, message is a local
// draft, and an early return leaves the conversation as it was.
FakeReply ChatRestService::send(Conversation& conversation, Context& c) {
    if (conversation.archivedAt) return fail(400, "The conversation is archived.");
    if (!isText(c.body, "body") || !isText(c.body, "client_msg_id"))
        return invalid("body", "A body and a client message id are required.");
    Message message;
    // No kind means "text"; a kind that is no text reads as "" and is refused further down.
    message.kind = c.body.contains("kind") ? textOf(c.body, "kind") : QStringLiteral("text");
    message.body = textOf(c.body, "body");
    message.clientMsgId = textOf(c.body, "client_msg_id");
    if (isText(c.body, "subject")) message.subject = textOf(c.body, "subject");
    if (c.body.contains("page_context")) message.pageContext = c.body["page_context"];
    // Deleted messages still count here, since they remain in the list.
    const auto seqExists = [&](qint64 seq) {
        return std::any_of(conversation.messages.begin(), conversation.messages.end(),
                           [&](const Message& m) { return m.seq == seq; });
    };
    // Both keys follow one rule: if present, the value must be the seq of a message in this
    // conversation. The last statement of the loop picks the member that takes it.
    for (const char* key : {"thread_seq", "reply_to_seq"}) {
        if (!c.body.contains(key)) continue;
        const auto seq = integerOf(c.body, key);
        if (!seq || !seqExists(*seq)) return invalid(key, "No such message in the conversation.");
        (QLatin1String(key) == QLatin1String("thread_seq") ? message.threadSeq : message.replyToSeq) = seq;
    }
    if (c.body.contains("attachment_ids")) {
        const auto ids = textsOf(c.body, "attachment_ids");
        if (!ids) return invalid("attachment_ids", "A list of attachment ids.");
        for (const QString& id : *ids)
            if (!m_uploads->isConfirmed(id, {c.caller.userId, c.caller.organizationId}))
                return invalid("attachment_ids", "Every attachment must be uploaded and confirmed.");
        message.attachmentIds = *ids;
    }
    if (message.kind == QLatin1String("poll")) {
        const Json& poll = c.body.value("poll", Json());
        if (!poll.is_object() || !isText(poll, "question") || !isList(poll, "options") || poll["options"].empty())
            return invalid("poll", "A poll has a question and options.");
        // The poll is stored as it was sent. pollJson() and vote() number its options from 1 by
        // position, so their order must not change once votes exist.
        for (const Json& option : poll["options"])
            if (!isText(option, "text")) return invalid("poll", "Every option has a text.");
        message.poll = poll;
    } else if (message.kind != QLatin1String("text")) {
        return invalid("kind", "A message is a text or a poll.");
    }
    // Polls are held to this as well; the question does not count as text.
    if (message.body.isEmpty() && message.attachmentIds.isEmpty())
        return invalid("body", "A message without attachments needs a text.");

    // Ids count across the service, while seq counts from 1 within a conversation. After a last
    // seq of 4 the new message gets 5, and because deleted messages stay listed, a seq is not
    // given twice.
    message.id = QStringLiteral("m%1").arg(m_nextMessage++);
    message.seq = conversation.messages.isEmpty() ? 1 : conversation.messages.last().seq + 1;
    message.senderId = c.caller.userId;
    message.createdAt = now();
    conversation.messages.append(message);
    // The sender's read mark moves to their own message, and so past those before it.
    conversation.lastRead[c.caller.userId] = message.seq;

    const Json data = messageJson(conversation, conversation.messages.last(), c);
    publish(conversation, "message.new", data);
    // Besides message.new on the conversation's channel, the other members get unread.changed on
    // their own channels. A member who is not in users is left out.
    if (m_publish)
        for (qint64 id : conversation.members)
            if (const User* member = c.user(id); member && id != c.caller.userId)
                m_publish(QStringLiteral("user:") + member->ssoId,
                          Json{{"event", "unread.changed"},
                               {"data", {{"conversation_id", s(conversation.id)}, {"message_seq", message.seq}}}});
    return FakeReply::json(201, data);
}

FakeReply ChatRestService::messages(const QString& path, Context& c) {
    const QByteArray& m = c.request.method;
    const QStringList parts = segmentsOf(path);
    if (parts.isEmpty()) return notFound();
    const auto found = this->message(parts[0], c.caller);
    Conversation* conversation = found.first;
    Message* message = found.second;
    if (!message) return notFound();
    const QString route = parts.mid(1).join(u'/');
    const bool mine = message->senderId == c.caller.userId;
    // Call this after the change: it reads the message anew, so the event and the reply show the
    // same state.
    const auto changed = [&](const char* event) {
        const Json data = messageJson(*conversation, *message, c);
        publish(*conversation, event, data);
        return data;
    };

    if (route.isEmpty() && m == "PATCH") {
        if (!mine) return fail(403, "Only the author edits a message.");
        if (!isText(c.body, "body")) return invalid("body", "A text.");
        message->body = textOf(c.body, "body");
        message->editedAt = now();
        return FakeReply::json(200, changed("message.edited"));
    }
    if (route.isEmpty() && m == "DELETE") {
        if (!mine) return fail(403, "Only the author deletes a message.");
        // The message is marked and not removed. That keeps the seq numbers unbroken and lets a
        // forwarded copy still find its original.
        message->deletedAt = now();
        publish(*conversation, "message.deleted",
                Json{{"id", s(message->id)}, {"conversation_id", s(conversation->id)}});
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("forward") && m == "POST") {
        const auto targets = textsOf(c.body, "conversation_ids");
        if (!targets || targets->isEmpty()) return invalid("conversation_ids", "A list of conversation ids.");
        // The targets are checked before the first copy is written, so one wrong id forwards
        // nothing.
        QList<Conversation*> into;
        for (const QString& id : *targets) {
            Conversation* target = this->conversation(id, c.caller);
            if (!target || target->archivedAt) return invalid("conversation_ids", "Conversations you are a member of.");
            into << target;
        }
        // Copied before the loop, because a target can be the conversation the message is in.
        // Appending there may move its messages and leave the message pointer dangling.
        const QString sourceId = message->id;
        for (Conversation* target : into) {
            Message copy;
            copy.id = QStringLiteral("m%1").arg(m_nextMessage++);
            copy.seq = target->messages.isEmpty() ? 1 : target->messages.last().seq + 1;
            copy.senderId = c.caller.userId;
            // The copy carries the text sent with the request, which may be missing, and not the
            // body of the original, which messageJson() finds through forwardedFrom.
            copy.kind = QStringLiteral("text");
            copy.body = textOf(c.body, "body");
            copy.clientMsgId = copy.id;
            copy.forwardedFrom = sourceId;
            copy.createdAt = now();
            target->messages.append(copy);
            publish(*target, "message.new", messageJson(*target, target->messages.last(), c));
        }
        return FakeReply::empty(204);
    }
    if (parts.size() == 3 && parts[1] == QLatin1String("reactions") && (m == "PUT" || m == "DELETE")) {
        const QString emoji = parts[2];
        const QString me = c.me().ssoId;
        auto entry = std::find_if(message->reactions.begin(), message->reactions.end(),
                                  [&](const auto& r) { return r.first == emoji; });
        const bool add = m == "PUT";
        // Repeating a PUT or a DELETE leaves the reactions unchanged: an id is added once, and
        // taking away one that is absent does nothing. The event goes out regardless.
        if (add) {
            if (entry == message->reactions.end())
                entry = message->reactions.insert(message->reactions.end(), {emoji, {}});
            if (!entry->second.contains(me)) entry->second << me;
        } else if (entry != message->reactions.end()) {
            entry->second.removeAll(me);
        }
        // The count is taken before removeIf(), which drops emptied entries and can leave entry
        // invalid. Taking away the last reaction gives 0.
        const qint64 count = entry == message->reactions.end() ? 0 : entry->second.size();
        message->reactions.removeIf([](const auto& r) { return r.second.isEmpty(); });
        publish(*conversation, "reaction.changed",
                Json{{"conversation_id", s(conversation->id)},
                     {"message_id", s(message->id)},
                     {"emoji", s(emoji)},
                     {"count", count},
                     {"added", add},
                     {"user", c.person(c.caller.userId)}});
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("pin") && (m == "PUT" || m == "DELETE")) {
        const bool pin = m == "PUT";
        // pinnedBy goes back to 0 together with the time; messageJson() decides by pinnedAt.
        message->pinnedAt = pin ? std::optional(now()) : std::nullopt;
        message->pinnedBy = pin ? c.caller.userId : 0;
        Json data{{"conversation_id", s(conversation->id)}, {"message_id", s(message->id)}, {"seq", message->seq}};
        if (pin) data["pinned"] = messageJson(*conversation, *message, c)["pinned"];
        publish(*conversation, pin ? "message.pinned" : "message.unpinned", std::move(data));
        return FakeReply::empty(204);
    }
    if (route == QLatin1String("poll/vote") && m == "PUT") return vote(*conversation, *message, c);
    if (route == QLatin1String("poll/close") && m == "POST") {
        if (message->poll.is_null()) return fail(400, "The message is not a poll.");
        if (!mine) return fail(403, "Only the author closes a poll.");
        // Closing again keeps the first time.
        if (!message->closedAt) message->closedAt = now();
        const Json poll = pollJson(*message, c);
        publish(*conversation, "message.poll",
                Json{{"conversation_id", s(conversation->id)}, {"message_id", s(message->id)}, {"poll", poll}});
        return FakeReply::json(200, Json{{"poll", poll}});
    }
    return notFound();
}

FakeReply ChatRestService::vote(Conversation& conversation, Message& message, Context& c) {
    if (message.poll.is_null()) return fail(400, "The message is not a poll.");
    if (message.closedAt) return fail(400, "The poll is closed.");
    if (!isList(c.body, "options")) return invalid("options", "A list of option ids.");
    QList<qint64> chosen;
    // Valid ids are the positions from 1: with three options, 0 and 4 are refused.
    const qint64 optionCount = qint64(message.poll["options"].size());
    for (const Json& id : c.body["options"]) {
        if (!id.is_number_integer() || id.get<qint64>() < 1 || id.get<qint64>() > optionCount)
            return invalid("options", "No such option.");
        if (!chosen.contains(id.get<qint64>())) chosen << id.get<qint64>();
    }
    // Repeats have been dropped by now, so [2, 2] is one answer and passes in a poll with a single
    // choice, while [1, 2] does not.
    if (chosen.size() > 1 && message.poll.value("multiple", false) != true)
        return invalid("options", "The poll takes one answer.");
    // A vote replaces the one before. An empty list takes it back, and since no empty entry is
    // stored, votes.size() is the number of people who voted.
    if (chosen.isEmpty())
        message.votes.remove(c.caller.userId);
    else
        message.votes[c.caller.userId] = chosen;
    const Json poll = pollJson(message, c);
    publish(conversation, "message.poll",
            Json{{"conversation_id", s(conversation.id)}, {"message_id", s(message.id)}, {"poll", poll}});
    return FakeReply::json(200, Json{{"poll", poll}});
}

Json ChatRestService::pollJson(const Message& message, const Context& c) const {
    // An anonymous poll gives the counts but leaves voters empty.
    const bool anonymous = message.poll.value("anonymous", false) == true;
    Json options = Json::array();
    qint64 id = 0;
    for (const Json& option : message.poll["options"]) {
        // The id is the position from 1, the same numbering that vote() checks against.
        ++id;
        Json voters = Json::array();
        for (auto it = message.votes.begin(); it != message.votes.end(); ++it)
            if (it.value().contains(id) && !anonymous) voters.push_back(c.person(it.key()));
        const qint64 votes = std::count_if(message.votes.begin(), message.votes.end(),
                                           [id](const QList<qint64>& chosen) { return chosen.contains(id); });
        options.push_back(Json{{"id", id}, {"text", option["text"]}, {"votes", votes}, {"voters", voters}});
    }
    Json mine = Json::array();
    for (qint64 choice : message.votes.value(c.caller.userId)) mine.push_back(choice);
    return Json{{"question", message.poll["question"]},
                {"anonymous", anonymous},
                {"multiple", message.poll.value("multiple", false) == true},
                {"closes_at", message.poll.value("closes_at", Json())},
                {"closed_at", orNull(message.closedAt)},
                {"total_voters", message.votes.size()},
                {"my_votes", mine},
                {"options", options}};
}

Json ChatRestService::messageJson(const Conversation& conversation, const Message& message, const Context& c) const {
    const bool deleted = message.deletedAt.has_value();
    Json attachments = Json::array();
    // A deleted message shows neither its body nor its attachments.
    if (!deleted)
        for (const QString& id : message.attachmentIds) attachments.push_back(m_uploads->attachmentJson(id));
    Json reactions = Json::array();
    for (const auto& [emoji, users] : message.reactions) {
        Json people = Json::array();
        qint64 me = 0;
        for (const QString& ssoId : users) {
            // count covers the stored ids, while users lists those found in the caller's
            // organisation.
            const User* user = c.colleague(ssoId);
            if (user) people.push_back(c.person(user->id));
            if (user && user->id == c.caller.userId) me = 1;
        }
        reactions.push_back(Json{{"emoji", s(emoji)}, {"count", users.size()}, {"me", me == 1}, {"users", people}});
    }
    Json forwarded = nullptr;
    // The original is looked up on each call and not copied, so a later edit shows in the
    // forwarded message and a deleted original gives an empty body. A forward of a forward refers
    // to the message it was made from, not to the first one.
    if (!message.forwardedFrom.isEmpty())
        for (const Conversation& source : m_conversations)
            for (const Message& original : source.messages)
                if (original.id == message.forwardedFrom)
                    forwarded = Json{{"message_id", s(original.id)},
                                     {"conversation_id", s(source.id)},
                                     {"conversation_name", s(source.name)},
                                     {"conversation_kind", s(source.kind)},
                                     {"sender", c.person(original.senderId)},
                                     {"created_at", s(original.createdAt)},
                                     {"body", s(original.deletedAt ? QString() : original.body)}};
    // An absent pin is false, unlike an absent subject, payload, forwarded or poll, which is null.
    return Json{
        {"id", s(message.id)},
        {"conversation_id", s(conversation.id)},
        {"seq", message.seq},
        {"sender", c.person(message.senderId)},
        {"kind", s(message.kind)},
        {"body", deleted ? "" : s(message.body)},
        {"subject", orNull(message.subject)},
        {"attachments", attachments},
        {"client_msg_id", s(message.clientMsgId)},
        {"created_at", s(message.createdAt)},
        {"deleted_at", orNull(message.deletedAt)},
        {"edited_at", orNull(message.editedAt)},
        {"thread_seq", message.threadSeq ? Json(*message.threadSeq) : Json(nullptr)},
        {"reply_to", message.replyToSeq ? Json{{"seq", *message.replyToSeq}} : Json(nullptr)},
        {"reactions", reactions},
        {"payload", message.pageContext.is_object() ? Json{{"page_context", message.pageContext}} : Json(nullptr)},
        {"forwarded", forwarded},
        {"pinned", message.pinnedAt
                       ? Json{{"pinned_at", s(*message.pinnedAt)}, {"pinned_by", c.person(message.pinnedBy)}}
                       : Json(false)},
        {"poll", message.poll.is_null() ? Json(nullptr) : pollJson(message, c)}};
}

void ChatRestService::publish(const Conversation& conversation, const char* event, Json data) const {
    // Conversation c1 has the channel "chat:c1"; without m_publish the call does nothing.
    if (m_publish)
        m_publish(QStringLiteral("chat:") + conversation.id, Json{{"event", event}, {"data", std::move(data)}});
}

// ---- The signed-in user ---------------------------------------------------------

FakeReply ChatRestService::me(const QString& path, Context& c) {
    const QByteArray& m = c.request.method;
    const qint64 user = c.caller.userId;
    if (path == QLatin1String("activity/") && m == "POST") {
        const QString state = textOf(c.body, "state");
        if (textOf(c.body, "client_id").isEmpty() ||
            (state != QLatin1String("active") && state != QLatin1String("away")))
            return invalid("state", "A client id and the state \"active\" or \"away\".");
        m_activity.insert(user, state);
        return FakeReply::empty(204);
    }
    if (path == QLatin1String("preferences/") && m == "PATCH") {
        const QString mode = textOf(c.body, "auto_notes");
        // isText() is needed next to the mode checks, because a missing key also reads as "",
        // which is a valid mode.
        if (!isText(c.body, "auto_notes") ||
            (!mode.isEmpty() && mode != QLatin1String("meetings") && mode != QLatin1String("all")))
            return invalid("auto_notes", "One of \"\", \"meetings\" and \"all\".");
        m_autoNotes.insert(user, mode);
        return FakeReply::json(200, Json{{"auto_notes", s(mode)}});
    }
    if (path == QLatin1String("status/") && (m == "PUT" || m == "DELETE")) {
        // Stays null for a DELETE, and in the event that null says that the status is gone.
        Json status = nullptr;
        if (m == "PUT") {
            if (!isText(c.body, "text") || !isText(c.body, "emoji"))
                return invalid("text", "A text and an emoji, either may be empty.");
            // expires_at is kept as it was sent, or null when missing.
            status = Json{{"text", c.body["text"]},
                          {"emoji", c.body["emoji"]},
                          {"expires_at", c.body.value("expires_at", Json())}};
            m_statuses.insert(user, status);
        } else {
            m_statuses.remove(user);
        }
        // The status goes to the channel of each conversation the user is in, so a user with two
        // conversations causes two events.
        if (m_publish)
            for (const Conversation& conversation : m_conversations)
                if (conversation.members.contains(user))
                    publish(conversation, "user.status", Json{{"sso_id", s(c.me().ssoId)}, {"status", status}});
        return FakeReply::empty(204);
    }
    return notFound();
}

}  // namespace standin
