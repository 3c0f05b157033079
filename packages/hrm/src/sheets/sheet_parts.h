#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "hrm_domain/entities/hrm_option_entity.h"

class QHBoxLayout;
class QPushButton;
class QWidget;

// Layout pieces the HR sheets share.
namespace hrm::sheet_parts {

// Two widgets side by side, each half the width.
QHBoxLayout* halves(QWidget* left, QWidget* right);
// A scroll area as tall as its content, which the sheet's limit may shrink.
QWidget* fitScroll(QWidget* content);
// The label or the key of a choice; none without one.
std::optional<QString> labelOf(const std::optional<hrm_domain::HrmOptionEntity>& option);
std::optional<QString> keyOf(const std::optional<hrm_domain::HrmOptionEntity>& option);
// An outlined button 46 high.
QPushButton* outlinedButton(const QString& label, std::function<void()> onPressed);

}  // namespace hrm::sheet_parts
