#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "shared/framework/base_getx_controller.h"

namespace code_scanner {

// Keeps the last scanned code. The code may carry a sign-in session and a
// one-time secret, so it is never written to the log.
class ScannerController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<std::optional<QString>> code;
    // True when the stored code is present and not empty.
    shared::Rx<bool> validResult{false};

    // Stores the code and tells the observers, even when it is unchanged.
    void initResults(const std::optional<QString>& scanned);
    // Gives the stored code to `callback` when it is valid; should that fail,
    // logs the error and gives none.
    void showResult(const std::function<void(std::optional<QString>)>& callback);
};

}  // namespace code_scanner
