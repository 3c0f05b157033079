/*
 * Runs the start-up controllers against fake use cases, so that tests need no server or storage.
 * The fixture points a global at its own World, registers the fakes in the service locator under
 * their base types and then lets RootBinding set up the controllers. When a controller calls a use
 * case, the fake reads its answer from that World, and many also write a line to the journal.
 * Answers are read at call time, so a test can change them between two calls. The global must be
 * set before a fake is called and stay set until the controllers are gone.
 */
#pragma once

// Fake use cases for the start-up controllers: each records its calls in one
// shared journal and answers what the test set.
#include <functional>
#include <memory>

#include <qcoro/qcorotimer.h>
#include <QStringList>

#include "auth_domain/usecases/verify_otp_link_use_case.h"
#include "common/failure.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "presentation/device_manager/device_manager_controller.h"
#include "presentation/startup/biometric_gate.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/startup/deep_link.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/controller.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "super_domain/usecases/settings_use_cases.h"
#include "super_domain/usecases/template_use_cases.h"
#include "testing/await.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace presentation_tests {

using namespace super_domain;
using common::Result;
using common::Unit;

// An entry is a call's name followed by its arguments, separated by spaces, in the order the calls
// came in. count compares whole entries, so "accept" doesn't count "accept S 42".
struct Journal {
    QStringList calls;
    void add(const QString& call) { calls.push_back(call); }
    qsizetype count(const QString& call) const { return calls.count(call); }
};

// Wraps a value as the success side of a Result, which is the Right one.
template <class T>
Result<T> ok(T value) {
    return Result<T>(common::Right<T>{std::move(value)});
}
// Builds the failure side with an empty JSON body. T can't be deduced from the status, so callers
// name it, as in failed<Unit>(403).
template <class T>
Result<T> failed(int status = 500) {
    return Result<T>(
        common::Left<common::FailurePtr>{common::makeFailure<common::ServerFailure>(common::Json::object(), status)});
}

// The fakes share one world: the stored user, applications, organisation,
// settings and the answers of the server calls.
struct World {
    Journal journal;
    // The streams carry just what a test adds to them. Changing storedUser doesn't send anything
    // here; a test that needs both must do both.
    common::StreamController<std::optional<CurrentUserEntity>> users;
    common::StreamController<QList<ApplicationEntity>> applications;
    common::StreamController<QList<AccountSessionEntity>> sessions;
    std::optional<CurrentUserEntity> storedUser;
    // By default this has no organisation id, which an accept records as "none".
    // FakeSetOrganization overwrites it, so later reads see the new one.
    CurrentOrganization organization;
    Result<QString> ensured = ok<QString>(QStringLiteral("acme.example"));
    // Shared by the sync of the user and the sync of the sessions, so a failure set here makes
    // both fail.
    Result<Unit> syncResult = ok(Unit{});
    Result<Unit> logoutResult = ok(Unit{});
    Result<QList<OrganizationEntity>> organizations = ok(QList<OrganizationEntity>{});
    Result<auth_domain::AccessTokenEntity> linkResult = ok(auth_domain::AccessTokenEntity{});
    Result<ScanQrAuthResultEntity> scanResult = ok(ScanQrAuthResultEntity{});
    Result<Unit> acceptResult = ok(Unit{});
    Result<Unit> denyResult = ok(Unit{});
    // The answer for reading the setting, and also the place where FakeSetBiometrics stores a new
    // one.
    bool biometricEnabled = false;
    std::optional<QString> userTokenId;
    // With 0 the fake logout answers without sleeping; a larger value keeps it pending, so a test
    // can act while it runs.
    int logoutDelayMs = 0;
};

// Doesn't own the World: it points to the running fixture's member from SetUp to TearDown and is
// null outside that, when no fake may be called. Being inline, it is one variable for all the test
// sources that include this header.
inline World* g_world = nullptr;

// Passes null to the real use case, as the other fakes do, because the overridden call never
// reaches the base's dependencies. This read isn't journaled, so it can't disturb tests that
// compare the whole journal.
class FakeGetCurrentUser : public GetCurrentUserUseCase {
public:
    FakeGetCurrentUser() : GetCurrentUserUseCase(nullptr) {}
    QCoro::Task<std::optional<CurrentUserEntity>> call() override {
        // Returns a copy, so the stored user stays in place for the next call.
        co_return std::optional<CurrentUserEntity>(g_world->storedUser);
    }
};
class FakeStreamCurrentUser : public StreamCurrentUserUseCase {
public:
    FakeStreamCurrentUser() : StreamCurrentUserUseCase(nullptr) {}
    // Each call hands out a stream of the same controller, so whatever a test adds there is meant
    // for its listeners.
    common::Stream<std::optional<CurrentUserEntity>> callStream() override { return g_world->users.stream(); }
};
class FakeStreamApplications : public StreamApplicationsUseCase {
public:
    FakeStreamApplications() : StreamApplicationsUseCase(nullptr) {}
    common::Stream<QList<ApplicationEntity>> callStream(StreamApplicationsParams params) override {
        // The domain is part of the entry, so a test can tell for which organisation the
        // applications were requested.
        g_world->journal.add(QStringLiteral("streamApplications ") + params.domain);
        return g_world->applications.stream();
    }
};
class FakeGetCurrentOrganization : public GetCurrentOrganizationUseCase {
public:
    FakeGetCurrentOrganization() : GetCurrentOrganizationUseCase(nullptr) {}
    QCoro::Task<CurrentOrganization> call() override { co_return CurrentOrganization(g_world->organization); }
};
// Changes the World as well as recording the call, so that a following FakeGetCurrentOrganization
// answers with the new organisation. The entry holds only the domain, not the id.
class FakeSetOrganization : public SetOrganizationUseCase {
public:
    FakeSetOrganization() : SetOrganizationUseCase(nullptr) {}
    QCoro::Task<> call(SetOrganizationUseCaseParams params) override {
        g_world->journal.add(QStringLiteral("setOrganization ") + params.domainName);
        g_world->organization = CurrentOrganization{params.domainName, params.organizationId};
        co_return;
    }
};
// Answers with the domain in ensured but leaves the World's organisation as it was; a test that
// expects a change there has to set it.
class FakeEnsureOrganization : public EnsureOrganizationUseCase {
public:
    FakeEnsureOrganization() : EnsureOrganizationUseCase(nullptr, nullptr) {}
    QCoro::Task<Result<QString>> call() override {
        g_world->journal.add(QStringLiteral("ensureOrganization"));
        co_return Result<QString>(g_world->ensured);
    }
};
class FakeSyncCurrentUser : public SyncCurrentUserUseCase {
public:
    FakeSyncCurrentUser() : SyncCurrentUserUseCase(nullptr) {}
    QCoro::Task<Result<Unit>> call(SyncCurrentUserParams params) override {
        // Recorded before the answer is given, so a sync that fails is in the journal too.
        g_world->journal.add(QStringLiteral("syncCurrentUser ") + params.domain);
        co_return Result<Unit>(g_world->syncResult);
    }
};
class FakeGetOrganizations : public GetOrganizationsUseCase {
public:
    FakeGetOrganizations() : GetOrganizationsUseCase(nullptr) {}
    QCoro::Task<Result<QList<OrganizationEntity>>> call(GetOrganizationsUseCaseParams params) override {
        g_world->journal.add(QStringLiteral("getOrganizations ") + params.email);
        co_return Result<QList<OrganizationEntity>>(g_world->organizations);
    }
};
// Records the call before any delay, so the journal already shows it while the logout is pending.
// The result is read after the delay, so the value set at that later moment counts.
class FakeLogout : public LogoutCurrentUserUseCase {
public:
    FakeLogout() : LogoutCurrentUserUseCase(nullptr, nullptr) {}
    QCoro::Task<Result<Unit>> call() override {
        g_world->journal.add(QStringLiteral("logoutUseCase"));
        // The sleep suspends the coroutine instead of blocking the thread, so events must be
        // processed for it to end.
        if (g_world->logoutDelayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(g_world->logoutDelayMs));
        co_return Result<Unit>(g_world->logoutResult);
    }
};
class FakeGetBiometrics : public GetEnableBiometricsUseCase {
public:
    FakeGetBiometrics() : GetEnableBiometricsUseCase(nullptr) {}
    // Ignores the parameters: the answer is the same whichever user is asked about.
    QCoro::Task<bool> call(GetEnableBiometricsParams) override { co_return g_world->biometricEnabled; }
};
// Records "setBiometrics on" or "setBiometrics off" and keeps the value, so FakeGetBiometrics
// returns what was last written.
class FakeSetBiometrics : public SetEnableBiometricsUseCase {
public:
    FakeSetBiometrics() : SetEnableBiometricsUseCase(nullptr) {}
    QCoro::Task<> call(SetEnableBiometricsParams params) override {
        g_world->journal.add(QStringLiteral("setBiometrics ") + (params.enabled ? "on" : "off"));
        g_world->biometricEnabled = params.enabled;
        co_return;
    }
};
// Empty until a test or FakeSetUserTokenId provides an id; the parameters play no part.
class FakeGetUserTokenId : public GetUserTokenIdUseCase {
public:
    FakeGetUserTokenId() : GetUserTokenIdUseCase(nullptr) {}
    QCoro::Task<std::optional<QString>> call(GetUserTokenIdParams) override {
        co_return std::optional<QString>(g_world->userTokenId);
    }
};
// Stores the id as well as recording it, so a write followed by a read behaves as with real
// storage.
class FakeSetUserTokenId : public SetUserTokenIdUseCase {
public:
    FakeSetUserTokenId() : SetUserTokenIdUseCase(nullptr) {}
    QCoro::Task<> call(SetUserTokenIdParams params) override {
        g_world->journal.add(QStringLiteral("setUserTokenId ") + params.tokenId);
        g_world->userTokenId = params.tokenId;
        co_return;
    }
};
class FakeVerifyOtpLink : public auth_domain::VerifyOtpLinkUseCase {
public:
    FakeVerifyOtpLink() : VerifyOtpLinkUseCase(nullptr) {}
    QCoro::Task<Result<auth_domain::AccessTokenEntity>> call(auth_domain::VerifyOtpLinkParams params) override {
        // The entry holds the link token first and the access token second, so swapped arguments
        // would show up in a comparison.
        g_world->journal.add(QStringLiteral("verifyOtpLink ") + params.linkToken + u' ' + params.otpAccessToken);
        co_return Result<auth_domain::AccessTokenEntity>(g_world->linkResult);
    }
};
// Opens no connection; the entry only shows for which sso id one was requested.
class FakeConnect : public websocket::ConnectRealtimeUseCase {
public:
    FakeConnect() : ConnectRealtimeUseCase(nullptr) {}
    QCoro::Task<> call(websocket::ConnectRealtimeUseCaseParams params) override {
        g_world->journal.add(QStringLiteral("connect ") + params.ssoId);
        co_return;
    }
};
// Together with the connect entries, this lets a test check the order in which connections are
// opened and closed.
class FakeDisconnect : public websocket::DisconnectRealtimeUseCase {
public:
    FakeDisconnect() : DisconnectRealtimeUseCase(nullptr) {}
    QCoro::Task<> call() override {
        g_world->journal.add(QStringLiteral("disconnect"));
        co_return;
    }
};
class FakeStreamSessions : public StreamAccountSessionUseCase {
public:
    FakeStreamSessions() : StreamAccountSessionUseCase(nullptr) {}
    common::Stream<QList<AccountSessionEntity>> callStream() override { return g_world->sessions.stream(); }
};
// Only reports the outcome and puts nothing into the sessions stream, so a test adds the sessions
// itself.
class FakeSyncSessions : public SyncAccountSessionsUseCase {
public:
    FakeSyncSessions() : SyncAccountSessionsUseCase(nullptr) {}
    QCoro::Task<Result<Unit>> call() override {
        g_world->journal.add(QStringLiteral("syncSessions"));
        co_return Result<Unit>(g_world->syncResult);
    }
};
class FakeScan : public ScanQrAuthUseCase {
public:
    FakeScan() : ScanQrAuthUseCase(nullptr) {}
    QCoro::Task<Result<ScanQrAuthResultEntity>> call(ScanQrAuthParams params) override {
        // For session S and nonce N the entry reads "scan S N".
        g_world->journal.add(QStringLiteral("scan ") + params.sessionId + u' ' + params.nonce);
        co_return Result<ScanQrAuthResultEntity>(g_world->scanResult);
    }
};
class FakeAccept : public AcceptQrAuthUseCase {
public:
    FakeAccept() : AcceptQrAuthUseCase(nullptr) {}
    QCoro::Task<Result<Unit>> call(AcceptQrAuthParams params) override {
        // The organisation is optional: with id 42 the entry is "accept S 42", without one it is
        // "accept S none", so a missing id can't be taken for a zero.
        g_world->journal.add(
            QStringLiteral("accept ") + params.sessionId + u' ' +
            (params.organizationId ? QString::number(*params.organizationId) : QStringLiteral("none")));
        co_return Result<Unit>(g_world->acceptResult);
    }
};
// Answers from its own field, denyResult, so accepting and denying can be made to fail separately.
class FakeDeny : public DenyQrAuthUseCase {
public:
    FakeDeny() : DenyQrAuthUseCase(nullptr) {}
    QCoro::Task<Result<Unit>> call(DenyQrAuthParams params) override {
        g_world->journal.add(QStringLiteral("deny ") + params.sessionId);
        co_return Result<Unit>(g_world->denyResult);
    }
};

// A clean locator and registry with every fake and the three controllers.
// A device whose answers the test sets.
class FakeDevice : public presentation::LocalAuthentication {
public:
    // One switch for all three support queries below, so they can't disagree with each other.
    bool supports = true;
    QList<BiometricKind> kinds{BiometricKind::strong};
    // When set, it wins over answer: the prompt throws instead of returning.
    std::optional<ErrorCode> error;
    bool answer = true;
    // Counts the prompts shown, including those that end in an error.
    int prompts = 0;

    QCoro::Task<bool> deviceSupportsBiometrics() override { co_return supports; }
    QCoro::Task<bool> canCheckBiometrics() override { co_return supports; }
    QCoro::Task<bool> isDeviceSupported() override { co_return supports; }
    QCoro::Task<QList<BiometricKind>> getAvailableBiometrics() override { co_return QList<BiometricKind>(kinds); }
    QCoro::Task<bool> authenticate(QString) override {
        // Comes before the throw, so a failed attempt is counted as well.
        ++prompts;
        // Thrown inside a coroutine, so the caller meets it when awaiting the task.
        if (error) throw Error(*error, "device says no");
        co_return answer;
    }
};

// Wires a new World, the fakes and the controllers for each test and takes them down again.
// FakeDevice isn't installed here, so a test that wants it has to do so itself.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, because fakes may run as soon as the controllers are created, and they read
        // this pointer without checking it.
        g_world = &m_world;
        // Removes controllers left from before, so none of them lives on with use cases from the
        // old locator.
        shared::Controllers::reset();
        auto& l = common::ServiceLocator::instance();
        l.reset();
        // The session is the real class, not a fake, and is new for each test.
        l.registerSingleton<common::AuthSession>(std::make_shared<common::AuthSession>());
        // The template argument is the base type, since that is the type the use case is looked up
        // by; registered as FakeGetCurrentUser it wouldn't be found.
        l.registerSingleton<GetCurrentUserUseCase>(std::make_shared<FakeGetCurrentUser>());
        l.registerSingleton<StreamCurrentUserUseCase>(std::make_shared<FakeStreamCurrentUser>());
        l.registerSingleton<StreamApplicationsUseCase>(std::make_shared<FakeStreamApplications>());
        l.registerSingleton<GetCurrentOrganizationUseCase>(std::make_shared<FakeGetCurrentOrganization>());
        l.registerSingleton<SetOrganizationUseCase>(std::make_shared<FakeSetOrganization>());
        l.registerSingleton<EnsureOrganizationUseCase>(std::make_shared<FakeEnsureOrganization>());
        l.registerSingleton<SyncCurrentUserUseCase>(std::make_shared<FakeSyncCurrentUser>());
        l.registerSingleton<GetOrganizationsUseCase>(std::make_shared<FakeGetOrganizations>());
        l.registerSingleton<LogoutCurrentUserUseCase>(std::make_shared<FakeLogout>());
        l.registerSingleton<GetEnableBiometricsUseCase>(std::make_shared<FakeGetBiometrics>());
        l.registerSingleton<SetEnableBiometricsUseCase>(std::make_shared<FakeSetBiometrics>());
        l.registerSingleton<GetUserTokenIdUseCase>(std::make_shared<FakeGetUserTokenId>());
        l.registerSingleton<SetUserTokenIdUseCase>(std::make_shared<FakeSetUserTokenId>());
        l.registerSingleton<auth_domain::VerifyOtpLinkUseCase>(std::make_shared<FakeVerifyOtpLink>());
        l.registerSingleton<websocket::ConnectRealtimeUseCase>(std::make_shared<FakeConnect>());
        l.registerSingleton<websocket::DisconnectRealtimeUseCase>(std::make_shared<FakeDisconnect>());
        l.registerSingleton<StreamAccountSessionUseCase>(std::make_shared<FakeStreamSessions>());
        l.registerSingleton<SyncAccountSessionsUseCase>(std::make_shared<FakeSyncSessions>());
        l.registerSingleton<ScanQrAuthUseCase>(std::make_shared<FakeScan>());
        l.registerSingleton<AcceptQrAuthUseCase>(std::make_shared<FakeAccept>());
        l.registerSingleton<DenyQrAuthUseCase>(std::make_shared<FakeDeny>());
        // Must follow the registrations, so that the controllers find the fakes. Waiting for it to
        // finish ensures that they exist before the lines below ask for them.
        testing_support::await(presentation::RootBinding::dependencies());
        // These three pointers are borrowed and must not be used once the registry has been reset.
        users = &presentation::currentUserController();
        entry = &presentation::mainEntryAppController();
        devices = &presentation::deviceController();
    }
    void TearDown() override {
        // The controllers go first, while the locator and the World are still there for anything
        // they do on the way out.
        shared::Controllers::reset();
        testing_support::flushEvents();
        // Qt leaves deleteLater requests pending when events are processed outside a running event
        // loop, so they are carried out here explicitly, before the use cases disappear.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        common::ServiceLocator::instance().reset();
        // Cleared last, since work finished by the steps above may still call a fake.
        g_world = nullptr;
    }

    // Fills in only the fields set here. The sso id is optional, so a test can also build a user
    // without one, and the default e-mail uses the same domain as the World's ensured answer.
    static CurrentUserEntity user(qint64 id, std::optional<QString> ssoId,
                                  QString email = QStringLiteral("ana@acme.example")) {
        CurrentUserEntity u;
        u.id = id;
        u.ssoId = std::move(ssoId);
        u.firstName = QStringLiteral("Ana");
        u.email = std::move(email);
        return u;
    }
    // The token is "t-" followed by the type's value, so a test can tell from a token which
    // application it belongs to.
    static ApplicationEntity app(common::ApplicationType type) {
        ApplicationEntity a;
        a.type = type;
        a.token = QStringLiteral("t-") + common::applicationTypeValue(type);
        return a;
    }
    // Lets stream deliveries and zero-delay launches run.
    static void settle() {
        // One pass isn't enough, because a delivered event can queue further work that needs
        // another pass. Five cover short chains only; for timers, such as a logout delay, a test
        // should wait for a condition instead.
        for (int i = 0; i < 5; ++i) testing_support::flushEvents();
    }

    // GoogleTest creates a new fixture object for each test, so changed answers and journal
    // entries don't carry over to the next one.
    World m_world;
    presentation::CurrentUserController* users = nullptr;
    presentation::MainEntryAppController* entry = nullptr;
    presentation::DeviceManagerController* devices = nullptr;
};

}  // namespace presentation_tests
