#include "code_scanner/code_reader.h"

#include <exception>

#include "code_reader_entry.h"
#include "common/logger.h"
#include "common/on_demand_library.h"

namespace code_scanner {

// ZXing-C++ does the reading in the code-reading module, opened with the
// first picture; without the module no code is found.
QStringList readCodes(const QImage& picture) {
    if (picture.isNull()) return {};
    static common::OnDemandLibrary module(QStringLiteral("code_reader"));
    QStringList texts;
    try {
        module.function<ReadCodesEntry>("quorvel_read_codes")(&picture, &texts);
    } catch (const std::exception& e) {
        common::consoleLog(QStringLiteral("codes cannot be read: ") + QString::fromUtf8(e.what()));
    }
    return texts;
}

}  // namespace code_scanner
