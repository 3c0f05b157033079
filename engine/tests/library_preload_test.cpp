#include <gtest/gtest.h>

#include <pthread.h>

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include "engine/library_preload.h"

namespace engine {
namespace {

using Constructions = int (*)();
using ConstructedOn = bool (*)(pthread_t);

// A copy of the probe of its own, which no test loaded before.
QString freshProbe(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QFile::copy(QStringLiteral(QUORVEL_PRELOAD_PROBE), path));
    return path;
}

TEST(LibraryPreload, LoadsTheLibraryOnItsOwnThreadAndALaterLoadTakesItAsItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = freshProbe(dir, QStringLiteral("app.so"));
    {
        LibraryPreload preload(path);
        EXPECT_TRUE(preload.wait());
    }
    // The engine loads the application library with QLibrary.
    QLibrary library(path);
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    const auto constructions = reinterpret_cast<Constructions>(library.resolve("probeConstructions"));
    const auto constructedOn = reinterpret_cast<ConstructedOn>(library.resolve("probeConstructedOn"));
    ASSERT_TRUE(constructions && constructedOn);
    EXPECT_EQ(constructions(), 1);
    EXPECT_FALSE(constructedOn(pthread_self()));
}

TEST(LibraryPreload, WhatIsNoLibraryLoadsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("app.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"no path", QString()},
        {"a missing file", dir.filePath(QStringLiteral("missing.so"))},
        {"a text file", text.fileName()},
        {"a folder", dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryPreload preload(c.path);
        EXPECT_FALSE(preload.wait());
        // Waiting again answers the same.
        EXPECT_FALSE(preload.wait());
    }
}

TEST(LibraryPreload, APreloadEndedAtOnceWaitsForItsLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = freshProbe(dir, QStringLiteral("app.so"));
    // Ended before the load is done: the thread is waited for (a thread left
    // running would end the process), and the library stays.
    { LibraryPreload preload(path); }
    QLibrary library(path);
    ASSERT_TRUE(library.load());
    const auto constructedOn = reinterpret_cast<ConstructedOn>(library.resolve("probeConstructedOn"));
    ASSERT_TRUE(constructedOn);
    EXPECT_FALSE(constructedOn(pthread_self()));
}

TEST(LibraryPreload, AProgramFileIsFoundInTheProgramsFolderBeforeAnyApplicationObject) {
    const QString folder = QFileInfo(QStringLiteral(QUORVEL_BIN_DIR)).canonicalFilePath();
    EXPECT_EQ(programFilePath(QStringLiteral("data/app.so")), folder + QStringLiteral("/data/app.so"));
}

}  // namespace
}  // namespace engine
