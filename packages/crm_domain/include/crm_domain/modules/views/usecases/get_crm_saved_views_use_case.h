/*
 * Hands a request for the saved views of one entity type straight to the views repository, without
 * checks or caching of its own; the result, a failure included, comes back as the repository gave
 * it.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/views/repositories/crm_views_repository.h"

namespace crm_domain {

// The saved views of an entity type ("opportunity").
class GetCrmSavedViewsUseCase : public common::UseCase<QList<CrmSavedViewEntity>, QString>,
                                public common::RepositoryHolder<CrmViewsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmSavedViewEntity>>> call(QString entity) override {
        return m_repository->getViews(std::move(entity));
    }
};

}  // namespace crm_domain
