// What the program loads and does before its first screen shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "runner_process_fixture.h"

namespace runner_tests {

// Puts the program's own application library in place of the stand-in one.
bool useTheRealApplication(const QString& folder) {
    const QDir bin(QStringLiteral(QUORVEL_BIN_DIR));
    const QString target = QDir(folder).filePath(QStringLiteral("data/app.so"));
    QFile::remove(target);
    return QFile::copy(bin.filePath(QStringLiteral("data/app.so")), target);
}

// The phases a traced run prints, by name, each no earlier than the one before.
QStringList tracedPhases(Program& program) {
    const QRegularExpression phase(QStringLiteral("^startup: (.+) after (\\d+) ms$"));
    QStringList names;
    qint64 last = -1;
    for (const QByteArray& line : program.lines()) {
        const auto match = phase.match(QString::fromUtf8(line));
        if (!match.hasMatch()) continue;
        names << match.captured(1);
        EXPECT_GE(match.captured(2).toLongLong(), last) << line.constData();
        last = match.captured(2).toLongLong();
    }
    return names;
}

// The real application on the private X server with a fresh profile, traced:
// the main window's first frame (the splash) comes first, then the root view
// with its first page, drawn before the object stores are opened and the
// stored session is read; at the first frame of the root view the program has
// mapped no GL driver, none of the libraries that only some screens use and no
// on-demand library; and the trace lists the phases in order.
TEST_F(RunnerProcessTest, TheFirstFrameComesWithoutGlWebEngineOrFeatureLibraries) {
    ASSERT_TRUE(useTheRealApplication(m_dir.path()));
    QProcessEnvironment environment = env();
    environment.insert(QStringLiteral("QUORVEL_STARTUP_TRACE"), QStringLiteral("1"));
    Program program(m_dir.path(), environment);
    ASSERT_FALSE(program.waitForLine("startup: first frame of the root view", 40000).isEmpty())
        << program.output().constData();
    const QStringList mapped = mappedObjects(program.pid());
    ASSERT_FALSE(mapped.isEmpty());

    const char* const onDemand[] = {"libQt6WebEngine", "libQt6Quick",      "libQt6Qml",   "libGLX_mesa",
                                    "_dri.so",         "libQt6Multimedia", "libpulse",    "libZXing",
                                    "libqpdf",         "libarchive",       "libcrypto.",  "libphonenumber",
                                    "libabsl_",        "libQt6WebSockets", "libprotobuf", "libgst"};
    for (const char* library : onDemand)
        EXPECT_TRUE(mapped.filter(QLatin1String(library)).isEmpty()) << library << " is loaded at the first frame";
    EXPECT_TRUE(mapped.filter(QStringLiteral("/data/modules/")).isEmpty())
        << "an on-demand library is open at the first frame: "
        << mapped.filter(QStringLiteral("/data/modules/")).join(u' ').toStdString();

    // The rest of start-up follows the first page.
    ASSERT_FALSE(program.waitForLine("startup: current user, organisation and language read").isEmpty())
        << program.output().constData();

    // The phases, each after the one before.
    const QStringList names = tracedPhases(program);
    const std::string all = names.join(", ").toStdString();
    EXPECT_EQ(names.first(), QStringLiteral("main"));
    EXPECT_EQ(names.last(), QStringLiteral("current user, organisation and language read")) << all;
    const auto at = [&](const char* name) { return names.indexOf(QLatin1String(name)); };
    EXPECT_GE(at("application library loaded"), 0) << all;
    EXPECT_GE(at("first frame of the main view"), 0) << all;
    // The first page is drawn before the stores are open; the user is read after them.
    EXPECT_LT(at("first frame of the main view"), at("root view built")) << all;
    EXPECT_LT(at("root view built"), at("first frame of the root view")) << all;
    EXPECT_LT(at("first frame of the root view"), at("dependencies wired")) << all;
    EXPECT_LT(at("dependencies wired"), at("current user, organisation and language read")) << all;
    program.terminate();
    EXPECT_TRUE(program.waitForExit());
}

// The second start on a profile the first one made, nobody signed in: the
// splash stays until the stored user and language are read, and the first
// page comes then, before the organisation and the rest of the wiring.
TEST_F(RunnerProcessTest, OnAStoredProfileTheFirstPageComesOnceTheStoredUserIsRead) {
    ASSERT_TRUE(useTheRealApplication(m_dir.path()));
    QProcessEnvironment environment = env();
    environment.insert(QStringLiteral("QUORVEL_STARTUP_TRACE"), QStringLiteral("1"));
    {
        Program first(m_dir.path(), environment);
        ASSERT_FALSE(first.waitForLine("startup: dependencies wired", 40000).isEmpty()) << first.output().constData();
        first.terminate();
        ASSERT_TRUE(first.waitForExit());
    }

    Program program(m_dir.path(), environment);
    ASSERT_FALSE(program.waitForLine("startup: dependencies wired", 40000).isEmpty()) << program.output().constData();
    const QStringList names = tracedPhases(program);
    const std::string all = names.join(", ").toStdString();
    const auto at = [&](const char* name) { return names.indexOf(QLatin1String(name)); };
    ASSERT_GE(at("first frame of the main view"), 0) << all;
    ASSERT_GE(at("stored user and language read"), 0) << all;
    EXPECT_LT(at("first frame of the main view"), at("stored user and language read")) << all;
    EXPECT_LT(at("stored user and language read"), at("root view built")) << all;
    EXPECT_LT(at("root view built"), at("first frame of the root view")) << all;
    // The organisation and the rest of the wiring follow the first page.
    EXPECT_LT(at("first frame of the root view"), at("current user, organisation and language read")) << all;
    EXPECT_LT(at("current user, organisation and language read"), at("dependencies wired")) << all;
    EXPECT_EQ(names.count(QStringLiteral("root view built")), 1) << all;
    program.terminate();
    EXPECT_TRUE(program.waitForExit());
}

}  // namespace runner_tests
