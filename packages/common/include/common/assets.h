#pragma once

#include <QString>

namespace common {

// The folder of the program's own assets (fonts, icons, translations,
// images): "data/assets" beside the running binary, or QUORVEL_ASSETS_DIR.
QString assetsDir();
// The path of one asset, `relative` to the assets folder ("translations/en.json").
QString assetPath(const QString& relative);

}  // namespace common
