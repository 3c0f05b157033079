#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "common/json.h"
#include "testing/fake_http_server.h"

namespace standin {

// The fields of a request as every stand-in service reads them. No body
// reads as an object without fields; a body that is not JSON, or JSON that
// is not an object, is a type error. An optional field reads as none when it
// is missing or null, and one of another type is a type error that names it
// ("type error: \"video\" should be a bool but is text"). FakeHttpServer
// answers a type error with 400: a service reads what it needs and leaves
// the refusal of a malformed request to the server, which keeps serving.
// Integers take any JSON number and keep its integer part.
class RequestFields {
public:
    explicit RequestFields(const testing_support::RecordedRequest& request);
    // The fields of an object inside a body (a message's poll); `what` names
    // it in the type error when `value` is no object.
    RequestFields(common::Json value, const char* what);

    const common::Json& json() const { return m_body; }
    // Present and not null.
    bool has(const char* key) const;
    // The value under `key` as it came, null when missing.
    const common::Json& value(const char* key) const;

    std::optional<QString> text(const char* key) const;
    QString text(const char* key, const QString& otherwise) const;
    std::optional<qint64> integer(const char* key) const;
    qint64 integer(const char* key, qint64 otherwise) const;
    std::optional<bool> flag(const char* key) const;
    bool flag(const char* key, bool otherwise) const;
    std::optional<QStringList> texts(const char* key) const;
    // A list of any values; a type error when the value is no list.
    std::optional<common::Json> list(const char* key) const;
    std::optional<RequestFields> object(const char* key) const;

    // A field that must be there: missing or null is a type error too.
    QString requiredText(const char* key) const;

    // The query item `name`, decoded ("" without one).
    static QString query(const testing_support::RecordedRequest& request, const char* name);

private:
    common::Json m_body;
};

}  // namespace standin
