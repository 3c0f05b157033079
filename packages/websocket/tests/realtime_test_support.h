/*
 * Helpers the websocket tests share: shortened client timings, a recorder that listens to a
 * stream, and a plain wait. Both waits process events while they wait, so stream values can arrive
 * in the meantime.
 */
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "common/stream.h"
#include "testing/await.h"
#include "websocket/client/client_options.h"

namespace websocket_test {

using namespace std::chrono_literals;

// Client settings that make the tests fast: short delays and allowance.
inline websocket::ClientOptions fastOptions() {
    // With doubling from the minimum, the waits run 20, 40, 80 and then 160 ms.
    websocket::ClientOptions options;
    options.timeout = 2000ms;
    options.minReconnectDelay = 20ms;
    options.maxReconnectDelay = 160ms;
    options.maxServerPingDelay = 200ms;
    return options;
}

// Keeps every value a stream delivers.
template <class T>
class Recorder {
public:
    explicit Recorder(const common::Stream<T>& stream)
        : m_subscription(stream.listen([this](const T& value) { m_values.push_back(value); })) {}
    const std::vector<T>& values() const { return m_values; }
    size_t size() const { return m_values.size(); }
    // Counts from construction on, so it returns at once when enough values came earlier.
    bool waitFor(size_t count, std::chrono::milliseconds timeout = 5s) {
        return testing_support::processEventsUntil([&] { return m_values.size() >= count; }, timeout);
    }

private:
    // Declared before the subscription, so the vector exists when listening starts and outlives
    // it.
    std::vector<T> m_values;
    common::Subscription m_subscription;
};

// The condition never holds, so the whole time passes.
inline void runFor(std::chrono::milliseconds time) {
    testing_support::processEventsUntil([] { return false; }, time);
}

}  // namespace websocket_test
