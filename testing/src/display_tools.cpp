/*
 * Tells a test whether the programs it names, and on request an X server, are available, and turns
 * their absence into a test failure where QUORVEL_REQUIRE_DISPLAY is set.
 */
#include "testing/display_tools.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QStringList>

namespace testing_support {

bool haveDisplayTools(std::initializer_list<const char*> tools, bool onXServer) {
    QStringList missing;
    if (onXServer && qgetenv("QT_QPA_PLATFORM") != "xcb") missing << QStringLiteral("an X server (Xvfb)");
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
    if (missing.isEmpty()) return true;
    // Any value counts, even 0; the result is false with or without the failure.
    if (qEnvironmentVariableIsSet("QUORVEL_REQUIRE_DISPLAY"))
        ADD_FAILURE() << "missing " << missing.join(QStringLiteral(", ")).toStdString()
                      << " (scripts/setup installs them)";
    return false;
}

}  // namespace testing_support
