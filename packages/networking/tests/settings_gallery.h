#pragma once

// The settings' screens below and from 900 wide, each tidy, saved for a
// person to look at.
#include <functional>

#include <QWidget>

#include "shared/theme/screen_scale.h"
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

// Runs `screens` with the window and the view's scale at 420 ("phone") and
// at 1000 ("desktop") wide, closing what it opened after each; the window is
// narrow again afterwards, also when a check failed.
inline void forEachGallerySize(const std::function<void(const QString& size, int width)>& screens) {
    for (const auto& [size, width] : {std::pair{"phone", 420}, std::pair{"desktop", 1000}}) {
        nav()->resize(width, 820);
        shared::ScreenScale::instance().setViewSize(QSizeF(width, 820));
        screens(QString::fromLatin1(size), width);
        popAll();
    }
    nav()->resize(420, 820);
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
}

}  // namespace networking_tests
