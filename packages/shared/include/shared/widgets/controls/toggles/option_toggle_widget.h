#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "shared/framework/rx.h"
#include "shared/framework/shared_enums.h"

namespace shared {

class AnimatedSwitch;
class BouncingWidget;

// One labelled switch. `value` is observable: the switch follows every later
// change of it, so a caller that asks the system for a permission writes the
// answer here and the switch shows it.
struct FilterToggleViewItem {
    Rx<bool> value{false};
    bool enabled = true;
    SectionFilterType type = SectionFilterType::tags;

    FilterToggleViewItem(bool value_, bool enabled_, SectionFilterType type_)
        : value(value_), enabled(enabled_), type(type_) {}
};

struct ListTogglesViewItem {
    QList<std::shared_ptr<FilterToggleViewItem>> items;
};

using ToggleChanged = std::function<void(bool, FilterToggleViewItem&)>;

// The explanation key shown under a toggle's title, if its type has one.
std::optional<QString> filterTypeExplanation(SectionFilterType type);

// One toggle row: title and explanation on the left, the switch on the right.
// A tap (or Space/Enter) on the switch toggles it; for the permission kinds
// (notifications, contacts) it only asks the caller, who writes the answer
// into the item's value. A tap elsewhere on a disabled row says why it is off.
class OptionToggleWidget : public QWidget {
    Q_OBJECT
public:
    OptionToggleWidget(std::shared_ptr<FilterToggleViewItem> item, ToggleChanged onChanged, QWidget* parent = nullptr);

    AnimatedSwitch* switchControl() const { return m_switch; }
    BouncingWidget* switchTap() const { return m_tap; }
    bool shownValue() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void toggle();

    std::shared_ptr<FilterToggleViewItem> m_item;
    ToggleChanged m_onChanged;
    AnimatedSwitch* m_switch;
    BouncingWidget* m_tap;
};

// The toggles of a list, one row each, followed by a 12h gap.
class ListTogglesWidget : public QWidget {
    Q_OBJECT
public:
    ListTogglesWidget(const ListTogglesViewItem& item, ToggleChanged onChanged, QWidget* parent = nullptr);

    QList<OptionToggleWidget*> rows() const { return m_rows; }

private:
    QList<OptionToggleWidget*> m_rows;
};

}  // namespace shared
