/*
 * Makes the signed packages the updater tests need, in memory and with real libraries: OpenSSL
 * generates an Ed25519 key pair and signs, and libarchive packs entries into a zip or a gzipped
 * tar. A test passes its entries to makeArchive and hands the resulting bytes to KeyPair::sign, so
 * the signature covers the finished archive and not the single files. Failing to generate a key,
 * to sign or to open an archive throws std::runtime_error.
 */
#include "update_test_support.h"

#include <memory>
#include <stdexcept>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

namespace update_test {

KeyPair KeyPair::generate() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            &EVP_PKEY_free);
    if (!key) throw std::runtime_error("no Ed25519 key");
    KeyPair pair;
    size_t size = 32;
    pair.publicKey.resize(32);
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pair.publicKey.data()), &size);
    // The size is both input and output: it must hold the buffer's capacity before the call, so it
    // is set again after the first one.
    size = 32;
    pair.privateKey.resize(32);
    EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(pair.privateKey.data()), &size);
    return pair;
}

QByteArray KeyPair::sign(const QByteArray& data) const {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(privateKey.constData()), 32),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    size_t size = 64;
    // Ed25519 takes no separate digest, hence the null digest argument, and OpenSSL signs the
    // whole message in a single call.
    if (!key || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) != 1)
        throw std::runtime_error("signing failed");
    return signature;
}

QByteArray makeArchive(const QList<Entry>& entries, Format format) {
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    if (format == Format::Zip) {
        archive_write_set_format_zip(writer.get());
    } else {
        archive_write_set_format_pax_restricted(writer.get());
        archive_write_add_filter_gzip(writer.get());
    }
    // The archive has to fit into this fixed block of 4 MiB plus 64 KiB; a package with 1.5 MB of
    // noise does.
    QByteArray buffer(4 * 1024 * 1024 + 64 * 1024, '\0');
    size_t used = 0;
    if (archive_write_open_memory(writer.get(), buffer.data(), size_t(buffer.size()), &used) != ARCHIVE_OK)
        throw std::runtime_error("cannot open the archive");
    for (const Entry& e : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.toUtf8().constData());
        archive_entry_set_perm(entry.get(), mode_t(e.mode));
        archive_entry_set_mtime(entry.get(), 1'700'000'000, 0);
        if (e.kind == Entry::Folder) {
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
        } else if (e.kind == Entry::Link) {
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_symlink(entry.get(), e.data.constData());
        } else {
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_size(entry.get(), e.data.size());
        }
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(writer.get()));
        if (e.kind == Entry::File && !e.data.isEmpty())
            archive_write_data(writer.get(), e.data.constData(), size_t(e.data.size()));
    }
    // Closing writes what the format keeps for the end, such as a zip's central directory, so the
    // used count is final only after it and the truncation has to follow.
    archive_write_close(writer.get());
    buffer.truncate(qsizetype(used));
    return buffer;
}

QByteArray releaseFile(const QByteArray& version, const QByteArray& buildNumber) {
    // Both values are inserted without escaping, so they must not contain quotes or backslashes.
    return R"({"version": ")" + version + R"(", "build_number": ")" + buildNumber + R"("})";
}

QByteArray recordingProgram() { return "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started.txt\"\n"; }

}  // namespace update_test
