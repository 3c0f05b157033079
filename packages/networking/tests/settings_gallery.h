#pragma once

// The settings' screens below and from 900 wide, each tidy, saved for a
// person to look at.
#include <QWidget>

#include "sheet_helpers.h"
#include "testing/animations.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

namespace networking_tests {

// Checks `screen` at 420 and at 1200 wide and saves "<name>_narrow" and
// "<name>_wide"; the window is narrow again afterwards.
inline void expectTidyInBothLayouts(QWidget* screen, const QString& name) {
    for (const auto& layout : {std::pair{"narrow", 420}, std::pair{"wide", 1200}}) {
        nav()->resize(layout.second, 820);
        testing_support::settleAnimations();
        testing_support::flushEvents();
        layout_checks::expectTidy(screen);
        saveScreenshot(nav(), name + u'_' + QString::fromLatin1(layout.first));
    }
    nav()->resize(420, 820);
    testing_support::flushEvents();
}

}  // namespace networking_tests
