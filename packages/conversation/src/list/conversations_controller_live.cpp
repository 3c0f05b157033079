// How the conversation lists and the unread summary follow the chat:
// realtime frames, app-wide events and the resync after a reconnection or a
// long absence, all through a few row operations.
#include <QSet>

#include "common/detach.h"
#include "common/guard.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/chat_settings.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/services/app_foreground.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "list/list_parsers.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace conversation {

using conversation_domain::ConversationEntity;
using conversation_domain::MessageEntity;
using conversation_domain::PresenceLevel;

// Drops an earlier subscription first, so calling this again does not handle frames twice. The
// parsers are resolved before listening, as the first frame already needs them. With no realtime
// stream registered the lists work without frames.
void ConversationsController::_listenRealtime() {
    m_realtimeSubscription.cancel();
    m_parsers->resolve();
    auto& locator = common::ServiceLocator::instance();
    if (!locator.isRegistered<websocket::StreamRealtimeEventsUseCase>()) return;
    m_realtimeSubscription = locator.get<websocket::StreamRealtimeEventsUseCase>()->call().listen(
        [this](const websocket::RealtimeEvent& event) { _onRealtimeFrame(event.payload); }, this);
}

// Takes app-wide events by name. Those whose data is not a conversation id, or that need no data,
// come first, because the id check below returns for anything that carries no string.
void ConversationsController::onNewEvent(const shared::EventViewModel& event) {
    if (event.name == QLatin1String("logout")) {
        unreadSummary().set(std::nullopt);
        MyStatusSetting::reset();
        AutoNotesSetting::reset();
        // Last step of the logout: no member is used after the registry is told to remove this
        // controller.
        shared::Controllers::remove<ConversationsController>(kTag, true);
        return;
    }
    if (event.name == QLatin1String("organizationChanged")) {
        _onOrganizationChanged();
        return;
    }
    if (event.name == QLatin1String("conversationNewMessage")) {
        if (const auto* message = event.dataAs<MessageEntity>()) _onNewMessage(*message);
        return;
    }
    const QString* id = event.dataAs<QString>();
    if (!id) return;
    if (event.name == QLatin1String("conversationUpdated"))
        common::detach(_reloadConversation(*id), QStringLiteral("reloading a conversation"));
    else if (event.name == QLatin1String("conversationRead"))
        _onConversationRead(*id);
    else if (event.name == QLatin1String("conversationLeft") || event.name == QLatin1String("conversationArchived"))
        _removeConversation(*id);
}

// Offers the frame to each parser in turn, and the first that recognises it ends the search. A
// parser that was not resolved is null and is skipped, so its frames have no effect.
void ConversationsController::_onRealtimeFrame(const common::Json& frame) {
    if (isClosed()) return;
    const Parsers& p = *m_parsers;
    if (p.added)
        if (auto added = p.added->call(frame)) {
            common::detach(_onConversationAdded(std::move(*added)), QStringLiteral("adding a conversation"));
            return;
        }
    if (p.unread)
        if (const auto id = p.unread->call(frame)) {
            const ConversationViewItem* row = firstRow(*id);
            // The conversation is open in front of the user and its row already shows nothing
            // unread, so fetching it would not help. In the background, or with unread messages on
            // the row, it is fetched all the same.
            if (row && AppForeground::isForeground() && OpenThread::of().conversationId == *id && row->unreadCount == 0)
                return;
            common::detach(_reloadConversation(*id, true), QStringLiteral("reloading a conversation"));
            return;
        }
    if (p.readAll)
        if (const auto markers = p.readAll->call(frame)) {
            _onReadAll(*markers);
            return;
        }
    if (p.deleted)
        if (const auto deleted = p.deleted->call(frame)) {
            _reloadIfLastMessage(deleted->conversationId, deleted->id);
            return;
        }
    if (p.edited)
        if (const auto edited = p.edited->call(frame)) {
            _reloadIfLastMessage(edited->conversationId, edited->id);
            return;
        }
    if (p.presence)
        if (const auto presence = p.presence->call(frame)) {
            _onPresenceChanged(*presence);
            return;
        }
    if (p.inCall)
        if (const auto inCall = p.inCall->call(frame)) {
            _onInCallChanged(*inCall);
            return;
        }
    if (p.userStatus)
        if (const auto status = p.userStatus->call(frame)) _onUserStatus(*status);
}

QCoro::Task<> ConversationsController::_onConversationAdded(ConversationEntity entity) {
    auto alive = common::guard(this);
    // The full conversation is fetched because the row should show its current state. If that
    // fails, the one carried by the frame is used, so the new conversation still appears.
    const auto fetched = co_await getUseCase<conversation_domain::GetConversationUseCase>()->call({entity.id});
    if (!alive || isClosed()) co_return;
    addConversation(ConversationViewItem::fromEntity(fetched.isRight() ? fetched.right() : entity));
}

// Applies read positions that came from elsewhere. Rows read to their end are set to zero here,
// rows read in part are fetched again, and conversations in no list can only be corrected through
// a new summary.
void ConversationsController::_onReadAll(const QList<conversation_domain::ReadMarker>& markers) {
    QHash<QString, qint64> reads;
    for (const auto& marker : markers) reads.insert(marker.conversationId, marker.lastReadSeq);
    QSet<QString> partly;
    QSet<QString> adjusted;
    QSet<QString> listed;
    for (ConversationListModel* list : allLists()) {
        bool changed = false;
        for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
            const ConversationViewItem* row = list->find(it.key());
            if (!row) continue;
            listed.insert(it.key());
            // With a marker at 40 and a row whose last message is 42, two later messages may be
            // unread. The remaining count cannot be told from the marker, so the server is asked.
            // A marker at 42 or above clears the row.
            if (it.value() < row->lastSeq) {
                partly.insert(it.key());
                continue;
            }
            if (row->unreadCount <= 0) continue;
            // A conversation can stand in several lists, but the summary counts it once. It is
            // corrected before the row is zeroed, since the old count is read from that row.
            if (!adjusted.contains(it.key())) {
                adjusted.insert(it.key());
                _adjustUnreadSummary(row->kind, row->unreadCount, 0);
            }
            list->change(it.key(), [](ConversationViewItem& r) { r.unreadCount = 0; });
            changed = true;
        }
        Q_UNUSED(changed);
    }
    // Started only after the loop, because a reload can change the lists being walked.
    for (const QString& id : partly) common::detach(_reloadConversation(id, true), QStringLiteral("reloading"));
    for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
        // For a conversation read in part, only toasts up to the marker go; without a limit all
        // its toasts do.
        const std::optional<qint64> upTo = partly.contains(it.key()) ? std::optional<qint64>(it.value()) : std::nullopt;
        common::detach(ChatNotifications::clear(it.key(), upTo), QStringLiteral("clearing chat toasts"));
    }
    const auto& summary = unreadSummary().value();
    // The total is already zero, so a read conversation outside the lists has nothing left to take
    // off. This looks at the summary after the corrections above.
    if (summary && summary->total.unreadConversations == 0) return;
    for (auto it = reads.cbegin(); it != reads.cend(); ++it)
        if (!listed.contains(it.key())) {
            _scheduleUnreadSummary();
            break;
        }
}

// A row shows only its last message, so a change to an older one needs no request. One match is
// enough, since the reload updates every list the conversation belongs in.
void ConversationsController::_reloadIfLastMessage(const QString& conversationId, const QString& messageId) {
    for (ConversationListModel* list : allLists()) {
        const ConversationViewItem* row = list->find(conversationId);
        if (row && row->lastMessage && row->lastMessage->id == messageId) {
            common::detach(_reloadConversation(conversationId), QStringLiteral("reloading a conversation"));
            return;
        }
    }
}

// Runs edit on a copy of each row whose peer is ssoId, in every list. The copy replaces the row
// only if edit returns true, so an outdated event leaves the list untouched.
void ConversationsController::forEachPeerRow(const QString& ssoId,
                                             const std::function<bool(ConversationViewItem&)>& edit) {
    for (ConversationListModel* list : allLists())
        for (const QString& id : list->idsOfPeer(ssoId)) {
            const ConversationViewItem* row = list->find(id);
            if (!row) continue;
            ConversationViewItem copy = *row;
            if (edit(copy)) list->replace(copy);
        }
}

void ConversationsController::_onPresenceChanged(const conversation_domain::PresenceChangedEvent& event) {
    forEachPeerRow(event.ssoId, [&](ConversationViewItem& row) {
        // Events can arrive late or twice, so only a higher version is taken: a row at 7 ignores 6
        // and 7 and accepts 8.
        if (row.presenceVersion.value_or(0) >= event.version) return false;
        row.isOnline = event.online;
        row.presenceLevel = event.level;
        // Someone offline cannot be in a call. If the event says nothing about calls, the earlier
        // value stays while the person is online.
        row.inCall = event.online && event.inCall.value_or(row.inCall);
        row.presenceVersion = event.version;
        return true;
    });
}

void ConversationsController::_onInCallChanged(const conversation_domain::PresenceInCallEvent& event) {
    forEachPeerRow(event.ssoId, [&](ConversationViewItem& row) {
        // Unlike the presence event, an equal version passes, so a call change at version 7 still
        // applies to a row that is at 7. An event without a version is always applied and leaves
        // the row's version alone.
        if (event.version && *event.version < row.presenceVersion.value_or(0)) return false;
        row.inCall = event.inCall;
        // Being in a call implies being online and active. The end of a call says nothing about
        // either, so both stay as they are.
        if (event.inCall) {
            row.isOnline = true;
            row.presenceLevel = PresenceLevel::active;
        }
        if (event.version) row.presenceVersion = event.version;
        return true;
    });
}

void ConversationsController::_onUserStatus(const conversation_domain::UserStatusEvent& event) {
    // The user's own status can change on another device, so it also goes to the setting and not
    // just to the rows.
    if (event.ssoId == currentSsoId()) MyStatusSetting::apply(event.status);
    forEachPeerRow(event.ssoId, [&](ConversationViewItem& row) {
        row.status = event.status;
        return true;
    });
}

std::optional<qint64> ConversationsController::_unreadOf(const QString& conversationId) const {
    if (const ConversationViewItem* row = firstRow(conversationId)) return row->unreadCount;
    return std::nullopt;
}

// Fetches one conversation and brings its rows, its toasts and, if asked, the summary in line. The
// id is taken by value, since the task outlives the caller's string.
QCoro::Task<> ConversationsController::_reloadConversation(QString conversationId, bool updateSummary) {
    auto alive = common::guard(this);
    const auto result = co_await getUseCase<conversation_domain::GetConversationUseCase>()->call({conversationId});
    if (!alive || isClosed()) co_return;
    if (result.isLeft()) {
        // The new count is unknown after a failure, so the summary is asked for as a whole.
        if (updateSummary) _scheduleUnreadSummary();
        co_return;
    }
    const ConversationEntity& entity = result.right();
    // Archived meanwhile, perhaps on another device: the row goes instead of being updated.
    if (entity.archivedAt) {
        _removeConversation(conversationId);
        co_return;
    }
    if (entity.unreadCount == 0)
        common::detach(ChatNotifications::clear(conversationId), QStringLiteral("clearing chat toasts"));
    // Has to be read before _updateConversation overwrites the rows, or the difference would
    // always be zero.
    const std::optional<qint64> previous = _unreadOf(conversationId);
    if (updateSummary) {
        // A local correction needs the old count, which an unlisted conversation lacks, and it
        // does not reach the meetings counts. In both cases the summary is fetched. Otherwise a
        // change from 2 to 5 adds 3 messages and no conversation.
        if (!previous || entity.isMeeting)
            _scheduleUnreadSummary();
        else
            _adjustUnreadSummary(entity.kind, *previous, entity.unreadCount);
    }
    if (entity.unreadCount != previous.value_or(0)) m_unreadChanges.add(entity.kind);
    _updateConversation(ConversationViewItem::fromEntity(entity));
}

void ConversationsController::_updateConversation(const ConversationViewItem& given) {
    // The given row may stand in a list that changes below, so a copy is used throughout.
    const ConversationViewItem fresh = given;
    for (ConversationListModel* list : listsOf(fresh)) {
        const ConversationViewItem* old = list->find(fresh.id);
        ConversationViewItem copy = fresh;
        if (!old) {
            // A room is not added to a list, but one that already stands there is still updated.
            if (fresh.kind != Kind::room) list->putOnTop(copy);
            continue;
        }
        // Some answers about an agent conversation leave the agent out. Its id, name and photo are
        // then kept from the old row, and so is the title if the new one is only a placeholder, so
        // the row does not lose what it showed.
        if (fresh.kind == Kind::agent && !fresh.agentId) {
            if (old->agentId) copy.agentId = old->agentId;
            if (old->agentName) copy.agentName = old->agentName;
            if (!copy.photoUrl) copy.photoUrl = old->photoUrl;
            if (fresh.isUntitled) copy.title = old->title;
        }
        // The tick is local to this list and not part of the fetched data, so it is carried over.
        copy.isSelected = old->isSelected;
        const auto lastId = [](const ConversationViewItem& r) {
            return r.lastMessage ? std::optional<QString>(r.lastMessage->id) : std::nullopt;
        };
        // The row moves to the top only when its last message is a different one. A change of
        // count, title or status replaces it in place, and so does an update where neither version
        // has a message.
        if (lastId(copy) == lastId(*old))
            list->replace(copy);
        else
            list->putOnTop(copy);
    }
}

void ConversationsController::_removeConversation(const QString& conversationId) {
    const ConversationViewItem* first = firstRow(conversationId);
    if (!first)
        _scheduleUnreadSummary();
    else
        _adjustUnreadSummary(first->kind, first->unreadCount, 0);
    for (ConversationListModel* list : allLists()) list->remove(conversationId);
}

void ConversationsController::_onNewMessage(const MessageEntity& message) {
    const ConversationViewItem* listed = conversations.find(message.conversationId);
    // Only the main list is asked. A conversation not loaded there has no row to build on, so it
    // is fetched whole.
    if (!listed) {
        common::detach(_reloadConversation(message.conversationId), QStringLiteral("reloading a conversation"));
        return;
    }
    for (ConversationListModel* list : listsOf(*listed)) {
        const ConversationViewItem* row = list->find(message.conversationId);
        // The same message can be reported more than once; a row that already shows it keeps its
        // place. Only the preview, sequence and time change here, the unread count stays as it
        // was.
        if (!row || (row->lastMessage && row->lastMessage->id == message.id)) continue;
        ConversationViewItem copy = *row;
        copy.lastMessage = message;
        // A message may still lack its sequence number or sending time. The row then keeps its old
        // sequence and takes the present time.
        copy.lastSeq = message.seq.value_or(row->lastSeq);
        copy.lastMessageAt = message.sentAt.value_or(common::DateTime::now());
        list->putOnTop(copy);
    }
}

void ConversationsController::_onConversationRead(const QString& conversationId) {
    bool summarised = false;
    for (ConversationListModel* list : allLists()) {
        const ConversationViewItem* row = list->find(conversationId);
        if (!row || row->unreadCount <= 0) continue;
        // The summary is corrected at the first unread row found, then no more, however many lists
        // hold the conversation. Meetings need a fresh summary, since the local correction does
        // not cover their counts.
        if (!summarised) {
            summarised = true;
            if (row->isMeeting)
                _scheduleUnreadSummary();
            else
                _adjustUnreadSummary(row->kind, row->unreadCount, 0);
        }
        list->change(conversationId, [](ConversationViewItem& r) { r.unreadCount = 0; });
    }
}

// Everything held belongs to the old organization and goes before the new load begins. Emptying
// the lists also lets _fetch show stored rows while it waits for the first page.
void ConversationsController::_onOrganizationChanged() {
    for (ConversationListModel* list : allLists()) list->clear();
    const OptKind open = selectedKind.value();
    // The open tab's list stays, emptied, so that its tab still has one to show. The others are
    // erased, which makes selectTab fetch them afresh when they are next opened.
    std::erase_if(m_kindLists, [&](const auto& entry) { return !open || entry.first != *open; });
    m_meetingsLoaded = false;
    m_meetingsCursor.reset();
    // Without these entries loadMore drops a page that was asked for before the change.
    m_cursors.clear();
    m_staleKinds.clear();
    unreadSummary().set(std::nullopt);
    searchResults.clear();
    isSelecting.set(false);
    OpenThread::of().conversationId.reset();
    common::detach(loadConversations(), QStringLiteral("loading conversations"));
}

// Events may have been missed, so every loaded list is out of date. Only the open tab is fetched
// now, the others are marked and fetched when selected, which avoids a request per tab after each
// reconnection.
void ConversationsController::_onResync() {
    // A main list that never got a page needs no mark, since selectTab fetches it anyway.
    if (m_cursors.count(keyOf(std::nullopt))) m_staleKinds.insert(keyOf(std::nullopt));
    for (const auto& entry : m_kindLists) m_staleKinds.insert(keyOf(entry.first));
    m_staleKinds.remove(keyOf(selectedKind.value()));
    common::detach(loadConversations(), QStringLiteral("loading conversations"));
    // Meetings are not covered by the stale marks, so they are reloaded directly, but only if they
    // were loaded before.
    if (m_meetingsLoaded) common::detach(loadMeetingConversations(), QStringLiteral("loading meetings"));
}

}  // namespace conversation
