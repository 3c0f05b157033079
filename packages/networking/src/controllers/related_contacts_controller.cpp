/*
 * Loads the contacts related to an opportunity or a lead into relatedContacts. initItems chooses
 * the request by kind, and both requests end in replaceWith, which maps the answer and swaps the
 * whole list.
 */
#include "networking/controllers/related_contacts_controller.h"

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/util/view_item_mapping.h"

namespace networking {

void RelatedContactsController::initItems(qint64 id, CrmOptionType kind) {
    // Every kind other than opportunity is loaded as a lead.
    if (kind == CrmOptionType::opportunity)
        getOpportunityContacts(id);
    else
        getLeadContacts(id);
}

// Shares its pending id with getOpportunityContacts, so whoever watches "getContacts" need not
// know which of the two is running.
void RelatedContactsController::getLeadContacts(qint64 id) {
    launchUseCase<domain::SmallContactList, domain::GetLeadContactsParams>(
        getUseCase<domain::GetLeadContactsUseCase>(), {id}, {QStringLiteral("getContacts")},
        [this](const common::Result<domain::SmallContactList>& result) { replaceWith(result); });
}

void RelatedContactsController::getOpportunityContacts(qint64 id) {
    launchUseCase<domain::SmallContactList, domain::GetOpportunityContactsParams>(
        getUseCase<domain::GetOpportunityContactsUseCase>(), {id}, {QStringLiteral("getContacts")},
        [this](const common::Result<domain::SmallContactList>& result) { replaceWith(result); });
}

void RelatedContactsController::replaceWith(const common::Result<domain::SmallContactList>& result) {
    // After a failure the former contacts stay, and listeners of relatedContacts are not told.
    if (result.isLeft()) return;
    QList<ContactViewItem> contacts;
    contacts.reserve(result.right().size());
    for (const domain::SmallContactEntity& entity : result.right())
        contacts.append(SmallContactEntityExtension::entityToItem(entity));
    // Told even when the list is the same: the pop-up leaves its busy state.
    relatedContacts.update([&](QList<ContactViewItem>& list) { list = std::move(contacts); });
}

}  // namespace networking
