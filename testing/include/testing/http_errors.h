#pragma once

#include <gtest/gtest.h>

#include "common/http/http_types.h"
#include "testing/await.h"

namespace testing_support {

// The error that a request raises; a test failure when it succeeds.
template <class T>
common::HttpError httpErrorOf(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const common::HttpException& e) {
        return e.error();
    }
    ADD_FAILURE() << "the request did not fail";
    return {};
}

}  // namespace testing_support
