#include "standin/chat_service.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

const QString kAgentId = QStringLiteral("agent-assistant");
const QString kAgentName = QStringLiteral("Quorvel Assistant");
const QString kSampleImage = QStringLiteral("launch-board.png");
// A short clip and its first picture, made with ffmpeg (testing/standin/data/README).
const QString kSampleVideo = QStringLiteral("launch-teaser.mp4");
const QString kSampleVideoThumbnail = QStringLiteral("launch-teaser.jpg");

QByteArray sampleFile(const QString& name) {
    QFile file(QString::fromUtf8(QUORVEL_STANDIN_DATA) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
const QString kSampleVoice = QStringLiteral("crew-voice-note.wav");

Json text(const QString& s) { return s.toStdString(); }

Json iso(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

Json isoOrNull(const std::optional<QDateTime>& moment) { return moment ? iso(*moment) : Json(nullptr); }

FakeReply fail(int status, const char* detail) { return FakeReply::json(status, Json{{"detail", detail}}); }

FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json(400, Json{{field, Json::array({message})}});
}

const FakeReply kNotFound = fail(404, "Not found.");
const FakeReply kNotMember = fail(403, "You are not a member of this conversation.");

std::optional<QDateTime> timeOf(const QString& text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    return t.toUTC();
}

std::optional<bool> queryFlag(const RecordedRequest& request, const char* name) {
    if (!request.query.hasQueryItem(QLatin1String(name))) return std::nullopt;
    return RequestFields::query(request, name) == QLatin1String("true");
}

qsizetype limitOf(const RecordedRequest& request, qsizetype fallback) {
    bool ok = false;
    const qsizetype limit = RequestFields::query(request, "limit").toLongLong(&ok);
    return ok && limit > 0 ? std::min<qsizetype>(limit, 200) : fallback;
}

// The position a cursor names (the index of the next item), 0 without one.
qsizetype cursorOf(const RecordedRequest& request) {
    bool ok = false;
    const qsizetype at = RequestFields::query(request, "cursor").toLongLong(&ok);
    return ok && at > 0 ? at : 0;
}

// Items [cursor, cursor + limit) and the cursor of the rest.
Json cursorPage(const QList<Json>& items, qsizetype cursor, qsizetype limit) {
    Json results = Json::array();
    for (qsizetype i = cursor; i < std::min(items.size(), cursor + limit); ++i) results.push_back(items[i]);
    const Json next = cursor + limit < items.size() ? Json(std::to_string(cursor + limit)) : Json(nullptr);
    return Json{{"results", results}, {"next_cursor", next}};
}

// The path after "chat/", cut at "/" and decoded segment by segment, so
// that an encoded "/" stays inside its segment.
QStringList segmentsOf(const RecordedRequest& request) {
    QString path = request.encodedPath.mid(1);
    path = path.mid(path.indexOf(u'/') + 1);
    QStringList segments = path.split(u'/');
    for (QString& s : segments) s = QUrl::fromPercentEncoding(s.toUtf8());
    return segments;
}

const User* userBySsoId(const QString& ssoId, const QList<User>& users) {
    if (ssoId.isEmpty()) return nullptr;
    for (const User& u : users)
        if (u.ssoId == ssoId) return &u;
    return nullptr;
}

QString fullName(const User& user) { return (user.firstName + u' ' + user.lastName).trimmed(); }

// "<@ssoId>" and "<!all>" in a message body.
QStringList mentionsIn(const QString& body) {
    static const QRegularExpression mention(QStringLiteral("<@([^>\\s]+)>"));
    QStringList ids;
    for (auto it = mention.globalMatch(body); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (!ids.contains(id)) ids << id;
    }
    return ids;
}

QString randomCode() {
    static const char letters[] = "abcdefghijkmnpqrstuvwxyz";
    QString code;
    for (int group : {3, 4, 3}) {
        if (!code.isEmpty()) code += u'-';
        for (int i = 0; i < group; ++i) code += QLatin1Char(letters[QRandomGenerator::global()->bounded(24)]);
    }
    return code;
}

// A small PNG for the sample image: 4 × 3 pixels of the brand's teal.
QByteArray samplePng() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEklEQVR4nGNgaGjAhRhwS2FKAQDBMhdBbPpyNgAAAABJRU5ErkJggg==");
}

}  // namespace

QByteArray sampleVoiceNote() {
    constexpr int rate = 16000;
    constexpr int samples = rate * 2;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double envelope = std::min(1.0, t * 4) * std::min(1.0, (2.0 - t) * 4);
        const auto value = qint16(8000 * envelope * std::sin(2 * std::numbers::pi * (220 + 60 * t) * t));
        pcm.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        for (int b = 0; b < 4; ++b) wav.append(char((v >> (8 * b)) & 0xFF));
    };
    const auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xFF)).append(char(v >> 8)); };
    wav.append("RIFF");
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    return wav + pcm;
}

namespace {
const QByteArray& sampleVoice() {
    static const QByteArray bytes = sampleVoiceNote();
    return bytes;
}
}  // namespace

ChatService::ChatService(const QString& chatBase)
    : m_fileBase(chatBase + QStringLiteral("files/")), m_uploads(std::make_unique<ChatUploadService>(chatBase)) {}

// --- reading the model ---

ChatService::Conversation* ChatService::conversation(const QString& id) {
    for (Conversation& c : m_conversations)
        if (c.id == id) return &c;
    return nullptr;
}

const ChatService::Conversation* ChatService::conversation(const QString& id) const {
    for (const Conversation& c : m_conversations)
        if (c.id == id) return &c;
    return nullptr;
}

bool ChatService::isMember(const QString& conversationId, const QString& ssoId) const {
    const Conversation* c = conversation(conversationId);
    return c && std::any_of(c->members.begin(), c->members.end(), [&](const Member& m) { return m.ssoId == ssoId; });
}

std::optional<QString> ChatService::meetingOf(const QString& conversationId) const {
    for (const Meeting& m : m_meetings)
        if (m.conversationId == conversationId) return m.id;
    return std::nullopt;
}

QMap<QString, QString> ChatService::conversationIdsByTitle(qint64 organizationId, const QString& viewerSsoId,
                                                           const QList<User>& users) const {
    QMap<QString, QString> ids;
    for (const Conversation& c : m_conversations)
        if (c.organizationId == organizationId) ids.insert(titleFor(c, viewerSsoId, users), c.id);
    return ids;
}

QString ChatService::titleFor(const Conversation& c, const QString& viewer, const QList<User>& users) const {
    if (c.kind == QLatin1String("dm")) {
        for (const Member& m : c.members)
            if (m.ssoId != viewer)
                if (const User* u = userBySsoId(m.ssoId, users)) return fullName(*u);
    }
    return c.name;
}

qint64 ChatService::unreadOf(const Conversation& c, const Member& m, bool mentionsOnly) const {
    return std::count_if(c.messages.begin(), c.messages.end(), [&](const Message& message) {
        if (message.seq <= m.lastReadSeq || message.senderSsoId == m.ssoId || message.deletedAt || message.threadSeq)
            return false;
        return !mentionsOnly || message.mentionsAll || message.mentioned.contains(m.ssoId);
    });
}

// --- wire forms ---

Json ChatService::senderJson(const QString& ssoId, const QList<User>& users) const {
    if (ssoId == kAgentId)
        return Json{{"sso_id", text(kAgentId)},
                    {"email", nullptr},
                    {"first_name", "Quorvel"},
                    {"last_name", "Assistant"},
                    {"display_name", text(kAgentName)},
                    {"is_active", true},
                    {"photo", nullptr}};
    const User* u = userBySsoId(ssoId, users);
    if (!u && m_guests.contains(ssoId)) {
        const QStringList name = m_guests.value(ssoId);
        return Json{{"sso_id", text(ssoId)},
                    {"email", text(name.join(u'.').toLower() + QStringLiteral("@guests.quorvel.test"))},
                    {"first_name", text(name.value(0))},
                    {"last_name", text(name.value(1))},
                    {"display_name", text(name.join(u' '))},
                    {"is_active", true},
                    {"photo", nullptr}};
    }
    if (!u) return Json{{"sso_id", text(ssoId)}, {"is_active", false}};
    return Json{{"sso_id", text(u->ssoId)},
                {"email", text(u->email)},
                {"first_name", text(u->firstName)},
                {"last_name", text(u->lastName)},
                {"display_name", text(fullName(*u))},
                {"is_active", true},
                {"photo", nullptr}};
}

Json ChatService::presenceJson(const QString& ssoId) const {
    const QString state = m_activityState.value(ssoId);
    const bool online = state == QLatin1String("active");
    const QString level = online            ? QStringLiteral("active")
                          : state.isEmpty() ? QStringLiteral("offline")
                                            : QStringLiteral("idle");
    return Json{{"online", online},
                {"level", text(level)},
                {"in_call", false},
                {"version", m_presenceVersions.value(ssoId)},
                {"last_seen_at", m_lastActive.contains(ssoId) ? iso(m_lastActive.value(ssoId)) : Json(nullptr)}};
}

Json ChatService::memberJson(const Member& m, const QList<User>& users) const {
    Json user = senderJson(m.ssoId, users);
    const Json presence = presenceJson(m.ssoId);
    user["is_online"] = presence.at("online");
    user["last_seen_at"] = presence.at("last_seen_at");
    Json status = nullptr;
    if (const auto it = m_statuses.find(m.ssoId); it != m_statuses.end())
        status = Json{{"text", text(it->text)}, {"emoji", text(it->emoji)}, {"expires_at", isoOrNull(it->expiresAt)}};
    return Json{{"user", user},
                {"role", text(m.role)},
                {"joined_at", iso(m.joinedAt)},
                {"last_read_seq", m.lastReadSeq},
                {"muted_at", isoOrNull(m.mutedAt)},
                {"status", status}};
}

Json ChatService::attachmentJson(const Attachment& a) const {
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

Json ChatService::attachmentJson(const QString& id) const {
    const auto sample = m_attachments.find(id);
    return sample != m_attachments.end() ? attachmentJson(*sample) : m_uploads->attachmentJson(id);
}

Json ChatService::pollJson(const Message& m, const QString& viewer, const QList<User>& users) const {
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
        if (!(poll.at("anonymous") == true))
            for (const QString& voter : votes) names.push_back(senderJson(voter, users));
        out["voters"] = names;
        for (const QString& voter : votes) voters.insert(voter);
        if (votes.contains(viewer)) mine.push_back(id);
        options.push_back(out);
    }
    poll["options"] = options;
    poll["total_voters"] = voters.size();
    if (!viewer.isEmpty()) poll["my_votes"] = mine;
    return poll;
}

Json ChatService::messageJson(const Conversation& c, const Message& m, const QString& viewer, const QList<User>& users,
                              bool withThread) const {
    const bool deleted = m.deletedAt.has_value();
    Json attachments = Json::array();
    if (!deleted)
        for (const QString& id : m.attachmentIds) attachments.push_back(attachmentJson(id));
    Json mentioned = Json::object();
    for (const QString& id : m.mentioned) mentioned[id.toStdString()] = senderJson(id, users);
    Json reactions = Json::array();
    for (const Reaction& r : m.reactions) {
        Json people = Json::array();
        for (const QString& id : r.ssoIds) people.push_back(senderJson(id, users));
        reactions.push_back(Json{{"emoji", text(r.emoji)},
                                 {"count", r.ssoIds.size()},
                                 {"me", r.ssoIds.contains(viewer)},
                                 {"users", people}});
    }
    Json thread = nullptr;
    if (withThread && !m.threadSeq) {
        QList<const Message*> replies;
        for (const Message& reply : c.messages)
            if (reply.threadSeq == m.seq) replies << &reply;
        if (!replies.isEmpty())
            thread = Json{{"reply_count", replies.size()},
                          {"last_reply_seq", replies.last()->seq},
                          {"latest_replies", Json::array({messageJson(c, *replies.last(), viewer, users, false)})}};
    }
    Json replyTo = nullptr;
    if (m.replyToSeq)
        for (const Message& quoted : c.messages)
            if (quoted.seq == *m.replyToSeq)
                replyTo = Json{
                    {"id", text(quoted.id)},
                    {"seq", quoted.seq},
                    {"sender", quoted.senderSsoId.isEmpty() ? Json(nullptr) : senderJson(quoted.senderSsoId, users)},
                    {"kind", text(quoted.kind)},
                    {"body", quoted.deletedAt ? Json("") : text(quoted.body)},
                    {"deleted_at", isoOrNull(quoted.deletedAt)}};
    Json pinned = false;
    if (m.pin) pinned = Json{{"pinned_at", iso(m.pin->first)}, {"pinned_by", senderJson(m.pin->second, users)}};
    return Json{{"id", text(m.id)},
                {"conversation_id", text(c.id)},
                {"seq", m.seq},
                {"sender", m.senderSsoId.isEmpty() ? Json(nullptr) : senderJson(m.senderSsoId, users)},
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

Json ChatService::conversationJson(const Conversation& c, const QString& viewer, const QList<User>& users) const {
    const Member* me = nullptr;
    for (const Member& m : c.members)
        if (m.ssoId == viewer) me = &m;
    const Message* last = nullptr;
    for (const Message& m : c.messages)
        if (!m.threadSeq) last = &m;
    Json lastMessage = nullptr;
    if (last)
        lastMessage = Json{{"id", text(last->id)},
                           {"seq", last->seq},
                           {"kind", text(last->kind)},
                           {"body", last->deletedAt ? Json("") : text(last->body)},
                           {"sender_sso_id", text(last->senderSsoId)},
                           {"sender_name", senderJson(last->senderSsoId, users).value("display_name", Json(nullptr))},
                           {"created_at", iso(last->createdAt)},
                           {"deleted_at", isoOrNull(last->deletedAt)},
                           {"system_event", last->systemEvent},
                           {"mentions_all", last->mentionsAll}};
    // A direct conversation names the other member first, as the service does.
    QList<const Member*> previewed;
    for (const Member& m : c.members) previewed << &m;
    if (c.kind == QLatin1String("dm"))
        std::stable_partition(previewed.begin(), previewed.end(), [&](const Member* m) { return m->ssoId != viewer; });
    Json preview = Json::array();
    for (qsizetype i = 0; i < std::min<qsizetype>(previewed.size(), 5); ++i)
        preview.push_back(memberJson(*previewed[i], users));
    Json presence = nullptr;
    if (c.kind == QLatin1String("dm"))
        for (const Member& m : c.members)
            if (m.ssoId != viewer) presence = presenceJson(m.ssoId);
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
                                           {"name", text(c.agentName.isEmpty() ? kAgentName : c.agentName)},
                                           {"avatar_url", nullptr}}
                                    : Json(nullptr)}};
}

QList<QDateTime> ChatService::occurrenceStarts(const Meeting& m, const QDateTime& from, const QDateTime& to) {
    QList<QDateTime> starts;
    const QDateTime first = m.startsAt.toUTC();
    const qint64 length = m.durationMinutes * 60;
    for (int step = 0; step < 800; ++step) {
        QDateTime at = first;
        if (m.repeat == QLatin1String("weekly"))
            at = first.addDays(7 * step);
        else if (m.repeat == QLatin1String("biweekly"))
            at = first.addDays(14 * step);
        else if (m.repeat == QLatin1String("monthly"))
            at = first.addMonths(step);
        else if (m.repeat == QLatin1String("weekdays"))
            at = first.addDays(step);
        else if (step > 0)
            break;
        if (at >= to) break;
        if (m.repeat == QLatin1String("weekdays") && at.date().dayOfWeek() > Qt::Friday) continue;
        if (at.addSecs(length) > from || at >= from) starts << at;
    }
    return starts;
}

Json ChatService::meetingJson(const Meeting& m, const QList<User>& users, const QString& viewer,
                              std::optional<QDateTime> from, std::optional<QDateTime> to) const {
    auto meetingUser = [&](const QString& ssoId) {
        Json u = senderJson(ssoId, users);
        const User* user = userBySsoId(ssoId, users);
        u["position"] = user ? text(user->position) : Json(nullptr);
        return u;
    };
    Json invitations = Json::array();
    for (qsizetype i = 0; i < m.invitations.size(); ++i) {
        const auto& [who, response] = m.invitations[i];
        const bool guest = who.contains(u'@');
        invitations.push_back(Json{{"id", text(QStringLiteral("%1-inv-%2").arg(m.id).arg(i + 1))},
                                   {"user", guest ? Json(nullptr) : meetingUser(who)},
                                   {"email", guest ? text(who) : meetingUser(who).value("email", Json(""))},
                                   {"channel", guest ? "email" : "in_app"},
                                   {"delivery", "sent"},
                                   {"response", text(response)},
                                   {"responded_at", nullptr}});
    }
    const QString reader = viewer.isEmpty() ? m.createdBy : viewer;
    qint64 unread = 0;
    if (m.conversationId)
        if (const Conversation* c = conversation(*m.conversationId))
            for (const Member& member : c->members)
                if (member.ssoId == reader) unread = unreadOf(*c, member, false);
    Json occurrences = Json::array();
    if (m.repeat != QLatin1String("none")) {
        const QDateTime since = from.value_or(m.startsAt.toUTC());
        for (const QDateTime& at : occurrenceStarts(m, since, to.value_or(since.addDays(90))))
            occurrences.push_back(Json{{"starts_at", iso(at)}, {"ends_at", iso(at.addSecs(m.durationMinutes * 60))}});
    }
    return Json{{"id", text(m.id)},
                {"conversation_id", m.conversationId ? text(*m.conversationId) : Json(nullptr)},
                {"code", text(m.code)},
                {"path", text(QStringLiteral("/meet/") + m.code)},
                {"title", text(m.title)},
                {"starts_at", iso(m.startsAt)},
                {"next_starts_at", nullptr},
                {"duration_minutes", m.durationMinutes},
                {"timezone", text(m.timezone)},
                {"repeat", text(m.repeat)},
                {"reminder_minutes", m.reminderMinutes},
                {"remind_guests", m.remindGuests},
                {"source", "quorvel"},
                {"calendar_provider", ""},
                {"guests_allowed", true},
                {"created_by", meetingUser(m.createdBy)},
                {"created_at", iso(m.createdAt)},
                {"invitations", invitations},
                {"occurrences", occurrences},
                {"unread_count", unread}};
}

// --- changes and their frames ---

void ChatService::publish(const QString& channel, const char* event, Json data) const {
    if (m_publish) m_publish(channel, Json{{"event", event}, {"data", std::move(data)}});
}

void ChatService::publishToUser(const QString& ssoId, const char* event, Json data) const {
    publish(QStringLiteral("user:") + ssoId, event, std::move(data));
}

std::optional<ChatService::CallPlace> ChatService::callPlace(const QString& idOrTitle, const QString& ssoId,
                                                             const QList<User>& users) {
    const Conversation* c = conversationOf(idOrTitle, ssoId, users);
    if (!c) return std::nullopt;
    CallPlace place{c->id, c->organizationId, c->kind, c->name, {}};
    for (const Member& m : c->members) place.memberSsoIds << m.ssoId;
    return place;
}

void ChatService::publishToMembers(const Conversation& c, const char* event,
                                   const std::function<Json(const QString&)>& dataFor) const {
    for (const Member& m : c.members) publish(QStringLiteral("user:") + m.ssoId, event, dataFor(m.ssoId));
}

ChatService::Message& ChatService::seed(Conversation& c, Message message) {
    message.id = nextId("m");
    message.seq = ++c.lastSeq;
    if (!message.createdAt.isValid()) message.createdAt = QDateTime::currentDateTimeUtc();
    c.messages.append(std::move(message));
    Message& stored = c.messages.last();
    for (Member& m : c.members)
        if (m.ssoId == stored.senderSsoId) m.lastReadSeq = stored.seq;
    return stored;
}

ChatService::Message& ChatService::post(Conversation& c, Message message, const QList<User>& users) {
    // A message ends its sender's typing.
    if (m_typing.remove({c.id, message.senderSsoId}))
        publish(QStringLiteral("chat:") + c.id, "typing.stopped",
                Json{{"conversation_id", text(c.id)}, {"user", senderJson(message.senderSsoId, users)}});
    Message& stored = seed(c, std::move(message));
    publish(QStringLiteral("chat:") + c.id, "message.new", messageJson(c, stored, QString(), users));
    if (!stored.threadSeq)
        for (const Member& m : c.members) {
            if (m.ssoId == stored.senderSsoId) continue;
            publish(QStringLiteral("user:") + m.ssoId, "unread.changed",
                    Json{{"conversation_id", text(c.id)},
                         {"message_seq", stored.seq},
                         {"unread_count", unreadOf(c, m, false)},
                         {"unread_mentions", unreadOf(c, m, true)}});
        }
    return stored;
}

QString ChatService::agentConversation(const QString& id, const QString& agentId, const QString& agentName,
                                       const Caller& caller, const QList<User>& users) {
    if (!id.isEmpty()) {
        const Conversation* c = conversation(id);
        return c && c->kind == QLatin1String("agent") && isMember(id, caller.ssoId) ? id : QString();
    }
    Conversation c;
    c.id = nextId("c");
    c.organizationId = caller.organizationId;
    c.kind = QStringLiteral("agent");
    c.name = agentName;
    c.agentId = agentId;
    c.agentName = agentName;
    c.createdAt = QDateTime::currentDateTimeUtc();
    c.members.append({caller.ssoId, QStringLiteral("admin"), c.createdAt, 0, {}, {}});
    m_conversations.append(c);
    publishToMembers(c, "conversation.added", [&](const QString& ssoId) { return conversationJson(c, ssoId, users); });
    return c.id;
}

void ChatService::postToConversation(const QString& conversationId, const QString& senderSsoId, const QString& kind,
                                     const QString& body, const Json& payload, const QList<User>& users) {
    Conversation* c = conversation(conversationId);
    if (!c) return;
    Message m;
    m.senderSsoId = senderSsoId.isEmpty() ? kAgentId : senderSsoId;
    m.kind = kind;
    m.body = body;
    m.payload = payload;
    post(*c, std::move(m), users);
}

void ChatService::publishOn(const QString& conversationId, const char* event, Json data) const {
    publish(QStringLiteral("chat:") + conversationId, event, std::move(data));
}

void ChatService::startTyping(const Conversation& c, const QString& ssoId, const QList<User>& users) {
    m_typing.insert({c.id, ssoId});
    publish(QStringLiteral("chat:") + c.id, "typing.started",
            Json{{"conversation_id", text(c.id)}, {"user", senderJson(ssoId, users)}});
}

ChatService::Conversation* ChatService::conversationOf(const QString& idOrTitle, const QString& ssoId,
                                                       const QList<User>& users) {
    for (Conversation& c : m_conversations) {
        if (!isMember(c.id, ssoId)) continue;
        if (c.id == idOrTitle || titleFor(c, ssoId, users).compare(idOrTitle, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

bool ChatService::say(const QString& conversation, const QString& ssoId, const QString& body,
                      const QList<User>& users) {
    Conversation* c = conversationOf(conversation, ssoId, users);
    if (!c || body.trimmed().isEmpty()) return false;
    Message m;
    m.senderSsoId = ssoId;
    m.body = body;
    m.clientMsgId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m.createdAt = QDateTime::currentDateTimeUtc();
    post(*c, std::move(m), users);
    return true;
}

bool ChatService::type(const QString& conversation, const QString& ssoId, const QList<User>& users) {
    Conversation* c = conversationOf(conversation, ssoId, users);
    if (!c) return false;
    startTyping(*c, ssoId, users);
    return true;
}

// --- sample data ---

ChatService::SampleConversations ChatService::addSampleData(qint64 organizationId, const QList<User>& users,
                                                            const QDateTime& now) {
    QStringList people;
    for (const User& u : users)
        if (u.organizations.contains(organizationId)) people << u.ssoId;
    if (people.size() < 2) return {};
    const QString ana = people[0];
    const QString lee = people[1];
    const QDateTime start = now.toUTC().addDays(-3);
    auto conversationOf = [&](QString kind, QString name, QStringList members) {
        Conversation c;
        c.id = nextId("c");
        c.organizationId = organizationId;
        c.kind = std::move(kind);
        c.name = std::move(name);
        c.isPrivate = c.kind == QLatin1String("dm");
        c.createdAt = start;
        for (qsizetype i = 0; i < members.size(); ++i)
            c.members.append(
                {members[i], i == 0 ? QStringLiteral("admin") : QStringLiteral("member"), start, 0, {}, {}});
        m_conversations.append(c);
        return c.id;
    };
    // A message `minutesAgo` before `now`.
    auto say = [&](const QString& conversationId, const QString& sender, QString body, int minutesAgo) -> Message& {
        Message m;
        m.senderSsoId = sender;
        m.body = std::move(body);
        m.createdAt = now.toUTC().addSecs(-60 * qint64(minutesAgo));
        for (const QString& id : mentionsIn(m.body)) m.mentioned << id;
        return seed(*conversation(conversationId), m);
    };
    auto event = [&](const QString& conversationId, const QString& by, Json systemEvent, int minutesAgo) -> Message& {
        Message& m =
            say(conversationId, by, QString::fromStdString(systemEvent.at("type").get<std::string>()), minutesAgo);
        m.kind = QStringLiteral("system");
        m.systemEvent = std::move(systemEvent);
        return m;
    };
    auto readUpTo = [&](const QString& conversationId, const QString& ssoId, qint64 seq) {
        for (Member& m : conversation(conversationId)->members)
            if (m.ssoId == ssoId) m.lastReadSeq = seq;
    };

    // The two users' direct conversation: the last two messages are new to the first user.
    const QString direct = conversationOf(QStringLiteral("dm"), QString(), {ana, lee});
    say(direct, lee, QStringLiteral("Morning! Did you see the new onboarding flow?"), 180);
    say(direct, ana, QStringLiteral("Yes, it looks great. A few spacing fixes are left."), 176);
    say(direct, lee, QStringLiteral("Can you send me the list?"), 175);
    say(direct, ana, QStringLiteral("Sure, I'll put it in Launch crew."), 170);
    say(direct, lee, QStringLiteral("Thanks! Lunch at one?"), 14);
    say(direct, lee, QStringLiteral("<@%1> the client call moved to 3 pm").arg(ana), 12);

    // A group with a thread, a pin, an image, a poll, system events, a meeting and a few dozen messages.
    const QString group = conversationOf(QStringLiteral("group"), QStringLiteral("Launch crew"), {ana, lee});
    event(group, ana, Json{{"type", "member_added"}, {"sso_id", text(lee)}, {"by", text(ana)}}, 4300);
    say(group, ana, QStringLiteral("Welcome to the launch crew! This is where we track the release."), 4290);
    say(group, lee, QStringLiteral("Thanks! I'll post the checklist here."), 4280);
    Message& checklist = say(
        group, lee, QStringLiteral("Release checklist: QA sign-off, store listing, press kit, support macros."), 4270);
    checklist.pin = QPair<QDateTime, QString>(checklist.createdAt.addSecs(300), ana);
    const qint64 checklistSeq = checklist.seq;
    say(group, ana, QStringLiteral("QA sign-off is done for the desktop build."), 4200).threadSeq = checklistSeq;
    say(group, lee, QStringLiteral("Store listing copy is in review."), 4100).threadSeq = checklistSeq;
    say(group, ana, QStringLiteral("The press kit goes out on Thursday."), 4000).threadSeq = checklistSeq;
    m_attachments.insert(QStringLiteral("att-launch-board"), {QStringLiteral("att-launch-board"),
                                                              kSampleImage,
                                                              QStringLiteral("image/png"),
                                                              QStringLiteral("image"),
                                                              samplePng().size(),
                                                              4,
                                                              3,
                                                              std::nullopt,
                                                              std::nullopt,
                                                              {}});
    Message& board = say(group, ana, QStringLiteral("The launch board as of today"), 3000);
    board.kind = QStringLiteral("file");
    board.attachmentIds = {QStringLiteral("att-launch-board")};
    board.reactions = {{QStringLiteral("👍"), {lee}}, {QStringLiteral("🎉"), {lee, ana}}};
    Message& poll = say(group, ana, QStringLiteral("Which day for the launch party?"), 2900);
    poll.kind = QStringLiteral("poll");
    poll.poll =
        Json{{"question", "Which day for the launch party?"},
             {"anonymous", false},
             {"multiple", false},
             {"closes_at", iso(now.addDays(2))},
             {"closed_at", nullptr},
             {"options", Json::array({Json{{"id", 1}, {"text", "Thursday"}}, Json{{"id", 2}, {"text", "Friday"}},
                                      Json{{"id", 3}, {"text", "Monday"}}})}};
    poll.votes = {{1, {ana}}, {2, {lee}}};
    m_attachments.insert(QStringLiteral("att-crew-voice"), {QStringLiteral("att-crew-voice"),
                                                            kSampleVoice,
                                                            QStringLiteral("audio/wav"),
                                                            QStringLiteral("voice"),
                                                            sampleVoice().size(),
                                                            std::nullopt,
                                                            std::nullopt,
                                                            std::nullopt,
                                                            std::nullopt,
                                                            {}});
    Message& voice = say(group, lee, QString(), 2850);
    voice.kind = QStringLiteral("file");
    voice.attachmentIds = {QStringLiteral("att-crew-voice")};
    event(
        group, ana,
        Json{{"type", "conversation_renamed"}, {"old_name", "Launch"}, {"new_name", "Launch crew"}, {"by", text(ana)}},
        2800);
    Meeting review;
    review.id = nextId("mt");
    review.organizationId = organizationId;
    review.conversationId = group;
    review.code = QStringLiteral("lnc-revw-crw");
    review.title = QStringLiteral("Launch review");
    review.startsAt = QDateTime(now.toUTC().date().addDays(1), QTime(10, 0), Qt::UTC);
    review.durationMinutes = 45;
    review.timezone = QStringLiteral("Europe/Bucharest");
    review.reminderMinutes = 10;
    review.createdBy = ana;
    review.createdAt = now.toUTC().addSecs(-2700 * 60);
    review.invitations = {{ana, QStringLiteral("accepted")}, {lee, QStringLiteral("tentative")}};
    m_meetings.append(review);
    Message& card =
        event(group, ana,
              Json{{"type", "meeting_scheduled"}, {"meeting_id", text(review.id)}, {"title", "Launch review"}}, 2700);
    card.meeting = meetingJson(review, users);
    // The notes of last week's planning call.
    Message& notes = say(group, QString(), QStringLiteral("Meeting notes: Launch planning"), 2650);
    notes.kind = QStringLiteral("notes");
    notes.meetingNotes =
        Json{{"transcription_id", "tr-launch-planning"},
             {"call_id", "call-launch-planning"},
             {"status", "ready"},
             {"duration_seconds", 1860},
             {"people", 2},
             {"summary",
              {{"title", "Launch planning"},
               {"overview", "The crew agreed the launch order and who owns the last open items."},
               {"decisions", Json::array({"Ship the desktop build first", "Press kit goes out on Thursday"})},
               {"action_items", Json::array({Json{{"text", "Finish the support macros"}, {"owner_name", "Lee"}},
                                             Json{{"text", "Book the launch party venue"}, {"owner_name", "Ana"}}})},
               {"open_questions", Json::array({"Do we invite the beta group?"})},
               {"topics",
                Json::array({Json{{"title", "Release order"}, {"summary", "Desktop first, phones a week later."}}})}}}};
    static const char* const chatter[] = {
        "Copy for the store listing is final.",
        "Screenshots are exported in all sizes.",
        "Support macros need one more pass.",
        "I'll take the macros.",
        "Release notes draft is in the doc.",
        "Looks good, two typos fixed.",
        "Beta feedback: sign-in is faster now.",
        "Crash rate is flat since Tuesday.",
        "Marketing wants the launch video by Friday.",
        "The video cut is ready for review.",
        "Pricing page goes live with the release.",
        "Legal approved the new terms.",
        "Should we invite the beta group to the party?",
        "Yes, let's do it.",
    };
    for (int i = 0; i < 24; ++i) {
        Message& m = say(group, i % 2 ? lee : ana, QString::fromUtf8(chatter[i % 14]), 2600 - i * 100);
        if (i == 5) m.replyToSeq = checklistSeq;
        if (i % 6 == 2) m.reactions = {{QStringLiteral("👍"), {i % 2 ? ana : lee}}};
    }
    Attachment teaser{QStringLiteral("att-launch-teaser"),
                      kSampleVideo,
                      QStringLiteral("video/mp4"),
                      QStringLiteral("video"),
                      sampleFile(kSampleVideo).size(),
                      480,
                      270,
                      kSampleVideoThumbnail,
                      std::nullopt,
                      {}};
    m_attachments.insert(teaser.id, teaser);
    Message& cut = say(group, lee, QStringLiteral("The teaser cut for the launch"), 200);
    cut.kind = QStringLiteral("file");
    cut.attachmentIds = {teaser.id};
    say(group, lee, QStringLiteral("<!all> final go/no-go tomorrow after the review."), 30).mentionsAll = true;
    readUpTo(group, ana, conversation(group)->lastSeq - 4);

    // A channel of weekly updates with a pinned message and a link.
    const QString channel = conversationOf(QStringLiteral("channel"), QStringLiteral("Announcements"), {ana, lee});
    conversation(channel)->topic = QStringLiteral("News for the whole studio");
    for (int week = 1; week <= 26; ++week) {
        Message& m =
            say(channel, week % 3 ? ana : lee,
                QStringLiteral("Weekly update #%1: the studio shipped %2 improvements.").arg(week).arg(week + 3),
                4000 - week * 140);
        if (week == 20) {
            m.body += QStringLiteral(" Changelog: https://quorvel.test/changelog");
            m.pin = QPair<QDateTime, QString>(m.createdAt, ana);
        }
    }
    readUpTo(channel, ana, conversation(channel)->lastSeq);

    // A conversation with the AI assistant.
    const QString agent = conversationOf(QStringLiteral("agent"), kAgentName, {ana});
    conversation(agent)->agentId = kAgentId;
    say(agent, ana, QStringLiteral("Summarise yesterday's launch crew discussion."), 600);
    Message& answer = say(agent, kAgentId,
                          QStringLiteral("The crew finished the store listing and the screenshots, the macros need "
                                         "one more pass, and the launch review is tomorrow at 10:00."),
                          599);
    answer.kind = QStringLiteral("agent");
    answer.payload = Json{{"run_id", "run-sample"}, {"status", "completed"}};
    readUpTo(agent, ana, conversation(agent)->lastSeq);

    // A meeting's own conversation with messages the first user has not read:
    // the unread summary counts them under "meetings".
    const QString sync = conversationOf(QStringLiteral("group"), QStringLiteral("Design sync"), {lee, ana});
    conversation(sync)->isMeeting = true;
    say(sync, lee, QStringLiteral("Agenda: the onboarding flow and the icon set."), 240);
    say(sync, lee, QStringLiteral("Notes from last week are in the doc."), 235);
    say(sync, lee, QStringLiteral("<@%1> can you bring the new mock-ups?").arg(ana), 230);

    // A small group the two users review designs in, read to the end.
    const QString crit = conversationOf(QStringLiteral("group"), QStringLiteral("Design crit"), {ana, lee});
    say(crit, lee, QStringLiteral("Crit at four: the settings screens."), 400);
    say(crit, ana, QStringLiteral("I'll bring the empty states."), 395);
    say(crit, lee, QStringLiteral("Great, post the frames here first."), 390);
    readUpTo(crit, ana, conversation(crit)->lastSeq);

    // A fuller list: groups, channels, agent chats and a read meeting
    // conversation, about forty conversations in all; some unread, one
    // muted, one archived.
    static const char* const groups[] = {"Brand refresh", "Hiring loop",   "Q3 planning",    "Website rebuild",
                                         "Office move",   "Mobile beta",   "Customer calls", "Pricing study",
                                         "Data cleanup",  "Accessibility", "Partner portal", "Icon set",
                                         "Offsite",       "Support rota",  "Release train"};
    static const char* const channels[] = {"General",     "Random",     "Design reviews", "Engineering",
                                           "Sales wins",  "Ops alerts", "Reading list",   "Kudos",
                                           "Infra notes", "Feedback",   "Town hall"};
    static const char* const lines[] = {"Draft is up for review.",  "Moved the deadline to Friday.",
                                        "Can someone take a look?", "Done, thanks!",
                                        "Notes are in the doc.",    "Let's sync tomorrow."};
    int minutes = 300;
    auto fill = [&](const QString& id, int count, int unread) {
        for (int i = 0; i < count; ++i)
            say(id, i % 2 ? lee : ana, QString::fromUtf8(lines[(i + minutes) % 6]), minutes + (count - i) * 7);
        minutes += 90;
        readUpTo(id, ana, std::max<qint64>(0, conversation(id)->lastSeq - unread));
    };
    for (int i = 0; i < 15; ++i)
        fill(conversationOf(QStringLiteral("group"), QString::fromUtf8(groups[i]), {ana, lee}), 4 + i % 3,
             i % 4 == 0 ? 2 : 0);
    for (int i = 0; i < 11; ++i)
        fill(conversationOf(QStringLiteral("channel"), QString::fromUtf8(channels[i]), {ana, lee}), 3 + i % 4,
             i % 5 == 1 ? 1 : 0);
    for (const char* topic : {"Research helper", "Copy editor", "Meeting prep"}) {
        const QString chat = conversationOf(QStringLiteral("agent"), QString::fromUtf8(topic), {ana});
        conversation(chat)->agentId = kAgentId;
        fill(chat, 2, 0);
    }
    const QString retro = conversationOf(QStringLiteral("group"), QStringLiteral("Sprint retro"), {ana, lee});
    conversation(retro)->isMeeting = true;
    fill(retro, 3, 0);
    // Muted: its new messages make no sound and no toast.
    const QString muted = conversationOf(QStringLiteral("channel"), QStringLiteral("Bot noise"), {ana, lee});
    fill(muted, 5, 3);
    for (Member& m : conversation(muted)->members)
        if (m.ssoId == ana) m.mutedAt = start;
    const QString archived = conversationOf(QStringLiteral("group"), QStringLiteral("Old launch"), {ana, lee});
    fill(archived, 2, 0);
    conversation(archived)->archivedAt = start;

    // Meetings around today, at local times: a weekday stand-up, a review
    // that waits for the first user's answer and is joined by its code, two
    // that overlap, and the meetings of the two meeting conversations with
    // unread messages (3 and 150).
    const QDate today = now.toLocalTime().date();
    auto at = [&](int days, int hour, int minute) {
        return QDateTime(today.addDays(days), QTime(hour, minute)).toUTC();
    };
    auto meetingOf = [&](const QString& title, const QDateTime& startsAt, qint64 minutes, const QString& creator,
                         std::optional<QString> conversationId, QList<QPair<QString, QString>> invitations) {
        Meeting m;
        m.id = nextId("mt");
        m.organizationId = organizationId;
        m.conversationId = std::move(conversationId);
        m.code = QStringLiteral("%1-%2").arg(title.left(3).toLower()).arg(m.id.right(4));
        m.title = title;
        m.startsAt = startsAt;
        m.durationMinutes = minutes;
        m.timezone = QStringLiteral("Europe/Bucharest");
        m.reminderMinutes = 10;
        m.createdBy = creator;
        m.createdAt = start;
        m.invitations = std::move(invitations);
        m_meetings.append(m);
        return &m_meetings.last();
    };
    auto idOf = [&](const char* title) {
        for (const Conversation& c : m_conversations)
            if (c.organizationId == organizationId && c.name == QLatin1String(title)) return c.id;
        return QString();
    };
    int mondayOffset = 1 - today.dayOfWeek();
    meetingOf(QStringLiteral("Daily stand-up"), at(mondayOffset - 14, 9, 30), 15, lee, idOf("Mobile beta"),
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}})
        ->repeat = QStringLiteral("weekdays");
    // The review's conversation has only its organiser: the first user joins it by its code.
    const QString reviewRoom = conversationOf(QStringLiteral("group"), QStringLiteral("Design review"), {lee});
    conversation(reviewRoom)->isMeeting = true;
    meetingOf(QStringLiteral("Design review"), at(0, 15, 0), 60, lee, reviewRoom,
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("none")}})
        ->code = QStringLiteral("dsg-revw-now");
    meetingOf(QStringLiteral("Budget check-in"), at(0, 11, 0), 60, lee, idOf("Q3 planning"),
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}});
    meetingOf(QStringLiteral("Vendor call"), at(0, 11, 30), 60, ana, idOf("Customer calls"),
              {{ana, QStringLiteral("accepted")},
               {lee, QStringLiteral("tentative")},
               {QStringLiteral("vendor@partner.test"), QStringLiteral("none")}});
    meetingOf(QStringLiteral("Design sync"), at(-1, 16, 0), 30, lee, sync,
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}});
    for (int i = 0; i < 150; ++i)
        say(retro, lee, QStringLiteral("Retro note %1: %2").arg(i + 1).arg(QString::fromUtf8(lines[i % 6])), 200 - i);
    meetingOf(QStringLiteral("Sprint retro"), at(2, 16, 30), 45, lee, retro,
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}});
    // A meeting a few minutes after the stand-in starts, with guests: the home page offers to join it.
    meetingOf(QStringLiteral("Client kickoff"), now.toUTC().addSecs(7 * 60), 30, lee, idOf("Customer calls"),
              {{lee, QStringLiteral("accepted")},
               {ana, QStringLiteral("accepted")},
               {QStringLiteral("client@partner.test"), QStringLiteral("none")}});
    return {direct, group};
}

namespace {
// A PNG of `width` x `height` pixels in one colour with a lighter band, for the sample pictures.
QByteArray solidPng(int width, int height, quint32 rgb) {
    auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](quint32 v) {
        QByteArray b;
        for (int i = 3; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc(body));
    };
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        const bool band = y > height / 2 && y < height * 3 / 4;
        for (int x = 0; x < width; ++x)
            for (int shift : {16, 8, 0}) {
                const int v = int((rgb >> shift) & 0xFF);
                raw.append(char(band ? v + (255 - v) / 3 : v));
            }
    }
    QByteArray header = be32(quint32(width)) + be32(quint32(height));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    const QByteArray compressed = qCompress(raw).mid(4);  // the zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", {});
}
}  // namespace

void ChatService::addPeopleSample(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    QStringList people;
    for (const User& u : users)
        if (u.organizations.contains(organizationId) && u.active && !u.archived && !u.ssoId.isEmpty())
            people << u.ssoId;
    if (people.size() < 8) return;
    const QString ana = people[0];
    const QString lee = people[1];
    m_statuses[lee] = {QStringLiteral("In the studio until six"), QStringLiteral("🎨"), std::nullopt};

    Conversation* crit = nullptr;
    for (Conversation& c : m_conversations)
        if (c.organizationId == organizationId && c.name == QLatin1String("Design crit")) crit = &c;
    if (!crit) return;
    const QDateTime start = now.toUTC().addDays(-62);
    crit->createdAt = start;
    // Eight members: a colleague owns the group, the first user and one more colleague are admins.
    crit->members = {{people[2], QStringLiteral("owner"), start, 0, {}, {}},
                     {ana, QStringLiteral("admin"), start, 0, {}, {}},
                     {people[12], QStringLiteral("admin"), start, 0, {}, {}},
                     {lee, QStringLiteral("member"), start, 0, {}, {}},
                     {people[3], QStringLiteral("member"), start, 0, {}, {}},
                     {people[5], QStringLiteral("member"), start, 0, {}, {}},
                     {people[31], QStringLiteral("member"), start, 0, {}, {}},
                     {people[37], QStringLiteral("member"), start, 0, {}, {}}};
    // Two months of shared work before the messages it already has, oldest first.
    const QList<Message> recent = crit->messages;
    crit->messages.clear();
    crit->lastSeq = 0;
    struct Shared {
        int daysAgo;
        int sender;  // index into the members
        QString body;
        QString file;  // empty: a text or a link
        QString kind;  // "image", "file" or "voice"
        qint64 size;
    };
    const QList<Shared> history = {
        {58, 0, QStringLiteral("Kick-off board for the settings redesign"), QStringLiteral("settings-kickoff.png"),
         QStringLiteral("image"), 0},
        {57, 2, QStringLiteral("Research summary"), QStringLiteral("Settings research.pdf"), QStringLiteral("file"),
         2457600},
        {55, 1, QStringLiteral("Reference: https://quorvel.test/design/settings-patterns"), {}, {}, 0},
        {54, 4, QString(), QStringLiteral("crit-note-1.wav"), QStringLiteral("voice"), 0},
        {52, 3, QStringLiteral("First sketches"), QStringLiteral("sketches-round-1.png"), QStringLiteral("image"), 0},
        {50, 5, QStringLiteral("Usability numbers"), QStringLiteral("Usability scores.xlsx"), QStringLiteral("file"),
         48300},
        {47, 1, QStringLiteral("Copy deck"), QStringLiteral("Settings copy.docx"), QStringLiteral("file"), 10239},
        {45, 6, QStringLiteral("Frames v1"), QStringLiteral("Settings v1.fig"), QStringLiteral("file"), 7340032},
        {44, 2, QStringLiteral("Colour study"), QStringLiteral("colour-study.png"), QStringLiteral("image"), 0},
        {41, 7, QStringLiteral("Icon licences"), QStringLiteral("licences.txt"), QStringLiteral("file"), 1023},
        {38, 0, QString(), QStringLiteral("crit-note-2.wav"), QStringLiteral("voice"), 0},
        {36, 3, QStringLiteral("Inspiration: https://www.quorvel.test/blog/calm-interfaces"), {}, {}, 0},
        {30, 1, QStringLiteral("Empty states, round two"), QStringLiteral("empty-states.png"), QStringLiteral("image"),
         0},
        {27, 4, QStringLiteral("Crit recording notes"), QStringLiteral("Crit notes.pdf"), QStringLiteral("file"),
         1048576},
        {22, 2, QStringLiteral("Dark mode pass"), QStringLiteral("dark-mode.png"), QStringLiteral("image"), 0},
        {18, 5, QStringLiteral("Motion spec: https://quorvel.test/design/motion"), {}, {}, 0},
        {12, 6, QStringLiteral("Frames v2"), QStringLiteral("Settings v2.fig"), QStringLiteral("file"), 9437184},
        {9, 1, QString(), QStringLiteral("crit-note-3.wav"), QStringLiteral("voice"), 0},
        {6, 0, QStringLiteral("Final toggles"), QStringLiteral("final-toggles.png"), QStringLiteral("image"), 0},
        {5, 7, QStringLiteral("Handoff checklist"), QStringLiteral("Handoff.docx"), QStringLiteral("file"), 23552},
        {3, 1, QStringLiteral("Spacing grid"), QStringLiteral("spacing-grid.png"), QStringLiteral("image"), 0},
        {2, 3, QStringLiteral("Archive of the old screens"), QStringLiteral("old-screens.zip"), QStringLiteral("file"),
         15728640},
    };
    const quint32 colours[] = {0x0F766E, 0x2563EB, 0x7C3AED, 0xE5A400, 0xDC2626, 0x0E9F6E, 0x475569, 0xBE123C};
    int picture = 0;
    for (const Shared& item : history) {
        Message m;
        m.senderSsoId = crit->members[item.sender].ssoId;
        m.body = item.body;
        m.createdAt = now.toUTC().addDays(-item.daysAgo).addSecs(-3600 * (item.sender + 1));
        if (!item.file.isEmpty()) {
            Attachment a;
            a.id = QStringLiteral("att-crit-") + QString::number(m_attachments.size() + 1);
            a.filename = item.file;
            a.kind = item.kind;
            if (item.kind == QLatin1String("image")) {
                const QByteArray png = solidPng(48, 36, colours[picture++ % 8]);
                m_pictures.insert(item.file, png);
                a.contentType = QStringLiteral("image/png");
                a.size = png.size();
                a.width = 48;
                a.height = 36;
            } else if (item.kind == QLatin1String("voice")) {
                a.filename = kSampleVoice;
                a.contentType = QStringLiteral("audio/wav");
                a.size = sampleVoice().size();
                a.durationMs = 2000;
                for (int i = 0; i < 28; ++i) a.waveform << 20 + (i * 37 + item.daysAgo * 11) % 80;
            } else {
                a.kind = QStringLiteral("file");
                a.contentType = QStringLiteral("application/octet-stream");
                a.size = item.size;
            }
            m_attachments.insert(a.id, a);
            m.kind = QStringLiteral("file");
            m.attachmentIds = {a.id};
        }
        seed(*crit, m);
    }
    for (const Message& m : recent) seed(*crit, m);
    for (Member& m : crit->members) m.lastReadSeq = crit->lastSeq;

    // A channel of 120: the first user, the colleagues, and guests outside the directory.
    Conversation community;
    community.id = nextId("c");
    community.organizationId = organizationId;
    community.kind = QStringLiteral("channel");
    community.name = QStringLiteral("Studio community");
    community.topic = QStringLiteral("Open channel for the studio's friends and partners");
    community.createdAt = start;
    community.members.append({ana, QStringLiteral("owner"), start, 0, {}, {}});
    for (const QString& id : people.mid(1)) community.members.append({id, QStringLiteral("member"), start, 0, {}, {}});
    static const char* const firsts[] = {"Alex",  "Bianca", "Cyrus", "Dana", "Emil", "Farah", "Gabe",
                                         "Hedda", "Ivo",    "Jana",  "Kofi", "Lars", "Mina"};
    static const char* const lasts[] = {"Abbott", "Brandt", "Castillo", "Dimitrov", "Eklund", "Fontaine"};
    for (int i = 0; community.members.size() < 120; ++i) {
        const QString id = QStringLiteral("sso-guest-%1").arg(i + 1);
        m_guests.insert(id, {QString::fromLatin1(firsts[i % 13]), QString::fromLatin1(lasts[(i / 13) % 6])});
        community.members.append({id, QStringLiteral("member"), start, 0, {}, {}});
    }
    m_conversations.append(community);
    Message welcome;
    welcome.senderSsoId = ana;
    welcome.body = QStringLiteral("Welcome to the studio community!");
    welcome.createdAt = now.toUTC().addDays(-1);
    seed(*conversation(community.id), welcome);
}

bool ChatService::actAs(const QString& ssoId, qint64 organizationId, const QByteArray& method, const QString& what,
                        const Json& body, const QList<User>& users) {
    RecordedRequest request;
    request.method = method;
    request.path = QStringLiteral("/chat/api/me/") + what + QLatin1Char('/');
    request.body = QByteArray::fromStdString(body.dump());
    return meRoute(what, request, RequestFields(body, "the body"), Caller{0, ssoId, organizationId}, users).status <
           300;
}

// --- routes ---

std::optional<FakeReply> ChatService::open(const QString& path, const RecordedRequest& request) const {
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
    return m_uploads->download(path, request);
}

FakeReply ChatService::handle(const QString& path, const RecordedRequest& request, const Caller& caller,
                              const QList<User>& users) {
    if (auto upload = m_uploads->handle(path, request, {caller.userId, caller.organizationId})) return *upload;
    const RequestFields body(request);
    const QStringList s = segmentsOf(request);
    const QByteArray& m = request.method;
    if (s.size() < 3 || s.first() != QLatin1String("api") || !s.last().isEmpty()) return kNotFound;
    const QStringList rest = s.mid(2, s.size() - 3);  // after "api/<area>/", without the closing ""
    const QString area = s[1];
    if (area == QLatin1String("conversations")) {
        if (rest.isEmpty()) {
            if (m == "GET") return conversations(request, caller, users, false);
            if (m == "POST") return createConversation(body, caller, users);
            return kNotFound;
        }
        if (rest.size() == 1 && rest[0] == QLatin1String("agent") && m == "GET")
            return conversations(request, caller, users, true);
        if (rest.size() == 1 && rest[0] == QLatin1String("dm") && m == "POST") return createDirect(body, caller, users);
        if (rest.size() == 1 && rest[0] == QLatin1String("unread-summary") && m == "GET") return unreadSummary(caller);
        if (rest.size() == 1 && rest[0] == QLatin1String("read-all") && m == "POST") return readAll(body, caller);
        Conversation* c = conversation(rest[0]);
        if (!c || c->organizationId != caller.organizationId) return kNotFound;
        if (!isMember(c->id, caller.ssoId)) return kNotMember;
        return conversationRoute(*c, rest.mid(1), request, body, caller, users);
    }
    if (area == QLatin1String("messages") && !rest.isEmpty())
        return messageRoute(rest[0], rest.mid(1), request, body, caller, users);
    if (area == QLatin1String("me") && rest.size() == 1) return meRoute(rest[0], request, body, caller, users);
    if (area == QLatin1String("meetings")) return meetingRoute(rest, request, body, caller, users);
    return kNotFound;
}

FakeReply ChatService::conversations(const RecordedRequest& request, const Caller& caller, const QList<User>& users,
                                     bool agentsOnly) const {
    const QString search = RequestFields::query(request, "q").trimmed();
    const QStringList kinds = request.query.allQueryItemValues(QStringLiteral("kind"), QUrl::FullyDecoded);
    const auto meeting = queryFlag(request, "meeting");
    const bool agents = queryFlag(request, "agents").value_or(false);
    const QString agentId = RequestFields::query(request, "agent_id");
    QList<const Conversation*> found;
    for (const Conversation& c : m_conversations) {
        if (c.organizationId != caller.organizationId || !isMember(c.id, caller.ssoId)) continue;
        const bool agent = c.kind == QLatin1String("agent");
        if (agentsOnly ? !agent || (!agentId.isEmpty() && c.agentId != agentId) : agent && !agents) continue;
        if (!kinds.isEmpty() && !kinds.contains(c.kind)) continue;
        if (meeting && *meeting != c.isMeeting) continue;
        if (!search.isEmpty() && !titleFor(c, caller.ssoId, users).contains(search, Qt::CaseInsensitive)) continue;
        found << &c;
    }
    // The newest activity first.
    auto lastActivity = [](const Conversation* c) {
        return c->messages.isEmpty() ? c->createdAt : c->messages.last().createdAt;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const Conversation* a, const Conversation* b) { return lastActivity(a) > lastActivity(b); });
    QList<Json> items;
    for (const Conversation* c : found) items << conversationJson(*c, caller.ssoId, users);
    return FakeReply::json(200, cursorPage(items, cursorOf(request), limitOf(request, agentsOnly ? 20 : 50)));
}

FakeReply ChatService::createConversation(const RequestFields& body, const Caller& caller, const QList<User>& users) {
    const QString kind = body.text("kind", {});
    if (kind != QLatin1String("group") && kind != QLatin1String("channel"))
        return fieldError("kind", "Only groups and channels are created here.");
    const QString name = body.text("name", {}).trimmed();
    // A group may start without a name; its members name it.
    if (name.isEmpty() && kind == QLatin1String("channel")) return fieldError("name", "A channel needs a name.");
    const auto memberIds = body.texts("member_sso_ids");
    if (!memberIds) return fieldError("member_sso_ids", "A list of SSO ids is required.");
    Conversation c;
    c.id = nextId("c");
    c.organizationId = caller.organizationId;
    c.kind = kind;
    c.name = name;
    c.topic = body.text("topic", {});
    c.isPrivate = body.flag("is_private", false);
    c.createdAt = QDateTime::currentDateTimeUtc();
    c.members.append({caller.ssoId, QStringLiteral("admin"), c.createdAt, 0, {}, {}});
    for (const QString& id : *memberIds) {
        const User* u = userBySsoId(id, users);
        if (!u || !u->organizations.contains(caller.organizationId))
            return fieldError("member_sso_ids", "Every member must belong to the organization.");
        const bool known =
            std::any_of(c.members.begin(), c.members.end(), [&](const Member& m) { return m.ssoId == id; });
        if (!known) c.members.append({id, QStringLiteral("member"), c.createdAt, 0, {}, {}});
    }
    m_conversations.append(c);
    publishToMembers(c, "conversation.added", [&](const QString& ssoId) { return conversationJson(c, ssoId, users); });
    return FakeReply::json(201, conversationJson(c, caller.ssoId, users));
}

FakeReply ChatService::createDirect(const RequestFields& body, const Caller& caller, const QList<User>& users) {
    const QString other = body.text("sso_id", {});
    const User* u = userBySsoId(other, users);
    if (!u || !u->organizations.contains(caller.organizationId) || other == caller.ssoId)
        return fieldError("sso_id", "No such colleague in this organization.");
    for (const Conversation& c : m_conversations)
        if (c.organizationId == caller.organizationId && c.kind == QLatin1String("dm") &&
            isMember(c.id, caller.ssoId) && isMember(c.id, other))
            return FakeReply::json(200, conversationJson(c, caller.ssoId, users));
    Conversation c;
    c.id = nextId("c");
    c.organizationId = caller.organizationId;
    c.kind = QStringLiteral("dm");
    c.isPrivate = true;
    c.createdAt = QDateTime::currentDateTimeUtc();
    c.members = {{caller.ssoId, QStringLiteral("member"), c.createdAt, 0, {}, {}},
                 {other, QStringLiteral("member"), c.createdAt, 0, {}, {}}};
    m_conversations.append(c);
    publishToMembers(c, "conversation.added", [&](const QString& ssoId) { return conversationJson(c, ssoId, users); });
    return FakeReply::json(201, conversationJson(c, caller.ssoId, users));
}

FakeReply ChatService::unreadSummary(const Caller& caller) const {
    auto counts = [] { return Json{{"unread_conversations", 0}, {"total_unread", 0}, {"total_unread_mentions", 0}}; };
    auto add = [](Json& into, qint64 unread, qint64 mentions) {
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
            if (!byKind.contains(c.kind.toStdString())) byKind[c.kind.toStdString()] = counts();
            add(byKind[c.kind.toStdString()], unread, mentions);
            if (c.isMeeting) add(meetings, unread, mentions);
        }
    }
    total["by_kind"] = byKind;
    total["meetings"] = meetings;
    return FakeReply::json(200, total);
}

FakeReply ChatService::readAll(const RequestFields& body, const Caller& caller) {
    const QStringList only = body.texts("conversation_ids").value_or(QStringList());
    Json markers = Json::array();
    for (Conversation& c : m_conversations) {
        if (c.organizationId != caller.organizationId || (!only.isEmpty() && !only.contains(c.id))) continue;
        for (Member& m : c.members) {
            if (m.ssoId != caller.ssoId) continue;
            m.lastReadSeq = c.lastSeq;
            markers.push_back(Json{{"conversation_id", text(c.id)}, {"last_read_seq", c.lastSeq}});
        }
    }
    publish(QStringLiteral("user:") + caller.ssoId, "read.all", Json{{"conversations", markers}});
    return FakeReply::empty(204);
}

FakeReply ChatService::conversationRoute(Conversation& c, const QStringList& rest, const RecordedRequest& request,
                                         const RequestFields& body, const Caller& caller, const QList<User>& users) {
    const QByteArray& m = request.method;
    const QString channel = QStringLiteral("chat:") + c.id;
    Member* me = nullptr;
    for (Member& member : c.members)
        if (member.ssoId == caller.ssoId) me = &member;
    if (rest.isEmpty()) {
        if (m == "GET") return FakeReply::json(200, conversationJson(c, caller.ssoId, users));
        if (m != "PATCH") return kNotFound;
        if (const auto name = body.text("name")) {
            if (c.kind == QLatin1String("dm")) return fieldError("name", "A direct conversation has no name.");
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
        if (const auto archived = body.flag("archived"))
            c.archivedAt = *archived ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt;
        return FakeReply::json(200, conversationJson(c, caller.ssoId, users));
    }
    const QString what = rest[0];
    if (rest.size() == 1 && what == QLatin1String("read") && m == "POST") {
        const auto seq = body.integer("seq");
        if (!seq) return fieldError("seq", "A number is required.");
        me->lastReadSeq = std::clamp(*seq, qint64(0), c.lastSeq);
        publish(channel, "member.read",
                Json{{"conversation_id", text(c.id)}, {"sso_id", text(me->ssoId)}, {"last_read_seq", me->lastReadSeq}});
        publish(QStringLiteral("user:") + me->ssoId, "read.moved",
                Json{{"conversation_id", text(c.id)}, {"last_read_seq", me->lastReadSeq}});
        return FakeReply::empty(204);
    }
    if (rest.size() == 1 && what == QLatin1String("mute")) {
        if (m == "PUT") {
            std::optional<QDateTime> until;
            if (const auto text = body.text("until")) {
                until = timeOf(*text);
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
                if (!u || !u->organizations.contains(caller.organizationId))
                    return fieldError("sso_ids", "Every member must belong to the organization.");
                if (!isMember(c.id, id) && !added.contains(id)) added << id;
            }
            for (const QString& id : added) {
                c.members.append({id, QStringLiteral("member"), QDateTime::currentDateTimeUtc(), c.lastSeq, {}, {}});
                Message event;
                event.kind = QStringLiteral("system");
                event.body = QStringLiteral("member_added");
                event.systemEvent = Json{{"type", "member_added"}, {"sso_id", text(id)}, {"by", text(caller.ssoId)}};
                post(c, event, users);
                publish(QStringLiteral("user:") + id, "conversation.added", conversationJson(c, id, users));
            }
            return FakeReply::empty(204);
        }
        if (rest.size() == 2 && m == "DELETE") {
            const QString gone = rest[1];
            if (c.kind == QLatin1String("dm")) return fail(400, "Nobody leaves a direct conversation.");
            const bool manages = me->role == QLatin1String("admin") || me->role == QLatin1String("owner");
            if (gone != caller.ssoId && !manages)
                return fail(403, "Only an owner or an admin may remove other members.");
            if (!isMember(c.id, gone)) return kNotFound;
            const bool owner = std::any_of(c.members.begin(), c.members.end(), [&](const Member& member) {
                return member.ssoId == gone && member.role == QLatin1String("owner");
            });
            if (owner && gone != caller.ssoId) return fail(403, "The owner cannot be removed.");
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
        return ok ? thread(c, seq, request, caller, users) : kNotFound;
    }
    if (rest.size() == 1 && what == QLatin1String("pins") && m == "GET") {
        QList<const Message*> pinned;
        for (const Message& message : c.messages)
            if (message.pin && !message.deletedAt) pinned << &message;
        std::stable_sort(pinned.begin(), pinned.end(),
                         [](const Message* a, const Message* b) { return a->pin->first > b->pin->first; });
        Json results = Json::array();
        for (const Message* message : pinned) results.push_back(messageJson(c, *message, caller.ssoId, users));
        return FakeReply::json(200, Json{{"results", results}});
    }
    if (rest.size() == 1 && what == QLatin1String("shared") && m == "GET") return sharedItems(c, request, users);
    return kNotFound;
}

FakeReply ChatService::messages(const Conversation& c, const RecordedRequest& request, const Caller& caller,
                                const QList<User>& users) const {
    bool ok = false;
    const qint64 before = RequestFields::query(request, "before_seq").toLongLong(&ok);
    QList<const Message*> top;
    for (const Message& m : c.messages)
        if (!m.threadSeq && (!ok || m.seq < before)) top << &m;
    const qsizetype limit = limitOf(request, 50);
    const qsizetype first = std::max<qsizetype>(0, top.size() - limit);
    Json results = Json::array();
    for (qsizetype i = first; i < top.size(); ++i) results.push_back(messageJson(c, *top[i], caller.ssoId, users));
    return FakeReply::json(200,
                           Json{{"results", results}, {"has_more", first > 0}, {"conversation_last_seq", c.lastSeq}});
}

FakeReply ChatService::thread(const Conversation& c, qint64 seq, const RecordedRequest& request, const Caller& caller,
                              const QList<User>& users) const {
    const Message* root = nullptr;
    for (const Message& m : c.messages)
        if (m.seq == seq && !m.threadSeq) root = &m;
    if (!root) return kNotFound;
    bool ok = false;
    const qint64 before = RequestFields::query(request, "before_seq").toLongLong(&ok);
    QList<const Message*> replies;
    for (const Message& m : c.messages)
        if (m.threadSeq == seq && (!ok || m.seq < before)) replies << &m;
    const qsizetype limit = limitOf(request, 50);
    const qsizetype first = std::max<qsizetype>(0, replies.size() - limit);
    Json results = Json::array();
    for (qsizetype i = first; i < replies.size(); ++i)
        results.push_back(messageJson(c, *replies[i], caller.ssoId, users));
    return FakeReply::json(
        200, Json{{"post", messageJson(c, *root, caller.ssoId, users)}, {"results", results}, {"has_more", first > 0}});
}

FakeReply ChatService::sendMessage(Conversation& c, const RequestFields& body, const Caller& caller,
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
            if (!m_uploads->isConfirmed(id, {caller.userId, caller.organizationId}))
                return fieldError("attachment_ids", "Every attachment must be uploaded and confirmed.");
        m.attachmentIds = *ids;
    }
    if (m.body.isEmpty() && m.attachmentIds.isEmpty())
        return fieldError("body", "A message without attachments needs a text.");
    if (const auto replyTo = body.integer("reply_to_seq")) {
        const bool quotedExists = std::any_of(c.messages.begin(), c.messages.end(),
                                              [&](const Message& quoted) { return quoted.seq == *replyTo; });
        if (!quotedExists) return fieldError("reply_to_seq", "No such message.");
        m.replyToSeq = replyTo;
    }
    if (const auto threadSeq = body.integer("thread_seq")) {
        const bool rootExists = std::any_of(c.messages.begin(), c.messages.end(), [&](const Message& root) {
            return root.seq == *threadSeq && !root.threadSeq && !root.deletedAt;
        });
        if (!rootExists) return fieldError("thread_seq", "No such thread.");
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
    const Json answer = messageJson(c, stored, caller.ssoId, users);
    if (c.kind == QLatin1String("agent") && c.agentId && !stored.threadSeq) {
        // The assistant answers at once: one delta of its run, then the message.
        const QString runId = nextId("run");
        const QString reply = QStringLiteral(
                                  "Here is what I found about \"%1\": the stand-in has no model, so this "
                                  "answer is always the same.")
                                  .arg(stored.body.left(60));
        publish(QStringLiteral("chat:") + c.id, "agent.delta",
                Json{{"conversation_id", text(c.id)},
                     {"run_id", text(runId)},
                     {"seq", 1},
                     {"events", Json::array({Json{{"type", "text"}, {"text", text(reply)}}})}});
        Message agent;
        agent.senderSsoId = kAgentId;
        agent.kind = QStringLiteral("agent");
        agent.body = reply;
        agent.payload = Json{{"run_id", text(runId)}, {"status", "completed"}};
        post(c, agent, users);
    }
    return FakeReply::json(201, answer);
}

FakeReply ChatService::members(const Conversation& c, const RecordedRequest& request, const QList<User>& users) const {
    QList<Json> items;
    for (const Member& m : c.members) items << memberJson(m, users);
    return FakeReply::json(200, cursorPage(items, cursorOf(request), m_memberPageSize));
}

FakeReply ChatService::sharedItems(const Conversation& c, const RecordedRequest& request,
                                   const QList<User>& users) const {
    static const QRegularExpression link(QStringLiteral("https?://[^\\s<>\"]+"));
    const QString tab = RequestFields::query(request, "tab");
    QList<Json> items;
    for (auto it = c.messages.crbegin(); it != c.messages.crend(); ++it) {
        const Message& m = *it;
        if (m.deletedAt) continue;
        auto item = [&](Json attachment, Json url) {
            return Json{{"message_id", text(m.id)},
                        {"seq", m.seq},
                        {"sender", senderJson(m.senderSsoId, users)},
                        {"created_at", iso(m.createdAt)},
                        {"attachment", std::move(attachment)},
                        {"url", std::move(url)}};
        };
        if (tab == QLatin1String("links")) {
            for (auto match = link.globalMatch(m.body); match.hasNext();)
                items << item(nullptr, text(match.next().captured()));
            continue;
        }
        for (const QString& id : m.attachmentIds) {
            Json a = attachmentJson(id);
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

FakeReply ChatService::messageRoute(const QString& id, const QStringList& rest, const RecordedRequest& request,
                                    const RequestFields& body, const Caller& caller, const QList<User>& users) {
    Conversation* c = nullptr;
    Message* message = nullptr;
    for (Conversation& candidate : m_conversations)
        for (Message& m : candidate.messages)
            if (m.id == id && !m.deletedAt) {
                c = &candidate;
                message = &m;
            }
    if (!c || c->organizationId != caller.organizationId) return kNotFound;
    if (!isMember(c->id, caller.ssoId)) return kNotMember;
    const QString channel = QStringLiteral("chat:") + c->id;
    const QByteArray& m = request.method;
    const bool mine = message->senderSsoId == caller.ssoId;
    if (rest.isEmpty() && m == "PATCH") {
        if (!mine) return fail(403, "Only the author may edit a message.");
        const auto edited = body.text("body");
        if (!edited) return fieldError("body", "A text is required.");
        message->body = *edited;
        message->editedAt = QDateTime::currentDateTimeUtc();
        message->mentioned.clear();
        for (const QString& mentioned : mentionsIn(message->body))
            if (isMember(c->id, mentioned)) message->mentioned << mentioned;
        publish(channel, "message.edited", messageJson(*c, *message, QString(), users));
        return FakeReply::json(200, messageJson(*c, *message, caller.ssoId, users));
    }
    if (rest.isEmpty() && m == "DELETE") {
        if (!mine) return fail(403, "Only the author may delete a message.");
        message->deletedAt = QDateTime::currentDateTimeUtc();
        publish(channel, "message.deleted", Json{{"id", text(message->id)}, {"conversation_id", text(c->id)}});
        return FakeReply::empty(204);
    }
    if (rest.size() == 1 && rest[0] == QLatin1String("forward") && m == "POST") {
        const auto targets = body.texts("conversation_ids");
        if (!targets || targets->isEmpty())
            return fieldError("conversation_ids", "A list of conversations is required.");
        for (const QString& target : *targets) {
            const Conversation* to = conversation(target);
            if (!to || to->organizationId != caller.organizationId || !isMember(target, caller.ssoId) || to->archivedAt)
                return fieldError("conversation_ids", "You can forward only to your own open conversations.");
        }
        const Message source = *message;
        const QString sourceName = titleFor(*c, caller.ssoId, users);
        const QString sourceKind = c->kind;
        const QString sourceId = c->id;
        for (const QString& target : *targets) {
            Message forwarded;
            forwarded.senderSsoId = caller.ssoId;
            forwarded.body = body.text("body", {});
            forwarded.attachmentIds = source.attachmentIds;
            forwarded.forwarded = Json{{"message_id", text(source.id)},
                                       {"conversation_id", text(sourceId)},
                                       {"conversation_name", text(sourceName)},
                                       {"conversation_kind", text(sourceKind)},
                                       {"sender", senderJson(source.senderSsoId, users)},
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
            it = message->reactions.end() - 1;
        }
        if (it != message->reactions.end()) {
            if (add && !it->ssoIds.contains(caller.ssoId)) it->ssoIds << caller.ssoId;
            if (!add) it->ssoIds.removeAll(caller.ssoId);
            const qint64 count = it->ssoIds.size();
            if (count == 0) message->reactions.erase(it);
            publish(channel, "reaction.changed",
                    Json{{"conversation_id", text(c->id)},
                         {"message_id", text(message->id)},
                         {"emoji", text(emoji)},
                         {"count", count},
                         {"added", add},
                         {"user", senderJson(caller.ssoId, users)}});
        }
        return FakeReply::empty(204);
    }
    if (rest.size() == 1 && rest[0] == QLatin1String("pin") && (m == "PUT" || m == "DELETE")) {
        const bool pin = m == "PUT";
        if (pin)
            message->pin = QPair<QDateTime, QString>(QDateTime::currentDateTimeUtc(), caller.ssoId);
        else
            message->pin.reset();
        Json data{{"conversation_id", text(c->id)}, {"message_id", text(message->id)}, {"seq", message->seq}};
        if (pin)
            data["pinned"] =
                Json{{"pinned_at", iso(message->pin->first)}, {"pinned_by", senderJson(caller.ssoId, users)}};
        publish(channel, pin ? "message.pinned" : "message.unpinned", data);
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
                if (!chosen.contains(option.get<qint64>())) chosen << option.get<qint64>();
            }
            if (chosen.size() > 1 && message->poll.at("multiple") != true)
                return fieldError("options", "This poll takes one answer.");
            for (auto& voters : message->votes) voters.removeAll(caller.ssoId);
            for (qint64 option : chosen) message->votes[option] << caller.ssoId;
        } else if (rest[1] == QLatin1String("close") && m == "POST") {
            if (!mine) return fail(403, "Only the author may close the poll.");
            if (!closed) message->poll["closed_at"] = iso(QDateTime::currentDateTimeUtc());
        } else {
            return kNotFound;
        }
        publish(channel, "message.poll",
                Json{{"conversation_id", text(c->id)},
                     {"message_id", text(message->id)},
                     {"poll", pollJson(*message, QString(), users)}});
        return FakeReply::json(200, Json{{"poll", pollJson(*message, caller.ssoId, users)}});
    }
    return kNotFound;
}

FakeReply ChatService::meRoute(const QString& what, const RecordedRequest& request, const RequestFields& body,
                               const Caller& caller, const QList<User>& users) {
    const QByteArray& m = request.method;
    // Status and presence go to every conversation the user is in, and to
    // the own channel of everyone who shares one with them.
    auto toMyConversations = [&](const char* event, const Json& data) {
        QStringList people;
        for (const Conversation& c : m_conversations) {
            if (c.organizationId != caller.organizationId || !isMember(c.id, caller.ssoId)) continue;
            publish(QStringLiteral("chat:") + c.id, event, data);
            for (const Member& member : c.members)
                if (!people.contains(member.ssoId)) people << member.ssoId;
        }
        for (const QString& person : people) publish(QStringLiteral("user:") + person, event, data);
    };
    if (what == QLatin1String("activity") && m == "POST") {
        const QString state = body.text("state", {});
        if (body.text("client_id", {}).isEmpty() ||
            (state != QLatin1String("active") && state != QLatin1String("away")))
            return fieldError("state", "A client id and the state \"active\" or \"away\" are required.");
        m_activityState[caller.ssoId] = state;
        m_lastActive[caller.ssoId] = QDateTime::currentDateTimeUtc();
        ++m_presenceVersions[caller.ssoId];
        Json data = presenceJson(caller.ssoId);
        data["sso_id"] = text(caller.ssoId);
        toMyConversations("presence.changed", data);
        return FakeReply::empty(204);
    }
    if (what == QLatin1String("preferences")) {
        if (m == "PATCH") {
            const auto notes = body.text("auto_notes");
            if (!notes || !QStringList{"", "meetings", "all"}.contains(*notes))
                return fieldError("auto_notes", "Must be \"\", \"meetings\" or \"all\".");
            m_autoNotes[caller.ssoId] = *notes;
        } else if (m != "GET") {
            return kNotFound;
        }
        return FakeReply::json(200, Json{{"auto_notes", text(m_autoNotes.value(caller.ssoId))}});
    }
    if (what == QLatin1String("status")) {
        if (m == "PUT") {
            if (!body.text("text") || !body.text("emoji"))
                return fieldError("text", "A text and an emoji are required; either may be empty.");
            Status status{*body.text("text"), *body.text("emoji"), {}};
            if (const auto expires = body.text("expires_at")) {
                status.expiresAt = timeOf(*expires);
                if (!status.expiresAt) return fieldError("expires_at", "A date-time is required.");
            }
            m_statuses[caller.ssoId] = status;
        } else if (m == "DELETE") {
            m_statuses.remove(caller.ssoId);
        } else if (m != "GET") {
            return kNotFound;
        }
        Json status = nullptr;
        if (const auto it = m_statuses.find(caller.ssoId); it != m_statuses.end())
            status =
                Json{{"text", text(it->text)}, {"emoji", text(it->emoji)}, {"expires_at", isoOrNull(it->expiresAt)}};
        if (m != "GET") toMyConversations("user.status", Json{{"sso_id", text(caller.ssoId)}, {"status", status}});
        if (m == "DELETE") return FakeReply::empty(204);
        // Without a status there is nothing to read.
        if (status.is_null()) return kNotFound;
        return FakeReply::json(200, Json{{"status", status}});
    }
    Q_UNUSED(users);
    return kNotFound;
}

FakeReply ChatService::meetingRoute(const QStringList& rest, const RecordedRequest& request, const RequestFields& body,
                                    const Caller& caller, const QList<User>& users) {
    const QByteArray& m = request.method;
    auto visible = [&](const Meeting& meeting) {
        if (meeting.organizationId != caller.organizationId) return false;
        if (meeting.createdBy == caller.ssoId) return true;
        for (const auto& invitation : meeting.invitations)
            if (invitation.first == caller.ssoId) return true;
        return meeting.conversationId && isMember(*meeting.conversationId, caller.ssoId);
    };
    if (rest.isEmpty() && m == "GET") {
        const auto from = timeOf(RequestFields::query(request, "from"));
        const auto to = timeOf(RequestFields::query(request, "to"));
        const bool unread = queryFlag(request, "unread").value_or(false);
        QList<const Meeting*> found;
        for (const Meeting& meeting : m_meetings) {
            if (!visible(meeting)) continue;
            if (meeting.repeat == QLatin1String("none")) {
                if ((from && meeting.startsAt < *from) || (to && meeting.startsAt >= *to)) continue;
            } else if (from || to) {
                const QDateTime since = from.value_or(meeting.startsAt.toUTC());
                if (occurrenceStarts(meeting, since, to.value_or(since.addDays(90))).isEmpty()) continue;
            }
            if (unread) {
                const Conversation* c = meeting.conversationId ? conversation(*meeting.conversationId) : nullptr;
                const bool hasUnread =
                    c && std::any_of(c->members.begin(), c->members.end(), [&](const Member& member) {
                        return member.ssoId == caller.ssoId && unreadOf(*c, member, false) > 0;
                    });
                if (!hasUnread) continue;
            }
            found << &meeting;
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Meeting* a, const Meeting* b) { return a->startsAt < b->startsAt; });
        Json list = Json::array();
        for (const Meeting* meeting : found) list.push_back(meetingJson(*meeting, users, caller.ssoId, from, to));
        return FakeReply::json(200, list);
    }
    if (rest.isEmpty() && m == "POST") {
        const QString title = body.text("title", {}).trimmed();
        if (title.isEmpty()) return fieldError("title", "A title is required.");
        const auto startsAt = timeOf(body.text("starts_at", {}));
        if (!startsAt) return fieldError("starts_at", "A date-time is required.");
        Meeting meeting;
        meeting.id = nextId("mt");
        meeting.organizationId = caller.organizationId;
        meeting.code = randomCode();
        meeting.title = title;
        meeting.startsAt = *startsAt;
        meeting.durationMinutes = body.integer("duration_minutes").value_or(30);
        meeting.timezone = body.text("timezone", QStringLiteral("UTC"));
        meeting.repeat = body.text("repeat", QStringLiteral("none"));
        meeting.reminderMinutes = body.integer("reminder_minutes").value_or(0);
        meeting.remindGuests = body.flag("remind_guests", false);
        meeting.createdBy = caller.ssoId;
        meeting.createdAt = QDateTime::currentDateTimeUtc();
        meeting.invitations.append({caller.ssoId, QStringLiteral("accepted")});
        const QStringList members = body.texts("member_sso_ids").value_or(QStringList());
        for (const QString& id : members) {
            const User* u = userBySsoId(id, users);
            if (!u || !u->organizations.contains(caller.organizationId))
                return fieldError("member_sso_ids", "Every member must belong to the organization.");
            if (id != caller.ssoId) meeting.invitations.append({id, QStringLiteral("none")});
        }
        for (const QString& email : body.texts("guest_emails").value_or(QStringList()))
            meeting.invitations.append({email, QStringLiteral("none")});
        Conversation* c = nullptr;
        if (const auto id = body.text("conversation_id")) {
            c = conversation(*id);
            if (!c || c->organizationId != caller.organizationId || !isMember(*id, caller.ssoId))
                return fieldError("conversation_id", "No such conversation.");
        } else {
            Conversation created;
            created.id = nextId("c");
            created.organizationId = caller.organizationId;
            created.kind = QStringLiteral("group");
            created.name = title;
            created.isMeeting = true;
            created.createdAt = meeting.createdAt;
            created.members.append({caller.ssoId, QStringLiteral("admin"), created.createdAt, 0, {}, {}});
            for (const QString& id : members)
                if (id != caller.ssoId)
                    created.members.append({id, QStringLiteral("member"), created.createdAt, 0, {}, {}});
            m_conversations.append(created);
            c = &m_conversations.last();
            publishToMembers(*c, "conversation.added",
                             [&](const QString& ssoId) { return conversationJson(*c, ssoId, users); });
        }
        meeting.conversationId = c->id;
        m_meetings.append(meeting);
        Message card;
        card.senderSsoId = caller.ssoId;
        card.kind = QStringLiteral("system");
        card.body = QStringLiteral("meeting_scheduled");
        card.systemEvent =
            Json{{"type", "meeting_scheduled"}, {"meeting_id", text(meeting.id)}, {"title", text(title)}};
        card.meeting = meetingJson(meeting, users);
        post(*c, card, users);
        return FakeReply::json(201, meetingJson(meeting, users, caller.ssoId));
    }
    if (rest.size() == 3 && rest[0] == QLatin1String("by-code") && rest[2] == QLatin1String("enter") && m == "POST") {
        for (const Meeting& meeting : m_meetings) {
            if (meeting.code != rest[1] || meeting.organizationId != caller.organizationId) continue;
            if (Conversation* c = meeting.conversationId ? conversation(*meeting.conversationId) : nullptr;
                c && !isMember(c->id, caller.ssoId)) {
                c->members.append(
                    {caller.ssoId, QStringLiteral("member"), QDateTime::currentDateTimeUtc(), c->lastSeq, {}, {}});
                publish(QStringLiteral("user:") + caller.ssoId, "conversation.added",
                        conversationJson(*c, caller.ssoId, users));
            }
            return FakeReply::json(200, meetingJson(meeting, users, caller.ssoId));
        }
        return kNotFound;
    }
    Meeting* meeting = nullptr;
    for (Meeting& candidate : m_meetings)
        if (!rest.isEmpty() && candidate.id == rest[0] && visible(candidate)) meeting = &candidate;
    if (!meeting) return kNotFound;
    if (rest.size() == 1 && m == "GET") return FakeReply::json(200, meetingJson(*meeting, users, caller.ssoId));
    if (rest.size() == 2 && rest[1] == QLatin1String("rsvp") && m == "POST") {
        const QString response = body.text("response", {});
        if (!QStringList{"accepted", "tentative", "declined"}.contains(response))
            return fieldError("response", "Must be \"accepted\", \"tentative\" or \"declined\".");
        auto it = std::find_if(meeting->invitations.begin(), meeting->invitations.end(),
                               [&](const auto& invitation) { return invitation.first == caller.ssoId; });
        if (it == meeting->invitations.end())
            meeting->invitations.append({caller.ssoId, response});
        else
            it->second = response;
        return FakeReply::empty(204);
    }
    return kNotFound;
}

std::optional<FakeReply> ChatService::organizationUsers(const ServiceCall& call) const {
    if (call.request.method != "GET" || call.path != QLatin1String("users/") || call.organizationId == 0)
        return std::nullopt;
    const RecordedRequest& request = call.request;
    const QList<User>& users = call.users;
    const Caller caller{call.user->id, call.user->ssoId, call.organizationId};
    const QString organization = RequestFields::query(request, "organization");
    if (!organization.isEmpty() && organization != QString::number(caller.organizationId))
        return fail(403, "You do not belong to this organization.");
    const QString search = RequestFields::query(request, "search").trimmed();
    QList<Json> items;
    for (const User& u : users) {
        if (!u.organizations.contains(caller.organizationId)) continue;
        if (!search.isEmpty() && !fullName(u).contains(search, Qt::CaseInsensitive) &&
            !u.email.contains(search, Qt::CaseInsensitive))
            continue;
        items << Json{{"id", u.id},
                      {"last_login", nullptr},
                      {"is_active", u.active},
                      {"date_joined", "2024-01-15T09:00:00.000Z"},
                      {"first_name", text(u.firstName)},
                      {"last_name", text(u.lastName)},
                      {"email", text(u.email)},
                      {"phone", u.phone.isEmpty() ? Json(nullptr) : text(u.phone)},
                      {"position", text(u.position)},
                      {"sso_id", u.ssoId.isEmpty() ? Json(nullptr) : text(u.ssoId)},
                      {"language", "en"},
                      {"archived", u.archived},
                      {"photo", nullptr},
                      {"about_me", nullptr},
                      {"linkedin_url", nullptr},
                      {"birth_date", nullptr},
                      {"settings", Json::object()}};
    }
    bool ok = true;
    const QString pageText = RequestFields::query(request, "page");
    const qint64 page = pageText.isEmpty() ? 1 : pageText.toLongLong(&ok);
    const qsizetype first = (page - 1) * m_userPageSize;
    if (!ok || page < 1 || (page > 1 && first >= items.size())) return fail(404, "Invalid page.");
    Json results = Json::array();
    for (qsizetype i = first; i < std::min<qsizetype>(items.size(), first + m_userPageSize); ++i)
        results.push_back(items[i]);
    return FakeReply::json(200, Json{{"count", items.size()},
                                     {"next", first + m_userPageSize < items.size() ? Json(page + 1) : Json(nullptr)},
                                     {"previous", page > 1 ? Json(page - 1) : Json(nullptr)},
                                     {"results", results}});
}

}  // namespace standin
