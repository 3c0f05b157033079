#pragma once

class QWidget;

namespace presentation {

// The empty state of a place that is shown but not built yet: the
// translated "coming_soon", centred on the page ground.
QWidget* comingSoonPane(QWidget* parent);

}  // namespace presentation
