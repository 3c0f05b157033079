#pragma once

#include <functional>

#include <QWidget>

#include "presentation/account/rx_record.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

class QScrollArea;
class QVBoxLayout;

namespace presentation {

// A text field that shows an observable record and redraws whenever the
// record is refreshed (an error written by the controller, a cleared text).
shared::EditTextRoundedWidget* boundTextField(RxRecord<shared::EditTextViewItem>& field,
                                              shared::EditTextRoundedOptions options = {}, QWidget* parent = nullptr);

// A transparent scroll area around `content` that always scrolls vertically
// and never horizontally.
QScrollArea* verticalScroll(QWidget* content, QWidget* parent = nullptr);

// `content` centred in a row, at most `maxWidth` wide (the desktop form of
// phone-sized screens).
QWidget* centredColumn(QWidget* content, int maxWidth, QWidget* parent = nullptr);

// A column layout without margins on `widget`, `spacing` apart.
QVBoxLayout* column(QWidget* widget, int spacing = 0);

}  // namespace presentation
