/*
 * Makes fixed gaps as spacer items from scaled units, rounded to whole pixels; each call allocates
 * a new item for the caller.
 */
#include "shared/theme/space.h"

#include <cmath>

#include "shared/theme/screen_scale.h"

namespace shared {

QSpacerItem* SpaceExtension::width(qreal n) {
    return new QSpacerItem(int(std::lround(units::w(n))), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSpacerItem* SpaceExtension::height(qreal n) {
    return new QSpacerItem(0, int(std::lround(units::h(n))), QSizePolicy::Minimum, QSizePolicy::Fixed);
}

}  // namespace shared
