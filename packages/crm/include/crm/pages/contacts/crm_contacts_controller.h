#pragma once

#include <memory>

#include "crm/pages/contacts/crm_record_list.h"
#include "crm/routing/crm_router.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "shared/framework/base_getx_controller.h"

namespace crm {

using CrmPeopleList = CrmRecordList<crm_domain::CrmContactListItemEntity>;
using CrmCompaniesList = CrmRecordList<crm_domain::CrmCompanyListItemEntity>;
using CrmLeadsList = CrmRecordList<crm_domain::CrmLeadListItemEntity>;

// The directory's three lists, each made when it is first asked for and
// kept, with its rows and its search, while the other tabs are shown.
class CrmContactsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit CrmContactsController(QObject* parent = nullptr);

    CrmPeopleList& people();
    CrmCompaniesList& companies();
    CrmLeadsList& leads();
    CrmRecordListState& listOf(CrmRecordType type);

    void onClose() override;

private:
    std::unique_ptr<CrmPeopleList> m_people;
    std::unique_ptr<CrmCompaniesList> m_companies;
    std::unique_ptr<CrmLeadsList> m_leads;
};

}  // namespace crm
