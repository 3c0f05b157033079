/*
 * Hands out the three record lists of the contacts screen, building a list the first time it is
 * asked for and keeping it for later calls. A list fetches its pages through a use case that is
 * looked up from the controller at the moment of the fetch, so the controller has to outlive the
 * fetches its lists start.
 */
#include "crm/pages/contacts/crm_contacts_controller.h"

#include "crm_domain/modules/contacts/usecases/get_crm_companies_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contacts_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_leads_use_case.h"

namespace crm {

namespace {
// A list over the use case `U`, looked up when it first fetches.
template <class List, class U>
std::unique_ptr<List> makeList(const CrmContactsController& controller) {
    const auto* owner = &controller;
    return std::make_unique<List>(
        [owner](crm_domain::CrmRecordsPageUseCaseParams params) {
            return owner->getUseCase<U>()->call(std::move(params));
        },
        [](const auto& row) { return row.id; });
}
}  // namespace

CrmContactsController::CrmContactsController(QObject* parent) : BaseGetXController(parent) {}

CrmPeopleList& CrmContactsController::people() {
    if (!m_people) m_people = makeList<CrmPeopleList, crm_domain::GetCrmContactsUseCase>(*this);
    return *m_people;
}

CrmCompaniesList& CrmContactsController::companies() {
    if (!m_companies) m_companies = makeList<CrmCompaniesList, crm_domain::GetCrmCompaniesUseCase>(*this);
    return *m_companies;
}

CrmLeadsList& CrmContactsController::leads() {
    if (!m_leads) m_leads = makeList<CrmLeadsList, crm_domain::GetCrmLeadsUseCase>(*this);
    return *m_leads;
}

CrmRecordListState& CrmContactsController::listOf(CrmRecordType type) {
    // People breaks out of the switch instead of returning, so a value outside the enumerators
    // ends up with the people list too.
    switch (type) {
        case CrmRecordType::companies: return companies();
        case CrmRecordType::leads: return leads();
        case CrmRecordType::people: break;
    }
    return people();
}

void CrmContactsController::onClose() {
    // Reads the pointers rather than the getters, which would build a missing list just to dispose
    // of it.
    for (CrmRecordListState* list :
         {static_cast<CrmRecordListState*>(m_people.get()), static_cast<CrmRecordListState*>(m_companies.get()),
          static_cast<CrmRecordListState*>(m_leads.get())})
        if (list) list->dispose();
    BaseGetXController::onClose();
}

}  // namespace crm
