#pragma once

#include "common/json.h"

namespace data {

// The object without its keys whose value is null; nested values stay as
// they are.
inline common::Json withoutNulls(common::Json object) {
    for (auto it = object.begin(); it != object.end();) {
        if (it->is_null())
            it = object.erase(it);
        else
            ++it;
    }
    return object;
}

}  // namespace data
