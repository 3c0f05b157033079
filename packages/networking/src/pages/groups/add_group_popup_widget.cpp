/*
 * Builds the form for adding or editing a group: a name, a choice of visibility and a growing list
 * of subgroup names. AddGroupController holds the state; taps and saving go to it, and its signals
 * bring changes back into showRows, showOptions and the name field. The fields work directly on
 * records owned by the controller, so they must let go of them before the widget hands the
 * controller over to finishWhenIdle.
 */
#include "networking/pages/groups/add_group_popup_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "shared/framework/app_router.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

namespace {

// One visibility choice: its circle, filled while selected, and its text.
class VisibilityChip : public QWidget {
public:
    VisibilityChip(const GroupVisibilityOption& option, bool enabled, QWidget* parent = nullptr)
        : QWidget(parent), m_option(option), m_enabled(enabled) {
        setFixedHeight(int(units::h(44)));
        setMinimumWidth(int(units::w(120)));
        setAccessibleName(shared::tr(option.textKey));
    }
    // The paint code reads both members, so storing them needs an explicit repaint to show.
    void set(const GroupVisibilityOption& option, bool enabled) {
        m_option = option;
        m_enabled = enabled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in, so that an outline of width 1 covers whole pixels instead of blurring
        // over two.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A chip that is selected but disabled keeps its dot, in grey, and loses the coloured
        // frame.
        const bool highlighted = m_option.selected && m_enabled;
        p.setPen(QPen(highlighted ? colors::secondary : colors::divider, highlighted ? 1.5 : 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, units::r(12), units::r(12));
        const qreal d = units::h(18);
        const QRectF circle(units::w(12), (height() - d) / 2, d, d);
        const QColor ring = m_enabled ? colors::secondary : colors::grey;
        p.setPen(QPen(ring, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        if (m_option.selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(ring);
            // The dot is 4 smaller on each side, so a circle of 18 holds a dot of 10.
            p.drawEllipse(circle.adjusted(4, 4, -4, -4));
        }
        const shared::TextStyle style = shared::TextStyles::medium.style(colors::ink, 14);
        p.setFont(style.font());
        p.setPen(colors::ink);
        p.drawText(QRectF(circle.right() + units::w(8), 0, width() - circle.right(), height()),
                   Qt::AlignVCenter | Qt::AlignLeft, shared::tr(m_option.textKey));
    }

private:
    GroupVisibilityOption m_option;
    bool m_enabled;
};

}  // namespace

AddGroupPopUpWidget::AddGroupPopUpWidget(std::optional<GroupViewItem> group, Result onResult,
                                         std::optional<qint64> parentId, bool editMode,
                                         std::function<void(const domain::GroupEntity&)> onActionedGroup,
                                         QWidget* parent)
    : QWidget(parent),
      m_controller(new AddGroupController),
      m_group(std::move(group)),
      m_onResult(std::move(onResult)),
      m_parentId(parentId),
      m_editMode(editMode),
      m_onActionedGroup(std::move(onActionedGroup)) {
    setObjectName(QStringLiteral("addGroupPopUp"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, int(units::h(8)));
    column->setSpacing(int(units::h(12)));
    m_name = new shared::EditTextRoundedWidget(m_controller->nameField.get());
    m_name->setObjectName(QStringLiteral("groupName"));
    column->addWidget(m_name);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(int(units::w(12)));
    // One chip per option, in the controller's order; showOptions later pairs the two lists by
    // position.
    for (const GroupVisibilityOption& option : m_controller->options) {
        auto* chip = new VisibilityChip(option, m_controller->visibilityEnabled());
        // The key is copied into the handler, because the option reference ends with the loop
        // while taps come later.
        auto* tap = new shared::BouncingWidget(chip, [this, key = option.key] { m_controller->selectVisibility(key); });
        tap->setObjectName(QStringLiteral("visibility_") + option.key);
        m_options.append(tap);
        chips->addWidget(tap, 1);
    }
    column->addLayout(chips);
    auto* add =
        new shared::ButtonWidget({.onPressed =
                                      [this] {
                                          // The controller may call back after the pop-up has
                                          // closed, so the handler holds a guarded pointer instead
                                          // of relying on this.
                                          QPointer<AddGroupPopUpWidget> self(this);
                                          m_controller->addSubgroup(std::nullopt, true, std::nullopt, [self] {
                                              // The new row takes the keyboard once it is shown.
                                              QTimer::singleShot(500, self, [self] {
                                                  // Within the half second the pop-up may close or the
                                                  // row may be removed again, and a record may have no
                                                  // input widget, so each is checked before the focus
                                                  // is set.
                                                  if (self && !self->m_rows.isEmpty())
                                                      if (QWidget* input = self->m_rows.last()->item()->focusNode)
                                                          input->setFocus();
                                              });
                                          });
                                      },
                                  .icon = shared::AppIcons::plusIcon({.color = colors::ink, .width = units::w(16)}),
                                  .text = QStringLiteral("add_subgroup"),
                                  .color = Qt::white,
                                  .borderColor = colors::divider,
                                  .height = units::h(36),
                                  .fontSize = 14,
                                  .textColor = colors::ink,
                                  .contentSize = shared::ContentSize::min});
    add->setObjectName(QStringLiteral("addSubgroupRow"));
    m_add = add;
    column->addWidget(add, 0, Qt::AlignHCenter);
    auto* rows = new QWidget;
    // Holds nothing but subgroup rows, which lets showRows reorder them without touching the rest
    // of the form.
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(int(units::h(8)));
    column->addWidget(rows);
    column->addStretch(1);
    // The signals are connected before onInit and initItem run, so changes those two announce
    // already reach the widgets.
    connect(m_controller, &AddGroupController::subgroupsChanged, this, &AddGroupPopUpWidget::showRows);
    connect(m_controller, &AddGroupController::optionsChanged, this, &AddGroupPopUpWidget::showOptions);
    connect(m_controller, &AddGroupController::nameChanged, this, [this] { m_name->refresh(); });
    m_controller->onInit();
    m_controller->initItem(m_group, m_editMode);
}

AddGroupPopUpWidget::~AddGroupPopUpWidget() {
    // The fields go with this widget; the records stay with the controller until then.
    m_name->forgetItem();
    // Rows dropped earlier were detached in showRows, so the ones still listed are what remains to
    // be released.
    for (shared::EditTextRoundedWidget* row : m_rows) row->forgetItem();
    // Comes last, because the records must not be in use by a field once the controller is free to
    // finish.
    m_controller->finishWhenIdle();
}

void AddGroupPopUpWidget::showOptions() {
    const bool enabled = m_controller->visibilityEnabled();
    // Stops at the shorter of the two lists. The cast is unchecked and relies on the chip being
    // the first child widget found inside its tap wrapper, so another widget placed ahead of it
    // there would break this.
    for (qsizetype i = 0; i < m_options.size() && i < m_controller->options.size(); ++i)
        if (auto* chip = static_cast<VisibilityChip*>(m_options.at(i)->findChild<QWidget*>()))
            chip->set(m_controller->options.at(i), enabled);
}

// Sorts the present rows into kept and dropped by their record, then rebuilds m_rows in the
// controller's order. With rows A, B, C and records A, C, D, the widget of B goes, those of A and
// C are used again, and D gets a new one.
void AddGroupPopUpWidget::showRows() {
    // Rows keep their widget while their record stays, so typing survives a change.
    QList<shared::EditTextRoundedWidget*> kept;
    for (shared::EditTextRoundedWidget* row : m_rows) {
        // Records are compared by address and not by text, so two subgroups with the same name, or
        // two empty ones, are told apart.
        const bool stays = std::any_of(m_controller->subgroups.cbegin(), m_controller->subgroups.cend(),
                                       [row](const AddGroupController::Field& f) { return f.get() == row->item(); });
        if (stays) {
            kept.append(row);
            continue;
        }
        // The row lets go of its record at once, as the controller no longer lists it. Hiding
        // takes it off the screen now, while deleteLater lets a handler of that row which may
        // still be running return first.
        row->forgetItem();
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const AddGroupController::Field& field : m_controller->subgroups) {
        auto found = std::find_if(kept.cbegin(), kept.cend(),
                                  [&field](shared::EditTextRoundedWidget* w) { return w->item() == field.get(); });
        shared::EditTextRoundedWidget* row = found != kept.cend() ? *found : nullptr;
        if (!row) {
            row = new shared::EditTextRoundedWidget(field.get());
            row->setObjectName(QStringLiteral("subgroupField"));
        } else {
            // A kept widget may show old values, so it reads its record again.
            row->refresh();
        }
        // Taking each row out and adding it at the end, one after another, leaves the layout in
        // the controller's order even when records have moved. For a new row the removal has no
        // effect.
        m_rowsLayout->removeWidget(row);
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
}

void AddGroupPopUpWidget::onSave() {
    QPointer<AddGroupPopUpWidget> self(this);
    // Copied out of the widget, so the group is still reported when the pop-up has closed before
    // the answer arrives.
    auto onActioned = m_onActionedGroup;
    m_controller->submit(
        m_editMode,
        [onActioned](const domain::GroupEntity& group) {
            if (onActioned) onActioned(group);
        },
        [self](const QString& name, const QStringList& names) {
            // The result and the closing concern the pop-up itself, so both are skipped once it is
            // gone.
            if (!self) return;
            // Reported before the pop, while the widget that holds the callback still exists.
            if (self->m_onResult) self->m_onResult(name, names);
            shared::AppRouter::pop(self);
        });
}

}  // namespace networking
