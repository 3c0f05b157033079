#pragma once

#include <stdexcept>

#include <QString>

namespace store {

// What the store throws: an SQLite error, a broken schema, or an object that
// breaks its box's id rules.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace store
