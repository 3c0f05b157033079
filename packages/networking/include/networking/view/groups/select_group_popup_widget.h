#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "networking/controllers/select_groups_controller.h"
#include "networking/view_items/section_items.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/rx.h"
#include "shared/widgets/controls/checkbox/check_box_widget.h"

class QVBoxLayout;

namespace shared {
class ErrorFieldAlertWidget;
}

namespace networking {

class GroupChipWidget;

// One group of the group selection: its tick box (a lock after the title of
// a private group) and, when it has sub-groups, a chevron that opens the
// indented tick boxes of the sub-groups. Ticks change `group` in place and
// are reported to `onChanged`.
class GroupDropdownWidget : public QWidget {
    Q_OBJECT
public:
    // `group` must outlive the control.
    GroupDropdownWidget(GroupViewItem* group, std::function<void(const GroupViewItem&)> onChanged,
                        QWidget* parent = nullptr);

    bool isExpanded() const { return m_group->isExpanded; }
    const QString& title() const { return m_group->title; }
    void setExpanded(bool expanded);
    QWidget* groupRow() const;
    QWidget* chevron() const { return m_chevron; }
    // The sub-groups' rows, while open.
    QList<QWidget*> subgroupRows() const;
    // Shows the group's ticks again.
    void refresh();

private:
    void fill();

    GroupViewItem* m_group;
    std::function<void(const GroupViewItem&)> m_onChanged;
    shared::CheckBoxListViewItem m_groupOption;
    shared::CheckBoxListViewItem m_subOptions;
    shared::CheckBoxWidget* m_groupBox = nullptr;
    shared::CheckBoxWidget* m_subBox = nullptr;
    QWidget* m_chevron = nullptr;
};

// Chooses one contact's groups and sub-groups: "add_group", the strip of the
// chosen chips (a tap drops one), and one dropdown per group of the groups
// controller. It works on copies: the caller's chips change only when the
// sheet's confirm button hands the choice to `onSave`, 250 ms later.
class SelectGroupPopUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 250;

    SelectGroupPopUpWidget(QList<GroupChipViewItem> selected,
                           std::function<void(const std::optional<QList<GroupChipViewItem>>&)> onSave,
                           QWidget* parent = nullptr);

    SelectGroupsController& controller() { return m_controller; }
    void setOnSave(std::function<void(const std::optional<QList<GroupChipViewItem>>&)> onSave) {
        m_onSave = std::move(onSave);
    }
    // The sheet's confirm button.
    void onSave();

    QList<GroupDropdownWidget*> dropdowns() const { return m_dropdowns; }
    QList<GroupChipWidget*> stripChips() const { return m_stripChips; }
    QWidget* addGroupButton() const { return m_addGroup; }

private:
    void onGroups(const QList<GroupViewItem>& groups);
    void rebuild();
    // "add_group": the group editor for a new group; the group it creates
    // joins this list, and its result reloads the groups.
    void addGroup();
    void addCreatedGroup(const GroupViewItem& group);
    GroupViewItem* knownGroup(qint64 id);

    QList<GroupChipViewItem> m_selected;
    std::function<void(const std::optional<QList<GroupChipViewItem>>&)> m_onSave;
    SelectGroupsController m_controller;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_addGroup = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QList<GroupDropdownWidget*> m_dropdowns;
    QList<GroupChipWidget*> m_stripChips;
    common::Subscription m_subscription;
};

// The groups field of a contact form: its title, a box with the hint
// "add_group_subgroup" while nothing is chosen, else the chosen chips, and
// the error line. A tap opens the group selection; its confirmed choice
// replaces the chips (a non-empty one clears the error) and closes it.
struct GroupSelectViewItem {
    QList<GroupChipViewItem> chips;
    std::optional<QString> title;
    std::optional<QString> errorKey;
    QString externalKey;  // the drawn field a tutorial points at
    std::optional<OnboardingConfigItem> onboardingConfig;
};

class GroupSelectWidget : public QWidget {
    Q_OBJECT
public:
    // `item` must outlive the field.
    explicit GroupSelectWidget(GroupSelectViewItem* item, QWidget* parent = nullptr);

    void refresh();
    QWidget* box() const { return m_box; }
    QList<GroupChipWidget*> chipWidgets() const { return m_chips; }
    shared::ErrorFieldAlertWidget* errorLine() const { return m_error; }
    // What a confirmed choice does to the field.
    void applyChoice(const std::optional<QList<GroupChipViewItem>>& chips);

private:
    GroupSelectViewItem* m_item;
    QWidget* m_title = nullptr;
    QWidget* m_box = nullptr;
    QWidget* m_content = nullptr;
    QList<GroupChipWidget*> m_chips;
    shared::ErrorFieldAlertWidget* m_error = nullptr;
};

}  // namespace networking
