#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace common {

// The program's own link scheme, which the desktop registers for it.
inline constexpr char kAppLinkScheme[] = "quorvel";

// The first argument that is a link the program opens: one of its own scheme
// or a web link with a host.
std::optional<QString> appLinkFromArguments(const QStringList& arguments);

}  // namespace common
