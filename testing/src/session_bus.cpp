/*
 * Tells a test whether the session bus is reachable, adding a test failure where
 * QUORVEL_REQUIRE_DBUS is set.
 */
#include "testing/session_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>

namespace testing_support {

bool haveBus() {
    if (QDBusConnection::sessionBus().isConnected()) return true;
    if (qEnvironmentVariableIsSet("QUORVEL_REQUIRE_DBUS")) ADD_FAILURE() << "the private session bus is not reachable";
    return false;
}

}  // namespace testing_support
