#pragma once

#include <QByteArray>
#include <QString>

namespace tessival {

// Folders that only the current user can enter. The instance sockets, their
// lock files and the task icon files live in them, so that no other user can
// plant a file or a symbolic link where the program writes or connects.

// True when `path` is a folder itself (not a symbolic link to one), owned by
// the current user, with mode 0700.
bool isPrivateFolder(const QString& path);
// Creates `path` with mode 0700 when it is absent; true when it then is a
// private folder. An existing path of another kind is left as it is.
bool makePrivateFolder(const QString& path);
// The user's runtime folder: XDG_RUNTIME_DIR when it is a private folder,
// otherwise "quorvel-runtime-<uid>" in the temporary folder, created private.
// Empty when neither is private (a planted link or a folder of another user).
QString userRuntimeFolder();
// Writes `bytes` to a new file beside `path` and renames it over `path`: a
// symbolic link at `path` is replaced, never followed.
bool replaceFile(const QString& path, const QByteArray& bytes);

}  // namespace tessival
