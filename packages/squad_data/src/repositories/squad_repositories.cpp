/*
 * Joins the agent service and the local store behind the domain's repositories. Syncs fetch from
 * the service and write boxes, and the streams then give the stored boxes out as entities; single
 * agents, runs, voice sessions and card pauses are answered directly from the service. Service
 * calls run inside a guard that returns a Result, so callers see a failure value and not an
 * exception. The lambdas capture the services by shared pointer and not the repository, so work
 * still under way does not depend on it.
 */
#include "squad_data/repositories/squad_repositories.h"

#include "common/detach.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "squad_data/dto/squad_mappers.h"

namespace squad_data {

using common::FailurePtr;
using common::Json;
using common::Left;
using common::Result;
using common::Right;
using common::Unit;
using namespace squad_domain;

namespace {

// Names the value type that a bare failure cannot tell, so the same failure can be returned as a
// Result of any type.
template <class T>
Result<T> failure(FailurePtr failure) {
    return Result<T>(Left<FailurePtr>{std::move(failure)});
}

// Shared by the public syncModels and by the background syncs that follow a provider sync.
// Arguments are taken by value, because the task may run on after the caller has gone.
QCoro::Task<Result<Unit>> syncModelsOf(std::shared_ptr<ProvidersApiService> api,
                                       std::shared_ptr<ProvidersLocalSource> local, QString key) {
    return common::guardedErrorOn<Unit>(QStringLiteral("syncModels"), [api, local, key]() -> QCoro::Task<Unit> {
        // The fetch comes first, so a failed request leaves the stored models as they were.
        const ResponseAiModelApiDto answer = co_await api->getProviderModels(key);
        co_await local->syncModels(toBoxList(answer), key);
        co_return common::unit;
    });
}

// The text form of a value of a run's answer; the empty text for none.
QString answerText(const Json& answer, const char* key) {
    // The text form is taken, not a string read, so an id sent as something other than a string
    // does not throw here.
    const Json& value = common::json::at(answer, key);
    return value.is_null() ? QString() : common::jsonTextForm(value);
}

// The run named by a start's or a resume's answer; any other answer is a
// failure carrying it.
Result<AgentRunEntity> runOf(const Json& answer) {
    static const Json empty = Json::object();
    // An answer that is a list, a string or null is read as an empty object, so the lookups below
    // find nothing and it ends in the same failure as a missing id. The empty object is static
    // because a reference to it is held.
    const Json& object = answer.is_object() ? answer : empty;
    AgentRunEntity run{answerText(object, "run_id"), answerText(object, "thread_id")};
    // Both ids are needed to follow a run: an answer with a run_id but no thread_id is a failure
    // whose text is the whole answer.
    if (run.runId.isEmpty() || run.threadId.isEmpty())
        return failure<AgentRunEntity>(common::makeFailure<common::OtherFailure>(common::jsonTextForm(answer)));
    return Result<AgentRunEntity>(Right<AgentRunEntity>{std::move(run)});
}

// The one message for all thread calls below that would need the service.
const QString kThreadsNotRead =
    QStringLiteral("The agent service's threads are not read here: agent conversations come through the chat service.");

}  // namespace

// ---- providers ----------------------------------------------------------------

QCoro::Task<Result<Unit>> ProvidersRepositoryImpl::syncProviders() {
    return common::guardedErrorOn<Unit>(QStringLiteral("syncProviders"),
                                        [api = m_api, local = m_local]() -> QCoro::Task<Unit> {
                                            const ResponseProviderApiDto answer = co_await api->getProviders();
                                            QList<ProviderBox> boxes;
                                            boxes.reserve(answer.results.size());
                                            for (const ProviderApiDto& provider : answer.results)
                                                boxes << toBox(provider);
                                            // This must finish before the model syncs start, since
                                            // the local source ignores models for a provider it
                                            // cannot find.
                                            co_await local->syncProviders(std::move(boxes));
                                            // The models come on after the result; each sync keeps its own failure.
                                            for (const ProviderApiDto& provider : answer.results) {
                                                // The key is what the models are asked by, so a
                                                // provider without one is stored but gets no model
                                                // sync. The detached tasks do not hold up the
                                                // result: success here says that the providers are
                                                // stored, not that their models are.
                                                if (provider.providerKey)
                                                    common::detach(syncModelsOf(api, local, *provider.providerKey),
                                                                   QStringLiteral("sync a provider's models"));
                                            }
                                            co_return common::unit;
                                        });
}

QCoro::Task<Result<Unit>> ProvidersRepositoryImpl::syncModels(QString key) {
    // Awaitable form of the background sync: here the caller does get the failure.
    return syncModelsOf(m_api, m_local, std::move(key));
}

common::Stream<QList<ProviderEntity>> ProvidersRepositoryImpl::streamProviders() {
    // Each list the store emits is converted afresh, so new model links show up as a new list of
    // providers without a call to the service.
    return common::mapStream<QList<ProviderEntity>>(m_local->streamProviders(), [](const QList<ProviderBox>& boxes) {
        QList<ProviderEntity> out;
        out.reserve(boxes.size());
        for (const ProviderBox& box : boxes) out << toEntity(box);
        return out;
    });
}

// ---- agents -------------------------------------------------------------------

QCoro::Task<Result<AgentEntity>> AgentsRepositoryImpl::getAgent(QString agentId) {
    // Asks the service each time and stores nothing. The answer still goes through the box, so a
    // missing title becomes empty text just as it does in the streamed agents.
    return common::guarded<AgentEntity>(QString(), [api = m_api, agentId]() -> QCoro::Task<AgentEntity> {
        const AgentApiDto answer = co_await api->getAgent(agentId);
        co_return toEntity(toBox(answer));
    });
}

QCoro::Task<Result<Unit>> AgentsRepositoryImpl::syncAgents() {
    return common::guarded<Unit>(QString(), [api = m_api, local = m_local]() -> QCoro::Task<Unit> {
        // The list is fetched and converted in full before the store is touched, because the local
        // sync deletes the old agents; if the request or the parsing throws, they remain.
        const QList<AgentApiDto> agents = co_await api->getAgents();
        common::consoleLog(QStringLiteral("syncAgents %1").arg(agents.size()));
        QList<AgentBox> boxes;
        boxes.reserve(agents.size());
        for (const AgentApiDto& agent : agents) boxes << toBox(agent);
        co_await local->syncAgents(std::move(boxes));
        // The result says only that the sync is done; the agents themselves reach the caller
        // through streamAgents.
        co_return common::unit;
    });
}

common::Stream<QList<AgentEntity>> AgentsRepositoryImpl::streamAgents() {
    return common::mapStream<QList<AgentEntity>>(m_local->streamAgents(), [](const QList<AgentBox>& boxes) {
        QList<AgentEntity> out;
        out.reserve(boxes.size());
        for (const AgentBox& box : boxes) out << toEntity(box);
        return out;
    });
}

QCoro::Task<Result<std::optional<DefaultAgentEntity>>> AgentsRepositoryImpl::getDefaultAgent() {
    using Answer = std::optional<DefaultAgentEntity>;
    return common::guarded<Answer>(QString(), [api = m_api]() -> QCoro::Task<Answer> {
        // Declared outside the try so that it outlives it: still empty afterwards means the 404
        // was caught, for any other way out of the try either fills it or throws.
        std::optional<DefaultAgentApiDto> answer;
        try {
            DefaultAgentApiDto read = co_await api->getDefaultAgent();
            answer = std::move(read);
        } catch (const common::HttpException& e) {
            // Other statuses go on to the guard and become a failure, so that a server error is
            // not shown as having no default agent.
            if (e.error().statusCode() != 404) throw;
        }
        // A 404 means the user has no default agent.
        if (!answer) co_return std::nullopt;
        // This too can be none: an answer whose agent is null or missing gives the same result as
        // a 404.
        co_return toEntity(*answer);
    });
}

// ---- runs, approvals, voice sessions -------------------------------------------

Json ChatRepositoryImpl::startBody(const StartAgentRunParams& params) {
    Json body = Json::object();
    body["agent_id"] = params.agentId;
    // The key is left out when no thread is given, not sent as null.
    if (params.threadId) body["thread_id"] = *params.threadId;
    body["message"] = params.message;
    body["language"] = params.language;
    body["timezone"] = params.timezone;
    body["file_ids"] = params.fileIds;
    // The answer is read as one JSON value that names the run, so streaming is switched off.
    body["stream"] = false;
    return body;
}

Json ChatRepositoryImpl::resumeBody(const ResumeAgentRunParams& params) {
    Json body = Json::object();
    body["approval_id"] = params.approvalId;
    // A resume without a stated action is sent as a plain answer.
    body["action"] = params.action.value_or(QStringLiteral("answer"));
    // Overrides are sent only when something was selected: choosing "a" gives selected as a list
    // with "a" and other as empty text, while an empty selection, such as with a bare approve,
    // leaves the key out.
    if (!params.selected.isEmpty()) body["overrides"] = Json{{"selected", params.selected}, {"other", ""}};
    body["language"] = params.language;
    body["timezone"] = params.timezone;
    body["stream"] = false;
    return body;
}

// Starts and resumes differ in the call and the body alone, so they share this path. A failure can
// arise at two points: the guarded call itself, or an answer that does not name a run.
QCoro::Task<Result<AgentRunEntity>> ChatRepositoryImpl::run(Json body, bool resume) {
    const Result<Json> answer = co_await common::guardedErrorOn<Json>(
        QStringLiteral("agent run"), [api = m_api, body = std::move(body), resume]() -> QCoro::Task<Json> {
            if (resume) {
                Json resumed = co_await api->resumeRun(body);
                co_return resumed;
            }
            Json started = co_await api->startRun(body);
            co_return started;
        });
    // The failure is wrapped again because a Result of Json cannot be returned as a Result of a
    // run; the failure itself is passed on unchanged.
    if (answer.isLeft()) co_return failure<AgentRunEntity>(answer.left());
    co_return runOf(answer.right());
}

QCoro::Task<Result<AgentRunEntity>> ChatRepositoryImpl::startRun(StartAgentRunParams params) {
    // The body is built before the task is made and handed over by value, so nothing refers to
    // params once this returns.
    return run(startBody(params), false);
}

QCoro::Task<Result<AgentRunEntity>> ChatRepositoryImpl::resumeRun(ResumeAgentRunParams params) {
    return run(resumeBody(params), true);
}

QCoro::Task<Result<bool>> ChatRepositoryImpl::cancelRun(QString runId) {
    return common::guardedErrorOn<bool>(QStringLiteral("cancelRun"), [api = m_api, runId]() -> QCoro::Task<bool> {
        // The answer is not looked at: a call that does not throw counts as cancelled. A refusal
        // therefore comes as a failure, and false is never returned.
        co_await api->cancelRun(runId);
        co_return true;
    });
}

std::optional<ApprovalsEntity> ChatRepositoryImpl::parseApproval(const Json& payload) {
    // The object check comes first so that no key is looked up in a list or a string.
    const QString approvalId = payload.is_object() ? answerText(payload, "approval_id") : QString();
    // A payload without an approval id is taken as not being an approval and gives none without a
    // log line.
    if (approvalId.isEmpty()) return std::nullopt;
    try {
        // Past this point the payload does claim to be an approval, so a wrong shape, such as
        // options that are not a list, is logged before none is returned. Nothing thrown here
        // reaches the caller.
        return toEntity(ApprovalRequestApiDto::fromJson(payload));
    } catch (...) {
        common::consoleLog(QStringLiteral("approval payload parse failed ") +
                           common::exceptionText(std::current_exception()));
        return std::nullopt;
    }
}

QCoro::Task<Result<VoiceSessionEntity>> ChatRepositoryImpl::openVoiceSession(OpenVoiceSessionParams params) {
    // Built before the guarded call and moved into its lambda, so params need not live until the
    // request is sent.
    Json body{{"agent_id", params.agentId}, {"language", params.language}, {"timezone", params.timezone}};
    return common::guardedErrorOn<VoiceSessionEntity>(
        QStringLiteral("openVoiceSession"), [api = m_api, body = std::move(body)]() -> QCoro::Task<VoiceSessionEntity> {
            const VoiceSessionApiDto answer = co_await api->openVoiceSession(body);
            // All four strings were required when the answer was read, so the entity needs no
            // fallbacks. It carries the real token, unlike the record's text form.
            co_return toEntity(answer);
        });
}

common::Stream<Result<ChatResponseEntity>> ChatRepositoryImpl::resumeChat(ResumeChatParams) {
    // Buffered, because the failure is added before the caller has the stream and can listen. The
    // params go unnamed since the reply is the same for any chat.
    auto controller = common::StreamController<Result<ChatResponseEntity>>::buffered();
    controller.add(failure<ChatResponseEntity>(common::makeFailure<common::OtherFailure>(
        QStringLiteral("A chat is resumed as a run here: resume the agent run instead."))));
    return controller.stream();
}

// ---- card pause -----------------------------------------------------------------

QCoro::Task<Result<CardPauseEntity>> CardPauseRepositoryImpl::getCardPause(qint64 opportunityId) {
    return common::guardedErrorOn<CardPauseEntity>(
        QStringLiteral("getCardPause"), [api = m_api, opportunityId]() -> QCoro::Task<CardPauseEntity> {
            // Fetched anew on each call and not stored. Missing fields turn into fallbacks in the
            // mapping, so an empty object reads as not paused and without an agent.
            const CardPauseApiDto answer = co_await api->getCardPause(opportunityId);
            co_return toEntity(answer);
        });
}

// ---- threads ----------------------------------------------------------------------

QCoro::Task<Result<QList<ChatMessageEntity>>> ThreadsRepositoryImpl::getThreadMessages(GetThreadMessagesParams) {
    // The co_return makes this a coroutine that gives its failure through the awaited result, like
    // the other repository calls, and contacts nothing.
    co_return failure<QList<ChatMessageEntity>>(common::makeFailure<common::OtherFailure>(kThreadsNotRead));
}

QCoro::Task<Result<ApprovalsEntity>> ThreadsRepositoryImpl::getThreadOptions(GetThreadOptionsParams) {
    co_return failure<ApprovalsEntity>(common::makeFailure<common::OtherFailure>(kThreadsNotRead));
}

QCoro::Task<Result<bool>> ThreadsRepositoryImpl::syncRecentChats(SyncRecentChatsParams) {
    co_return failure<bool>(common::makeFailure<common::OtherFailure>(kThreadsNotRead));
}

common::Stream<QList<ThreadEntity>> ThreadsRepositoryImpl::streamRecentChats(StreamRecentChatsParams params) {
    // Reads the local store alone, one page at a time.
    return common::mapStream<QList<ThreadEntity>>(m_local->streamThreadsList(params.page),
                                                  [](const QList<ThreadsListBox>& entries) {
                                                      QList<ThreadEntity> out;
                                                      for (const ThreadsListBox& entry : entries)
                                                          if (entry.thread.target)
                                                              out << toEntity(*entry.thread.target);
                                                      return out;
                                                  });
}

}  // namespace squad_data
