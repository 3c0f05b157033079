#pragma once

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"

// The bases of every operation class of the domain layers. A use case on
// UseCase, UseCaseNoParams or UseCaseNoReturn completes with a Result and never
// throws; the NoEither kinds give the plain value.
namespace common {

template <class T, class Params>
class UseCase {
public:
    virtual ~UseCase() = default;
    virtual QCoro::Task<Result<T>> call(Params params) = 0;
};

template <class T>
class UseCaseNoParams {
public:
    virtual ~UseCaseNoParams() = default;
    virtual QCoro::Task<Result<T>> call() = 0;
};

template <class Params>
class UseCaseNoReturn {
public:
    virtual ~UseCaseNoReturn() = default;
    virtual QCoro::Task<Result<Unit>> call(Params params) = 0;
};

template <class T, class Params>
class UseCaseNoEither {
public:
    virtual ~UseCaseNoEither() = default;
    virtual QCoro::Task<T> call(Params params) = 0;
};

template <class T>
class UseCaseNoEitherNoParams {
public:
    virtual ~UseCaseNoEitherNoParams() = default;
    virtual QCoro::Task<T> call() = 0;
};

template <class Params>
class UseCaseNoEitherNoReturn {
public:
    virtual ~UseCaseNoEitherNoReturn() = default;
    virtual QCoro::Task<> call(Params params) = 0;
};

class UseCaseNoEitherNoParamsNoReturn {
public:
    virtual ~UseCaseNoEitherNoParamsNoReturn() = default;
    virtual QCoro::Task<> call() = 0;
};

template <class T, class Params>
class UseCaseStreamNoEither {
public:
    virtual ~UseCaseStreamNoEither() = default;
    virtual Stream<T> callStream(Params params) = 0;
};

template <class T>
class UseCaseStreamNoEitherNoParams {
public:
    virtual ~UseCaseStreamNoEitherNoParams() = default;
    virtual Stream<T> callStream() = 0;
};

// `sink` is called with three flags after the use case delivers; each subclass
// says what they mean.
template <class T, class Params>
class UseCaseStreamNoEitherSink {
public:
    using Sink = std::function<void(bool, bool, bool)>;
    virtual ~UseCaseStreamNoEitherSink() = default;
    virtual Stream<T> callStream(Params params, Sink sink) = 0;
};

// The one repository a use case forwards to.
template <class Repository>
class RepositoryHolder {
public:
    explicit RepositoryHolder(std::shared_ptr<Repository> repository) : m_repository(std::move(repository)) {}

protected:
    std::shared_ptr<Repository> m_repository;
};

template <class T, class Params>
class UseCaseStream {
public:
    virtual ~UseCaseStream() = default;
    virtual Stream<Result<T>> callStream(Params params) = 0;
};

}  // namespace common
