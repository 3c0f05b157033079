#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include <QByteArray>

#include "common/json.h"

// The shared step of the record fuzz targets: the first byte picks one of
// the readers ('A' the first, 'B' the second, ...), the rest is the JSON body
// it reads. What is not JSON, or not a record of that shape, throws, as the
// repositories expect; anything else found is a crash.
namespace fuzz_support {

using Reader = std::function<void(const common::Json&)>;

inline int feedReader(const std::vector<Reader>& readers, const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader& read = readers[uint8_t(data[0] - 'A') % readers.size()];
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        read(common::parseJson(body));
    } catch (const std::exception&) {
        // Not JSON, or a record of the wrong shape: the repositories turn both into a failure.
    }
    return 0;
}

}  // namespace fuzz_support
