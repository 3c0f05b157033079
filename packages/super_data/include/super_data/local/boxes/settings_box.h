#pragma once

#include <optional>

#include <QString>

#include "store/schema.h"

namespace super_data {

// One row of device-side user settings in "obx-super_app2". The store assigns
// `id` when a row is put with 0.
struct SettingsBox {
    qint64 id = 0;
    bool darkMode = false;
    QString isoCode;
    bool termsAccepted = false;
    bool biometricEnabled = false;
    std::optional<QString> userId;
    bool tutorialPassed = false;
    bool passkeyRegistered = false;
    std::optional<bool> passkeyDismissed;

    bool operator==(const SettingsBox&) const = default;
    static const store::EntitySchema<SettingsBox>& schema();
};

}  // namespace super_data
