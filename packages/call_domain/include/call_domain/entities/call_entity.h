#pragma once

#include <QString>

#include "common/failure.h"

namespace call_domain {

// One call of the calls service.
struct CallEntity {
    QString id;
    bool operator==(const CallEntity&) const = default;
};

// The service refused to start a call because `call` is already active. It is
// a ServerFailure in every other respect.
class CallAlreadyActiveFailure : public common::ServerFailure {
public:
    CallAlreadyActiveFailure(std::optional<common::Json> errorObject, int statusCode, CallEntity call)
        : ServerFailure(std::move(errorObject), statusCode), m_call(std::move(call)) {}
    CallAlreadyActiveFailure(const common::Json& errorObject, int statusCode, CallEntity call)
        : ServerFailure(errorObject, statusCode), m_call(std::move(call)) {}

    const CallEntity& call() const { return m_call; }

private:
    CallEntity m_call;
};

}  // namespace call_domain
