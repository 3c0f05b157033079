#pragma once

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace presentation {

// The frame of the settings' sheets: the page-ground panel rounded on top,
// the drag handle outside the desktop dialog and a 48-high header with the
// translated title and a close glyph that closes the sheet. Gives the
// column the sheet's content goes on.
QVBoxLayout* buildSheetFrame(QWidget* sheet, const QString& objectName, const QString& titleKey,
                             QPushButton** close = nullptr);

}  // namespace presentation
