// The archive module (data/modules/package_archive.so): unpacks update
// packages with libarchive, which loads with this module the first time an
// update is unpacked.
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include "package_archive_entry.h"

namespace {

// A relative name that stays below the folder: no empty name, no leading
// "/", no ".." component.
bool isContained(const QString& name) {
    // An empty link target is refused here as well, since the extraction puts symbolic link
    // targets through this same test.
    if (name.isEmpty() || name.startsWith(u'/')) return false;
    // Components are compared whole: "a/../b" is refused, "a/b..c" is accepted.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts))
        if (part == QLatin1String("..")) return false;
    // Reached only without a ".." component, so this concerns a name whose first component begins
    // with two dots, such as "..data", which is refused too.
    return !QDir::cleanPath(name).startsWith(QLatin1String(".."));
}

// Gives false every time, so a caller can set the text and fail in one return statement.
bool refuse(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

bool writeData(archive* reader, const QString& target, QFile::Permissions permissions, QString* error) {
    // Removing the old file first makes a repeated entry replace it; if a link stands there, the
    // link goes and the file it points at is not written through.
    QFile::remove(target);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return refuse(error, QStringLiteral("cannot write ") + target);
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK) return refuse(error, QString::fromUtf8(archive_error_string(reader)));
        // Blocks carry their own offset because an entry may be sparse: the seek leaves a gap
        // where the archive skips a run of zeros.
        if (!out.seek(offset) || out.write(static_cast<const char*>(block), qint64(size)) != qint64(size))
            return refuse(error, QStringLiteral("cannot write ") + target);
    }
    out.close();
    return out.setPermissions(permissions) || refuse(error, QStringLiteral("cannot set the mode of ") + target);
}

QFile::Permissions permissionsOf(mode_t mode) {
    // Only the owner's execute bit is taken from the archive: 0700 becomes 0755, 0600 becomes
    // 0644, and set-user-ID or group-write bits are dropped.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (mode & S_IXUSR) p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return p;
}

std::optional<int> extract(const QString& package, const QString& folder, QString* error) {
    // The deleter frees the reader on each of the early returns below.
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(package).constData(), 64 * 1024) != ARCHIVE_OK) {
        refuse(error, QString::fromUtf8(archive_error_string(reader.get())));
        return std::nullopt;
    }
    const QDir root(folder);
    if (!root.mkpath(QStringLiteral("."))) {
        refuse(error, QStringLiteral("cannot create ") + folder);
        return std::nullopt;
    }

    // Counts folders and links as well as files: one folder, two files and a link give 4.
    int count = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // A warning still delivers a usable header, so it does not end the unpacking; for the data
        // blocks in writeData() a warning does.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            refuse(error, QString::fromUtf8(archive_error_string(reader.get())));
            return std::nullopt;
        }
        // The UTF-8 form is null when the name cannot be converted; the raw bytes are tried then,
        // and a name that is still null becomes empty, which isContained() refuses.
        const char* rawName = archive_entry_pathname_utf8(entry);
        if (!rawName) rawName = archive_entry_pathname(entry);
        const QString name = QString::fromUtf8(rawName ? rawName : "");
        if (!isContained(name)) {
            refuse(error, QStringLiteral("unsafe entry name: ") + name);
            return std::nullopt;
        }
        // Tested before the entry type, so a hard link is refused whatever type it reports.
        if (archive_entry_hardlink(entry)) {
            refuse(error, QStringLiteral("hard link entry: ") + name);
            return std::nullopt;
        }
        const QString target = root.filePath(QDir::cleanPath(name));
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            if (!QDir().mkpath(target)) {
                refuse(error, QStringLiteral("cannot create ") + target);
                return std::nullopt;
            }
        } else if (type == AE_IFREG) {
            // An archive may list a file without listing its folder first, so the parent folders
            // are made here.
            if (!QDir().mkpath(QFileInfo(target).path()) ||
                !writeData(reader.get(), target, permissionsOf(archive_entry_perm(entry)), error))
                return std::nullopt;
        } else if (type == AE_IFLNK) {
            const char* rawLink = archive_entry_symlink_utf8(entry);
            if (!rawLink) rawLink = archive_entry_symlink(entry);
            const QString link = QString::fromUtf8(rawLink ? rawLink : "");
            // A link may only point at its own folder or below it: a chain of
            // such links can never climb out of the package.
            if (!isContained(link)) {
                refuse(error, QStringLiteral("symbolic link pointing out: ") + name);
                return std::nullopt;
            }
            // symlink() fails when the name is already taken, so an earlier file or link is
            // removed; a folder of that name stays and the package is refused.
            QFile::remove(target);
            if (!QDir().mkpath(QFileInfo(target).path()) ||
                ::symlink(QFile::encodeName(link).constData(), QFile::encodeName(target).constData()) != 0) {
                refuse(error, QStringLiteral("cannot create the link ") + target);
                return std::nullopt;
            }
        } else {
            refuse(error, QStringLiteral("unsupported entry type: ") + name);
            return std::nullopt;
        }
        ++count;
    }
    return count;
}

}  // namespace

// C linkage keeps the symbol name plain for a lookup by name. The optional becomes a number: -1
// for a refused or unreadable package, 0 for one without entries. `package` and `folder` must not
// be null, `error` may be.
extern "C" Q_DECL_EXPORT int quorvel_extract_package(const QString* package, const QString* folder, QString* error) {
    return extract(*package, *folder, error).value_or(-1);
}
