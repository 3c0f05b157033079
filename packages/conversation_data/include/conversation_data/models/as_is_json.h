#pragma once

#include "common/json.h"

namespace conversation_data {

// A JSON value that a wire record keeps as it arrived and writes back
// unchanged. Equality ignores the key order of objects.
struct AsIsJson {
    common::Json value;

    bool operator==(const AsIsJson& other) const;
};

}  // namespace conversation_data
