#pragma once

#include "common/on_demand_library.h"

namespace shared {

// The phone-number module (libphonenumber), opened the first time a number is
// parsed or the country list is built; the entries are in
// phone_numbers_entry.h.
common::OnDemandLibrary& phoneNumbersModule();

}  // namespace shared
