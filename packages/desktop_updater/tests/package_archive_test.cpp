/*
 * Builds small archives in memory, writes them to a temporary folder and unpacks them, to pin down
 * what extractPackage accepts, refuses and leaves on disk. The archive tests share a fixture:
 * write() turns bytes into a package file and folder() names where to unpack it. A refusal comes
 * back as an empty optional, a success as the number of entries. The signature test stands apart:
 * it signs a package with fresh key pairs and checks that file, signature and key must all belong
 * together.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "desktop_updater/package_archive.h"
#include "desktop_updater/package_signature.h"
#include "update_test_support.h"

using namespace desktop_updater;
using update_test::Entry;
using update_test::Format;

namespace {

class PackageArchive : public ::testing::Test {
protected:
    // With the default name a second call in the same test replaces the earlier package, as
    // WriteOnly truncates. The file is flushed and closed when f leaves scope, before the caller
    // can use the path.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("package")) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The extraction folder sits two levels down, so that escapes stay inside the test's folder.
    QString folder() const { return m_dir.filePath(QStringLiteral("work/out")); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(PackageArchive, UnpacksFoldersFilesModesAndInnerLinks) {
    for (const Format format : {Format::Zip, Format::TarGz}) {
        const QString package = write(update_test::makeArchive(
            {
                Entry::folder("Quorvel"),
                Entry::file("Quorvel/Quorvel", "#!/bin/sh\n", 0755),
                Entry::file("Quorvel/data/app.so", "library"),
                Entry::file("Quorvel/lib/libengine.so.1", "engine"),
                Entry::link("Quorvel/lib/libengine.so", "libengine.so.1"),
                Entry::file("Quorvel/empty.txt", ""),
            },
            format));
        // Each format gets its own folder, so that files left by the zip round cannot make the
        // tar.gz round pass.
        const QString out = folder() + QString::number(int(format));
        QString error;
        // The count takes in more than files: one folder, four files and one link make 6.
        ASSERT_EQ(extractPackage(package, out, &error), 6) << error.toStdString();
        EXPECT_TRUE(QFileInfo(out + "/Quorvel/Quorvel").isExecutable());
        EXPECT_FALSE(QFileInfo(out + "/Quorvel/data/app.so").isExecutable());
        QFile library(out + "/Quorvel/lib/libengine.so");
        ASSERT_TRUE(library.open(QIODevice::ReadOnly));
        EXPECT_EQ(library.readAll(), "engine");
        EXPECT_EQ(QFileInfo(out + "/Quorvel/empty.txt").size(), 0);
        // The lookup must succeed although the case differs, and must give the file rather than
        // the folder of the same name around it.
        EXPECT_EQ(findProgram(out, "quorvel"), out + "/Quorvel/Quorvel");
    }
}

TEST_F(PackageArchive, RefusesEveryEntryThatCouldLandOutside) {
    // Unpacked into work/out0, "../evil.txt" would land in work/evil.txt, and so would
    // "a/../../evil.txt". The fourth package hides the climb in a link: "out" leads two levels up,
    // so "out/evil.txt" would land in the test's own folder. The last link only reaches the
    // extraction folder itself and is refused too.
    const QList<QList<Entry>> packages = {
        {Entry::file("ok.txt", "x"), Entry::file("../evil.txt", "x")},
        {Entry::file("a/../../evil.txt", "x")},
        {Entry::file("/tmp/evil.txt", "x")},
        {Entry::link("out", "../../"), Entry::file("out/evil.txt", "x")},
        {Entry::link("etc", "/etc")},
        {Entry::folder("d"), Entry::link("d/up", "..")},
    };
    int index = 0;
    for (const auto& entries : packages) {
        for (const Format format : {Format::Zip, Format::TarGz}) {
            const QString package = write(update_test::makeArchive(entries, format));
            const QString out = folder() + QString::number(index++);
            QString error;
            EXPECT_EQ(extractPackage(package, out, &error), std::nullopt) << entries.last().name.toStdString();
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(QFile::exists(m_dir.filePath("work/evil.txt")));
            EXPECT_FALSE(QFile::exists(m_dir.filePath("evil.txt")));
            EXPECT_FALSE(QFile::exists("/tmp/evil.txt"));
        }
    }
}

TEST_F(PackageArchive, RefusesWhatIsNotAnArchive) {
    const QString package = write("MZ this is no archive at all");
    EXPECT_EQ(extractPackage(package, folder()), std::nullopt);
    EXPECT_EQ(extractPackage(m_dir.filePath("missing"), folder()), std::nullopt);
}

TEST(PackageSignature, AcceptsOnlyTheTrustedKeysSignatureOverTheWholeFile) {
    QTemporaryDir dir;
    const auto trusted = update_test::KeyPair::generate();
    const auto other = update_test::KeyPair::generate();
    const QByteArray package = update_test::makeArchive({Entry::file("Quorvel/data/app.so", "library")});
    const QString path = dir.filePath("package");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(package);
    // Closed before the checks, because bytes still in QFile's buffer would be missing from the
    // file that is read by its path.
    f.close();

    EXPECT_TRUE(verifyPackageSignature(path, trusted.sign(package), trusted.publicKey));
    EXPECT_FALSE(verifyPackageSignature(path, other.sign(package), trusted.publicKey));
    EXPECT_FALSE(verifyPackageSignature(path, trusted.sign(package), other.publicKey));
    EXPECT_FALSE(verifyPackageSignature(path, QByteArray(), trusted.publicKey));
    EXPECT_FALSE(verifyPackageSignature(path, trusted.sign(package), QByteArray()));

    QByteArray changed = package;
    // Flips one bit and keeps the size. The file still holds the original bytes, so this is a
    // genuine signature by the trusted key, but over other content.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    EXPECT_FALSE(verifyPackageSignature(path, trusted.sign(changed), trusted.publicKey));
    EXPECT_FALSE(verifyPackageSignature(dir.filePath("missing"), trusted.sign(package), trusted.publicKey));
}
