#pragma once

#include <QString>

#include "common/json.h"

namespace common {

// The text of a number as the services write it: the shortest digits that
// read back to the same number, a real one always with a decimal point
// ("1500.0", "2.5"), in exponent form from 1e21 up and below 1e-6, with an
// unpadded exponent ("1e+21", "1e-7"). An integer is its digits.
QString numberText(double value);
QString numberText(const Json& value);

}  // namespace common
