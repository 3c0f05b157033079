#pragma once

#include <QString>

#include "common/json.h"

namespace conversation_domain {

// A free-form JSON object of the chat service, held read-only. The stored
// value keeps the key order it arrived in (writers need it), while equality
// and hashing ignore the key order of every nested object; arrays still
// compare element by element in order.
class JsonObject {
public:
    JsonObject() : m_value(common::Json::object()) {}
    explicit JsonObject(common::Json value);

    const common::Json& value() const { return m_value; }
    bool contains(const char* key) const { return m_value.contains(key); }
    // The value under `key`, or null.
    const common::Json& at(const char* key) const;

    bool operator==(const JsonObject& other) const;

private:
    common::Json m_value;
};

// Deep equality of two JSON values in which object key order plays no part.
bool jsonEqualIgnoringKeyOrder(const common::Json& a, const common::Json& b);
// A hash that agrees with `jsonEqualIgnoringKeyOrder`.
size_t jsonHashIgnoringKeyOrder(const common::Json& value, size_t seed = 0);

size_t qHash(const JsonObject& object, size_t seed = 0);

}  // namespace conversation_domain
