#pragma once

#include <QString>

namespace presentation {

// The unread count on the taskbar button. Linux docks read the launcher
// entry signal ("com.canonical.Unity.LauncherEntry", "Update") on the
// session bus: the desktop file's address and the count with its
// visibility. Without a session bus it does nothing. The desktop shell owns
// the program's one badge.
class DockBadge {
public:
    static inline const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
    static inline const QString kPath = QStringLiteral("/com/quorvel/launcher_entry");
    static inline const QString kAppUri = QStringLiteral("application://Quorvel.desktop");

    // Publishes `count`; 0 hides the count.
    void set(qint64 count);
    qint64 last() const { return m_last; }

private:
    qint64 m_last = 0;
};

}  // namespace presentation
