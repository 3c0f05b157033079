#pragma once

#include <QProcess>
#include <QString>

namespace testing_support {

// The desktop portal installed on the machine (xdg-desktop-portal, which
// every GNOME or KDE desktop has), without any desktop's backend, run on a
// bus of the test's own: what the program meets on a machine where a
// desktop program pulled the portal in. Stopped with the object.
class RealDesktopPortal {
public:
    RealDesktopPortal() = default;
    ~RealDesktopPortal();
    RealDesktopPortal(const RealDesktopPortal&) = delete;
    RealDesktopPortal& operator=(const RealDesktopPortal&) = delete;

    // Where scripts/setup installs it.
    static QString program() { return QStringLiteral("/usr/libexec/xdg-desktop-portal"); }

    // Starts it on the bus at `busAddress` and waits until it owns
    // "org.freedesktop.portal.Desktop"; false when it is not installed or
    // does not come up.
    bool start(const QString& busAddress);
    // Stops it and waits until the name is free again.
    void stop();

private:
    QProcess m_process;
    QString m_address;
};

}  // namespace testing_support
