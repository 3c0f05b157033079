#pragma once

class QByteArray;
class QString;

// The entry of the signature module: checks a detached Ed25519 signature over
// the whole of `file` against a raw 32-byte public key, as
// verifyPackageSignature describes; false for any failure.
using VerifyPackageSignatureEntry = bool(const QString* file, const QByteArray* signature,
                                         const QByteArray* rawPublicKey);
