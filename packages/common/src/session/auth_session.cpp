/*
 * Holds the session's apps, with a flag that tells an empty list from one that is not known.
 */
#include "common/session/auth_session.h"

#include <QStringList>

#include "common/logger.h"

namespace common {

std::optional<App> AuthSession::getAppByName(const QString& name) const {
    for (const App& app : m_apps)
        if (app.name == name) return app;
    return std::nullopt;
}

void AuthSession::setApps(QList<App> apps) {
    QStringList names;
    for (const App& app : apps) names << app.name;
    consoleLog(QStringLiteral("apps: (") + names.join(QStringLiteral(", ")) + u')');
    m_apps = std::move(apps);
    m_appsKnown = true;
    // Announced after the list and the flag are set; forgetApps announces nothing.
    m_appsChanged.add(Unit{});
}

void AuthSession::forgetApps() {
    m_apps.clear();
    m_appsKnown = false;
}

}  // namespace common
