/*
 * Packs the version and build number texts into one value.
 */
#include "common/package_info.h"

#include "package_info_values.h"

namespace common {

PackageInfo currentPackageInfo() {
    return {QStringLiteral(QUORVEL_VERSION_TEXT), QStringLiteral(QUORVEL_BUILD_NUMBER_TEXT)};
}

}  // namespace common
