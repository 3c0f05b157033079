#pragma once

#include <optional>

#include <QtGlobal>

namespace common {

// The integer part of `value` (truncated toward zero); none when the value is
// not finite or its integer part lies outside the range of qint64. Converting
// such a double to an integer type is undefined behaviour, so readers of
// outside numbers go through here.
std::optional<qint64> integerPart(double value);

}  // namespace common
