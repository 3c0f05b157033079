/*
 * Gives the process its one locator, built on first use.
 */
#include "common/service_locator.h"

namespace common {

ServiceLocator& ServiceLocator::instance() {
    static ServiceLocator locator;
    return locator;
}

}  // namespace common
