/*
 * Loads the acquisition pages, the pages or accounts of integrations, through the same repository
 * as the option lists.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/filters/repositories/crm_filter_options_repository.h"

namespace crm_domain {

class GetCrmSourceAssetsUseCase : public common::UseCaseNoParams<QList<CrmSourceAssetEntity>>,
                                  public common::RepositoryHolder<CrmFilterOptionsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // Takes no parameters, hence the UseCaseNoParams base.
    QCoro::Task<common::Result<QList<CrmSourceAssetEntity>>> call() override { return m_repository->getSourceAssets(); }
};

}  // namespace crm_domain
