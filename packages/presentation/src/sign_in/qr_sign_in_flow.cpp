/*
 * Runs sign-in by QR code: it starts a session, publishes it with a stage for display, and polls
 * until the login is decided. start and wait are detached coroutines that remember the generation
 * they began in; nextGeneration makes older ones leave at their next check. A session that ends
 * undecided is replaced through start, while a denial or repeated failure stops the polling.
 */
#include "presentation/sign_in/qr_sign_in_flow.h"

#include <QDateTime>

#include "auth_domain/usecases/cancel_qr_login_use_case.h"
#include "auth_domain/usecases/start_qr_login_use_case.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"

namespace presentation {

using auth_domain::QrLoginStatus;

QrSignInFlow::QrSignInFlow(QObject* parent) : QObject(parent) {}

QrSignInFlow::~QrSignInFlow() { stop(); }

void QrSignInFlow::restart() {
    m_running = true;
    common::detach(start(), QStringLiteral("start the QR sign-in"));
}

// The generation moves on before the cancel, so a poll that is still under way cannot change the
// stage afterwards.
void QrSignInFlow::stop() {
    m_running = false;
    nextGeneration();
    cancel();
}

// Makes running coroutines outdated and wakes one that is pausing, so it ends now and not after
// its interval. The number is raised before the wake-up.
int QrSignInFlow::nextGeneration() {
    ++m_generation;
    m_pollPause.interrupt();
    return m_generation;
}

void QrSignInFlow::cancel() {
    const auto held = session.value();
    if (!held) return;
    // Cleared before the request goes out, so a second call finds nothing held and sends nothing.
    session.set(std::nullopt);
    auto& locator = common::ServiceLocator::instance();
    if (!locator.isRegistered<auth_domain::CancelQrLoginUseCase>()) return;
    // Sent without waiting for, or looking at, the answer.
    [](std::shared_ptr<auth_domain::CancelQrLoginUseCase> useCase,
       auth_domain::QrLoginSessionParams params) -> QCoro::Task<> {
        try {
            co_await useCase->call(std::move(params));
        } catch (...) {
        }
    }(locator.get<auth_domain::CancelQrLoginUseCase>(), {held->qrSessionId, held->qrWebToken});
}

QCoro::Task<> QrSignInFlow::start() {
    auto alive = common::guard(this);
    const int g = nextGeneration();
    cancel();
    stage.set(QrSignInStage::loading);
    common::Result<auth_domain::QrLoginSessionEntity> result =
        common::makeFailure<common::OtherFailure>(QStringLiteral("not started"));
    try {
        result = co_await common::ServiceLocator::instance().get<auth_domain::StartQrLoginUseCase>()->call(
            {m_domainName && !m_domainName->isEmpty() ? m_domainName : std::nullopt});
    } catch (const std::exception& e) {
        result = common::makeFailure<common::OtherFailure>(QString::fromUtf8(e.what()));
    }
    // Time has passed in the await. alive is tested first, because m_generation may be read only
    // while the object exists.
    if (!alive || m_generation != g) co_return;
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("qr sign in start failed ") + result.left()->toString());
        stage.set(QrSignInStage::failed);
        co_return;
    }
    session.set(result.right());
    stage.set(QrSignInStage::showing);
    common::detach(wait(result.right(), g), QStringLiteral("wait for the QR sign-in"));
}

// Takes the session by value, so the coroutine has its own copy across its suspensions.
QCoro::Task<> QrSignInFlow::wait(auth_domain::QrLoginSessionEntity held, int g) {
    auto alive = common::guard(this);
    // expiresIn is counted in seconds here: 120 gives a deadline 120000 ms from now.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(held.expiresIn.count()) * 1000;
    int failures = 0;
    const auto waitUseCase = common::ServiceLocator::instance().get<auth_domain::WaitQrLoginUseCase>();
    while (true) {
        if (!alive || m_generation != g) co_return;
        std::optional<common::Result<auth_domain::QrLoginResultEntity>> answer;
        try {
            answer.emplace(co_await waitUseCase->call({held.qrSessionId, held.qrWebToken}));
        } catch (const std::exception& e) {
            answer.emplace(common::makeFailure<common::OtherFailure>(QString::fromUtf8(e.what())));
        }
        if (!alive || m_generation != g) co_return;
        bool leave = false;
        if (answer->isLeft()) {
            ++failures;
            common::consoleLog(QStringLiteral("qr sign in wait failed ") + answer->left()->toString());
            // The third failure in a row ends the polling. An answer resets the count, so two
            // failures, a pending and another failure go on with 1.
            if (failures > 2) {
                stage.set(QrSignInStage::failed);  // the session stays held: the next start cancels it
                co_return;
            }
        } else {
            failures = 0;
            const auto r = answer->right();
            switch (r.loginStatus) {
                case QrLoginStatus::approved:
                    // A decided session is no longer held, so a later stop or restart sends no
                    // cancel for it.
                    session.set(std::nullopt);
                    stage.set(QrSignInStage::signingIn);
                    if (onApproved) onApproved(r);
                    co_return;
                case QrLoginStatus::denied:
                    session.set(std::nullopt);
                    stage.set(QrSignInStage::denied);
                    co_return;
                case QrLoginStatus::expired:
                case QrLoginStatus::canceled: leave = true; break;
                case QrLoginStatus::scanned: stage.set(QrSignInStage::scanned); break;
                case QrLoginStatus::pending: break;
            }
        }
        // Ends the session by the local clock even if the answers stay pending. It is tested after
        // the answer, so an approval arriving late still counts.
        if (!leave && QDateTime::currentMSecsSinceEpoch() >= deadline) leave = true;
        if (leave) break;
        // Not a plain sleep: a sleep would outlive the flow when it goes.
        if (!co_await m_pollPause.wait(std::chrono::duration_cast<std::chrono::milliseconds>(held.pollInterval)))
            co_return;  // the next generation has begun
    }
    // The session ended without a decision: a new one replaces it, uncancelled.
    session.set(std::nullopt);
    if (!alive || m_generation != g) co_return;
    // Detached and not awaited, so each renewal lets this coroutine finish instead of stacking up.
    common::detach(start(), QStringLiteral("renew the QR code"));
}

}  // namespace presentation
