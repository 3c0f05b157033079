#pragma once

#include <chrono>

#include <QString>

namespace auth_domain {

// One QR sign-in started on this device. The caller keeps it for the life of
// the session and passes the id and web token to every later call.
struct QrLoginSessionEntity {
    QString qrSessionId;
    QString qrWebToken;
    // What the screen draws as the QR code for a signed-in device to scan.
    QString qrCodeText;
    std::chrono::seconds expiresIn{120};
    std::chrono::seconds pollInterval{2};

    bool operator==(const QrLoginSessionEntity&) const = default;
};

}  // namespace auth_domain
