/*
 * Shows customer leads in two views: a list with one card per lead, and a details popup for a
 * single lead with its opportunities. The list is rebuilt as a whole whenever new leads are set,
 * and falls back to a reload prompt when there are none. Its link on a lead with opportunities
 * opens the details, from where further links open the related contacts of the lead or of one
 * opportunity. Both views share the small helpers for cards, labels and grid rows.
 */
#include "networking/pages/relationships/lead_details_popup_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "networking/view/layout_helpers.h"
#include "shared/framework/translations.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

namespace units = shared::units;

namespace {

// The style rule selects by the object name leadCard, so the border and background do not spread
// to the labels inside, and they apply only while the widget carries that name. The card has no
// parent until a layout takes it.
QWidget* card() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("leadCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("QWidget#leadCard { background: white; border: 1px solid %1; border-radius: %2px; }")
            .arg(relationship_colors::divider.name())
            .arg(int(units::r(12))));
    return box;
}

// The label is made without a parent; the layout it is added to gives it one and so takes care of
// its lifetime.
QLabel* text(const QString& value, const shared::TextStyle& style) {
    auto* label = new QLabel(value);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

shared::TextStyle labelStyle() { return shared::TextStyles::regular.style(relationship_colors::grey, 14); }
shared::TextStyle valueStyle() { return shared::TextStyles::medium.style(relationship_colors::ink, 14); }

// An empty or missing value shows "not_available_key", faded.
QLabel* valueOrNotAvailable(const std::optional<QString>& value) {
    // Both an absent value and an empty string count as missing, so a row keeps its place in the
    // grid and reads as not available instead of blank.
    if (value && !value->isEmpty()) return text(*value, valueStyle());
    auto* label = text(shared::tr(QStringLiteral("not_available_key")), labelStyle());
    label->setObjectName(QStringLiteral("notAvailable"));
    return label;
}

shared::ButtonWidget* linkButton(const QString& textKey, std::function<void()> onPressed) {
    auto* button = new shared::ButtonWidget({.onPressed = std::move(onPressed),
                                             .text = textKey,
                                             .color = Qt::transparent,
                                             .height = units::h(28),
                                             .fontSize = 14,
                                             .textColor = relationship_colors::secondary,
                                             .contentSize = shared::ContentSize::min});
    return button;
}

// Puts the label at the left of column 0 and the value at the right of column 1. The grid must
// already belong to a widget, which then becomes the parent of both.
void addRow(QGridLayout* grid, int row, const QString& label, QWidget* value) {
    grid->addWidget(text(label, labelStyle()), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(value, row, 1, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

CrmOptionsWidget::CrmOptionsWidget(QList<LeadViewItem> leads, std::function<void()> onReload, QWidget* parent)
    : QWidget(parent), m_onReload(std::move(onReload)) {
    setObjectName(QStringLiteral("crmOptions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(units::w(16)), int(units::h(8)), int(units::w(16)), int(units::h(16)));
    column->setSpacing(int(units::h(8)));
    // The column layout has to be in place first, because setLeads() fetches it through layout()
    // and casts it without a test.
    setLeads(std::move(leads));
}

// Replaces the whole content. The column is emptied first, including the stretch from the last
// call, and m_cards with it, so that the list does not keep pointers to cards of the earlier
// leads.
void CrmOptionsWidget::setLeads(QList<LeadViewItem> leads) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    clearLayout(column);
    m_cards.clear();
    if (leads.isEmpty()) {
        column->addWidget(new shared::EmptyDataWidget(
            {.text = QStringLiteral("empty_leads"), .buttonText = QStringLiteral("reload"), .onButtonPressed = [this] {
                 // The callback is looked up when the button is pressed; without one the press
                 // does nothing.
                 if (m_onReload) m_onReload();
             }}));
        column->addStretch(1);
        return;
    }
    for (const LeadViewItem& lead : leads) {
        QWidget* box = card();
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(int(units::w(12)), int(units::h(10)), int(units::w(12)), int(units::h(10)));
        // The row counter advances only for rows that are added, so left-out rows leave no gap. A
        // lead with a name but no owner gets its name in row 0, the phone number in row 1 and the
        // opportunities in row 2.
        int row = 0;
        if (lead.leadName && !lead.leadName->isEmpty())
            addRow(grid, row++, shared::tr(QStringLiteral("lead_name")), text(*lead.leadName, valueStyle()));
        if (lead.ownerName && !lead.ownerName->isEmpty())
            addRow(grid, row++, shared::tr(QStringLiteral("responsive")), text(*lead.ownerName, valueStyle()));
        addRow(grid, row++, shared::tr(QStringLiteral("responsive_contact")), valueOrNotAvailable(lead.phoneNumber));
        QWidget* opportunities = nullptr;
        if (!lead.opportunities.isEmpty()) {
            auto* link =
                linkButton(shared::tr(QStringLiteral("view_all_args"), {QString::number(lead.opportunities.size())}),
                           [lead] { AppPopup::openLeadDetailsWidgetPopUp(lead); });
            link->setObjectName(QStringLiteral("viewAllOpportunities"));
            opportunities = link;
        } else {
            // Without opportunities there is nothing to open, so the cell shows the not available
            // text and not a link.
            opportunities = valueOrNotAvailable(std::nullopt);
        }
        addRow(grid, row++, shared::tr(QStringLiteral("opportunities")), opportunities);
        m_cards.append(box);
        column->addWidget(box);
    }
    column->addStretch(1);
}

// Builds the popup once from its own copy of the lead: title, main data, then one block per
// opportunity. A lead without a name uses a translated fallback word in the title, while its name
// row reads as not available.
LeadDetailsPopUpWidget::LeadDetailsPopUpWidget(LeadViewItem lead, QWidget* parent)
    : QWidget(parent), m_lead(std::move(lead)) {
    setObjectName(QStringLiteral("leadDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(units::h(10)));
    const QString name =
        m_lead.leadName && !m_lead.leadName->isEmpty() ? *m_lead.leadName : shared::tr(QStringLiteral("nom"));
    auto* title = text(shared::tr(QStringLiteral("lead_details_args"), {name}),
                       shared::TextStyles::bold.style(relationship_colors::ink, 18));
    title->setObjectName(QStringLiteral("leadDetailsTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    QWidget* main = card();
    auto* grid = new QGridLayout(main);
    grid->setContentsMargins(int(units::w(12)), int(units::h(10)), int(units::w(12)), int(units::h(10)));
    addRow(grid, 0, shared::tr(QStringLiteral("lead_name")) + QStringLiteral(" :"),
           valueOrNotAvailable(m_lead.leadName));
    addRow(grid, 1, shared::tr(QStringLiteral("contact_data")), valueOrNotAvailable(m_lead.phoneNumber));
    // The link to the lead's contacts, or an empty cell for a lead without an id.
    QWidget* related = nullptr;
    // The id is copied into the link's handler, so pressing it does not depend on m_lead. The
    // option type tells the popup that this is a lead's id and not an opportunity's.
    if (m_lead.id) {
        auto* link = linkButton(QStringLiteral("view_all"), [id = *m_lead.id] {
            AppPopup::openRelatedContactsPopupWidget(id, CrmOptionType::lead);
        });
        link->setObjectName(QStringLiteral("leadRelatedContacts"));
        related = link;
    } else {
        related = new QWidget;
    }
    addRow(grid, 2, shared::tr(QStringLiteral("related_contacts")), related);
    column->addWidget(main);

    column->addWidget(text(shared::tr(QStringLiteral("opportunities")),
                           shared::TextStyles::bold.style(relationship_colors::ink, 16)));
    // With no opportunities the loop adds nothing and the heading above stands alone.
    for (const OpportunityViewItem& opportunity : m_lead.opportunities) {
        QWidget* box = card();
        box->setObjectName(QStringLiteral("opportunityCard"));
        auto* layout = new QGridLayout(box);
        layout->setContentsMargins(int(units::w(12)), int(units::h(10)), int(units::w(12)), int(units::h(10)));
        // Stacks a translated label over its value in one cell. Unlike valueOrNotAvailable(), a
        // missing value adds no text, so only the label is seen.
        const auto pair = [](const char* key, const std::optional<QString>& value) {
            auto* cell = new QWidget;
            auto* v = new QVBoxLayout(cell);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(text(shared::tr(QString::fromLatin1(key)) + u':', labelStyle()));
            if (value) v->addWidget(text(*value, valueStyle()));
            return cell;
        };
        layout->addWidget(pair("name", opportunity.name), 0, 0);
        layout->addWidget(pair("owner", opportunity.owner), 0, 1);
        layout->addWidget(pair("product", opportunity.product), 1, 0);
        layout->addWidget(pair("price", opportunity.price), 1, 1);
        auto* link = linkButton(QStringLiteral("related_contacts"), [id = opportunity.id] {
            AppPopup::openRelatedContactsPopupWidget(id, CrmOptionType::opportunity);
        });
        link->setObjectName(QStringLiteral("opportunityRelatedContacts"));
        // The four cells fill rows 0 and 1 of a grid two columns wide; the link takes row 2 and
        // spans both columns.
        layout->addWidget(link, 2, 0, 1, 2, Qt::AlignLeft);
        column->addWidget(box);
    }
    // The stretch takes up spare height, which keeps the blocks together at the top.
    column->addStretch(1);
}

}  // namespace networking
