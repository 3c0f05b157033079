#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "common/json.h"

namespace common {

// The base of every failure value. Failures are values, never thrown across a
// repository boundary; the kind is told by the class (`is<ServerFailure>()`).
class Failure {
public:
    virtual ~Failure() = default;

    // The kind's class name, as the logs show it.
    virtual QString kindName() const = 0;
    // The text form used in logs. Kinds without one of their own show their name.
    virtual QString toString() const { return kindName(); }
    // Kinds compare by identity unless they say otherwise.
    virtual bool equals(const Failure& other) const { return this == &other; }

    // Kind tests follow the class tree: a CallAlreadyActiveFailure is a ServerFailure.
    template <class F>
    bool is() const {
        return dynamic_cast<const F*>(this) != nullptr;
    }
    template <class F>
    const F* as() const {
        return dynamic_cast<const F*>(this);
    }
};

using FailurePtr = std::shared_ptr<const Failure>;

// An HTTP call failed: the decoded body of the error answer (none without an
// answer) and its status (-1 without an answer or without a status).
class ServerFailure : public Failure {
public:
    ServerFailure(std::optional<Json> errorObject, int statusCode)
        : m_errorObject(std::move(errorObject)), m_statusCode(statusCode) {}
    ServerFailure(const Json& errorObject, int statusCode)
        : m_errorObject(std::make_optional<Json>(errorObject)), m_statusCode(statusCode) {}

    const std::optional<Json>& errorObject() const { return m_errorObject; }
    int statusCode() const { return m_statusCode; }

    QString kindName() const override { return QStringLiteral("ServerFailure"); }
    QString toString() const override;
    bool equals(const Failure& other) const override;

private:
    std::optional<Json> m_errorObject;
    int m_statusCode;
};

// Anything that is not an HTTP failure. `message` is the text form of what was
// thrown, or a fixed text that a repository chose; none when there was nothing.
class OtherFailure : public Failure {
public:
    explicit OtherFailure(std::optional<QString> message) : m_message(std::move(message)) {}

    const std::optional<QString>& message() const { return m_message; }

    QString kindName() const override { return QStringLiteral("OtherFailure"); }
    bool equals(const Failure& other) const override;

private:
    std::optional<QString> m_message;
};

// One of the program's own asset files cannot be loaded.
class ResourcesFailure : public Failure {
public:
    QString kindName() const override { return QStringLiteral("ResourcesFailure"); }
};

template <class F, class... Args>
FailurePtr makeFailure(Args&&... args) {
    return std::make_shared<const F>(std::forward<Args>(args)...);
}

}  // namespace common
