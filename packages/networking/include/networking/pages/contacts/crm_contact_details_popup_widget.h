#pragma once

#include <QWidget>

#include "networking/view_items/view_items.h"

namespace shared {
class ButtonWidget;
}

namespace networking {

class CrmOptionsWidget;

// A CRM contact's leads above "add_to_contacts", which closes this pop-up
// and the picker beneath it and, 300 ms later, opens the contact form
// filled with the CRM contact.
class CrmContactDetailsPopUpWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenDelayMs = 300;
    explicit CrmContactDetailsPopUpWidget(ContactViewItem contact, QWidget* parent = nullptr);
    const ContactViewItem& contact() const { return m_contact; }
    CrmOptionsWidget* options() const { return m_options; }
    shared::ButtonWidget* addButton() const { return m_add; }

private:
    void addToContacts();

    ContactViewItem m_contact;
    CrmOptionsWidget* m_options;
    shared::ButtonWidget* m_add;
};

}  // namespace networking
