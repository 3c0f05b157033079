#pragma once

#include <memory>

#include "common/json.h"

namespace conversation_data {

// A JSON value that a wire record keeps as it arrived and writes back
// unchanged. It is shared, never changed, so that copies of the record and
// the entity mapped from it do not copy the document. Equality ignores the
// key order of objects.
class AsIsJson {
public:
    explicit AsIsJson(common::Json value) : m_value(std::make_shared<const common::Json>(std::move(value))) {}

    const common::Json& value() const { return *m_value; }
    const std::shared_ptr<const common::Json>& shared() const { return m_value; }

    common::Json toJson() const { return value(); }
    // The value as common::jsonTextForm shows it.
    QString toString() const { return common::jsonTextForm(value()); }
    bool operator==(const AsIsJson& other) const;

private:
    std::shared_ptr<const common::Json> m_value;
};

// Agrees with the equality: the key order of objects plays no part.
size_t qHash(const AsIsJson& value, size_t seed = 0);

}  // namespace conversation_data
