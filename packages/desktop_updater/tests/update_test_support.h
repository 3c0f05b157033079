#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace update_test {

// An Ed25519 key pair made by OpenSSL for one test.
struct KeyPair {
    QByteArray publicKey;   // raw, 32 bytes
    QByteArray privateKey;  // raw, 32 bytes

    static KeyPair generate();
    // The detached signature (64 bytes) over `data`.
    QByteArray sign(const QByteArray& data) const;
};

struct Entry {
    enum Kind { File, Folder, Link };
    QString name;
    QByteArray data;  // a file's bytes, or a link's target
    Kind kind = File;
    int mode = 0644;

    static Entry file(QString name, QByteArray data, int mode = 0644) {
        return {std::move(name), std::move(data), File, mode};
    }
    static Entry folder(QString name) { return {std::move(name), {}, Folder, 0755}; }
    static Entry link(QString name, QByteArray target) { return {std::move(name), std::move(target), Link, 0777}; }
};

enum class Format { Zip, TarGz };

// Writes the entries, in order and unchecked, into an archive in memory.
QByteArray makeArchive(const QList<Entry>& entries, Format format = Format::Zip);

// The "release.json" a package holds.
QByteArray releaseFile(const QByteArray& version, const QByteArray& buildNumber);

// A program that writes its arguments into "started.txt" beside itself.
QByteArray recordingProgram();

}  // namespace update_test
