#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/completer.h"
#include "common/result.h"

namespace testing_support {

// One call of a fake repository that waits until the test answers it: what
// was asked, and the answer the test gives.
template <class T, class Asked>
struct AnsweredCall {
    Asked asked;
    common::Completer<common::Result<T>> answer;

    void succeed(T value) { answer.complete(common::Result<T>(common::Right<T>{std::move(value)})); }
    void fail(common::FailurePtr failure) { answer.complete(common::Result<T>(common::Left{std::move(failure)})); }
    void fail(int status = 500) {
        fail(common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), status));
    }
    bool answered() const { return answer.isCompleted(); }
};

template <class T, class Asked>
using AnsweredCallPtr = std::shared_ptr<AnsweredCall<T, Asked>>;

// Records the call in `calls` and waits for the test's answer.
template <class T, class Asked>
QCoro::Task<common::Result<T>> waitForAnswer(QList<AnsweredCallPtr<T, Asked>>& calls, Asked asked) {
    auto call = std::make_shared<AnsweredCall<T, Asked>>(AnsweredCall<T, Asked>{std::move(asked), {}});
    calls.append(call);
    common::Result<T> result = co_await call->answer.future();
    co_return result;
}

// Fails every call the test left unanswered, so that no coroutine stays
// suspended after the test.
template <class T, class Asked>
void failUnanswered(const QList<AnsweredCallPtr<T, Asked>>& calls) {
    for (const auto& call : calls)
        if (!call->answered()) call->fail(-1);
}

}  // namespace testing_support
