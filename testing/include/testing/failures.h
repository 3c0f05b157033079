#pragma once

#include <optional>

#include <QString>

#include "common/failure.h"
#include "common/result.h"

// What a failed result holds, for tests that look into it.
namespace testing_support {

template <class T>
common::FailurePtr failureOf(const common::Result<T>& result) {
    return result.isLeft() ? result.left() : nullptr;
}

inline const common::ServerFailure* serverFailure(const common::FailurePtr& failure) {
    return failure ? failure->as<common::ServerFailure>() : nullptr;
}

inline std::optional<QString> otherMessage(const common::FailurePtr& failure) {
    const auto* other = failure ? failure->as<common::OtherFailure>() : nullptr;
    return other ? other->message() : std::nullopt;
}

}  // namespace testing_support
