/*
 * Finds the first argument that parses strictly as a URL and has the app's own scheme, or is
 * http(s) with a host, and returns its text unchanged.
 */
#include "common/app_link.h"

#include <QUrl>

namespace common {

std::optional<QString> appLinkFromArguments(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        const QUrl link(argument, QUrl::StrictMode);
        if (!link.isValid()) continue;
        const QString scheme = link.scheme();
        if (scheme == QLatin1String(kAppLinkScheme) ||
            ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !link.host().isEmpty()))
            return argument;
    }
    return std::nullopt;
}

}  // namespace common
