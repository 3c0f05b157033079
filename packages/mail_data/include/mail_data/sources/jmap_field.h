#pragma once

#include "common/json.h"

namespace mail_data {

// The value under `key` of a server's object; null when it is missing or when
// `object` is no object at all. Replies are read without trusting their shape.
inline const common::Json& jmapField(const common::Json& object, const char* key) {
    static const common::Json null;
    if (!object.is_object()) return null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

}  // namespace mail_data
