/*
 * Sends the chat commands of the app to the server: each operation builds a JSON body or picks ids
 * from its params, calls m_api and hands back a task with the outcome. Operations with a value run
 * in common::guarded and turn the answer DTO into an entity. Those without one pass a small
 * request lambda to command, except sendActivity, which first needs the stored client id and so
 * opens its own guarded block. Voting on and closing a poll share pollRequest, because both
 * answers may hold the poll in two shapes. Optional values are left out of a body when unset,
 * while a status expiry goes out as an explicit null.
 */
#include "conversation_data/repositories/conversation_repository_impl.h"

#include <QUuid>

#include "common/repository_guard.h"
#include "conversation_data/models/structured_content.h"

namespace conversation_data {

using common::Json;
using common::Unit;
using namespace conversation_domain;

namespace {

// A command whose success carries no value, in the guarded block.
QCoro::Task<common::Result<Unit>> command(std::function<QCoro::Task<>()> request) {
    // The request is captured by value, so nothing in the block refers to the caller's stack once
    // the caller has returned. It is started only when the guarded block calls it, which puts an
    // exception from building the body inside the block as well.
    return common::guarded<Unit>(QString(), [request]() -> QCoro::Task<Unit> {
        co_await request();
        co_return common::unit;
    });
}

// Date-times go out in UTC, with milliseconds and a "Z".
Json wireTime(const common::DateTime& time) { return time.toUtc().toIso8601String(); }

}  // namespace

// Each parameter is moved into its own member, so the shared pointers change hands without
// touching their reference counts.
ConversationRepositoryImpl::ConversationRepositoryImpl(std::shared_ptr<ConversationApiService> api,
                                                       common::HttpClientPtr chatDio, common::HttpClientPtr uploadDio,
                                                       std::shared_ptr<ConversationPreferencesSource> preferences,
                                                       std::shared_ptr<ConversationsLocalSource> conversationsLocal,
                                                       std::shared_ptr<MessagesLocalSource> messagesLocal,
                                                       std::shared_ptr<common::AuthSession> session)
    : m_api(std::move(api)),
      m_chatDio(std::move(chatDio)),
      m_uploadDio(std::move(uploadDio)),
      m_preferences(std::move(preferences)),
      m_conversationsLocal(std::move(conversationsLocal)),
      m_messagesLocal(std::move(messagesLocal)),
      m_session(std::move(session)) {}

// ---- Messages -------------------------------------------------------------------

ConversationRepository::Answer<MessageEntity> ConversationRepositoryImpl::sendMessage(SendMessageUseCaseParams params) {
    // The block reaches m_api through this, so the repository has to outlive the running task. The
    // lambdas given to command copy the m_api pointer instead and do not need the repository.
    return common::guarded<MessageEntity>(QString(), [this, params]() -> QCoro::Task<MessageEntity> {
        Json body = Json::object();
        if (params.pageContext) body["page_context"] = *params.pageContext;
        body["body"] = params.body;
        body["client_msg_id"] = params.clientMsgId;
        // An empty list is expressed by leaving the key out, not by sending an empty array. The
        // subject below follows the same rule for a missing and for an empty text.
        if (!params.attachmentIds.isEmpty()) body["attachment_ids"] = params.attachmentIds;
        if (params.subject && !params.subject->isEmpty()) body["subject"] = *params.subject;
        // The test is for presence, not for the number: a thread_seq of 0 would still be sent, and
        // only an unset one drops the key. The same holds for reply_to_seq.
        if (params.threadSeq) body["thread_seq"] = *params.threadSeq;
        if (params.replyToSeq) body["reply_to_seq"] = *params.replyToSeq;
        const MessageApiDto stored = co_await m_api->sendMessage(params.conversationId, std::move(body));
        // The conversation id is taken from the params rather than from the answer, so the entity
        // belongs to the conversation the caller named.
        co_return stored.toEntity(params.conversationId);
    });
}

ConversationRepository::Answer<MessageEntity> ConversationRepositoryImpl::editMessage(EditMessageUseCaseParams params) {
    return common::guarded<MessageEntity>(QString(), [this, params]() -> QCoro::Task<MessageEntity> {
        // The inner braces hold a key and its value, which makes this an object with one member
        // and not a nested array. The other one-field bodies here rely on the same form.
        const MessageApiDto stored = co_await m_api->editMessage(params.messageId, Json{{"body", params.body}});
        co_return stored.toEntity(params.conversationId);
    });
}

ConversationRepository::Done ConversationRepositoryImpl::deleteMessage(DeleteMessageUseCaseParams params) {
    return command([api = m_api, params] { return api->deleteMessage(params.messageId); });
}

ConversationRepository::Done ConversationRepositoryImpl::forwardMessage(ForwardMessageUseCaseParams params) {
    return command([api = m_api, params] {
        return api->forwardMessage(params.messageId,
                                   Json{{"conversation_ids", params.conversationIds}, {"body", params.body}});
    });
}

ConversationRepository::Done ConversationRepositoryImpl::setReaction(SetReactionUseCaseParams params) {
    return command([api = m_api, params] {
        // One use case covers both directions, with the flag choosing between the two calls. Both
        // branches return the same task type, as the conditional operator needs.
        return params.add ? api->addReaction(params.messageId, params.emoji)
                          : api->removeReaction(params.messageId, params.emoji);
    });
}

ConversationRepository::Done ConversationRepositoryImpl::setMessagePinned(SetMessagePinnedUseCaseParams params) {
    return command([api = m_api, params] {
        return params.pinned ? api->pinMessage(params.messageId) : api->unpinMessage(params.messageId);
    });
}

// ---- Polls ----------------------------------------------------------------------

ConversationRepository::Answer<MessageEntity> ConversationRepositoryImpl::createPoll(CreatePollUseCaseParams params) {
    return common::guarded<MessageEntity>(QString(), [this, params]() -> QCoro::Task<MessageEntity> {
        // Starting from an explicit array keeps the value a list even when there are no options; a
        // default Json would stay null. Options "Yes" and "No" become
        // [{"text":"Yes"},{"text":"No"}], in the order given.
        Json options = Json::array();
        for (const QString& option : params.options) options.push_back(Json{{"text", option}});
        Json poll = Json::object();
        poll["question"] = params.question;
        poll["options"] = std::move(options);
        poll["anonymous"] = params.anonymous;
        poll["multiple"] = params.multiple;
        // A poll without a closing time carries no closes_at key at all.
        if (params.closesAt) poll["closes_at"] = wireTime(*params.closesAt);

        // A poll travels as an ordinary message of kind "poll" through the same sendMessage call
        // as text. The question is therefore written twice, as the message body and inside the
        // poll object.
        Json body = Json::object();
        body["kind"] = "poll";
        body["body"] = params.question;
        body["client_msg_id"] = params.clientMsgId;
        if (params.threadSeq) body["thread_seq"] = *params.threadSeq;
        body["poll"] = std::move(poll);
        const MessageApiDto stored = co_await m_api->sendMessage(params.conversationId, std::move(body));
        co_return stored.toEntity(params.conversationId);
    });
}

ConversationRepository::Answer<std::optional<PollEntity>> ConversationRepositoryImpl::votePoll(
    VotePollUseCaseParams params) {
    // The raw JSON answer is passed on, since pollRequest has to look at its shape before a poll
    // can be read from it.
    return pollRequest([api = m_api, params] {
        return api->votePoll(params.messageId, Json{{"options", params.optionIds}});
    });
}

ConversationRepository::Answer<std::optional<PollEntity>> ConversationRepositoryImpl::closePoll(QString messageId) {
    return pollRequest([api = m_api, messageId] { return api->closePoll(messageId); });
}

ConversationRepository::Answer<std::optional<PollEntity>> ConversationRepositoryImpl::pollRequest(
    std::function<QCoro::Task<Json>()> request) {
    // An answer without a poll is a success holding nullopt, not a failure, so callers have to
    // tell the two apart.
    return common::guarded<std::optional<PollEntity>>(QString(), [request]() -> QCoro::Task<std::optional<PollEntity>> {
        const Json answer = co_await request();
        // The poll comes bare or under "poll"; an answer without a list
        // of options holds none.
        const Json* poll = &answer;
        // With {"poll":{"options":[]}} the pointer moves to the inner object; with {"options":[]}
        // it stays on the answer itself. {"poll":null} also leaves it on the answer, which has no
        // options and so gives nullopt below. The pointer refers into answer, which lives until
        // the coroutine ends.
        if (answer.is_object()) {
            const auto inner = answer.find("poll");
            if (inner != answer.end() && inner->is_object()) poll = &*inner;
        }
        if (!poll->is_object()) co_return std::nullopt;
        const auto options = poll->find("options");
        // Only the presence of a list is checked here, so an empty options array still counts as a
        // poll and reaches pollFrom.
        if (options == poll->end() || !options->is_array()) co_return std::nullopt;
        co_return pollFrom(*poll);
    });
}

// ---- Conversations --------------------------------------------------------------

ConversationRepository::Answer<ConversationEntity> ConversationRepositoryImpl::createConversation(
    CreateConversationUseCaseParams params) {
    return common::guarded<ConversationEntity>(QString(), [this, params]() -> QCoro::Task<ConversationEntity> {
        // All five keys are written whatever their values, so an empty name, topic or member list
        // is sent as it is and not left out.
        Json body = Json::object();
        body["kind"] = wireValue(params.kind);
        body["name"] = params.name;
        body["topic"] = params.topic;
        body["is_private"] = params.isPrivate;
        body["member_sso_ids"] = params.memberSsoIds;
        const ConversationApiDto created = co_await m_api->createConversation(std::move(body));
        co_return created.toEntity();
    });
}

ConversationRepository::Answer<ConversationEntity> ConversationRepositoryImpl::createDirectConversation(
    CreateDirectConversationUseCaseParams params) {
    return common::guarded<ConversationEntity>(QString(), [this, params]() -> QCoro::Task<ConversationEntity> {
        const ConversationApiDto created = co_await m_api->createDirectConversation(Json{{"sso_id", params.ssoId}});
        co_return created.toEntity();
    });
}

ConversationRepository::Done ConversationRepositoryImpl::addMembers(AddConversationMembersUseCaseParams params) {
    return command([api = m_api, params] {
        return api->addMembers(params.conversationId, Json{{"sso_ids", params.ssoIds}});
    });
}

ConversationRepository::Done ConversationRepositoryImpl::removeMember(RemoveConversationMemberUseCaseParams params) {
    return command([api = m_api, params] { return api->removeMember(params.conversationId, params.ssoId); });
}

ConversationRepository::Done ConversationRepositoryImpl::renameConversation(RenameConversationUseCaseParams params) {
    return command([api = m_api, params] {
        // Renaming and archiving use the same updateConversation call and differ in the single key
        // they send. Adding the other key here would make a rename touch the archived state too.
        return api->updateConversation(params.conversationId, Json{{"name", params.name}});
    });
}

ConversationRepository::Done ConversationRepositoryImpl::setConversationArchived(
    ArchiveConversationUseCaseParams params) {
    return command([api = m_api, params] {
        return api->updateConversation(params.conversationId, Json{{"archived", params.archived}});
    });
}

ConversationRepository::Done ConversationRepositoryImpl::muteConversation(MuteConversationUseCaseParams params) {
    return command([api = m_api, params] {
        // Starting from an object makes a mute without an end time send {} rather than null.
        Json body = Json::object();
        if (params.until) body["until"] = wireTime(*params.until);
        return api->muteConversation(params.conversationId, std::move(body));
    });
}

ConversationRepository::Done ConversationRepositoryImpl::unmuteConversation(UnmuteConversationUseCaseParams params) {
    return command([api = m_api, params] { return api->unmuteConversation(params.conversationId); });
}

ConversationRepository::Done ConversationRepositoryImpl::markRead(MarkConversationReadUseCaseParams params) {
    return command([api = m_api, params] { return api->markRead(params.conversationId, Json{{"seq", params.seq}}); });
}

ConversationRepository::Done ConversationRepositoryImpl::markAllRead(MarkAllConversationsReadUseCaseParams params) {
    return command([api = m_api, params] {
        Json body = Json::object();
        // No ids means no conversation_ids key, so the body is {}. An empty array would be a
        // different message to the server.
        if (!params.conversationIds.isEmpty()) body["conversation_ids"] = params.conversationIds;
        return api->markAllRead(std::move(body));
    });
}

ConversationRepository::Done ConversationRepositoryImpl::sendTyping(SendTypingUseCaseParams params) {
    return command([api = m_api, params] { return api->sendTyping(params.conversationId); });
}

// ---- The signed-in user ---------------------------------------------------------

QCoro::Task<QString> ConversationRepositoryImpl::activityClientId() {
    // The id is made once and then reused: a stored, non-empty value is returned at once, and an
    // empty one counts as missing. There is no guard here, so an exception goes on to the awaiting
    // caller, which has to be inside a guarded block.
    const std::optional<QString> stored = co_await m_preferences->getActivityClientId();
    if (stored && !stored->isEmpty()) co_return *stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The new id is saved before it is returned, so it is not used in a request before the write
    // has finished and later calls read the same one.
    co_await m_preferences->setActivityClientId(made);
    co_return made;
}

ConversationRepository::Done ConversationRepositoryImpl::sendActivity(SendActivityUseCaseParams params) {
    return common::guarded<Unit>(QString(), [this, params]() -> QCoro::Task<Unit> {
        // The id has to be awaited before the body is built, since it is part of the body. A
        // failure to read or store it ends the block before anything is sent.
        const QString clientId = co_await activityClientId();
        Json body = Json::object();
        body["client_id"] = clientId;
        body["state"] = params.active ? "active" : "away";
        body["client_type"] = "desktop";
        co_await m_api->sendActivity(std::move(body));
        co_return common::unit;
    });
}

ConversationRepository::Done ConversationRepositoryImpl::setMyStatus(std::optional<MemberStatusEntity> status) {
    return command([api = m_api, status] {
        // No status at all means clearing it, which is a separate call. A status with an empty
        // text still goes through setMyStatus.
        if (!status) return api->clearMyStatus();
        Json body = Json::object();
        body["text"] = status->text;
        body["emoji"] = status->emoji;
        // The expiry key is always present, with null for a status that has no end, unlike the
        // mute body above, which drops its key. The null is wrapped in Json so that both branches
        // have one type.
        body["expires_at"] = status->expiresAt ? wireTime(*status->expiresAt) : Json(nullptr);
        return api->setMyStatus(std::move(body));
    });
}

ConversationRepository::Done ConversationRepositoryImpl::setAutoNotes(AutoNotesMode mode) {
    return command([api = m_api, mode] { return api->updatePreferences(Json{{"auto_notes", wireValue(mode)}}); });
}

}  // namespace conversation_data
