#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QObject>

#include "common/date_time.h"
#include "common/stream.h"
#include "conversation/services/app_foreground.h"

namespace conversation {

// Tells its owner when its data may have missed realtime frames: after the
// realtime connection came back without recovering them, and on a return to
// the foreground long after the owner's last successful load. Refetches
// never pile up: none within 5 s of the owner's last load or of the
// previous refetch.
//
//     m_resync = std::make_unique<RealtimeResync>([this] { reload(); });
//     ... after every successful load: m_resync->markSynced();
class RealtimeResync {
public:
    struct Timings {
        std::chrono::microseconds staleAfter = std::chrono::seconds(180);
        std::chrono::microseconds spacing = std::chrono::seconds(5);
    };

    // Listens at once to the reconnections (StreamRealtimeReconnectedUseCase
    // from the service locator) and to the application's returns.
    explicit RealtimeResync(std::function<void()> onResync, Timings timings);
    explicit RealtimeResync(std::function<void()> onResync) : RealtimeResync(std::move(onResync), Timings{}) {}
    ~RealtimeResync();

    // Records now as the last successful load and returns it.
    common::DateTime markSynced();
    void dispose();

    // Internal, public for the lifecycle hook and the tests' clock.
    void _onResume();
    void _resync();

private:
    std::function<void()> m_onResync;
    Timings m_timings;
    common::Subscription m_reconnected;
    std::unique_ptr<AppForeground> m_lifecycle;
    std::optional<common::DateTime> m_lastSyncAt;
    std::optional<common::DateTime> m_lastRunAt;
};

}  // namespace conversation
