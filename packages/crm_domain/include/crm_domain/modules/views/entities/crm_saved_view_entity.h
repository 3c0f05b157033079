#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "common/json.h"

namespace crm_domain {

// A saved set of filters of the CRM pipeline, as the view settings hold it.
struct CrmSavedViewEntity {
    QString key;                                // "view:" and a UUID
    QString name;                               // never empty: "Untitled view" when none was stored
    common::Json filters;                       // an object, its entries in their stored order
    std::optional<common::DateTime> createdAt;  // in local time

    bool operator==(const CrmSavedViewEntity&) const = default;
};

}  // namespace crm_domain
