#pragma once

#include <QByteArray>
#include <QString>

namespace desktop_updater {

// Checks a detached Ed25519 signature over a whole file against a raw 32-byte
// public key. Reads the file: call it off the UI thread. False for any
// failure: no key, a missing or unreadable file, a malformed or wrong
// signature.
bool verifyPackageSignature(const QString& file, const QByteArray& signature, const QByteArray& rawPublicKey);

}  // namespace desktop_updater
