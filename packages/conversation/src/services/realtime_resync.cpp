/*
 * Asks its owner to load again after a realtime reconnect or a return to the foreground, unless
 * data is fresh. The owner reports a finished sync with markSynced(), and both triggers end in
 * _resync(), which limits how often the callback runs.
 */
#include "conversation/services/realtime_resync.h"

#include "common/service_locator.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace conversation {

RealtimeResync::RealtimeResync(std::function<void()> onResync, Timings timings)
    : m_onResync(std::move(onResync)), m_timings(timings) {
    auto& locator = common::ServiceLocator::instance();
    if (locator.isRegistered<websocket::StreamRealtimeReconnectedUseCase>())
        m_reconnected = locator.get<websocket::StreamRealtimeReconnectedUseCase>()->call().listen(
            [this](const common::Unit&) { _resync(); });
    m_lifecycle = std::make_unique<AppForeground>([this] { _onResume(); });
}

RealtimeResync::~RealtimeResync() { dispose(); }

common::DateTime RealtimeResync::markSynced() {
    m_lastSyncAt = common::DateTime::now();
    return *m_lastSyncAt;
}

void RealtimeResync::dispose() {
    // Both callbacks capture this, so they have to end before the object does.
    m_reconnected.cancel();
    m_lifecycle.reset();
}

void RealtimeResync::_onResume() {
    const common::DateTime now = common::DateTime::now();
    // Exactly staleAfter still counts as fresh. Before the first markSynced() there is no time to
    // compare, so the resume goes on to _resync().
    if (m_lastSyncAt && now.differenceInMicroseconds(*m_lastSyncAt) <= m_timings.staleAfter.count()) return;
    _resync();
}

void RealtimeResync::_resync() {
    const common::DateTime now = common::DateTime::now();
    const qint64 spacing = m_timings.spacing.count();
    if (m_lastSyncAt && now.differenceInMicroseconds(*m_lastSyncAt) < spacing) return;
    // Spaces the runs even when the owner has not yet reported a sync, as when a reconnect and a
    // resume arrive together: the second one stops here.
    if (m_lastRunAt && now.differenceInMicroseconds(*m_lastRunAt) < spacing) return;
    m_lastRunAt = now;
    if (m_onResync) m_onResync();
}

}  // namespace conversation
