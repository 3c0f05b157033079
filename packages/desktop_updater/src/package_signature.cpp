#include "desktop_updater/package_signature.h"

#include <memory>

#include <QFile>

#include <openssl/evp.h>

namespace desktop_updater {

bool verifyPackageSignature(const QString& file, const QByteArray& signature, const QByteArray& rawPublicKey) {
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

}  // namespace desktop_updater
