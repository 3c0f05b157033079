// The sample data of the chat service: the conversations, messages,
// meetings and people that the README describes.
#include "standin/chat_service.h"

#include <algorithm>

#include "chat_files.h"

namespace standin {

using common::Json;
using namespace chat_wire;
using namespace chat_files;
using Conversation = ChatConversations::Conversation;
using Message = ChatConversations::Message;
using Member = ChatConversations::Member;
using Attachment = ChatConversations::Attachment;
using Meeting = ChatMeetings::Meeting;

// Fills the chat stores for one organization with conversations, messages, attachments and
// meetings, all dated relative to `now`. Small lambdas do the work: `conversationOf` stores a
// conversation and hands back its id, `say` seeds a message and returns a reference, and callers
// then edit kind, pin, thread or attachments through that reference. Because those edits come
// after seeding, the index is rebuilt once at the end. `addPeopleSample` builds on the result: it
// finds the "Design crit" group by name, puts an older history in front of its messages, and adds
// a large channel.
ChatService::SampleConversations ChatService::addSampleData(qint64 organizationId, const QList<User>& users,
                                                            const QDateTime& now) {
    // Members are taken in the order of `users`, so the first two of the organization become the
    // pair that the sample is written around.
    QStringList people;
    for (const User& u : users)
        if (u.organizations.contains(organizationId)) people << u.ssoId;
    // Nothing has been stored at this point, so an organization with fewer than two members gets
    // an empty result and no partial data.
    if (people.size() < 2) return {};
    const QString ana = people[0];
    const QString lee = people[1];
    // Three days are 4320 minutes. The oldest message below is 4300 minutes old, so messages still
    // fall after the creation time of their conversation; a larger `minutesAgo` needs an earlier
    // start.
    const QDateTime start = now.toUTC().addDays(-3);
    // The first id in `members` becomes the admin and the rest plain members, so the order of the
    // list matters. The id is returned rather than a reference, and later steps look the
    // conversation up again by it.
    auto conversationOf = [&](QString kind, QString name, QStringList members) {
        Conversation c;
        c.id = m_shared.nextId("c");
        c.organizationId = organizationId;
        c.kind = std::move(kind);
        c.name = std::move(name);
        // Reads `c.kind`, not the parameter, which has already been moved from.
        c.isPrivate = c.kind == QLatin1String("dm");
        c.createdAt = start;
        for (qsizetype i = 0; i < members.size(); ++i)
            c.members.append(
                {members[i], i == 0 ? QStringLiteral("admin") : QStringLiteral("member"), start, 0, {}, {}});
        return m_conversations.add(c).id;
    };
    // A message `minutesAgo` before `now`.
    auto say = [&](const QString& conversationId, const QString& sender, QString body, int minutesAgo) -> Message& {
        // The id must belong to a stored conversation, since the lookup result is dereferenced
        // without a test.
        Message m;
        m.senderSsoId = sender;
        m.body = std::move(body);
        m.createdAt = now.toUTC().addSecs(-60 * qint64(minutesAgo));
        // Runs on the body as first given. Text that a caller appends later through the returned
        // reference is not scanned for mentions.
        for (const QString& id : mentionsIn(m.body)) m.mentioned << id;
        // What comes back refers to the seeded message, not to the local `m`, which is why callers
        // can go on changing it.
        return m_conversations.seed(*m_conversations.conversation(conversationId), m);
    };
    auto event = [&](const QString& conversationId, const QString& by, Json systemEvent, int minutesAgo) -> Message& {
        // The event's type doubles as the message body. It is read before `systemEvent` is moved
        // into the message, and `at` throws if the object has no "type" key.
        Message& m =
            say(conversationId, by, QString::fromStdString(systemEvent.at("type").get<std::string>()), minutesAgo);
        m.kind = QStringLiteral("system");
        m.systemEvent = std::move(systemEvent);
        return m;
    };
    // Moves one member's read marker to a sequence number; an id that is not in the conversation
    // changes nothing. Called after the messages are seeded, because callers work the number out
    // from `lastSeq`.
    auto readUpTo = [&](const QString& conversationId, const QString& ssoId, qint64 seq) {
        for (Member& m : m_conversations.conversation(conversationId)->members)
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
    // Calls for this group run from oldest to newest, 4300 minutes ago down to 30, so the order of
    // seeding matches the order of the timestamps.
    event(group, ana, Json{{"type", "member_added"}, {"sso_id", text(lee)}, {"by", text(ana)}}, 4300);
    say(group, ana, QStringLiteral("Welcome to the launch crew! This is where we track the release."), 4290);
    say(group, lee, QStringLiteral("Thanks! I'll post the checklist here."), 4280);
    Message& checklist = say(
        group, lee, QStringLiteral("Release checklist: QA sign-off, store listing, press kit, support macros."), 4270);
    checklist.pin = QPair<QDateTime, QString>(checklist.createdAt.addSecs(300), ana);
    // Copied out now so that the thread replies, and the quoted reply much further down, need not
    // use the `checklist` reference after more messages have been added to the group.
    const qint64 checklistSeq = checklist.seq;
    // A thread reply is an ordinary message of the group that carries the sequence number of the
    // message it answers.
    say(group, ana, QStringLiteral("QA sign-off is done for the desktop build."), 4200).threadSeq = checklistSeq;
    say(group, lee, QStringLiteral("Store listing copy is in review."), 4100).threadSeq = checklistSeq;
    say(group, ana, QStringLiteral("The press kit goes out on Thursday."), 4000).threadSeq = checklistSeq;
    // The attachment is stored under a fixed id, and the message below refers to it by that id
    // alone, so the two strings must match. The initialiser is positional: reordering the fields
    // of `Attachment` would change what these values mean.
    m_conversations.addAttachment({QStringLiteral("att-launch-board"),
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
    // Each reaction pairs an emoji with the people who chose it, so the first counts one person
    // and the second two.
    board.reactions = {{QStringLiteral("👍"), {lee}}, {QStringLiteral("🎉"), {lee, ana}}};
    Message& poll = say(group, ana, QStringLiteral("Which day for the launch party?"), 2900);
    poll.kind = QStringLiteral("poll");
    // The poll closes two days after `now` and has a null `closed_at`, so it is still open in the
    // sample.
    poll.poll =
        Json{{"question", "Which day for the launch party?"},
             {"anonymous", false},
             {"multiple", false},
             {"closes_at", iso(now.addDays(2))},
             {"closed_at", nullptr},
             {"options", Json::array({Json{{"id", 1}, {"text", "Thursday"}}, Json{{"id", 2}, {"text", "Friday"}},
                                      Json{{"id", 3}, {"text", "Monday"}}})}};
    // The keys are the option ids from the JSON above: one vote for Thursday (1), one for Friday
    // (2), none for Monday (3). With "multiple" false, a person may appear under one option at
    // most.
    poll.votes = {{1, {ana}}, {2, {lee}}};
    m_conversations.addAttachment({QStringLiteral("att-crew-voice"),
                                   kSampleVoice,
                                   QStringLiteral("audio/wav"),
                                   QStringLiteral("voice"),
                                   sampleVoice().size(),
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   std::nullopt,
                                   {}});
    // The body is empty because the recording is the whole content; the attachment id set below is
    // what gives the message something to show.
    Message& voice = say(group, lee, QString(), 2850);
    voice.kind = QStringLiteral("file");
    voice.attachmentIds = {QStringLiteral("att-crew-voice")};
    event(
        group, ana,
        Json{{"type", "conversation_renamed"}, {"old_name", "Launch"}, {"new_name", "Launch crew"}, {"by", text(ana)}},
        2800);
    Meeting review;
    review.id = m_shared.nextId("mt");
    review.organizationId = organizationId;
    review.conversationId = group;
    review.code = QStringLiteral("lnc-revw-crw");
    review.title = QStringLiteral("Launch review");
    // Tomorrow is counted from the UTC date and the hour is UTC too, unlike the meetings near the
    // end, which use local time. The assistant's answer below mentions this review as "tomorrow at
    // 10:00", so the two must change together.
    review.startsAt = QDateTime(now.toUTC().date().addDays(1), QTime(10, 0), Qt::UTC);
    review.durationMinutes = 45;
    review.timezone = QStringLiteral("Europe/Bucharest");
    review.reminderMinutes = 10;
    review.createdBy = ana;
    // The same 2700 minutes as the "meeting_scheduled" event below, so the meeting and its card in
    // the group share one timestamp.
    review.createdAt = now.toUTC().addSecs(-2700 * 60);
    review.invitations = {{ana, QStringLiteral("accepted")}, {lee, QStringLiteral("tentative")}};
    m_meetings.add(review);
    Message& card =
        event(group, ana,
              Json{{"type", "meeting_scheduled"}, {"meeting_id", text(review.id)}, {"title", "Launch review"}}, 2700);
    // The card holds JSON built here from the local `review`. The id has to be set before this, as
    // the event and the card both identify the meeting by it.
    card.meeting = m_meetings.meetingJson(review, users);
    // The notes of last week's planning call.
    Message& notes = say(group, QString(), QStringLiteral("Meeting notes: Launch planning"), 2650);
    // The sender passed above is an empty string: the notes come from no person in the group.
    notes.kind = QStringLiteral("notes");
    // In nlohmann JSON a brace list of pairs that start with a string becomes an object, which is
    // how `summary` is built. The lists use `Json::array` so that they stay arrays even with a
    // single entry, as in `open_questions`. The duration of 1860 seconds is 31 minutes.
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
    // Fourteen lines, the number that the modulo in the loop below relies on; adding or removing
    // one means changing it there.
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
    // Gives 24 messages 100 minutes apart, from 2600 down to 300 minutes ago. The text starts
    // again from the first line at i = 14, and the two users take turns, the first user on even i.
    for (int i = 0; i < 24; ++i) {
        Message& m = say(group, i % 2 ? lee : ana, QString::fromUtf8(chatter[i % 14]), 2600 - i * 100);
        // A quoted reply, kept apart from the thread replies above, which set `threadSeq` instead.
        if (i == 5) m.replyToSeq = checklistSeq;
        // Matches i = 2, 8, 14 and 20. These are even, so the first user wrote them and the second
        // user is the one who reacts; the test on `i % 2` keeps people from reacting to their own
        // message if the pattern is changed.
        if (i % 6 == 2) m.reactions = {{QStringLiteral("👍"), {i % 2 ? ana : lee}}};
    }
    // Kept in a local so that the message below can take its id from here instead of repeating the
    // string.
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
    m_conversations.addAttachment(teaser);
    Message& cut = say(group, lee, QStringLiteral("The teaser cut for the launch"), 200);
    cut.kind = QStringLiteral("file");
    cut.attachmentIds = {teaser.id};
    // The flag is set by hand, since `say` fills in the list of mentioned people but leaves
    // `mentionsAll` alone.
    say(group, lee, QStringLiteral("<!all> final go/no-go tomorrow after the review."), 30).mentionsAll = true;
    // The marker stops four sequence numbers short of the end, which leaves the teaser and the
    // go/no-go message beyond it for the first user.
    readUpTo(group, ana, m_conversations.conversation(group)->lastSeq - 4);

    // A channel of weekly updates with a pinned message and a link.
    const QString channel = conversationOf(QStringLiteral("channel"), QStringLiteral("Announcements"), {ana, lee});
    m_conversations.conversation(channel)->topic = QStringLiteral("News for the whole studio");
    // The text counts weeks, but the messages are 140 minutes apart: week 1 is 3860 minutes old
    // and week 26 is 360, which keeps them all after the channel's creation. The second user
    // writes each third one. Week 1 reads "#1" with 4 improvements.
    for (int week = 1; week <= 26; ++week) {
        Message& m =
            say(channel, week % 3 ? ana : lee,
                QStringLiteral("Weekly update #%1: the studio shipped %2 improvements.").arg(week).arg(week + 3),
                4000 - week * 140);
        // Both the text and the pin change after the message was seeded, so they depend on the
        // reindexing at the end of this method.
        if (week == 20) {
            m.body += QStringLiteral(" Changelog: https://quorvel.test/changelog");
            m.pin = QPair<QDateTime, QString>(m.createdAt, ana);
        }
    }
    readUpTo(channel, ana, m_conversations.conversation(channel)->lastSeq);

    // A conversation with the AI assistant.
    const QString agent = conversationOf(QStringLiteral("agent"), kChatAgentName, {ana});
    // The assistant is linked through `agentId` and is not in the member list, which holds the
    // first user alone.
    m_conversations.conversation(agent)->agentId = kChatAgentId;
    say(agent, ana, QStringLiteral("Summarise yesterday's launch crew discussion."), 600);
    Message& answer = say(agent, kChatAgentId,
                          QStringLiteral("The crew finished the store listing and the screenshots, the macros need "
                                         "one more pass, and the launch review is tomorrow at 10:00."),
                          599);
    answer.kind = QStringLiteral("agent");
    // Marks the answer as the result of a finished run, so it does not appear as one still being
    // written.
    answer.payload = Json{{"run_id", "run-sample"}, {"status", "completed"}};
    readUpTo(agent, ana, m_conversations.conversation(agent)->lastSeq);

    // A meeting's own conversation with messages the first user has not read:
    // the unread summary counts them under "meetings".
    const QString sync = conversationOf(QStringLiteral("group"), QStringLiteral("Design sync"), {lee, ana});
    // Set on the stored conversation after creation, because `conversationOf` takes no such
    // option. The "Design sync" meeting further down is tied to this same conversation.
    m_conversations.conversation(sync)->isMeeting = true;
    say(sync, lee, QStringLiteral("Agenda: the onboarding flow and the icon set."), 240);
    say(sync, lee, QStringLiteral("Notes from last week are in the doc."), 235);
    say(sync, lee, QStringLiteral("<@%1> can you bring the new mock-ups?").arg(ana), 230);

    // A small group the two users review designs in, read to the end.
    const QString crit = conversationOf(QStringLiteral("group"), QStringLiteral("Design crit"), {ana, lee});
    // `addPeopleSample` looks this group up by the name "Design crit" and keeps these three
    // messages as its newest, so renaming the group would make that method stop early.
    say(crit, lee, QStringLiteral("Crit at four: the settings screens."), 400);
    say(crit, ana, QStringLiteral("I'll bring the empty states."), 395);
    say(crit, lee, QStringLiteral("Great, post the frames here first."), 390);
    readUpTo(crit, ana, m_conversations.conversation(crit)->lastSeq);

    // A fuller list: groups, channels, agent chats and a read meeting
    // conversation, about forty conversations in all; some unread, one
    // muted, one archived.
    static const char* const groups[] = {"Brand refresh", "Hiring loop",   "Q3 planning",    "Website rebuild",
                                         "Office move",   "Mobile beta",   "Customer calls", "Pricing study",
                                         "Data cleanup",  "Accessibility", "Partner portal", "Icon set",
                                         "Offsite",       "Support rota",  "Release train"};
    // The loops below use the literal lengths 15 for `groups` and 11 for `channels`. Some of the
    // names also serve as keys: the meetings find "Mobile beta", "Q3 planning" and "Customer
    // calls" by name.
    static const char* const channels[] = {"General",     "Random",     "Design reviews", "Engineering",
                                           "Sales wins",  "Ops alerts", "Reading list",   "Kudos",
                                           "Infra notes", "Feedback",   "Town hall"};
    static const char* const lines[] = {"Draft is up for review.",  "Moved the deadline to Friday.",
                                        "Can someone take a look?", "Done, thanks!",
                                        "Notes are in the doc.",    "Let's sync tomorrow."};
    // Shared by the calls to `fill`: each call moves it 90 minutes further into the past, so
    // conversations filled later look older.
    int minutes = 300;
    // Adds `count` messages 7 minutes apart, the last one 7 minutes older than `minutes`. The
    // first call, with four messages, dates them 328, 321, 314 and 307 minutes ago. The largest
    // count is 6, or 42 minutes, so neighbouring conversations do not overlap within the 90-minute
    // step.
    auto fill = [&](const QString& id, int count, int unread) {
        for (int i = 0; i < count; ++i)
            say(id, i % 2 ? lee : ana, QString::fromUtf8(lines[(i + minutes) % 6]), minutes + (count - i) * 7);
        minutes += 90;
        // The marker is set back by `unread` and stops at zero if that is more than the
        // conversation holds. The explicit `qint64` is needed because the literal 0 is an int and
        // `std::max` wants one type.
        readUpTo(id, ana, std::max<qint64>(0, m_conversations.conversation(id)->lastSeq - unread));
    };
    // Groups get 4 to 6 messages. Indexes 0, 4, 8 and 12 leave the last two unread: "Brand
    // refresh", "Office move", "Data cleanup" and "Offsite".
    for (int i = 0; i < 15; ++i)
        fill(conversationOf(QStringLiteral("group"), QString::fromUtf8(groups[i]), {ana, lee}), 4 + i % 3,
             i % 4 == 0 ? 2 : 0);
    // Channels get 3 to 6 messages, and indexes 1 and 6, "Random" and "Reading list", leave one
    // unread.
    for (int i = 0; i < 11; ++i)
        fill(conversationOf(QStringLiteral("channel"), QString::fromUtf8(channels[i]), {ana, lee}), 3 + i % 4,
             i % 5 == 1 ? 1 : 0);
    for (const char* topic : {"Research helper", "Copy editor", "Meeting prep"}) {
        const QString chat = conversationOf(QStringLiteral("agent"), QString::fromUtf8(topic), {ana});
        m_conversations.conversation(chat)->agentId = kChatAgentId;
        fill(chat, 2, 0);
    }
    const QString retro = conversationOf(QStringLiteral("group"), QStringLiteral("Sprint retro"), {ana, lee});
    m_conversations.conversation(retro)->isMeeting = true;
    // Leaves the marker at the end of these three messages. The 150 notes added further down come
    // after it and are what makes the conversation unread.
    fill(retro, 3, 0);
    // Muted: its new messages make no sound and no toast.
    const QString muted = conversationOf(QStringLiteral("channel"), QStringLiteral("Bot noise"), {ana, lee});
    fill(muted, 5, 3);
    // Muting belongs to the member, not the conversation, so the second user's entry stays as it
    // was.
    for (Member& m : m_conversations.conversation(muted)->members)
        if (m.ssoId == ana) m.mutedAt = start;
    const QString archived = conversationOf(QStringLiteral("group"), QStringLiteral("Old launch"), {ana, lee});
    fill(archived, 2, 0);
    m_conversations.conversation(archived)->archivedAt = start;

    // Meetings around today, at local times: a weekday stand-up, a review
    // that waits for the first user's answer and is joined by its code, two
    // that overlap, and the meetings of the two meeting conversations with
    // unread messages (3 and 150).
    const QDate today = now.toLocalTime().date();
    // Reads the day and time as local wall-clock time, then converts to UTC for storage. On a
    // machine three hours ahead of UTC, `at(0, 15, 0)` is stored as 12:00 UTC.
    auto at = [&](int days, int hour, int minute) {
        return QDateTime(today.addDays(days), QTime(hour, minute)).toUTC();
    };
    // Stores a meeting and returns a pointer to the stored one, so that a caller can override a
    // field in the same statement, as the stand-up does with `repeat`. Use the pointer at once and
    // do not keep it across another call, which adds to the same store.
    auto meetingOf = [&](const QString& title, const QDateTime& startsAt, qint64 minutes, const QString& creator,
                         std::optional<QString> conversationId, QList<QPair<QString, QString>> invitations) {
        Meeting m;
        m.id = m_shared.nextId("mt");
        m.organizationId = organizationId;
        m.conversationId = std::move(conversationId);
        // A generated code is the first three letters of the title in lower case, a dash and the
        // last four characters of the id, so "Budget check-in" starts with "bud-".
        m.code = QStringLiteral("%1-%2").arg(title.left(3).toLower()).arg(m.id.right(4));
        m.title = title;
        m.startsAt = startsAt;
        m.durationMinutes = minutes;
        m.timezone = QStringLiteral("Europe/Bucharest");
        m.reminderMinutes = 10;
        m.createdBy = creator;
        m.createdAt = start;
        m.invitations = std::move(invitations);
        return &m_meetings.add(m);
    };
    // Must run after the conversations are created. An unknown title gives an empty string, which
    // reaches `meetingOf` as a set optional holding an empty id, not as a missing one.
    auto idOf = [&](const char* title) {
        const Conversation* c = m_conversations.conversationNamed(organizationId, QLatin1String(title));
        return c ? c->id : QString();
    };
    // `dayOfWeek` runs from 1 for Monday to 7 for Sunday, so this is 0 on a Monday, -2 on a
    // Wednesday and -6 on a Sunday. Taking off 14 more days starts the stand-up on a Monday two
    // weeks before this week's.
    int mondayOffset = 1 - today.dayOfWeek();
    meetingOf(QStringLiteral("Daily stand-up"), at(mondayOffset - 14, 9, 30), 15, lee, idOf("Mobile beta"),
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}})
        ->repeat = QStringLiteral("weekdays");
    // The review's conversation has only its organiser: the first user joins it by its code.
    const QString reviewRoom = conversationOf(QStringLiteral("group"), QStringLiteral("Design review"), {lee});
    m_conversations.conversation(reviewRoom)->isMeeting = true;
    // The first user is invited but has given no answer and is not in the room. The fixed code
    // replaces the generated one, which depends on the id, so it can be typed in as a known value.
    meetingOf(QStringLiteral("Design review"), at(0, 15, 0), 60, lee, reviewRoom,
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("none")}})
        ->code = QStringLiteral("dsg-revw-now");
    // Runs from 11:00 to 12:00, while the vendor call below runs from 11:30 to 12:30: the overlap
    // is the half hour from 11:30.
    meetingOf(QStringLiteral("Budget check-in"), at(0, 11, 0), 60, lee, idOf("Q3 planning"),
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}});
    // The last invitation uses an email address where the others use a user id: that guest is not
    // one of the two users.
    meetingOf(QStringLiteral("Vendor call"), at(0, 11, 30), 60, ana, idOf("Customer calls"),
              {{ana, QStringLiteral("accepted")},
               {lee, QStringLiteral("tentative")},
               {QStringLiteral("vendor@partner.test"), QStringLiteral("none")}});
    meetingOf(QStringLiteral("Design sync"), at(-1, 16, 0), 30, lee, sync,
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}});
    // Must stay after `fill(retro, ...)`, which sets the read marker; placed before it, the notes
    // would count as read. They are one minute apart, from 200 to 51 minutes ago, and so are newer
    // than the three filled messages.
    for (int i = 0; i < 150; ++i)
        say(retro, lee, QStringLiteral("Retro note %1: %2").arg(i + 1).arg(QString::fromUtf8(lines[i % 6])), 200 - i);
    meetingOf(QStringLiteral("Sprint retro"), at(2, 16, 30), 45, lee, retro,
              {{lee, QStringLiteral("accepted")}, {ana, QStringLiteral("accepted")}});
    // A meeting a few minutes after the stand-in starts, with guests: the home page offers to join it.
    meetingOf(QStringLiteral("Client kickoff"), now.toUTC().addSecs(7 * 60), 30, lee, idOf("Customer calls"),
              {{lee, QStringLiteral("accepted")},
               {ana, QStringLiteral("accepted")},
               {QStringLiteral("client@partner.test"), QStringLiteral("none")}});
    // The sample changed messages and read markers in place.
    m_conversations.reindexAll();
    // The caller gets the ids of the direct conversation and of "Launch crew", the two it can
    // refer to without searching by name.
    return {direct, group};
}

namespace {
// A PNG of `width` x `height` pixels in one colour with a lighter band, for the sample pictures.
QByteArray solidPng(int width, int height, quint32 rgb) {
    // Computes the checksum PNG requires for a chunk, one bit at a time. `0u - (c & 1u)` is all
    // ones when the low bit is set and zero otherwise, so the constant is applied without a
    // branch.
    auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            // The cast matters where `char` is signed: a byte such as 0x89 would otherwise widen
            // to 0xFFFFFF89 and disturb the upper bits.
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores its integers with the highest byte first, whatever the machine's own order: 48
    // becomes 00 00 00 30.
    auto be32 = [](quint32 v) {
        QByteArray b;
        for (int i = 3; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    // The length counts the data alone, while the checksum covers the four-letter type and the
    // data. An empty chunk such as IEND therefore has length 0 but still carries a checksum.
    auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc(body));
    };
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with a filter byte, and 0 means the pixels are stored unfiltered. A 48 x
        // 36 picture is thus 36 x (1 + 48 x 3) = 5220 bytes before compression.
        raw.append('\0');
        // For a height of 36 the band covers rows 19 to 26, as both bounds are exclusive.
        const bool band = y > height / 2 && y < height * 3 / 4;
        for (int x = 0; x < width; ++x)
            for (int shift : {16, 8, 0}) {
                const int v = int((rgb >> shift) & 0xFF);
                // Moves the channel a third of the way to white, so it cannot pass 255: 15 becomes
                // 95 and 255 stays 255.
                raw.append(char(band ? v + (255 - v) / 3 : v));
            }
    }
    QByteArray header = be32(quint32(width)) + be32(quint32(height));
    // Eight bits per channel and colour type 2, plain RGB without alpha or palette, which is what
    // the three bytes per pixel above rely on. The three zeros select the standard compression and
    // filter methods and no interlacing.
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    const QByteArray compressed = qCompress(raw).mid(4);  // the zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", {});
}
}  // namespace

// Extends the sample with a long shared history for "Design crit" and a channel of 120 members. It
// has to run after `addSampleData`, which creates that group. The old messages are set aside, the
// history is seeded first and they are put back after it, so the conversation still reads from
// oldest to newest. Files go to the attachment store before the messages that name them, and a
// final reindexing picks up what was changed in place.
void ChatService::addPeopleSample(qint64 organizationId, const QList<User>& users, const QDateTime& now) {
    QStringList people;
    // Stricter than the filter in `addSampleData`: inactive, archived and id-less users are left
    // out. The first two here are the same pair as there only if both pass these extra tests.
    for (const User& u : users)
        if (u.organizations.contains(organizationId) && u.active && !u.archived && !u.ssoId.isEmpty())
            people << u.ssoId;
    if (people.size() < 8) return;
    const QString ana = people[0];
    const QString lee = people[1];
    // Set before the group is looked up, so the status stays even when "Design crit" is missing
    // and the method returns.
    m_people.setStatus(lee, QStringLiteral("In the studio until six"), QStringLiteral("🎨"));

    // This pointer into the store is used until the history is complete. No conversation is added
    // during that time, and the channel is added only after its last use.
    Conversation* crit = m_conversations.conversationNamed(organizationId, QStringLiteral("Design crit"));
    if (!crit) return;
    const QDateTime start = now.toUTC().addDays(-62);
    // The group's creation is moved back 62 days because the oldest history entry is 58 days old
    // and would otherwise come before the group itself.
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
    // Clearing the list and the counter lets the history take the first places. The messages set
    // aside have no thread or reply numbers, which could point at the wrong message after being
    // seeded again.
    crit->messages.clear();
    crit->lastSeq = 0;
    // One row of the history. `size` is used for plain files alone; pictures and voice notes take
    // their size from the real bytes, so their rows carry 0.
    struct Shared {
        int daysAgo;
        int sender;  // index into the members
        QString body;
        QString file;  // empty: a text or a link
        QString kind;  // "image", "file" or "voice"
        qint64 size;
    };
    // Rows must stay in order of falling `daysAgo`, because they are seeded in this order and not
    // sorted. `sender` has to be a valid index into the eight members set above, where 1 is the
    // first user.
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
    // Advances for pictures alone, so the colours are handed out in order whatever other kinds of
    // row lie between them. The seven pictures each get a different one of the eight colours.
    int picture = 0;
    for (const Shared& item : history) {
        Message m;
        m.senderSsoId = crit->members[item.sender].ssoId;
        m.body = item.body;
        // The sender's index adds an hour or more so that times of day vary: the first row is 58
        // days and 1 hour old, the second 57 days and 3 hours. The shift differs by 7 hours at
        // most between rows, less than the one-day gap, so the order holds.
        m.createdAt = now.toUTC().addDays(-item.daysAgo).addSecs(-3600 * (item.sender + 1));
        // Rows without a file skip this block and stay ordinary messages, with the default kind
        // and no attachments.
        if (!item.file.isEmpty()) {
            Attachment a;
            // Numbered from the current count, which makes the id unique as long as attachments
            // are added and not removed: with three stored, the next is "att-crit-4". The count is
            // read before this one is added.
            a.id = QStringLiteral("att-crit-") + QString::number(m_conversations.attachmentCount() + 1);
            a.filename = item.file;
            a.kind = item.kind;
            if (item.kind == QLatin1String("image")) {
                const QByteArray png = solidPng(48, 36, colours[picture++ % 8]);
                // The bytes are registered under the same name that the attachment carries, which
                // is the link between the two.
                m_conversations.addPicture(item.file, png);
                a.contentType = QStringLiteral("image/png");
                a.size = png.size();
                a.width = 48;
                a.height = 36;
            } else if (item.kind == QLatin1String("voice")) {
                // Replaces the name from the table with the shared recording, so for a voice row
                // the table's name serves just to mark that there is a file.
                a.filename = kSampleVoice;
                a.contentType = QStringLiteral("audio/wav");
                a.size = sampleVoice().size();
                a.durationMs = 2000;
                // Makes 28 bar heights between 20 and 99 that are the same on each run. For the
                // note of 54 days ago the first two are 54 and 91. The sum is worked out before
                // `<<` appends it.
                for (int i = 0; i < 28; ++i) a.waveform << 20 + (i * 37 + item.daysAgo * 11) % 80;
            } else {
                a.kind = QStringLiteral("file");
                a.contentType = QStringLiteral("application/octet-stream");
                a.size = item.size;
            }
            m_conversations.addAttachment(a);
            m.kind = QStringLiteral("file");
            m.attachmentIds = {a.id};
        }
        m_conversations.seed(*crit, m);
    }
    // The messages set aside return with their own timestamps, the oldest 400 minutes ago, and so
    // follow the newest history row, which is over two days old.
    for (const Message& m : recent) m_conversations.seed(*crit, m);
    // Done last, when `lastSeq` is final, so the whole history counts as read for the eight
    // members.
    for (Member& m : crit->members) m.lastReadSeq = crit->lastSeq;

    // A channel of 120: the first user, the colleagues, and guests outside the directory.
    Conversation community;
    community.id = m_shared.nextId("c");
    community.organizationId = organizationId;
    community.kind = QStringLiteral("channel");
    community.name = QStringLiteral("Studio community");
    community.topic = QStringLiteral("Open channel for the studio's friends and partners");
    community.createdAt = start;
    community.members.append({ana, QStringLiteral("owner"), start, 0, {}, {}});
    // Skips the first entry, the first user, who was just added as owner and would otherwise be a
    // member twice.
    for (const QString& id : people.mid(1)) community.members.append({id, QStringLiteral("member"), start, 0, {}, {}});
    static const char* const firsts[] = {"Alex",  "Bianca", "Cyrus", "Dana", "Emil", "Farah", "Gabe",
                                         "Hedda", "Ivo",    "Jana",  "Kofi", "Lars", "Mina"};
    static const char* const lasts[] = {"Abbott", "Brandt", "Castillo", "Dimitrov", "Eklund", "Fontaine"};
    // Tops the channel up to 120 whatever the size of the directory: with 40 colleagues it adds 80
    // guests, with 120 or more it adds none.
    for (int i = 0; community.members.size() < 120; ++i) {
        const QString id = QStringLiteral("sso-guest-%1").arg(i + 1);
        // The last name changes after each run of 13 first names, giving 78 different pairs. From
        // the 79th guest on names repeat, but the ids stay unique.
        m_people.addGuest(id, QString::fromLatin1(firsts[i % 13]), QString::fromLatin1(lasts[(i / 13) % 6]));
        community.members.append({id, QStringLiteral("member"), start, 0, {}, {}});
    }
    // The channel must be in the store before the welcome message, which is seeded into the stored
    // conversation and not into this local one.
    m_conversations.add(community);
    Message welcome;
    welcome.senderSsoId = ana;
    welcome.body = QStringLiteral("Welcome to the studio community!");
    welcome.createdAt = now.toUTC().addDays(-1);
    m_conversations.seed(*m_conversations.conversation(community.id), welcome);
    // Needed again here, because the group's messages, members and read markers were changed
    // directly after the first sample was indexed.
    m_conversations.reindexAll();
}

}  // namespace standin
