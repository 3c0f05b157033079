#pragma once

#include <QStringList>

class QMimeData;

namespace common {

// The local files a drag or a clipboard carries, in their order; addresses
// that are not local files are left out.
QStringList localFilePaths(const QMimeData* data);

}  // namespace common
