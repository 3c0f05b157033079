#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace domain {

// A contact of the device's own contact list, as the screens hand it in.
struct DeviceContact {
    std::optional<QString> displayName;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    QStringList phones;

    bool operator==(const DeviceContact&) const = default;
};

}  // namespace domain
