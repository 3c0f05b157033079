/*
 * Reports the user as active at once and then at a fixed interval while the app is in front, and
 * as away once it has stayed hidden long enough. Lifecycle changes drive two timers: the repeating
 * heartbeat and a single-shot away timer. Reports from the timers run detached, and a failed one
 * is only logged.
 */
#include "conversation/list/activity_heartbeat.h"

#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "conversation/services/registered.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"

namespace conversation {

ActivityHeartbeat::ActivityHeartbeat(Timings timings, QObject* parent) : QObject(parent), m_timings(timings) {
    m_heartbeat.setInterval(m_timings.every);
    m_awayTimer.setSingleShot(true);
    m_awayTimer.setInterval(m_timings.awayAfter);
    connect(&m_heartbeat, &QTimer::timeout, this,
            [] { common::detach(_send(true), QStringLiteral("reporting activity")); });
    // The heartbeat goes on while the app is hidden and ends only here, so a short absence is
    // still reported as active.
    connect(&m_awayTimer, &QTimer::timeout, this, [this] {
        m_heartbeat.stop();
        common::detach(_send(false), QStringLiteral("reporting activity"));
    });
}

ActivityHeartbeat::~ActivityHeartbeat() { stop(); }

void ActivityHeartbeat::start() {
    if (m_started) return;
    m_started = true;
    m_lifecycle = shared::AppLifecycle::instance().changes().listen(
        [this](const shared::AppLifecycleState& state) { didChangeAppLifecycleState(state); }, this);
    // The subscription brings changes only, so an app already in front needs its first report from
    // here.
    if (shared::AppLifecycle::state() == shared::AppLifecycleState::resumed) _becomeActive();
}

void ActivityHeartbeat::stop() {
    if (!m_started) return;
    m_started = false;
    m_lifecycle.cancel();
    m_heartbeat.stop();
    m_awayTimer.stop();
}

void ActivityHeartbeat::didChangeAppLifecycleState(shared::AppLifecycleState state) {
    switch (state) {
        case shared::AppLifecycleState::resumed: _becomeActive(); break;
        case shared::AppLifecycleState::inactive: break;
        case shared::AppLifecycleState::hidden: _scheduleAway(); break;
    }
}

void ActivityHeartbeat::_becomeActive() {
    m_awayTimer.stop();
    // Lets the next stay in the background schedule its own away report.
    m_awayPending = false;
    common::detach(_send(true), QStringLiteral("reporting activity"));
    m_heartbeat.start();
}

void ActivityHeartbeat::_scheduleAway() {
    // Once per stay in the background: a fired report is not sent again.
    if (m_awayPending) return;
    m_awayPending = true;
    m_awayTimer.start();
}

// Touches no member, so a detached report may outlive the object that began it.
QCoro::Task<> ActivityHeartbeat::_send(bool active) {
    auto useCase = registered<conversation_domain::SendActivityUseCase>();
    if (!useCase) co_return;
    const auto result = co_await useCase->call({active});
    if (result.isLeft())
        common::consoleLog(
            (active ? QStringLiteral("send activity active failed ") : QStringLiteral("send activity away failed ")) +
            result.left()->toString());
}

QCoro::Task<> ActivityHeartbeat::sendAwayAndStop() {
    // Stopping first keeps a later heartbeat from reporting active again after the away report.
    // That report is sent even if start() was never called.
    stop();
    co_await _send(false);
}

}  // namespace conversation
