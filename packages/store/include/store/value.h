#pragma once

#include <variant>

#include <QString>
#include <QtGlobal>

namespace store {

// The kinds of stored properties.
enum class ColumnType { Integer, Real, Bool, Text };

// One stored value; std::monostate is an unset (NULL) value.
using Value = std::variant<std::monostate, qint64, double, bool, QString>;

inline bool isNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace store
