/*
 * Builds the organization choice of the sign-in in two forms: a desktop field that opens a
 * dropdown, and a picker sheet or dialog. Both turn the controller's organizations into rows of
 * the shared list and turn the picked row back into an index with indexOf. The choice itself lives
 * in the controller: the code calls select there first and runs the caller's onSelected
 * afterwards. The field's face is built on demand by the dropdown through buildField and filled by
 * renderField, which also runs again on a language change.
 */
#include "presentation/sign_in/organization_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/detach.h"
#include "common/guard.h"
#include "presentation/account/organization_dropdown.h"
#include "presentation/account/organization_item.h"
#include "presentation/account/organization_logo.h"
#include "presentation/account/selectable_vertical_list_widget.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"

namespace presentation {

namespace units = shared::units;

using shared::AppColors;
using shared::TextStyles;

namespace {

// One line of text cut with an ellipsis to the width it is given.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A minimum width of 1 lets a layout squeeze the label below the width of its text; the height
    // still comes from QLabel.
    QSize minimumSizeHint() const override { return {1, QLabel::minimumSizeHint().height()}; }

protected:
    // Replaces QLabel's own painting. The text is cut anew at each paint for the current width, so
    // text() keeps the full string and a resize needs no extra work.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// A white rounded box whose border follows a flag read through a pointer at each paint. The flag
// must outlive the widget, and a change shows with the next repaint.
class Outline : public QWidget {
public:
    explicit Outline(const bool* open) : m_open(open) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(*m_open ? AppColors::secondary.s2 : AppColors::border.s1, *m_open ? 1.5 : 1));
        p.setBrush(Qt::white);
        // The inset of 0.75 is half of the widest pen, 1.5, so the open border is not cut off at
        // the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), units::r(16), units::r(16));
    }

private:
    const bool* m_open;
};

// The organisations as the shared single-choice list shows them; the rows
// carry their position in the controller's list as the item's id order.
OrganizationSelectableList selectableList(const QList<SignInOrganization>& organizations) {
    OrganizationSelectableList list;
    for (const auto& o : organizations) {
        auto row = makeOrganizationRow({o.id, o.name, o.domainName, o.imageUrl, false});
        row->isSelected = o.isSelected;
        list.items << row;
    }
    return list;
}

// Finds the row's organization by id and domain name together, so entries that share only one of
// them stay distinct. A null item or one with no match gives -1.
qsizetype indexOf(const QList<SignInOrganization>& organizations, const OrganizationSelectableItemPtr& item) {
    if (!item) return -1;
    for (qsizetype i = 0; i < organizations.size(); ++i)
        if (organizations[i].id == item->value.id && organizations[i].domainName == item->value.domainName) return i;
    return -1;
}

OrganizationItem organizationItem(const SignInOrganization& o) {
    return {o.id, o.name, o.domainName, o.imageUrl, false};
}

}  // namespace

DesktopOrganizationField::DesktopOrganizationField(SignInController* controller, QString email,
                                                   std::function<void()> onSelected, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_email(std::move(email)), m_onSelected(std::move(onSelected)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, int(units::h(12)), 0, 0);
    col->setSpacing(int(units::h(6)));
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(this);
    TextStyles::medium.style({.color = AppColors::secondary.s3, .size = 14}).applyTo(title);
    auto* counter = new QLabel(this);
    TextStyles::regular.style({.color = AppColors::grey.s500, .size = 13}).applyTo(counter);
    // The count is taken once and captured by value below, so the counter text keeps this number
    // when the language changes.
    const int count = int(controller->organizations.value().size());
    heading->addWidget(title, 1, Qt::AlignBaseline);
    heading->addWidget(counter, 0, Qt::AlignBaseline);
    col->addLayout(heading);

    // The rows are a copy made now, while a pick is looked up in the list the controller holds at
    // that moment.
    m_dropdown = new OrganizationDropdown({.items = selectableList(controller->organizations.value()).items,
                                           .onSelect =
                                               [this](const OrganizationSelectableItemPtr& item) {
                                                   pick(indexOf(m_controller->organizations.value(), item));
                                               },
                                           .anchorBuilder =
                                               [this](QWidget* context, bool isOpen, std::function<void()> toggle) {
                                                   return buildField(context, isOpen, std::move(toggle));
                                               },
                                           .notListedEmail = m_email},
                                          this);
    col->addWidget(m_dropdown);
    shared::onLanguage(this, [this, title, counter, count] {
        title->setText(shared::tr(QStringLiteral("organization")));
        // Exactly 1 takes the singular key; 0, 2 and above take the other one.
        counter->setText(shared::tr(count == 1 ? QStringLiteral("organizations_for_email_one")
                                               : QStringLiteral("organizations_for_email_other"),
                                    {QString::number(count)}));
        // m_name is set by buildField. Before that there is no field to fill, and renderField uses
        // its labels unchecked.
        if (m_name) renderField();
    });
}

// Makes a new field for the dropdown at each call and points m_name, m_domain and m_field at the
// new widgets, so renderField works on the latest one.
QWidget* DesktopOrganizationField::buildField(QWidget* context, bool isOpen, std::function<void()> toggle) {
    // Outline keeps the address of this flag, so it has to be the member: the parameter is gone
    // once the method returns.
    m_open = isOpen;
    auto* box = new Outline(&m_open);
    box->setFixedHeight(int(units::h(52)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(int(units::w(14)), 0, int(units::w(14)), 0);
    row->setSpacing(int(units::w(10)));
    const auto selected = m_controller->selectedOrganization();
    // The logo is decided here and not in renderField, so without a selection the row starts with
    // the name label.
    if (selected)
        row->addWidget(new OrganizationLogo(organizationItem(*selected), units::h(28), units::h(28), 7, 13, box));
    m_name = new ElidedLabel(box);
    // With the Ignored policy the name's own width has no say in the layout; the label takes the
    // space that is left and elides.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);
    m_domain = new ElidedLabel(box);
    // The cap keeps a long domain from taking the name's space; what exceeds it is elided.
    m_domain->setMaximumWidth(int(units::w(170)));
    TextStyles::regular.style({.color = AppColors::grey.s500, .size = 13}).applyTo(m_domain);
    row->addWidget(m_domain);
    const auto icon = isOpen ? shared::AppIcons::chevronUp({.color = AppColors::grey.s500, .width = units::h(18)})
                             : shared::AppIcons::chevronDown({.color = AppColors::grey.s500, .width = units::h(18)});
    row->addWidget(icon.widget(box));
    m_field = new shared::BouncingWidget(box, std::move(toggle), true, context);
    m_field->setObjectName(QStringLiteral("organization_field"));
    // Has to follow the creation of m_field, because renderField ends by updating it.
    renderField();
    return m_field;
}

// Shows the controller's current selection, or the translated prompt in a lighter style when there
// is none. Only texts and their styles change; no widget is rebuilt.
void DesktopOrganizationField::renderField() {
    const auto selected = m_controller->selectedOrganization();
    if (selected) {
        TextStyles::medium.style({.color = AppColors::foreground.s1, .size = 15}).applyTo(m_name);
        m_name->setText(selected->name);
        // Keeps the full name readable when the label shows it cut.
        m_name->setToolTip(selected->name);
        m_domain->setText(selected->domainName);
    } else {
        TextStyles::regular.style({.color = AppColors::grey.s500, .size = 15}).applyTo(m_name);
        m_name->setText(shared::tr(QStringLiteral("choose_organization")));
        m_domain->clear();
    }
    m_field->update();
}

// Ignores an index outside the list, such as the -1 of indexOf, and an entry that is already
// selected. With three entries 0 to 2 are accepted, and choosing the current one again does not
// run m_onSelected.
void DesktopOrganizationField::pick(qsizetype index) {
    const auto& list = m_controller->organizations.value();
    if (index < 0 || index >= list.size() || list[index].isSelected) return;
    // Selecting comes first so that the callback finds the new choice in the controller.
    m_controller->select(index);
    if (m_onSelected) m_onSelected();
}

void DesktopOrganizationField::toggle() { m_dropdown->toggle(); }

// As a dialog the sheet has a larger top margin and no drag handle; the rest is the same in both
// forms.
OrganizationPickerSheet::OrganizationPickerSheet(SignInController* controller, std::function<void()> onSelected,
                                                 bool asDialog, QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(int(units::w(16)), int(units::h(asDialog ? 20 : 10)), int(units::w(16)), int(units::h(24)));
    col->setSpacing(int(units::h(8)));
    if (!asDialog) {
        auto* handle = new QWidget(this);
        handle->setObjectName(QStringLiteral("drag_handle"));
        handle->setFixedSize(int(units::w(40)), 4);
        handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::grey.s400.name()));
        col->addWidget(handle, 0, Qt::AlignHCenter);
    }
    auto* heading = new QLabel(shared::tr(QStringLiteral("choose_organization")), this);
    TextStyles::bold.style({.color = AppColors::foreground.s1, .size = 18}).applyTo(heading);
    col->addWidget(heading);
    // The callback runs long after this constructor has returned, so it shares ownership of the
    // list and asks it for the selected item then.
    auto list = std::make_shared<OrganizationSelectableList>(selectableList(controller->organizations.value()));
    m_list = new SelectableVerticalListWidget(*list, [this, controller, list, onSelected] {
        controller->select(indexOf(controller->organizations.value(), list->selectedItem()));
        // The sheet is popped after the choice is stored and before onSelected runs, so whatever
        // the callback opens comes after the closing request.
        shared::AppRouter::pop(this);
        if (onSelected) onSelected();
    });
    // A long list scrolls inside the sheet, which takes at most the window's height.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("organization_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_list);
    // Has to come after setWidget, which turns the automatic background fill on for the widget it
    // receives.
    m_list->setAutoFillBackground(false);
    col->addWidget(scroll, 1);
}

// Adds up margins, rows and spacing, but counts the scroll area with the full height of its list,
// as a scroll area's own hint is limited. At scale 1 a dialog with a heading of 24 and a list of
// 300 gives 20 + 24 + 24 + 8 + 300 = 376.
QSize OrganizationPickerSheet::sizeHint() const {
    // The whole list when it fits; the sheet's limit cuts it down otherwise.
    const QMargins margins = layout()->contentsMargins();
    int height = margins.top() + margins.bottom();
    for (int i = 0; i < layout()->count(); ++i) {
        QWidget* w = layout()->itemAt(i)->widget();
        if (!w) continue;
        height += qobject_cast<QScrollArea*>(w) ? m_list->sizeHint().height() : w->sizeHint().height();
        // Spacing lies between rows, so the first one adds none.
        if (i > 0) height += layout()->spacing();
    }
    return {QWidget::sizeHint().width(), height};
}

void OrganizationPickerSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::surface.s2);
    const qreal r = units::r(20);
    QPainterPath path;
    // The shape reaches r below the widget, so the lower curves are clipped and only the top
    // corners look round. At height 400 and r = 20 they would lie between 400 and 420.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.drawPath(path);
}

void openOrganizationPickerSheet(SignInController* controller, std::function<void()> onSelected) {
    // The layout in use now decides the form; it is fixed for the life of this sheet.
    const bool dialog = shared::isDesktopLayout(shared::AppRouter::currentContext());
    shared::SheetOptions options;
    options.isScrollControlled = true;
    // Returns without waiting for the sheet to close; a choice is reported through onSelected.
    common::detach(shared::AppRouter::showSheetAny(
                       new OrganizationPickerSheet(controller, std::move(onSelected), dialog), std::move(options)),
                   QStringLiteral("open the organisation picker"));
}

}  // namespace presentation
