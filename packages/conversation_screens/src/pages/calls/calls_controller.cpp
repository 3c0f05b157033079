/*
 * Loads the call history for two tabs, all calls and missed ones, and works out what a row shows
 * for a call. refreshTab replaces a tab's list with the first page and loadMore appends the page
 * after the stored cursor; both then hand the page to _loadConversations, which fills the shared
 * map of conversations. The outcome, title and photo methods read that map and the call itself, so
 * their answers can improve as conversations arrive. After a wait, the coroutines check that the
 * controller still exists and is not closed before they touch its state.
 */
#include "conversation_screens/pages/calls/calls_controller.h"

#include <QLocale>

#include "call_domain/usecases/call_use_cases.h"
#include "common/detach.h"
#include "common/guard.h"
#include "conversation/display/message_display.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/services/registered.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"

namespace conversation {

using call_domain::CallEntity;
using call_domain::CallParticipantState;
using call_domain::CallStatus;

CallsController::CallsController() : _userId(currentSsoId()) {}

// Both refreshes are started without waiting, so the tabs load side by side and may finish in
// either order.
void CallsController::init() {
    common::detach(refreshTab(allTab), QStringLiteral("the call history"));
    common::detach(refreshTab(missedTab), QStringLiteral("the missed calls"));
}

// The flag covers the time between closing and destruction, when a reply may still arrive at an
// object that exists but should no longer change.
void CallsController::onClose() {
    m_closed = true;
    BaseGetXController::onClose();
}

QCoro::Task<> CallsController::refreshTab(CallsTab& tab) {
    tab.loading.set(true);
    const auto getCalls = registered<call_domain::GetCallsUseCase>();
    if (!getCalls) {
        tab.loading.set(false);
        co_return;
    }
    // Taken before the wait and tested first after it: m_closed, and tab as well, are part of the
    // controller and may be read only while it lives.
    auto alive = common::guard(this);
    const auto result = co_await getCalls->call({tab.missedOnly, std::nullopt});
    if (!alive || m_closed) co_return;
    tab.loading.set(false);
    // On failure the calls, ids and cursor keep their earlier values, so a failed refresh leaves
    // the old list on screen.
    if (result.isLeft()) {
        handleResponse(result.left(), true);
        co_return;
    }
    const auto& page = result.right();
    tab.cursor = page.nextCursor;
    // The ids are rebuilt along with the list, since loadMore uses them to tell which calls are
    // already shown.
    tab.ids.clear();
    for (const auto& call : page.calls) tab.ids.insert(call.id);
    tab.calls.assignAll(page.calls);
    _loadConversations(page.calls);
}

// The result says whether there may be more to load. After a failed request the cursor is
// unchanged and the answer is true, so the same page can be asked for again; without a cursor it
// is false at once.
QCoro::Task<bool> CallsController::loadMore(CallsTab& tab) {
    if (!tab.cursor) co_return false;
    // A copy, because a refresh may replace tab.cursor while this request is waiting.
    const QString asked = *tab.cursor;
    const auto getCalls = registered<call_domain::GetCallsUseCase>();
    if (!getCalls) co_return true;
    auto alive = common::guard(this);
    const auto result = co_await getCalls->call({tab.missedOnly, asked});
    if (!alive || m_closed) co_return false;
    // A refresh in between moved the cursor: this page belongs to a list that is gone.
    if (result.isRight() && tab.cursor == asked) {
        const auto& page = result.right();
        QList<CallEntity> fresh;
        for (const auto& call : page.calls)
            if (!tab.ids.contains(call.id)) {
                tab.ids.insert(call.id);
                fresh << call;
            }
        tab.cursor = page.nextCursor;
        if (!fresh.isEmpty()) tab.calls.addAll(fresh);
        _loadConversations(page.calls);
    }
    co_return tab.cursor.has_value();
}

// Finds the conversations behind a page of calls, first in the registered
// ConversationsController's list and otherwise by a fetch for each. Calls without a conversation
// id, and ids already known or asked for, are skipped, so passing a page with repeated calls costs
// no second request.
void CallsController::_loadConversations(const QList<CallEntity>& calls) {
    const ConversationListModel* rows = nullptr;
    if (shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
        rows = &shared::Controllers::find<ConversationsController>(ConversationsController::kTag).conversations;
    const QHash<QString, ConversationViewItem>& known = conversations.value();
    QList<ConversationViewItem> listed;
    for (const auto& call : calls) {
        const QString& id = call.conversationId;
        if (id.isEmpty() || known.contains(id) || _requestedConversations.contains(id)) continue;
        // Marked before the fetch starts, so two calls of one conversation, or both tabs loading
        // at once, lead to a single request.
        _requestedConversations.insert(id);
        if (const ConversationViewItem* row = rows ? rows->find(id) : nullptr) {
            listed << *row;
            continue;
        }
        const auto fetch = registered<conversation_domain::GetConversationUseCase>();
        if (!fetch) continue;
        // The coroutine takes its values as parameters, not captures: parameters are kept in its
        // frame, while the lambda object is gone once this statement ends. The QPointer turns null
        // if the controller is destroyed during the wait.
        common::detach(
            [](QPointer<CallsController> self, std::shared_ptr<conversation_domain::GetConversationUseCase> fetch,
               QString id) -> QCoro::Task<> {
                const auto result = co_await fetch->call({id});
                if (!self || self->m_closed || result.isLeft()) co_return;
                self->conversations.update([&](QHash<QString, ConversationViewItem>& map) {
                    map.insert(id, ConversationViewItem::fromEntity(result.right()));
                });
            }(this, fetch, id),
            QStringLiteral("a call's conversation"));
    }
    // The page's own go in beside the others, which are neither copied nor compared.
    if (!listed.isEmpty())
        conversations.update([&](QHash<QString, ConversationViewItem>& map) {
            for (const ConversationViewItem& row : listed) map.insert(row.id, row);
        });
}

// The order of the tests matters. For someone else's call, declining counts before having taken
// part, and neither of them means missed. For one's own call, an answer or taking part gives
// outgoing, then a declined status gives declined, and what remains is noAnswer. A call without a
// known starter is treated as someone else's.
CallOutcome CallsController::outcomeOf(const CallEntity& call) const {
    if (call.isLive()) return CallOutcome::live;
    const bool tookPart = call.mySeconds >= 1 || call.myState == CallParticipantState::joined ||
                          call.myState == CallParticipantState::left;
    const bool mine = call.startedBy && call.startedBy->ssoId == _userId;
    if (!mine) {
        if (call.myState == CallParticipantState::declined) return CallOutcome::declined;
        return tookPart ? CallOutcome::incoming : CallOutcome::missed;
    }
    if (call.answeredAt || tookPart) return CallOutcome::outgoing;
    if (call.status == CallStatus::declined) return CallOutcome::declined;
    return CallOutcome::noAnswer;
}

// Returns null while the conversation is unknown. The pointer leads into the map itself, so use it
// at once and do not keep it past the next change of conversations.
const ConversationViewItem* CallsController::conversationOf(const CallEntity& call) const {
    const auto& map = conversations.value();
    const auto found = map.constFind(call.conversationId);
    return found == map.cend() ? nullptr : &*found;
}

// Without a titled conversation the name is made of the other people, starter first. For a call
// started by A with A, the user and B taking part, that gives "A, B": the user is left out and A
// is not repeated.
QString CallsController::titleOf(const CallEntity& call) const {
    if (const ConversationViewItem* row = conversationOf(call); row && !row->title.isEmpty()) return row->title;
    QStringList names;
    QString starter;
    if (call.startedBy && call.startedBy->ssoId != _userId) {
        starter = call.startedBy->ssoId;
        names << call.startedBy->name();
    } else if (call.startedBy) {
        starter = call.startedBy->ssoId;
    }
    for (const auto& participant : call.participants)
        if (participant.user.ssoId != _userId && participant.user.ssoId != starter) names << participant.user.name();
    names.removeAll(QString());
    // A call nobody else came into (one that never connected, say) of a
    // conversation not in the list still has a name to show.
    if (names.isEmpty()) return shared::tr(QStringLiteral("call"));
    return names.join(QStringLiteral(", "));
}

std::optional<QString> CallsController::photoOf(const CallEntity& call) const {
    // A known conversation settles the matter even if it has no photo, so a group without a
    // picture does not borrow one from a participant.
    if (const ConversationViewItem* row = conversationOf(call)) return row->photoUrl;
    if (call.startedBy && call.startedBy->ssoId != _userId && call.startedBy->photoUrl) return call.startedBy->photoUrl;
    for (const auto& participant : call.participants)
        if (participant.user.ssoId != _userId && participant.user.photoUrl) return participant.user.photoUrl;
    return std::nullopt;
}

QString CallsController::_formatDuration(qint64 seconds) { return formatCallDuration(seconds); }

// The call's time is turned into local time before its date is compared, so now has to be local as
// well. If now is 5 March, a call from that day shows as 14:05, one from 28 February as "28 Feb",
// and one from the December before with its year too. Month names follow the given locale.
QString CallsController::_formatDate(const std::optional<common::DateTime>& time, const QString& locale,
                                     const QDateTime& now) {
    if (!time) return QString();
    const QDateTime at = time->toQDateTime().toLocalTime();
    const QLocale language(locale);
    if (at.date() == now.date()) return language.toString(at.time(), QStringLiteral("HH:mm"));
    if (at.date().year() == now.date().year()) return language.toString(at.date(), QStringLiteral("d MMM"));
    return language.toString(at.date(), QStringLiteral("d MMM yyyy"));
}

}  // namespace conversation
