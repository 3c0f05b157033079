#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/result.h"
#include "common/stream.h"

namespace common {

// One application of the signed-in user: its kind's wire value and the token
// that the service issued for it.
struct App {
    QString name;
    QString token;
    bool operator==(const App&) const = default;
};

// What the process knows of the running session outside the stores: the
// applications of the current organisation, the organisation id and the
// session events ("sessionExpired_super_app" after a failed token refresh).
class AuthSession {
public:
    static constexpr const char* kSessionExpired = "sessionExpired_super_app";

    // The first application whose name equals `name`.
    std::optional<App> getAppByName(const QString& name) const;
    // The applications of the session: known from then on.
    void setApps(QList<App> apps);
    const QList<App>& apps() const { return m_apps; }
    // A sign-in or an organisation switch is reading the applications anew:
    // until setApps, the application tokens are not known.
    void forgetApps();
    bool appsKnown() const { return m_appsKnown; }
    // Each setApps.
    Stream<Unit> appsChanged() const { return m_appsChanged.stream(); }

    std::optional<qint64> organizationId() const { return m_organizationId; }
    void setOrganizationId(std::optional<qint64> id) { m_organizationId = id; }

    // Events added before anyone listens are kept for the first listener.
    void addEvent(const QString& event) { m_events.add(event); }
    Stream<QString> events() const { return m_events.stream(); }

private:
    StreamController<QString> m_events = StreamController<QString>::buffered();
    QList<App> m_apps;
    bool m_appsKnown = true;
    StreamController<Unit> m_appsChanged;
    std::optional<qint64> m_organizationId;
};

}  // namespace common
