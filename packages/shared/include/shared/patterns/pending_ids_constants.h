#pragma once

#include <QString>

namespace shared {

// The pending id that marks an application module as opening.
struct PendingIdsConstants {
    // "openApp_" followed by the module's tag, unchecked ("openCrm" gives
    // "openApp_openCrm").
    static QString openApp(const QString& tag) { return QStringLiteral("openApp_") + tag; }
    // True when `id` starts with "openApp_" (case-sensitive); usable as a
    // predicate over a list of ids.
    static bool isOpenApp(const QString& id) { return id.startsWith(QLatin1String("openApp_")); }
};

}  // namespace shared
