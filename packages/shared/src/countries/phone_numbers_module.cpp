/*
 * Holds the single phone-number library object of the process, created on first use.
 */
#include "countries/phone_numbers_module.h"

namespace shared {

common::OnDemandLibrary& phoneNumbersModule() {
    static common::OnDemandLibrary module(QStringLiteral("phone_numbers"));
    return module;
}

}  // namespace shared
