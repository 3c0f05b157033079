/*
 * Builds the fixed messages and the surroundings in which a real messages controller runs without
 * a backend. wireMessage() makes JSON from a sequence number alone, so runs get the same input,
 * and loadedMessages() passes it through the DTO into entities once per process. Engine clears the
 * process-wide locator and controller registry, registers empty queries, the event parsers and a
 * signed-in user, and only then creates the controller. Because that state is shared by the whole
 * process, two Engine objects must not be alive at once: the second would reset what the first set
 * up.
 */
#pragma once

// The thread engine of one open conversation for the benchmarks: a thread
// controller with no service behind it (the benchmarks install the messages
// themselves), the realtime frame readers, the signed-in "user-0", and 5,000
// messages of the wire turned into entities.
#include <QList>

#include "common/service_locator.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation_data/models/message_api_dto.h"
#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"

namespace thread_engine {

using common::Json;
using conversation_domain::MessageEntity;

// Also the highest sequence number loaded, since numbering starts at 1; a message that is to count
// as new needs a higher one.
constexpr int kMessages = 5'000;

// Nothing to load: the benchmarks install the messages themselves.
class NoQueries : public conversation::ThreadQueries {
public:
    // The inner braces are a default-built page and the outer ones wrap it in Right, so a load
    // ends at once with an empty result instead of an error.
    QCoro::Task<common::Result<conversation_domain::MessagesPageEntity>> getMessages(QString, std::optional<qint64>,
                                                                                     qint64) override {
        co_return common::Right<conversation_domain::MessagesPageEntity>{{}};
    }
    QCoro::Task<QList<MessageEntity>> getCachedMessages(QString) override { co_return {}; }
    QCoro::Task<common::Result<conversation_domain::ThreadPageEntity>> getThread(QString, qint64, std::optional<qint64>,
                                                                                 qint64) override {
        co_return common::Right<conversation_domain::ThreadPageEntity>{{}};
    }
    QCoro::Task<common::Result<conversation_domain::ConversationEntity>> getConversation(QString) override {
        co_return common::Right<conversation_domain::ConversationEntity>{{}};
    }
    common::Stream<conversation_domain::ConversationEntity> watchConversation(QString) override { return {}; }
    QCoro::Task<common::Result<QList<MessageEntity>>> getPinnedMessages(QString) override {
        co_return common::Right<QList<MessageEntity>>{{}};
    }
    QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> getConversationMembers(
        QString) override {
        co_return common::Right<QList<conversation_domain::ConversationMemberEntity>>{{}};
    }
};

// The id matches one that sender() hands out: sequence numbers divisible by 12 (12, 24 and so on)
// come from "user-0", so 416 of the 5,000 messages are the signed-in user's own.
class Me : public shared::Controller, public shared::ICurrentUserProvider {
public:
    Me() {
        shared::CurrentUserModel user;
        user.ssoId = QStringLiteral("user-0");
        m_user.set(user);
    }
    // Hands out a reference to the member, valid only while this object lives.
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

// A sender, with a photo or (`pictures` false, for a list that is drawn) without one.
inline Json sender(int i, bool pictures = true) {
    // Twelve people take turns: 1, 13 and 25 all give "user-1", with the same name and photo
    // address each time.
    const std::string id = std::to_string(i % 12);
    Json out{{"sso_id", "user-" + id}, {"display_name", "Person " + id}};
    if (pictures) out["photo"] = {{"url", "https://img.test/" + id}};
    return out;
}

// A conversation's message of the wire: mostly text, some with mentions,
// replies, reactions, images and files, some thread posts. Without
// `pictures` (a list that is drawn would fetch them) neither the images nor
// the senders' photos.
inline Json wireMessage(qint64 seq, bool pictures = true) {
    // Hides the free function of the same name to pass `pictures` on to nested senders too; the
    // qualified call is needed because the plain name would mean this lambda.
    const auto sender = [pictures](qint64 i) { return thread_engine::sender(int(i), pictures); };
    Json m{{"id", "m" + std::to_string(seq)},
           {"conversation_id", "c1"},
           {"seq", seq},
           {"sender", sender(seq)},
           {"kind", "text"},
           {"body", "Message number " + std::to_string(seq) + " with **some** text and a [link](https://x.test)"},
           {"created_at", "2025-03-01T10:00:00Z"}};
    // The remainder tests are independent, so features combine: message 35 has both a mention and
    // a reaction.
    if (seq % 5 == 0) m["mentioned_users"] = {{"user-3", {{"sso_id", "user-3"}, {"display_name", "Person 3"}}}};
    if (seq % 7 == 0) m["reactions"] = Json::array({{{"emoji", "👍"}, {"count", 2}, {"me", seq % 2 == 0}}});
    // Zero also divides by 11, so the second test keeps a message 0 from quoting "m-1".
    if (seq % 11 == 0 && seq > 1)
        m["reply_to"] = {{"id", "m" + std::to_string(seq - 1)},
                         {"seq", seq - 1},
                         {"body", "the quoted text"},
                         {"sender", sender(seq - 1)}};
    // The PDF goes with the image: without `pictures` there is no attachment at all.
    if (seq % 13 == 0 && pictures)
        m["attachments"] = Json::array({{{"id", "a" + std::to_string(seq)},
                                         {"filename", "p.png"},
                                         {"url", "https://files.test/p.png"},
                                         {"content_type", "image/png"}},
                                        {{"id", "b" + std::to_string(seq)},
                                         {"filename", "d.pdf"},
                                         {"url", "https://files.test/d.pdf"},
                                         {"content_type", "application/pdf"}}});
    // The reply to message 17 has sequence number 18, as "m18" does; the "r" prefix keeps their
    // ids apart.
    if (seq % 17 == 0)
        m["thread"] = {{"reply_count", 3},
                       {"last_reply_seq", seq + 1},
                       {"latest_replies", Json::array({{{"id", "r" + std::to_string(seq)},
                                                        {"seq", seq + 1},
                                                        {"body", "a reply"},
                                                        {"sender", sender(seq + 1)}}})}};
    return m;
}

// The first call pays for building the list and later ones return the same object, so make the
// first call outside timed code. Callers share it and must copy it to change anything.
inline const QList<MessageEntity>& loadedMessages() {
    static const QList<MessageEntity> list = [] {
        QList<MessageEntity> out;
        for (int seq = 1; seq <= kMessages; ++seq)
            out << conversation_data::MessageApiDto::fromJson(wireMessage(seq)).toEntity(QStringLiteral("c1"));
        return out;
    }();
    return list;
}

struct Engine {
    Engine() {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        shared::Controllers::reset();
        // The type is named so that the entry is filed under the interface; the use cases below
        // are filed under their own types.
        locator.registerSingleton<conversation::ThreadQueries>(std::make_shared<NoQueries>());
        // One parser object serves all the use cases, which share its ownership.
        const auto parsers = std::make_shared<const conversation_data::ChatEventParsersImpl>();
        using namespace conversation_domain;
        locator.registerSingleton(std::make_shared<ParseAgentDeltaUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseMemberReadUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseTypingEventUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseDeletedMessageUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseUpdatedAttachmentUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseEditedMessageUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseReactionChangedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParsePresenceChangedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParsePresenceInCallUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseUserStatusUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParsePollChangedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseMessagePinnedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseRealtimeMessageUseCase>(parsers));
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<Me>());
        // The registry takes ownership. The conversation id set next must equal the "c1" in the
        // messages and frames.
        controller = shared::Controllers::put(std::make_unique<conversation::MessagesController>(), "c1:bench");
        controller->conversationId = QStringLiteral("c1");
        // The marks are 2,500 and 4,900, both inside the loaded range, so there are messages on
        // either side of each.
        controller->reads.initialReadSeq = kMessages / 2;
        controller->reads.othersLatestSeq = kMessages - 100;
    }
    // Controllers go first, while the services they were given are still registered.
    ~Engine() {
        shared::Controllers::reset();
        common::ServiceLocator::instance().reset();
    }
    // Not owned: it dangles once the registry is reset, so don't keep a copy beyond the Engine.
    conversation::MessagesController* controller = nullptr;
};

}  // namespace thread_engine
