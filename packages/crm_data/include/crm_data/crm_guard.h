#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

#include "common/repository_guard.h"
#include "crm_domain/modules/opportunities/entities/crm_change_not_reloaded_failure.h"

namespace crm_data {

// The two forms of a CRM repository's log line. With the body:
// "error on <operation> <error> <answer body> <stack trace>", the body being
// "null" for an HTTP error without one and empty for anything else thrown
// (two blanks); without it: "error on <operation> <error> <stack trace>". No
// stack trace is at hand, so its slot stays empty and the line ends with its
// blank. An option list's kind follows its operation's name
// ("getOptions CrmFilterOptionKind.tags").
enum class CrmErrorLog { withBody, withoutBody };

// An answer that is not the record it should be ("Not an opportunity"):
// the failure's message is the text alone.
class CrmFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line of `form` for what `operation` threw.
QString crmErrorLine(const QString& operation, CrmErrorLog form, const std::exception_ptr& error);

// Runs one CRM repository operation: whatever it throws is logged once in
// `form` and becomes the failure common::failureFromException maps it to.
template <class T>
QCoro::Task<common::Result<T>> crmGuarded(QString operation, CrmErrorLog form, std::function<QCoro::Task<T>()> body) {
    return common::guarded<T>(QString(), [operation, form, body]() -> QCoro::Task<T> {
        try {
            T value = co_await body();
            co_return value;
        } catch (...) {
            common::consoleLog(crmErrorLine(operation, form, std::current_exception()));
            throw;
        }
    });
}

// Sends a change, then reads the record back, each in the CRM guard with
// the body. A failed change is its own failure; a read-back that fails after
// it is a CrmChangeNotReloadedFailure holding the read-back's failure.
template <class T>
QCoro::Task<common::Result<T>> crmChangeThenReload(QString operation, std::function<QCoro::Task<common::Unit>()> change,
                                                   std::function<QCoro::Task<T>()> reload) {
    const auto changed = co_await crmGuarded<common::Unit>(operation, CrmErrorLog::withBody, std::move(change));
    if (changed.isLeft()) co_return common::Result<T>(common::Left{changed.left()});
    auto reloaded = co_await crmGuarded<T>(operation, CrmErrorLog::withBody, std::move(reload));
    if (reloaded.isLeft())
        co_return common::Result<T>(
            common::Left{common::makeFailure<crm_domain::CrmChangeNotReloadedFailure>(reloaded.left())});
    co_return reloaded;
}

}  // namespace crm_data
