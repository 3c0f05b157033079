#pragma once

#include "common/http/interceptors.h"

namespace testing_support {

// A refresh service for clients whose tests never need a refresh: counts the
// calls and always reports failure.
class FakeTokenRefresher : public common::TokenRefresher {
public:
    QCoro::Task<> regenerateAccessToken() override {
        ++calls;
        co_return;
    }
    bool lastRefreshSucceeded() const override { return false; }
    int calls = 0;
};

}  // namespace testing_support
