#pragma once

#include <memory>

#include <QString>

#include "common/json.h"

namespace conversation_domain {

// A free-form JSON object of the chat service, held read-only. The stored
// value keeps the key order it arrived in (writers need it), while equality
// and hashing ignore the key order of every nested object; arrays still
// compare element by element in order. The value is shared and never
// changed, so copies of a message do not copy its payload.
class JsonObject {
public:
    JsonObject();
    // A value that is not an object gives the empty object.
    explicit JsonObject(common::Json value);
    explicit JsonObject(std::shared_ptr<const common::Json> value);

    const common::Json& value() const { return *m_value; }
    bool contains(const char* key) const { return m_value->contains(key); }
    // The value under `key`, or null.
    const common::Json& at(const char* key) const;

    bool operator==(const JsonObject& other) const;
    // The object as common::jsonTextForm shows it.
    QString toString() const { return common::jsonTextForm(*m_value); }

private:
    std::shared_ptr<const common::Json> m_value;
};

// Deep equality of two JSON values in which object key order plays no part.
bool jsonEqualIgnoringKeyOrder(const common::Json& a, const common::Json& b);
// A hash that agrees with `jsonEqualIgnoringKeyOrder`.
size_t jsonHashIgnoringKeyOrder(const common::Json& value, size_t seed = 0);

size_t qHash(const JsonObject& object, size_t seed = 0);

}  // namespace conversation_domain
