/*
 * Holds the scanned code and hands it on; initResults has to run first, since showResult returns
 * at once while validResult is false.
 */
#include "code_scanner/scanner_controller.h"

#include "common/logger.h"
#include "common/repository_guard.h"

namespace code_scanner {

void ScannerController::initResults(const std::optional<QString>& scanned) {
    code.update([&](std::optional<QString>& value) { value = scanned; });
    validResult.set(scanned.has_value() && !scanned->isEmpty());
    common::consoleLog(QStringLiteral("get results (%1 characters)").arg(scanned ? scanned->size() : 0));
}

void ScannerController::showResult(const std::function<void(std::optional<QString>)>& callback) {
    if (!validResult.value()) return;
    try {
        callback(code.value());
    } catch (...) {
        common::consoleLog(QStringLiteral("handleDeepLink error ") + common::exceptionText(std::current_exception()));
        // Second call of the same callback, after the first one threw; an exception from this call
        // reaches the caller.
        callback(std::nullopt);
    }
}

}  // namespace code_scanner
