#pragma once

#include <optional>

#include <QString>

#include "store/schema.h"

namespace super_data {

// An organisation record of "obx-super_app2", keyed by a fixed id. Nothing reads
// or writes it; it keeps the store's set of boxes complete.
struct OrganizationBox {
    qint64 id = 0;

    bool operator==(const OrganizationBox&) const = default;
    static const store::EntitySchema<OrganizationBox>& schema();
};

}  // namespace super_data
