#include "common/integer_part.h"

#include <cmath>

namespace common {

std::optional<qint64> integerPart(double value) {
    const double whole = std::trunc(value);
    // -2^63 is a qint64 and 2^63 is the first double above the range; NaN
    // fails both comparisons.
    if (!(whole >= -0x1p63 && whole < 0x1p63)) return std::nullopt;
    return qint64(whole);
}

}  // namespace common
