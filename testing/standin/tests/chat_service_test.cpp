// The stand-in's chat service end to end: the README's two users signed in
// on two installations of the program's data layer, the chat records read
// by the program's own readers, and the realtime frames of every change
// delivered over the program's realtime connection and read by its parsers.
#include <functional>

#include "common/http/http_client.h"
#include "conversation_data/api/meeting_api_service.h"
#include "conversation_data/api/user_api_service.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/models/conversation_api_dto.h"
#include "conversation_data/models/member_api_dto.h"
#include "conversation_data/models/message_api_dto.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_data/repositories/meeting_repository_impl.h"
#include "conversation_data/repositories/user_repository_impl.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "standin/chat_service.h"
#include "standin_fixture.h"
#include "websocket/websocket_module.h"

namespace {

using common::Json;
using namespace conversation_domain;

// The "+" is deliberate: unless it is percent-encoded in a query, it is commonly read as a space,
// which the colleague search below would show.
const QString kLee = QStringLiteral("lee+ops@quorvel.test");

// A signed-in user of "Northwind Studio" with the chat and core clients the
// chat module builds, and the realtime connection once asked for.
struct ChatUser {
    // Sign-in comes first, because the client parts are taken from the signed-in device's locator
    // and the chat client is built from those parts.
    explicit ChatUser(const QString& email) {
        device.signIn(email, QStringLiteral("northwind"));
        parts = super_data::clientParts(device.locator);
        chat = conversation_data::ConversationDataModule::getSquadDio(parts);
    }

    // For requests expected to succeed. An error status leaves the client as an HttpException,
    // which nothing here catches, so it ends the test. A null `body` means that no body is set at
    // all.
    Json send(const char* method, const QString& path, Json body = nullptr) {
        common::HttpRequest request;
        request.method = QString::fromLatin1(method);
        request.path = path;
        if (!body.is_null()) request.body = std::move(body);
        return await(chat->fetch(std::move(request))).data;
    }

    // The status of the answer, whether a success or not.
    int statusOf(const char* method, const QString& path, Json body = nullptr) {
        common::HttpRequest request;
        request.method = QString::fromLatin1(method);
        request.path = path;
        if (!body.is_null()) request.body = std::move(body);
        // The client returns a success but throws on an error status, so both paths are needed to
        // give a plain number. Exceptions of other types pass through and fail the test.
        try {
            return await(chat->fetch(std::move(request))).statusCode;
        } catch (const common::HttpException& e) {
            return e.error().statusCode();
        }
    }

    // Connects as `ssoId`; every frame received is kept in `frames`.
    void listen(const QString& ssoId) {
        // The realtime client is built from the same parts as the chat client, so both act for the
        // same signed-in user.
        realtime = websocket::WebsocketModule::getRealtimeRepository(
            websocket::WebsocketModule::getWebsocketDio(parts.headers, parts.refresher, parts.tokens, parts.session));
        // The listener is attached before connecting, so that no early frame is lost. It captures
        // `this`, so a ChatUser has to stay where it was created once it listens.
        subscription = realtime->events().listen([this](const websocket::RealtimeEvent& e) { frames << e.payload; });
        await(realtime->connect(ssoId));
    }

    // The first frame kept that `read` answers, waiting for it.
    template <class T>
    std::optional<T> waitFor(const std::function<std::optional<T>(const Json&)>& read) {
        std::optional<T> found;
        // Goes through the whole list from its start on every pass, so a frame that arrived before
        // the call is found as well. Frames are not removed, which lets several parsers read the
        // same ones; a test that wants only new frames clears the list first.
        testing_support::processEventsUntil([&] {
            for (const Json& frame : frames)
                if ((found = read(frame))) return true;
            return false;
        });
        // Empty when the wait ended without a match, since the last frame read left `found` empty.
        return found;
    }

    // Declared before the parts, the client and the connection that are made from it, so it
    // outlives them on destruction.
    Device device;
    super_data::ClientParts parts;
    common::HttpClientPtr chat;
    // Null until `listen` is called; `follow` uses this to connect a user just once.
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    common::Subscription subscription;
    QList<Json> frames;
};

class ChatStandinTest : public StandinTest {
protected:
    // Titles are those the first sample user sees, so "Lee Moran" finds the direct conversation
    // with Lee. An unknown title gives an empty id.
    QString idOf(const QString& title) {
        return services.chat().conversationIdsByTitle(1, QStringLiteral("sso-demo-1"), services.users()).value(title);
    }
    // Connects the second sample user (once) and follows the conversation;
    // false when the server did not subscribe it in time.
    bool follow(ChatUser& user, const QString& conversationId) {
        // Connects as the second sample user whatever user is passed in, so a test that needs
        // Ana's connection calls `listen` itself.
        if (!user.realtime) user.listen(QStringLiteral("sso-demo-2"));
        user.realtime->subscribeChatChannel(conversationId);
        // Subscribing is a request the server handles later. Waiting for the server's own list
        // makes sure that a change made right afterwards is published to this user too.
        return testing_support::processEventsUntil(
            [&] { return services.realtime().subscribedChannels().contains("chat:" + conversationId); });
    }
    const std::shared_ptr<const conversation_data::ChatEventParsersImpl> parsers =
        std::make_shared<const conversation_data::ChatEventParsersImpl>();
};

TEST_F(ChatStandinTest, TheSampleConversationsReadAsChatRecords) {
    ChatUser ana(kDemo);
    // The limit of 50 lies above the 39 sample conversations, so a single page holds them all. The
    // agent conversations are asked for by parameter.
    const auto all = conversation_data::ConversationsPageApiDto::fromJson(
                         ana.send("GET", QStringLiteral("api/conversations/?agents=true&limit=50")))
                         .toEntity();
    QStringList titles;
    for (const ConversationEntity& c : all.conversations) titles << c.title;
    // About forty conversations of every kind: one muted, one archived, several unread.
    EXPECT_EQ(titles.size(), 39);
    for (const char* title :
         {"Announcements", "Design crit", "Design sync", "Launch crew", "Lee Moran", "Quorvel Assistant",
          "Studio community", "Sprint retro", "Bot noise", "Old launch", "General", "Research helper"})
        EXPECT_TRUE(titles.contains(title)) << title;
    int muted = 0, archived = 0, unread = 0, inMeetings = 0;
    for (const ConversationEntity& c : all.conversations) {
        // A bool adds 0 or 1, so each sum is the number of conversations the condition holds for.
        muted += c.isMuted;
        archived += c.archivedAt.has_value();
        unread += c.unreadCount > 0;
        inMeetings += c.isMeeting;
    }
    EXPECT_EQ(muted, 1);
    EXPECT_EQ(archived, 1);
    EXPECT_GE(unread, 5);
    EXPECT_EQ(inMeetings, 2);
    // A preview that mentions someone carries the names the list writes for the tokens.
    int mentioning = 0;
    for (const ConversationEntity& c : all.conversations) {
        // Skips previews without the token. The check after the loop makes sure that at least one
        // was found, as the loop alone would also pass with none.
        if (!c.lastMessage || !c.lastMessage->text.contains("<@sso-demo-1>")) continue;
        ++mentioning;
        EXPECT_EQ(c.lastMessage->mentionedUsers.value("sso-demo-1"), "Ana Petrescu") << c.title.toStdString();
    }
    EXPECT_GE(mentioning, 1);
    // Repeating `kind` asks for both kinds in one request, and `agents` is left out: 21
    // conversations instead of the 39 above.
    const auto withoutAgents = conversation_data::ConversationsPageApiDto::fromJson(
        ana.send("GET", QStringLiteral("api/conversations/?kind=group&kind=dm")));
    EXPECT_EQ(withoutAgents.results->size(), 21);

    const QString group = idOf("Launch crew");
    const ConversationEntity crew =
        conversation_data::ConversationApiDto::fromJson(ana.send("GET", "api/conversations/" + group + "/")).toEntity();
    EXPECT_EQ(crew.unreadCount, 3);
    EXPECT_EQ(crew.memberCount, 2);

    const MessagesPageEntity page =
        conversation_data::MessagesPageApiDto::fromJson(ana.send("GET", "api/conversations/" + group + "/messages/"))
            .toEntity(group);
    EXPECT_GE(page.messages.size(), 30);
    // A set, so several events of one type count once. The comparison below is exact and fails on
    // a missing type as well as on one not expected.
    QSet<SystemEventType> events;
    int threads = 0, polls = 0, pins = 0, images = 0, videos = 0, voices = 0, meetings = 0, notes = 0, quotes = 0;
    for (const MessageEntity& m : page.messages) {
        if (m.systemEvent) events << m.systemEvent->type;
        // The start of the sample thread is recognised by its exact number of replies, 3, so a
        // thread of another length would not be counted.
        threads += m.replyCount == 3;
        polls += m.poll.has_value();
        pins += m.pin.has_value();
        for (const AttachmentEntity& a : m.attachments) {
            images += a.contentType.value_or(QString()).startsWith(QLatin1String("image/"));
            videos += a.kind == QLatin1String("video");
            voices += a.kind == QStringLiteral("voice");
        }
        meetings += m.meeting.has_value();
        // Notes count when they hold at least one decision; an empty notes record would leave the
        // sum at 0.
        notes += m.meetingNotes.has_value() && !m.meetingNotes->decisions.isEmpty();
        quotes += bool(m.replyTo);
    }
    EXPECT_EQ(events, (QSet<SystemEventType>{SystemEventType::memberAdded, SystemEventType::conversationRenamed,
                                             SystemEventType::meetingScheduled}));
    // Comparing all nine counters in one tuple shows every value when one of them is off. The
    // order has to match the list of ones only by position, so a new counter needs an entry on
    // both sides.
    EXPECT_EQ(std::tuple(threads, polls, pins, images, videos, voices, meetings, notes, quotes),
              std::tuple(1, 1, 1, 1, 1, 1, 1, 1, 1));

    // The files behind the sample attachments are served: the image, the
    // video and its picture, and the voice note.
    for (const MessageEntity& m : page.messages)
        for (const AttachmentEntity& a : m.attachments) {
            // This client is made without the user's parts, so the attachment has to be readable
            // from its address alone.
            const auto file = await(conversation_data::ConversationDataModule::getUploadDio()->get(*a.url));
            const bool video = a.kind == QLatin1String("video");
            const bool voice = a.kind == QStringLiteral("voice");
            EXPECT_EQ(file.header("content-type"), video ? "video/mp4" : voice ? "audio/wav" : "image/png");
            // Checks the content and not just the header: an MP4 has the box type "ftyp" after a
            // four-byte size, a WAV starts with "RIFF", and a PNG with byte 0x89 followed by
            // "PNG".
            EXPECT_TRUE(video   ? file.rawBody.mid(4, 4) == "ftyp"
                        : voice ? file.rawBody.startsWith("RIFF")
                                : file.rawBody.startsWith("\x89PNG"));
            // The picture is checked for the video alone; the image and the voice note are done at
            // this point.
            if (!video) continue;
            ASSERT_TRUE(a.thumbnailUrl.has_value());
            const auto picture = await(conversation_data::ConversationDataModule::getUploadDio()->get(*a.thumbnailUrl));
            EXPECT_EQ(picture.header("content-type"), "image/jpeg");
        }

    // The thread is addressed by the `seq` of its first message, here the fourth on the page.
    // Sample messages added before it would shift index 3 to another message.
    const ThreadPageEntity thread =
        conversation_data::ThreadPageApiDto::fromJson(
            ana.send("GET", QStringLiteral("api/conversations/%1/threads/%2/").arg(group).arg(*page.messages[3].seq)))
            .toEntity(group);
    EXPECT_EQ(thread.replies.size(), 3);
}

// A message sent by one user arrives on the other's realtime connection as
// "message.new" on the conversation's channel and "unread.changed" on the
// user's own channel.
TEST_F(ChatStandinTest, ASentMessageReachesTheOtherMemberOverTheRealtimeConnection) {
    ChatUser ana(kDemo);
    ChatUser lee(kLee);
    const QString group = idOf("Launch crew");
    // Lee has to follow the conversation before Ana sends, because the frame goes out to the
    // channels subscribed at that moment.
    ASSERT_TRUE(follow(lee, group));
    // Lee asked for the conversation alone; the "user:" channel comes with connecting. Ana has no
    // realtime connection here, so neither channel is hers.
    EXPECT_EQ(services.realtime().subscribedChannels(), (QStringList{"chat:" + group, "user:sso-demo-2"}));

    const Json sent =
        ana.send("POST", "api/conversations/" + group + "/messages/",
                 Json{{"body", "Ship it, <@sso-demo-2>"}, {"client_msg_id", "c0ffee00-0000-4000-8000-000000000001"}});
    const ParseRealtimeMessageUseCase parseMessage(parsers);
    const auto message = lee.waitFor<MessageEntity>([&](const Json& f) { return parseMessage.call(f); });
    ASSERT_TRUE(message);
    // The id from the answer to the sender and the id in the receiver's frame must name the same
    // message.
    EXPECT_EQ(message->id.toStdString(), sent.at("id"));
    EXPECT_EQ(message->conversationId, group);
    EXPECT_EQ(message->text, "Ship it, <@sso-demo-2>");
    EXPECT_EQ(message->senderId, "sso-demo-1");
    EXPECT_EQ(message->clientMsgId, "c0ffee00-0000-4000-8000-000000000001");
    // The text keeps the token <@sso-demo-2>, and the name to show for it travels beside it in
    // `mentionedUsers`.
    EXPECT_EQ(message->mentionedUsers.value("sso-demo-2"), "Lee Moran");

    // Reads the same kept frames once more with another parser, so it does not matter which of the
    // two frames arrived first.
    const ParseIncomingMessageUseCase parseIncoming(parsers);
    const auto incoming = lee.waitFor<IncomingMessageEvent>([&](const Json& f) { return parseIncoming.call(f); });
    ASSERT_TRUE(incoming);
    // `seq` is optional on a message; if it were missing, the comparison would be with 0.
    EXPECT_EQ(*incoming, (IncomingMessageEvent{group, message->seq.value_or(0)}));
    await(lee.realtime->disconnect());
}

TEST_F(ChatStandinTest, NonMembersCannotReadOrFollowAConversation) {
    ChatUser lee(kLee);
    // The id is looked up from Ana's view, as Lee does not belong to this conversation.
    const QString agent = idOf("Quorvel Assistant");
    common::HttpRequest request;
    request.path = "api/conversations/" + agent + "/messages/";
    try {
        // A refusal throws, so the line after this one is reached only if the read succeeded.
        await(lee.chat->fetch(request));
        ADD_FAILURE() << "a non-member read the conversation";
    } catch (const common::HttpException& e) {
        EXPECT_EQ(e.error().statusCode(), 403);
    }

    // Called here and not left to `follow`, because the subscription to be refused has to go out
    // first. `follow` then finds the connection in place and does not open another.
    lee.listen(QStringLiteral("sso-demo-2"));
    lee.realtime->subscribeChatChannel(agent);
    // The server answers in order: once the next channel is followed, the first was refused.
    ASSERT_TRUE(follow(lee, idOf("Launch crew")));
    EXPECT_FALSE(services.realtime().subscribedChannels().contains("chat:" + agent));
    // Without this check the test would also pass if the request had never reached the server.
    // `subscribes` holds the requests, `subscribedChannels` the accepted ones.
    EXPECT_TRUE(std::any_of(services.realtime().subscribes().begin(), services.realtime().subscribes().end(),
                            [&](const auto& s) { return s.channel == "chat:" + agent; }))
        << "the subscription was asked for and refused";
    await(lee.realtime->disconnect());
}

// Each change of one user reaches the other member as the frame its parser reads.
TEST_F(ChatStandinTest, ChangesPublishTheFramesTheParsersRead) {
    ChatUser ana(kDemo);
    ChatUser lee(kLee);
    const QString group = idOf("Launch crew");
    ASSERT_TRUE(follow(lee, group));

    // A message of Ana's own, since the cases below edit and delete it. They also react to it and
    // pin it.
    const Json mine =
        ana.send("POST", "api/conversations/" + group + "/messages/",
                 Json{{"body", "To be changed"}, {"client_msg_id", "c0ffee00-0000-4000-8000-000000000002"}});
    const QString id = QString::fromStdString(mine.at("id").get<std::string>());
    QString pollId;
    // The poll is found by its content, not by a fixed id: it is the message whose "poll" is not
    // null.
    const Json page = ana.send("GET", "api/conversations/" + group + "/messages/");
    for (const Json& m : page.at("results"))
        if (!m.at("poll").is_null()) pollId = QString::fromStdString(m.at("id").get<std::string>());

    // One command of Ana's and the frame Lee should receive for it. `read` answers a short
    // sentence for a frame of its kind and nothing for any other, so the frames can arrive mixed.
    struct Case {
        const char* name;
        const char* method;
        QString path;
        Json body;
        std::function<std::optional<QString>(const Json&)> read;  // what the frame says
        QString expected;
    };
    // The lambdas in the table hold these by reference, so they are declared before it and live
    // until the loop has ended.
    const ParseReactionChangedUseCase reaction(parsers);
    const ParseMessagePinnedUseCase pin(parsers);
    const ParseEditedMessageUseCase edited(parsers);
    const ParseDeletedMessageUseCase deleted(parsers);
    const ParseTypingEventUseCase typing(parsers);
    const ParseMemberReadUseCase read(parsers);
    const ParsePollChangedUseCase poll(parsers);
    const ParseUserStatusUseCase status(parsers);
    const ParsePresenceChangedUseCase presence(parsers);
    // The order of the cases is part of the test: reaction, pin and edit need the message that the
    // last case deletes.
    const Case cases[] = {
        {"reaction", "PUT", "api/messages/" + id + "/reactions/%F0%9F%91%8D/", nullptr,
         [&](const Json& f) -> std::optional<QString> {
             // The path carries the emoji as its UTF-8 bytes F0 9F 91 8D, percent-encoded. The
             // frame has to give it back decoded, as 👍.
             const auto e = reaction.call(f);
             if (!e) return std::nullopt;
             return QStringLiteral("%1 %2 %3 by %4").arg(e->messageId, e->emoji).arg(e->count).arg(e->userName);
         },
         id + " 👍 1 by Ana Petrescu"},
        {"pin", "PUT", "api/messages/" + id + "/pin/", nullptr,
         [&](const Json& f) -> std::optional<QString> {
             const auto e = pin.call(f);
             // A frame without pin details is passed over, so only one that says who pinned the
             // message ends the wait.
             if (!e || !e->pin) return std::nullopt;
             return e->messageId + " pinned by " + e->pin->pinnedByName.value_or("?");
         },
         id + " pinned by Ana Petrescu"},
        {"edit", "PATCH", "api/messages/" + id + "/", Json{{"body", "Changed"}},
         [&](const Json& f) -> std::optional<QString> {
             const auto e = edited.call(f);
             if (!e) return std::nullopt;
             // The mark is added only when the frame carries an edit time, so a changed text
             // without it would not match.
             return e->id + ": " + e->text + (e->editedAt ? " (edited)" : "");
         },
         id + ": Changed (edited)"},
        {"typing", "POST", "api/conversations/" + group + "/typing/", nullptr,
         [&](const Json& f) -> std::optional<QString> {
             const auto e = typing.call(f);
             if (!e) return std::nullopt;
             // The typing frame is expected to give the short name "Ana", where the reaction and
             // the pin give "Ana Petrescu".
             return e->name + (e->isTyping ? " types in " : " stops in ") + e->conversationId;
         },
         "Ana types in " + group},
        {"read marker", "POST", "api/conversations/" + group + "/read/", Json{{"seq", 3}},
         [&](const Json& f) -> std::optional<QString> {
             const auto e = read.call(f);
             if (!e) return std::nullopt;
             return QStringLiteral("%1 read %2").arg(e->ssoId).arg(e->lastReadSeq);
         },
         "sso-demo-1 read 3"},
        {"vote", "PUT", "api/messages/" + pollId + "/poll/vote/", Json{{"options", Json::array({2})}},
         [&](const Json& f) -> std::optional<QString> {
             const auto e = poll.call(f);
             if (!e) return std::nullopt;
             // Index 1 is option 2, as options are numbered from 1. The sample poll already holds
             // another member's vote for it, so Ana's vote makes 1 + 1 = 2.
             return QStringLiteral("%1 votes for %2").arg(e->poll.totalVotes()).arg(e->poll.options[1].votes);
         },
         "2 votes for 2"},
        {"status", "PUT", "api/me/status/", Json{{"text", "Focusing"}, {"emoji", "🎧"}, {"expires_at", nullptr}},
         [&](const Json& f) -> std::optional<QString> {
             const auto e = status.call(f);
             // A frame that clears a status has no status to read and is passed over.
             if (!e || !e->status) return std::nullopt;
             return e->ssoId + " " + e->status->label();
         },
         "sso-demo-1 🎧 Focusing"},
        {"activity", "POST", "api/me/activity/",
         Json{{"client_id", "c0ffee00-0000-4000-8000-00000000000a"}, {"state", "active"}, {"client_type", "desktop"}},
         [&](const Json& f) -> std::optional<QString> {
             const auto e = presence.call(f);
             if (!e) return std::nullopt;
             // The command reports the state "active", and what other members receive is a simple
             // online or offline.
             return e->ssoId + (e->online ? " online" : " offline");
         },
         "sso-demo-1 online"},
        {"delete", "DELETE", "api/messages/" + id + "/", nullptr,
         [&](const Json& f) -> std::optional<QString> {
             const auto e = deleted.call(f);
             if (!e) return std::nullopt;
             return e->id + " deleted in " + e->conversationId;
         },
         id + " deleted in " + group},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `waitFor` searches from the first frame kept, so frames of the earlier cases are dropped
        // before the next command.
        lee.frames.clear();
        ana.send(c.method, c.path, c.body);
        // An empty optional never equals a string, so a frame that does not arrive fails the
        // comparison too.
        EXPECT_EQ(lee.waitFor<QString>(c.read), c.expected);
    }
    await(lee.realtime->disconnect());
}

// Ana and Lee work on the same meeting through separate repositories, so what one of them changes
// is checked in what the other reads.
TEST_F(ChatStandinTest, MeetingsAndColleaguesThroughTheChatRepositories) {
    ChatUser ana(kDemo);
    ChatUser lee(kLee);
    conversation_data::MeetingRepositoryImpl anaMeetings(
        std::make_shared<conversation_data::MeetingApiService>(ana.chat));
    conversation_data::MeetingRepositoryImpl leeMeetings(
        std::make_shared<conversation_data::MeetingApiService>(lee.chat));
    // Taken once, so that the ranges asked for and the checks on the occurrences use the same
    // moment.
    const common::DateTime now = common::DateTime::now();

    // 259,200 seconds are three days. That is long enough to get past a weekend: a range starting
    // on Friday evening ends on Monday evening, so the stand-up has an occurrence to list.
    const auto soon = await(anaMeetings.getMeetings(now, now.addSeconds(259'200), false));
    ASSERT_TRUE(soon.isRight());
    QStringList titles;
    for (const auto& m : soon.right()) titles << m.title;
    ASSERT_TRUE(titles.contains("Launch review")) << titles.join(", ").toStdString();
    // `titles` was filled in the order of the meetings, so an index in one fits the other. The
    // assertion before it matters because indexOf gives -1 for a missing title.
    EXPECT_EQ(soon.right()[titles.indexOf("Launch review")].invitationOf("sso-demo-2")->response, "tentative");
    // The weekday stand-up lists its occurrences within the range, on weekdays only.
    ASSERT_TRUE(titles.contains("Daily stand-up"));
    const auto standUp = soon.right()[titles.indexOf("Daily stand-up")];
    EXPECT_TRUE(standUp.repeats());
    ASSERT_FALSE(standUp.occurrences.isEmpty());
    for (const auto& occurrence : standUp.occurrences) {
        // Qt counts the days from Monday = 1 to Sunday = 7, so at most Friday = 5 means a weekday,
        // here by local time.
        EXPECT_LE(occurrence.startsAt.toQDateTime().toLocalTime().date().dayOfWeek(), Qt::Friday);
        // Tests for an overlap with the range, not for lying inside it: an occurrence that began
        // before `now` and is still running belongs to the list.
        EXPECT_TRUE(occurrence.endsAt.isAfter(now) && occurrence.startsAt.isBefore(now.addSeconds(259'200)));
    }
    // The design review waits for the sample user's answer.
    const auto all = await(anaMeetings.getMeetings(now.addSeconds(-86'400 * 2), now.addSeconds(86'400 * 2), false));
    ASSERT_TRUE(all.isRight());
    QStringList around;
    for (const auto& m : all.right()) around << m.title;
    ASSERT_TRUE(around.contains("Design review"));
    EXPECT_EQ(all.right()[around.indexOf("Design review")].invitationOf("sso-demo-1")->response, "none");

    CreateMeetingUseCaseParams params;
    params.title = "Retro";
    params.startsAt = now.addSeconds(7200);
    params.durationMinutes = 30;
    params.timezone = "UTC";
    params.repeat = "none";
    params.memberSsoIds = {"sso-demo-2"};
    const auto created = await(anaMeetings.createMeeting(params));
    ASSERT_TRUE(created.isRight());
    ASSERT_TRUE(created.right().conversationId);
    // Lee is the one guest. Ana created the meeting and is not counted among the guests.
    EXPECT_EQ(created.right().guestInvitations().size(), 1);

    // Lee enters by the meeting's code, not its id, and has to arrive in the conversation created
    // together with the meeting.
    const auto entered = await(leeMeetings.enterMeeting(created.right().code));
    ASSERT_TRUE(entered.isRight());
    EXPECT_EQ(entered.right().conversationId, created.right().conversationId);
    ASSERT_TRUE(await(leeMeetings.rsvp(created.right().id, "accepted")).isRight());
    // Read again through Ana's repository, so the answer is seen to be stored by the service and
    // not just reported back to Lee.
    EXPECT_EQ(await(anaMeetings.getMeeting(created.right().id)).right().invitationOf("sso-demo-2")->response,
              "accepted");
    EXPECT_EQ(await(leeMeetings.getMeeting("no-such-meeting")).left()->as<common::ServerFailure>()->statusCode(), 404);

    // The colleague search finds the address with a "+" in it.
    auto publicStorage = ana.device.locator.get<common::SecureStorage>(super_data::kPublicStorage);
    // Colleagues are read through the core client, unlike the meetings above, which use the chat
    // client.
    conversation_data::UserRepositoryImpl colleagues(
        std::make_shared<conversation_data::UserApiService>(
            conversation_data::ConversationDataModule::getCoreDio(ana.parts)),
        publicStorage);
    const auto lees = await(colleagues.getUsers(std::nullopt, kLee));
    ASSERT_TRUE(lees.isRight());
    ASSERT_EQ(lees.right().users.size(), 1);
    EXPECT_EQ(lees.right().users.first().fullName(), "Lee Moran");

    // The second number is the page size of the colleague list; the first is that of a
    // conversation's members, as the paging test for members shows.
    services.chat().setPageSizes(1, 1);
    const auto first = await(colleagues.getUsers(std::nullopt, std::nullopt));
    ASSERT_TRUE(first.isRight());
    // The two sample users and the studio's directory, one a page.
    EXPECT_EQ(first.right().count, 46);
    // `next` and `previous` are page numbers, not addresses: the first page points to 2, and the
    // second back to 1 and on to 3.
    EXPECT_EQ(first.right().next, 2);
    const auto second = await(colleagues.getUsers(first.right().next, std::nullopt));
    EXPECT_EQ(second.right().previous, 1);
    EXPECT_EQ(second.right().next, 3);
    EXPECT_NE(first.right().users.first().id, second.right().users.first().id);

    // At the service's own size, 20 a page: the whole directory over three
    // pages, with one inactive, one archived and one colleague without an
    // SSO id for the picker to leave out.
    services.chat().setPageSizes(1, 20);
    QList<qsizetype> sizes;
    int inactive = 0, archived = 0, withoutSso = 0;
    QSet<QString> names;
    // Starts without a page number, which gives the first page, then follows `next` until an
    // answer has none.
    for (std::optional<qint64> page = std::nullopt;;) {
        const auto users = await(colleagues.getUsers(page, std::nullopt));
        ASSERT_TRUE(users.isRight());
        sizes << users.right().users.size();
        for (const auto& user : users.right().users) {
            // Collected in a set, so 46 names from 46 records show that no page repeats a
            // colleague from another.
            names << user.fullName();
            inactive += user.isActive ? 0 : 1;
            archived += user.archived ? 1 : 0;
            // A missing SSO id and an empty one both count as being without.
            withoutSso += user.ssoId && !user.ssoId->isEmpty() ? 0 : 1;
        }
        if (!users.right().next) break;
        page = users.right().next;
    }
    // 20 + 20 + 6 = 46, the total that was reported with one colleague a page.
    EXPECT_EQ(sizes, QList<qsizetype>({20, 20, 6}));
    EXPECT_EQ(names.size(), 46);
    EXPECT_TRUE(names.contains("Lee Moran"));
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(archived, 1);
    EXPECT_EQ(withoutSso, 1);
}

// A command the service cannot carry out is refused and changes nothing.
TEST_F(ChatStandinTest, MalformedCommandsAreRefusedAndChangeNothing) {
    ChatUser ana(kDemo);
    const QString group = idOf("Launch crew");
    const QString direct = idOf("Lee Moran");
    const QString messages = "api/conversations/" + group + "/messages/";
    // The message has to exist before it is deleted, so the edit below meets an id that was once
    // valid, not an invented one.
    const Json gone = ana.send("POST", messages, Json{{"body", "Soon gone"}, {"client_msg_id", "cm-gone"}});
    const QString goneId = QString::fromStdString(gone.at("id").get<std::string>());
    ana.send("DELETE", "api/messages/" + goneId + "/");
    // An ordinary message to vote on: the vote has to be refused because the message holds no
    // poll, not because it is unknown.
    const QString textId = QString::fromStdString(
        ana.send("POST", messages, Json{{"body", "Plain"}, {"client_msg_id", "cm-plain"}}).at("id").get<std::string>());
    const auto lastSeqOf = [&](const QString& id) {
        return ana.send("GET", "api/conversations/" + id + "/").at("last_seq").get<qint64>();
    };
    // Read after the set-up messages, which raise the number themselves; from here on it has to
    // stand still.
    const qint64 groupSeq = lastSeqOf(group);
    const qint64 directSeq = lastSeqOf(direct);

    struct Case {
        const char* name;
        const char* method;
        QString path;
        Json body;
        int status;
    };
    // A valid list of options, so the poll that uses it is refused for its missing question alone.
    const Json twoOptions = Json::array({Json{{"text", "Yes"}}, Json{{"text", "No"}}});
    // Two kinds of refusal are told apart: 400 for a command the service cannot accept, and 404
    // for the edit of a message that no longer exists.
    const Case cases[] = {
        {"a kind of its own", "POST", messages, Json{{"body", "x"}, {"client_msg_id", "c1"}, {"kind", "file"}}, 400},
        {"no text and no file", "POST", messages, Json{{"body", ""}, {"client_msg_id", "c2"}}, 400},
        {"an unconfirmed file", "POST", messages,
         Json{{"body", "x"}, {"client_msg_id", "c3"}, {"attachment_ids", Json::array({"no-such-file"})}}, 400},
        {"a quote of nothing", "POST", messages, Json{{"body", "x"}, {"client_msg_id", "c4"}, {"reply_to_seq", 9999}},
         400},
        {"a poll of one option", "POST", messages,
         Json{{"body", "Q"},
              {"client_msg_id", "c5"},
              {"kind", "poll"},
              {"poll", Json{{"question", "Q"}, {"options", Json::array({Json{{"text", "Only"}}})}}}},
         400},
        {"a poll without a question", "POST", messages,
         Json{{"body", "Q"}, {"client_msg_id", "c6"}, {"kind", "poll"}, {"poll", Json{{"options", twoOptions}}}}, 400},
        {"a vote on a text", "PUT", "api/messages/" + textId + "/poll/vote/", Json{{"options", Json::array({1})}}, 400},
        {"an edit of a deleted message", "PATCH", "api/messages/" + goneId + "/", Json{{"body", "Back"}}, 404},
        {"a name that is no text", "PATCH", "api/conversations/" + group + "/", Json{{"name", 7}}, 400},
        {"leaving a direct conversation", "DELETE", "api/conversations/" + direct + "/members/sso-demo-1/", nullptr,
         400},
        {"read-all of no list", "POST", "api/conversations/read-all/", Json{{"conversation_ids", group.toStdString()}},
         400},
        {"activity without a client id", "POST", "api/me/activity/", Json{{"state", "active"}}, 400},
        {"a status without an emoji", "PUT", "api/me/status/", Json{{"text", "Away"}}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `statusOf` is used because `send` would end the test with an exception at the first
        // refusal.
        EXPECT_EQ(ana.statusOf(c.method, c.path, c.body), c.status);
    }
    // A stored message would raise the last number of its conversation, so equal numbers show that
    // none of the refused posts left one behind.
    EXPECT_EQ(lastSeqOf(group), groupSeq);
    EXPECT_EQ(lastSeqOf(direct), directSeq);
    // Ana has no status, so 404 is the expected answer; a status kept from the refused command
    // would be returned here instead.
    EXPECT_EQ(ana.statusOf("GET", "api/me/status/"), 404);
    EXPECT_EQ(ana.send("GET", "api/conversations/" + group + "/").at("name"), "Launch crew");
}

// An option named twice in one vote counts once.
TEST_F(ChatStandinTest, AVoteCountsEachOptionOnce) {
    ChatUser ana(kDemo);
    QString pollId;
    const Json page = ana.send("GET", "api/conversations/" + idOf("Launch crew") + "/messages/");
    for (const Json& m : page.at("results"))
        if (!m.at("poll").is_null()) pollId = QString::fromStdString(m.at("id").get<std::string>());
    // Without a poll the id would be empty and the path below would lead to no message.
    ASSERT_FALSE(pollId.isEmpty());

    const Json poll =
        ana.send("PUT", "api/messages/" + pollId + "/poll/vote/", Json{{"options", Json::array({2, 2})}}).at("poll");

    // The repeated 2 is stored once in the voter's own list.
    EXPECT_EQ(poll.at("my_votes"), Json::array({2}));
    EXPECT_EQ(poll.at("options").at(0).at("votes"), 0);
    // Index 1 is option 2: one vote from the sample data and one from Ana. Counting her repeated
    // option twice would give 3.
    EXPECT_EQ(poll.at("options").at(1).at("votes"), 2);
    EXPECT_EQ(poll.at("total_voters"), 2);
}

TEST_F(ChatStandinTest, MembersComeInPages) {
    ChatUser ana(kDemo);
    // One member a page, so the two members of the group need two requests.
    services.chat().setPageSizes(1, 20);
    const QString group = idOf("Launch crew");
    const Json first = ana.send("GET", "api/conversations/" + group + "/members/");
    ASSERT_EQ(first.at("results").size(), 1u);
    // The cursor from the first answer is handed back as received. The last page is recognised by
    // a null cursor, not by being empty.
    const Json second = ana.send("GET", "api/conversations/" + group + "/members/?cursor=" +
                                            QString::fromStdString(first.at("next_cursor").get<std::string>()));
    ASSERT_EQ(second.at("results").size(), 1u);
    EXPECT_TRUE(second.at("next_cursor").is_null());
    QStringList members;
    for (const Json& page : {first, second})
        members << conversation_data::ConversationMemberApiDto::fromJson(page.at("results").at(0)).toEntity().ssoId;
    // The list is compared in order, so it shows that the second page continues after the first
    // without repeating it.
    EXPECT_EQ(members, (QStringList{"sso-demo-1", "sso-demo-2"}));
}

}  // namespace

TEST_F(ChatStandinTest, TheSecondUserTypesAndSaysFromTheConsoleAndStatusReachesTheUserChannel) {
    ChatUser ana(kDemo);
    // Ana listens under her own id. `follow` cannot be used here, as it connects as the second
    // user.
    ana.listen(QStringLiteral("sso-demo-1"));
    const QString group = idOf("Launch crew");
    ana.realtime->subscribeChatChannel(group);
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return services.realtime().subscribedChannels().contains("chat:" + group); }));

    // The conversation may be named by its title without regard to case, here "launch crew" for
    // "Launch crew", or by its id as in the next call.
    EXPECT_TRUE(services.typeAsSecondUser(QStringLiteral("launch crew")));
    EXPECT_TRUE(services.sayAsSecondUser(group, QStringLiteral("on my way")));
    // An unknown conversation and a text of blanks are both answered with false. The order checked
    // below also shows that neither produced a message.
    EXPECT_FALSE(services.sayAsSecondUser(QStringLiteral("no such room"), QStringLiteral("x")));
    EXPECT_FALSE(services.sayAsSecondUser(group, QStringLiteral("  ")));
    const ParseTypingEventUseCase parseTyping(parsers);
    const ParseRealtimeMessageUseCase parseMessage(parsers);
    // Waits for the message itself, which is expected last, so the typing frames before it have
    // arrived once the wait ends.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return std::any_of(ana.frames.cbegin(), ana.frames.cend(), [&](const Json& f) { return parseMessage.call(f); });
    }));
    // Typing started, stopped by the message, then the message itself.
    QStringList order;
    for (const Json& f : ana.frames) {
        // Typing frames of other users are left out, so the list holds just what the console did
        // for the second user.
        if (const auto typing = parseTyping.call(f); typing && typing->userId == "sso-demo-2")
            order << (typing->isTyping ? "started" : "stopped");
        if (const auto message = parseMessage.call(f)) order << message->text;
    }
    EXPECT_EQ(order, QStringList({"started", "stopped", "on my way"}));

    // The second user's status goes to the first user's own channel too.
    await(ana.realtime->unsubscribeChatChannel(group));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !services.realtime().subscribedChannels().contains("chat:" + group); }));
    // Lee needs no realtime connection here; he only sends the command.
    ChatUser lee(kLee);
    // Drops the frames of the first part, so the status found below belongs to Lee's command.
    ana.frames.clear();
    lee.send("PUT", "api/me/status/", Json{{"text", "Away"}, {"emoji", "🌴"}});
    const ParseUserStatusUseCase parseStatus(parsers);
    const auto status = ana.waitFor<UserStatusEvent>([&](const Json& f) { return parseStatus.call(f); });
    ASSERT_TRUE(status);
    EXPECT_EQ(status->ssoId, "sso-demo-2");
    EXPECT_EQ(status->status->text, "Away");
    await(ana.realtime->disconnect());
}

TEST_F(ChatStandinTest, TheConsoleSetsTheSecondUsersPresenceAndStatusAtOnce) {
    ChatUser ana(kDemo);
    const QString direct = idOf("Lee Moran");
    // Fetches the direct conversation anew on every call, so each check sees what the service
    // holds right after the console command, with no waiting in between.
    const auto peer = [&] {
        const ConversationEntity dm =
            conversation_data::ConversationApiDto::fromJson(ana.send("GET", "api/conversations/" + direct + "/"))
                .toEntity();
        return dm;
    };
    ASSERT_TRUE(services.setSecondUserPresence("active"));
    // The fallback is the opposite of what is expected, here and in the next check, so a missing
    // online flag fails both.
    EXPECT_TRUE(peer().isOnline.value_or(false));
    ASSERT_TRUE(services.setSecondUserPresence("away"));
    EXPECT_FALSE(peer().isOnline.value_or(true));
    // An unknown word is refused with false.
    EXPECT_FALSE(services.setSecondUserPresence("sideways"));

    ASSERT_TRUE(services.setSecondUserStatus(QStringLiteral("On a call")));
    // Stays false when Lee is not in the preview at all, so the check fails then as well as on a
    // wrong text.
    bool found = false;
    for (const auto& member : peer().membersPreview)
        if (member.ssoId == "sso-demo-2") found = member.status && member.status->text == "On a call";
    EXPECT_TRUE(found);
    // No text means that the status is removed, and the preview has to show the member without
    // one.
    ASSERT_TRUE(services.setSecondUserStatus(std::nullopt));
    for (const auto& member : peer().membersPreview)
        if (member.ssoId == "sso-demo-2") EXPECT_FALSE(member.status);
}
