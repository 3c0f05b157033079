#include "desktop_updater/package_signature.h"

#include <exception>

#include "common/logger.h"
#include "common/on_demand_library.h"
#include "package_signature_entry.h"

namespace desktop_updater {

// OpenSSL does the check in the signature module, opened with the first
// package checked; a module that cannot be opened refuses the package.
bool verifyPackageSignature(const QString& file, const QByteArray& signature, const QByteArray& rawPublicKey) {
    static common::OnDemandLibrary module(QStringLiteral("package_signature"));
    try {
        return module.function<VerifyPackageSignatureEntry>("quorvel_verify_package_signature")(&file, &signature,
                                                                                                &rawPublicKey);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("updater: the signature check is unavailable: ") +
                           QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace desktop_updater
