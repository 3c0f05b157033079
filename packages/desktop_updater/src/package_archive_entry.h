#pragma once

class QString;

// The entry of the archive module: unpacks `package` into `folder` as
// extractPackage describes; the number of entries written, or -1 with `error`
// set when the package is refused or unreadable.
using ExtractPackageEntry = int(const QString* package, const QString* folder, QString* error);
