// The chat settings sheet's controller: the conversation it shows, and
// what each row does.
#include "conversation_screens/pages/chat_info/chat_settings_controller.h"

#include <QPointer>
#include <QTimer>

#include "common/detach.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "conversation_screens/routing/people_screens.h"
#include "pickers/picker_screen.h"
#include "shared/popups/app_popup.h"

namespace conversation {

using namespace conversation_domain;

// Gives the rows of the sheet in display order. Only a group can be renamed, groups and channels
// can be left, direct and external chats offer just mute and archive, and agents and rooms get no
// rows.
QList<ChatSettingsOption> ChatSettingsController::optionsFor(ConversationKind kind) {
    using O = ChatSettingsOption;
    switch (kind) {
        case ConversationKind::group:
            return {O::members, O::changeGroupName, O::inviteMembers, O::mute, O::archive, O::leave};
        case ConversationKind::channel: return {O::members, O::inviteMembers, O::mute, O::archive, O::leave};
        case ConversationKind::dm:
        case ConversationKind::external: return {O::mute, O::archive};
        case ConversationKind::agent:
        case ConversationKind::room: return {};
    }
    // Reached only for a value that matches none of the enumerators above.
    return {};
}

// Takes the conversation from up to three sources: the caller, a watch that keeps delivering
// updates, and a single fetch. The id is stored first because the watch callback compares incoming
// entities with it.
void ChatSettingsController::init(const QString& id, bool muted, ConversationKind conversationKind,
                                  std::optional<ConversationEntity> conversation, std::function<void()> left,
                                  std::function<void()> changeName) {
    conversationId = id;
    kind = conversationKind;
    isMuted.set(muted);
    onLeft = std::move(left);
    onChangeName = std::move(changeName);
    if (conversation) _show(*conversation);
    // Watching is optional: without a registered use case the sheet works from the passed or
    // fetched conversation.
    if (common::ServiceLocator::instance().isRegistered<WatchConversationUseCase>()) {
        QPointer<ChatSettingsController> self(this);
        subscription = getUseCase<WatchConversationUseCase>()->call(id).listen(
            [self](const ConversationEntity& entity) {
                if (self && !self->isClosed() && entity.id == self->conversationId) self->_show(entity);
            },
            this);
    }
    launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
        getUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{id}, {},
        [this](const common::Result<ConversationEntity>& result) {
            if (result.isRight()) {
                // The fetch fills in only when nothing has been shown yet, so a late answer can't
                // replace a newer entity from the watch.
                if (!current) _show(result.right());
            } else {
                // A failed fetch still completes the future; otherwise a row waiting in _current()
                // would hang. It resumes with no conversation and uses empty defaults.
                loaded.complete(std::nullopt);
            }
        });
}

QList<ChatSettingsOption> ChatSettingsController::options() const { return optionsFor(kind); }

// Runs for the first conversation and again for each update, so loaded.complete() can be called
// more than once. The current entity is set before the future completes, so that resumed code
// finds it.
void ChatSettingsController::_show(const ConversationEntity& conversation) {
    current = conversation;
    isArchived.set(conversation.archivedAt.has_value());
    loaded.complete(conversation);
}

// Returns the latest entity at once if there is one, and otherwise waits for the first result of
// init(), which can be empty.
QCoro::Task<std::optional<ConversationEntity>> ChatSettingsController::_current() {
    if (current) co_return current;
    co_return co_await loaded.future();
}

void ChatSettingsController::_close() {
    // Closing twice, or before a sheet is attached, does nothing.
    if (isClosed() || !sheet) return;
    closeScreen(sheet);
}

// Rows that have to wait for data or another screen are coroutines and run detached; the others
// start their work directly.
void ChatSettingsController::onSelected(ChatSettingsOption option) {
    switch (option) {
        case ChatSettingsOption::members: common::detach(_openMembers(), QStringLiteral("members page")); break;
        case ChatSettingsOption::changeGroupName: common::detach(_changeName(), QStringLiteral("rename")); break;
        case ChatSettingsOption::inviteMembers: common::detach(_inviteMembers(), QStringLiteral("invite")); break;
        case ChatSettingsOption::mute: toggleMute(); break;
        case ChatSettingsOption::archive: _toggleArchived(); break;
        case ChatSettingsOption::leave: _confirmLeave(); break;
    }
}

QCoro::Task<> ChatSettingsController::_openMembers() {
    QPointer<ChatSettingsController> self(this);
    const auto conversation = co_await _current();
    // The sheet may have closed while the conversation loaded.
    if (!self || self->isClosed()) co_return;
    // The values are copied before _close(), because the controller may not survive the closing of
    // its sheet.
    const QString id = conversationId;
    const ConversationKind k = kind;
    _close();
    co_await ConversationAppRouter::openMembersPage(
        id, k, conversation ? conversation->myRole : std::nullopt,
        conversation ? conversation->membersPreview : QList<ConversationMemberEntity>());
}

// Renames in one of two ways. With onChangeName set, the sheet closes and the opener does the
// editing; otherwise a separate name sheet opens on top of this one.
QCoro::Task<> ChatSettingsController::_changeName() {
    QPointer<ChatSettingsController> self(this);
    if (onChangeName) {
        // The copy keeps the callback alive after the sheet has closed.
        const auto handOver = onChangeName;
        _close();
        handOver();
        co_return;
    }
    const auto conversation = co_await _current();
    if (!self || self->isClosed()) co_return;
    // The flag is shared between this coroutine and the name sheet's callback. If the user
    // dismisses that sheet or the rename fails, it stays false and the settings sheet remains
    // open; one successful rename closes both.
    auto renamed = std::make_shared<bool>(false);
    co_await ConversationAppRouter::openChangeGroupNameSheet(
        conversation ? conversation->title : QString(), [self, renamed](QString name) -> QCoro::Task<bool> {
            if (!self || self->isClosed()) co_return false;
            const bool ok = co_await self->_rename(std::move(name));
            if (ok) *renamed = true;
            co_return ok;
        });
    if (self && *renamed) self->_close();
}

// Turns the callback of the use case into an awaitable result. The update event goes out before
// the result is completed, and a failure gives false without an event.
QCoro::Task<bool> ChatSettingsController::_rename(QString name) {
    common::Completer<bool> done;
    launchUseCase<common::Unit, RenameConversationUseCaseParams>(
        getUseCase<RenameConversationUseCase>(), RenameConversationUseCaseParams{conversationId, name}, {},
        [this, done](const common::Result<common::Unit>& result) mutable {
            if (result.isRight())
                emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), conversationId));
            done.complete(result.isRight());
        });
    co_return co_await done.future();
}

QCoro::Task<> ChatSettingsController::_inviteMembers() {
    QPointer<ChatSettingsController> self(this);
    const auto conversation = co_await _current();
    if (!self || self->isClosed()) co_return;
    _close();
    QStringList ids;
    // Without a loaded conversation the list of ids stays empty and the page still opens.
    if (conversation)
        for (const auto& member : conversation->membersPreview)
            if (!ids.contains(member.ssoId)) ids << member.ssoId;
    co_await ConversationAppRouter::openInviteMembersPage(conversationId, ids);
}

void ChatSettingsController::_toggleArchived() {
    // The target state is fixed before the request starts, and isArchived changes only on success.
    // From false the request sends true and then posts conversationArchived; from true it sends
    // false and posts conversationUpdated. A failure leaves the flag and the sheet as they are.
    const bool archived = !isArchived.value();
    launchUseCase<common::Unit, ArchiveConversationUseCaseParams>(
        getUseCase<ArchiveConversationUseCase>(), ArchiveConversationUseCaseParams{conversationId, archived}, {},
        [this, archived](const common::Result<common::Unit>& result) {
            if (!result.isRight()) return;
            isArchived.set(archived);
            emitEvent(shared::EventViewModel(
                archived ? QStringLiteral("conversationArchived") : QStringLiteral("conversationUpdated"),
                conversationId));
            _close();
        });
}

// Nothing is sent until the popup's action is chosen, and the sheet may have closed by then, hence
// the check inside the callback.
void ChatSettingsController::_confirmLeave() {
    const bool channel = kind == ConversationKind::channel;
    QPointer<ChatSettingsController> self(this);
    shared::AppPopup::actionPopup(
        QStringLiteral("leave_action"), QStringLiteral("leave_conversation_description"),
        [self] {
            if (self && !self->isClosed()) self->_leave();
        },
        channel ? QStringLiteral("leave_channel_title") : QStringLiteral("leave_group_title"));
}

// Leaving means removing the current user from the members, so without an own id there is nothing
// to send.
void ChatSettingsController::_leave() {
    const std::optional<QString> me = MemberIdentity::current().ssoId;
    if (!me || me->isEmpty()) return;
    launchUseCase<common::Unit, RemoveConversationMemberUseCaseParams>(
        getUseCase<RemoveConversationMemberUseCase>(), RemoveConversationMemberUseCaseParams{conversationId, *me}, {},
        [this](const common::Result<common::Unit>& result) {
            if (!result.isRight()) return;
            emitEvent(shared::EventViewModel(QStringLiteral("conversationLeft"), conversationId));
            // The callback is copied before the sheet closes and called afterwards, so the opener
            // reacts once the sheet has been told to close.
            const auto left = onLeft;
            _close();
            if (left) left();
        });
}

void ChatSettingsController::applyMuteChange(bool muted, const std::optional<common::DateTime>&) {
    isMuted.set(muted);
    // The mixin posts its event after this returns: the sheet closes one tick later.
    QPointer<ChatSettingsController> self(this);
    // With this as the timer's context, the pending call is dropped if the controller is destroyed
    // first.
    QTimer::singleShot(0, this, [self] {
        if (self) self->_close();
    });
}

void ChatSettingsController::onClose() {
    // The watch is cancelled before the base class closes, so no update reaches a controller that
    // is shutting down.
    subscription.cancel();
    BaseGetXController::onClose();
}

// ---- sheet -----------------------------------------------------------------------

}  // namespace conversation
