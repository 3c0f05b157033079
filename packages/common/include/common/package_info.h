#pragma once

#include <QString>

namespace common {

// The running program's version and build number.
struct PackageInfo {
    QString version;
    QString buildNumber;
};

// The values this build was made with.
PackageInfo currentPackageInfo();

}  // namespace common
