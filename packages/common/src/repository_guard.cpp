/*
 * Turns a caught exception into a text or a failure value by throwing it again and sorting it by
 * type. An HTTP error keeps its response body and status code; anything else becomes an
 * OtherFailure with the text.
 */
#include "common/repository_guard.h"

namespace common {

QString exceptionText(const std::exception_ptr& error) {
    try {
        // The pointer must not be null, as std::rethrow_exception requires.
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        return e.error().toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

FailurePtr failureFromException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        return makeFailure<ServerFailure>(e.error().responseBody(), e.error().statusCode());
    } catch (...) {
        return makeFailure<OtherFailure>(exceptionText(error));
    }
}

void logRepositoryError(const QString& operation, const std::exception_ptr& error) {
    consoleLog(operation + QStringLiteral(" error ") + exceptionText(error) + u' ');
}

}  // namespace common
