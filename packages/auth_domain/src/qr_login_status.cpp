/*
 * Maps QR sign-in states to their wire texts and back. The reverse lookup goes through the forward
 * switch, so each text is written in one place only.
 */
#include "auth_domain/entities/qr_login_status.h"

#include <array>

namespace auth_domain {

namespace {
// Every enumerator has to be listed: one left out would still have a name but would read back as
// pending.
constexpr std::array kStatuses{QrLoginStatus::pending, QrLoginStatus::scanned,  QrLoginStatus::approved,
                               QrLoginStatus::denied,  QrLoginStatus::canceled, QrLoginStatus::expired};
}

QString qrLoginStatusName(QrLoginStatus status) {
    switch (status) {
        case QrLoginStatus::pending: return QStringLiteral("pending");
        case QrLoginStatus::scanned: return QStringLiteral("scanned");
        case QrLoginStatus::approved: return QStringLiteral("approved");
        case QrLoginStatus::denied: return QStringLiteral("denied");
        case QrLoginStatus::canceled: return QStringLiteral("canceled");
        case QrLoginStatus::expired: return QStringLiteral("expired");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("pending");
}

QrLoginStatus qrLoginStatusFrom(const std::optional<QString>& text) {
    if (!text) return QrLoginStatus::pending;
    // The comparison is exact and case-sensitive: "denied" matches on the fourth try, while
    // "Denied" matches nothing and ends as pending.
    for (const auto status : kStatuses)
        if (qrLoginStatusName(status) == *text) return status;
    return QrLoginStatus::pending;
}

}  // namespace auth_domain
