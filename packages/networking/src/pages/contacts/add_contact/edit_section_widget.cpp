/*
 * Turns the form's sections into widgets: rowOf picks the right widget for each kind of field,
 * EditSectionWidget stacks the rows under an optional title, and ExpandableWidget puts several
 * sections under a header that opens and closes them. Values flow through the field records that
 * both sides point to, so a refresh only asks each row to read its record again. The open state
 * lives in an observable taken from the view item, and the widget follows its changes.
 */
#include "networking/pages/contacts/add_contact/edit_section_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "common/detach.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"

namespace networking {

namespace units = shared::units;
namespace colors = relationship_colors;

namespace {

// The row of one field and the way it shows its record again.
struct FieldRow {
    // Created without a parent. Whoever calls rowOf must take ownership, as EditSectionWidget does
    // with setParent.
    QWidget* widget = nullptr;
    // May be empty for a row with nothing to refresh, so it has to be tested before it is stored
    // or called.
    std::function<void()> refresh;
};

// One branch for each kind of field the variant can hold. The refresh lambdas capture plain widget
// pointers, which works because the section that stores them is also the parent of those widgets.
FieldRow rowOf(const FormField& field) {
    if (const auto* text = std::get_if<shared::EditTextViewItem*>(&field)) {
        auto* edit = new shared::EditTextRoundedWidget(*text);
        // Named after keyId if there is one, else after the label key. The street field becomes
        // field_STREET, since its record has the id STREET.
        edit->setObjectName(QStringLiteral("field_") + (*text)->keyId.value_or((*text)->labelKey.value_or(QString())));
        return {edit, [edit] { edit->refresh(); }};
    }
    if (const auto* phone = std::get_if<std::shared_ptr<shared::PhoneNumberViewItem>>(&field)) {
        auto* row = new shared::PhoneNumberWidget(*phone);
        row->setObjectName(QStringLiteral("field_phone"));
        QPointer<shared::PhoneNumberWidget> guard(row);
        // A number loaded after the row was made replaces what it shows.
        return {row, [guard] {
                    if (!guard) return;
                    const auto& item = guard->item();
                    const QString shown = guard->input()->text();
                    // The loaded number is put in only if the box is empty and not being edited,
                    // so a refresh never overwrites what the user has typed. This matters because
                    // every validation also triggers a refresh.
                    if (item->phone && !item->phone->isEmpty() && shown.isEmpty() && !guard->input()->hasFocus())
                        common::detach(guard->initData(item->phone, true), QStringLiteral("show the loaded number"));
                }};
    }
    if (const auto* date = std::get_if<shared::DateTimeViewItem*>(&field)) {
        auto* picker = new shared::SelectDateRoundedWidget(*date, false, false);
        picker->setObjectName(QStringLiteral("field_birthday"));
        return {picker, [picker] { picker->refresh(); }};
    }
    if (const auto* groups = std::get_if<GroupSelectViewItem*>(&field)) {
        auto* select = new GroupSelectWidget(*groups);
        select->setObjectName(QStringLiteral("field_groups"));
        return {select, [select] { select->refresh(); }};
    }
    if (const auto* tags = std::get_if<TagSelectViewItem*>(&field)) {
        auto* select = new TagSelectWidget(*tags);
        select->setObjectName(QStringLiteral("field_tags"));
        return {select, [select] { select->refresh(); }};
    }
    // A kind of field without its own widget still gets an empty row, so rowIndex keeps matching
    // the position in section.fields.
    return {new QWidget, {}};
}

}  // namespace

EditSectionWidget::EditSectionWidget(const EditSectionViewItem& section, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("editSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(12)));
    if (section.titleKey) {
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("editSectionTitle"));
        shared::TextStyles::bold.style(colors::ink, 16).applyTo(m_title);
        // Sets the title through a language handler tied to the label, so that the text can follow
        // a language change. The key is copied because section is only a reference for the length
        // of this constructor.
        shared::onLanguage(m_title, [label = m_title, key = *section.titleKey] { label->setText(shared::tr(key)); });
        column->addWidget(m_title);
    }
    for (const FormField& field : section.fields) {
        FieldRow row = rowOf(field);
        // From here on the section owns the row and deletes it along with itself.
        row.widget->setParent(this);
        row.widget->setProperty("rowIndex", int(m_rows.size()));
        column->addWidget(row.widget);
        m_rows << row.widget;
        if (row.refresh) m_refreshers << row.refresh;
    }
}

// Makes each row show its record again, for instance after loading or after validation has set
// errors. No rows are added or removed.
void EditSectionWidget::refresh() {
    for (const auto& refresh : m_refreshers) refresh();
}

// Builds the header and all sections at once, even when closed. Opening later only changes
// visibility, so the field widgets and what they show survive a close.
ExpandableWidget::ExpandableWidget(const ExpandableViewItem& item, std::function<void(bool, int)> onExpand,
                                   QWidget* parent)
    : QWidget(parent), m_controller(item.expandableController), m_onExpand(std::move(onExpand)) {
    setObjectName(QStringLiteral("expandableSections"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(12)));

    auto* headerBox = new QWidget;
    auto* headerRow = new QHBoxLayout(headerBox);
    headerRow->setContentsMargins(0, int(units::h(4)), 0, int(units::h(4)));
    headerRow->setSpacing(int(units::w(6)));
    m_headerText = new QLabel(headerBox);
    m_headerText->setObjectName(QStringLiteral("expandableHeaderText"));
    shared::TextStyles::medium.style(colors::secondary, 14).applyTo(m_headerText);
    m_chevron = new shared::VectorIconWidget(
        shared::AppIcons::chevronUp({.color = colors::secondary, .width = units::w(14)}), headerBox);
    headerRow->addStretch(1);
    headerRow->addWidget(m_headerText);
    headerRow->addWidget(m_chevron);
    headerRow->addStretch(1);
    // A click only flips the shared value. The widget itself changes in the listener below, so a
    // change made elsewhere through the same observable has the same effect as a click.
    m_header = new shared::BouncingWidget(headerBox, [this] { m_controller->set(!m_controller->value()); });
    m_header->setObjectName(QStringLiteral("expandableHeader"));
    column->addWidget(m_header);

    m_body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(int(units::h(20)));
    for (const EditSectionViewItem& section : item.sections) {
        auto* widget = new EditSectionWidget(section, m_body);
        bodyColumn->addWidget(widget);
        m_sections << widget;
    }
    column->addWidget(m_body);

    // Applies the starting state directly, because the listener only takes care of later changes.
    apply(m_controller->value());
    m_subscription = m_controller->listen(
        [this](const bool& expanded) {
            apply(expanded);
            QPointer<ExpandableWidget> self(this);
            // The position is measured after a delay because the body has just been shown or
            // hidden and its layout may not be settled yet. The page may close during the wait,
            // hence the check of self.
            QTimer::singleShot(kExpandReportMs, this, [self, expanded] {
                if (!self || self->m_sections.isEmpty() || !self->m_onExpand) return;
                // Reports the top of the first section in window coordinates, which the page uses
                // as its scroll offset.
                self->m_onExpand(expanded, self->m_sections.first()->mapTo(self->window(), QPoint()).y());
            });
        },
        this);
    // The header text depends on the open state, so a language change runs apply again with the
    // remembered state instead of setting a fixed text.
    shared::onLanguage(m_headerText, [this] { apply(m_expanded); });
}

// The single place where the open state becomes visible: text, arrow, accessible name and body
// change together. It does not write to the observable, so calling it from the listener cannot
// cause a loop.
void ExpandableWidget::apply(bool expanded) {
    m_expanded = expanded;
    m_headerText->setText(shared::tr(expanded ? QStringLiteral("view_less") : QStringLiteral("view_more")));
    m_chevron->setIcon(expanded ? shared::AppIcons::chevronUp({.color = colors::secondary, .width = units::w(14)})
                                : shared::AppIcons::chevronDown({.color = colors::secondary, .width = units::w(14)}));
    m_chevron->setAccessibleName(expanded ? QStringLiteral("up") : QStringLiteral("down"));
    m_body->setVisible(expanded);
}

// Closed sections are refreshed as well, so errors and loaded values are already in place when the
// user opens them.
void ExpandableWidget::refresh() {
    for (EditSectionWidget* section : m_sections) section->refresh();
}

}  // namespace networking
