#pragma once

#include <optional>

#include <QString>

#include "store/schema.h"

namespace super_data {

// One application of one organisation in "obx-super_app2", keyed by the
// application's id (`appId`, fixed: a put with 0 fails). The application token
// is a secret and is not stored in this box: `token` is carried in memory and
// kept in the credential store by the current-user local source.
struct ApplicationBox {
    QString name;
    QString type;
    QString token;
    qint64 appId = 0;
    std::optional<QString> organizationDomain;
    bool hiddenOnMobile = false;

    bool operator==(const ApplicationBox&) const = default;
    static const store::EntitySchema<ApplicationBox>& schema();
};

}  // namespace super_data
