/*
 * Checks the reconnect delay against a table of attempts, with a 500 ms minimum and a 20 s cap.
 */
#include <gtest/gtest.h>

#include "websocket/client/client_options.h"

using websocket::milliseconds;

TEST(ReconnectDelay, DoublesFromTheMinimumUpToTheCap) {
    // Attempt 6 would give 32000, so the cap applies; -1 counts as attempt 0.
    const struct {
        int attempt;
        qint64 expected;
    } cases[] = {{0, 500}, {1, 1000}, {2, 2000}, {3, 4000}, {4, 8000}, {5, 16000}, {6, 20000}, {40, 20000}, {-1, 500}};
    for (const auto& c : cases) {
        EXPECT_EQ(websocket::reconnectDelay(c.attempt, milliseconds(500), milliseconds(20'000)).count(), c.expected)
            << "attempt " << c.attempt;
    }
}
