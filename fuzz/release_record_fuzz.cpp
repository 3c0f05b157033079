// Feeds arbitrary bytes to the updater's reading of the release record, as
// the release endpoint answers it, and compares the release it finds with the
// running version as the update check does.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QByteArray>

#include "desktop_updater/update_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto info = desktop_updater::UpdateInfo::fromReleaseRecord(common::parseJson(bytes));
        if (info) info->isNewerThan(QStringLiteral("1.0.0"), QStringLiteral("1"));
    } catch (const std::exception&) {
        // A malformed record or version ends the check; the update check does the same.
    }
    return 0;
}
