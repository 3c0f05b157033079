// The agent side of the thread controller: a text sent in an agent chat
// starts a run on the agent service; the run's narration, reasoning and
// answer stream in from "agent.delta" frames as live rows; the stored agent
// messages take the place of the live rows and end the run; an approval
// request pauses it until the user answers; the user may stop it.
#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

#include "common/guard.h"
#include "common/logger.h"
#include "controllers/thread_names.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "squad_domain/usecases/agent_run_use_cases.h"
#include "squad_domain/usecases/parse_approval_payload_use_case.h"

namespace conversation {

using common::Result;
using conversation_domain::AgentDeltaEntity;
using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using shared::ChatRow;
using shared::ChatRowStatus;
using squad_domain::AgentRunEntity;
using squad_domain::ApprovalsEntity;

namespace messages_controller_agent_run_parts {

// Marks rows that hold a streamed answer whose stored message has not come yet; _onAgentAnswer
// searches for this prefix to find rows left by earlier runs.
const QString kStreamPrefix = QStringLiteral("agent_stream_");
const QString kSendError = QStringLiteral("agent_chat_send_error");

// There is one reasoning row per run. Live deltas, stored messages and _restoreAgentRows all
// derive its id here, which is what keeps them on the same row.
QString reasoningRowId(const QString& runId) { return QStringLiteral("reasoning_") + runId; }

// "paused" counts as final because answering the approval begins a new request through _resume. A
// missing status is not final.
bool isFinalRun(const std::optional<QString>& status) {
    return status == QLatin1String("done") || status == QLatin1String("error") || status == QLatin1String("paused");
}

QString interfaceLanguage() { return shared::Translations::instance().locale().value(); }

// A delta event's text: "text", else "content" when "text" is missing or null.
QString eventText(const common::Json& event) {
    const common::Json* value = nullptr;
    if (const auto text = event.find("text"); text != event.end() && !text->is_null())
        value = &*text;
    else if (const auto content = event.find("content"); content != event.end())
        value = &*content;
    // With neither key the text is empty, which the append functions ignore.
    return value ? common::jsonTextForm(*value) : QString();
}

// A missing or non-string type becomes an empty string, which matches no branch in _onAgentDelta;
// get<std::string>() on another JSON type would throw.
QString eventType(const common::Json& event) {
    const auto type = event.find("type");
    return type != event.end() && type->is_string() ? QString::fromStdString(type->get<std::string>()) : QString();
}

// Gives null for an unregistered use case. The callers below turn that into an ordinary failure or
// into no row at all.
template <class UseCase>
std::shared_ptr<UseCase> useCase() {
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<UseCase>() ? locator.get<UseCase>() : nullptr;
}

// Lets a missing service take the same path as a failed call, so _onRunAnswer ends the run and
// tells the user in both cases.
Result<AgentRunEntity> noAgentService() {
    return Result<AgentRunEntity>(common::Left<common::FailurePtr>{
        common::makeFailure<common::OtherFailure>(QStringLiteral("the agent service is not set up"))});
}

}  // namespace messages_controller_agent_run_parts

AgentRunState MessagesController::agentRunState() const { return agentRun.state(); }

QString MessagesController::_timezone() {
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // The zone id is preferred; the abbreviation serves only when the system reports no id.
    if (!zone.isEmpty()) return QString::fromUtf8(zone);
    return QDateTime::currentDateTime().timeZoneAbbreviation();
}

// ---- sending

QCoro::Task<> MessagesController::_sendToAgent(QString text) {
    using namespace messages_controller_agent_run_parts;
    // A text that arrives while a run is on is dropped before any row or pending entry is made for
    // it.
    if (text.isEmpty() || agentRun.running.value()) co_return;
    if (const std::optional<PendingApproval> pending = pendingApproval()) {
        // A waiting question takes the text as its answer; an action needs its buttons.
        if (!pending->isAction) co_await answerQuestion(pending->rowId, {text});
        co_return;
    }
    // Stands in as the title of a new chat until the conversation or its list item has one; see
    // agentChatTitle.
    if (conversationId.isEmpty() && !newChatTitle.value()) newChatTitle.set(text);
    const QString clientId = _addPendingAgentMessage(text);
    // Kept across the await below: the user may stop this run or begin another meanwhile, and the
    // number tells _onRunAnswer which run the answer belongs to.
    const quint64 request = _beginAgentRun();
    _showTyping();
    squad_domain::StartAgentRunParams params{
        agentId().value_or(QString()),
        conversationId.isEmpty() ? std::nullopt : std::optional<QString>(conversationId),
        text,
        interfaceLanguage(),
        _timezone(),
        {}};
    auto alive = common::guard(this);
    const auto start = useCase<squad_domain::StartAgentRunUseCase>();
    const Result<AgentRunEntity> result = start ? co_await start->call(std::move(params)) : noAgentService();
    // The controller may be gone or closed once the call returns, so this check has to stay ahead
    // of every use of a member.
    if (!alive || isClosed()) co_return;
    // Done whether or not the request is still the current one: stopping the run does not change
    // whether the message itself was sent.
    _markPendingAgentMessage(clientId, result.isRight());
    if (result.isLeft())
        common::consoleLog(QStringLiteral("[Messages] send to the agent failed: ") + result.left()->toString());
    _onRunAnswer(request, result);
}

void MessagesController::_onRunAnswer(quint64 request, const Result<AgentRunEntity>& result) {
    using namespace messages_controller_agent_run_parts;
    const bool current = agentRun.isCurrent(request);
    if (result.isLeft()) {
        // With no run going on, the failure of an earlier request is reported as well. If request
        // 3 fails while request 4 is running, request 4 must not be finished, and only the message
        // is shown.
        if (current || !agentRun.running.value()) {
            _finishAgentRun(shared::tr(kSendError));
        } else if (pageRoute) {
            // A newer run goes on; only the failure of this one is told.
            shared::AppRouter::showSnackBar(pageRoute, shared::tr(kSendError), true);
        }
        return;
    }
    if (current) {
        _onAgentRunStarted(result.right());
        return;
    }
    // The user stopped this run before its id was known: the service runs it
    // on and would keep writing into the chat.
    if (agentRun.wasStopped(request)) _cancelRunOnce(result.right().runId);
}

// Shows the text at once under an id made here. The stored copy later takes its place through
// _replacePendingAgentMessage.
QString MessagesController::_addPendingAgentMessage(const QString& text) {
    const QString clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const common::DateTime now = common::DateTime::now();
    const QString me = currentSsoId();
    const MessageEntity message = ownTextMessage(clientId, conversationId, me, now, text);
    // Taken before add(), so it is the position of the new message. The index holds positions less
    // m_messageShift: with 10 messages and a shift of 2, the entry is 8.
    const qsizetype at = messages.size();
    messages.add(message);
    if (m_messageIndexValid) m_messageIndex.insert(clientId, at - m_messageShift);
    ChatRow row = ChatRow::textRow(clientId, me, now, text);
    row.status = ChatRowStatus::sending;
    agentRun.addPending(clientId, row, text);
    _insertAboveTyping({row});
    return clientId;
}

void MessagesController::_markPendingAgentMessage(const QString& clientId, bool ok) {
    const auto entry = agentRun.pendingMessages.constFind(clientId);
    // The stored copy can arrive before the start call returns. The entry has then been taken out
    // already and its row needs no more marking.
    if (entry == agentRun.pendingMessages.cend()) return;
    ChatRow updated = entry->first;
    updated.status = ok ? ChatRowStatus::sent : ChatRowStatus::error;
    if (!ok) updated.failedAt = common::DateTime::now();
    // The row is updated apart from the pending entry because answered() drops the entry of a
    // failed message, while its row stays on screen with the error status.
    if (const std::optional<ChatRow> shown = rowStore.row(clientId)) rowStore.updateRow(*shown, updated);
    agentRun.answered(clientId, ok, updated);
}

// Pairs a stored message with a pending one by trimmed text, as the pending one is known only by
// its client id. A message without a kind is treated as text. False means that nothing was
// replaced.
bool MessagesController::_replacePendingAgentMessage(const MessageEntity& message) {
    if (agentRun.pendingMessages.isEmpty() || (message.kind && *message.kind != MessageKind::text)) return false;
    const QString clientId = agentRun.takePending(message.text.trimmed());
    if (clientId.isEmpty()) return false;
    if (const qsizetype at = indexOfMessage(clientId); at >= 0) {
        replaceMessageAt(at, message);
        // The entry at this position now has the stored id instead of the client id, so an index
        // keyed by id no longer fits.
        m_messageIndexValid = false;
    }
    const QList<ChatRow> rows = _toChatMessages(message);
    if (!rows.isEmpty()) {
        ChatRow stored = rows.first();
        stored.status = _statusFor(message, true);
        // Exchanging the shown row, rather than inserting the stored one, keeps the text from
        // appearing twice.
        if (const std::optional<ChatRow> shown = rowStore.row(clientId)) rowStore.updateRow(*shown, stored);
    }
    _markRead(message.seq);
    return true;
}

// ---- the run and its conversation

quint64 MessagesController::_beginAgentRun() { return agentRun.begin(); }

void MessagesController::_onAgentRunStarted(const AgentRunEntity& run) {
    // The user may have stopped the run before it was reported as started; a finished session must
    // not take the id.
    if (!agentRun.running.value()) return;
    agentRun.started(run);
    // A new chat has an empty conversationId, so its first run moves it to the run's thread. Later
    // runs in the same thread skip the joining and reloading.
    if (run.threadId != conversationId) _adoptConversation(run.threadId);
}

void MessagesController::_adoptConversation(const QString& id) {
    conversationId = id;
    _markOpen(id);
    common::detach(ChatNotifications::clear(id), QStringLiteral("clearing chat toasts"));
    ThreadRealtime::join(id);
    common::detach(_reloadLatest(), QStringLiteral("adopted conversation load"));
}

// Ends the run on this side only; stopAgentRun adds the cancel on the service. An error needs a
// page to be shown on, and without one the run ends silently.
void MessagesController::_finishAgentRun(const std::optional<QString>& error) {
    agentRun.running.set(false);
    _hideTyping();
    agentRun.finish();
    if (error && !error->isEmpty() && pageRoute) shared::AppRouter::showSnackBar(pageRoute, *error, true);
}

void MessagesController::stopAgentRun() {
    // Copied first because _finishAgentRun resets runId. noteStopped() also has to precede it,
    // since it records nothing once running is false. When the id is not known yet, _onRunAnswer
    // sends the cancel as soon as the id arrives.
    const std::optional<QString> known = agentRun.runId;
    agentRun.noteStopped();
    _finishAgentRun();
    if (known) _cancelRunOnce(*known);
}

void MessagesController::_cancelRunOnce(const QString& id) {
    // A stop and a late start answer can both ask to cancel the same run; the first request goes
    // out, and repeats and empty ids are refused.
    if (!agentRun.cancelOnce(id)) return;
    fireAndForget<squad_domain::CancelRunUseCase>(squad_domain::CancelRunParams{id},
                                                  QStringLiteral("agent run cancel"));
}

// ---- deltas

void MessagesController::_onAgentDelta(const AgentDeltaEntity& delta) {
    using namespace messages_controller_agent_run_parts;
    // Drops deltas that come with no run on, belong to another run, or repeat a sequence number
    // already passed.
    if (!agentRun.take(delta)) return;
    for (const common::Json& event : delta.events) {
        // A malformed event is skipped on its own; the rest of the delta still applies, in order.
        if (!event.is_object()) continue;
        const QString type = eventType(event);
        if (type == QLatin1String("token")) {
            _appendToAnswer(eventText(event));
        } else if (type == QLatin1String("reasoning")) {
            _appendToReasoning(delta.runId, eventText(event));
        } else if (type == QLatin1String("narration")) {
            // Narration is collected even while the typing row is hidden, but it does not bring
            // the row back over an answer being streamed.
            agentRun.typingText += eventText(event);
            if (agentRun.typingShown) _showTyping();
        } else if (type == QLatin1String("answer_reset")) {
            if (agentRun.answerRowId)
                if (const std::optional<ChatRow> streamed = rowStore.row(*agentRun.answerRowId))
                    rowStore.removeRow(*streamed);
            // With the id gone, the next token opens a new row. After "Hel" and "lo", a reset
            // followed by "Bye" shows "Bye", not "HelloBye".
            agentRun.answerRowId.reset();
            agentRun.answerText.clear();
            _showTyping();
        }
    }
}

void MessagesController::_appendToAnswer(const QString& text) {
    using namespace messages_controller_agent_run_parts;
    if (text.isEmpty()) return;
    // The first visible piece of the answer takes over from the typing row.
    _hideTyping();
    const std::optional<ChatRow> existing = agentRun.answerRowId ? rowStore.row(*agentRun.answerRowId) : std::nullopt;
    // The gathered text belongs to its row. Once that row is missing, the new row starts with this
    // piece instead of repeating the old text.
    if (!existing) agentRun.answerText.clear();
    agentRun.answerText += text;
    const common::DateTime now = common::DateTime::now();
    // An existing row keeps its id and its creation time, so each token changes that row instead
    // of adding one. After _onAgentAnswer this is the row of the stored message, and further
    // tokens extend it.
    const QString id = existing ? existing->id : kStreamPrefix + QString::number(now.microsecondsSinceEpoch());
    const ChatRow row =
        AgentChatRow::row(id, AgentRowKind::answer, existing ? existing->createdAt : now, agentRun.answerText);
    agentRun.answerRowId = id;
    if (existing)
        rowStore.updateRowContent(*existing, row);
    else
        rowStore.insertRows({row});
}

void MessagesController::_appendToReasoning(const QString& id, const QString& text) {
    using namespace messages_controller_agent_run_parts;
    if (text.isEmpty()) return;
    // A reference into the map, created empty for the first piece. The appended text therefore
    // stays in the session, where _reasoningRowFor and _restoreAgentRows find it.
    QString& reasoning = agentRun.reasoningTexts[id];
    reasoning += text;
    const QString rowId = reasoningRowId(id);
    const std::optional<ChatRow> existing = rowStore.row(rowId);
    const ChatRow row = AgentChatRow::row(rowId, AgentRowKind::reasoning,
                                          existing ? existing->createdAt : common::DateTime::now(), reasoning);
    if (existing) {
        rowStore.updateRowContent(*existing, row);
        return;
    }
    // Reasoning goes above the answer when there is one, otherwise above the typing row. If the
    // row looked for is not in the store, the index is negative and no position is passed.
    const qsizetype before = rowStore.indexOf(agentRun.answerRowId.value_or(kTypingRowId));
    rowStore.insertRows({row}, before >= 0 ? std::optional<qsizetype>(before) : std::nullopt);
}

// ---- stored agent messages

void MessagesController::_onAgentMessage(const MessageEntity& message) {
    // Whatever is not an agent message is handled as an approval, so other kinds must not be
    // passed in.
    if (message.kind == MessageKind::agent)
        _onAgentAnswer(message);
    else
        _onApproval(message);
}

void MessagesController::_keepMessage(const MessageEntity& message) {
    // A message that comes again under the same id replaces the held copy, so an answer stored in
    // several stages does not pile up.
    if (const qsizetype at = indexOfMessage(message.id); at >= 0) {
        replaceMessageAt(at, message);
        return;
    }
    const qsizetype at = messages.size();
    messages.add(message);
    if (m_messageIndexValid) m_messageIndex.insert(message.id, at - m_messageShift);
}

void MessagesController::_onAgentAnswer(const MessageEntity& message) {
    using namespace messages_controller_agent_run_parts;
    // Comes before any row is built: _reasoningRowFor looks through messages for the first visible
    // one of the run and has to find this one there.
    _keepMessage(message);
    const std::optional<QString> run = message.runId();
    // The stored message can overtake the answer to the start call; the run then takes its id from
    // here.
    if (agentRun.running.value() && !agentRun.runId && run) agentRun.runId = run;
    const bool current = run && agentRun.runId && *run == *agentRun.runId;
    if (const QString text = message.text.trimmed(); !text.isEmpty()) {
        const std::optional<ChatRow> existing = rowStore.row(message.id);
        std::optional<ChatRow> target;
        // A streamed row is looked for only when the message has no row of its own. The current
        // run gives its live row; for another run the newest row with the stream prefix is used,
        // such as one left after a stop. The stored answer then replaces it instead of standing
        // beside it.
        if (!existing) {
            if (current) {
                if (agentRun.answerRowId) target = rowStore.row(*agentRun.answerRowId);
            } else {
                const QList<ChatRow>& rows = rowStore.rows();
                for (auto it = rows.crbegin(); it != rows.crend(); ++it)
                    if (it->id.startsWith(kStreamPrefix)) {
                        target = *it;
                        break;
                    }
            }
        }
        if (current) {
            // Points the session at the stored row, so tokens that follow are appended to this
            // text and shown there.
            agentRun.answerRowId = message.id;
            agentRun.answerText = text;
            _hideTyping();
        }
        // The answer is the last row, after the reasoning row if there is one. The text is not
        // empty at this point, so last() has a row to return. When a row is replaced, the
        // reasoning row is left out.
        const QList<ChatRow> rows = _agentAnswerRows(message);
        if (existing)
            rowStore.updateRow(*existing, rows.last());
        else if (!target)
            _insertAboveTyping(rows);
        else
            rowStore.updateRow(*target, rows.last());
    }
    // Only the current run is ended by its own status: a late message from an older run, or a
    // status such as "running", leaves it going. "error" shows the failure text, "done" and
    // "paused" end it quietly.
    if (const std::optional<QString> status = message.runStatus(); current && isFinalRun(status))
        _finishAgentRun(status == QLatin1String("error") ? std::optional<QString>(shared::tr(kSendError))
                                                         : std::nullopt);
    _markRead(message.seq);
}

QList<ChatRow> MessagesController::_agentAnswerRows(const MessageEntity& message) const {
    // While this message is being streamed, the gathered text is used, so a rebuild of the rows
    // keeps tokens that came after the stored copy.
    const QString text =
        agentRun.answerRowId == message.id && agentRun.running.value() ? agentRun.answerText : message.text.trimmed();
    if (text.isEmpty()) return {};
    QList<ChatRow> rows;
    if (std::optional<ChatRow> reasoning = _reasoningRowFor(message)) rows << std::move(*reasoning);
    rows << AgentChatRow::row(message.id, AgentRowKind::answer, message.sentAt.value_or(common::DateTime::now()), text);
    return rows;
}

std::optional<ChatRow> MessagesController::_reasoningRowFor(const MessageEntity& message) const {
    using namespace messages_controller_agent_run_parts;
    const std::optional<QString> run = message.runId();
    if (!run) return std::nullopt;
    std::optional<QString> text;
    // Text streamed in this session goes before the steps stored with the messages.
    if (const auto held = agentRun.reasoningTexts.constFind(*run); held != agentRun.reasoningTexts.cend())
        text = *held;
    else
        text = _storedReasoning(*run);
    if (!text) return std::nullopt;
    // The row goes with the first message of the run that shows something.
    for (const MessageEntity& m : messages.value()) {
        if (m.kind != MessageKind::agent && m.kind != MessageKind::approval) continue;
        if (m.kind == MessageKind::agent && m.text.trimmed().isEmpty()) continue;
        if (m.runId() != run) continue;
        if (m.id != message.id) return std::nullopt;
        break;
    }
    return AgentChatRow::row(reasoningRowId(*run), AgentRowKind::reasoning,
                             message.sentAt.value_or(common::DateTime::now()), *text);
}

// Joins the reasoning pieces from all held agent messages of the run, in list order, with a blank
// line between them.
std::optional<QString> MessagesController::_storedReasoning(const QString& id) const {
    QStringList pieces;
    for (const MessageEntity& m : messages.value()) {
        if (m.kind != MessageKind::agent || !m.payload || m.runId() != id) continue;
        const common::Json& steps = m.payload->at("working_steps");
        if (!steps.is_array()) continue;
        for (const common::Json& step : steps) {
            // The object test has to come first, as value() throws on other JSON types. A step
            // without "kind" compares as null and is skipped.
            if (!step.is_object() || step.value("kind", common::Json()) != "reasoning") continue;
            const auto data = step.find("data");
            if (data == step.end() || !data->is_object()) continue;
            const auto text = data->find("text");
            if (text == data->end() || !text->is_string()) continue;
            const QString piece = QString::fromStdString(text->get<std::string>()).trimmed();
            if (!piece.isEmpty()) pieces << piece;
        }
    }
    // Nothing found is reported as nullopt rather than empty text, so no empty reasoning row is
    // made.
    if (pieces.isEmpty()) return std::nullopt;
    return pieces.join(QStringLiteral("\n\n"));
}

// ---- approvals

std::optional<ChatRow> MessagesController::_approvalRow(const MessageEntity& message) const {
    using namespace messages_controller_agent_run_parts;
    if (!message.payload) return std::nullopt;
    const auto parse = useCase<squad_domain::ParseApprovalPayloadUseCase>();
    if (!parse) return std::nullopt;
    const std::optional<ApprovalsEntity> approval = parse->call(message.payload->value());
    if (!approval) return std::nullopt;
    const bool isAction = approval->toolName == squad_domain::ApprovalToolType::actionRequired;
    const bool hasOptions = approval->options && !approval->options->isEmpty();
    const QString question = approval->question.value_or(QString()).trimmed();
    // A question with neither options nor text offers nothing to answer and gets no row; an action
    // gets one even without a question.
    if (!isAction && !hasOptions && question.isEmpty()) return std::nullopt;

    const qsizetype at = indexOfMessage(message.id);
    QString text = question;
    if (at > 0) {
        const MessageEntity& previous = messages.at(at - 1);
        // The agent already asked it in its answer.
        if (previous.kind == MessageKind::agent && previous.text.contains(text)) text.clear();
    }
    // Three outcomes: the answers given in this session, an empty list when later messages imply
    // an answer, or nullopt while the question is open. In a list of 5, an approval at position 3
    // counts as answered and one at position 4 stays open. The key falls back to the message id,
    // as it does in _markAnswered.
    std::optional<QList<QString>> answers;
    if (const auto given = agentRun.approvalAnswers.constFind(approval->approvalId.value_or(message.id));
        given != agentRun.approvalAnswers.cend())
        answers = *given;
    else if (at >= 0 && at < messages.size() - 1)
        answers = QList<QString>();  // the conversation went on: answered
    return AgentChatRow::row(message.id, isAction ? AgentRowKind::action : AgentRowKind::question,
                             message.sentAt.value_or(common::DateTime::now()), text, approval, answers);
}

void MessagesController::_onApproval(const MessageEntity& message) {
    _keepMessage(message);
    // An approval that yields no row is still kept and marked as read, but it does not end the
    // run.
    if (const std::optional<ChatRow> row = _approvalRow(message)) {
        if (const std::optional<ChatRow> shown = rowStore.row(message.id)) {
            rowStore.updateRow(*shown, *row);
        } else {
            QList<ChatRow> rows;
            if (std::optional<ChatRow> reasoning = _reasoningRowFor(message)) rows << std::move(*reasoning);
            rows << *row;
            _insertAboveTyping(rows);
        }
        if (agentRun.running.value()) _finishAgentRun();  // the run paused
    }
    _markRead(message.seq);
}

// The newest approval alone decides. If it gives no row or is already answered, older ones are not
// considered and nothing is pending.
std::optional<PendingApproval> MessagesController::pendingApproval() const {
    const QList<MessageEntity>& list = messages.value();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (it->kind != MessageKind::approval) continue;
        const std::optional<ChatRow> row = _approvalRow(*it);
        if (!row) return std::nullopt;
        const std::optional<ApprovalsEntity> approval = AgentChatRow::approvalOf(*row);
        if (!approval || AgentChatRow::answerOf(*row)) return std::nullopt;
        return PendingApproval{*approval, AgentChatRow::kindOf(*row) == AgentRowKind::action, row->id};
    }
    return std::nullopt;
}

std::optional<ApprovalsEntity> MessagesController::_markAnswered(const QString& rowId, const QList<QString>& answers) {
    if (agentRun.running.value()) return std::nullopt;
    const MessageEntity* found = findMessage(rowId);
    if (!found) return std::nullopt;
    // A copy, because found points into the message list.
    const MessageEntity message = *found;
    const std::optional<ChatRow> row = _approvalRow(message);
    if (!row) return std::nullopt;
    const std::optional<ApprovalsEntity> approval = AgentChatRow::approvalOf(*row);
    // Refuses a second answer, so a repeated tap cannot resume the same approval twice.
    if (!approval || AgentChatRow::answerOf(*row)) return std::nullopt;
    // Stored before the row is built again: _approvalRow reads the answers from here and so
    // returns the row in its answered form.
    agentRun.approvalAnswers.insert(approval->approvalId.value_or(rowId), answers);
    if (const std::optional<ChatRow> answered = _approvalRow(message))
        if (const std::optional<ChatRow> shown = rowStore.row(rowId)) rowStore.updateRow(*shown, *answered);
    // The answers are held outside the message list, so the list is refreshed by hand for what is
    // derived from both, such as pendingApproval.
    messages.refresh();
    return approval;
}

QCoro::Task<> MessagesController::answerQuestion(QString rowId, QList<QString> answers) {
    if (answers.isEmpty()) co_return;
    // Has to precede the pending message: once another message follows the approval, _approvalRow
    // takes it as answered and _markAnswered would refuse it.
    const std::optional<ApprovalsEntity> approval = _markAnswered(rowId, answers);
    if (!approval) co_return;
    // The choices "Red" and "Blue" appear in the chat as "Red, Blue", while _resume still gets
    // them as separate entries.
    _addPendingAgentMessage(answers.join(QStringLiteral(", ")));
    co_await _resume(*approval, answers, std::nullopt);
}

QCoro::Task<> MessagesController::answerAction(QString rowId, AgentActionAnswer answer) {
    const QString wire = wireText(answer);
    // The answer is recorded under its wire text, "accept" for approve. Unlike answerQuestion, no
    // user message is added to the chat.
    const std::optional<ApprovalsEntity> approval = _markAnswered(rowId, {wire});
    if (!approval) co_return;
    co_await _resume(*approval, {}, wire);
}

// Questions fill selected and actions fill action. The parameters are taken by value so that they
// outlast the await.
QCoro::Task<> MessagesController::_resume(ApprovalsEntity approval, QList<QString> selected,
                                          std::optional<QString> action) {
    using namespace messages_controller_agent_run_parts;
    const quint64 request = _beginAgentRun();
    _showTyping();
    const QString zone = _timezone();
    if (!agentRun.running.value()) co_return;
    squad_domain::ResumeAgentRunParams params{approval.approvalId.value_or(QString()), std::move(action),
                                              std::move(selected), interfaceLanguage(), zone};
    auto alive = common::guard(this);
    const auto resume = useCase<squad_domain::ResumeAgentRunUseCase>();
    const Result<AgentRunEntity> result = resume ? co_await resume->call(std::move(params)) : noAgentService();
    // As in _sendToAgent, nothing of the controller may be used before this check.
    if (!alive || isClosed()) co_return;
    if (result.isLeft())
        common::consoleLog(QStringLiteral("[Messages] resuming the agent failed: ") + result.left()->toString());
    _onRunAnswer(request, result);
}

// ---- installed lists

void MessagesController::_syncAgentRun(const QList<MessageEntity>& list) {
    using namespace messages_controller_agent_run_parts;
    // With no run held here, the newest message that is not a system event can show that one is
    // still going on the service, for example when a chat is opened during an answer.
    if (!agentRun.running.value()) {
        const MessageEntity* newest = nullptr;
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (!it->systemEvent) {
                newest = &*it;
                break;
            }
        if (!newest || newest->kind != MessageKind::agent || newest->runStatus() != QLatin1String("running")) return;
        _beginAgentRun();
        // Set after _beginAgentRun(), which clears it. The sequence starts again at -1, so the
        // next delta of this run is accepted wherever the stream has got to.
        agentRun.runId = newest->runId();
        if (const QString text = newest->text.trimmed(); !text.isEmpty()) {
            // Text that is already there becomes the start of the live answer; the next token
            // extends this row, and no typing row is wanted beside it.
            agentRun.answerRowId = newest->id;
            agentRun.answerText = text;
            agentRun.typingShown = false;
        }
        return;
    }
    // Until the id is known, no message in the list can be matched to the run.
    if (!agentRun.runId) return;
    for (const MessageEntity& m : list) {
        if (m.kind != MessageKind::agent && m.kind != MessageKind::approval) continue;
        if (m.runId() != agentRun.runId) continue;
        // An approval means that the run paused, whatever status it carries. The run ends without
        // an error text here, even for "error".
        if (m.kind == MessageKind::approval || isFinalRun(m.runStatus())) {
            _finishAgentRun();
            return;
        }
    }
}

// Puts back the live rows that an installed list lacks. Each one is checked against the store
// first, so a row already present is not doubled. They are added in display order: reasoning,
// answer, typing.
void MessagesController::_restoreAgentRows() {
    using namespace messages_controller_agent_run_parts;
    if (!agentRun.running.value()) return;
    const common::DateTime now = common::DateTime::now();
    QList<ChatRow> rows;
    if (agentRun.runId) {
        const auto reasoning = agentRun.reasoningTexts.constFind(*agentRun.runId);
        if (reasoning != agentRun.reasoningTexts.cend() && !rowStore.contains(reasoningRowId(*agentRun.runId)))
            rows << AgentChatRow::row(reasoningRowId(*agentRun.runId), AgentRowKind::reasoning, now, *reasoning);
    }
    // An answer without text gets no row, so an empty bubble is not shown.
    if (agentRun.answerRowId && !agentRun.answerText.isEmpty() && !rowStore.contains(*agentRun.answerRowId))
        rows << AgentChatRow::row(*agentRun.answerRowId, AgentRowKind::answer, now, agentRun.answerText);
    if (agentRun.typingShown && !rowStore.contains(kTypingRowId)) rows << _typingRow();
    if (rows.isEmpty()) return;
    // Appended as part of the installed list: no insertion to animate.
    QList<ChatRow> all = rowStore.rows();
    all.append(rows);
    rowStore.setRows(std::move(all));
}

}  // namespace conversation
