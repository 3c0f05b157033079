#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "shared/framework/one_shot_timer.h"

namespace shared_fakes {

// A pause that ends when the test says so. The test keeps the state; the
// controller owns the timer.
class ManualTimer : public shared::OneShotTimer {
public:
    struct State {
        std::optional<std::chrono::milliseconds> delay;
        std::function<void()> fire;
        int starts = 0;

        // Ends the pending pause; false when none is pending.
        bool end() {
            if (!fire) return false;
            const auto run = std::exchange(fire, nullptr);
            run();
            return true;
        }
    };
    explicit ManualTimer(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        m_state->delay = delay;
        m_state->fire = std::move(fire);
        ++m_state->starts;
    }
    void cancel() override { m_state->fire = nullptr; }

private:
    std::shared_ptr<State> m_state;
};

}  // namespace shared_fakes
