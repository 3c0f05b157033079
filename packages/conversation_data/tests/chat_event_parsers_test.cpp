// Every realtime reader against its table of frames in
// tests/fixtures/realtime/<reader>.json: each case gives a frame, the value
// expected (null for nothing) and the console lines expected (none unless
// given). The readers are reached through their use cases, as callers do,
// both on their own and as the chat repository.
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "fixture.h"
#include "testing/log_capture.h"

using namespace conversation_domain;
using common::Json;

namespace {

Json text(const QString& value) { return value.toStdString(); }

// An absent value becomes null and a present zero stays 0, so a table can tell the two apart.
template <class T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Converting to UTC first makes the text independent of the machine's time zone and of the offset
// the frame used.
Json time(const std::optional<common::DateTime>& value) {
    return value ? text(value->toUtc().toIso8601String()) : Json(nullptr);
}

Json levelName(PresenceLevel level) {
    switch (level) {
        case PresenceLevel::active: return "active";
        case PresenceLevel::idle: return "idle";
        case PresenceLevel::offline: return "offline";
    }
    // Reached only by a value outside the cases above. With no default branch in the switch, the
    // compiler can warn when a level is added to the enum.
    return nullptr;
}

// What a table compares: the fields a caller reads.
Json view(const MessageEntity& m) {
    return {{"id", text(m.id)},
            {"conversationId", text(m.conversationId)},
            {"seq", orNull(m.seq)},
            {"text", text(m.text)},
            {"senderId", text(m.senderId)}};
}
Json view(const DeletedMessageEvent& e) { return {{"conversationId", text(e.conversationId)}, {"id", text(e.id)}}; }
Json view(const MessagePinnedEvent& e) {
    // An event without a pin shows null, which stays distinct from a pin whose own time and name
    // are null.
    Json pin = nullptr;
    if (e.pin) pin = {{"pinnedAt", time(e.pin->pinnedAt)}, {"pinnedByName", orNull(e.pin->pinnedByName)}};
    return {{"conversationId", text(e.conversationId)},
            {"messageId", text(e.messageId)},
            {"pin", pin},
            {"seq", orNull(e.seq)}};
}
Json view(const PollChangedEvent& e) {
    return {{"conversationId", text(e.conversationId)},
            {"hasMyVotes", e.hasMyVotes},
            {"messageId", text(e.messageId)},
            {"question", text(e.poll.question)},
            {"options", e.poll.options.size()}};
}
Json view(const ReactionChangedEvent& e) {
    return {{"added", e.added},
            {"conversationId", text(e.conversationId)},
            {"count", e.count},
            {"emoji", text(e.emoji)},
            {"messageId", text(e.messageId)},
            {"userId", text(e.userId)},
            {"userName", text(e.userName)}};
}
Json view(const AttachmentUpdatedEvent& e) {
    return {{"messageId", text(e.messageId)},          {"id", text(e.attachment.id)},
            {"filename", text(e.attachment.filename)}, {"url", orNull(e.attachment.url)},
            {"size", orNull(e.attachment.size)},       {"status", orNull(e.attachment.status)}};
}
Json view(const TypingEventEntity& e) {
    return {{"conversationId", text(e.conversationId)},
            {"userId", text(e.userId)},
            {"name", text(e.name)},
            {"isTyping", e.isTyping}};
}
Json view(const MemberReadEvent& e) {
    return {{"conversationId", text(e.conversationId)}, {"lastReadSeq", e.lastReadSeq}, {"ssoId", text(e.ssoId)}};
}
Json view(const AgentDeltaEntity& e) {
    Json events = Json::array();
    for (const Json& event : e.events) events.push_back(event);
    return {{"conversationId", text(e.conversationId)}, {"runId", text(e.runId)}, {"seq", e.seq}, {"events", events}};
}
Json view(const UserStatusEvent& e) {
    Json status = nullptr;
    if (e.status)
        status = {
            {"emoji", text(e.status->emoji)}, {"text", text(e.status->text)}, {"expiresAt", time(e.status->expiresAt)}};
    return {{"ssoId", text(e.ssoId)}, {"status", status}};
}
Json view(const PresenceChangedEvent& e) {
    // hasLastSeen is shown beside lastSeenAt, so a null time with the flag set differs from a null
    // time without it.
    return {{"hasLastSeen", e.hasLastSeen}, {"inCall", orNull(e.inCall)}, {"lastSeenAt", time(e.lastSeenAt)},
            {"level", levelName(e.level)},  {"online", e.online},         {"ssoId", text(e.ssoId)},
            {"version", e.version}};
}
Json view(const PresenceInCallEvent& e) {
    return {{"inCall", e.inCall}, {"ssoId", text(e.ssoId)}, {"version", orNull(e.version)}};
}
Json view(const QList<ReadMarker>& markers) {
    // An empty list of markers must come out as [], since a default Json is null and null stands
    // for a frame the reader did not answer.
    Json list = Json::array();
    for (const ReadMarker& m : markers)
        list.push_back({{"conversationId", text(m.conversationId)}, {"lastReadSeq", m.lastReadSeq}});
    return list;
}
Json view(const QString& id) { return text(id); }
Json view(const IncomingMessageEvent& e) {
    return {{"conversationId", text(e.conversationId)}, {"messageSeq", e.messageSeq}};
}
Json view(const ConversationEntity& c) {
    return {{"id", text(c.id)}, {"title", text(c.title)}, {"lastSeq", c.lastSeq}};
}

using Reader = std::function<Json(const Json& frame)>;

const auto kParsers = std::make_shared<const conversation_data::ChatEventParsersImpl>();

// Wraps a use case as a function from frame to Json, with null for no answer. The view overload is
// chosen by the type the use case returns and is looked up where this template is defined, so a
// new overload must be declared above it.
template <class UseCase>
Reader reader(const std::shared_ptr<const ChatEventParsers>& parsers) {
    // std::function needs a copyable target, so the use case is held by a shared pointer and
    // copies of a Reader share it.
    return [useCase = std::make_shared<UseCase>(parsers)](const Json& frame) -> Json {
        const auto value = useCase->call(frame);
        return value ? view(*value) : Json(nullptr);
    };
}

// Each key names the test, its table under realtime/ and the reader in the expectations further
// down, so an entry added here is tested at once and needs a table of the same name. The chat
// repository can be passed in as well, since it converts to ChatEventParsers.
std::map<std::string, Reader> readersOf(const std::shared_ptr<const ChatEventParsers>& parsers) {
    return {
        {"parseRealtimeMessage", reader<ParseRealtimeMessageUseCase>(parsers)},
        {"parseEditedMessage", reader<ParseEditedMessageUseCase>(parsers)},
        {"parseDeletedMessage", reader<ParseDeletedMessageUseCase>(parsers)},
        {"parseMessagePinned", reader<ParseMessagePinnedUseCase>(parsers)},
        {"parsePollChanged", reader<ParsePollChangedUseCase>(parsers)},
        {"parseReactionChanged", reader<ParseReactionChangedUseCase>(parsers)},
        {"parseUpdatedAttachment", reader<ParseUpdatedAttachmentUseCase>(parsers)},
        {"parseTypingEvent", reader<ParseTypingEventUseCase>(parsers)},
        {"parseMemberRead", reader<ParseMemberReadUseCase>(parsers)},
        {"parseAgentDelta", reader<ParseAgentDeltaUseCase>(parsers)},
        {"parseUserStatus", reader<ParseUserStatusUseCase>(parsers)},
        {"parsePresenceChanged", reader<ParsePresenceChangedUseCase>(parsers)},
        {"parsePresenceInCall", reader<ParsePresenceInCallUseCase>(parsers)},
        {"parseReadAll", reader<ParseReadAllUseCase>(parsers)},
        {"parseUnreadChanged", reader<ParseUnreadChangedUseCase>(parsers)},
        {"parseIncomingMessage", reader<ParseIncomingMessageUseCase>(parsers)},
        {"parseAddedConversation", reader<ParseAddedConversationUseCase>(parsers)},
    };
}

// Built once on first use and shared by the list of test names, the tables and the check across
// readers.
const std::map<std::string, Reader>& readers() {
    static const std::map<std::string, Reader> table = readersOf(kParsers);
    return table;
}

// The chat repository, whose readers the program's callers use; its clients
// are never called here.
std::shared_ptr<const ConversationRepository> chatRepository() {
    using conversation_data::ConversationDataModule;
    // Preferences, both caches and the session are null, which holds as long as only parse calls
    // are made on this object.
    return std::make_shared<const conversation_data::ConversationRepositoryImpl>(
        std::make_shared<conversation_data::ConversationApiService>(ConversationDataModule::getUploadDio()),
        ConversationDataModule::getUploadDio(), ConversationDataModule::getUploadDio(), nullptr, nullptr, nullptr,
        nullptr);
}

class ChatEventParser : public testing::TestWithParam<std::string> {};

TEST_P(ChatEventParser, AnswersItsTable) {
    const Json cases = loadFixture(QStringLiteral("realtime/%1.json").arg(QString::fromStdString(GetParam())));
    // Without this an empty table would pass, as the loops below would check nothing.
    ASSERT_FALSE(cases.empty());
    // The same frames run through the plain parsers and through the repository, so the two must
    // answer and log alike.
    const std::pair<const char*, Reader> sources[] = {
        {"the readers", readers().at(GetParam())}, {"the chat repository", readersOf(chatRepository()).at(GetParam())}};
    for (const auto& [source, read] : sources)
        for (const Json& c : cases) {
            SCOPED_TRACE(std::string(source) + ": " + c.at("case").get<std::string>());
            testing_support::LogCapture log;
            // Comparing dumps is stricter than comparing values: nlohmann's == treats 1 and 1.0 as
            // equal, while their dumps differ.
            EXPECT_EQ(read(c.at("frame")).dump(), c.at("expect").dump());
            // A case without "log" expects no lines, so an unexpected line fails it. Lines are
            // joined in order, so their order counts as well.
            QStringList expectedLines;
            for (const Json& line : c.value("log", Json::array())) expectedLines << QString::fromStdString(line);
            EXPECT_EQ(log.all().toStdString(), expectedLines.join(u'\n').toStdString());
        }
}

// The parameters are the keys of readers(), so this list can't fall behind the map. The last
// argument names each test after its reader, for example
// Tables/ChatEventParser.AnswersItsTable/parseTypingEvent; gtest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Tables, ChatEventParser, testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const auto& [name, read] : readers()) names.push_back(name);
                             return names;
                         }()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Each reader takes its own events only, so callers can offer one frame to
// all of them in turn and act on the first answer.
TEST(ChatEventParsers, EachFrameIsAnsweredByItsOwnReadersOnly) {
    // unread.changed with a message_seq is the one frame here with two answers; read.moved, which
    // has none, is left to parseUnreadChanged. The array, string and null frames are not event
    // objects, and each reader must answer nothing to them rather than throw, even where an event
    // name appears inside.
    const std::map<std::string, std::set<std::string>> answeredBy = {
        {R"({"event":"message.new","data":{"id":"m","conversation_id":"c","seq":1}})", {"parseRealtimeMessage"}},
        {R"({"event":"message.edited","data":{"id":"m","conversation_id":"c","seq":1}})", {"parseEditedMessage"}},
        {R"({"event":"unread.changed","data":{"conversation_id":"c","message_seq":3}})",
         {"parseUnreadChanged", "parseIncomingMessage"}},
        {R"({"event":"read.moved","data":{"conversation_id":"c"}})", {"parseUnreadChanged"}},
        {R"({"event":"typing.started","data":{}})", {"parseTypingEvent"}},
        {R"({"event":"office.knock","data":{"id":"k","conversation_id":"c","sso_id":"u"}})", {}},
        {R"(["message.new",{"id":"m","conversation_id":"c","seq":1}])", {}},
        {R"("typing.started")", {}},
        {R"(null)", {}},
    };
    for (const auto& [frame, expected] : answeredBy) {
        SCOPED_TRACE(frame);
        std::set<std::string> answered;
        for (const auto& [name, read] : readers())
            if (!read(Json::parse(frame)).is_null()) answered.insert(name);
        // The sets are compared whole, so a reader that answers a foreign frame fails the test
        // just as one that misses its own.
        EXPECT_EQ(answered, expected);
    }
}

TEST(ChatEventParsers, TypingEventHasATextForm) {
    const TypingEventEntity e{"c1", "u1", "Ana", true};
    EXPECT_EQ(e.toString(), "TypingEventEntity(conversationId: c1, userId: u1, name: Ana, isTyping: true)");
    // Equal values must have equal hashes for QHash and QSet to find them. The line after changes
    // only the last flag and expects inequality.
    EXPECT_EQ(qHash(e), qHash(TypingEventEntity{"c1", "u1", "Ana", true}));
    EXPECT_NE(e, (TypingEventEntity{"c1", "u1", "Ana", false}));
}

}  // namespace
