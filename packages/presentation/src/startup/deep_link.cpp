/*
 * Turns link texts into typed items and carries out what each one asks for. A link comes from the
 * app's start or from the AppLinks stream, DeepLinkFactory::parseLink() classifies it, and
 * routeDeepLink() passes the item to DeepLinkRouting::route() if a navigator exists. An accepted
 * item closes a gate for a short time, and email and password-reset items also act once per
 * payload. Pages are opened through the hooks of the shared StartupNavigation, where an unset hook
 * means the step is left out. Meeting and message items may first switch the organisation, which
 * ends with an app-wide event or a time-out.
 */
#include "presentation/startup/deep_link.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include "common/app_link.h"
#include "common/completer.h"
#include "common/guard.h"
#include "common/http/api_hosts.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "conversation/services/registered.h"
#include "presentation/device_manager/device_manager_controller.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/app_router.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/popups/app_popup.h"
#include "super_domain/usecases/organization_use_cases.h"

namespace presentation {

using namespace super_domain;

// ---- items ----

QString MeetingLinkData::toString() const {
    return QStringLiteral("MeetingLinkData(") + code + QStringLiteral(", ") + host.value_or(QStringLiteral("null")) +
           QLatin1Char(')');
}

namespace {

// Empty parts are dropped, so "/meet//abc/" gives "meet" and "abc". The path is decoded before it
// is split, so an encoded slash separates segments too.
QStringList pathSegments(const QUrl& link) {
    QStringList segments;
    for (const QString& s : link.path(QUrl::FullyDecoded).split(QLatin1Char('/')))
        if (!s.isEmpty()) segments.push_back(s);
    return segments;
}

// The id comes from the clock, so the same link parsed twice gets different ids; consume()
// therefore recognises repeats by type and payload.
QString newItemId() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

DeepLinkItem makeItem(shared::NotificationType type, DeepLinkPayload payload) {
    return DeepLinkItem(newItemId(), type, std::move(payload));
}

// The return of a redirect sign-in: a link under the configured redirect
// address that carries the code, the state and one of the three providers.
std::optional<DeepLinkItem> parseSocialReturn(const QUrl& link) {
    const QUrl base(common::ApiUrl::hosts().deepLink);
    if (!base.isValid() || base.scheme().isEmpty()) return std::nullopt;
    // Scheme, host and port must all equal those of the configured address before the path is
    // looked at.
    if (link.scheme() != base.scheme() || link.host() != base.host() || link.port() != base.port()) return std::nullopt;
    QString basePath = base.path();
    // Both paths get a closing slash so that the prefix ends at a segment. A base of "/app"
    // accepts "/app" and "/app/google" but not "/apple", because "/apple/" does not begin with
    // "/app/".
    if (!basePath.endsWith(QLatin1Char('/'))) basePath += QLatin1Char('/');
    QString path = link.path();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    if (!path.startsWith(basePath)) return std::nullopt;
    const QUrlQuery query(link);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // The code must have a value, while the state need only be present. An empty state gets
    // through here but cannot pass stateMatches(), which asks for a non-empty kept state.
    if (code.isEmpty() || !query.hasQueryItem(QStringLiteral("state"))) return std::nullopt;
    QString provider = query.queryItemValue(QStringLiteral("provider"), QUrl::FullyDecoded);
    // A provider named in the query wins; otherwise the last path segment is tried, so a path
    // ending in "/entraid" is enough. A text other than the three names below gives no item.
    if (provider.isEmpty()) {
        const QStringList segments = pathSegments(link);
        if (!segments.isEmpty()) provider = segments.last();
    }
    shared::NotificationType type;
    if (provider == QLatin1String("google"))
        type = shared::NotificationType::googleSignIn;
    else if (provider == QLatin1String("entraid"))
        type = shared::NotificationType::entraIdSignIn;
    else if (provider == QLatin1String("apple"))
        type = shared::NotificationType::apple;
    else
        return std::nullopt;
    return makeItem(type, SocialSignInReturn{code, state, provider});
}

}  // namespace

// Accepts two exact shapes: the app's own scheme with host "meet" and one segment, or a web link
// with the path "/meet/abc". A further segment makes it no meeting link. Only the web form has a
// host, from which openMeeting() finds the organisation.
std::optional<MeetingLinkData> MeetingLinkData::parse(const QUrl& link) {
    const QStringList segments = pathSegments(link);
    if (link.scheme() == QLatin1String("quorvel") && link.host() == QLatin1String("meet") && segments.size() == 1)
        return MeetingLinkData{segments[0], std::nullopt};
    if ((link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http")) && segments.size() == 2 &&
        segments[0] == QLatin1String("meet"))
        return MeetingLinkData{segments[1], link.host()};
    return std::nullopt;
}

// Ties the return to the sign-in begun on this device: with no state kept, or an empty one, the
// answer is false whatever the link carries.
bool SocialSignInReturn::stateMatches(const std::optional<QString>& keptState) const {
    return keptState && !keptState->isEmpty() && *keptState == state;
}

// Gives the payload as one text, which consume() makes part of its key. A message is represented
// by its conversation id alone, and an item without a payload gives "null".
QString DeepLinkItem::payloadText() const {
    if (const auto* text = std::get_if<QString>(&payload)) return *text;
    if (const auto* meeting = std::get_if<MeetingLinkData>(&payload)) return meeting->toString();
    if (const auto* message = std::get_if<MessagePayload>(&payload)) return message->conversationId;
    if (const auto* social = std::get_if<SocialSignInReturn>(&payload)) return social->provider + u'_' + social->code;
    if (const auto* contacts = std::get_if<ContactsPayload>(&payload))
        return QString::fromUtf8(QJsonDocument::fromVariant(contacts->value).toJson(QJsonDocument::Compact));
    return QStringLiteral("null");
}

// ---- the app-link service ----

AppLinks& AppLinks::instance() {
    // Built on first use and shared from then on, so everyone reads the same initial link and
    // listens to the same stream.
    static AppLinks links;
    return links;
}

std::optional<QString> AppLinks::linkFromArguments(const QStringList& arguments) {
    return common::appLinkFromArguments(arguments);
}

// ---- navigation ----

namespace {
// What the start-up flows open before the application's router fills in more.
StartupNavigation defaultNavigation() {
    // Fills just the hooks that the shared framework can serve. The page hooks stay empty until
    // they are assigned, which is why the routing tests each one before calling it.
    StartupNavigation n;
    n.hasNavigator = [] { return shared::AppRouter::navigator() != nullptr; };
    n.confirm = [](const QString& titleKey, const QString& textKey, const QString& argument) -> QCoro::Task<bool> {
        // This pop-up shows fixed texts and leaves out the argument, which the callers below fill
        // with the other organisation's domain.
        Q_UNUSED(argument);
        // Copies of the completer share one result: the button completes the lambda's copy, and
        // the coroutine waits on its own.
        common::Completer<bool> answer;
        shared::AppPopup::actionPopup(
            QStringLiteral("change"), textKey, [answer]() mutable { answer.complete(true); }, titleKey);
        // The pop-up does not report a cancel; the wait ends with the confirm.
        co_return co_await answer.future();
    };
    n.showError = [](const QString& key) {
        shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), key, true);
    };
    return n;
}
}  // namespace

// Registers the defaults on first use and returns the shared object itself, so a hook assigned
// through this reference is seen by all later calls.
StartupNavigation& startupNavigation() {
    auto& locator = common::ServiceLocator::instance();
    if (!locator.isRegistered<StartupNavigation>())
        locator.registerSingleton(std::make_shared<StartupNavigation>(defaultNavigation()));
    return *locator.get<StartupNavigation>();
}

// ---- factory ----

std::optional<DeepLinkItem> DeepLinkFactory::parseLink(const QString& text) {
    // Strict mode refuses malformed text instead of repairing it, and a text without a scheme is
    // no link either.
    const QUrl link(text, QUrl::StrictMode);
    if (!link.isValid() || link.scheme().isEmpty()) return std::nullopt;
    // Neither the link nor its path is written to the log: both may carry tokens.
    if (auto meeting = MeetingLinkData::parse(link)) return makeItem(shared::NotificationType::meetingLink, *meeting);
    const QStringList segments = pathSegments(link);
    const QUrlQuery query(link);
    auto token = [&query]() -> DeepLinkPayload {
        // A link without the parameter gives an empty variant, while "token=" gives an empty text.
        // route() treats both as an empty token, but their consume() keys differ.
        if (!query.hasQueryItem(QStringLiteral("token"))) return std::monostate{};
        return query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    };
    // The segment may stand anywhere in the path, and scheme and host are not looked at here.
    if (segments.contains(QLatin1String("email-otp-link")))
        return makeItem(shared::NotificationType::emailOtp, token());
    if (segments.contains(QLatin1String("reset-password-confirm")))
        return makeItem(shared::NotificationType::resetPassword, token());
    // The whole link is the payload here and in the next case; its parameters are read when the
    // item is routed.
    if (link.scheme() == QLatin1String("quorvel") && link.host() == QLatin1String("qr-login"))
        return makeItem(shared::NotificationType::qrLogin, text);
    if (link.scheme() == QLatin1String("quorvel") && link.host() == QLatin1String("callrecord"))
        return makeItem(shared::NotificationType::callRecordLogin, text);
    // Tried last, so a link that fits one of the forms above is not taken for a sign-in return.
    return parseSocialReturn(link);
}

// A start link that parseLink() does not recognise gives the same answer as no link at all.
std::optional<DeepLinkItem> DeepLinkFactory::getInitialDeepLink() const {
    const auto& link = AppLinks::instance().initialLink();
    return link ? parseLink(*link) : std::nullopt;
}

common::Subscription DeepLinkFactory::initAppLinks(std::function<void(const DeepLinkItem&)> onLink) const {
    return AppLinks::instance().links().listen([onLink = std::move(onLink)](const QString& link) {
        // Unrecognised links are dropped without a word to the listener. onLink is called
        // untested, so it must be set.
        if (auto item = parseLink(link)) onLink(*item);
    });
}

void DeepLinkFactory::routeDeepLink(const DeepLinkItem& item) const {
    const auto& hasNavigator = startupNavigation().hasNavigator;
    // With no navigator the item is dropped and not queued, so a caller who still wants it must
    // route it again later.
    if (!hasNavigator || !hasNavigator()) return;
    DeepLinkRouting::route(item);
}

// ---- routing ----

namespace {
// The routing's state in the service locator's wiring: the gate closed after
// an accepted item, the items that act once, and the timings.
struct DeepLinkRoutingState {
    DeepLinkRoutingState() {
        // The timer goes with the application object should the wiring outlive it.
        gate = new QTimer(QCoreApplication::instance());
        gate->setSingleShot(true);
        // The timer is also the connection's context, so deleting it ends the connection and the
        // lambda cannot run on a destroyed state.
        QObject::connect(gate, &QTimer::timeout, gate, [this] { gateClosed = false; });
    }
    // If the application object has already deleted the timer, the QPointer is null and the delete
    // does nothing.
    ~DeepLinkRoutingState() { delete gate.data(); }
    // The time-out lambda holds this object's address, so the state must be neither copied nor
    // moved.
    DeepLinkRoutingState(const DeepLinkRoutingState&) = delete;
    DeepLinkRoutingState& operator=(const DeepLinkRoutingState&) = delete;

    bool gateClosed = false;
    QPointer<QTimer> gate;
    // Keyed as consume() builds it. Entries are not removed here, so an item stays used for as
    // long as this state lives.
    QHash<QString, DeepLinkItem> consumed;
    DeepLinkRouting::Timings timings;
};

DeepLinkRoutingState& routingState() { return *common::wiringState<DeepLinkRoutingState>(); }

bool signedIn() {
    // The registration is asked first, so a controller that does not exist yet counts as signed
    // out.
    return shared::Controllers::isRegistered<CurrentUserController>() &&
           currentUserController().isCurrentUserLoggedIn();
}

// Waits for the first app-wide event of that name; false after the time-out.
class EventWaiter {
public:
    // Listening begins with the construction, so create the waiter before the action that causes
    // the event. An event that arrives before wait() is kept in the completer.
    explicit EventWaiter(const QString& name)
        : m_subscription(shared::rootPersistentController().events().listen(
              [name, done = m_done](const shared::EventViewModel& event) mutable {
                  if (event.name == name) done.complete(true);
              })) {}
    QCoro::Task<bool> wait(int timeoutMs) {
        common::Completer<bool> done = m_done;
        // The timer holds its own copy of the completer and has the application object as context,
        // so it may fire after the waiter is gone without touching it.
        QTimer::singleShot(timeoutMs, QCoreApplication::instance(), [done]() mutable { done.complete(false); });
        co_return co_await done.future();
    }

private:
    // Must stay declared before m_subscription, whose listener copies it during construction;
    // members are initialised in the order of declaration.
    common::Completer<bool> m_done;
    common::Subscription m_subscription;
};
}  // namespace

bool DeepLinkRouting::linkGateClosed() { return routingState().gateClosed; }

DeepLinkRouting::Timings& DeepLinkRouting::timings() { return routingState().timings; }

// One name must equal the other or be its beginning up to a dot, in either direction.
// "north.example" and "north" match, while "north2.example" and "north" do not, because the dot is
// part of the comparison.
bool DeepLinkRouting::isDomainOf(const QString& host, const QString& domain) {
    return host == domain || host.startsWith(domain + u'.') || domain.startsWith(host + u'.');
}

// True the first time a type and payload are seen, false after that. The type is in the key, so
// the same token in a reset link and in an email link counts as two items.
bool DeepLinkRouting::consume(const DeepLinkItem& item) {
    const QString key = shared::toString(item.type) + u'_' + item.payloadText();
    QHash<QString, DeepLinkItem>& consumed = routingState().consumed;
    if (consumed.contains(key)) return false;
    consumed.insert(key, item);
    return true;
}

// The item is taken by value because the coroutine outlives the call: routeDeepLink() does not
// wait for it, and its reference may be gone by the first resume.
QCoro::Task<> DeepLinkRouting::route(DeepLinkItem item) {
    using shared::NotificationType;
    common::consoleLog(QStringLiteral("get model response ") + shared::toString(item.type));
    DeepLinkRoutingState& state = routingState();
    // While the gate is closed an item of any type is dropped, not postponed.
    if (state.gateClosed) co_return;
    // Closed before the type is looked at, so an item that leads to nothing, such as a meeting
    // link while signed out, also holds back the next one until the timer fires.
    state.gateClosed = true;
    if (state.gate) state.gate->start(state.timings.linkGateMs);

    StartupNavigation& nav = startupNavigation();
    switch (item.type) {
        case NotificationType::contactPayload:
        case NotificationType::addContact:
        case NotificationType::syncContact:
        case NotificationType::remindContact:
            // Contact items are only passed on as an event carrying the item; when signed out they
            // are dropped.
            if (signedIn())
                shared::rootPersistentController().addNewEvent(
                    shared::EventViewModel(QStringLiteral("networkingDeepLink"), item));
            co_return;
        case NotificationType::message:
            // payloadAs() is tested as well as the sign-in, so a message item with another kind of
            // payload is ignored.
            if (const auto* message = item.payloadAs<MessagePayload>(); message && signedIn())
                co_await openMessage(*message);
            co_return;
        case NotificationType::meetingLink:
            if (const auto* meeting = item.payloadAs<MeetingLinkData>(); meeting && signedIn())
                co_await openMeeting(*meeting);
            co_return;
        case NotificationType::resetPassword:
            // Needs no signed-in user. A link without a token still opens the page, with an empty
            // text.
            if (consume(item) && nav.openResetPasswordPage)
                nav.openResetPasswordPage(item.payloadAs<QString>() ? *item.payloadAs<QString>() : QString());
            co_return;
        case NotificationType::googleSignIn:
        case NotificationType::entraIdSignIn:
        case NotificationType::apple:
            // No sign-in test here, since the link belongs to a sign-in still under way. The item
            // travels inside the event, so the listener has both code and state.
            shared::rootPersistentController().addNewEvent(shared::EventViewModel(QStringLiteral("socialLogin"), item));
            co_return;
        case NotificationType::emailOtp: {
            // The same link delivered twice would otherwise send its token for verification again.
            if (!consume(item)) co_return;
            const QString token = item.payloadAs<QString>() ? *item.payloadAs<QString>() : QString();
            currentUserController().verifyCodeOtpAuth(
                [] {
                    currentUserController().syncMyProfile();
                    // The hook is looked up when the answer arrives, so one assigned in the
                    // meantime counts.
                    if (startupNavigation().openSuperMainPage) startupNavigation().openSuperMainPage();
                },
                token);
            co_return;
        }
        case NotificationType::qrLogin: {
            const auto* link = item.payloadAs<QString>();
            if (!link || !signedIn()) co_return;
            // The controller gets the whole link; by the time the callback runs, the device to
            // show is read from its pendingDevice.
            deviceController().deepLinkFromQrCode(*link, [](const ScanQrAuthResultEntity&) {
                const auto& device = deviceController().pendingDevice.value();
                const auto& open = startupNavigation().openDevicePairing;
                if (!device || !open) return;
                // Copied because device refers into an observable that may change while the page
                // is open; both buttons then still act on the device that was shown.
                const QString sid = device->sid;
                open(
                    *device, [sid] { deviceController().acceptConnect(sid); },
                    [sid] { deviceController().denyConnect(sid); });
            });
            co_return;
        }
        case NotificationType::callRecordLogin: {
            const auto* link = item.payloadAs<QString>();
            if (!link || !signedIn()) co_return;
            // The payload is the link text, so it is parsed again here for the two parameters.
            const QUrlQuery query{QUrl(*link)};
            const QString sid = query.queryItemValue(QStringLiteral("sid"), QUrl::FullyDecoded);
            const QString nonce = query.queryItemValue(QStringLiteral("nonce"), QUrl::FullyDecoded);
            // The pop-up shows the requesting device as the service described it;
            // only the user's accept approves it. Linux has no channel to report
            // the outcome to the program that opened the link.
            deviceController().initScanCode(
                nonce,
                [sid](const ScanQrAuthResultEntity&) {
                    const auto& device = deviceController().pendingDevice.value();
                    const auto& open = startupNavigation().openDevicePairing;
                    // The pending device must be the one named in the link; if another has taken
                    // its place, no page is opened.
                    if (!device || device->sid != sid || !open) return;
                    open(
                        *device, [sid] { deviceController().acceptConnect(sid); },
                        [sid] { deviceController().denyConnect(sid); });
                },
                sid);
            co_return;
        }
        // Nothing to do for a link of this type; the case is listed so that the enumerator is
        // handled explicitly.
        case NotificationType::passkey: co_return;
    }
}

// Returns the first of the user's organisations that passes the test. An empty answer can mean no
// email, a failed request or no match, and callers cannot tell these apart. The test is taken by
// value so that it survives the wait.
QCoro::Task<std::optional<OrganizationEntity>> DeepLinkRouting::organizationWhere(
    std::function<bool(const OrganizationEntity&)> test) {
    const auto& user = currentUserController().currentUser.value();
    if (!user || user->email.isEmpty()) co_return std::nullopt;
    const auto result = co_await common::ServiceLocator::instance().get<GetOrganizationsUseCase>()->call(
        GetOrganizationsUseCaseParams{user->email});
    if (result.isLeft()) co_return std::nullopt;
    for (const OrganizationEntity& organization : result.right())
        if (test(organization)) co_return organization;
    co_return std::nullopt;
}

QCoro::Task<bool> DeepLinkRouting::switchOrganization(OrganizationEntity organization) {
    // Created before the switch begins, so the event cannot slip by between the switch and the
    // wait.
    EventWaiter changed(QStringLiteral("organizationChanged"));
    // Stored and awaited first, because the controller's switchOrganization() reads the stored
    // organisation to choose the applications it loads.
    co_await common::ServiceLocator::instance().get<SetOrganizationUseCase>()->call(
        SetOrganizationUseCaseParams{organization.domainName, organization.id});
    currentUserController().switchOrganization();
    // The event is sent once the new applications include chat, so true also means that chat is
    // available. False means this did not happen within organizationChangedMs, and callers then
    // open nothing.
    co_return co_await changed.wait(timings().organizationChangedMs);
}

// Answers at once if chat is already there; otherwise the first list with a chat application gives
// true and the time-out false. This covers a link that arrives before the applications have
// loaded.
QCoro::Task<bool> DeepLinkRouting::chatAppReady() {
    CurrentUserController& users = currentUserController();
    if (users.hasChatApp()) co_return true;
    common::Completer<bool> ready;
    // The subscription is a local of the coroutine, so it lasts through the wait and ends with it.
    common::Subscription changes = users.applications.listen([ready, &users](const QList<ApplicationEntity>&) mutable {
        if (users.hasChatApp()) ready.complete(true);
    });
    QTimer::singleShot(timings().chatAppMs, QCoreApplication::instance(), [ready]() mutable { ready.complete(false); });
    co_return co_await ready.future();
}

QCoro::Task<> DeepLinkRouting::openMeeting(MeetingLinkData meeting) {
    const CurrentOrganization current = co_await currentUserController().getCurrentOrganization();
    // Without a host in the link or a domain in the session there is nothing to compare, and the
    // meeting is tried in the current organisation.
    if (meeting.host && current.domainName && !isDomainOf(*meeting.host, *current.domainName)) {
        const QString host = *meeting.host;
        const auto other =
            co_await organizationWhere([host](const OrganizationEntity& o) { return isDomainOf(host, o.domainName); });
        // If none of the user's organisations fits the host, control falls through to the attempt
        // in the current one.
        if (other) {
            const auto& confirm = startupNavigation().confirm;
            if (!confirm) co_return;
            const bool confirmed =
                co_await confirm(QStringLiteral("meeting_other_organization_title"),
                                 QStringLiteral("meeting_other_organization_description"), other->domainName);
            // The order matters: a refusal changes nothing, and the meeting is entered only after
            // the switch has been reported. chatAppReady() is not needed on this path, since the
            // event already implies chat.
            if (confirmed && co_await switchOrganization(*other)) co_await enterMeeting(meeting.code);
            co_return;
        }
    }
    if (co_await chatAppReady()) co_await enterMeeting(meeting.code);
}

QCoro::Task<> DeepLinkRouting::enterMeeting(QString code) {
    StartupNavigation& nav = startupNavigation();
    if (!nav.enterMeeting) co_return;
    const auto result = co_await nav.enterMeeting(code);
    if (result.isRight()) {
        // A success without a conversation id opens nothing and shows no error.
        if (!result.right().conversationId.isEmpty() && nav.openCallPage) nav.openCallPage(result.right());
        co_return;
    }
    common::consoleLog(QStringLiteral("meeting link failed ") + result.left()->toString());
    // The navigator is asked again because joining took time and the window may have gone
    // meanwhile; the failure is then in the log alone.
    if (!nav.hasNavigator || !nav.hasNavigator() || !nav.showError) co_return;
    // The cast gives null for failures that are not server answers. A 404 therefore shows the
    // not-found text, while a 500 or a failure of another kind shows the general one.
    const auto* server = dynamic_cast<const common::ServerFailure*>(result.left().get());
    nav.showError(server && server->statusCode() == 404 ? QStringLiteral("meeting_link_not_found")
                                                        : QStringLiteral("meeting_join_failed"));
}

QCoro::Task<> DeepLinkRouting::openMessage(MessagePayload message) {
    StartupNavigation& nav = startupNavigation();
    const CurrentOrganization current = co_await currentUserController().getCurrentOrganization();
    // This compares optionals, so a message without a domain differs from a known current one and
    // ends in the log line below. If the current domain is unknown, the message is opened
    // directly. Unlike for meetings, the domains must be equal.
    if (current.domainName && message.organizationDomain != current.domainName) {
        std::optional<OrganizationEntity> other;
        if (message.organizationDomain) {
            const QString domain = *message.organizationDomain;
            other =
                co_await organizationWhere([domain](const OrganizationEntity& o) { return o.domainName == domain; });
        }
        if (!other) {
            common::consoleLog(QStringLiteral("message push from an organization the user is not in"));
            co_return;
        }
        if (!nav.confirm) co_return;
        const bool confirmed =
            co_await nav.confirm(QStringLiteral("message_other_organization_title"),
                                 QStringLiteral("message_other_organization_description"), other->domainName);
        // The page is opened only after the confirmation and a completed switch, so the
        // conversation is not looked for in the old organisation.
        if (confirmed && co_await switchOrganization(*other) && nav.openMessagesPage) nav.openMessagesPage(message);
        co_return;
    }
    if (nav.openMessagesPage) nav.openMessagesPage(message);
}

}  // namespace presentation
