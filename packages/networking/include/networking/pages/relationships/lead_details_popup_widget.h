#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "networking/view_items/view_items.h"

namespace networking {

// The CRM tab: one card per lead (its name, owner, phone and opportunities,
// the last opening the lead's card), or "empty_leads" with "reload".
class CrmOptionsWidget : public QWidget {
    Q_OBJECT
public:
    CrmOptionsWidget(QList<LeadViewItem> leads, std::function<void()> onReload, QWidget* parent = nullptr);
    // Shows `leads` in place.
    void setLeads(QList<LeadViewItem> leads);
    QList<QWidget*> cards() const { return m_cards; }

private:
    std::function<void()> m_onReload;
    QList<QWidget*> m_cards;
};

// A lead's card: its title, name, phone and related contacts, then one card
// per opportunity with its related contacts.
class LeadDetailsPopUpWidget : public QWidget {
    Q_OBJECT
public:
    explicit LeadDetailsPopUpWidget(LeadViewItem lead, QWidget* parent = nullptr);
    const LeadViewItem& lead() const { return m_lead; }

private:
    LeadViewItem m_lead;
};

}  // namespace networking
