/*
 * Lets the user choose groups and sub-groups, and shows the choice in a form field. The popup
 * takes its groups from the shared group controller, seeds its own selection controller with the
 * first list that is not empty, and rebuilds its content when that controller reports a change.
 * Each dropdown edits the controller's item in place through a pointer and then reports it. Saving
 * passes the result to a callback, by which the field writes the chosen chips into an item owned
 * by its creator and redraws itself.
 */
#include "networking/view/groups/select_group_popup_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/controllers/group_controller.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/util/model_mapping.h"
#include "networking/util/view_item_mapping.h"
#include "networking/view/groups/group_chip_widget.h"
#include "networking/view/layout_helpers.h"
#include "networking/view_items/group_selection.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/error_field_alert_widget.h"

namespace networking {

namespace units = shared::units;

namespace {

// A box with a light border, as the selection's strip and list sit in.
class BorderedBox : public QWidget {
public:
    explicit BorderedBox(QColor fill = Qt::white, QColor border = relationship_colors::divider,
                         QWidget* parent = nullptr)
        : QWidget(parent), m_fill(fill), m_border(border) {}
    // The colours are read at paint time, so a repaint has to be requested here.
    void setColors(QColor fill, QColor border) {
        m_fill = fill;
        m_border = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_fill);
        const qreal r = units::r(12);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }

private:
    QColor m_fill;
    QColor m_border;
};

// Maps a group or a sub-group to a checkbox row. The id travels as decimal text in value, and the
// sub-group handler turns it back into a number to find what was ticked.
shared::CheckBoxViewItem optionOf(const GroupViewItem& group) {
    shared::CheckBoxViewItem option;
    option.title = group.title;
    option.value = QString::number(group.id);
    option.isChecked = group.isSelected;
    option.expandedMark = group.isExpanded;
    if (group.isPublic == false)
        option.trailing = [] {
            return new shared::VectorIconWidget(
                shared::AppIcons::lock({.color = relationship_colors::grey, .width = units::w(14)}));
        };
    return option;
}

}  // namespace

// The group is not copied: ticks and expansion are written straight into it, so it must outlive
// this widget. The checkbox widgets likewise get pointers to the option members here, which fill()
// rewrites before it asks them to refresh.
GroupDropdownWidget::GroupDropdownWidget(GroupViewItem* group, std::function<void(const GroupViewItem&)> onChanged,
                                         QWidget* parent)
    : QWidget(parent), m_group(group), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("groupDropdown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, int(units::w(8)), 0);
    m_groupOption.items = {optionOf(*m_group)};
    m_groupBox = new shared::CheckBoxWidget(&m_groupOption,
                                            {.onChanged =
                                                 [this](bool ticked) {
                                                     // The tick goes into the group first, so that the
                                                     // callback receives the new state and the refresh
                                                     // shows it, including what the tick changed in the
                                                     // sub-groups.
                                                     tickGroup(*m_group, ticked);
                                                     if (m_onChanged) m_onChanged(*m_group);
                                                     refresh();
                                                 },
                                             .withPadding = true},
                                            header);
    headerRow->addWidget(m_groupBox, 1);
    // The chevron and the sub-group box are created just for a group that has sub-groups at this
    // moment. One that gains its first later needs a new dropdown; fill() alone will not show
    // them.
    if (!m_group->subgroups.isEmpty()) {
        auto* icon = new shared::VectorIconWidget(
            shared::AppIcons::chevronDown({.color = relationship_colors::ink, .width = units::w(16)}));
        m_chevron = new shared::BouncingWidget(icon, [this] { setExpanded(!m_group->isExpanded); });
        m_chevron->setObjectName(QStringLiteral("groupChevron"));
        m_chevron->setAccessibleName(m_group->title);
        headerRow->addWidget(m_chevron);
    }
    column->addWidget(header);
    if (!m_group->subgroups.isEmpty()) {
        m_subBox = new shared::CheckBoxWidget(
            &m_subOptions,
            {.onChanged =
                 [this](bool) {
                     // Reports and redraws without changing the group. The tick itself is written
                     // by onItemChanged, which knows the option concerned.
                     if (m_onChanged) m_onChanged(*m_group);
                     refresh();
                 },
             .onItemChanged =
                 [this](shared::CheckBoxViewItem& option) {
                     tickSubgroup(*m_group, option.value.value_or(QString()).toLongLong(), option.isChecked);
                 },
             .withPadding = true},
            this);
        m_subBox->setContentsMargins(int(units::w(24)), 0, 0, 0);
        column->addWidget(m_subBox);
    }
    fill();
}

// Copies the group's state into the options and redraws from them, so the group stays the single
// source and the checkboxes hold nothing of their own that must be kept.
void GroupDropdownWidget::fill() {
    m_groupOption.items = {optionOf(*m_group)};
    m_groupBox->refresh();
    // Without sub-groups there is neither a box to fill nor a chevron to turn.
    if (!m_subBox) return;
    QList<shared::CheckBoxViewItem> subs;
    for (const GroupViewItem& sub : m_group->subgroups) subs.append(optionOf(sub));
    m_subOptions.items = subs;
    m_subBox->refresh();
    m_subBox->setVisible(m_group->isExpanded);
    if (auto* icon = m_chevron ? m_chevron->findChild<shared::VectorIconWidget*>() : nullptr) {
        const shared::IconArgs args{.color = relationship_colors::ink, .width = units::w(16)};
        icon->setIcon(m_group->isExpanded ? shared::AppIcons::chevronUp(args) : shared::AppIcons::chevronDown(args));
    }
}

void GroupDropdownWidget::setExpanded(bool expanded) {
    // Kept in the group and not in the widget, so a dropdown built later from the same group opens
    // the same way.
    m_group->isExpanded = expanded;
    fill();
}

void GroupDropdownWidget::refresh() { fill(); }

// Null when the checkbox widget has no rows.
QWidget* GroupDropdownWidget::groupRow() const { return m_groupBox->rows().value(0); }

QList<QWidget*> GroupDropdownWidget::subgroupRows() const {
    // isVisibleTo ignores whether the window itself is on screen, so an expanded group reports its
    // rows even before the popup is shown. A collapsed one gives an empty list.
    if (!m_subBox || !m_subBox->isVisibleTo(this)) return {};
    return m_subBox->rows();
}

SelectGroupPopUpWidget::SelectGroupPopUpWidget(
    QList<GroupChipViewItem> selected, std::function<void(const std::optional<QList<GroupChipViewItem>>&)> onSave,
    QWidget* parent)
    : QWidget(parent), m_selected(std::move(selected)), m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("selectGroupPopUp"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(int(units::h(8)));
    // Connected before the first call of onGroups, which after seeding or adding returns without a
    // rebuild of its own and leaves the redraw to this signal.
    connect(&m_controller, &SelectGroupsController::changed, this, &SelectGroupPopUpWidget::rebuild);
    GroupController& groups = groupController();
    m_subscription = groups.items.listen([this](const QList<GroupViewItem>& list) { onGroups(list); }, this);
    // Handles the list the controller already holds, and draws the empty view if there is nothing
    // yet.
    onGroups(groups.items.value());
    // Nothing loaded the groups from the service yet: the selection asks for them.
    if (!groups.hasGroups()) common::detach(groups.initItem(true), QStringLiteral("load the groups"));
}

// The first list that is not empty sets up the selection together with the chips passed in. Later
// lists add just the ids not yet present: with 1 and 2 shown, a list of 1, 2 and 3 adds 3 and
// leaves the ticks on 1 and 2 alone. Groups missing from a later list are not removed.
void SelectGroupPopUpWidget::onGroups(const QList<GroupViewItem>& groups) {
    if (!groups.isEmpty() && !m_controller.state()) {
        m_controller.initItems(groups, m_selected);
        return;
    }
    if (m_controller.state()) {
        // A list that arrives later brings the groups created meanwhile.
        for (const GroupViewItem& group : groups)
            if (!knownGroup(group.id)) m_controller.addGroup(group);
        return;
    }
    rebuild();
}

// Replaces the whole content. The member pointers are reset first because they refer to the
// widgets of the cleared layout, and the parts left out this time must stay null.
void SelectGroupPopUpWidget::rebuild() {
    clearLayout(m_layout);
    m_addGroup = m_strip = m_list = m_empty = nullptr;
    m_dropdowns.clear();
    m_stripChips.clear();
    const auto& state = m_controller.state();
    const bool hasGroups = state && !state->groups.isEmpty();
    // Two parts out of 2.8 of the scaled height: 560 gives 400.
    setMinimumHeight(int(units::h(560) / 2.8 * 2));
    if (!hasGroups) {
        auto* empty = new shared::EmptyDataWidget({.text = QStringLiteral("empty_groups"),
                                                   .buttonText = QStringLiteral("add_group"),
                                                   .onButtonPressed = [this] { addGroup(); }});
        m_empty = empty;
        m_layout->addWidget(empty, 1);
        return;
    }
    auto* add = new shared::ButtonWidget(
        {.onPressed = [this] { addGroup(); },
         .icon = shared::AppIcons::plusIcon({.color = relationship_colors::ink, .width = units::w(16)}),
         .text = QStringLiteral("add_group"),
         .color = Qt::white,
         .borderColor = relationship_colors::divider,
         .height = units::h(36),
         .fontSize = 14,
         .textColor = relationship_colors::ink,
         .textStyle = shared::TextStyles::bold.style(relationship_colors::ink, 14),
         .contentSize = shared::ContentSize::min});
    add->setObjectName(QStringLiteral("addGroupButton"));
    m_addGroup = add;
    m_layout->addWidget(add, 0, Qt::AlignLeft);
    // With nothing chosen there is no strip at all, and m_strip stays null.
    if (!state->selectedChips.isEmpty()) {
        auto* strip = new BorderedBox;
        strip->setObjectName(QStringLiteral("chosenGroupsStrip"));
        strip->setFixedHeight(int(units::h(40)));
        auto* stripLayout = new QHBoxLayout(strip);
        stripLayout->setContentsMargins(2, 2, 2, 2);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(int(units::w(6)));
        rowLayout->addStretch(1);
        for (const GroupChipViewItem& chip : state->selectedChips) {
            auto* widget = new GroupChipWidget(chip);
            m_stripChips.append(widget);
            // The chip is captured by value, because removing it changes the very list the loop
            // variable refers to.
            rowLayout->addWidget(new shared::BouncingWidget(widget, [this, chip] { m_controller.removeGroup(chip); }));
        }
        rowLayout->addStretch(1);
        stripLayout->addWidget(sidewaysScroll(row, strip));
        m_strip = strip;
        m_layout->addWidget(strip);
    }
    auto* box = new BorderedBox;
    box->setObjectName(QStringLiteral("groupsBox"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    for (qsizetype i = 0; i < state->groups.size(); ++i) {
        // groupAt returns the controller's own item, so ticks land in its state at once. The group
        // is copied into the timer's function, since the reference need not last until that runs,
        // and the popup as the timer's context drops the call if the popup is destroyed first.
        auto* dropdown = new GroupDropdownWidget(m_controller.groupAt(i), [this](const GroupViewItem& group) {
            // Rebuilt once the tick that reported it has finished.
            QTimer::singleShot(0, this, [this, group] { m_controller.updateSelectedGroups(group); });
        });
        m_dropdowns.append(dropdown);
        listLayout->addWidget(dropdown);
    }
    listLayout->addStretch(1);
    boxLayout->addWidget(verticalScroll(list, box));
    m_list = box;
    m_layout->addWidget(box, 1);
}

// Returns the live item, not a copy, so the caller can change it. Null when the id is unknown or
// no groups have been set up yet.
GroupViewItem* SelectGroupPopUpWidget::knownGroup(qint64 id) {
    const qsizetype count = m_controller.state() ? m_controller.state()->groups.size() : 0;
    for (qsizetype i = 0; i < count; ++i)
        if (GroupViewItem* group = m_controller.groupAt(i); group->id == id) return group;
    return nullptr;
}

void SelectGroupPopUpWidget::addGroup() {
    // The editor may report after this popup is gone, so the created group is added only if the
    // popup still exists. The reload works on the shared controller and needs no such guard.
    const QPointer<SelectGroupPopUpWidget> self(this);
    AppPopup::openAddGroupWidgetPopUp(
        std::nullopt,
        // The editor's result reloads the groups from the service.
        [](const QString&, const QStringList&) {
            common::detach(groupController().initItem(true), QStringLiteral("reload the groups"));
        },
        QStringLiteral("add_group"), {.editMode = false, .onActionedGroup = [self](const domain::GroupEntity& created) {
                                          if (self)
                                              self->addCreatedGroup(GroupModelToItemExtension::viewModelToItem(
                                                  GroupEntityToModelExtension::entityToViewModel(created)));
                                      }});
}

// The reload and the editor's report can come in either order, so the group may be here already. A
// known group with no sub-groups takes over the two of the created one; if it already has two, it
// is left as it is and keeps its ticks.
void SelectGroupPopUpWidget::addCreatedGroup(const GroupViewItem& group) {
    GroupViewItem* known = knownGroup(group.id);
    if (!known) {
        m_controller.addGroup(group);
        return;
    }
    // The reloaded list came first, perhaps before the sub-groups were made.
    if (known->subgroups.size() >= group.subgroups.size()) return;
    known->subgroups = group.subgroups;
    // Writing through the pointer does not go through the controller, so the redraw is started
    // here. New dropdowns are needed anyway, as they decide on their sub-group box when built.
    rebuild();
}

void SelectGroupPopUpWidget::onSave() {
    // The result is taken now and delivered after the delay, so changes made in between do not
    // alter what is saved. If the popup is destroyed during the delay, nothing is delivered.
    const std::optional<QList<GroupChipViewItem>> chosen = m_controller.result();
    QPointer<SelectGroupPopUpWidget> self(this);
    QTimer::singleShot(kSaveDelayMs, this, [self, chosen] {
        if (self && self->m_onSave) self->m_onSave(chosen);
    });
}

// The item belongs to the caller and must outlive the field. It is not observed: whoever changes
// it from outside has to call refresh().
GroupSelectWidget::GroupSelectWidget(GroupSelectViewItem* item, QWidget* parent) : QWidget(parent), m_item(item) {
    setObjectName(QStringLiteral("groupSelect"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(6)));
    auto* title = new QLabel(this);
    shared::TextStyles::medium.style(relationship_colors::ink, 14).applyTo(title);
    m_title = title;
    column->addWidget(title);
    auto* box = new BorderedBox;
    box->setMinimumHeight(int(units::h(48)));
    m_content = box;
    // refresh() fetches this layout back from the box, so it has to be in place before the call at
    // the end of the constructor.
    new QVBoxLayout(box);
    m_box = new shared::BouncingWidget(box, [this] {
        // The popup may outlive the field, so the choice is applied only if the field is still
        // there, while the popup is closed in both cases.
        QPointer<GroupSelectWidget> self(this);
        AppPopup::openGroupPopupWidget(m_item->chips,
                                       [self](const std::optional<QList<GroupChipViewItem>>& chips, QWidget* popup) {
                                           if (self) self->applyChoice(chips);
                                           if (popup) shared::AppRouter::pop(popup);
                                       });
    });
    m_box->setObjectName(QStringLiteral("groupSelectBox"));
    column->addWidget(m_box);
    m_error = new shared::ErrorFieldAlertWidget(std::nullopt, this);
    column->addWidget(m_error);
    refresh();
}

// No value counts as an empty choice and clears the chips. The error goes away just when something
// was chosen, so an empty choice leaves the message standing.
void GroupSelectWidget::applyChoice(const std::optional<QList<GroupChipViewItem>>& chips) {
    m_item->chips = chips.value_or(QList<GroupChipViewItem>{});
    if (!m_item->chips.isEmpty()) m_item->errorKey.reset();
    refresh();
}

// Rebuilds the box from the item and brings title, colours and error in line with it. The casts
// hold because the constructor stored a QLabel and a BorderedBox in these members.
void GroupSelectWidget::refresh() {
    static_cast<QLabel*>(m_title)->setText(m_item->title ? shared::tr(*m_item->title) : QString());
    m_title->setVisible(m_item->title.has_value());
    const bool empty = m_item->chips.isEmpty();
    static_cast<BorderedBox*>(m_content)->setColors(
        empty ? relationship_colors::groupBox : QColor(Qt::white),
        empty ? relationship_colors::divider : relationship_colors::secondary);
    auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
    clearLayout(layout);
    m_chips.clear();
    // The hint text gets a wider left margin than the chips, 16 against 8 before scaling.
    layout->setContentsMargins(int(units::w(empty ? 16 : 8)), int(units::h(6)), int(units::w(12)), int(units::h(6)));
    // The caption stands in for a missing title, and is left out while the hint is shown.
    if (!empty && !m_item->title) {
        auto* caption = new QLabel(shared::tr(QStringLiteral("selected_groups")));
        shared::TextStyles::regular.style(relationship_colors::grey, 12).applyTo(caption);
        layout->addWidget(caption);
    }
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(int(units::w(6)));
    if (empty) {
        auto* hint = new QLabel(shared::tr(QStringLiteral("add_group_subgroup")));
        hint->setObjectName(QStringLiteral("groupSelectHint"));
        shared::TextStyles::regular.style(relationship_colors::grey, 14).applyTo(hint);
        // The stretch gives the hint the free width and so pushes the chevron to the right edge.
        rowLayout->addWidget(hint, 1);
        rowLayout->addWidget(new shared::VectorIconWidget(
            shared::AppIcons::chevronDown({.color = relationship_colors::grey, .width = units::w(16)})));
    } else {
        for (const GroupChipViewItem& chip : m_item->chips) {
            auto* widget = new GroupChipWidget(chip);
            m_chips.append(widget);
            rowLayout->addWidget(widget);
        }
        rowLayout->addStretch(1);
    }
    layout->addWidget(row);
    // Message and visibility both follow errorKey, so a reset key clears the old text as well as
    // hiding it.
    m_error->setMessage(m_item->errorKey ? std::optional<QString>(shared::tr(*m_item->errorKey)) : std::nullopt);
    m_error->setVisible(m_item->errorKey.has_value());
}

}  // namespace networking
