#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_types.h"
#include "common/logger.h"
#include "common/result.h"

namespace common {

// The one rule by which repositories turn what was thrown into a failure:
// the HTTP client's error becomes a ServerFailure with the answer's decoded
// body and status (none and -1 without an answer); anything else becomes an
// OtherFailure holding the thrown object's text.
FailurePtr failureFromException(const std::exception_ptr& error);

// The text form of a thrown object, as OtherFailure keeps it.
QString exceptionText(const std::exception_ptr& error);

// Writes the repository's log line: the operation, " error ", the exception.
void logRepositoryError(const QString& operation, const std::exception_ptr& error);

// Runs one repository operation in a guarded block. With a non-empty
// `operation` the error is logged before it is mapped.
template <class T>
QCoro::Task<Result<T>> guarded(QString operation, std::function<QCoro::Task<T>()> body) {
    std::exception_ptr error;
    std::optional<T> value;
    try {
        // The awaited value is held in a named variable first: g++ 12
        // destroys a co_await result twice when it initialises a temporary
        // aggregate directly.
        T result = co_await body();
        value.emplace(std::move(result));
    } catch (...) {
        error = std::current_exception();
    }
    if (value) co_return Result<T>(Right<T>{std::move(*value)});
    if (!operation.isEmpty()) logRepositoryError(operation, error);
    co_return Result<T>(Left<FailurePtr>{failureFromException(error)});
}

// Runs one repository operation like guarded(), but logs what it throws as
// "error on <operation> <error>", the form the workspace services' data
// packages use. The line carries the error's text only, never a request's
// body.
template <class T>
QCoro::Task<Result<T>> guardedErrorOn(QString operation, std::function<QCoro::Task<T>()> body) {
    return guarded<T>(QString(), [operation, body]() -> QCoro::Task<T> {
        try {
            T value = co_await body();
            co_return value;
        } catch (...) {
            consoleLog(QStringLiteral("error on ") + operation + u' ' + exceptionText(std::current_exception()));
            throw;
        }
    });
}

}  // namespace common
