/*
 * Lists the local paths among the URLs of MIME data, in order; null data gives none.
 */
#include "common/dropped_paths.h"

#include <QMimeData>
#include <QUrl>

namespace common {

QStringList localFilePaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace common
