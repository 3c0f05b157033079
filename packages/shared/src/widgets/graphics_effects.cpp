/*
 * Tells whether a widget may take a graphics effect: not if any ancestor or descendant has one;
 * its own effect is not checked.
 */
#include "shared/widgets/graphics_effects.h"

#include <QWidget>

namespace shared {

bool effectAllowed(const QWidget* widget) {
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (above->graphicsEffect()) return false;
    const auto inside = widget->findChildren<QWidget*>();
    return std::none_of(inside.begin(), inside.end(), [](const QWidget* w) { return w->graphicsEffect(); });
}

}  // namespace shared
