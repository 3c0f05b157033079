#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "shared/icons/vector_icon.h"

namespace shared {

// The sign-in methods the sign-in screens know, in their fixed order; each
// stands for one method name of the server.
enum class AuthMethodType { otp, form, google, apple, microsoft, passkey };

// "email_otp", "password", "google", "apple", "entraid", "passkey".
QString serverName(AuthMethodType type);
// "AuthMethodType.<value name>".
QString toString(AuthMethodType type);
// The values whose server name is among `enabledServerNames`, in the fixed
// order; server names that match no value are left out.
QList<AuthMethodType> authMethodTypesFrom(const QStringList& enabledServerNames);

// The icons of a method: for full-width buttons (none for form) and for
// compact tiles.
std::optional<VectorIcon> authMethodIcon(AuthMethodType type);
VectorIcon authMethodCompactIcon(AuthMethodType type);

}  // namespace shared
