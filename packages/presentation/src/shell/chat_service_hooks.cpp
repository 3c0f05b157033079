/*
 * Builds the set of callbacks through which the chat start-up and shutdown reach the live
 * services. live creates three helpers with the given owner, fills the callbacks and returns them;
 * it starts none of the services itself. Callbacks that need a helper hold it through a QPointer,
 * and the others look their service or controller up when they are called. Where a lookup can come
 * back empty, the callback does nothing or gives an empty result.
 */
#include <QCoreApplication>
#include <QPointer>

#include "common/detach.h"
#include "common/service_locator.h"
#include "conversation/calls/live_calls.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/activity_heartbeat.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/list/incoming_message_alert.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "conversation_screens/di/conversation_app_module.h"
#include "live_kit/calls/incoming/incoming_call_listener.h"
#include "office/knocks/office_knocks.h"
#include "presentation/account/main_app_router.h"
#include "presentation/shell/agent_directory.h"
#include "presentation/shell/main_included_state.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/push_permission.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/controller.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace presentation {

namespace {

// The lookup happens on each call, so a service registered after live has run is still found. Null
// means it is not registered.
template <class T>
std::shared_ptr<T> registeredService() {
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

// A coroutine of its own, so that what it reads lives in its frame and not
// in the function object that started it.
QCoro::Task<> reportAwayAndStop(QPointer<conversation::ActivityHeartbeat> heartbeat) {
    // The pointer is a by-value parameter and is tested when the coroutine runs, so a heartbeat
    // destroyed before then simply ends it.
    if (heartbeat) co_await heartbeat->sendAwayAndStop();
}

}  // namespace

ChatServiceHooks ChatServiceHooks::live(QObject* owner) {
    using conversation::ConversationsController;
    auto* alert = new conversation::IncomingMessageAlert(owner);
    auto* heartbeat = new conversation::ActivityHeartbeat(owner);
    auto* calls = new live_kit::IncomingCallListener(owner);
    ChatServiceHooks hooks;
    hooks.readVersion = []() -> QCoro::Task<QString> { co_return QCoreApplication::applicationVersion(); };
    hooks.storeFrontendVersion = [](const QString& version) {
        // The inner lambda owns its own page context, built from the version. The version
        // parameter is a reference that may not outlive this call, while the hook stays installed.
        conversation::SupportController::of()->pageContextHook =
            [context = conversation::SupportPageContext{version}]() -> std::optional<common::Json> {
            return context.pageContext();
        };
    };
    // A missing use case and a failed request both give nullopt, so the caller cannot tell them
    // apart.
    hooks.loadUnreadSummary = []() -> QCoro::Task<std::optional<conversation_domain::UnreadSummaryEntity>> {
        const auto useCase = registeredService<conversation_domain::GetUnreadSummaryUseCase>();
        if (!useCase) co_return std::nullopt;
        const auto result = co_await useCase->call();
        if (result.isLeft()) co_return std::nullopt;
        co_return result.right();
    };
    hooks.storeUnreadSummary = [](std::optional<conversation_domain::UnreadSummaryEntity> summary) {
        ConversationsController::unreadSummary().set(std::move(summary));
    };
    hooks.realtimeFrames = []() -> common::Stream<common::Json> {
        const auto useCase = registeredService<websocket::StreamRealtimeEventsUseCase>();
        // Without the service the caller still gets a stream it can listen to; nothing is added to
        // this new controller, so no frames arrive.
        if (!useCase) return common::StreamController<common::Json>().stream();
        return common::mapStream<common::Json, websocket::RealtimeEvent>(
            useCase->call(), [](const websocket::RealtimeEvent& event) { return event.payload; });
    };
    // Either kind of frame counts: a changed unread state or a read-all. The second parser runs
    // only when the first finds nothing, and a parser that is not registered counts as no match.
    hooks.isUnreadFrame = [](const common::Json& frame) {
        const auto unread = registeredService<conversation_domain::ParseUnreadChangedUseCase>();
        if (unread && unread->call(frame)) return true;
        const auto readAll = registeredService<conversation_domain::ParseReadAllUseCase>();
        return readAll && readAll->call(frame).has_value();
    };
    // The QPointer turns null when the owner deletes the helper, so a late call does nothing. The
    // calls and heartbeat hooks below rely on the same test.
    hooks.startMessageAlert = [alert = QPointer(alert)] {
        if (alert) alert->start();
    };
    hooks.stopMessageAlert = [alert = QPointer(alert)] {
        if (alert) alert->stop();
    };
    hooks.startLiveCalls = [] { conversation::LiveCalls::start(); };
    hooks.stopLiveCalls = [] { conversation::LiveCalls::stop(); };
    hooks.startIncomingCalls = [calls = QPointer(calls)](const QString& ssoId) {
        if (calls) calls->start(ssoId);
    };
    hooks.stopIncomingCalls = [calls = QPointer(calls)] {
        if (calls) calls->stop();
    };
    hooks.startKnocks = [](const QString& ssoId) { office::OfficeKnocks::start(ssoId); };
    hooks.stopKnocks = [] { office::OfficeKnocks::stop(); };
    hooks.startHeartbeat = [heartbeat = QPointer(heartbeat)] {
        if (heartbeat) heartbeat->start();
    };
    hooks.stopHeartbeat = [heartbeat = QPointer(heartbeat)] {
        if (heartbeat) heartbeat->stop();
    };
    hooks.sendAwayAndStop = [heartbeat = QPointer(heartbeat)] { return reportAwayAndStop(heartbeat); };
    // Empty in three cases: no user controller yet, no signed-in user, or a user without an ssoId.
    hooks.ssoId = []() -> std::optional<QString> {
        if (!shared::Controllers::isRegistered<CurrentUserController>()) return std::nullopt;
        const auto& user = currentUserController().currentUser.value();
        return user ? user->ssoId : std::nullopt;
    };
    // Uses the same tag as dropConversationList, so the check and the removal concern the same
    // instance.
    hooks.conversationListRegistered = [] {
        return shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag);
    };
    hooks.keepConversationList = [] { ConversationsController::kept(); };
    hooks.dropConversationList = [] {
        shared::Controllers::remove<ConversationsController>(ConversationsController::kTag, true);
    };
    hooks.requestAgentsTab = [] { ConversationsController::kept().agentsTabRequested.set(true); };
    // The page opens in a detached coroutine, so the hook returns at once without waiting for it.
    hooks.openAgentsPage = [] { common::detach(MainAppRouter::openAgentsPage(), QStringLiteral("open the agents")); };
    // The qualified name is needed: inside this member function the plain name would find the hook
    // field. Called without an action, it leaves a chat action that is already installed in place.
    hooks.connectAgentDirectory = [] { presentation::connectAgentDirectory(); };
    hooks.requestNotificationPermission = [] { return PermissionHandlerMixin::requestNotificationPermission(); };
    hooks.reloadPasskeyFlags = [] {
        // Both reads go through the controller, so they are skipped together while it does not
        // exist.
        if (!shared::Controllers::isRegistered<MainEntryAppController>()) return;
        mainEntryAppController().getPasskeyRegistered();
        mainEntryAppController().getPasskeyDismissed();
    };
    return hooks;
}

}  // namespace presentation
