#pragma once

#include <optional>

#include <QString>

#include "common/failure.h"

namespace shared {

// The text that the error snack bar shows for a failure; none: show nothing.
struct ErrorViewModel {
    std::optional<QString> text;
    bool operator==(const ErrorViewModel&) const = default;
};

// Flattens a failure into the one line the user sees: fixed translated texts
// for 404 and 500/502/504, the server's messages for other HTTP failures, the
// message of an OtherFailure, none for anything else.
ErrorViewModel parseErrorMessage(const common::Failure& failure);

}  // namespace shared
