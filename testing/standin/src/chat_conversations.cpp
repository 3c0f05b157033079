/*
 * Keeps chat conversations and their messages in memory, answers requests about them and publishes
 * events about changes. Requests enter through route, which picks a collection handler,
 * conversationRoute for one conversation or messageRoute for one message. New messages go through
 * post, which publishes them, and seed, which numbers and stores them. A message's number is its
 * position in the conversation plus one; thread links, the id index and unread counts all rest on
 * that. Unread counts are stored per member and adjusted in step, so a change to a message must
 * take it out of the counts first and put it back afterwards.
 */
#include "standin/chat_conversations.h"

#include <algorithm>

#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include "chat_files.h"
#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace chat_wire;
using namespace chat_files;

namespace {

// Given when the conversation belongs to the caller's organization but the caller is not in it. A
// conversation of another organization is answered with notFound() instead, as if it did not
// exist.
const FakeReply kNotMember = fail(403, "You are not a member of this conversation.");

}  // namespace

ChatConversations::ChatConversations(ChatShared& shared, const ChatPeople& people, ChatUploadService& uploads,
                                     QString fileBase)
    : m_shared(shared), m_people(people), m_uploads(uploads), m_fileBase(std::move(fileBase)) {}

// `area` chooses between messages and conversations, and `rest` holds the path parts after it.
// Each level handles what it knows and passes on rest.mid(1), so the handlers below see only their
// own part of the path.
FakeReply ChatConversations::route(const QString& area, const QStringList& rest, const RecordedRequest& request,
                                   const RequestFields& body, const ChatCaller& caller, const QList<User>& users) {
    const QByteArray& m = request.method;
    if (area == QLatin1String("messages"))
        return rest.isEmpty() ? notFound() : messageRoute(rest[0], rest.mid(1), request, body, caller, users);
    if (rest.isEmpty()) {
        if (m == "GET") return conversations(request, caller, users, false);
        if (m == "POST") return createConversation(body, caller, users);
        return notFound();
    }
    // The fixed words are matched before the id lookup. With another method, such as POST on
    // "agent", the word falls through and is looked up as a conversation id.
    if (rest.size() == 1 && rest[0] == QLatin1String("agent") && m == "GET")
        return conversations(request, caller, users, true);
    if (rest.size() == 1 && rest[0] == QLatin1String("dm") && m == "POST") return createDirect(body, caller, users);
    if (rest.size() == 1 && rest[0] == QLatin1String("unread-summary") && m == "GET") return unreadSummary(caller);
    if (rest.size() == 1 && rest[0] == QLatin1String("read-all") && m == "POST") return readAll(body, caller);
    Conversation* c = conversation(rest[0]);
    if (!c || c->organizationId != caller.organizationId) return notFound();
    // conversationRoute dereferences the caller's member entry without a null check, so this test
    // has to come before the call.
    if (!isMember(c->id, caller.ssoId)) return kNotMember;
    return conversationRoute(*c, rest.mid(1), request, body, caller, users);
}

// The returned reference points into m_conversations and holds only until the next append, which
// may move the elements.
ChatConversations::Conversation& ChatConversations::add(Conversation conversation) {
    m_conversations.append(std::move(conversation));
    return m_conversations.last();
}

// The JSON is built once per member, because the title of a direct conversation, the unread counts
// and the role depend on who is looking.
void ChatConversations::announce(const Conversation& c, const QList<User>& users) const {
    publishToMembers(c, "conversation.added", [&](const QString& ssoId) { return conversationJson(c, ssoId, users); });
}

// The read marker starts at the current last number, so everything posted before the member joined
// counts as read and both counters can start at 0. With lastSeq 12, message 13 is the first that
// can be unread for them.
void ChatConversations::addMember(Conversation& c, const QString& ssoId, const QString& role) {
    c.members.append({ssoId, role, QDateTime::currentDateTimeUtc(), c.lastSeq, {}, {}, 0, 0});
}

const ChatConversations::Member* ChatConversations::memberOf(const Conversation& c, const QString& ssoId) const {
    for (const Member& m : c.members)
        if (m.ssoId == ssoId) return &m;
    return nullptr;
}

ChatConversations::Conversation* ChatConversations::conversationNamed(qint64 organizationId, const QString& name) {
    for (Conversation& c : m_conversations)
        if (c.organizationId == organizationId && c.name == name) return &c;
    return nullptr;
}

// Sends the event on the channel of every conversation the caller belongs to within the
// organization, and then once to each person found there. The caller is a member too and so is
// among those told; a caller without conversations reaches nobody.
void ChatConversations::tellContacts(const ChatCaller& caller, const char* event, const Json& data) const {
    QStringList people;
    for (const Conversation& c : m_conversations) {
        if (c.organizationId != caller.organizationId || !isMember(c.id, caller.ssoId)) continue;
        m_shared.publishOn(c.id, event, data);
        // People are gathered across all the conversations before anything is sent to them, so
        // someone who shares three conversations with the caller gets one personal event and not
        // three.
        for (const Member& member : c.members)
            if (!people.contains(member.ssoId)) people << member.ssoId;
    }
    for (const QString& person : people) m_shared.publishToUser(person, event, data);
}

ChatConversations::Conversation* ChatConversations::conversation(const QString& id) {
    for (Conversation& c : m_conversations)
        if (c.id == id) return &c;
    return nullptr;
}

const ChatConversations::Conversation* ChatConversations::conversation(const QString& id) const {
    for (const Conversation& c : m_conversations)
        if (c.id == id) return &c;
    return nullptr;
}

// An unknown conversation id gives false, the same as a known conversation without this member.
bool ChatConversations::isMember(const QString& conversationId, const QString& ssoId) const {
    const Conversation* c = conversation(conversationId);
    return c && std::any_of(c->members.begin(), c->members.end(), [&](const Member& m) { return m.ssoId == ssoId; });
}

QMap<QString, QString> ChatConversations::conversationIdsByTitle(qint64 organizationId, const QString& viewerSsoId,
                                                                 const QList<User>& users) const {
    QMap<QString, QString> ids;
    // Titles are those the viewer would see. Where two conversations share a title, insert
    // replaces the earlier entry, so the later one in m_conversations is found. Membership is not
    // checked here, only the organization.
    for (const Conversation& c : m_conversations)
        if (c.organizationId == organizationId) ids.insert(titleFor(c, viewerSsoId, users), c.id);
    return ids;
}

QString ChatConversations::titleFor(const Conversation& c, const QString& viewer, const QList<User>& users) const {
    // A direct conversation is titled after the other member, so its two members see different
    // titles. If the other member is not among `users`, the stored name is used, which is empty
    // for those made by createDirect.
    if (c.kind == QLatin1String("dm")) {
        for (const Member& m : c.members)
            if (m.ssoId != viewer)
                if (const User* u = userBySsoId(m.ssoId, users)) return fullName(*u);
    }
    return c.name;
}

namespace {

// Whether the message counts among the member's unread ones once it is past
// their read marker, and whether as a mention.
bool countsFor(const ChatConversations::Message& message, const ChatConversations::Member& m) {
    // Thread replies never count as unread, and neither do a member's own messages or deleted
    // ones. A system message has an empty sender, so it counts for every member, including the one
    // whose action caused it.
    return message.senderSsoId != m.ssoId && !message.deletedAt && !message.threadSeq;
}
bool mentions(const ChatConversations::Message& message, const ChatConversations::Member& m) {
    // A message to everybody is a mention for each member, even if it names nobody.
    return message.mentionsAll || message.mentioned.contains(m.ssoId);
}

}  // namespace

// Relies on the message with number n standing at index n - 1. Messages are therefore never taken
// out of the list: deletion only sets deletedAt. Numbers outside 1 to size, such as 0 or one from
// a bad request, give nullptr.
ChatConversations::Message* ChatConversations::messageAt(Conversation& c, qint64 seq) {
    return seq >= 1 && seq <= c.messages.size() ? &c.messages[seq - 1] : nullptr;
}

const ChatConversations::Message* ChatConversations::messageAt(const Conversation& c, qint64 seq) {
    return seq >= 1 && seq <= c.messages.size() ? &c.messages[seq - 1] : nullptr;
}

// Adds the message to, or with sign -1 takes it from, the counters of the members who have not
// read past it. Both calls must see the state that applies at the time: -1 before the text,
// mentions or deletion mark change, +1 after.
void ChatConversations::countUnread(Conversation& c, const Message& message, int sign) {
    for (Member& m : c.members) {
        if (message.seq <= m.lastReadSeq || !countsFor(message, m)) continue;
        m.unread += sign;
        if (mentions(message, m)) m.unreadMentions += sign;
    }
}

// Moves the marker in either direction; moving it back makes messages unread again. The counters
// are adjusted by the messages passed over, not recounted from the start.
void ChatConversations::setLastRead(Conversation& c, Member& m, qint64 seq) {
    // Numbers from a request may be anything; clamping keeps the marker within the conversation,
    // so every number visited below has a message and messageAt can be dereferenced.
    seq = std::clamp(seq, qint64(0), c.lastSeq);
    // Nothing lies beyond the last message, so both counters are simply 0 and no messages need to
    // be walked.
    if (seq == c.lastSeq) {
        m.unread = m.unreadMentions = 0;
    } else {
        // Only the messages between the old marker and the new one change.
        const int sign = seq > m.lastReadSeq ? -1 : 1;
        // The range leaves out the lower marker and includes the higher one. Going from 3 to 6
        // subtracts messages 4, 5 and 6; going back from 6 to 3 adds the same three.
        for (qint64 at = std::min(seq, m.lastReadSeq) + 1; at <= std::max(seq, m.lastReadSeq); ++at) {
            const Message& message = *messageAt(c, at);
            if (!countsFor(message, m)) continue;
            m.unread += sign;
            if (mentions(message, m)) m.unreadMentions += sign;
        }
    }
    m.lastReadSeq = seq;
}

// Rebuilds reply lists and unread counters from the messages and read markers alone. It is needed
// when these were changed without going through seed, countUnread or setLastRead, for instance
// after renumbering.
void ChatConversations::reindex(Conversation& c) {
    // Everything is cleared before the second pass, because a reply adds itself to its root's list
    // and old entries would otherwise remain beside the new ones.
    for (Message& message : c.messages) message.replySeqs.clear();
    for (Member& m : c.members) m.unread = m.unreadMentions = 0;
    for (const Message& message : c.messages) {
        if (message.threadSeq) {
            // Messages are visited in number order, so each list of replies ends up ascending.
            // messageJson takes the last entry as the latest reply, and thread pages through the
            // list in this order.
            if (Message* root = messageAt(c, *message.threadSeq)) root->replySeqs << message.seq;
            continue;
        }
        countUnread(c, message, 1);
    }
}

void ChatConversations::reindexAll() {
    for (Conversation& c : m_conversations) reindex(c);
}

// Puts `count` made-up messages before the existing ones and shifts every number that refers to
// the latter. With count 3, messages 1 and 2 become 4 and 5, and a reply in thread 1 moves to
// thread 4.
void ChatConversations::prependHistory(Conversation& c, qint64 count) {
    // Without members there is nobody to send the messages, and the modulo by the member count
    // below would divide by zero.
    if (count <= 0 || c.members.isEmpty()) return;
    static const char* const lines[] = {"Draft is up for review.",  "Moved the deadline to Friday.",
                                        "Can someone take a look?", "Done, thanks!",
                                        "Notes are in the doc.",    "Let's sync tomorrow."};
    const QDateTime first = c.messages.isEmpty() ? QDateTime::currentDateTimeUtc() : c.messages.first().createdAt;
    QList<Message> history;
    history.reserve(count + c.messages.size());
    for (qint64 i = 0; i < count; ++i) {
        Message m;
        m.id = m_shared.nextId("m");
        m.seq = i + 1;
        // Members take turns as senders. The texts are cycled in the same way, so the 6 in `i % 6`
        // must match the number of entries in `lines`.
        m.senderSsoId = c.members[i % c.members.size()].ssoId;
        m.body = QStringLiteral("Earlier message %1 of %2: %3").arg(i + 1).arg(count).arg(QLatin1String(lines[i % 6]));
        // One message a minute, ending a minute before the first existing one. With count 3 they
        // lie 180, 120 and 60 seconds before it, so times rise along with the numbers.
        m.createdAt = first.addSecs(-60 * (count - i));
        history.append(std::move(m));
    }
    // The conversation's own messages follow, their numbers and references
    // moved along.
    for (Message& m : c.messages) {
        m.seq += count;
        if (m.threadSeq) *m.threadSeq += count;
        if (m.replyToSeq) *m.replyToSeq += count;
        history.append(std::move(m));
    }
    c.messages = std::move(history);
    c.lastSeq += count;
    c.createdAt = std::min(c.createdAt, c.messages.first().createdAt);
    // Read markers move by the same amount, so the new history counts as read and the unread
    // messages stay the same ones.
    for (Member& m : c.members) m.lastReadSeq += count;
    // The existing messages have new numbers as well, so all index entries are written again, not
    // just those of the history.
    for (const Message& m : c.messages) m_messageIndex.insert(m.id, {c.id, m.seq});
    // The reply lists still hold the old numbers at this point; rebuilding comes last, when the
    // messages and markers are final.
    reindex(c);
}

// Resolves a message id through the index to its conversation and number. Both pointers are set or
// both are null. A deleted message is treated as not found, so a second delete, or a reaction to a
// deleted message, is answered like an unknown id.
std::pair<ChatConversations::Conversation*, ChatConversations::Message*> ChatConversations::findMessage(
    const QString& id) {
    const auto found = m_messageIndex.constFind(id);
    if (found == m_messageIndex.constEnd()) return {nullptr, nullptr};
    Conversation* c = conversation(found->first);
    Message* m = c ? messageAt(*c, found->second) : nullptr;
    // The id is compared with the message found, so an index entry whose number no longer fits
    // does not yield some other message.
    if (!m || m->id != id || m->deletedAt) return {nullptr, nullptr};
    return {c, m};
}

// The presence fields are added to the user object itself, while the status stands beside it in
// the member object.
Json ChatConversations::memberJson(const Member& m, const QList<User>& users) const {
    Json user = m_people.senderJson(m.ssoId, users);
    const Json presence = m_people.presenceJson(m.ssoId);
    user["is_online"] = presence.at("online");
    user["last_seen_at"] = presence.at("last_seen_at");
    return Json{{"user", user},
                {"role", text(m.role)},
                {"joined_at", iso(m.joinedAt)},
                {"last_read_seq", m.lastReadSeq},
                {"muted_at", isoOrNull(m.mutedAt)},
                {"status", m_people.statusJson(m.ssoId)}};
}

Json ChatConversations::attachmentJson(const Attachment& a) const {
    // The name is percent-encoded because it becomes part of a URL; a space turns into %20.
    const QString url = m_fileBase + QString::fromLatin1(QUrl::toPercentEncoding(a.filename));
    return Json{{"id", text(a.id)},
                {"filename", text(a.filename)},
                {"url", text(url)},
                {"link", Json{{"url", text(url)}, {"expires_at", nullptr}}},
                {"content_type", text(a.contentType)},
                {"size", a.size},
                {"status", "ready"},
                {"created_at", nullptr},
                {"kind", text(a.kind)},
                {"thumbnail", a.kind == QLatin1String("image") ? Json{{"url", text(url)}}
                              : a.thumbnail                    ? Json{{"url", text(m_fileBase + *a.thumbnail)}}
                                                               : Json(nullptr)},
                {"width", a.width ? Json(*a.width) : Json(nullptr)},
                {"height", a.height ? Json(*a.height) : Json(nullptr)},
                {"duration_ms", a.durationMs ? Json(*a.durationMs) : Json(nullptr)},
                {"waveform",
                 a.waveform.isEmpty() ? Json(nullptr) : Json(std::vector<int>(a.waveform.begin(), a.waveform.end()))}};
}

// Attachments held in m_attachments come first; any other id is left to the upload service.
Json ChatConversations::attachmentJson(const QString& id) const {
    const auto sample = m_attachments.find(id);
    return sample != m_attachments.end() ? attachmentJson(*sample) : m_uploads.attachmentJson(id);
}

// Joins the poll as stored with the votes, which are kept apart as lists of voters per option id.
// An empty viewer is used for events that go to a whole channel, and then my_votes is left out.
Json ChatConversations::pollJson(const Message& m, const QString& viewer, const QList<User>& users) const {
    Json poll = m.poll;
    QSet<QString> voters;
    Json mine = Json::array();
    Json options = Json::array();
    for (const Json& option : m.poll.at("options")) {
        Json out = option;
        const qint64 id = option.at("id").get<qint64>();
        const QStringList votes = m.votes.value(id);
        out["votes"] = votes.size();
        Json names = Json::array();
        // An anonymous poll still shows how many votes each option has, but its lists of voters
        // stay empty.
        if (!(poll.at("anonymous") == true))
            for (const QString& voter : votes) names.push_back(m_people.senderJson(voter, users));
        out["voters"] = names;
        for (const QString& voter : votes) voters.insert(voter);
        if (votes.contains(viewer)) mine.push_back(id);
        options.push_back(out);
    }
    poll["options"] = options;
    // Counts people, not votes. If one member chose options 1 and 2 and another chose 2, the
    // options show 1 and 2 votes, while the total is 2 voters.
    poll["total_voters"] = voters.size();
    if (!viewer.isEmpty()) poll["my_votes"] = mine;
    return poll;
}

// Renders a message as `viewer` sees it. With an empty viewer no reaction is marked as the
// viewer's own and a poll carries no my_votes, so the result can go to all listeners of a channel.
Json ChatConversations::messageJson(const Conversation& c, const Message& m, const QString& viewer,
                                    const QList<User>& users, bool withThread) const {
    const bool deleted = m.deletedAt.has_value();
    Json attachments = Json::array();
    // A deleted message keeps its number and times, but its text and attachments are withheld.
    if (!deleted)
        for (const QString& id : m.attachmentIds) attachments.push_back(attachmentJson(id));
    Json mentioned = Json::object();
    for (const QString& id : m.mentioned) mentioned[id.toStdString()] = m_people.senderJson(id, users);
    Json reactions = Json::array();
    for (const Reaction& r : m.reactions) {
        Json people = Json::array();
        for (const QString& id : r.ssoIds) people.push_back(m_people.senderJson(id, users));
        reactions.push_back(Json{{"emoji", text(r.emoji)},
                                 {"count", r.ssoIds.size()},
                                 {"me", r.ssoIds.contains(viewer)},
                                 {"users", people}});
    }
    Json thread = nullptr;
    // Only a top-level message with replies gets a thread summary. The latest reply inside it is
    // rendered with withThread false, which ends the recursion after one step.
    if (withThread && !m.threadSeq && !m.replySeqs.isEmpty()) {
        const Message& latest = *messageAt(c, m.replySeqs.last());
        thread = Json{{"reply_count", m.replySeqs.size()},
                      {"last_reply_seq", latest.seq},
                      {"latest_replies", Json::array({messageJson(c, latest, viewer, users, false)})}};
    }
    Json replyTo = nullptr;
    // The quoted message is looked up each time, so a quote shows later edits, and an empty body
    // once the quoted message is deleted.
    if (m.replyToSeq)
        if (const Message* quoted = messageAt(c, *m.replyToSeq))
            replyTo = Json{{"id", text(quoted->id)},
                           {"seq", quoted->seq},
                           {"sender", quoted->senderSsoId.isEmpty() ? Json(nullptr)
                                                                    : m_people.senderJson(quoted->senderSsoId, users)},
                           {"kind", text(quoted->kind)},
                           {"body", quoted->deletedAt ? Json("") : text(quoted->body)},
                           {"deleted_at", isoOrNull(quoted->deletedAt)}};
    Json pinned = false;
    if (m.pin)
        pinned = Json{{"pinned_at", iso(m.pin->first)}, {"pinned_by", m_people.senderJson(m.pin->second, users)}};
    return Json{{"id", text(m.id)},
                {"conversation_id", text(c.id)},
                {"seq", m.seq},
                {"sender", m.senderSsoId.isEmpty() ? Json(nullptr) : m_people.senderJson(m.senderSsoId, users)},
                {"kind", text(m.kind)},
                {"body", deleted ? Json("") : text(m.body)},
                {"subject", m.subject ? text(*m.subject) : Json(nullptr)},
                {"system_event", m.systemEvent},
                {"attachments", attachments},
                {"client_msg_id", m.clientMsgId ? text(*m.clientMsgId) : Json(nullptr)},
                {"created_at", iso(m.createdAt)},
                {"deleted_at", isoOrNull(m.deletedAt)},
                {"edited_at", isoOrNull(m.editedAt)},
                {"mentioned_users", mentioned},
                {"mentions_all", m.mentionsAll},
                {"thread_seq", m.threadSeq ? Json(*m.threadSeq) : Json(nullptr)},
                {"thread", thread},
                {"reply_to", replyTo},
                {"reactions", reactions},
                {"payload", m.payload},
                {"forwarded", m.forwarded},
                {"meeting_notes", m.meetingNotes},
                {"meeting", m.meeting},
                {"pinned", pinned},
                {"poll", m.poll.is_null() ? Json(nullptr) : pollJson(m, viewer, users)}};
}

// A viewer who is not a member is allowed: the counts and the read marker are then 0, and the role
// is null.
Json ChatConversations::conversationJson(const Conversation& c, const QString& viewer, const QList<User>& users) const {
    const Member* me = nullptr;
    for (const Member& m : c.members)
        if (m.ssoId == viewer) me = &m;
    const Message* last = nullptr;
    // Walks back to the newest top-level message, passing over thread replies. It may be a deleted
    // one, which is then shown with an empty body and its deletion time.
    for (auto m = c.messages.crbegin(); m != c.messages.crend() && !last; ++m)
        if (!m->threadSeq) last = &*m;
    Json lastMessage = nullptr;
    Json lastMentioned = Json::object();
    if (last)
        for (const QString& id : last->mentioned) lastMentioned[id.toStdString()] = m_people.senderJson(id, users);
    if (last)
        lastMessage =
            Json{{"id", text(last->id)},
                 {"seq", last->seq},
                 {"kind", text(last->kind)},
                 {"body", last->deletedAt ? Json("") : text(last->body)},
                 {"sender_sso_id", text(last->senderSsoId)},
                 {"sender_name", m_people.senderJson(last->senderSsoId, users).value("display_name", Json(nullptr))},
                 {"created_at", iso(last->createdAt)},
                 {"deleted_at", isoOrNull(last->deletedAt)},
                 {"system_event", last->systemEvent},
                 {"mentioned_users", lastMentioned},
                 {"mentions_all", last->mentionsAll}};
    // A direct conversation names the other member first, as the service does.
    QList<const Member*> previewed;
    for (const Member& m : c.members) previewed << &m;
    if (c.kind == QLatin1String("dm"))
        std::stable_partition(previewed.begin(), previewed.end(), [&](const Member* m) { return m->ssoId != viewer; });
    Json preview = Json::array();
    // At most five members are previewed; member_count carries the full number.
    for (qsizetype i = 0; i < std::min<qsizetype>(previewed.size(), 5); ++i)
        preview.push_back(memberJson(*previewed[i], users));
    Json presence = nullptr;
    if (c.kind == QLatin1String("dm"))
        for (const Member& m : c.members)
            if (m.ssoId != viewer) presence = m_people.presenceJson(m.ssoId);
    // A mute without an end time holds until it is lifted. One with an end time stops counting
    // once that time has passed, although the stored fields remain set.
    const bool muted = me && me->mutedAt && (!me->mutedUntil || *me->mutedUntil > QDateTime::currentDateTimeUtc());
    return Json{{"id", text(c.id)},
                {"kind", text(c.kind)},
                {"name", text(titleFor(c, viewer, users))},
                {"topic", text(c.topic)},
                {"is_private", c.isPrivate},
                {"created_at", iso(c.createdAt)},
                {"archived_at", isoOrNull(c.archivedAt)},
                {"last_message_at", last ? iso(last->createdAt) : Json(nullptr)},
                {"last_seq", c.lastSeq},
                {"last_message", lastMessage},
                {"unread_count", me ? unreadOf(c, *me, false) : 0},
                {"unread_mentions", me ? unreadOf(c, *me, true) : 0},
                {"my_last_read_seq", me ? me->lastReadSeq : 0},
                {"my_role", me ? text(me->role) : Json(nullptr)},
                {"my_muted", muted},
                {"my_muted_until", me ? isoOrNull(me->mutedUntil) : Json(nullptr)},
                {"members_preview", preview},
                {"member_count", c.members.size()},
                {"presence", presence},
                {"is_meeting", c.isMeeting},
                {"photo", nullptr},
                {"agent_id", c.agentId ? text(*c.agentId) : Json(nullptr)},
                {"agent", c.agentId ? Json{{"id", text(*c.agentId)},
                                           {"name", text(c.agentName.isEmpty() ? kChatAgentName : c.agentName)},
                                           {"avatar_url", nullptr}}
                                    : Json(nullptr)}};
}

// dataFor is called once per member with that member's id, so each can be sent a different view of
// the same change.
void ChatConversations::publishToMembers(const Conversation& c, const char* event,
                                         const std::function<Json(const QString&)>& dataFor) const {
    for (const Member& m : c.members) m_shared.publish(QStringLiteral("user:") + m.ssoId, event, dataFor(m.ssoId));
}

// Stores a message without publishing anything: it gives the id and the next number, and updates
// the index, the thread and the unread counts. The returned reference points into c.messages and
// may dangle after the next message is added.
ChatConversations::Message& ChatConversations::seed(Conversation& c, Message message) {
    message.id = m_shared.nextId("m");
    message.seq = ++c.lastSeq;
    // A time set by the caller is kept, which lets prepared messages lie in the past.
    if (!message.createdAt.isValid()) message.createdAt = QDateTime::currentDateTimeUtc();
    c.messages.append(std::move(message));
    Message& stored = c.messages.last();
    m_messageIndex.insert(stored.id, {c.id, stored.seq});
    if (stored.threadSeq) {
        // A reply goes into its root's list instead of the unread counts. New numbers are always
        // the highest, so appending keeps the list ascending.
        if (Message* root = messageAt(c, *stored.threadSeq)) root->replySeqs << stored.seq;
    } else {
        countUnread(c, stored, 1);
    }
    for (Member& m : c.members)
        if (m.ssoId == stored.senderSsoId) setLastRead(c, m, stored.seq);
    return stored;
}

// The path for messages that listeners should hear about. The message is stored first, so that the
// events carry its id and number and the updated unread counts.
ChatConversations::Message& ChatConversations::post(Conversation& c, Message message, const QList<User>& users) {
    // A message ends its sender's typing.
    if (m_typing.remove({c.id, message.senderSsoId}))
        m_shared.publish(
            QStringLiteral("chat:") + c.id, "typing.stopped",
            Json{{"conversation_id", text(c.id)}, {"user", m_people.senderJson(message.senderSsoId, users)}});
    Message& stored = seed(c, std::move(message));
    // One event serves the whole channel, hence the empty viewer.
    m_shared.publish(QStringLiteral("chat:") + c.id, "message.new", messageJson(c, stored, QString(), users));
    // Replies in threads do not change unread counts, so they cause no unread.changed. The sender
    // is skipped because seed has just set their counts to 0.
    if (!stored.threadSeq)
        for (const Member& m : c.members) {
            if (m.ssoId == stored.senderSsoId) continue;
            m_shared.publish(QStringLiteral("user:") + m.ssoId, "unread.changed",
                             Json{{"conversation_id", text(c.id)},
                                  {"message_seq", stored.seq},
                                  {"unread_count", unreadOf(c, m, false)},
                                  {"unread_mentions", unreadOf(c, m, true)}});
        }
    return stored;
}

// Typing is remembered per conversation and member, so that post can end it with the matching
// event.
void ChatConversations::startTyping(const Conversation& c, const QString& ssoId, const QList<User>& users) {
    m_typing.insert({c.id, ssoId});
    m_shared.publish(QStringLiteral("chat:") + c.id, "typing.started",
                     Json{{"conversation_id", text(c.id)}, {"user", m_people.senderJson(ssoId, users)}});
}

ChatConversations::Conversation* ChatConversations::conversationOf(const QString& idOrTitle, const QString& ssoId,
                                                                   const QList<User>& users) {
    for (Conversation& c : m_conversations) {
        if (!isMember(c.id, ssoId)) continue;
        // The title is the one this member sees and is compared without regard to case; the first
        // match in m_conversations is returned.
        if (c.id == idOrTitle || titleFor(c, ssoId, users).compare(idOrTitle, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

// Serves the built-in sample files and the stored pictures itself, and hands any other path or
// method to the upload service.
std::optional<FakeReply> ChatConversations::open(const QString& path, const RecordedRequest& request) const {
    if (request.method == "GET" && path == QLatin1String("files/") + kSampleImage) {
        FakeReply reply = FakeReply::text(200, samplePng());
        reply.contentType = "image/png";
        return reply;
    }
    for (const auto& [name, type] :
         {std::pair{kSampleVideo, "video/mp4"}, std::pair{kSampleVideoThumbnail, "image/jpeg"}}) {
        if (request.method != "GET" || path != QLatin1String("files/") + name) continue;
        FakeReply reply = FakeReply::text(200, sampleFile(name));
        reply.contentType = type;
        return reply;
    }
    if (request.method == "GET" && path.startsWith(QLatin1String("files/")))
        if (const auto picture = m_pictures.find(path.mid(6)); picture != m_pictures.end()) {
            FakeReply reply = FakeReply::text(200, *picture);
            reply.contentType = "image/png";
            return reply;
        }
    if (request.method == "GET" && path == QLatin1String("files/") + kSampleVoice) {
        FakeReply reply = FakeReply::text(200, sampleVoice());
        reply.contentType = "audio/wav";
        return reply;
    }
    return m_uploads.download(path, request);
}

FakeReply ChatConversations::conversations(const RecordedRequest& request, const ChatCaller& caller,
                                           const QList<User>& users, bool agentsOnly) const {
    const QString search = RequestFields::query(request, "q").trimmed();
    // The parameter may be repeated, as in kind=group&kind=dm, and a conversation of any of these
    // kinds passes. Without it the kind is not checked here.
    const QStringList kinds = request.query.allQueryItemValues(QStringLiteral("kind"), QUrl::FullyDecoded);
    // Three cases: absent lets everything through, while true and false select only meetings or
    // only other conversations.
    const auto meeting = queryFlag(request, "meeting");
    const bool agents = queryFlag(request, "agents").value_or(false);
    const QString agentId = RequestFields::query(request, "agent_id");
    QList<const Conversation*> found;
    for (const Conversation& c : m_conversations) {
        if (c.organizationId != caller.organizationId || !isMember(c.id, caller.ssoId)) continue;
        const bool agent = c.kind == QLatin1String("agent");
        // The agent list drops everything that is not an agent conversation, and those of other
        // agents if agent_id is given. The general list drops agent conversations unless the
        // `agents` flag asks for them.
        if (agentsOnly ? !agent || (!agentId.isEmpty() && c.agentId != agentId) : agent && !agents) continue;
        if (!kinds.isEmpty() && !kinds.contains(c.kind)) continue;
        if (meeting && *meeting != c.isMeeting) continue;
        if (!search.isEmpty() && !titleFor(c, caller.ssoId, users).contains(search, Qt::CaseInsensitive)) continue;
        found << &c;
    }
    // The newest activity first.
    auto lastActivity = [](const Conversation* c) {
        // An empty conversation is placed by its creation time. The last stored message decides,
        // even if it is a thread reply.
        return c->messages.isEmpty() ? c->createdAt : c->messages.last().createdAt;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const Conversation* a, const Conversation* b) { return lastActivity(a) > lastActivity(b); });
    QList<Json> items;
    for (const Conversation* c : found) items << conversationJson(*c, caller.ssoId, users);
    return FakeReply::json(200, cursorPage(items, cursorOf(request), limitOf(request, agentsOnly ? 20 : 50)));
}

// All input is checked before the conversation is added, so a refused request leaves no
// conversation behind and announces nothing.
FakeReply ChatConversations::createConversation(const RequestFields& body, const ChatCaller& caller,
                                                const QList<User>& users) {
    const QString kind = body.text("kind", {});
    if (kind != QLatin1String("group") && kind != QLatin1String("channel"))
        return fieldError("kind", "Only groups and channels are created here.");
    const QString name = body.text("name", {}).trimmed();
    // A group may start without a name; its members name it.
    if (name.isEmpty() && kind == QLatin1String("channel")) return fieldError("name", "A channel needs a name.");
    const auto memberIds = body.texts("member_sso_ids");
    if (!memberIds) return fieldError("member_sso_ids", "A list of SSO ids is required.");
    Conversation c;
    c.id = m_shared.nextId("c");
    c.organizationId = caller.organizationId;
    c.kind = kind;
    c.name = name;
    c.topic = body.text("topic", {});
    c.isPrivate = body.flag("is_private", false);
    c.createdAt = QDateTime::currentDateTimeUtc();
    // The creator always joins as admin, whether or not the list names them.
    c.members.append({caller.ssoId, QStringLiteral("admin"), c.createdAt, 0, {}, {}});
    for (const QString& id : *memberIds) {
        const User* u = userBySsoId(id, users);
        if (!u || !u->organizations.contains(caller.organizationId))
            return fieldError("member_sso_ids", "Every member must belong to the organization.");
        // Ids listed twice, and the creator's own id, are passed over without an error.
        const bool known =
            std::any_of(c.members.begin(), c.members.end(), [&](const Member& m) { return m.ssoId == id; });
        if (!known) c.members.append({id, QStringLiteral("member"), c.createdAt, 0, {}, {}});
    }
    announce(add(c), users);
    return FakeReply::json(201, conversationJson(c, caller.ssoId, users));
}

// There is one direct conversation per pair and organization. Asking again returns the existing
// one with 200 and no event; only a new one gives 201 and is announced.
FakeReply ChatConversations::createDirect(const RequestFields& body, const ChatCaller& caller,
                                          const QList<User>& users) {
    const QString other = body.text("sso_id", {});
    const User* u = userBySsoId(other, users);
    if (!u || !u->organizations.contains(caller.organizationId) || other == caller.ssoId)
        return fieldError("sso_id", "No such colleague in this organization.");
    for (const Conversation& c : m_conversations)
        if (c.organizationId == caller.organizationId && c.kind == QLatin1String("dm") &&
            isMember(c.id, caller.ssoId) && isMember(c.id, other))
            return FakeReply::json(200, conversationJson(c, caller.ssoId, users));
    Conversation c;
    c.id = m_shared.nextId("c");
    c.organizationId = caller.organizationId;
    c.kind = QStringLiteral("dm");
    c.isPrivate = true;
    c.createdAt = QDateTime::currentDateTimeUtc();
    c.members = {{caller.ssoId, QStringLiteral("member"), c.createdAt, 0, {}, {}},
                 {other, QStringLiteral("member"), c.createdAt, 0, {}, {}}};
    announce(add(c), users);
    return FakeReply::json(201, conversationJson(c, caller.ssoId, users));
}

FakeReply ChatConversations::unreadSummary(const ChatCaller& caller) const {
    auto counts = [] { return Json{{"unread_conversations", 0}, {"total_unread", 0}, {"total_unread_mentions", 0}}; };
    auto add = [](Json& into, qint64 unread, qint64 mentions) {
        // Conversations without unread messages add nothing. The mentions can be skipped with
        // them, because a message is counted as a mention only if it is also counted as unread.
        if (unread == 0) return;
        into["unread_conversations"] = into["unread_conversations"].get<qint64>() + 1;
        into["total_unread"] = into["total_unread"].get<qint64>() + unread;
        into["total_unread_mentions"] = into["total_unread_mentions"].get<qint64>() + mentions;
    };
    Json total = counts();
    Json byKind = Json::object();
    Json meetings = counts();
    for (const Conversation& c : m_conversations) {
        if (c.organizationId != caller.organizationId) continue;
        for (const Member& m : c.members) {
            if (m.ssoId != caller.ssoId) continue;
            const qint64 unread = unreadOf(c, m, false);
            const qint64 mentions = unreadOf(c, m, true);
            add(total, unread, mentions);
            // A kind gets its entry once the caller is in a conversation of it, even if nothing
            // there is unread. With 3 unread messages in a group and 2 in a direct conversation,
            // the total is 5 in 2 conversations, and each kind shows its own part.
            if (!byKind.contains(c.kind.toStdString())) byKind[c.kind.toStdString()] = counts();
            add(byKind[c.kind.toStdString()], unread, mentions);
            // A meeting is counted here in addition to the total and its kind, so the three groups
            // must not be summed.
            if (c.isMeeting) add(meetings, unread, mentions);
        }
    }
    total["by_kind"] = byKind;
    total["meetings"] = meetings;
    return FakeReply::json(200, total);
}

FakeReply ChatConversations::readAll(const RequestFields& body, const ChatCaller& caller) {
    // No list, or an empty one, means all of the caller's conversations in the organization.
    const QStringList only = body.texts("conversation_ids").value_or(QStringList());
    Json markers = Json::array();
    for (Conversation& c : m_conversations) {
        if (c.organizationId != caller.organizationId || (!only.isEmpty() && !only.contains(c.id))) continue;
        for (Member& m : c.members) {
            if (m.ssoId != caller.ssoId) continue;
            setLastRead(c, m, c.lastSeq);
            // Conversations the caller is not in give no marker. The markers go out together in
            // one event to the caller, which is sent even when the list is empty.
            markers.push_back(Json{{"conversation_id", text(c.id)}, {"last_read_seq", c.lastSeq}});
        }
    }
    m_shared.publish(QStringLiteral("user:") + caller.ssoId, "read.all", Json{{"conversations", markers}});
    return FakeReply::empty(204);
}

FakeReply ChatConversations::conversationRoute(Conversation& c, const QStringList& rest, const RecordedRequest& request,
                                               const RequestFields& body, const ChatCaller& caller,
                                               const QList<User>& users) {
    const QByteArray& m = request.method;
    const QString channel = QStringLiteral("chat:") + c.id;
    // Not null from here on for a caller that route has let through. It points into c.members, so
    // adding or removing members may invalidate it.
    Member* me = nullptr;
    for (Member& member : c.members)
        if (member.ssoId == caller.ssoId) me = &member;
    if (rest.isEmpty()) {
        if (m == "GET") return FakeReply::json(200, conversationJson(c, caller.ssoId, users));
        if (m != "PATCH") return notFound();
        if (const auto name = body.text("name")) {
            if (c.kind == QLatin1String("dm")) return fieldError("name", "A direct conversation has no name.");
            // The old name is kept for the system message, which posts the rename as a numbered
            // message of the conversation. It has no sender, so it becomes unread for everyone,
            // the renamer included.
            const QString old = c.name;
            c.name = name->trimmed();
            Message event;
            event.kind = QStringLiteral("system");
            event.body = QStringLiteral("conversation_renamed");
            event.systemEvent = Json{{"type", "conversation_renamed"},
                                     {"old_name", text(old)},
                                     {"new_name", text(c.name)},
                                     {"by", text(caller.ssoId)}};
            post(c, event, users);
        }
        // False reopens the conversation, while a missing flag leaves its state alone. An archived
        // conversation refuses messages in sendMessage and as a target for forwarding.
        if (const auto archived = body.flag("archived"))
            c.archivedAt = *archived ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt;
        return FakeReply::json(200, conversationJson(c, caller.ssoId, users));
    }
    const QString what = rest[0];
    if (rest.size() == 1 && what == QLatin1String("read") && m == "POST") {
        const auto seq = body.integer("seq");
        if (!seq) return fieldError("seq", "A number is required.");
        // The number is clamped, so the events below report the marker as stored and not as
        // requested: 99 in a conversation of 12 messages gives 12.
        setLastRead(c, *me, *seq);
        m_shared.publish(
            channel, "member.read",
            Json{{"conversation_id", text(c.id)}, {"sso_id", text(me->ssoId)}, {"last_read_seq", me->lastReadSeq}});
        m_shared.publish(QStringLiteral("user:") + me->ssoId, "read.moved",
                         Json{{"conversation_id", text(c.id)}, {"last_read_seq", me->lastReadSeq}});
        return FakeReply::empty(204);
    }
    if (rest.size() == 1 && what == QLatin1String("mute")) {
        if (m == "PUT") {
            std::optional<QDateTime> until;
            if (const auto text = body.text("until")) {
                until = timeOf(*text);
                // Checked before the member is touched, so a bad date leaves an earlier mute as it
                // was. Without `until` the mute has no end.
                if (!until) return fieldError("until", "A date-time is required.");
            }
            me->mutedAt = QDateTime::currentDateTimeUtc();
            me->mutedUntil = until;
            return FakeReply::empty(204);
        }
        if (m == "DELETE") {
            me->mutedAt.reset();
            me->mutedUntil.reset();
            return FakeReply::empty(204);
        }
    }
    if (rest.size() == 1 && what == QLatin1String("typing") && m == "POST") {
        startTyping(c, me->ssoId, users);
        return FakeReply::empty(204);
    }
    if (what == QLatin1String("members")) {
        if (rest.size() == 1 && m == "GET") return members(c, request, users);
        if (rest.size() == 1 && m == "POST") {
            const auto ids = body.texts("sso_ids");
            if (!ids || ids->isEmpty()) return fieldError("sso_ids", "A list of SSO ids is required.");
            if (c.kind == QLatin1String("dm") || c.kind == QLatin1String("agent"))
                return fail(400, "Members cannot be added to this conversation.");
            QStringList added;
            for (const QString& id : *ids) {
                const User* u = userBySsoId(id, users);
                // All ids are checked before anyone is added, so one wrong id refuses the whole
                // request. People who are already members, or are named twice, are left out
                // silently.
                if (!u || !u->organizations.contains(caller.organizationId))
                    return fieldError("sso_ids", "Every member must belong to the organization.");
                if (!isMember(c.id, id) && !added.contains(id)) added << id;
            }
            for (const QString& id : added) {
                // Joining before the system message is posted makes the message unread for the new
                // member, and conversation.added then already carries that count. The append may
                // move the members, so `me` must not be used after this.
                addMember(c, id, QStringLiteral("member"));
                Message event;
                event.kind = QStringLiteral("system");
                event.body = QStringLiteral("member_added");
                event.systemEvent = Json{{"type", "member_added"}, {"sso_id", text(id)}, {"by", text(caller.ssoId)}};
                post(c, event, users);
                m_shared.publish(QStringLiteral("user:") + id, "conversation.added", conversationJson(c, id, users));
            }
            return FakeReply::empty(204);
        }
        if (rest.size() == 2 && m == "DELETE") {
            const QString gone = rest[1];
            if (c.kind == QLatin1String("dm")) return fail(400, "Nobody leaves a direct conversation.");
            const bool manages = me->role == QLatin1String("admin") || me->role == QLatin1String("owner");
            // Anyone may remove themselves; removing others takes a role. This is tested before
            // the member is looked up, so a plain member gets 403 even for an id that is not in
            // the conversation.
            if (gone != caller.ssoId && !manages)
                return fail(403, "Only an owner or an admin may remove other members.");
            if (!isMember(c.id, gone)) return notFound();
            const bool owner = std::any_of(c.members.begin(), c.members.end(), [&](const Member& member) {
                return member.ssoId == gone && member.role == QLatin1String("owner");
            });
            // An owner can leave, but nobody else can remove them.
            if (owner && gone != caller.ssoId) return fail(403, "The owner cannot be removed.");
            // The member goes before the system message is posted, so they get no unread.changed
            // for it. `me` must not be used any more, since the elements may have moved.
            c.members.removeIf([&](const Member& member) { return member.ssoId == gone; });
            Message event;
            event.kind = QStringLiteral("system");
            const char* type = gone == caller.ssoId ? "member_left" : "member_removed";
            event.body = QString::fromLatin1(type);
            event.systemEvent = Json{{"type", type}, {"sso_id", text(gone)}, {"by", text(caller.ssoId)}};
            post(c, event, users);
            return FakeReply::empty(204);
        }
    }
    if (rest.size() == 1 && what == QLatin1String("messages")) {
        if (m == "GET") return messages(c, request, caller, users);
        if (m == "POST") return sendMessage(c, body, caller, users);
    }
    if (rest.size() == 2 && what == QLatin1String("threads") && m == "GET") {
        bool ok = false;
        const qint64 seq = rest[1].toLongLong(&ok);
        return ok ? thread(c, seq, request, caller, users) : notFound();
    }
    if (rest.size() == 1 && what == QLatin1String("pins") && m == "GET") {
        QList<const Message*> pinned;
        // A deleted message keeps its pin but is not listed.
        for (const Message& message : c.messages)
            if (message.pin && !message.deletedAt) pinned << &message;
        std::stable_sort(pinned.begin(), pinned.end(),
                         [](const Message* a, const Message* b) { return a->pin->first > b->pin->first; });
        Json results = Json::array();
        for (const Message* message : pinned) results.push_back(messageJson(c, *message, caller.ssoId, users));
        return FakeReply::json(200, Json{{"results", results}});
    }
    if (rest.size() == 1 && what == QLatin1String("shared") && m == "GET") return sharedItems(c, request, users);
    return notFound();
}

FakeReply ChatConversations::messages(const Conversation& c, const RecordedRequest& request, const ChatCaller& caller,
                                      const QList<User>& users) const {
    bool ok = false;
    const qint64 before = RequestFields::query(request, "before_seq").toLongLong(&ok);
    const qsizetype limit = limitOf(request, 50);
    // The newest top-level messages before `before`, walked back from it, so
    // that a page costs what it holds however long the conversation is.
    qsizetype at = (ok ? std::clamp<qint64>(before - 1, 0, c.messages.size()) : c.messages.size()) - 1;
    QList<const Message*> page;
    for (; at >= 0 && page.size() < limit; --at)
        if (!c.messages[at].threadSeq) page << &c.messages[at];
    bool more = false;
    // The walk goes on from where the page stopped until it meets one more top-level message.
    // Older thread replies alone do not count as a further page.
    for (; at >= 0 && !more; --at) more = !c.messages[at].threadSeq;
    Json results = Json::array();
    // The page was collected from the newest back and is sent oldest first.
    for (auto m = page.crbegin(); m != page.crend(); ++m) results.push_back(messageJson(c, **m, caller.ssoId, users));
    return FakeReply::json(200, Json{{"results", results}, {"has_more", more}, {"conversation_last_seq", c.lastSeq}});
}

FakeReply ChatConversations::thread(const Conversation& c, qint64 seq, const RecordedRequest& request,
                                    const ChatCaller& caller, const QList<User>& users) const {
    const Message* root = messageAt(c, seq);
    // Threads are one level deep, so the number of a reply does not open a thread.
    if (!root || root->threadSeq) return notFound();
    bool ok = false;
    const qint64 before = RequestFields::query(request, "before_seq").toLongLong(&ok);
    QList<const Message*> replies;
    for (const qint64 reply : root->replySeqs)
        if (!ok || reply < before) replies << messageAt(c, reply);
    const qsizetype limit = limitOf(request, 50);
    // Takes the last `limit` replies before before_seq. Of 7 replies with limit 5, `first` is 2,
    // so replies 3 to 7 are sent and has_more is true.
    const qsizetype first = std::max<qsizetype>(0, replies.size() - limit);
    Json results = Json::array();
    for (qsizetype i = first; i < replies.size(); ++i)
        results.push_back(messageJson(c, *replies[i], caller.ssoId, users));
    return FakeReply::json(
        200, Json{{"post", messageJson(c, *root, caller.ssoId, users)}, {"results", results}, {"has_more", first > 0}});
}

// Builds the message completely and returns on the first invalid field, so nothing is stored or
// published until post is reached.
FakeReply ChatConversations::sendMessage(Conversation& c, const RequestFields& body, const ChatCaller& caller,
                                         const QList<User>& users) {
    const auto messageText = body.text("body");
    if (!messageText) return fieldError("body", "A text is required.");
    const auto clientMsgId = body.text("client_msg_id");
    if (!clientMsgId || clientMsgId->isEmpty()) return fieldError("client_msg_id", "A client message id is required.");
    if (c.archivedAt) return fail(400, "The conversation is archived.");
    const QString kind = body.text("kind", QStringLiteral("text"));
    if (kind != QLatin1String("text") && kind != QLatin1String("poll"))
        return fieldError("kind", "A message is a text or a poll.");
    Message m;
    m.senderSsoId = caller.ssoId;
    m.body = *messageText;
    m.clientMsgId = clientMsgId;
    m.subject = body.text("subject");
    if (body.has("page_context")) m.payload = Json{{"page_context", body.value("page_context")}};
    if (const auto ids = body.texts("attachment_ids")) {
        for (const QString& id : *ids)
            if (!m_uploads.isConfirmed(id, {caller.userId, caller.organizationId}))
                return fieldError("attachment_ids", "Every attachment must be uploaded and confirmed.");
        m.attachmentIds = *ids;
    }
    // An empty body is fine when there are attachments, but the field itself must be present. A
    // poll needs a body or an attachment too.
    if (m.body.isEmpty() && m.attachmentIds.isEmpty())
        return fieldError("body", "A message without attachments needs a text.");
    if (const auto replyTo = body.integer("reply_to_seq")) {
        // Any stored number may be quoted, a thread reply or a deleted message included. The
        // thread check below is stricter: the root must be top-level and not deleted.
        if (!messageAt(c, *replyTo)) return fieldError("reply_to_seq", "No such message.");
        m.replyToSeq = replyTo;
    }
    if (const auto threadSeq = body.integer("thread_seq")) {
        const Message* root = messageAt(c, *threadSeq);
        if (!root || root->threadSeq || root->deletedAt) return fieldError("thread_seq", "No such thread.");
        m.threadSeq = threadSeq;
    }
    for (const QString& id : mentionsIn(m.body))
        if (isMember(c.id, id)) m.mentioned << id;
    m.mentionsAll = m.body.contains(QLatin1String("<!all>"));
    if (kind == QLatin1String("poll")) {
        const auto poll = body.object("poll");
        const auto question = poll ? poll->text("question") : std::nullopt;
        const auto given = poll ? poll->list("options") : std::nullopt;
        if (!question || !given || given->size() < 2)
            return fieldError("poll", "A poll needs a question and at least two options.");
        Json options = Json::array();
        qint64 id = 0;
        for (const Json& option : *given) {
            const auto optionText = RequestFields(option, "an option").text("text");
            if (!optionText) return fieldError("poll", "Every option needs a text.");
            // Options are numbered from 1 in the order given. The vote route depends on this,
            // since it accepts any id from 1 to the number of options.
            options.push_back(Json{{"id", ++id}, {"text", text(*optionText)}});
        }
        const auto closesAt = poll->text("closes_at");
        m.kind = QStringLiteral("poll");
        m.poll = Json{{"question", text(*question)},
                      {"anonymous", poll->flag("anonymous", false)},
                      {"multiple", poll->flag("multiple", false)},
                      {"closes_at", closesAt ? text(*closesAt) : Json(nullptr)},
                      {"closed_at", nullptr},
                      {"options", options}};
    } else if (!m.attachmentIds.isEmpty()) {
        m.kind = QStringLiteral("file");
    }
    const Message& stored = post(c, m, users);
    // The answer is rendered before the assistant's message is posted, because that append may
    // move the messages and leave `stored` dangling.
    const Json answer = messageJson(c, stored, caller.ssoId, users);
    if (c.kind == QLatin1String("agent") && c.agentId && !stored.threadSeq) {
        // The assistant answers at once: one delta of its run, then the message.
        const QString runId = m_shared.nextId("run");
        const QString reply = QStringLiteral(
                                  "Here is what I found about \"%1\": the stand-in has no model, so this "
                                  "answer is always the same.")
                                  .arg(stored.body.left(60));
        m_shared.publish(QStringLiteral("chat:") + c.id, "agent.delta",
                         Json{{"conversation_id", text(c.id)},
                              {"run_id", text(runId)},
                              {"seq", 1},
                              {"events", Json::array({Json{{"type", "text"}, {"text", text(reply)}}})}});
        Message agent;
        agent.senderSsoId = kChatAgentId;
        agent.kind = QStringLiteral("agent");
        agent.body = reply;
        // Carries the same run id as the delta above, so a listener can match the finished message
        // to the text it has already received.
        agent.payload = Json{{"run_id", text(runId)}, {"status", "completed"}};
        post(c, agent, users);
    }
    return FakeReply::json(201, answer);
}

FakeReply ChatConversations::members(const Conversation& c, const RecordedRequest& request,
                                     const QList<User>& users) const {
    QList<Json> items;
    for (const Member& m : c.members) items << memberJson(m, users);
    return FakeReply::json(200, cursorPage(items, cursorOf(request), m_memberPageSize));
}

FakeReply ChatConversations::sharedItems(const Conversation& c, const RecordedRequest& request,
                                         const QList<User>& users) const {
    static const QRegularExpression link(QStringLiteral("https?://[^\\s<>\"]+"));
    // The tab must be links, media, voice or files; any other value gives an empty list.
    const QString tab = RequestFields::query(request, "tab");
    QList<Json> items;
    // Newest messages first. Thread replies are searched as well.
    for (auto it = c.messages.crbegin(); it != c.messages.crend(); ++it) {
        const Message& m = *it;
        if (m.deletedAt) continue;
        auto item = [&](Json attachment, Json url) {
            return Json{{"message_id", text(m.id)},
                        {"seq", m.seq},
                        {"sender", m_people.senderJson(m.senderSsoId, users)},
                        {"created_at", iso(m.createdAt)},
                        {"attachment", std::move(attachment)},
                        {"url", std::move(url)}};
        };
        if (tab == QLatin1String("links")) {
            // Each link becomes an item of its own, so a message with two links is listed twice. A
            // link ends at white space, an angle bracket or a double quote.
            for (auto match = link.globalMatch(m.body); match.hasNext();)
                items << item(nullptr, text(match.next().captured()));
            continue;
        }
        for (const QString& id : m.attachmentIds) {
            Json a = attachmentJson(id);
            // The kind is read from the JSON because an id may belong to either a stored
            // attachment or an upload. One without a kind ends up under files.
            const QString kind = common::json::optString(a, "kind").value_or(QString());
            const bool media = kind == QLatin1String("image") || kind == QLatin1String("video");
            const bool voice = kind == QLatin1String("voice");
            if ((tab == QLatin1String("media") && media) || (tab == QLatin1String("voice") && voice) ||
                (tab == QLatin1String("files") && !media && !voice))
                items << item(std::move(a), nullptr);
        }
    }
    return FakeReply::json(200, cursorPage(items, cursorOf(request), limitOf(request, 50)));
}

FakeReply ChatConversations::messageRoute(const QString& id, const QStringList& rest, const RecordedRequest& request,
                                          const RequestFields& body, const ChatCaller& caller,
                                          const QList<User>& users) {
    // Both pointers lead into stored lists. Posting to the same conversation may move its
    // messages, so `message` must not be used after that.
    const auto [c, message] = findMessage(id);
    if (!c || c->organizationId != caller.organizationId) return notFound();
    if (!isMember(c->id, caller.ssoId)) return kNotMember;
    const QString channel = QStringLiteral("chat:") + c->id;
    const QByteArray& m = request.method;
    const bool mine = message->senderSsoId == caller.ssoId;
    if (rest.isEmpty() && m == "PATCH") {
        if (!mine) return fail(403, "Only the author may edit a message.");
        const auto edited = body.text("body");
        if (!edited) return fieldError("body", "A text is required.");
        // The message leaves the counts with its old mentions and returns with the new ones. If an
        // edit adds a mention of a member with 2 unread and 0 mentions, their counts go to 1 and 0
        // and then to 2 and 1.
        countUnread(*c, *message, -1);
        message->body = *edited;
        message->editedAt = QDateTime::currentDateTimeUtc();
        message->mentioned.clear();
        for (const QString& mentioned : mentionsIn(message->body))
            if (isMember(c->id, mentioned)) message->mentioned << mentioned;
        countUnread(*c, *message, 1);
        m_shared.publish(channel, "message.edited", messageJson(*c, *message, QString(), users));
        return FakeReply::json(200, messageJson(*c, *message, caller.ssoId, users));
    }
    if (rest.isEmpty() && m == "DELETE") {
        if (!mine) return fail(403, "Only the author may delete a message.");
        // Must come before deletedAt is set: a deleted message no longer counts, so countUnread
        // would skip it and leave the counters too high.
        countUnread(*c, *message, -1);
        message->deletedAt = QDateTime::currentDateTimeUtc();
        m_shared.publish(channel, "message.deleted", Json{{"id", text(message->id)}, {"conversation_id", text(c->id)}});
        return FakeReply::empty(204);
    }
    if (rest.size() == 1 && rest[0] == QLatin1String("forward") && m == "POST") {
        const auto targets = body.texts("conversation_ids");
        if (!targets || targets->isEmpty())
            return fieldError("conversation_ids", "A list of conversations is required.");
        // Every target is checked before the first message is posted, so a refused request has
        // forwarded nothing.
        for (const QString& target : *targets) {
            const Conversation* to = conversation(target);
            if (!to || to->organizationId != caller.organizationId || !isMember(target, caller.ssoId) || to->archivedAt)
                return fieldError("conversation_ids", "You can forward only to your own open conversations.");
        }
        // A copy, because a target may be the source conversation itself, and posting there may
        // move the message that `message` points to.
        const Message source = *message;
        const QString sourceName = titleFor(*c, caller.ssoId, users);
        const QString sourceKind = c->kind;
        const QString sourceId = c->id;
        for (const QString& target : *targets) {
            Message forwarded;
            forwarded.senderSsoId = caller.ssoId;
            forwarded.body = body.text("body", {});
            forwarded.attachmentIds = source.attachmentIds;
            // Holds a snapshot of the source, so later edits or deletion of it do not show in the
            // forwarded message.
            forwarded.forwarded = Json{{"message_id", text(source.id)},
                                       {"conversation_id", text(sourceId)},
                                       {"conversation_name", text(sourceName)},
                                       {"conversation_kind", text(sourceKind)},
                                       {"sender", m_people.senderJson(source.senderSsoId, users)},
                                       {"created_at", iso(source.createdAt)},
                                       {"body", text(source.body)}};
            post(*conversation(target), forwarded, users);
        }
        return FakeReply::empty(204);
    }
    if (rest.size() == 2 && rest[0] == QLatin1String("reactions") && (m == "PUT" || m == "DELETE")) {
        const QString emoji = rest[1];
        const bool add = m == "PUT";
        auto it = std::find_if(message->reactions.begin(), message->reactions.end(),
                               [&](const Reaction& r) { return r.emoji == emoji; });
        if (add && it == message->reactions.end()) {
            message->reactions.append({emoji, {}});
            // append may have moved the reactions, so the iterator is taken afresh and points at
            // the new, still empty entry.
            it = message->reactions.end() - 1;
        }
        if (it != message->reactions.end()) {
            // Repeating a reaction does not count it twice.
            if (add && !it->ssoIds.contains(caller.ssoId)) it->ssoIds << caller.ssoId;
            if (!add) it->ssoIds.removeAll(caller.ssoId);
            // The count is read before an empty reaction is erased, since `it` is invalid
            // afterwards. Listeners then get count 0 and can drop the emoji.
            const qint64 count = it->ssoIds.size();
            if (count == 0) message->reactions.erase(it);
            m_shared.publish(channel, "reaction.changed",
                             Json{{"conversation_id", text(c->id)},
                                  {"message_id", text(message->id)},
                                  {"emoji", text(emoji)},
                                  {"count", count},
                                  {"added", add},
                                  {"user", m_people.senderJson(caller.ssoId, users)}});
        }
        return FakeReply::empty(204);
    }
    if (rest.size() == 1 && rest[0] == QLatin1String("pin") && (m == "PUT" || m == "DELETE")) {
        const bool pin = m == "PUT";
        // Any member may pin. Pinning again replaces the time and the person, which moves the
        // message to the top of the pins list.
        if (pin)
            message->pin = QPair<QDateTime, QString>(QDateTime::currentDateTimeUtc(), caller.ssoId);
        else
            message->pin.reset();
        Json data{{"conversation_id", text(c->id)}, {"message_id", text(message->id)}, {"seq", message->seq}};
        if (pin)
            data["pinned"] =
                Json{{"pinned_at", iso(message->pin->first)}, {"pinned_by", m_people.senderJson(caller.ssoId, users)}};
        m_shared.publish(channel, pin ? "message.pinned" : "message.unpinned", data);
        return FakeReply::empty(204);
    }
    if (rest.size() == 2 && rest[0] == QLatin1String("poll")) {
        if (message->poll.is_null()) return fail(400, "The message is not a poll.");
        const bool closed = !message->poll.at("closed_at").is_null();
        if (rest[1] == QLatin1String("vote") && m == "PUT") {
            if (closed) return fail(400, "The poll is closed.");
            const auto options = body.list("options");
            if (!options) return fieldError("options", "A list of option ids is required.");
            QList<qint64> chosen;
            const qint64 optionCount = qint64(message->poll.at("options").size());
            for (const Json& option : *options) {
                if (!option.is_number_integer() || option.get<qint64>() < 1 || option.get<qint64>() > optionCount)
                    return fieldError("options", "No such option.");
                // Repeated ids are dropped, so [2, 2] is one answer and passes even in a poll that
                // allows only one.
                if (!chosen.contains(option.get<qint64>())) chosen << option.get<qint64>();
            }
            if (chosen.size() > 1 && message->poll.at("multiple") != true)
                return fieldError("options", "This poll takes one answer.");
            // A vote replaces the member's earlier one, so the old choices are removed first. An
            // empty list therefore withdraws the vote.
            for (auto& voters : message->votes) voters.removeAll(caller.ssoId);
            for (qint64 option : chosen) message->votes[option] << caller.ssoId;
        } else if (rest[1] == QLatin1String("close") && m == "POST") {
            if (!mine) return fail(403, "Only the author may close the poll.");
            // Closing a poll again keeps the first closing time, though the event is still
            // published.
            if (!closed) message->poll["closed_at"] = iso(QDateTime::currentDateTimeUtc());
        } else {
            return notFound();
        }
        m_shared.publish(channel, "message.poll",
                         Json{{"conversation_id", text(c->id)},
                              {"message_id", text(message->id)},
                              {"poll", pollJson(*message, QString(), users)}});
        return FakeReply::json(200, Json{{"poll", pollJson(*message, caller.ssoId, users)}});
    }
    return notFound();
}

}  // namespace standin
