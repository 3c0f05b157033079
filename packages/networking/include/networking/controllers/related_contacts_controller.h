#pragma once

#include <QList>

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "networking/util/enums.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace networking {

// The contacts of one CRM lead or opportunity, loaded once under
// "getContacts"; a failure leaves the list as it was.
class RelatedContactsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::RxList<ContactViewItem> relatedContacts;

    void initItems(qint64 id, CrmOptionType kind);
    void getLeadContacts(qint64 id);
    void getOpportunityContacts(qint64 id);
    // Whether "getContacts" is pending.
    bool loadingState() const { return containPendingKey(QStringLiteral("getContacts")); }

private:
    void replaceWith(const common::Result<domain::SmallContactList>& result);
};

}  // namespace networking
