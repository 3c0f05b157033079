#pragma once

#include <optional>

#include <QString>

namespace auth_domain {

// The states of a QR sign-in session; the wire value of each is its name.
enum class QrLoginStatus { pending, scanned, approved, denied, canceled, expired };

QString qrLoginStatusName(QrLoginStatus status);
// The state named by `text`; any other text, and none, give `pending`.
QrLoginStatus qrLoginStatusFrom(const std::optional<QString>& text);

}  // namespace auth_domain
