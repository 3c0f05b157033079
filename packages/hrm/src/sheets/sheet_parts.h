#pragma once

#include <functional>

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// Layout pieces the HR sheets share.
namespace hrm::sheet_parts {

// Two widgets side by side, each half the width.
QHBoxLayout* halves(QWidget* left, QWidget* right);
// A scroll area as tall as its content, which the sheet's limit may shrink.
QWidget* fitScroll(QWidget* content);
// An outlined button 46 high.
QPushButton* outlinedButton(const QString& label, std::function<void()> onPressed);

}  // namespace hrm::sheet_parts
