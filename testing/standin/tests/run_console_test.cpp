// scripts/run as the README describes it: the terminal it was started from
// is the stand-in's console, with the calls' network namespace and without.
// A probe (run_probe.mjs) stands in for the program where the program would
// run and watches what the typed lines do.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/json.h"
#include "testing/await.h"

namespace {

// Runs scripts/run once per case in a throwaway build folder, types four console lines at it and
// checks what the probe recorded. The probe sits where the program would be, as a small shell
// script, and the test hears from it through two files: ready.json shows that it is up,
// report.json tells what the typed lines did. readJson turns such a file into Json and gives a
// default Json when it can't be opened. Nothing may be typed before ready.json exists, and
// report.json is read after the script has ended.
common::Json readJson(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? common::parseJson(file.readAll()) : common::Json();
}

}  // namespace

TEST(RunConsoleTest, TheReadmesConsoleLinesWorkThroughScriptsRun) {
    const struct {
        const char* name;
        const char* calls;  // QUORVEL_RUN_CALLS
        bool inNamespace;
    } cases[] = {
        {"with the calls' network namespace", "1", true},
        {"without it", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A build folder whose program is the probe, beside the real stand-in.
        const QString bin = dir.filePath(QStringLiteral("build/bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUORVEL_STANDIN_PROGRAM), bin + QStringLiteral("/quorvel-standin")));
        QFile program(bin + QStringLiteral("/Quorvel"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QByteArray("#!/bin/sh\nexec node ") + QUORVEL_SOURCE_DIR +
                      "/testing/standin/tests/run_probe.mjs\n");
        // Closed before it is run, so that the buffered text is on disk; Linux also refuses to
        // execute a file that is still open for writing.
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        const QString probe = dir.filePath(QStringLiteral("probe"));
        ASSERT_TRUE(QDir().mkpath(probe));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QUORVEL_ settings of the shell that runs the tests would otherwise reach the script.
        // keys() returns a list of its own, so removing entries inside the loop doesn't disturb
        // it.
        for (const QString& name : environment.keys())
            if (name.startsWith(QLatin1String("QUORVEL_"))) environment.remove(name);
        environment.insert(QStringLiteral("QUORVEL_RUN_BUILT"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QUORVEL_BUILD_DIR"), dir.filePath(QStringLiteral("build")));
        environment.insert(QStringLiteral("QUORVEL_RUN_CALLS"), QLatin1String(c.calls));
        environment.insert(QStringLiteral("QUORVEL_PROBE_DIR"), probe);
        environment.insert(QStringLiteral("QUORVEL_STANDIN_VOICE_AGENT"), QStringLiteral("off"));
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(QUORVEL_SOURCE_DIR "/scripts/run"));
        ASSERT_TRUE(run.waitForStarted());
        QByteArray output;
        QObject::connect(&run, &QProcess::readyRead, &run, [&] { output += run.readAll(); });

        // An early end of the script also stops the wait, so a failed start shows its output at
        // once and not after 60 seconds. The state check that follows tells the two outcomes
        // apart.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return QFile::exists(probe + QStringLiteral("/ready.json")) || run.state() != QProcess::Running; },
            std::chrono::seconds(60)))
            << output.toStdString();
        ASSERT_EQ(run.state(), QProcess::Running) << output.toStdString();
        const common::Json ready = readJson(probe + QStringLiteral("/ready.json"));
        // A missing key and a null both count as "no string", so the case without the namespace
        // passes either way.
        EXPECT_EQ(ready.value("namespace", common::Json()).is_string(), c.inNamespace) << ready.dump();
        EXPECT_EQ(ready.value("sfu", common::Json()).is_string(), c.inNamespace) << ready.dump();

        run.write("say \"Launch crew\" typed on the run console\nring\nknock\napprove\n");
        // Nothing here stops the script: it has to end by itself once the four lines are handled.
        ASSERT_TRUE(run.waitForFinished(90000)) << output.toStdString();
        // The readyRead handler may already have taken part of the text, so the rest is appended.
        output += run.readAll();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        const common::Json report = readJson(probe + QStringLiteral("/report.json"));
        EXPECT_FALSE(report.contains("error")) << report.dump() << output.toStdString();
        EXPECT_EQ(report.value("said", ""), "sso-demo-2");
        EXPECT_EQ(report.value("rang", ""), "ringing from sso-demo-2");
        EXPECT_TRUE(report.value("knocked", common::Json()).is_string());
        EXPECT_EQ(report.value("approved", false), true);
        EXPECT_TRUE(output.contains("approved for demo@quorvel.test")) << output.toStdString();
        EXPECT_FALSE(output.contains("did not end cleanly")) << output.toStdString();
    }
}
