/*
 * Shows the options of one CRM contact in a pop-up, with a button that hands the contact over to
 * the add/edit contact pop-up. Pressing it closes two navigator entries first and opens the next
 * pop-up after a short delay.
 */
#include "networking/pages/contacts/crm_contact_details_popup_widget.h"

#include <QTimer>
#include <QVBoxLayout>

#include "networking/pages/relationships/lead_details_popup_widget.h"
#include "networking/routing/app_popup.h"
#include "networking/util/enums_icons.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/controls/buttons/button_widget.h"

namespace networking {

CrmContactDetailsPopUpWidget::CrmContactDetailsPopUpWidget(ContactViewItem contact, QWidget* parent)
    : QWidget(parent), m_contact(std::move(contact)) {
    setObjectName(QStringLiteral("crmContactDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, int(shared::units::h(16)));
    column->setSpacing(int(shared::units::h(12)));
    m_options = new CrmOptionsWidget(
        m_contact.leadViewItems, [] {}, this);
    column->addWidget(m_options);
    m_add = new shared::ButtonWidget({.onPressed = [this] { addToContacts(); },
                                      .text = QStringLiteral("add_to_contacts"),
                                      .color = relationship_colors::secondary,
                                      .height = shared::units::h(40)},
                                     this);
    m_add->setObjectName(QStringLiteral("crmAddToContacts"));
    column->addWidget(m_add);
}

void CrmContactDetailsPopUpWidget::addToContacts() {
    // A copy, because the pops below may destroy this widget, and m_contact with it, before the
    // timer fires.
    const ContactViewItem contact = m_contact;
    // This pop-up, then the picker beneath it.
    shared::Navigator* nav = shared::Navigator::of(this);
    // With no navigator around this widget the router's own is used; without either, nothing is
    // popped but the new pop-up still opens.
    if (!nav) nav = shared::AppRouter::navigator();
    if (nav) {
        nav->pop();
        nav->pop();
    }
    // The timer has no context object and captures just the copy, so it fires even when this
    // widget is gone.
    QTimer::singleShot(kOpenDelayMs, [contact] { AppPopup::openAddEditContactWidgetPopUp({.contactModel = contact}); });
}

}  // namespace networking
