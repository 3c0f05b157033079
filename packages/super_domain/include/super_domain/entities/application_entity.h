#pragma once

#include <QString>

#include "common/session/application_type.h"

namespace super_domain {

// One application of the current organisation.
struct ApplicationEntity {
    qint64 id = 0;
    QString name;
    QString token;
    common::ApplicationType type = common::ApplicationType::unknown;
    bool showOnMobile = true;

    bool operator==(const ApplicationEntity&) const = default;
};

}  // namespace super_domain
