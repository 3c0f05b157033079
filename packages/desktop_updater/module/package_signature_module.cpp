// The signature module (data/modules/package_signature.so): checks the
// Ed25519 signature of update packages with OpenSSL's libcrypto, which loads
// with this module the first time a package is checked.
#include <memory>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>

#include "package_signature_entry.h"

namespace {

bool verify(const QString& file, const QByteArray& signature, const QByteArray& rawPublicKey) {
    if (rawPublicKey.size() != 32 || signature.size() != 64) return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    // Ed25519 signs the message in one pass; the file is mapped, not copied.
    const uchar* data = size > 0 ? f.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!data) return false;

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(rawPublicKey.constData()),
                                    size_t(rawPublicKey.size())),
        &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), data, size_t(size)) == 1;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool quorvel_verify_package_signature(const QString* file, const QByteArray* signature,
                                                               const QByteArray* rawPublicKey) {
    return verify(*file, *signature, *rawPublicKey);
}
