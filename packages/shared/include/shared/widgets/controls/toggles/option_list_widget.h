#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "shared/framework/shared_enums.h"
#include "shared/icons/vector_icon.h"

namespace shared {

class AnimatedSwitch;
class BouncingWidget;

// One settings row; the row writes `switchValue` back.
struct SettingViewItem {
    std::optional<int> id;
    QString title;  // translation key or finished text
    std::optional<QString> trailingText;
    SettingType type = SettingType::none;
    std::optional<bool> switchValue;  // when set, the row ends in a switch
};

// One titled card of settings rows.
struct OptionListViewItem {
    std::optional<QString> title;
    QList<SettingViewItem> items;
};

// A small on/off switch (34h x 20h, green when on). A tap, Space or Enter
// flips it and calls `onChanged`; setValue moves it when the value changes
// elsewhere.
class SwitcherWidget : public QWidget {
    Q_OBJECT
public:
    SwitcherWidget(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool value() const;
    void setValue(bool value);
    AnimatedSwitch* switchControl() const { return m_switch; }

private:
    AnimatedSwitch* m_switch;
};

// One settings row: the kind's icon, the title, and a switch, a value text or
// an arrow at the end. A tap on the row calls `onTap`.
class RowItemWidget : public QWidget {
    Q_OBJECT
public:
    // `item` is shown and edited in place; it must outlive the row.
    RowItemWidget(SettingViewItem* item, std::function<void()> onTap, QWidget* parent = nullptr);

    BouncingWidget* bouncing() const { return m_bouncing; }
    SwitcherWidget* switcher() const { return m_switcher; }

private:
    BouncingWidget* m_bouncing;
    SwitcherWidget* m_switcher = nullptr;
};

// A white card of settings rows under an optional heading, or the empty state
// when there are no rows. A tap on row i calls `onTap` with the row's id, or
// with i when it has none.
class OptionsListWidget : public QWidget {
    Q_OBJECT
public:
    OptionsListWidget(OptionListViewItem* item, std::function<void(int)> onTap, QWidget* parent = nullptr);

    QList<RowItemWidget*> rows() const { return m_rows; }

private:
    QList<RowItemWidget*> m_rows;
};

}  // namespace shared
