#include "networking/controllers/crm_controller.h"

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/util/view_item_mapping.h"

namespace networking {

void CrmController::getCrmSelectedContacts(QList<qint64> ids, std::function<void()> onDone) {
    using Contacts = QList<domain::ContactEntity>;
    launchUseCase<Contacts, domain::GetContactsIdsParams>(
        getUseCase<domain::GetContactsIdsUseCase>(), domain::GetContactsIdsParams{std::move(ids)},
        {QStringLiteral("getContacts")}, [this, onDone = std::move(onDone)](const common::Result<Contacts>& result) {
            if (result.isLeft()) return;
            QList<ContactViewItem> items;
            items.reserve(result.right().size());
            for (const auto& contact : result.right()) items.append(ContactEntityExtension::entityToViewItem(contact));
            importedContacts.assignAll(std::move(items));
            if (onDone) onDone();
        });
}

void CrmController::reset() { importedContacts.clear(); }

}  // namespace networking
