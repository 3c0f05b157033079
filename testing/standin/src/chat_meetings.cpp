/*
 * Keeps scheduled meetings in m_meetings and answers the requests that list, create, enter and
 * respond to them. route() tries the list, creation and entry by code first, then looks up a
 * single meeting that visible() lets the caller see. Creating a meeting ties it to a conversation,
 * an existing one or a new group, and posts a system message there. Repeats are not stored:
 * occurrenceStarts() works them out from the first start, for the list filter as well as for
 * meetingJson().
 */
#include "standin/chat_meetings.h"

#include <algorithm>

#include <QRandomGenerator>

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace chat_wire;

namespace {

QString randomCode() {
    // The alphabet is the lower-case letters without l and o, 24 in number, which is the bound
    // below: bounded(24) yields 0 to 23 and so cannot reach the terminating zero. A code looks
    // like "abc-defg-hij".
    static const char letters[] = "abcdefghijkmnpqrstuvwxyz";
    QString code;
    for (int group : {3, 4, 3}) {
        if (!code.isEmpty()) code += u'-';
        for (int i = 0; i < group; ++i) code += QLatin1Char(letters[QRandomGenerator::global()->bounded(24)]);
    }
    return code;
}

}  // namespace

// The reference points into m_meetings, and a later append may move the elements, so use it before
// another meeting is added.
ChatMeetings::Meeting& ChatMeetings::add(Meeting meeting) {
    m_meetings.append(std::move(meeting));
    return m_meetings.last();
}

std::optional<QString> ChatMeetings::meetingOf(const QString& conversationId) const {
    for (const Meeting& m : m_meetings)
        if (m.conversationId == conversationId) return m.id;
    return std::nullopt;
}

// Gives the UTC starts, in rising order, of the occurrences that touch a window which opens at
// from and closes just before to. An unknown repeat value behaves like "none" and yields at most
// the first start.
QList<QDateTime> ChatMeetings::occurrenceStarts(const Meeting& m, const QDateTime& from, const QDateTime& to) {
    QList<QDateTime> starts;
    const QDateTime first = m.startsAt.toUTC();
    const qint64 length = m.durationMinutes * 60;
    // The limit ends a series that to would let run on: weekday repeats stop after 800 calendar
    // days, weekends included, weekly ones after 800 weeks.
    for (int step = 0; step < 800; ++step) {
        // Steps are counted from the first start and not from the previous one, so a monthly
        // series that begins on 31 January goes to the end of February and back to 31 March
        // instead of staying on the shorter day.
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
        // An occurrence still running at from counts: a 60-minute one that started at 09:30 is
        // listed for a window from 10:00, since it ends at 10:30. The second test keeps one of
        // zero length that starts exactly at from.
        if (at.addSecs(length) > from || at >= from) starts << at;
    }
    return starts;
}

Json ChatMeetings::meetingJson(const Meeting& m, const QList<User>& users, const QString& viewer,
                               std::optional<QDateTime> from, std::optional<QDateTime> to) const {
    auto meetingUser = [&](const QString& ssoId) {
        Json u = m_people.senderJson(ssoId, users);
        const User* user = userBySsoId(ssoId, users);
        u["position"] = user ? text(user->position) : Json(nullptr);
        return u;
    };
    Json invitations = Json::array();
    for (qsizetype i = 0; i < m.invitations.size(); ++i) {
        const auto& [who, response] = m.invitations[i];
        // Members and outside guests share one list: an entry with an @ is an email address, any
        // other is an SSO id.
        const bool guest = who.contains(u'@');
        // The id comes from the place in the list, counted from 1, so entries must be appended and
        // not reordered or removed if ids are to stay the same.
        invitations.push_back(Json{{"id", text(QStringLiteral("%1-inv-%2").arg(m.id).arg(i + 1))},
                                   {"user", guest ? Json(nullptr) : meetingUser(who)},
                                   {"email", guest ? text(who) : meetingUser(who).value("email", Json(""))},
                                   {"channel", guest ? "email" : "in_app"},
                                   {"delivery", "sent"},
                                   {"response", text(response)},
                                   {"responded_at", nullptr}});
    }
    // Without a viewer the unread count is the creator's. It stays 0 when there is no conversation
    // or the reader is not a member of it.
    const QString reader = viewer.isEmpty() ? m.createdBy : viewer;
    qint64 unread = 0;
    if (m.conversationId)
        if (const auto* c = m_conversations.conversation(*m.conversationId))
            if (const auto* member = m_conversations.memberOf(*c, reader))
                unread = m_conversations.unreadOf(*c, *member, false);
    Json occurrences = Json::array();
    if (m.repeat != QLatin1String("none")) {
        // A missing from means the first start, and a missing to means 90 days after from. A
        // one-time meeting gets an empty list.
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

// The organization is checked first, so even the creator does not see the meeting while acting for
// another one. After that it is enough to have created it, to be invited or to belong to its
// conversation.
bool ChatMeetings::visible(const Meeting& meeting, const ChatCaller& caller) const {
    if (meeting.organizationId != caller.organizationId) return false;
    if (meeting.createdBy == caller.ssoId) return true;
    for (const auto& invitation : meeting.invitations)
        if (invitation.first == caller.ssoId) return true;
    return meeting.conversationId && m_conversations.isMember(*meeting.conversationId, caller.ssoId);
}

FakeReply ChatMeetings::route(const QStringList& rest, const RecordedRequest& request, const RequestFields& body,
                              const ChatCaller& caller, const QList<User>& users) {
    const QByteArray& m = request.method;
    if (rest.isEmpty() && m == "GET") {
        const auto from = timeOf(RequestFields::query(request, "from"));
        const auto to = timeOf(RequestFields::query(request, "to"));
        const bool unread = queryFlag(request, "unread").value_or(false);
        QList<const Meeting*> found;
        for (const Meeting& meeting : m_meetings) {
            if (!visible(meeting, caller)) continue;
            // A one-time meeting is matched by its start alone, from included and to excluded. A
            // repeating one passes when occurrenceStarts() finds anything in the window, and
            // without from and to it is not filtered.
            if (meeting.repeat == QLatin1String("none")) {
                if ((from && meeting.startsAt < *from) || (to && meeting.startsAt >= *to)) continue;
            } else if (from || to) {
                const QDateTime since = from.value_or(meeting.startsAt.toUTC());
                if (occurrenceStarts(meeting, since, to.value_or(since.addDays(90))).isEmpty()) continue;
            }
            // Unread is counted for a conversation member, so a meeting the caller sees just by
            // invitation drops out here.
            if (unread) {
                const auto* c =
                    meeting.conversationId ? m_conversations.conversation(*meeting.conversationId) : nullptr;
                const auto* member = c ? m_conversations.memberOf(*c, caller.ssoId) : nullptr;
                if (!member || m_conversations.unreadOf(*c, *member, false) == 0) continue;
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
        meeting.id = m_shared.nextId("mt");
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
        // The creator is invited first and has accepted, which is why the loop below skips the
        // caller: a second entry would stay at "none".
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
        ChatConversations::Conversation* c = nullptr;
        // A conversation named in the request must belong to the caller's organization and have
        // the caller as a member. Without one, a group is made of the caller as admin and the
        // invited members; email guests have no place in it.
        if (const auto id = body.text("conversation_id")) {
            c = m_conversations.conversation(*id);
            if (!c || c->organizationId != caller.organizationId || !m_conversations.isMember(*id, caller.ssoId))
                return fieldError("conversation_id", "No such conversation.");
        } else {
            ChatConversations::Conversation created;
            created.id = m_shared.nextId("c");
            created.organizationId = caller.organizationId;
            created.kind = QStringLiteral("group");
            created.name = title;
            created.isMeeting = true;
            created.createdAt = meeting.createdAt;
            created.members.append({caller.ssoId, QStringLiteral("admin"), created.createdAt, 0, {}, {}});
            for (const QString& id : members)
                if (id != caller.ssoId)
                    created.members.append({id, QStringLiteral("member"), created.createdAt, 0, {}, {}});
            c = &m_conversations.add(created);
            m_conversations.announce(*c, users);
        }
        // The conversation id has to be set before the meeting is copied into m_meetings, or the
        // stored meeting would lack it.
        meeting.conversationId = c->id;
        m_meetings.append(meeting);
        ChatConversations::Message card;
        card.senderSsoId = caller.ssoId;
        card.kind = QStringLiteral("system");
        card.body = QStringLiteral("meeting_scheduled");
        card.systemEvent =
            Json{{"type", "meeting_scheduled"}, {"meeting_id", text(meeting.id)}, {"title", text(title)}};
        // The card is built without a viewer and before it is posted. The reply is built anew
        // afterwards, so its unread count is read after the post.
        card.meeting = meetingJson(meeting, users);
        m_conversations.post(*c, card, users);
        return FakeReply::json(201, meetingJson(meeting, users, caller.ssoId));
    }
    // The code is enough to enter: visible() is not asked, and just the organization has to match.
    // A caller who is not yet in the conversation joins as a member and is told of it before the
    // meeting is described; entering again adds nothing. This has to come before the lookup by id,
    // which would take "by-code" for an id.
    if (rest.size() == 3 && rest[0] == QLatin1String("by-code") && rest[2] == QLatin1String("enter") && m == "POST") {
        for (const Meeting& meeting : m_meetings) {
            if (meeting.code != rest[1] || meeting.organizationId != caller.organizationId) continue;
            if (auto* c = meeting.conversationId ? m_conversations.conversation(*meeting.conversationId) : nullptr;
                c && !m_conversations.isMember(c->id, caller.ssoId)) {
                m_conversations.addMember(*c, caller.ssoId, QStringLiteral("member"));
                m_shared.publishToUser(caller.ssoId, "conversation.added",
                                       m_conversations.conversationJson(*c, caller.ssoId, users));
            }
            return FakeReply::json(200, meetingJson(meeting, users, caller.ssoId));
        }
        return notFound();
    }
    Meeting* meeting = nullptr;
    for (Meeting& candidate : m_meetings)
        if (!rest.isEmpty() && candidate.id == rest[0] && visible(candidate, caller)) meeting = &candidate;
    if (!meeting) return notFound();
    if (rest.size() == 1 && m == "GET") return FakeReply::json(200, meetingJson(*meeting, users, caller.ssoId));
    if (rest.size() == 2 && rest[1] == QLatin1String("rsvp") && m == "POST") {
        const QString response = body.text("response", {});
        if (!QStringList{"accepted", "tentative", "declined"}.contains(response))
            return fieldError("response", "Must be \"accepted\", \"tentative\" or \"declined\".");
        // A caller who sees the meeting without an invitation, such as one who entered by code,
        // gets an entry on the first answer; later answers replace the response.
        auto it = std::find_if(meeting->invitations.begin(), meeting->invitations.end(),
                               [&](const auto& invitation) { return invitation.first == caller.ssoId; });
        if (it == meeting->invitations.end())
            meeting->invitations.append({caller.ssoId, response});
        else
            it->second = response;
        return FakeReply::empty(204);
    }
    return notFound();
}

}  // namespace standin
