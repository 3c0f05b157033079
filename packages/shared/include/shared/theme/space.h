#pragma once

#include <QSpacerItem>

namespace shared {

// Empty gaps scaled to the window, for layouts:
//   layout->addItem(SpaceExtension::height(12));   // a 12h gap in a column
struct SpaceExtension {
    // n.w wide, of no set height.
    static QSpacerItem* width(qreal n);
    // n.h tall, of no set width.
    static QSpacerItem* height(qreal n);
};

}  // namespace shared
